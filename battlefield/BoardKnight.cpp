// The knight summoned from his monument: his walk up the road, his strikes, his fall and
// the hero who brings the monument back.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/BoardGeometry.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Runs the knight from the click on his monument to the monument's return. The click calls
// InitKnight, which puts him at the road's far end; UpdateKnight then walks him toward index 0,
// and AnimateKnight stores his place and cel in knightPosition. FightKnight, KnightFall and
// DrawKnight work from that stored place, so it must be refreshed after each move. KnightFall
// starts both the crush animation and the wait for the monument. When the animation ends a
// temporary hero is added, and UpdateKnightTimer makes the monument ready again.
constexpr int kRunFramesPerDirection = 11;
constexpr int kFightFramesPerDirection = 12;
// Counts blows and not monsters; the knight falls on the fifth.
constexpr int kStrikesBeforeFall = 5;
constexpr uint32_t kStrikeInterval = 600;
constexpr int kMaxLift = 30;
// Shown unmirrored while he is lifted, in place of a cel chosen by direction.
constexpr int kLastRunCel = 98;

} // namespace

void Board::DrawKnightMonument(Graphics* g, int cell)
{
    if (IMAGE_KNIGHT_MONUMENT == nullptr || mapColumns <= 0)
        return;
    // Column times cell size: with 10 columns, cell 23 is column 3, row 2. The check above keeps
    // mapColumns from being a zero divisor.
    const int a = cell % mapColumns * cellSize;
    const int b = cell / mapColumns * cellSize;
    const int x = a + halfCell - IMAGE_KNIGHT_MONUMENT->GetFrameWidth() / 2;
    // The picture stands on the cell's bottom edge, so a tall monument rises over the cells above
    // it.
    const int y = b + cellSize - IMAGE_KNIGHT_MONUMENT->GetHeight();
    g->DrawImageFrame(IMAGE_KNIGHT_MONUMENT, x, y, monumentReady ? 0 : 1);

    const MemoryImage* run = app->knightRunImage.get();
    if (monumentReady) {
        if (starFrame >= 0 && IMAGE_STARS != nullptr)
            g->DrawImageFrame(IMAGE_STARS, x + 3, y - 15, starFrame);
        // Like the other features, the monument takes no clicks under the pause.
        const int w = run != nullptr ? run->GetFrameWidth() / 2 : IMAGE_KNIGHT_MONUMENT->GetFrameWidth();
        const int h = run != nullptr ? run->GetHeight() : IMAGE_KNIGHT_MONUMENT->GetHeight();
        if (!paused && mouseX >= x && mouseX <= x + w && mouseY >= y && mouseY <= y + h) {
            app->SetCursorKind(1);
            ShowTooltipAtMouse(monumentHovered, "TOOLTIP_KNIGHT");
            if (clickPending) {
                clickPending = 0;
                // Cleared at once so that a second click cannot summon him again while he is out.
                monumentReady = 0;
                knightFighting = 0;
                app->SetCursorKind(0);
                InitKnight();
                app->PlaySound(SOUND_FEATURE_KNIGHT);
            }
            return;
        }
    }
    if (monumentHovered) {
        HideTooltipFor(monumentHovered);
        app->SetCursorKind(0);
    }
}

void Board::InitKnight()
{
    knight = Knight{};
    // UpdateKnight lowers the index before aiming, so on a road of 20 cells he starts with 19 and
    // first appears at cell 18. An empty road gives -1, which makes him fall on the first update.
    knight.roadIndex = static_cast<int32_t>(app->levelMap.roadPath.size()) - 1;
    knight.frame = CrtRand() % 9;
    // A finished curve makes the first UpdateKnight begin a leg straight away.
    knight.walk.curveT = 1.0f;
    knightHits = 0;
}

void Board::UpdateKnight()
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    CurveWalk& walk = knight.walk;
    if (walk.straightLength < walk.straightDistance || walk.curveT >= 1) {
        // Stepping onto the road's first cell is the fall; so is a road too short to walk.
        if (knight.roadIndex <= 1 || knight.roadIndex >= static_cast<int>(road.size())) {
            KnightFall();
            return;
        }
        const int index = --knight.roadIndex;
        const float cx = static_cast<float>(CellCenterX(road[static_cast<size_t>(index)]));
        const float cy = static_cast<float>(CellCenterY(road[static_cast<size_t>(index)]));
        // A start point of 0, 0 means no leg has begun yet. He is put on the cell's centre, or he
        // would come sliding in from the map's corner.
        if (walk.p0x == 0 && walk.p0y == 0) {
            walk.posX = cx;
            walk.posY = cy;
        }
        walk.BeginLeg(walk.posX, walk.posY, cx, cy);
        // The leg runs to this cell's centre and its curve bends toward the next one, which rounds
        // the corners.
        walk.AimCurveAt(static_cast<float>(CellCenterX(road[static_cast<size_t>(index - 1)])),
                        static_cast<float>(CellCenterY(road[static_cast<size_t>(index - 1)])));
    }
    if (knightFighting)
        walk.curveStep = 0;
    else
        walk.SetSpeed(app->gameSpeed * 0.5f);
    walk.StepCurve();
}

void Board::AnimateKnight()
{
    // The layer is wiped on each call, so he marks one cell at most and leaves no trail.
    std::fill(knightLayer.begin(), knightLayer.end(), 0);
    const CurveWalk& walk = knight.walk;
    if (walk.posX <= 0 && walk.posY <= 0)
        return;
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int index = std::clamp(knight.roadIndex, 0, std::max(0, static_cast<int>(road.size()) - 1));
    // On such a cell he faces the curve's p1 instead of p2 and keeps to the running frames' count
    // even when standing.
    const bool aimed =
        !road.empty() && knight.roadIndex >= 1 && CellType(road[static_cast<size_t>(index)]) == CELL_ROAD_AIMED;
    int cel = knight.frame;
    bool mirrored = false;
    if (knight.lift == 0) {
        const int perDirection = walk.curveStep == 0 && !aimed ? kFightFramesPerDirection : kRunFramesPerDirection;
        // The frame may come from the other, longer set: frame 11 of the fight becomes 0 in a run
        // of 11.
        cel %= perDirection;
        GetDirectionFrameOffset16(mirrored, cel, perDirection, walk.posX, walk.posY, aimed ? walk.p1x : walk.p2x,
                                  aimed ? walk.p1y : walk.p2y);
    }
    const int cell = CellAt(walk.posX, walk.posY);
    if (cell >= 0 && cell < static_cast<int>(knightLayer.size()))
        knightLayer[static_cast<size_t>(cell)] = LAYER_KNIGHT;
    knight.onRaisedCell = CellType(cell) == CELL_RAISED ? 1 : 0;
    knightPosition = MonsterPosition{cell, walk.posX, walk.posY, cel, static_cast<uint8_t>(mirrored)};
}

void Board::AnimateKnightCounter()
{
    // Moves by 1 per call between 0 and 30, so he rises and sinks smoothly instead of jumping when
    // the ground changes.
    knight.lift = knight.onRaisedCell ? std::min(knight.lift + 1, kMaxLift) : std::max(knight.lift - 1, 0);
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    float rate = level->villagerSpeed * app->gameSpeed;
    const float speedUp = timedBonuses[TIMED_SPEED_UP_HERO].value;
    // The bonus is a share of the rate: a value of 0.5 turns a rate of 2 into 3.
    if (speedUp > 0)
        rate += rate * speedUp;
    // A higher rate shortens the wait: an interval of 100 at rate 2 needs more than 50 ticks.
    // Testing for a rate of 0 or less first avoids dividing by it.
    if (rate <= 0 ||
        nowTick - knight.frameTick <= static_cast<uint32_t>(static_cast<float>(app->unitFrameInterval) / rate))
        return;
    knight.frameTick = nowTick;
    ++knight.frame;
    // A knight that starts walking on its last fighting frame begins its walk afresh.
    if (knight.walk.curveStep != 0) {
        if (knight.frame >= kRunFramesPerDirection)
            knight.frame = 0;
    } else {
        if (knight.frame >= kFightFramesPerDirection)
            knight.frame = 0;
        if (knight.walk.posX > 0 || knight.walk.posY > 0) {
            // Started again only after it has ended, so the sound does not pile up with each
            // frame.
            if (!sounds.IsPlaying(BoardSound::FEATURE_KNIGHT_FIGHT))
                sounds.Play(BoardSound::FEATURE_KNIGHT_FIGHT);
        }
    }
}

void Board::FightKnight(Monster& monster)
{
    const bool placed = knight.walk.posX > 0 || knight.walk.posY > 0;
    // Flying monsters are passed over, and so are those already held: a set holdTick keeps the
    // same monster from being struck on every call.
    if (knight.roadIndex < 0 || !placed || monster.holdTick != 0 || monster.monsterType == nullptr ||
        monster.monsterType->flying)
        return;
    const float reach = static_cast<float>(monster.monsterType->reach);
    if (std::hypot(knightPosition.x - monster.walk.posX, knightPosition.y - monster.walk.posY) > reach)
        return;
    // Zero means not held, so tick 0 is stored as 1. Holding comes before the interval check,
    // which means a monster met between two blows is stopped as well.
    monster.holdTick = std::max(1u, nowTick);
    knightFighting = 1;
    if (nowTick - knightHitTick <= kStrikeInterval)
        return;
    knightHitTick = nowTick;
    if (!sounds.IsPlaying(BoardSound::FEATURE_KNIGHT_FIGHT))
        sounds.Play(BoardSound::FEATURE_KNIGHT_FIGHT);
    const std::string& name = monster.monsterType->name;
    const bool heavy = name.find("boss") != std::string::npos || name.find("fat") != std::string::npos;
    // The blow is a share of the starting life and not of what is left: from 200, a heavy monster
    // takes 10 and any other 44.
    monster.damage += static_cast<int>(static_cast<float>(monster.startLife) * (heavy ? 0.05f : 0.22f));
    AddHitEffect(monster.walk.posX, monster.walk.posY - static_cast<float>(monster.onRaisedCell ? monster.lift : 0), 0);
    if (++knightHits >= kStrikesBeforeFall)
        KnightFall();
}

void Board::KnightFall()
{
    float x = knightPosition.x;
    float y = knightPosition.y;
    int cell = knightPosition.cell;
    // A knight that falls before his first step was never placed: he falls on his road cell.
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    if (knight.walk.posX <= 0 && knight.walk.posY <= 0 && knight.roadIndex >= 0 &&
        knight.roadIndex < static_cast<int>(road.size())) {
        cell = road[static_cast<size_t>(knight.roadIndex)];
        x = static_cast<float>(CellCenterX(cell));
        y = static_cast<float>(CellCenterY(cell));
    }
    // An index of -1 makes FightKnight ignore him from now on. It is set only after the road cell
    // above has been read from it.
    knight.roadIndex = -1;
    knightCrushing = 1;
    // Start of the wait that UpdateKnightTimer measures; it is never stored as 0, which that
    // method uses for no wait.
    knightTick = std::max(1u, nowTick);
    crushX = static_cast<int>(x);
    crushY = static_cast<int>(y);
    crushCell = cell;
    crushFrame = 0;
    std::fill(knightLayer.begin(), knightLayer.end(), 0);
    app->PlaySound(SOUND_FEATURE_KNIGHT_DEAD);
}

void Board::EndKnightCrush()
{
    // Without the image the crush counts as one frame and ends on the first call, so the hero
    // still comes.
    const int frames = IMAGE_KNIGHT_CRUSH != nullptr ? IMAGE_KNIGHT_CRUSH->GetFrameCount() : 1;
    if (++crushFrame < frames)
        return;
    knightCrushing = 0;
    // Without a builder hero's home there is nowhere for the knight to walk.
    if (heroes.empty())
        return;
    Hero walker;
    walker.Init();
    // Marks the hero as added for this errand; he borrows the first hero's home cell.
    walker.temporary = 1;
    walker.currentCell = crushCell;
    walker.homeCell = heroes.front().homeCell;
    walker.walk.straightDistance = 1.0f;
    heroes.push_back(std::move(walker));
    // push_back may move the whole vector, so the new hero is reached by index and back() from
    // here on.
    const int index = static_cast<int>(heroes.size()) - 1;
    // The second search runs only if the first finds no path, and differs just in its last
    // argument.
    if (!FindPath(index, heroes.back().homeCell, crushCell, true))
        FindPath(index, heroes.back().homeCell, crushCell, false);
}

void Board::UpdateKnightTimer()
{
    // Unsigned subtraction gives the right elapsed time even if the tick counter has wrapped
    // around.
    if (nowTick - knightTick <= static_cast<uint32_t>(app->featureTimeC))
        return;
    knightTick = 0;
    monumentReady = 1;
    // DrawKnightMonument draws the stars only from frame 0 up, so this lets them show at once.
    starFrame = 0;
    starIdleTick = nowTick;
}

void Board::DrawKnight(Graphics* g)
{
    const MemoryImage* run = app->knightRunImage.get();
    const MemoryImage* fight = app->knightFightImage.get();
    if (run == nullptr || fight == nullptr)
        return;
    const float x = knightPosition.x;
    const float y = knightPosition.y;
    if (IMAGE_SHADE != nullptr) {
        // The shadow is scaled to 70% of the running frame, even while he fights, so its size does
        // not change between the two images.
        const int w = static_cast<int>(0.7f * static_cast<float>(run->GetFrameWidth()));
        const int h = static_cast<int>(0.7f * static_cast<float>(run->GetHeight()));
        if (const TrimmedPicture* shadow = shadowCache.GetStretched(IMAGE_SHADE, w, h, g->Is3DEnabled()))
            shadow->Draw(*g, static_cast<int>(x) - w / 2, static_cast<int>(y) + IMAGE_SHADE->GetHeight() / 2 - h / 2);
    }
    if (knight.lift > 0 && IMAGE_CLOUD != nullptr)
        g->DrawImage(IMAGE_CLOUD, static_cast<int>(x) - IMAGE_CLOUD->GetWidth() / 2,
                     static_cast<int>(y) - knight.lift - IMAGE_CLOUD->GetHeight() / 2);

    // Centres a cel on the knight and clamps its number to the image's frames, so a cel kept from
    // the other set cannot read past the end.
    const auto drawCentred = [&](const MemoryImage* image, int cel, float cy, bool mirror) {
        const int cels = std::max(1, image->GetFrameCount());
        g->DrawImageFrameMirror(image, static_cast<int>(x) - image->GetFrameWidth() / 2,
                                static_cast<int>(cy) - image->GetHeight() / 2, std::clamp(cel, 0, cels - 1), mirror);
    };
    // A moving knight on the ground uses his directional cel; once lifted, he is drawn higher by
    // the lift with the fixed cel. The fighting branch ignores the lift.
    if (knight.walk.curveStep != 0) {
        if (knight.roadIndex > 0 && knight.lift == 0)
            drawCentred(run, knightPosition.cel, y, knightPosition.mirrored != 0);
        else
            drawCentred(run, kLastRunCel, y - static_cast<float>(knight.lift), false);
    } else {
        drawCentred(fight, knightPosition.cel, y, knightPosition.mirrored != 0);
    }
}

void Board::DrawKnightCrush(Graphics* g)
{
    if (IMAGE_KNIGHT_CRUSH == nullptr)
        return;
    // Uses the spot stored by KnightFall, since the knight's own position no longer matters after
    // the fall.
    g->DrawImageFrame(IMAGE_KNIGHT_CRUSH, crushX - IMAGE_KNIGHT_CRUSH->GetFrameWidth() / 2,
                      crushY - IMAGE_KNIGHT_CRUSH->GetHeight() / 2, crushFrame);
}

} // namespace Sexy
