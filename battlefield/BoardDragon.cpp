// The dragon of the maps that have one: its lair, the heroes sent to wake it, its flight
// and the monster it eats.

#include "battlefield/Board.h"

#include "app/AppTables.h"
#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/BoardGeometry.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"
#include "services/LogFile.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Time in nowTick units, counted from the catch, before UpdateDragonTimeout clears the meal and
// lets the dragon be sent again.
constexpr uint32_t kMealRest = 60000;
// Offset from the map's dragon position to the point where the dragon rests. InitDragon and
// MoveDragon both use it, so the dragon returns to the spot it started from.
constexpr float kRestOffsetX = 35;
constexpr float kRestOffsetY = 65;
constexpr int kDrawLift = 30;
constexpr int kHoverHalfWidth = 35;
constexpr int kHoverHeight = 70;
// The job kind that stands for waking the dragon, compared with both HeroJob::kind and actionMode.
constexpr int kDragonJob = 5;

// Matches "boss" anywhere in the type name, in lower case only. A null type is no boss.
bool IsBoss(const MonsterType* type) { return type != nullptr && type->name.find("boss") != std::string::npos; }

} // namespace

// Builds a new dragon aside and moves it in at the end, so no hunt, meal or path of the previous
// one survives.
void Board::InitDragon()
{
    Dragon fresh;
    fresh.monsterType = FindMonsterType("m9f");
    int fastCounter = 0;
    LevelMap& map = app->levelMap;
    // Without its monster type the map simply has no dragon.
    if (fresh.monsterType == nullptr || !fresh.Init(*this, fastCounter)) {
        if (map.dragonCell >= 0)
            LogMessage("Can't find the dragon's monster type m9f", LOG_ERROR, app->log);
        // A negative dragonCell is the sign for "no dragon" that the other methods test, and it
        // also skips the placing below.
        map.dragonCell = -1;
        fresh.monsterType = nullptr;
    }
    fresh.huntTarget = -1;
    fresh.dragonState = DRAGON_RESTING;
    if (app->levelMap.dragonCell >= 0) {
        // Equal cells tell MoveDragon that no leg is under way, so its next step takes the next
        // cell of a path.
        fresh.cellA = fresh.cellB = app->levelMap.dragonCell;
        fresh.roadIndex = 0;
        fresh.damage = 0;
        const float x = static_cast<float>(map.dragonX) + kRestOffsetX;
        const float y = static_cast<float>(map.dragonY) + kRestOffsetY;
        CurveWalk& walk = fresh.walk;
        // All points of the walk fall together, so the dragon stands still: a map position of 200,
        // 100 gives 235, 165.
        walk.p0x = walk.p1x = walk.p2x = walk.posX = walk.straightX = walk.curveX = x;
        walk.p0y = walk.p1y = walk.p2y = walk.posY = walk.straightY = walk.curveY = y;
    }
    dragon = std::move(fresh);
}

// Fills dragon.cellList with the cells from start to target, both included. The list is cleared
// first, so a bad cell or a failed search leaves it empty, which the other methods read as not
// flying.
void Board::FindDragonPath(int fromCell, int toCell)
{
    dragon.cellList.clear();
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    if (mapColumns <= 0 || fromCell < 0 || toCell < 0 || fromCell >= cellCount || toCell >= cellCount)
        return;
    // With the same value in every cell, walkability gives no cell preference over another. This
    // overwrites whatever the shared grid held before.
    std::fill(std::begin(pathGrid.walkability), std::end(pathGrid.walkability), uint8_t{0});
    // Cells become column and row: with 20 columns, cell 47 is column 7, row 2.
    std::vector<float> xs{static_cast<float>(toCell % mapColumns)};
    std::vector<float> ys{static_cast<float>(toCell / mapColumns)};
    if (!FindGridPath(static_cast<float>(fromCell % mapColumns), static_cast<float>(fromCell / mapColumns), xs[0],
                      ys[0], pathGrid, xs, ys))
        return;
    // The points run from the target's side, behind the target itself.
    const std::vector<int32_t> cells = PathPointCells(xs, ys, mapColumns);
    dragon.cellList.push_back(fromCell);
    // Reverses the points and leaves out the first, which is the target and is appended below.
    // Points {T, c, b} become {from, b, c, T}.
    dragon.cellList.insert(dragon.cellList.end(), cells.rbegin(), cells.rend() - 1);
    dragon.cellList.push_back(toCell);
}

// Makes a single random pick. An empty field or a boss returns false with the dragon unchanged,
// and the caller decides what happens instead.
bool Board::SendDragonAfterMonster()
{
    if (monsterPositions.empty())
        return false;
    // The index serves both monsterPositions and monsters, so the two must keep the same order.
    const size_t pick = static_cast<size_t>(CrtRand()) % monsterPositions.size();
    if (pick >= monsters.size() || IsBoss(monsters[pick].monsterType))
        return false;
    // The serial is kept instead of the index, because indexes shift when monsters are removed.
    dragon.huntTarget = monsters[pick].serial;
    FindDragonPath(dragon.cellA, monsterPositions[pick].cell);
    dragon.dragonState = DRAGON_HUNTING;
    // MoveDragon raises the index before using it, so the path's first cell, where the dragon
    // already is, gets skipped.
    dragon.roadIndex = 0;
    return true;
}

// Brings the path up to date with the prey. True tells MoveDragon to start no leg in this call;
// false lets it go on with the current list and index.
bool Board::ChooseDragonTarget()
{
    if (dragon.huntTarget < 0)
        return false;
    for (size_t i = 0; i < monsters.size(); ++i) {
        if (monsters[i].serial != dragon.huntTarget)
            continue;
        if (i >= monsterPositions.size())
            return false;
        FindDragonPath(dragon.cellA, monsterPositions[i].cell);
        // The prey is at most one cell away, or no path was found.
        if (dragon.cellList.size() <= 2)
            return true;
        // Index 1 is the first cell after the dragon's own, and MoveDragon flies to it at once
        // when it asked between two legs.
        dragon.roadIndex = 1;
        return false;
    }
    // The prey is gone but others remain, so another is picked. A refused pick returns false and
    // keeps the old path.
    if (!monsterPositions.empty())
        return SendDragonAfterMonster();
    // The state is resting already on the way home, so a click can send the dragon out again
    // before it lands.
    dragon.dragonState = DRAGON_RESTING;
    FindDragonPath(dragon.cellA, app->levelMap.dragonCell);
    dragon.roadIndex = 0;
    return true;
}

// Flies cellList one leg at a time. cellA is the cell last reached and cellB the one ahead; when
// they are equal, the next leg is chosen.
void Board::MoveDragon()
{
    if (app->levelMap.dragonCell < 0 || dragon.monsterType == nullptr || dragon.cellList.size() < 2)
        return;
    CurveWalk& walk = dragon.walk;
    if (walk.straightLength < walk.straightDistance)
        dragon.cellA = dragon.cellB;
    if (dragon.cellA == dragon.cellB) {
        ++dragon.roadIndex;
        if (dragon.roadIndex >= static_cast<int>(dragon.cellList.size())) {
            dragon.cellList.clear();
            dragon.roadIndex = 0;
            // This comes before the lair check, so a round trip that ends at home also settles on
            // the resting point.
            if (dragon.dragonState == DRAGON_ROUND_TRIP)
                dragon.dragonState = DRAGON_RESTING;
            if ((dragon.dragonState == DRAGON_RESTING || dragon.dragonState == DRAGON_FLYING_HOME) &&
                dragon.cellA == app->levelMap.dragonCell) {
                // Legs end at cell centres, so the dragon is moved from there to its exact resting
                // point.
                walk.posX = static_cast<float>(app->levelMap.dragonX) + kRestOffsetX;
                walk.posY = static_cast<float>(app->levelMap.dragonY) + kRestOffsetY;
            }
            ChooseDragonTarget();
            return;
        }
        // The prey moves, so the path is renewed at even indexes. A renewal sets the index back to
        // 1 and the next arrival makes it 2, so a long hunt is planned anew after each leg.
        if (dragon.roadIndex % 2 == 0 && ChooseDragonTarget())
            return;
        if (dragon.roadIndex >= static_cast<int>(dragon.cellList.size()))
            return;
        dragon.cellB = dragon.cellList[static_cast<size_t>(dragon.roadIndex)];
        // The leg starts at the current position, not at the centre of cellA, so leaving the
        // resting point causes no jump.
        walk.BeginLeg(walk.posX, walk.posY, static_cast<float>(CellCenterX(dragon.cellB)),
                      static_cast<float>(CellCenterY(dragon.cellB)));
    }
    // A speed of 10 at game speed 1 moves the dragon 3 units per call.
    walk.StepStraight(static_cast<float>(dragon.monsterType->speed) * app->gameSpeed * 3 * 0.1f);
}

// Lets the dragon catch its prey when close enough, then stores the position and cel that
// DrawDragon uses. It must therefore run after the move and before the drawing.
void Board::RunDragonAttack()
{
    if (app->levelMap.dragonCell < 0 || dragon.monsterType == nullptr || !dragon.monsterType->walkImage)
        return;
    CurveWalk& walk = dragon.walk;
    int cel = dragon.frame;
    bool mirrored = false;
    // Frames 0 to 8 are steps within a direction. Frame 44, set when there is no idle picture, is
    // already a full cel number and gets no offset.
    if (!dragon.cellList.empty() && dragon.frame < 9)
        GetDirectionFrameOffset8(cel, mirrored, walk.posX, walk.posY, walk.p1x, walk.p1y);

    if (dragon.huntTarget >= 0) {
        const auto prey = std::find_if(monsters.begin(), monsters.end(),
                                       [&](const Monster& m) { return m.serial == dragon.huntTarget; });
        if (prey != monsters.end() && std::hypot(prey->walk.posX - walk.posX, prey->walk.posY - walk.posY) <
                                          static_cast<float>(dragon.monsterType->reach)) {
            // Name and damage are copied before KillMonster, since prey must not be used after the
            // removal.
            dragon.mealType = prey->monsterType != nullptr ? prey->monsterType->name : std::string();
            dragon.mealDamage = prey->damage;
            // The meal leaves through the one removal, so no tower or shot keeps aiming at it.
            KillMonster(static_cast<int>(prey - monsters.begin()), true);
            FindDragonPath(dragon.cellA, app->levelMap.dragonCell);
            dragon.dragonState = DRAGON_FLYING_HOME;
            // Zero means no meal, so a catch at tick 0 is stored as 1.
            dragon.mealTick = std::max(1u, nowTick);
            // Without a target ChooseDragonTarget leaves the path alone, and the flight home is
            // not turned into a new hunt.
            dragon.huntTarget = -1;
        }
    }
    const int cell = CellAt(walk.posX, walk.posY);
    dragonPosition = MonsterPosition{cell, walk.posX, walk.posY, cel, static_cast<uint8_t>(mirrored)};
}

// Ends the rest after a meal: one caught at tick 5000 is cleared from tick 65001 on. Until then
// the state stays at flying home, even in the lair, and DrawDragonStart offers no click.
void Board::UpdateDragonTimeout()
{
    if (dragon.mealTick == 0 || nowTick - dragon.mealTick <= kMealRest)
        return;
    dragon.mealTick = 0;
    dragon.dragonState = DRAGON_RESTING;
    dragon.mealType.clear();
    // A frame of zero or more makes DrawDragon show the stars.
    starFrame = 0;
    starIdleTick = nowTick;
}

void Board::SelectDragonAnimation()
{
    const MonsterType* type = dragon.monsterType;
    if (app->levelMap.dragonCell < 0 || type == nullptr || !type->walkImage)
        return;
    const bool flying = !dragon.cellList.empty();
    if (!flying && !type->idleImage) {
        // The last of the 45 walking cels stands in for the missing idle picture.
        dragon.frame = 44;
        return;
    }
    const MemoryImage* image = flying ? type->walkImage.get() : type->idleImage.get();
    const int celWidth = image->GetWidth() / (flying ? 45 : 9);
    // A width of 90, a minimum of 30 and damage 25 of life 100 give 60 * 25 / 100 = 15.
    const int shrink = (celWidth - app->minMonsterDrawSize) * dragon.damage / std::max(1, type->life);
    const float pace = static_cast<float>(type->speed) * 2 * 0.1f * app->gameSpeed;
    // The wait per frame is the drawn width over the pace: (90 - 15) / 2 = 37.5 ticks at speed 10
    // and game speed 1. The pace test comes first and prevents a division by zero.
    if (pace <= 0 || static_cast<float>(nowTick - dragon.animTick) <= static_cast<float>(celWidth - shrink) / pace)
        return;
    dragon.animTick = nowTick;
    // This also brings frame 44 back to 0 when the dragon takes off.
    if (++dragon.frame > 8)
        dragon.frame = 0;
}

// Draws no picture; it handles the mouse over the resting dragon. A click sends it after a monster
// or, if that is refused, on a round trip.
void Board::DrawDragonStart(Graphics*)
{
    // The barometer's tip holds the box until the mouse leaves it.
    if (app->levelMap.dragonCell < 0 || dragon.monsterType == nullptr || barometerTipShown)
        return;
    const float x = dragon.walk.posX;
    const float y = dragon.walk.posY;
    // The area is 70 wide and reaches 70 up from the dragon's position: at 235, 165 it spans x 200
    // to 270 and y 95 to 165.
    const bool over = !paused && dragon.dragonState == DRAGON_RESTING &&
                      std::fabs(static_cast<float>(mouseX) - x) <= static_cast<float>(kHoverHalfWidth) &&
                      static_cast<float>(mouseY) >= y - static_cast<float>(kHoverHeight) &&
                      static_cast<float>(mouseY) <= y;
    if (!over) {
        // The cursor is reset only when leaving the dragon, so one set by other code is not
        // cleared on each call.
        if (dragonHovered) {
            HideTooltipFor(dragonHovered);
            app->SetCursorKind(0);
        }
        return;
    }
    app->SetCursorKind(1);
    ShowTooltipAtMouse(dragonHovered, "TOOLTIP_START_DRAGON");
    if (!clickPending)
        return;
    clickPending = 0;
    app->PlaySound(SOUND_FEATURE_DRAGON);
    if (SendDragonAfterMonster())
        return;
    dragon.dragonState = DRAGON_ROUND_TRIP;
    // At least 1, so the remainder below never divides by zero. With 400 cells the stops lie
    // between 0 and 398.
    const int cells = std::max(1, static_cast<int>(app->levelMap.cellTypes.size()) - 1);
    const int stops[] = {CrtRand() % cells, CrtRand() % cells, CrtRand() % cells};
    std::vector<int32_t> trip;
    int from = dragon.cellA;
    for (const int to : {stops[0], stops[1], stops[2], dragon.cellA}) {
        FindDragonPath(from, to);
        // Each further part begins with the cell where the last one ended, so that cell is
        // dropped: {A, b, S} and {S, c, T} join to {A, b, S, c, T}.
        if (!trip.empty() && !dragon.cellList.empty())
            dragon.cellList.erase(dragon.cellList.begin());
        trip.insert(trip.end(), dragon.cellList.begin(), dragon.cellList.end());
        from = to;
    }
    dragon.cellList = std::move(trip);
    dragon.roadIndex = 0;
}

// Orders the heroes to wake the dragon: at once if no tower is being worked on, otherwise through
// the job queue. The alarm sounds when nobody is free or the job is already running.
void Board::OrderDragonWake()
{
    // A free hero with empty hands goes; the order waits for nobody carrying a bonus home.
    const bool anyFree = std::any_of(heroes.begin(), heroes.end(),
                                     [](const Hero& hero) { return hero.temporary == 0 && hero.carriedBonus == -1; });
    if (!anyFree || actionMode == kDragonJob || heroes.empty()) {
        app->PlaySound(SOUND_ALARM);
        return;
    }
    app->PlaySound(SOUND_CLICK1);
    const HeroJob job{heroes.front().homeCell, kDragonJob, 0, 0};
    if (!AnyTowerWorkedOn()) {
        if (actionMode != 0 && actionMode != kDragonJob) {
            // The interrupted job goes to the front of the queue, with its kind taken from
            // actionMode, so it is not lost when currentJob is replaced.
            HeroJob previous = currentJob;
            previous.kind = actionMode;
            heroJobs.insert(heroJobs.begin(), previous);
        }
        SetCurrentJob(job);
        UpdateHeroJob(job.target);
    } else if (!heroJobs.empty() && heroJobs.front().kind != kDragonJob) {
        // The test of the front entry keeps repeated orders from piling up there.
        heroJobs.insert(heroJobs.begin(), job);
    }
}

void Board::DrawDragon(Graphics* g)
{
    const MonsterType* type = dragon.monsterType;
    if (app->levelMap.dragonCell < 0 || type == nullptr || !type->walkImage)
        return;
    const bool flying = !dragon.cellList.empty();
    const bool idle = !flying && type->idleImage;
    const MemoryImage* image = idle ? type->idleImage.get() : type->walkImage.get();
    const int cels = idle ? 9 : 45;
    const float celWidth = static_cast<float>(image->GetWidth() / cels);
    const float imageHeight = static_cast<float>(image->GetHeight());
    const float share = static_cast<float>(dragon.damage) / static_cast<float>(std::max(1, type->life));
    // Shrinks the dragon toward 20 as damage nears life: a width of 110 at half damage gives 110 -
    // 90 * 0.5 = 65.
    const float w = celWidth - (celWidth - 20) * share;
    const float h = imageHeight - (imageHeight - 20) * share;
    const float x = dragonPosition.x;
    const float y = dragonPosition.y;
    if (IMAGE_SHADE != nullptr) {
        const int sw = static_cast<int>(0.7f * w);
        const int sh = static_cast<int>(0.7f * h);
        if (const TrimmedPicture* shadow = shadowCache.GetStretched(IMAGE_SHADE, sw, sh, g->Is3DEnabled()))
            shadow->Draw(*g, static_cast<int>(x) - sw / 2, static_cast<int>(y) + halfCell - sh / 2);
    }
    // Centred on x and raised by kDrawLift: y 165 with height 100 puts the top at 165 - 30 - 50 =
    // 85.
    const Rect sprite(static_cast<int>(x - w / 2), static_cast<int>(y - kDrawLift - h / 2), static_cast<int>(w),
                      static_cast<int>(h));
    const bool mirrored = dragonPosition.mirrored != 0;
    // The meal is drawn before the dragon, so the dragon covers it where they overlap.
    if (const MonsterType* meal = dragon.mealType.empty() ? nullptr : FindMonsterType(dragon.mealType)) {
        const MemoryImage* mealImage = idle && meal->idleImage ? meal->idleImage.get() : meal->walkImage.get();
        if (mealImage != nullptr) {
            const int mealCels = mealImage == meal->idleImage.get() ? 9 : 45;
            const float mw0 = static_cast<float>(mealImage->GetWidth() / mealCels);
            const float mh0 = static_cast<float>(mealImage->GetHeight());
            const float mealShare = static_cast<float>(dragon.mealDamage) / static_cast<float>(std::max(1, meal->life));
            const float mw = mw0 - (mw0 - 20) * mealShare;
            const float mh = mh0 - (mh0 - 20) * mealShare;
            // Rounds down to the first cel of the direction, so the meal turns with the dragon but
            // does not walk: cel 23 gives 18, or 8 in a strip of nine.
            const int mealCel = std::clamp(dragonPosition.cel / 9 * 9, 0, mealCels - 1);
            g->DrawImageMirror(mealImage,
                               Rect(static_cast<int>(x - mw / 2), static_cast<int>(y - 7 - mh / 2),
                                    static_cast<int>(mw), static_cast<int>(mh)),
                               Rect(mealCel * static_cast<int>(mw0), 0, static_cast<int>(mw0), static_cast<int>(mh0)),
                               mirrored);
        }
    }
    // The stored cel may belong to the other strip, so it is kept within this one: 44 becomes 8 on
    // the idle picture.
    const int cel = std::clamp(dragonPosition.cel, 0, cels - 1);
    g->DrawImageMirror(
        image, sprite,
        Rect(cel * static_cast<int>(celWidth), 0, static_cast<int>(celWidth), static_cast<int>(imageHeight)), mirrored);
    if (starFrame >= 0 && IMAGE_STARS != nullptr)
        g->DrawImageFrame(IMAGE_STARS, sprite.x + 16, sprite.y, starFrame);
}

} // namespace Sexy
