// Sprite effects and floating texts: hits, splashes, ground-tower fire, deaths, money and
// score pop-ups, and the particle trail that previews the road before the first wave.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"

#include <cmath>

namespace Sexy {

namespace {

// AnimateMoneyPopups compares this with raw ticks, so money cels keep their pace whatever the game
// speed, unlike the death cels.
constexpr uint32_t kMoneyStepMs = 46;
// Removal in UpdateFloatingTexts and fading in DrawFloatingTexts share this value, so a text
// reaches zero alpha just as its life ends.
constexpr uint32_t kFloatingTextLifeMs = 1500;

// A missing picture counts as zero cels, which makes StepEffects drop its effects at the next step
// instead of keeping them forever.
int CelCount(const Image* image) { return image != nullptr ? image->GetFrameCount() : 0; }

// Any kind other than air or brake falls back to the plain hit picture. Adding, stepping and
// drawing hits go through this choice, so centring, cel count and drawing agree on one picture.
const Image* HitImage(int kind)
{
    if (kind == TOWER_AIR)
        return IMAGE_HIT_AIR;
    if (kind == TOWER_BRAKE)
        return IMAGE_HIT_BRAKE;
    return IMAGE_HIT;
}

// Advances every effect one cel and drops those past the last; `cels` gives each one's count.
template <class Effect, class CelsOf> void StepEffects(std::vector<Effect>& effects, CelsOf cels)
{
    for (size_t i = 0; i < effects.size();) {
        // Frames count from 0, so a strip of 4 cels shows frames 0 to 3; at frame 3 the test 3 + 1
        // < 4 fails and the effect goes.
        if (effects[i].frame + 1 < cels(effects[i])) {
            ++effects[i].frame;
            ++i;
        } else {
            // The index stays put after an erase because the next effect has moved into this
            // place; advancing would skip it.
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

void Board::AddDeathEffects(float x, float y, bool bigMonster)
{
    // Effects store the top-left corner of the cel, not its centre. A death at x 100.7 with a cel
    // 40 wide is cut to 100 and stored as 80.
    if (IMAGE_DEATH != nullptr)
        deathEffects.push_back(SpriteEffect{static_cast<int32_t>(x) - IMAGE_DEATH->GetFrameWidth() / 2,
                                            static_cast<int32_t>(y) - IMAGE_DEATH->GetHeight() / 2, 0, 0, 1});
    // The last value is the repeat count that AnimateMoneyPopups counts down: a big monster's
    // money strip plays three times, another's once.
    if (IMAGE_MONEY != nullptr)
        moneyEffects.push_back(SpriteEffect{static_cast<int32_t>(x) - IMAGE_MONEY->GetFrameWidth() / 2,
                                            static_cast<int32_t>(y) - IMAGE_MONEY->GetHeight() / 2, 0, 0,
                                            bigMonster ? 3 : 1});
}

// The kind is stored with the effect because AnimateHits and DrawHits must later find the same
// picture that was used here for centring.
void Board::AddHitEffect(float x, float y, int kind)
{
    const Image* image = HitImage(kind);
    if (image != nullptr)
        hitEffects.push_back(SpriteEffect{static_cast<int32_t>(x) - image->GetFrameWidth() / 2,
                                          static_cast<int32_t>(y) - image->GetHeight() / 2, 0, kind, 1});
}

// Each hit kind steps through its own picture's cels.
void Board::AnimateHits()
{
    StepEffects(hitEffects, [](const SpriteEffect& e) { return CelCount(HitImage(e.kind)); });
}

void Board::AnimateSplashes()
{
    StepEffects(splashEffects, [](const SpriteEffect&) { return CelCount(IMAGE_SPLASH); });
}

// This also steps the flashes that FireGun adds, as they share the list with the ground towers.
// The angle stays as it was set at the shot.
void Board::AnimateGroundTowerFire()
{
    StepEffects(groundFireEffects, [](const GroundFireEffect&) { return CelCount(IMAGE_GROUND_TOWER_FIRE); });
}

void Board::AnimateDeaths()
{
    // A higher game speed shortens the wait between cels: a step of 40 at speed 2 gives 20. The
    // speed must not be zero here.
    const auto interval = static_cast<uint32_t>(static_cast<float>(app->timedStepInterval) / app->gameSpeed);
    if (!TimerRunOut(nowTick, deathStepTick, interval))
        return;
    // Counting restarts from now, so a late call moves the deaths on by one cel and does not catch
    // up on missed ones.
    deathStepTick = nowTick;
    StepEffects(deathEffects, [](const SpriteEffect&) { return CelCount(IMAGE_DEATH); });
}

// StepEffects can't be used here because a money strip may have to start again before it is
// dropped.
void Board::AnimateMoneyPopups()
{
    // The subtraction is unsigned, so the elapsed time stays right even when the tick counter
    // wraps round to zero.
    if (nowTick - moneyStepTick < kMoneyStepMs)
        return;
    moneyStepTick = nowTick;
    const int cels = CelCount(IMAGE_MONEY);
    for (size_t i = 0; i < moneyEffects.size();) {
        SpriteEffect& effect = moneyEffects[i];
        // With 5 cels and 3 repeats, frames 0 to 4 play, repeats drops to 2 and the frame returns
        // to 0; after the third pass repeats reaches 0 and the effect is erased.
        if (effect.frame + 1 < cels) {
            ++effect.frame;
        } else if (--effect.repeats <= 0) {
            moneyEffects.erase(moneyEffects.begin() + static_cast<std::ptrdiff_t>(i));
            // Skips the increment below, since the following effect now sits at this index.
            continue;
        } else {
            effect.frame = 0;
        }
        ++i;
    }
}

void Board::DrawHits(Graphics* g)
{
    for (const SpriteEffect& effect : hitEffects)
        DrawStripCel(g, HitImage(effect.kind), effect.frame, effect.x, effect.y);
}

void Board::DrawSplashes(Graphics* g)
{
    for (const SpriteEffect& effect : splashEffects)
        DrawStripCel(g, IMAGE_SPLASH, effect.frame, effect.x, effect.y);
}

// The flash has to be turned to its firing angle, so it is drawn through a transform instead of
// DrawStripCel.
void Board::DrawGroundTowerFire(Graphics* g)
{
    const Image* image = IMAGE_GROUND_TOWER_FIRE;
    if (image == nullptr)
        return;
    for (const GroundFireEffect& effect : groundFireEffects) {
        // A frame outside the strip has no cel rectangle to cut out, so such an effect is passed
        // over for this draw.
        if (effect.frame < 0 || effect.frame >= image->GetFrameCount())
            continue;
        const Rect cel = image->GetFrameRect(effect.frame);
        // A fresh transform for each flash keeps one flash's rotation from adding to the next.
        Transform2D turn;
        turn.Rotate(effect.angle);
        if (app->Is3DEnabled())
            g->DrawImageTransformedSmooth(image, turn, effect.x, effect.y, cel);
        else
            g->DrawImageTransformed(image, turn, effect.x, effect.y, cel);
    }
}

void Board::DrawDeaths(Graphics* g)
{
    for (const SpriteEffect& effect : deathEffects)
        DrawStripCel(g, IMAGE_DEATH, effect.frame, effect.x, effect.y);
}

void Board::DrawMoneyPopups(Graphics* g)
{
    for (const SpriteEffect& effect : moneyEffects)
        DrawStripCel(g, IMAGE_MONEY, effect.frame, effect.x, effect.y);
}

// The points count at once; the floating text only shows them and has no part in the score
// afterwards.
void Board::AddScorePopup(int points, float x, float y)
{
    score += points;
    const std::string text = FormatString("+ %d", points);
    // The width is needed to centre the text on x. Without the font it is 0, and DrawFloatingTexts
    // then draws nothing anyway.
    const int width = app->font14 != nullptr ? app->font14->MeasureString(text) : 0;
    // The text starts 30 pixels above the given point; at x 200 a text 40 wide begins at 180.
    floatingTexts.push_back(FloatingText{points, x - static_cast<float>(width) / 2, y - 30, nowTick});
}

// Texts rise one pixel per call, so their climb depends on how often this runs, while their
// lifetime depends on ticks.
void Board::UpdateFloatingTexts()
{
    for (size_t i = 0; i < floatingTexts.size();) {
        if (nowTick - floatingTexts[i].startTick <= kFloatingTextLifeMs) {
            floatingTexts[i].y -= 1;
            ++i;
        } else {
            floatingTexts.erase(floatingTexts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Board::DrawFloatingTexts(Graphics* g)
{
    if (app->font14 == nullptr)
        return;
    g->SetFont(app->font14.get());
    for (const FloatingText& text : floatingTexts) {
        const uint32_t age = nowTick - text.startTick;
        // Alpha falls in a straight line with age: at 750 of 1500 it is 127. The age test keeps it
        // from going negative if a text is drawn before the update removes it.
        const int alpha =
            age <= kFloatingTextLifeMs
                ? static_cast<int>(255.0f - static_cast<float>(age) / static_cast<float>(kFloatingTextLifeMs) * 255.0f)
                : 0;
        g->SetColor(Color(255, 255, 0, alpha));
        // The format must match the one measured in AddScorePopup, or the text would no longer be
        // centred.
        g->DrawString(FormatString("+ %d", text.points), static_cast<int>(text.x), static_cast<int>(text.y));
    }
    g->SetColor(gColorWhite);
}

// Walks a particle emitter along the road, one leg per road cell. roadPreviewIndex is the road
// entry being headed for, and 0 means that no preview is running.
void Board::UpdateRoadParticles()
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    if (roadPreviewIndex == 0 || n == 0)
        return;

    CurveWalk& walk = roadPreview;
    if (walk.LegDone()) {
        ++roadPreviewIndex;
        // The last cell has been reached: the trail stops, a closing burst marks the spot, and
        // index 0 turns later calls into no-ops.
        if (roadPreviewIndex >= n) {
            levelRunning = 0;
            if (ParticleEmitter* emitter = app->particles.Resolve(roadPreviewEmitter))
                emitter->Stop();
            app->particles.Spawn("media/particles/end_road_monster.psi", app->particleImage.get(), walk.posX,
                                 walk.posY);
            // Both timers start here, so the time spent on the preview does not count towards the
            // first wave or the villagers' arrival.
            firstWaveTick = nowTick;
            villagerArrivalTick = nowTick;
            roadPreviewIndex = 0;
            return;
        }
        // A leg origin of 0, 0 is taken to mean that no leg has begun yet, so the walk is first
        // placed on the centre of the road cell before the target.
        if (walk.p0x == 0 && walk.p0y == 0) {
            const int previous = road[static_cast<size_t>(roadPreviewIndex - 1)];
            walk.posX = static_cast<float>(CellCenterX(previous));
            walk.posY = static_cast<float>(CellCenterY(previous));
        }
        const int cell = road[static_cast<size_t>(roadPreviewIndex)];
        // The leg begins where the walk now stands, not at a cell centre, so the trail doesn't
        // jump between legs.
        walk.BeginLeg(walk.posX, walk.posY, static_cast<float>(CellCenterX(cell)),
                      static_cast<float>(CellCenterY(cell)));
        // A curve needs the cell after the target to bend towards. The last leg has none and is
        // stepped straight below, so both tests must stay the same: on a road of 5 cells, indexes
        // 1 to 3 curve and 4 is straight.
        if (roadPreviewIndex + 1 < n) {
            const int next = road[static_cast<size_t>(roadPreviewIndex + 1)];
            walk.AimCurveAt(static_cast<float>(CellCenterX(next)), static_cast<float>(CellCenterY(next)));
        }
    }

    walk.SetSpeed(app->gameSpeed * 3.0f);
    if (roadPreviewIndex + 1 < n)
        walk.StepCurve();
    else
        walk.StepStraight(app->gameSpeed);

    // The emitter is looked up by handle on each call; when the handle finds none, as on the first
    // step, a new one is spawned at the current position.
    if (ParticleEmitter* emitter = app->particles.Resolve(roadPreviewEmitter))
        emitter->SetPosition(walk.posX, walk.posY);
    else
        roadPreviewEmitter =
            app->particles.Spawn("media/particles/road_monster.psi", app->particleImage.get(), walk.posX, walk.posY);
}

} // namespace Sexy
