// The mini-game's roaming monsters: their paths inside the monster area, their walk and
// animation, and the contact that kills a chain figure together with the monster.

#include "minigame/MiniGame1.h"

#include "app/AppTables.h"
#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/BoardGeometry.h"
#include "framework/Random.h"

#include <cmath>

namespace Sexy {

namespace {

// A monster area cut into pieces can leave a monster with no reachable destination; it then
// stands where it is instead of drawing for ever.
constexpr size_t kDestinationDrawsPerCell = 4;

} // namespace

// Needs monsterType to be set, since the starting damage is read from it, and columns to be above
// zero.
void MiniGame1::InitMonster(Monster& monster, int cell) const
{
    // A random first frame keeps monsters from moving their legs in step.
    monster.frame = CrtRand() % 9;
    monster.roadIndex = 0;
    // Equal cells mean that no leg is under way, so WalkMonsters fetches the first one as soon as
    // there is a path.
    monster.cellA = cell;
    monster.cellB = cell;
    // This is the cell's corner, not its centre: cell 45 on a map 20 columns wide with cells of 24
    // gives x 120 and y 48. Later legs lead to cell centres.
    const float left = static_cast<float>(cell % columns * app->cellSize);
    const float top = static_cast<float>(cell / columns * app->cellSize);
    monster.walk.p0x = monster.walk.p1x = monster.walk.posX = left;
    monster.walk.p0y = monster.walk.p1y = monster.walk.posY = top;
    monster.walk.straightDistance = 0;
    monster.walk.straightLength = 0;
    // A type that starts below full life begins with damage and is therefore drawn smaller from
    // the start.
    monster.damage = monster.monsterType->life - monster.monsterType->startLife;
    monster.serial = 0;
    monster.holdTick = 0;
    monster.doomed = 0;
    monster.onRaisedCell = 0;
    monster.lift = 0;
    monster.slowEndTick = 0;
    monster.slowValue = 0;
    monster.walk.curveT = 1.0f;
    monster.speedFactor = 1.0f;
}

// Tries random cells of the monster area until one can be reached from cellA, at most four tries
// per cell, so 200 for an area of 50. An empty area makes no tries and so never reaches the modulo
// by zero. If every try fails, the path stays empty and the monster stands.
void MiniGame1::PickMonsterDestination(Monster& monster)
{
    const std::vector<int> area = MonsterAreaCells();
    const size_t draws = area.size() * kDestinationDrawsPerCell;
    for (size_t i = 0; i < draws; ++i)
        if (FindMonsterPath(monster, monster.cellA, area[static_cast<size_t>(CrtRand()) % area.size()]))
            return;
}

// Fills the shared grid anew for each search, so nothing in it lasts from one monster to the next.
// On success, cellList holds the path with the goal last.
bool MiniGame1::FindMonsterPath(Monster& monster, int startCell, int goalCell)
{
    // Everything starts closed, so grid squares beyond the map's edge cannot be walked on.
    std::fill(std::begin(pathGrid->walkability), std::end(pathGrid->walkability), uint8_t{1});
    const std::vector<int32_t>& types = app->miniGameMap.cellTypes;
    for (int row = 0; row < std::min(rows, kPathGridRows); ++row)
        for (int column = 0; column < std::min(columns, kPathGridColumns); ++column) {
            const int cell = row * columns + column;
            // Start and goal are opened whatever their type; otherwise a monster standing outside
            // the type 8 cells could never set off.
            const bool open = types[static_cast<size_t>(cell)] == 8 || cell == startCell || cell == goalCell;
            pathGrid->walkability[PathGrid::WalkIndex(column, row)] = open ? 0 : 1;
        }

    std::vector<float> xs{static_cast<float>(startCell % columns)};
    std::vector<float> ys{static_cast<float>(startCell / columns)};
    // Cleared before the search, so a failure leaves an empty list, which the other methods read
    // as standing still.
    monster.cellList.clear();
    // The goal is passed before the start, the reverse of this method's own parameters.
    if (!FindGridPath(static_cast<float>(goalCell % columns), static_cast<float>(goalCell / columns),
                      static_cast<float>(startCell % columns), static_cast<float>(startCell / columns), *pathGrid, xs,
                      ys))
        return false;
    monster.cellList = PathPointCells(xs, ys, columns);
    monster.cellList.push_back(goalCell);
    return true;
}

// While monsterWaitTick is set, even a monster with a path shows its idle picture. Types without
// one fall back to the walk picture, which may itself be null, so callers must test the result.
const Image* MiniGame1::MonsterImage(const Monster& monster) const
{
    const MonsterType* type = monster.monsterType;
    const bool walking = !monster.cellList.empty() && monsterWaitTick == 0;
    if (walking || !type->idleImage)
        return type->walkImage.get();
    return type->idleImage.get();
}

// Turns a centre into the picture's top left corner. Without the picture the effect is still
// added, and StepDeathEffects drops it on its next step.
void MiniGame1::AddDeathEffect(float px, float py)
{
    const int w = IMAGE_DEATH != nullptr ? IMAGE_DEATH->GetFrameWidth() : 0;
    const int h = IMAGE_DEATH != nullptr ? IMAGE_DEATH->GetFrameHeight() : 0;
    deathEffects.push_back({static_cast<int32_t>(px) - w / 2, static_cast<int32_t>(py) - h / 2, 0});
}

// Pairs each monster with at most one figure: on contact both die, otherwise the monster gets a
// draw entry and its cell is marked. The chain may be empty afterwards.
void MiniGame1::StrikeChain()
{
    monsterDrawList.clear();
    for (size_t i = 0; i < monsters.size();) {
        const Monster& monster = monsters[i];
        const MonsterType* type = monster.monsterType;
        if (!(monster.walk.posX > 0 || monster.walk.posY > 0) || type == nullptr || !type->walkImage) {
            ++i;
            continue;
        }
        int frame = monster.frame;
        bool mirrored = false;
        // The direction goes into a local copy, leaving monster.frame as a plain step counter.
        // Frames from 9 up, such as the standing frame 44, are already complete and must not be
        // shifted.
        if (!monster.cellList.empty() && frame < 9 && monsterWaitTick == 0)
            GetDirectionFrameOffset8(frame, mirrored, monster.walk.posX, monster.walk.posY, monster.walk.p1x,
                                     monster.walk.p1y);

        // The search runs from the leader back, so with several figures in reach the one nearest
        // the front dies, not the closest. If the leader falls, the next figure takes its place.
        const auto victim = std::find_if(chain.begin(), chain.end(), [&](const Hero& figure) {
            return std::hypot(figure.walk.posX - monster.walk.posX, figure.walk.posY - monster.walk.posY) <
                   static_cast<float>(type->reach);
        });
        if (victim != chain.end()) {
            // The carried bonus goes back on the map where the figure died and can be picked up
            // again. This has to precede the erase, which makes victim invalid.
            if (victim->carriedBonus >= 0)
                app->miniGameMap.markers.push_back({victim->currentCell, static_cast<int32_t>(victim->walk.posX),
                                                    static_cast<int32_t>(victim->walk.posY), victim->carriedBonus});
            AddDeathEffect(victim->walk.posX, victim->walk.posY);
            chain.erase(victim);
            AddDeathEffect(monster.walk.posX, monster.walk.posY);
            monsters.erase(monsters.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays, because the next monster has moved into this slot.
            continue;
        }

        const int cell = CellAt(monster.walk.posX, monster.walk.posY);
        monsterDrawList.push_back(
            {cell, monster.walk.posX, monster.walk.posY, frame, static_cast<uint8_t>(mirrored), 0});
        if (cell >= 0 && cell < static_cast<int>(monsterCells.size()))
            monsterCells[static_cast<size_t>(cell)] = 8;
        ++i;
    }
}

void MiniGame1::AnimateMonsters()
{
    for (Monster& monster : monsters) {
        const MonsterType* type = monster.monsterType;
        if (type == nullptr)
            continue;
        const bool walking = !monster.cellList.empty();
        const MemoryImage* image = walking ? type->walkImage.get() : type->idleImage.get();
        if (!walking && !type->idleImage) {
            // The last frame of the walk picture serves as the standing pose. When the monster
            // sets off again, the count passes 9 and wraps to 0.
            monster.frame = 44;
            continue;
        }
        if (image == nullptr || type->speed <= 0)
            continue;
        const int frameWidth = image->GetWidth() / (walking ? 45 : 9);
        const int shrink = (frameWidth - app->minMonsterDrawSize) * monster.damage / type->life;
        // The interval follows the drawn width, so a shrunken monster takes quicker steps. With a
        // width of 60, a shrink of 20, a speed of 10 and a game speed of 1, the frame changes
        // after 40 ms.
        const float interval =
            static_cast<float>(frameWidth - shrink) / (static_cast<float>(type->speed) * 0.1f * app->gameSpeed);
        if (static_cast<float>(nowTick - monster.animTick) > interval) {
            monster.animTick = nowTick;
            if (++monster.frame >= 9)
                monster.frame = 0;
        }
    }
}

// Moves each monster along its cell list one leg at a time, from cellA to cellB, and asks for a
// new destination at the end. Lists with fewer than two cells hold no leg to walk.
void MiniGame1::WalkMonsters()
{
    for (Monster& monster : monsters) {
        if (monster.cellList.size() < 2)
            continue;
        // The last step has passed the end of the leg, so the monster counts as arrived.
        if (monster.walk.straightDistance > monster.walk.straightLength)
            monster.cellA = monster.cellB;
        if (monster.cellA == monster.cellB) {
            // Counting up first skips entry 0 of a fresh list.
            ++monster.roadIndex;
            if (monster.roadIndex >= static_cast<int32_t>(monster.cellList.size())) {
                monster.cellList.clear();
                monster.roadIndex = 0;
                // The search starts from cellA, the cell just reached. Since cellA still equals
                // cellB, the first leg of the new path is set up on the next update.
                PickMonsterDestination(monster);
            } else {
                monster.cellB = monster.cellList[static_cast<size_t>(monster.roadIndex)];
                // The leg starts from the actual position, which can lie slightly short of the
                // cell's centre, so the monster does not jump between legs.
                monster.walk.p0x = monster.walk.posX;
                monster.walk.p0y = monster.walk.posY;
                monster.walk.p1x = static_cast<float>(monster.cellB % columns * app->cellSize + halfCell);
                monster.walk.p1y = static_cast<float>(monster.cellB / columns * app->cellSize + halfCell);
                monster.walk.straightX = monster.walk.p1x - monster.walk.p0x;
                monster.walk.straightY = monster.walk.p1y - monster.walk.p0y;
                monster.walk.straightLength = std::hypot(monster.walk.straightX, monster.walk.straightY);
                monster.walk.straightDistance = 0;
            }
        }
        // A leg of zero length leaves the monster in place instead of dividing by zero.
        if (monster.walk.straightLength > 0) {
            monster.walk.posX =
                monster.walk.p0x + monster.walk.straightX * monster.walk.straightDistance / monster.walk.straightLength;
            monster.walk.posY =
                monster.walk.p0y + monster.walk.straightY * monster.walk.straightDistance / monster.walk.straightLength;
        }
        // Added after the position is set, so a leg's first update shows its starting point. A
        // speed of 10 at game speed 1 gives one pixel per update; AnimateMonsters uses the same
        // factor of 0.1.
        monster.walk.straightDistance += static_cast<float>(monster.monsterType->speed) * app->gameSpeed * 0.1f;
    }
}

void MiniGame1::StepDeathEffects()
{
    // All effects advance on one shared tick, so one added between two steps may show its first
    // frame for less than a full interval.
    if (static_cast<float>(nowTick - deathEffectTick) <= static_cast<float>(app->timedStepInterval) / app->gameSpeed)
        return;
    deathEffectTick = nowTick;
    const int frames = IMAGE_DEATH != nullptr ? IMAGE_DEATH->GetFrameCount() : 0;
    std::erase_if(deathEffects, [&](MiniGameDeathEffect& effect) {
        // The last frame stays for one interval before the effect goes: with 8 frames, it is
        // removed on the step after frame 7. Without a picture the count is 0 and every effect
        // goes at once.
        if (effect.frame + 1 >= frames)
            return true;
        ++effect.frame;
        return false;
    });
}

} // namespace Sexy
