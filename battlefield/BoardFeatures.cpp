// Map features set off by the player (bugaboo, gun, sun) with their re-arming timers and
// the sparkle of idle features.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/BoardGeometry.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Transform2D.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// This point is both the start of the ray and the centre of the range check in UpdateSun; it does
// not follow the map object's own position.
constexpr float kSunX = 115;
constexpr float kSunY = 93;
constexpr int kGunStartCell = 246;
constexpr uint32_t kIdleSparkleInterval = 40000;
constexpr int kFlyingDrawLift = 30;

// Types without a tooltip, such as the dragon lair, give null, and the caller then shows none.
const char* FeatureTooltipId(int type)
{
    switch (type) {
    case OBJECT_BUGABOO:
        return "TOOLTIP_BUGABOO";
    case OBJECT_GUN:
        return "TOOLTIP_GUN";
    case OBJECT_SUN:
        return "TOOLTIP_SUN";
    default:
        return nullptr;
    }
}

} // namespace

// Draws the features and handles the mouse over them in one pass, so hover and clicks are tested
// with the same picture sizes that were just drawn.
void Board::UpdateFeatures(Graphics* g)
{
    const std::vector<MapObjectRecord>& objects = app->levelMap.objects;
    int hovered = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const MapObjectRecord& object = objects[i];
        // This range test relies on the feature types lying together in the enum, from the bugaboo
        // to the dragon lair.
        if (object.type < OBJECT_BUGABOO || object.type > OBJECT_DRAGON_LAIR)
            continue;
        const MemoryImage* image = app->FindMiscImage(object.name);
        if (image == nullptr)
            continue;
        // Decorations are matched to objects by index. If that list is shorter, the pointer is
        // null and the feature is drawn with cel 0.
        MapDecoration* decoration = i < app->mapDecorations.size() ? &app->mapDecorations[i] : nullptr;
        const int celWidth = image->GetFrameWidth();
        const int height = image->GetHeight();

        // The lair gets no picture here, just a centred arrow: the larger one while action mode 5
        // is on, otherwise the smaller one while the first hero job is of kind 5.
        if (object.type == OBJECT_DRAGON_LAIR) {
            const Image* arrow = nullptr;
            if (actionMode == 5)
                arrow = IMAGE_ARROW_XL;
            else if (!heroJobs.empty() && heroJobs.front().kind == 5)
                arrow = IMAGE_ARROW_L;
            if (arrow != nullptr)
                g->DrawImage(arrow, object.x + celWidth / 2 - arrow->GetWidth() / 2,
                             object.y + height / 2 - arrow->GetHeight() / 2);
        } else {
            g->DrawImageFrame(image, object.x, object.y, decoration != nullptr ? decoration->currentCel : 0);
            // A negative starFrame means no sparkle is playing. The offsets place the stars by
            // hand on each feature's picture.
            if (starFrame >= 0) {
                if (object.type == OBJECT_BUGABOO && IMAGE_STARS != nullptr)
                    g->DrawImageFrame(IMAGE_STARS, object.x + 16, object.y + 10, starFrame);
                else if (object.type == OBJECT_GUN && IMAGE_STARS != nullptr)
                    g->DrawImageFrame(IMAGE_STARS, object.x + 12, object.y - 23, starFrame);
                else if (object.type == OBJECT_SUN && IMAGE_STARS_FLIPED != nullptr)
                    g->DrawImageFrame(IMAGE_STARS_FLIPED, object.x + 21, object.y + 33, starFrame);
            }
            if (object.type == OBJECT_BUGABOO && decoration != nullptr && decoration->lastFrameTick != 0 &&
                IMAGE_BU != nullptr)
                g->DrawImage(IMAGE_BU, object.x + celWidth, object.y);
        }

        // A feature still in use or re-arming is drawn but takes no hover or click, and neither
        // does anything while the game is paused.
        if (paused || (object.type == OBJECT_BUGABOO && bugabooBusy) || (object.type == OBJECT_SUN && sunBusy) ||
            (object.type == OBJECT_GUN && gunTick != 0))
            continue;
        if (mouseX < object.x || mouseX > object.x + celWidth || mouseY < object.y || mouseY > object.y + height)
            continue;
        hovered = object.type;
        app->SetCursorKind(1);
        if (const char* id = FeatureTooltipId(object.type))
            ShowTooltipAtMouse(featureTipShown, id);

        if (!clickPending)
            continue;
        // The click is used up here, so another feature lying under the same point doesn't react
        // to it as well.
        clickPending = 0;
        switch (object.type) {
        case OBJECT_BUGABOO:
            // Zero in lastFrameTick stands for not started, so a tick of 0 is stored as 1.
            if (decoration != nullptr)
                decoration->lastFrameTick = static_cast<int32_t>(std::max(1u, nowTick));
            // One start tick serves two flags: UpdateBugabooTimer ends the scare and the busy
            // state after separate times.
            bugabooTick = nowTick;
            scareActive = 1;
            bugabooBusy = 1;
            app->PlaySound(SOUND_FEATURE_SCARE);
            break;
        case OBJECT_SUN:
            if (sunTick == 0)
                FireSun(static_cast<int>(i));
            break;
        case OBJECT_GUN:
            FireGun(static_cast<int>(i));
            break;
        // The dragon lair comes here, as it has no case of its own.
        default:
            OrderDragonWake();
            break;
        }
    }

    // Moving straight from one feature to another takes the second branch first, which hides the
    // old tip and resets the cursor; the next call then takes up the new feature.
    if (hovered != 0 && (hovered == hoveredFeature || hoveredFeature == 0)) {
        hoveredFeature = hovered;
    } else if (hoveredFeature != 0) {
        hoveredFeature = 0;
        HideTooltipFor(featureTipShown);
        app->SetCursorKind(0);
    }
}

// Returns the first suitable monster in list order, not the nearest, or -1 if there is none. Range
// is not tested here; for the sun UpdateSun does that on its next run.
int Board::FindFeatureTarget() const
{
    for (size_t i = 0; i < monsterPositions.size() && i < monsters.size(); ++i)
        if (monsters[i].roadIndex >= 0 && CellType(monsterPositions[i].cell) != CELL_OBJECT)
            return static_cast<int>(i);
    return -1;
}

void Board::PuffAtFeature(int objectIndex)
{
    const MapObjectRecord& object = app->levelMap.objects[static_cast<size_t>(objectIndex)];
    const MemoryImage* image = app->FindMiscImage(object.name);
    // Without a picture the puff appears at the object's top-left corner instead of its centre.
    const float x =
        static_cast<float>(object.x) + (image != nullptr ? static_cast<float>(image->GetFrameWidth()) / 2 : 0);
    const float y = static_cast<float>(object.y) + (image != nullptr ? static_cast<float>(image->GetHeight()) / 2 : 0);
    app->particles.Spawn("media/particles/end_road_monster.psi", app->particleImage.get(), x, y);
}

// The index must be valid in both the monster and position lists, as neither is checked here.
void Board::AimSunRay(int positionIndex)
{
    const MonsterPosition& target = monsterPositions[static_cast<size_t>(positionIndex)];
    const Monster& monster = monsters[static_cast<size_t>(positionIndex)];
    rayFromX = kSunX;
    rayFromY = kSunY;
    rayToX = target.x;
    // The ray must meet the monster where it is drawn: a flying one at y 200 is hit at 170, one on
    // a raised cell is moved up by its own lift, and others are not moved.
    rayToY = target.y - static_cast<float>(monster.monsterType != nullptr && monster.monsterType->flying
                                               ? kFlyingDrawLift
                                               : (monster.onRaisedCell ? monster.lift : 0));
    rayAngle = GetMotionAngleSimple(rayFromX, rayFromY, rayToX, rayToY, *this);
}

void Board::FireSun(int objectIndex)
{
    const int target = FindFeatureTarget();
    // With no target the sun just puffs; no timer or busy flag is set, so it can be clicked again
    // at once.
    if (target < 0) {
        PuffAtFeature(objectIndex);
        return;
    }
    AimSunRay(target);
    sunTick = nowTick;
    sunRayActive = 1;
    sunBusy = 1;
    // The serial is kept instead of the index, so UpdateSun can find the same monster again after
    // the list has changed.
    sunTarget = monsters[static_cast<size_t>(target)].serial;
}

// Runs a shot in two spans from one start tick: the ray lasts until featureTimeD1, and the sun
// stays busy until featureTimeD2. In between, this returns early.
void Board::UpdateSun()
{
    const uint32_t elapsed = nowTick - sunTick;
    if (elapsed > static_cast<uint32_t>(app->featureTimeD2))
        sunBusy = 0;
    if (elapsed > static_cast<uint32_t>(app->featureTimeD1)) {
        sunRayActive = 0;
        sunTarget = -1;
        if (sunBusy)
            return;
    }
    if (sunRayActive || sunBusy) {
        for (size_t i = 0; i < monsters.size() && i < monsterPositions.size(); ++i) {
            if (sunTarget < 0 || monsters[i].serial != sunTarget)
                continue;
            const MonsterPosition& position = monsterPositions[i];
            // A target that enters an object cell or leaves the range ends the search, and the
            // code after the loop switches the ray off. The sun doesn't pick another monster for
            // the rest of the shot.
            if (CellType(position.cell) == CELL_OBJECT ||
                std::hypot(position.x - kSunX, position.y - kSunY) > static_cast<float>(app->featureRange))
                break;
            AimSunRay(static_cast<int>(i));
            // Damage is a share of the starting life, added on each call: 200 life at a factor of
            // 0.25 adds 50. The result is cut to a whole number, so a share below 1 adds nothing.
            monsters[i].damage += static_cast<int>(static_cast<float>(monsters[i].startLife) * app->featureValueFactor);
            // The sound is restarted only after it has ended, so repeated calls don't stack it.
            if (!sounds.IsPlaying(BoardSound::FEATURE_SUN))
                sounds.Play(BoardSound::FEATURE_SUN);
            return;
        }
        // Reached when the target is lost or gone. sunBusy is left alone, so losing the monster
        // does not shorten the re-arming time.
        sunRayActive = 0;
        sunTarget = -1;
    }
    // Tick 0 marks the sun as ready again, and starFrame 0 starts the sparkle that shows it.
    if (!sunRayActive && !sunBusy) {
        sunTick = 0;
        starFrame = 0;
        starIdleTick = nowTick;
        sunTarget = -1;
    }
}

void Board::DrawSunRay(Graphics* g)
{
    if (IMAGE_RAY == nullptr)
        return;
    const float length = std::hypot(rayToX - rayFromX, rayToY - rayFromY);
    // The picture is sized to an eighth of the distance plus 5: a target 200 away gives 30.
    const float reach = length * 0.125f + 5;
    // The larger ratio is used so that both sides are at least that long; for a picture of 60 by
    // 30 and a reach of 30, the scale is 1 and not 0.5.
    const float scale =
        std::max(reach / static_cast<float>(IMAGE_RAY->GetWidth()), reach / static_cast<float>(IMAGE_RAY->GetHeight()));
    Transform2D transform;
    transform.Scale(scale, scale);
    transform.Rotate(rayAngle);
    if (app->Is3DEnabled())
        g->DrawImageTransformedSmooth(IMAGE_RAY, transform, rayFromX, rayFromY);
    else
        g->DrawImageTransformed(IMAGE_RAY, transform, rayFromX, rayFromY);
}

void Board::FireGun(int objectIndex)
{
    const int target = FindFeatureTarget();
    if (target < 0) {
        PuffAtFeature(objectIndex);
        return;
    }
    const MapObjectRecord& object = app->levelMap.objects[static_cast<size_t>(objectIndex)];
    CreateProjectile(-1, target, monsterPositions[static_cast<size_t>(target)].cell, kGunStartCell, false);
    // The flash and its aim point lie one pixel apart at the same height, so its angle is the same
    // whichever monster was chosen.
    GroundFireEffect fire{static_cast<float>(object.x + 3),
                          static_cast<float>(object.y + 9),
                          static_cast<float>(object.x + 2),
                          static_cast<float>(object.y + 9),
                          0,
                          0};
    fire.angle = GetMotionAngleSimple(fire.x, fire.y, fire.aimX, fire.aimY, *this);
    groundFireEffects.push_back(fire);
    if (static_cast<size_t>(objectIndex) < app->mapDecorations.size())
        app->mapDecorations[static_cast<size_t>(objectIndex)].lastFrameTick =
            static_cast<int32_t>(std::max(1u, nowTick));
    // A non-zero gunTick is the gun's busy mark: UpdateFeatures ignores the gun until
    // UpdateGunTimer clears it.
    gunTick = nowTick;
    app->PlaySound(SOUND_FEATURE_GUN);
}

void Board::UpdateBugabooTimer()
{
    const uint32_t elapsed = nowTick - bugabooTick;
    if (elapsed > static_cast<uint32_t>(app->featureTimeA1))
        scareActive = 0;
    if (elapsed > static_cast<uint32_t>(app->featureTimeA2))
        bugabooBusy = 0;
    // The feature is ready again only when both spans are over, whichever of the two times is
    // longer.
    if (!scareActive && !bugabooBusy) {
        bugabooTick = 0;
        starFrame = 0;
        starIdleTick = nowTick;
    }
}

void Board::UpdateGunTimer()
{
    if (nowTick - gunTick <= static_cast<uint32_t>(app->featureTimeB))
        return;
    gunTick = 0;
    starFrame = 0;
    starIdleTick = nowTick;
}

// Plays the sparkle after a quiet spell. A starIdleTick of 0 switches this off until another
// feature timer sets it again.
void Board::UpdateIdleTimer()
{
    if (starIdleTick == 0)
        return;
    const bool running = bugabooTick != 0 || gunTick != 0 || sunTick != 0 || knightTick != 0 ||
                         (app->levelMap.dragonCell >= 0 && dragon.mealTick != 0);
    // Any feature in use pushes the start of the quiet spell forward, so the full interval has to
    // pass after the last one ends.
    if (running) {
        starIdleTick = nowTick;
    } else if (nowTick - starIdleTick > kIdleSparkleInterval) {
        starIdleTick = nowTick;
        starFrame = 0;
    }
}

void Board::AdvanceStarFrame()
{
    const Image* stars = tutorialMode ? IMAGE_STARS_FLIPED : IMAGE_STARS;
    // Returns while cels remain. After the last cel, or with no star picture, the code below ends
    // the sparkle by setting -1.
    if (stars != nullptr && ++starFrame < stars->GetFrameCount())
        return;
    starFrame = -1;
    // The tutorial's pointer and stars take turns while its wave-beaten message is open.
    if (tutorialMode)
        tutorialPointerFrame = tutorialStep == 9 ? 0 : -1;
}

} // namespace Sexy
