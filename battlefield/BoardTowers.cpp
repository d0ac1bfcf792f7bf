// Towers on their two-by-two sites: placement, levels, upgrades and sale, the selected
// tower's panel and the aura boosts.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/FirstBuildHints.h"
#include "battlefield/TowerRows.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Keeps the list of towers in step with the map, the money and the hero's job queue. Orders are
// paid when given, and the cancel methods pay the price back. The map cell of a tower's top left
// corner identifies it, because list indexes shift when EraseTower removes an entry. Auras add
// their boosts straight into the stats of other towers and leave a record per aura, which lets a
// boost be replaced or withdrawn later. AnimateTowers advances the frames, DrawTower draws them,
// and DrawTowerHover adds the highlight and handles the clicks.
constexpr int32_t kMoneyCap = 100000;
constexpr int kMaxTowerLevels = 5;

// The application keeps ten pictures per kind: the five levels, then their construction strips.
Image* TowerImage(const GameApp& app, int kind, int level, bool construction)
{
    // Indexed by kind; the entry gives the block of ten pictures. For a kind of value 3 the block
    // is 1, so the construction strip of level 2 is picture 1 * 10 + 5 + 2 = 17.
    static constexpr int kGroupOfKind[] = {-1, 2, 0, 1, 3, 4};
    if (kind < TOWER_SIMPLE || kind > TOWER_BRAKE || level < 0 || level >= kMaxTowerLevels)
        return nullptr;
    return app.cachedImages[static_cast<size_t>(kGroupOfKind[kind] * 10 + (construction ? 5 : 0) + level)];
}

// A missing picture counts as one frame, so the modulo in AnimateTowers does not divide by zero
// and the last frame is then 0.
int FrameCount(const Image* image) { return image != nullptr ? image->GetFrameCount() : 1; }

Image* RangeImage(int kind, bool refused)
{
    switch (kind) {
    case TOWER_SIMPLE:
        return refused ? IMAGE_RADIUS175_RED : IMAGE_RADIUS175;
    case TOWER_GROUND:
    case TOWER_AIR:
        return refused ? IMAGE_RADIUS75_RED : IMAGE_RADIUS75;
    case TOWER_AURA:
        return refused ? IMAGE_RADIUS80_RED : IMAGE_RADIUS80;
    case TOWER_BRAKE:
        return refused ? IMAGE_RADIUS90_RED : IMAGE_RADIUS90;
    default:
        return nullptr;
    }
}

void DrawCentred(Graphics* g, const Image* image, int x, int y, int frame = 0)
{
    if (image == nullptr)
        return;
    g->DrawImageFrame(image, x - image->GetFrameWidth() / 2, y - image->GetFrameHeight() / 2, frame);
}

float SiteDistance(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// An aura reaches a site whose centre lies strictly inside its radius.
bool AuraReaches(const AuraLevelRow& aura, float auraX, float auraY, float x, float y)
{
    return static_cast<float>(aura.radius) > SiteDistance(auraX, auraY, x, y);
}

// Rounds toward zero: 15 percent of 50 is 7.5 and gives 7. RecordLoadedAuraBoosts compares exact
// sums, so boosts given and boosts checked have to round the same way.
int Percent(int percent, int base) { return static_cast<int>(static_cast<double>(percent) / 100.0 * base); }

} // namespace

int Board::FindTowerAt(int cell) const
{
    for (size_t i = towers.size(); i-- > 0;)
        if (towers[i].cell == cell)
            return static_cast<int>(i);
    return -1;
}

int Board::GetTowerPrice(int kind, int level) const { return FindTowerPrice(towerTables, kind, level); }

// The smallest of three limits: what the current level offers, the rows in the table and the cap
// of five. An offer of 3 with 5 rows gives 3. Without a current level it is 0, so no upgrade is
// offered.
int Board::GetTowerLevelCount(int kind) const
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return 0;
    return std::max(0,
                    std::min({OfferedTowerLevels(*level, kind), TowerTableRows(towerTables, kind), kMaxTowerLevels}));
}

bool Board::IsUpgradeOffered(int towerIndex) const
{
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towers.size()))
        return false;
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    return tower.level < GetTowerLevelCount(tower.kind) - 1 && !tower.upgradeOrdered;
}

void Board::BeginTowerDrag(int kind)
{
    draggedTowerKind = kind;
    draggingTower = 1;
    // The flag remembers that this drag hid the cursor, so EndTowerDrag shows it again exactly
    // once; in the tutorial the cursor is not hidden here.
    if (!tutorialMode && !cursorHiddenByDrag) {
        app->ShowSystemCursor(false);
        cursorHiddenByDrag = 1;
    }
}

void Board::EndTowerDrag()
{
    draggedTowerKind = 0;
    draggingTower = 0;
    if (cursorHiddenByDrag) {
        app->ShowSystemCursor(true);
        cursorHiddenByDrag = 0;
    }
}

// Draws the dragged tower's site and, on a click, also builds there. The site is tinted cell by
// cell, and one blocked cell refuses the whole site.
void Board::DrawPlacementPreview(Graphics* g)
{
    const int kind = draggedTowerKind;
    if (kind <= 0 || mapColumns <= 0)
        return;
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    // The pointer sits in the lower right cell of the site: with cells of 20 pixels and mouseX 75,
    // x0 is 20 * (55 / 20) = 40, so columns 2 and 3 are covered.
    const int x0 = cellSize * ((mouseX - cellSize) / cellSize);
    const int y0 = cellSize * ((mouseY - cellSize) / cellSize);

    bool allowed = true;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            const int x = x0 + column * cellSize;
            const int y = y0 + row * cellSize;
            g->SetColor(Color(0, 0, 0, 128));
            g->DrawRect(x, y, cellSize, cellSize);
            const int index = x / cellSize + (y / cellSize) * mapColumns;
            const bool free = index > 0 && index < cellCount && CellType(index) == CELL_FREE;
            allowed = allowed && free;
            g->SetColor(free ? Color(0, 255, 0, 128) : Color(255, 0, 0, 128));
            g->FillRect(x, y, cellSize, cellSize);
        }
    }
    g->SetColor(gColorWhite);

    if (clickPending && !mouseOverBuildBar) {
        if (paused)
            return;
        if (!allowed) {
            app->PlaySound(SOUND_ALARM);
        } else {
            clickPending = 0;
            // Paid when the site is placed, not when work begins; CancelTowerConstruction returns
            // the same level 0 price.
            money -= GetTowerPrice(kind, 0);
            const FirstBuildHint hint = FirstBuildHintOf(kind);
            OfferHint(hint.hint, hint.textId);
            std::vector<int32_t>& cells = app->levelMap.cellTypes;
            const int topLeft = x0 / cellSize + (y0 / cellSize) * mapColumns;
            // The cells are marked right away, so that the next preview finds this site taken even
            // before any work has started.
            cells[static_cast<size_t>(topLeft)] = CELL_SITE_TOP_LEFT;
            Tower tower;
            tower.kind = kind;
            tower.cell = topLeft;
            towers.push_back(tower);
            heroHoldTick = 0;
            IssueHeroJob(topLeft, 2, 0, 0);
            sounds.Play(BoardSound::BUILD_BEGIN);
            // A site hanging over the right edge takes the first cells of the next rows.
            for (const auto& [offset, code] :
                 {std::pair{mapColumns, CELL_SITE_BOTTOM_LEFT}, std::pair{1, CELL_SITE_TOP_RIGHT},
                  std::pair{mapColumns + 1, CELL_SITE_BOTTOM_RIGHT}}) {
                const int cell = topLeft + offset;
                if (cell < cellCount)
                    cells[static_cast<size_t>(cell)] = code;
            }
            EndTowerDrag();
            app->PlaySound(SOUND_CLICK1);
            return;
        }
    }

    DrawCentred(g, RangeImage(kind, !allowed), x0 + cellSize, y0 + cellSize);
    if (const Image* image = TowerImage(*app, kind, 0, false)) {
        const int frame = kind == TOWER_GROUND ? image->GetFrameCount() - 1 : 0;
        g->DrawImageFrame(image, x0 + cellSize - image->GetFrameWidth() / 2,
                          y0 + cellSize + halfCell - image->GetFrameHeight(), frame);
    }
}

// Rewrites the stats from the table row of the tower's kind and level. The tower must be an
// element of towers, not a copy, because its index is worked out from its address.
void Board::RefreshTowerStats(Tower& tower)
{
    tower.animFrame = 0;
    const auto index = static_cast<int>(&tower - towers.data());
    if (tower.kind == TOWER_AURA) {
        if (const AuraLevelRow* row = RowAt(towerTables.aura, tower.level)) {
            tower.range = row->radius;
            tower.fireInterval = row->fireInterval;
        }
        tower.damage = 0;
        tower.splashDamage = 0;
        tower.animating = 1;
        // Only a working aura hands out boosts here; CancelTowerUpgrade therefore sets active
        // before it calls this method.
        if (tower.active)
            ApplyAuraToTower(index);
    } else {
        const TowerBaseValues base = FindBaseValues(towerTables, tower.kind, tower.level);
        if (base.found) {
            tower.range = base.range;
            tower.fireInterval = base.fireInterval;
            tower.damage = base.damage;
            if (tower.kind != TOWER_BRAKE)
                tower.splashDamage = base.splashDamage;
        }
        if (tower.kind == TOWER_GROUND)
            tower.animFrame = FrameCount(TowerImage(*app, tower.kind, tower.level, false)) - 1;
        if (tower.kind == TOWER_AIR)
            tower.animating = 1;
        // The damage, interval and range read from the table hold no boosts, so the old records go
        // as well; otherwise GiveAuraBoost would subtract amounts that are no longer in them.
        tower.auraBoosts.clear();
        tower.auraBoosted = 0;
        ApplyAuraBoosts(tower, static_cast<float>(TowerCentreX(tower)), static_cast<float>(TowerCentreY(tower)));
    }
    // Counts as if the last shot lay one full interval back: at tick 5000 with an interval of 800
    // it becomes 4200. Unsigned arithmetic keeps the difference right even if this passes below
    // zero.
    tower.lastShotTick = nowTick - static_cast<uint32_t>(tower.fireInterval);
}

namespace {

// What the aura row adds to a tower of these base values.
AuraBoost MakeAuraBoost(const AuraLevelRow& aura, int auraCell, const TowerBaseValues& base)
{
    // The amounts come from base values, so several auras add up instead of compounding. With 25
    // percent each, a base damage of 40 gains 10 and an interval of 1000 loses 250.
    return {auraCell, Percent(aura.damageBoostPercent, base.damage),
            Percent(aura.intervalCutPercent, base.fireInterval), Percent(aura.rangeBoostPercent, base.range),
            Percent(aura.splashBoostPercent, base.splashDamage)};
}

// Gives `tower` the boosts of the aura row on its base values, replacing what the same aura
// gave before, so that an aura never counts twice.
void GiveAuraBoost(Tower& tower, const AuraLevelRow& aura, int auraCell, const TowerBaseValues& base)
{
    const auto previous = std::find_if(tower.auraBoosts.begin(), tower.auraBoosts.end(),
                                       [auraCell](const AuraBoost& b) { return b.auraCell == auraCell; });
    // Takes back the recorded amounts, since the aura may have changed level in between. Damage 50
    // with an old boost of 10 and a new one of 16 goes to 40 and then to 56.
    if (previous != tower.auraBoosts.end()) {
        tower.damage -= previous->damage;
        tower.fireInterval += previous->intervalCut;
        tower.range -= previous->range;
        tower.splashDamage -= previous->splashDamage;
        tower.auraBoosts.erase(previous);
    }
    const AuraBoost boost = MakeAuraBoost(aura, auraCell, base);
    tower.damage += boost.damage;
    tower.fireInterval -= boost.intervalCut;
    tower.range += boost.range;
    tower.splashDamage += boost.splashDamage;
    tower.auraBoosts.push_back(boost);
    tower.auraBoosted = 1;
}

} // namespace

// Collects for one tower the boosts of the working auras in reach; ApplyAuraToTower goes the other
// way, from one aura to the towers around it. Both end in GiveAuraBoost, so a repeated call does
// not stack boosts.
void Board::ApplyAuraBoosts(Tower& tower, float centreX, float centreY)
{
    const TowerBaseValues base = FindBaseValues(towerTables, tower.kind, tower.level);
    if (!base.found)
        return;
    for (const Tower& aura : towers) {
        if (aura.kind != TOWER_AURA || !aura.active)
            continue;
        const AuraLevelRow* row = RowAt(towerTables.aura, aura.level);
        if (row != nullptr && AuraReaches(*row, static_cast<float>(TowerCentreX(aura)),
                                          static_cast<float>(TowerCentreY(aura)), centreX, centreY))
            GiveAuraBoost(tower, *row, aura.cell, base);
    }
}

void Board::ApplyAuraToTower(int auraIndex)
{
    if (auraIndex < 0 || auraIndex >= static_cast<int>(towers.size()))
        return;
    const Tower& aura = towers[static_cast<size_t>(auraIndex)];
    const AuraLevelRow* row = RowAt(towerTables.aura, aura.level);
    if (row == nullptr)
        return;
    const auto auraX = static_cast<float>(TowerCentreX(aura));
    const auto auraY = static_cast<float>(TowerCentreY(aura));
    for (Tower& tower : towers) {
        if (tower.kind == TOWER_AURA)
            continue;
        const TowerBaseValues base = FindBaseValues(towerTables, tower.kind, tower.level);
        if (base.found && AuraReaches(*row, auraX, auraY, static_cast<float>(TowerCentreX(tower)),
                                      static_cast<float>(TowerCentreY(tower))))
            GiveAuraBoost(tower, *row, aura.cell, base);
    }
}

// Needs the aura still in the list, because its cell is the key to the records; SellTower calls
// this before EraseTower. No distance test is needed, as the records show which towers are
// concerned.
void Board::RemoveAuraBoosts(int auraIndex)
{
    if (auraIndex < 0 || auraIndex >= static_cast<int>(towers.size()))
        return;
    const int auraCell = towers[static_cast<size_t>(auraIndex)].cell;
    for (Tower& tower : towers) {
        const auto given = std::find_if(tower.auraBoosts.begin(), tower.auraBoosts.end(),
                                        [auraCell](const AuraBoost& b) { return b.auraCell == auraCell; });
        if (given == tower.auraBoosts.end())
            continue;
        tower.damage -= given->damage;
        tower.fireInterval += given->intervalCut;
        tower.range -= given->range;
        tower.splashDamage -= given->splashDamage;
        tower.auraBoosts.erase(given);
        tower.auraBoosted = tower.auraBoosts.empty() ? 0 : 1;
    }
}

// Rebuilds the records for towers that arrive with boosts already inside their stats. The stats
// are not changed: the method looks for a set of auras whose sums explain them, and if neither
// attempt fits, the records stay empty.
void Board::RecordLoadedAuraBoosts()
{
    for (std::vector<Tower>* list : {&towers, &towersFromPrevWave}) {
        for (Tower& tower : *list) {
            tower.auraBoosts.clear();
            const TowerBaseValues base = FindBaseValues(towerTables, tower.kind, tower.level);
            if (tower.kind == TOWER_AURA || !tower.auraBoosted || !base.found)
                continue;
            // The auras whose boosts are in force: the working ones, and first also those whose
            // upgrade still waits for its builder, unless the tower's values say otherwise.
            for (const bool withWaitingUpgrades : {true, false}) {
                std::vector<AuraBoost> boosts;
                AuraBoost sum;
                for (const Tower& aura : *list) {
                    const AuraLevelRow* row = RowAt(towerTables.aura, aura.level);
                    const bool inForce =
                        aura.active || (withWaitingUpgrades && aura.upgradeOrdered && !aura.workStarted);
                    if (aura.kind != TOWER_AURA || !inForce || row == nullptr ||
                        !AuraReaches(*row, static_cast<float>(TowerCentreX(aura)),
                                     static_cast<float>(TowerCentreY(aura)), static_cast<float>(TowerCentreX(tower)),
                                     static_cast<float>(TowerCentreY(tower))))
                        continue;
                    boosts.push_back(MakeAuraBoost(*row, aura.cell, base));
                    sum.damage += boosts.back().damage;
                    sum.intervalCut += boosts.back().intervalCut;
                    sum.range += boosts.back().range;
                    sum.splashDamage += boosts.back().splashDamage;
                }
                const int splashBase = tower.kind == TOWER_BRAKE ? tower.splashDamage : base.splashDamage;
                // All four values must fit. With base damage 40 and a stored 50, a working aura
                // worth 10 and a waiting one worth 5, the first attempt expects 55 and fails, and
                // the second expects 50 and fits in damage.
                if (tower.damage == base.damage + sum.damage &&
                    tower.fireInterval == base.fireInterval - sum.intervalCut &&
                    tower.range == base.range + sum.range && tower.splashDamage == splashBase + sum.splashDamage) {
                    tower.auraBoosts = boosts;
                    break;
                }
            }
        }
    }
}

// Adds up the prices of the levels from the present one down to 0: at level 2 with prices 100, 80
// and 120 a sale returns 300. An invalid index is worth 0.
int Board::GetTowerSellValue(int towerIndex) const
{
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towers.size()))
        return 0;
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    int value = 0;
    for (int level = tower.level; level >= 0; --level)
        value += GetTowerPrice(tower.kind, level);
    return value;
}

// Expects a valid index; SellTower and the two cancel methods check it first. References into
// towers and indexes of later entries are stale afterwards.
void Board::EraseTower(int towerIndex)
{
    const int cell = towers[static_cast<size_t>(towerIndex)].cell;
    std::vector<int32_t>& cells = app->levelMap.cellTypes;
    for (const int site : {cell, cell + 1, cell + mapColumns, cell + mapColumns + 1})
        if (site >= 0 && site < static_cast<int>(cells.size()))
            cells[static_cast<size_t>(site)] = CELL_FREE;
    towers.erase(towers.begin() + towerIndex);
    // Erasing entry 2 turns a stored 4 into 3, a stored 2 into -1 and leaves a stored 1 alone.
    for (int* index : {&selectedTowerIndex, &hoveredTowerIndex}) {
        if (*index == towerIndex)
            *index = -1;
        else if (*index > towerIndex)
            --*index;
    }
}

// The panel is reset first, and since that may itself carry out an armed sale and shorten the
// list, the index is checked only afterwards.
void Board::SellTower(int towerIndex)
{
    ResetTowerPanel();
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towers.size()))
        return;
    money += GetTowerSellValue(towerIndex);
    if (towers[static_cast<size_t>(towerIndex)].kind == TOWER_AURA)
        RemoveAuraBoosts(towerIndex);
    EraseTower(towerIndex);
    selectedTowerCell = 0;
    // Money above the cap is lost: 99900 plus 300 ends at 100000.
    money = std::min(money, kMoneyCap);
}

// Closes the panel, yet an armed sale is carried out rather than dropped, so callers have to look
// up their tower again afterwards.
void Board::ResetTowerPanel()
{
    towerSelected = 0;
    upgradeArmed = 0;
    if (sellArmed) {
        // Cleared before the sale, because SellTower calls this method again and the two would
        // otherwise call each other without end.
        sellArmed = 0;
        const int index = FindTowerAt(selectedTowerCell);
        if (index >= 0)
            SellTower(index);
    }
    selectedTowerIndex = -1;
    HideTooltipFor(upgradeTipShown);
    HideTooltipFor(noMoneyTipShown);
    HideTooltipFor(maxLevelTipShown);
    HideTooltipFor(sellTipShown);
}

void Board::CancelTowerConstruction(int towerIndex)
{
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towers.size()))
        return;
    money += GetTowerPrice(towers[static_cast<size_t>(towerIndex)].kind, 0);
    EraseTower(towerIndex);
}

void Board::CancelTowerUpgrade(int towerIndex)
{
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towers.size()))
        return;
    Tower& tower = towers[static_cast<size_t>(towerIndex)];
    // Once work is under way the tower already carries the new level, so it steps back first. An
    // upgrade from 1 to 2 then refunds the price of level 2 in both cases, whether the level was
    // still 1 or already 2.
    const bool builderArrived = tower.workStarted && tower.upgradeOrdered;
    if (builderArrived)
        tower.level -= 1;
    money += GetTowerPrice(tower.kind, tower.level + 1);
    tower.active = 1;
    tower.workStarted = 1;
    tower.upgradeOrdered = 0;
    tower.workStartTick = 0;
    tower.workElapsed = 0;
    if (tower.kind == TOWER_AURA && builderArrived)
        RefreshTowerStats(tower);
}

void Board::CancelPendingTowerOrders()
{
    // The index stands still after a cancelled construction, since the next tower has moved into
    // that place.
    for (size_t i = 0; i < towers.size();) {
        const Tower& tower = towers[i];
        if (!tower.workStarted) {
            if (!tower.upgradeOrdered) {
                CancelTowerConstruction(static_cast<int>(i));
                continue;
            }
            CancelTowerUpgrade(static_cast<int>(i));
        }
        ++i;
    }
    heroJobs.clear();
    // actionMode is reset only if no tower is being worked on, so that running work is not broken
    // off.
    if (!AnyTowerWorkedOn()) {
        actionMode = 0;
        DispatchHeroJobs();
    }
}

// Takes the money and puts the tower into the waiting state; its level does not change here, so
// the old picture goes on being drawn. Returns false if nothing was ordered.
bool Board::OrderTowerUpgrade(int towerIndex)
{
    if (!IsUpgradeOffered(towerIndex))
        return false;
    const int price =
        GetTowerPrice(towers[static_cast<size_t>(towerIndex)].kind, towers[static_cast<size_t>(towerIndex)].level + 1);
    if (money - price < 0) {
        ResetTowerPanel();
        selectedTowerCell = 0;
        return false;
    }
    money -= price;
    sounds.Play(BoardSound::BUILD_BEGIN);
    Tower& tower = towers[static_cast<size_t>(towerIndex)];
    // Inactive and not started marks a waiting upgrade. An inactive aura gives no new boosts
    // through ApplyAuraBoosts, but those it gave before are not withdrawn here.
    tower.active = 0;
    tower.workStarted = 0;
    tower.upgradeOrdered = 1;
    const int cell = tower.cell;
    tower.animFrame = tower.kind == TOWER_GROUND ? FrameCount(TowerImage(*app, tower.kind, tower.level, false)) - 1 : 0;
    IssueHeroJob(cell, 2, 0, 0);
    ResetTowerPanel();
    selectedTowerCell = 0;
    if (!tutorialMode)
        app->SetCursorKind(0);
    return true;
}

bool Board::AnyTowerWorkedOn() const
{
    return std::any_of(towers.begin(), towers.end(),
                       [](const Tower& t) { return t.workStarted && (t.underConstruction || t.upgradeOrdered); });
}

void Board::AnimateTowers()
{
    const int smokeFrames = FrameCount(IMAGE_SMOKE);
    const int auraFrames = FrameCount(IMAGE_TOWER_SIMPLE_IMPACT_AURA);
    const int count = updateCount;
    for (Tower& tower : towers) {
        if (tower.underConstruction || (tower.upgradeOrdered && tower.workStarted))
            tower.smokeFrame = (tower.smokeFrame + 1) % smokeFrames;
        if (tower.animating) {
            const int frames = FrameCount(TowerImage(*app, tower.kind, tower.level, false));
            switch (tower.kind) {
            case TOWER_GROUND:
            case TOWER_BRAKE:
                // A brake tower at level 0 moves only on every twentieth update; at higher levels,
                // and for ground towers, the frame moves on each call.
                if (tower.kind == TOWER_GROUND || tower.level > 0 || count % 20 == 0)
                    tower.animFrame += 1;
                // Ground and brake towers play their strip once and stop on the last frame, while
                // air and aura towers loop.
                if (tower.animFrame >= frames) {
                    tower.animFrame = frames - 1;
                    tower.animating = 0;
                }
                break;
            case TOWER_AIR:
                tower.animFrame = (tower.animFrame + 1) % frames;
                break;
            case TOWER_AURA:
                if (count % 10 == 0)
                    tower.animFrame = (tower.animFrame + 1) % frames;
                break;
            default:
                break;
            }
        }
        if (tower.auraBoosted && count % 20 == 0)
            tower.auraFrame = (tower.auraFrame + 1) % auraFrames;
    }
}

void Board::DrawTower(Graphics* g, int cell)
{
    const int index = FindTowerAt(cell);
    if (index < 0 || mapColumns <= 0)
        return;
    const Tower& tower = towers[static_cast<size_t>(index)];
    const Image* image = TowerImage(*app, tower.kind, tower.level, false);
    // A new tower still waiting for work stays invisible; one waiting for an upgrade is still
    // drawn.
    if ((!tower.workStarted && !tower.upgradeOrdered) || image == nullptr)
        return;
    const int x = (cell % mapColumns) * cellSize;
    const int y = (cell / mapColumns) * cellSize;
    const int centreX = x + cellSize;
    const int bottom = y + cellSize + halfCell;
    const auto drawAnchored = [&](const Image* picture, int frame) {
        if (picture != nullptr)
            DrawStripCel(g, picture, frame, centreX - picture->GetFrameWidth() / 2, bottom - picture->GetFrameHeight());
    };

    const Image* construction = TowerImage(*app, tower.kind, tower.level, true);
    if (construction != nullptr && tower.workStarted && (tower.underConstruction || tower.upgradeOrdered)) {
        const int duration = tower.underConstruction ? app->buildDuration : app->upgradeDuration;
        const int frames = construction->GetFrameCount();
        // Progress picks the frame: 3000 of 4000 with 8 frames gives 6. At full time the result is
        // 8, which the clamp below brings back to 7.
        const int frame =
            duration > 0 ? static_cast<int>(static_cast<double>(tower.workElapsed) / duration * frames) : 0;
        drawAnchored(construction, std::clamp(frame, 0, frames - 1));
        drawAnchored(IMAGE_SMOKE, tower.smokeFrame);
        return;
    }

    drawAnchored(image, std::clamp(tower.animFrame, 0, image->GetFrameCount() - 1));
    if (tower.upgradeOrdered && IMAGE_ARROW_L != nullptr)
        g->DrawImage(IMAGE_ARROW_L, x + cellSize - IMAGE_ARROW_L->GetWidth() / 2 + 11,
                     y + cellSize - image->GetFrameHeight() + 6);
    if (selectedTowerIndex >= 0 && selectedTowerIndex < static_cast<int>(towers.size()) &&
        towers[static_cast<size_t>(selectedTowerIndex)].cell == cell)
        DrawCentred(g, IMAGE_TOWER_SELECT, x + cellSize, y + cellSize - halfCell, selectionFrame);
    if (tower.auraBoosted) {
        // Tint and colour are set back afterwards, as g would carry them into the drawing that
        // follows.
        g->SetTintImages(true);
        g->SetColor(Color(140, 240, 255, 255));
        if (const Image* impact = IMAGE_TOWER_SIMPLE_IMPACT_AURA)
            DrawStripCel(g, impact, tower.auraFrame, x + cellSize + 1 - impact->GetFrameWidth() / 2,
                         y + cellSize - 5 - impact->GetFrameHeight() / 2);
        g->SetTintImages(false);
        g->SetColor(gColorWhite);
    }
}

// Draws the highlight of one tower and handles the clicks on it. What a click does depends on the
// state: a waiting order reacts only to the right button, which cancels it; a site in work takes
// both buttons; an idle tower is selected.
void Board::DrawTowerHover(Graphics* g, int cell)
{
    const auto first =
        std::find_if(towers.begin(), towers.end(), [cell](const Tower& tower) { return tower.cell == cell; });
    if (first == towers.end() || mapColumns <= 0)
        return;
    const auto index = static_cast<int>(first - towers.begin());
    Tower& tower = *first;
    const int x = (cell % mapColumns) * cellSize;
    const int y = (cell / mapColumns) * cellSize;
    const bool inside =
        x < mouseX && mouseX < x + siteSize && y < mouseY && mouseY < y + siteSize && draggedTowerKind == 0;
    const bool idle = !tower.underConstruction && !tower.upgradeOrdered;
    const auto dropCurrentJob = [&] {
        if (actionMode == 2 && currentJob.target == cell) {
            actionMode = 0;
            DispatchHeroJobs();
        }
    };
    const auto cancelOrder = [&] {
        if (towers[static_cast<size_t>(index)].upgradeOrdered)
            CancelTowerUpgrade(index);
        else
            CancelTowerConstruction(index);
    };

    if (!tower.workStarted) {
        if (rightClickPending && inside) {
            rightClickPending = 0;
            // Queued jobs for this tower go first, because dropCurrentJob dispatches again and
            // could otherwise pick up an order that is about to be cancelled.
            std::erase_if(heroJobs, [cell](const HeroJob& job) { return job.target == cell && job.kind == 2; });
            dropCurrentJob();
            cancelOrder();
        }
        return;
    }
    if (TowerImage(*app, tower.kind, tower.level, false) == nullptr)
        return;
    if (!inside) {
        // Only the tower that holds the hover may release it; otherwise a call for another tower
        // would clear it.
        if (hoveredTowerIndex == index) {
            hoveredTowerIndex = -1;
            if (!tutorialMode)
                app->SetCursorKind(0);
        }
        return;
    }
    if (idle) {
        if (hoveredTowerIndex == -1) {
            hoveredTowerIndex = index;
            if (!tutorialMode)
                app->SetCursorKind(1);
        }
        if (hoveredTowerIndex == index && selectedTowerIndex != index) {
            DrawCentred(g, IMAGE_TOWER_OVER, x + cellSize, y + cellSize);
            DrawCentred(g, RangeImage(tower.kind, false), x + cellSize, y + cellSize);
        }
    }
    if (clickPending) {
        clickPending = 0;
        // The reset may sell the tower selected before, which moves this one in the list.
        if (idle)
            ResetTowerPanel();
        const int clickedIndex = FindTowerAt(cell);
        if (clickedIndex < 0)
            return;
        Tower& clicked = towers[static_cast<size_t>(clickedIndex)];
        // One click at a time earns a boost: the next has to wait until both the flag and the tick
        // are zero again.
        if (!pointerClickRunning && pointerClickTick == 0) {
            pointerClickRunning = 1;
            const auto gain = [&clicked](int ms) {
                // Moving the start back makes the work look older: a start at 10000 with a boost
                // of 500 becomes 9500. Unsigned arithmetic avoids signed overflow.
                clicked.workStartTick =
                    static_cast<int32_t>(static_cast<uint32_t>(clicked.workStartTick) - static_cast<uint32_t>(ms));
            };
            if (idle)
                clicked.lastShotTick -= static_cast<uint32_t>(app->towerClickShotBoost);
            else if (clicked.underConstruction)
                gain(app->towerClickBuildBoost);
            else
                gain(app->towerClickUpgradeBoost);
        }
        if (idle) {
            towerSelected = 1;
            selectedTowerIndex = clickedIndex;
            // DrawTowerPanel looks the tower up by this cell, since its index may shift when
            // another tower is erased.
            selectedTowerCell = cell;
        }
        return;
    }
    if (rightClickPending) {
        rightClickPending = 0;
        if (!idle) {
            dropCurrentJob();
            cancelOrder();
        }
    }
}

} // namespace Sexy
