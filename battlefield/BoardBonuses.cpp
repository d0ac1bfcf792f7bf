// Bonuses: drops from killed monsters, fetching them home, the inventory and the timed
// effects spent from the bonus bar.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/Random.h"
#include "services/ImageSizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Sexy {

namespace {

// Ceiling for the player's money when a money bonus is paid out in DeliverCarriedBonus; anything
// above it is lost.
constexpr int32_t kMoneyCap = 100000;
// Cutoff on how many bonuses of one kind may be in play. ChooseBonusDrop already shrinks the
// chance to nothing at exactly nine, so this test only catches counts beyond that.
constexpr int kMostOfAKind = 9;
constexpr int kFlyingLift = 30;

struct BonusKindInfo {
    const char* tooltip;
    int hint;
    const char* hintText;
};

// Indexed by bonus kind, so the row order must follow the kind numbering. The bar reads tooltips
// for its six slots only; the seventh row is used just for the hint shown when such a bonus drops.
constexpr BonusKindInfo kKinds[] = {
    {"TOOLTIP_SPEED_UP_TOWERS_UI", 1, "HELP_FIRST_TAKE_BONUS_SPEED_UP_TOWER"},
    {"TOOLTIP_STRENGTH_UP_TOWERS_UI", 2, "HELP_FIRST_TAKE_BONUS_STRENGTH_UP_TOWER"},
    {"TOOLTIP_SPEED_UP_HERO_UI", 3, "HELP_FIRST_TAKE_BONUS_SPEED_UP_HERO"},
    {"TOOLTIP_MONSTER_KILLER_UI", 4, "HELP_FIRST_TAKE_BONUS_HERO_KILLER"},
    {"TOOLTIP_TIME_STOP_UI", 5, "HELP_FIRST_TAKE_BONUS_STOP_TIME"},
    {"TOOLTIP_BRAKE_MONSTERS_UI", 6, "HELP_FIRST_TAKE_BONUS_SPEED_DOWN_MONSTERS"},
    {"", 0, "HELP_FIRST_TAKE_BONUS_MONEY"},
};

// The timed entry each bar slot starts; the monster killer's is only ever restored.
constexpr TimedBonusSlot kSlotOfKind[] = {TIMED_SPEED_UP_TOWERS, TIMED_STRENGTH_UP_TOWERS, TIMED_SPEED_UP_HERO,
                                          TIMED_MONSTER_KILLER,  TIMED_TIME_STOP,          TIMED_BRAKE_MONSTERS};

// Kinds from this number up have no slot on the bar and no entry in kSlotOfKind, so ActivateBonus
// must turn them away before indexing.
constexpr int kBarSlots = 6;

// Unsigned subtraction keeps this right when the tick counter wraps: start 0xFFFFFFF0 and now 0x10
// give 32. The price is that a start later than now yields a huge age and counts as elapsed, so
// callers that can meet one must test for it first.
bool Elapsed(uint32_t now, uint32_t start, uint32_t span) { return now - start > span; }

// A positive value alone marks an effect as running; the duration is not consulted. Ending an
// effect therefore has to zero the value.
bool Runs(const TimedBonus& bonus) { return bonus.value > 0; }

} // namespace

// Both edges are inclusive, so the hit area is one pixel wider and taller than the frame. Pointer
// tests and fetch jobs share this test, which is how a job's stored point is matched back to its
// drop.
bool Board::InsideBonus(const BonusDrop& drop, int x, int y)
{
    return x >= drop.x && x <= drop.x + FrameWidthOf(IMAGE_BONUS) && y >= drop.y && y <= drop.y + HeightOf(IMAGE_BONUS);
}

bool Board::AnyBonusHolds(int x, int y) const
{
    return std::any_of(bonusDrops.begin(), bonusDrops.end(),
                       [&](const BonusDrop& drop) { return InsideBonus(drop, x, y); });
}

// Jobs hold a pixel position and no link to a drop, so a fetch belongs to whichever drops cover
// its point. With currentToo the job in progress counts as well; without it only the waiting queue
// is searched.
bool Board::FetchPointsInto(const BonusDrop& drop, bool currentToo) const
{
    if (currentToo && actionMode == 1 && InsideBonus(drop, currentJob.argA, currentJob.argB))
        return true;
    return std::any_of(heroJobs.begin(), heroJobs.end(),
                       [&](const HeroJob& job) { return job.kind == 1 && InsideBonus(drop, job.argA, job.argB); });
}

bool Board::PressLyingBonuses(int x, int y)
{
    bool pressed = false;
    for (BonusDrop& drop : bonusDrops) {
        if (!InsideBonus(drop, x, y))
            continue;
        pressed = true;
        // The first drop under the pointer sets pointerClickRunning, so overlapping drops hit by
        // the same press get no extension. The shift can put startTick ahead of the clock, which
        // UpdateTimedBonuses allows for.
        if (pointerClickTick == 0 && !pointerClickRunning) {
            pointerClickRunning = 1;
            drop.startTick += static_cast<uint32_t>(app->bonusClickExtension);
            drop.visible = 1;
        }
        // Uses up the click, so that UpdateBonusBar does not act on the same press.
        clickPending = 0;
        // A drop with a fetch already waiting or under way gets no second job. The cell number is
        // row times columns plus column: with 40-pixel cells and 20 columns, the point (130, 90)
        // gives 2 * 20 + 3 = 43.
        if (!FetchPointsInto(drop, true) && mapColumns > 0)
            IssueHeroJob((y / cellSize) * mapColumns + x / cellSize, 1, x, y);
        heroHoldTick = 0;
    }
    return pressed;
}

// Follows a bonus through the places it can be: bouncing, lying, carried by a hero or stored in
// the inventory. Moving from one to the next leaves the total unchanged. Empty-handed heroes hold
// -1 and so match no real kind, and effects already started are not counted.
int Board::CountBonusesInPlay(int kind) const
{
    const auto count = [kind](const auto& list, auto kindOf) {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [&](const auto& entry) { return kindOf(entry) == kind; }));
    };
    return count(inventory, [](int32_t k) { return k; }) +
           count(bouncingBonuses, [](const BouncingBonus& b) { return b.kind; }) +
           count(bonusDrops, [](const BonusDrop& b) { return b.kind; }) +
           count(heroes, [](const Hero& h) { return h.carriedBonus; });
}

// Maps a roll r from 0 to 99 to a bonus kind, or -1 for no drop. The drop chances act as
// cumulative limits scaled by the level's multiplier, so the table must be in rising order; the
// first limit above r picks the kind.
int Board::ChooseBonusDrop(int r, int cell) const
{
    const LevelRecord* level = GetCurrentLevel();
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    if (level == nullptr || cell <= 0 || cell >= cellCount)
        return -1;
    const int type = CellType(cell);
    // A bonus is not dropped on these cell types, nor on cell 0, which the range test above
    // rejects along with negative numbers.
    if (type == CELL_OBJECT || type == CELL_RAISED || type == CELL_OBSTACLE)
        return -1;
    const float m = level->dropMultiplier;
    const auto threshold = [&](int k) { return static_cast<int>(static_cast<float>(bonusTable[k].dropChance) * m); };
    // This is a plain substring search in one text, so a bonus name contained in another listed
    // name would match too.
    const auto offered = [&](int k) { return level->bonusNames.find(bonusTable[k].name) != std::string::npos; };
    const int frames = IMAGE_BONUS != nullptr ? IMAGE_BONUS->GetFrameCount() : 0;
    for (int k = 0; k <= frames && k < static_cast<int>(bonusTable.size()); ++k) {
        // Money ends the search whatever the outcome, and the number already in play does not
        // reduce its chance.
        if (k == BONUS_MONEY)
            return r < threshold(k) && offered(k) ? BONUS_MONEY : -1;
        if (r >= threshold(k))
            continue;
        // The roll is spent here: a kind the level lacks does not pass its share on to the next
        // kind.
        if (!offered(k))
            return -1;
        const int n = CountBonusesInPlay(k);
        if (n > kMostOfAKind)
            return -1;
        // The kind's own share of the roll shrinks by a ninth for each one in play. With limits 10
        // and 20 the band is 10; three in play take off int(3.33) = 3, so rolls 10 to 16 still
        // drop it and 17 to 19 give nothing. At nine the whole band is gone.
        const int band = threshold(k) - (k > 0 ? threshold(k - 1) : 0);
        return r < threshold(k) - static_cast<int>(n / 9.0 * band) ? k : -1;
    }
    return -1;
}

// Rolls for a drop if the monster's damage has reached its life, then hands the index to
// ResolveMonsterDeath and returns its answer. That call is made for a living monster too; only an
// index outside either list skips it.
bool Board::DropBonus(int monsterIndex)
{
    if (monsterIndex < 0 || monsterIndex >= static_cast<int>(monsters.size()) ||
        monsterIndex >= static_cast<int>(monsterPositions.size()))
        return false;
    const Monster& m = monsters[static_cast<size_t>(monsterIndex)];
    const MonsterPosition& record = monsterPositions[static_cast<size_t>(monsterIndex)];
    if (m.damage >= m.life) {
        const int r = CrtRand() % 100;
        const int kind = ChooseBonusDrop(r, record.cell);
        // The tutorial's own bonus comes with the death itself.
        if (kind >= 0 && !TutorialForcesDrop())
            SpawnBonusDrop(kind, record);
    }
    return ResolveMonsterDeath(monsterIndex);
}

// DropBonus asks this before the death is resolved, so the dying monster is still in the list and
// a size of 1 means it is the last one.
bool Board::TutorialForcesDrop() const { return tutorialMode && tutorialStep == 15 && monsters.size() == 1; }

// The kind must be a valid row of kKinds. The frame is centred on the monster: a 40 by 40 frame
// for a monster at (200, 120) gets its corner at (180, 100). The bonus cannot be picked up yet;
// UpdateBonusDrops first plays its bounce.
void Board::SpawnBonusDrop(int kind, const MonsterPosition& record)
{
    app->particles.Spawn("media/particles/bonus_drop.psi", app->particleImage.get(), record.x, record.y);
    OfferHint(kKinds[kind].hint, kKinds[kind].hintText);
    app->PlaySound(SOUND_BONUS_DROP);
    bouncingBonuses.push_back(BouncingBonus{record.cell, static_cast<int>(record.x) - FrameWidthOf(IMAGE_BONUS) / 2,
                                            static_cast<int>(record.y) - HeightOf(IMAGE_BONUS) / 2, kind, 0, 0});
}

// Moves each bouncing bonus by one step per call and turns it into a lying drop once the last
// bounce is over. Offsets are negative above the ground, and the limits scale with the image
// height.
void Board::UpdateBonusDrops()
{
    const int h = HeightOf(IMAGE_BONUS);
    const int t = bonusImageThird;
    // Each phase: the steps for the first limit the offset has not reached, rising (negative)
    // or falling back to the ground.
    struct Step {
        int delta;
        int limit;
    };
    // Only one step is applied per call, and false means the last limit has been reached. For
    // height 40, phase 0 rises by 5 to -10, then by 4, 3 and finally 2 until -40, so it slows
    // towards the top. A fall may overshoot a little: by threes from -20 it ends at 1.
    const auto move = [](int& offset, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            if (step.delta < 0 ? offset > step.limit : offset < step.limit) {
                offset += step.delta;
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < bouncingBonuses.size();) {
        BouncingBonus& b = bouncingBonuses[i];
        bool moved = false;
        switch (b.phase) {
        case 0:
            moved = move(b.offset, {{-5, -h / 4}, {-4, -t}, {-3, -h / 2}, {-2, -h}});
            break;
        case 2:
            moved = move(b.offset, {{1, -h}, {2, -h / 2}, {3, 0}});
            break;
        case 3:
            moved = move(b.offset, {{-4, -h / 4}, {-3, -t}, {-2, -h / 2}, {-1, -h}});
            break;
        case 4:
        case 6:
        case 8:
            moved = move(b.offset, {{2, 0}});
            break;
        case 5:
            moved = move(b.offset, {{-2, -h / 2}});
            break;
        case 7:
            moved = move(b.offset, {{-2, -h / 4}});
            break;
        default:
            break;
        }
        if (moved) {
            ++i;
            continue;
        }
        if (b.phase < 8) {
            // Phase 1 is never entered: the first rise leads straight to the fall in phase 2.
            // Switching phase uses up this call without any movement.
            b.phase = b.phase == 0 ? 2 : b.phase + 1;
            ++i;
            continue;
        }
        // The drop's lifetime is counted from landing, not from the monster's death. The new drop
        // is built before the erase because b refers to the element being removed.
        bonusDrops.push_back(BonusDrop{b.cell, b.x, b.y, b.kind, nowTick, 1});
        bouncingBonuses.erase(bouncingBonuses.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Gives the drops under the current job's point to heroes with free hands. A hero holds one bonus,
// so a second overlapping drop goes to another hero, or stays on the ground if nobody is free.
void Board::PickUpBonus(int heroIndex)
{
    for (size_t i = 0; i < bonusDrops.size();) {
        const BonusDrop& drop = bonusDrops[i];
        if (!InsideBonus(drop, currentJob.argA, currentJob.argB)) {
            ++i;
            continue;
        }
        app->PlaySound(SOUND_TAKE);
        const auto emptyHanded = [this](int j) {
            return j >= 0 && j < static_cast<int>(heroes.size()) && heroes[static_cast<size_t>(j)].carriedBonus == -1;
        };
        int carrier = -1;
        // The hero who did the job comes first, then the selected one, then the first free hero in
        // the list. Temporary heroes are passed over only in that last search.
        if (emptyHanded(heroIndex))
            carrier = heroIndex;
        else if (emptyHanded(selectedHero))
            carrier = selectedHero;
        else
            for (size_t j = 0; j < heroes.size() && carrier < 0; ++j)
                if (!heroes[j].temporary && heroes[j].carriedBonus == -1)
                    carrier = static_cast<int>(j);
        if (carrier < 0) {
            ++i;
            continue;
        }
        heroes[static_cast<size_t>(carrier)].carriedBonus = drop.kind;
        bonusDrops.erase(bonusDrops.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (heroJobs.empty())
        heroHoldTick = nowTick;
}

// Empties the hero's hands at home. Money is paid out at once and is not counted in
// bonusesBroughtHome; other kinds go to the inventory, or to the tutorial's own handling.
void Board::DeliverCarriedBonus(int heroIndex)
{
    if (heroIndex < 0 || heroIndex >= static_cast<int>(heroes.size()))
        return;
    Hero& hero = heroes[static_cast<size_t>(heroIndex)];
    if (hero.carriedBonus < 0)
        return;
    if (hero.carriedBonus == BONUS_MONEY) {
        // Past the last wave there is no pack to pay from.
        const MonsterPack* pack = GetCurrentPack();
        if (pack != nullptr && BONUS_MONEY < static_cast<int>(bonusTable.size())) {
            // The payout is a percentage of the current pack's money with the fraction cut off:
            // 150 at 50 percent pays 75. With 99950 already held, the cap leaves 100000.
            const auto pay = static_cast<int32_t>(static_cast<float>(pack->money) *
                                                  static_cast<float>(bonusTable[BONUS_MONEY].valuePercent) / 100.0f);
            money = std::min(money + pay, kMoneyCap);
            app->PlaySound(SOUND_BONUS_COME);
        }
    } else {
        ++bonusesBroughtHome;
        if (tutorialMode) {
            DeliverTutorialBonus(hero);
        } else {
            inventory.push_back(hero.carriedBonus);
            app->PlaySound(SOUND_BONUS_COME);
        }
    }
    hero.carriedBonus = -1;
}

// Ages the lying drops and ends effects whose time is up. The time stop has to be settled first,
// because it decides which clock the rest of the method uses.
void Board::UpdateTimedBonuses(uint32_t now)
{
    TimedBonus& stop = timedBonuses[TIMED_TIME_STOP];
    // The stop's own end is measured on the real clock; everything else stands at its start.
    if (Runs(stop)) {
        if (Elapsed(now, stop.startTick, stop.duration)) {
            // Moving the start ticks by the real length of the stop leaves their ages as they were
            // when it began. If a stop begun at 10000 is found over at 15020, d is 5020 and a drop
            // from 8000 moves to 13020, still 2000 old. Zero ticks are skipped below so that they
            // stay zero.
            const uint32_t d = now - stop.startTick;
            for (uint32_t Board::*tick :
                 {&Board::villagerArrivalTick, &Board::villagerCheckTick, &Board::villagerGroupStartTick,
                  &Board::villagerReleaseTick, &Board::firstWaveTick, &Board::nextWaveTick, &Board::lastReleaseTick,
                  &Board::bugabooTick, &Board::sunTick, &Board::gunTick})
                if (this->*tick != 0)
                    this->*tick += d;
            for (Tower& tower : towers)
                tower.lastShotTick += d;
            for (BonusDrop& drop : bonusDrops)
                drop.startTick += d;
            // Only slots numbered below TIMED_TIME_STOP are shifted, so the order of that enum
            // matters here. An effect started during the stop carries the stop's start tick and so
            // gets its full time afterwards.
            for (int slot = 0; slot < TIMED_TIME_STOP; ++slot)
                if (Runs(timedBonuses[slot]))
                    timedBonuses[slot].startTick += d;
            sounds.Stop(BoardSound::TIMER);
            stop.value = 0;
            stop.duration = 0;
        } else {
            // From here on the method sees the moment the stop began, so drops do not age and
            // other effects do not end.
            now = stop.startTick;
        }
    }

    const uint32_t life = static_cast<uint32_t>(app->bonusDropLifetime);
    // At least 1, since the blink rate below divides by it.
    const uint32_t blink = static_cast<uint32_t>(std::max(1, app->bonusDropBlinkTime));
    bool removed = false;
    for (size_t i = 0; i < bonusDrops.size();) {
        BonusDrop& drop = bonusDrops[i];
        // A drop that landed during a time stop, or was extended by a click, can start later than
        // now. The signed difference catches this; the unsigned test in Elapsed would treat it as
        // long expired.
        if (static_cast<int32_t>(now - drop.startTick) <= 0) {
            ++i;
            continue;
        }
        if (Elapsed(now, drop.startTick, life)) {
            // A drop with a fetch waiting or under way starts a new lifetime instead of vanishing
            // before a hero arrives, and is made visible in case it was blinked off.
            if (FetchPointsInto(drop, true)) {
                drop.startTick = now;
                drop.visible = 1;
                ++i;
                continue;
            }
            // The toggle interval falls from 10 updates to 5 across the blink time, so the
            // blinking speeds up. With a blink time of 2000, at 1000 past the lifetime it is
            // int(7.5) = 7. The n > 0 test guards the modulo when an update comes very late.
            const auto n = static_cast<int>(10.0 - static_cast<double>(now - drop.startTick - life) * 5.0 / blink);
            if (n > 0 && updateCount % n == 0)
                drop.visible = drop.visible ? 0 : 1;
        }
        if (Elapsed(now, drop.startTick, life + blink)) {
            bonusDrops.erase(bonusDrops.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        ++i;
    }
    if (removed) {
        // Fetch jobs whose point no longer lies on a drop are removed before DispatchHeroJobs
        // runs, so it cannot pick one of them. A job survives if another drop covers its point.
        std::erase_if(heroJobs,
                      [this](const HeroJob& job) { return job.kind == 1 && !AnyBonusHolds(job.argA, job.argB); });
        if (actionMode == 1 && !AnyBonusHolds(currentJob.argA, currentJob.argB)) {
            ClearActionMode();
            DispatchHeroJobs();
        }
    }

    // Tested anew on each call because drops can vanish under a resting pointer. The flag makes
    // the cursor reset happen once, on leaving, and a hovered tower keeps its cursor.
    if (AnyBonusHolds(mouseX, mouseY)) {
        mouseOverBonus = 1;
        if (!tutorialMode)
            app->SetCursorKind(1);
    } else if (mouseOverBonus) {
        mouseOverBonus = 0;
        if (hoveredTowerIndex < 0 && !tutorialMode)
            app->SetCursorKind(0);
    }

    // Zeroing the value makes this true just once per run, so the closing sounds and particles
    // below are not repeated.
    const auto ended = [&](TimedBonus& bonus) {
        if (!Runs(bonus) || !Elapsed(now, bonus.startTick, bonus.duration))
            return false;
        bonus.value = 0;
        bonus.duration = 0;
        return true;
    };
    if (ended(timedBonuses[TIMED_BRAKE_MONSTERS])) {
        app->PlaySound(SOUND_SLOWDOWN_END);
        for (Monster& m : monsters) {
            app->particles.DeleteEmitter(m.brakeEmitter);
            // The handle must be cleared as well: ActivateBonus skips monsters that still hold one
            // when it places new brake particles.
            m.brakeEmitter = EmitterHandle{};
        }
    }
    if (ended(timedBonuses[TIMED_SPEED_UP_HERO]))
        sounds.Stop(BoardSound::SPEED_UP_HERO);
    if (ended(timedBonuses[TIMED_SPEED_UP_TOWERS])) {
        sounds.Play(BoardSound::SPEED_UP_TOWERS_ENDING);
        SpawnOverTowersInService("media/particles/fast_end.psi", -80);
    }
    if (ended(timedBonuses[TIMED_STRENGTH_UP_TOWERS])) {
        sounds.Play(BoardSound::STRENGTH_UP_TOWERS_ENDING);
        SpawnOverTowersInService("media/particles/power_end.psi", -80);
    }
    if (ended(timedBonuses[TIMED_MONSTER_KILLER]))
        sounds.Play(BoardSound::BONUS_ENDING);
}

// Aura towers and those under construction are left out. A tower with an ordered upgrade counts
// until that work starts; otherwise workStarted must be set. The particle sits at the lower right
// corner of the tower's cell: cell 43 with 20 columns and 40-pixel cells gives (160, 120), and a
// lift of -80 raises it to y 40.
void Board::SpawnOverTowersInService(const char* particleFile, int liftY)
{
    for (const Tower& tower : towers) {
        const bool inService = tower.kind != TOWER_AURA && !tower.underConstruction &&
                               (tower.upgradeOrdered ? !tower.workStarted : tower.workStarted != 0);
        if (!inService || mapColumns <= 0)
            continue;
        const int column = tower.cell % mapColumns;
        const int row = tower.cell / mapColumns;
        app->particles.Spawn(particleFile, app->particleImage.get(), static_cast<float>((column + 1) * app->cellSize),
                             static_cast<float>((row + 1) * app->cellSize + liftY));
    }
}

// Picks the clock for the bar. During a time stop other effects are held at the stop's start tick,
// while the stop itself follows real time. A pause holds the clock at the tick it began.
uint32_t Board::BonusBarNow(bool forTimeStop) const
{
    if (!forTimeStop && Runs(timedBonuses[TIMED_TIME_STOP]))
        return timedBonuses[TIMED_TIME_STOP].startTick;
    return paused && pauseStartTick != 0 ? pauseStartTick : nowTick;
}

// Starts or prolongs the effect of one bar slot. It does not touch the inventory; UpdateBonusBar
// removes the spent bonus before calling. Whether the entry was idle is read before its value is
// set, since afterwards it would always look as if it were running.
void Board::ActivateBonus(int kind)
{
    if (kind < 0 || kind >= kBarSlots || kind >= static_cast<int>(bonusTable.size()))
        return;
    const BonusRow& row = bonusTable[static_cast<size_t>(kind)];
    TimedBonus& entry = timedBonuses[kSlotOfKind[kind]];
    const uint32_t t = BonusBarNow(kind == BONUS_TIME_STOP);
    // The level's end stops some effects by their value alone; those count as idle too.
    const bool idle = entry.duration == 0 || !Runs(entry);
    // Using a bonus again adds time and keeps the original start: a 10000 ms effect renewed after
    // 4000 ms lasts 20000 ms from its first start. An idle entry begins afresh, so a leftover
    // duration is not added.
    const auto extend = [&] {
        if (idle) {
            entry.startTick = t;
            entry.duration = 0;
        }
        entry.duration += static_cast<uint32_t>(std::max(0, row.durationMs));
    };
    switch (kind) {
    case BONUS_SPEED_UP_TOWERS:
    case BONUS_STRENGTH_UP_TOWERS: {
        const bool speed = kind == BONUS_SPEED_UP_TOWERS;
        entry.value = static_cast<float>(row.valuePercent) / 100.0f;
        sounds.Play(speed ? BoardSound::SPEED_UP_TOWERS : BoardSound::STRENGTH_UP_TOWERS);
        if (idle)
            SpawnOverTowersInService(speed ? "media/particles/fast_start.psi" : "media/particles/power_start.psi", 0);
        extend();
        break;
    }
    case BONUS_SPEED_UP_HERO:
        sounds.Play(BoardSound::SPEED_UP_HERO, true);
        entry.value = static_cast<float>(row.valuePercent) / 100.0f;
        extend();
        break;
    case BONUS_MONSTER_KILLER:
        HideTooltipFor(bonusBarTipShown);
        app->PlaySound(SOUND_STORM);
        lightningActive = 1;
        lightningFrame = 0;
        // This kind acts at once and sets no timed entry. The listed monsters are marked as
        // doomed, but only those at even indices get the strike mark.
        for (size_t i = 0; i < monsters.size() && i < monsterPositions.size(); ++i) {
            monsters[i].doomed = 1;
            if (i % 2 == 0)
                monsters[i].struckMark = 1;
        }
        break;
    case BONUS_TIME_STOP:
        sounds.Play(BoardSound::TIMER, true);
        extend();
        // The value only marks the stop as running; its size is not used in this file.
        entry.value = 1;
        break;
    case BONUS_BRAKE_MONSTERS:
        entry.value = static_cast<float>(row.valuePercent) / 100.0f;
        sounds.Play(BoardSound::SLOWDOWN);
        // Particles go to every second monster and only when the effect begins, not when it is
        // prolonged. The height above the monster is its walk image plus the lift for flying and
        // for standing on a raised cell.
        if (idle) {
            for (size_t i = 0; i < monsters.size() && i < monsterPositions.size(); i += 2) {
                Monster& m = monsters[i];
                if (m.monsterType == nullptr || m.monsterType->walkImage == nullptr || m.brakeEmitter)
                    continue;
                const MonsterPosition& record = monsterPositions[i];
                const int lift = (m.monsterType->flying ? kFlyingLift : 0) + (m.onRaisedCell ? m.lift : 0);
                m.brakeEmitter =
                    app->particles.Spawn("media/particles/zzz.psi", app->particleImage.get(), record.x,
                                         record.y - static_cast<float>(m.monsterType->walkImage->GetHeight() + lift));
            }
        }
        extend();
        break;
    default:
        break;
    }
}

// Draws the bar and also handles its pointer input, so a bonus is spent from within the drawing
// pass. The hovered slot is remembered between calls, which lets the cursor and tooltip be reset
// just once when the pointer leaves.
void Board::UpdateBonusBar(Graphics* g)
{
    const uint32_t now = BonusBarNow(false);
    const uint32_t stopNow = BonusBarNow(true);
    g->DrawImage(IMAGE_BONUS_BORDER, 469, 0);
    const LevelRecord* level = GetCurrentLevel();
    const bool lost = levelLostTick != 0 || gameOver;
    const int activeWidth = FrameWidthOf(IMAGE_BONUS_ACTIVE);
    const int activeHeight = HeightOf(IMAGE_BONUS_ACTIVE);
    const int tipY = HeightOf(IMAGE_BONUS_BORDER) + 10;
    for (int n = kBarSlots - 1; n >= 0; --n) {
        const TimedBonus& entry = timedBonuses[kSlotOfKind[n]];
        const bool running = Runs(entry) && entry.duration > 0;
        int angle = 0;
        if (running) {
            const uint32_t t = n == BONUS_TIME_STOP ? stopNow : now;
            // Elapsed share of the effect as degrees: 5000 of 20000 ms gives 90. The 64-bit
            // product avoids overflow, which 32 bits would reach after about 11.9 million ms.
            angle = static_cast<int>(static_cast<uint64_t>(t - entry.startTick) * 360 / entry.duration);
        }
        const int count = static_cast<int>(std::count(inventory.begin(), inventory.end(), n));
        const int slotX = 479 + 33 * n;
        const bool over = mouseX > slotX && mouseX < slotX + activeWidth && mouseY >= 10 && mouseY <= 8 + activeHeight;
        // Nothing in stock and nothing running: the slot cannot be pressed, and the continue skips
        // the active drawing. A running effect keeps its slot lit even after the last one in stock
        // is spent.
        if (count == 0 && !running) {
            const bool offered = level != nullptr && n < static_cast<int>(bonusTable.size()) &&
                                 level->bonusNames.find(bonusTable[static_cast<size_t>(n)].name) != std::string::npos;
            if (!offered)
                g->DrawImageFrame(IMAGE_BONUS_NOT_AVAILABLE, slotX, 9, n);
            g->DrawImage(IMAGE_BONUS_COUNT_EMPTY, 494 + 34 * n, 38);
            if (over && !paused && !lost) {
                hoveredBonusSlot = n;
                ShowTooltipFor(bonusBarTipShown, app->textTable["TOOLTIP_BONUS_NOT_EXIST_UI"], "", 469, tipY);
            } else if (hoveredBonusSlot == n) {
                hoveredBonusSlot = -1;
                SetCursorOutsideTutorial(0);
                HideTooltipFor(bonusBarTipShown);
            }
            continue;
        }
        g->DrawImageFrame(IMAGE_BONUS_ACTIVE, slotX, 9, n);
        if (!paused && !lost && count > 0 && over) {
            hoveredBonusSlot = n;
            SetCursorOutsideTutorial(1);
            g->DrawImageFrame(IMAGE_BONUS_OVER, slotX, 9, n);
            ShowTooltipFor(bonusBarTipShown, app->textTable[kKinds[n].tooltip], "", 469, tipY);
            if (clickPending) {
                // Cleared before activation so that one press spends one bonus. The find cannot
                // miss, because count was above zero.
                clickPending = 0;
                pressedBonusSlot = n;
                inventory.erase(std::find(inventory.begin(), inventory.end(), n));
                ActivateBonus(n);
            }
        } else if (!over && hoveredBonusSlot == n) {
            hoveredBonusSlot = -1;
            SetCursorOutsideTutorial(0);
            HideTooltipFor(bonusBarTipShown);
        }
        if (pressedBonusSlot >= 0)
            g->DrawImageFrame(IMAGE_BONUS_PRESSED, 479 + 33 * pressedBonusSlot, 9, pressedBonusSlot);
        else if (hoveredBonusSlot == n)
            g->DrawImage(IMAGE_BONUS_OVER_SHADOW, 480 + 34 * n, 10);
        if (angle > 0) {
            g->SetColor(Color(255, 0, 0, 127));
            DrawTimerCircle(g, 480 + 34 * n + activeWidth / 2, 10 + activeHeight / 2, angle);
        }
        // Counted again because the click above may have just taken one away.
        const int shown = static_cast<int>(std::count(inventory.begin(), inventory.end(), n));
        if (shown < 1) {
            g->DrawImage(IMAGE_BONUS_COUNT_EMPTY, 494 + 34 * n, 38);
        } else {
            g->DrawImage(IMAGE_BONUS_COUNT_SHOW, 494 + 34 * n, 38);
            g->SetColor(gColorWhite);
            g->SetFont(app->font12Numbers.get());
            char text[16];
            std::snprintf(text, sizeof text, "%d", shown);
            g->DrawString(text, 499 + 34 * n, 49);
        }
    }
}

// Fills the part of a circle that stands for the remaining time, so it shrinks clockwise as the
// angle grows. Subtracting 90 puts zero at the top: at angle 90 the wedge runs from the right-hand
// side round to the top.
void Board::DrawTimerCircle(Graphics* g, int centreX, int centreY, int angle)
{
    std::vector<Point> points{Point{centreX, centreY}};
    for (int a = angle; a < 360; ++a) {
        const double radians = (a - 90) * 3.14159265358979 / 180.0;
        const Point p{centreX + static_cast<int>(12 * std::cos(radians)),
                      centreY + static_cast<int>(12 * std::sin(radians))};
        // Cutting to whole pixels makes neighbouring degrees land on the same point at this small
        // radius, and repeats are dropped. Near 360 too few points remain for a polygon and
        // nothing is drawn.
        if (p != points.back())
            points.push_back(p);
    }
    if (points.size() >= 3)
        g->PolyFill(points.data(), static_cast<int>(points.size()));
}

// The visible flag toggled in UpdateTimedBonuses makes an ageing drop blink, its shadow included.
void Board::DrawLyingBonuses(Graphics* g)
{
    for (const BonusDrop& drop : bonusDrops) {
        if (!drop.visible)
            continue;
        g->DrawImage(IMAGE_BONUS_SHADOW, drop.x, drop.y + bonusImageThird);
        g->DrawImageFrame(IMAGE_BONUS, drop.x, drop.y, drop.kind);
    }
}

// Draws the bonuses still bouncing in one cell. The offset moves only the bonus image; the shadow
// stays on the ground, which makes the height readable.
void Board::DrawBonusDropInCell(Graphics* g, int cell)
{
    for (const BouncingBonus& b : bouncingBonuses) {
        if (b.cell != cell)
            continue;
        g->DrawImage(IMAGE_BONUS_SHADOW, b.x, b.y + bonusImageThird);
        g->DrawImageFrame(IMAGE_BONUS, b.x, b.y + b.offset, b.kind);
    }
}

// Draws only the arrows over drops that are to be fetched: the XL one for the job in progress, the
// L one for those waiting in the queue. The current job is tested first, so it wins if both point
// at the same drop.
void Board::DrawBonusDrops(Graphics* g)
{
    for (const BonusDrop& drop : bonusDrops) {
        const Image* arrow = nullptr;
        if (actionMode == 1 && InsideBonus(drop, currentJob.argA, currentJob.argB))
            arrow = IMAGE_ARROW_XL;
        else if (FetchPointsInto(drop, false))
            arrow = IMAGE_ARROW_L;
        if (arrow != nullptr)
            g->DrawImage(arrow, drop.x + FrameWidthOf(IMAGE_BONUS) / 2 - arrow->GetWidth() / 2 + 11, drop.y - 7);
    }
}

} // namespace Sexy
