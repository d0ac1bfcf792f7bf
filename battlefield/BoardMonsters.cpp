// Monsters on the road: creation, walking the road's curves, animation and drawing, the
// village hit, death and its reward, and the first sight of a type.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Dialog.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/MusicInterface.h"
#include "framework/Random.h"
#include "services/ImageSizes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Moves each monster along the road from release to its death or the village, and draws it on the
// way. WalkMonsters releases and advances the monsters, UpdateMonsters then rebuilds the position
// records and catches villagers, and AnimateMonsters and DrawMonster turn the result into sprites.
// The monsters and monsterPositions lists are matched by index, and shots and towers aim by index
// too, so a monster must be removed through KillMonster. Damage counts upward, and a monster is
// dead once damage reaches life.
constexpr int kWalkCels = 45;
// The raw walking frame runs from 0 to 8, so it fits the idle strip without a direction offset.
constexpr int kIdleCels = 9;
constexpr int kFlyingLift = 30;
// A walking monster rises to this height on raised cells, one pixel for each call of
// AnimateMonsters.
constexpr int kMaxLift = 30;
// Rewards stop here: 99990 plus a reward of 25 gives 100000.
constexpr int32_t kMoneyCap = 100000;

// Kinds of monster are told apart by parts of the type's name, so renaming a type can change its
// behaviour. A null type has no kind.
bool NameHas(const MonsterType* type, const char* part)
{
    return type != nullptr && type->name.find(part) != std::string::npos;
}

bool IsBig(const MonsterType* type) { return NameHas(type, "boss") || NameHas(type, "fat"); }

bool Flies(const Monster& monster) { return monster.monsterType != nullptr && monster.monsterType->flying; }

// How far above its foot point the monster's sprite is drawn.
int DrawLift(const Monster& monster) { return (Flies(monster) ? kFlyingLift : 0) + monster.lift; }

} // namespace

// Needs monsterType set beforehand, and returns false with the monster unchanged if the type is
// missing or has no positive life. A monster starts with damage already counted: life 150 and
// startLife 100 give damage 50, which leaves 100 to take.
bool Monster::Init(Board& board, int& fastCounter)
{
    const MonsterType* type = monsterType;
    if (type == nullptr || type->life <= 0 || type->startLife <= 0)
        return false;
    *this = Monster{};
    // The reset above also cleared the type, so it is put back from the local copy.
    monsterType = type;
    // Indexes shift when monsters are removed. The serial stays with its monster, which is why
    // sunTarget stores it.
    serial = board.monsterSerialCounter++;
    // A random first frame keeps monsters released together from stepping in unison.
    frame = CrtRand() % 9;
    startLife = type->startLife;
    life = type->life;
    if (NameHas(type, "fast") || NameHas(type, "runner")) {
        if (fastCounter > 0) {
            const float growth = board.app->fastMonsterGrowth;
            // The growth is cut to a whole number before it is multiplied. With startLife 10,
            // growth 0.25 and a counter of 4, each count adds 2, so the monster gets 18, not 20.
            startLife += static_cast<int>(static_cast<float>(type->startLife) * growth) * fastCounter;
            life += static_cast<int>(static_cast<float>(type->life) * growth) * fastCounter;
        }
        // The counter goes up after use, so a monster that meets it at 0 keeps the plain values of
        // its type.
        ++fastCounter;
    }
    damage = life - startLife;
    return true;
}

// Splits the road into thirds by index: on 30 cells, 0 to 9 use the first factor, 10 to 19 the
// second and the rest the third. The monster index must be valid, as it is not checked.
float Board::GetMonsterSpeedFactor(int monsterIndex) const
{
    const int n = static_cast<int>(app->levelMap.roadPath.size());
    const int roadIndex = monsters[static_cast<size_t>(monsterIndex)].roadIndex;
    if (roadIndex < n / 3)
        return app->roadSpeedFactor1;
    if (roadIndex < n * 2 / 3)
        return app->roadSpeedFactor2;
    return app->roadSpeedFactor3;
}

// Starts the leg towards road[m.roadIndex]. That index must be at least 1 and inside the road,
// because the cell before it is read as well.
void Board::BeginMonsterCurve(Monster& m, int oldIndex)
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    const int cell = road[static_cast<size_t>(m.roadIndex)];
    CurveWalk& walk = m.walk;
    // At the road's start or after a jumped gap the old position does not lead into this leg, so
    // the monster is set on the centre of the cell before. Coming from index 7 over a gap at 8, it
    // starts the leg to 9 from the centre of cell 8. Otherwise it goes on from where the last leg
    // ended.
    if (oldIndex == 0 || oldIndex + 1 != m.roadIndex) {
        const int previous = road[static_cast<size_t>(m.roadIndex - 1)];
        walk.posX = static_cast<float>(CellCenterX(previous));
        walk.posY = static_cast<float>(CellCenterY(previous));
    }
    walk.BeginLeg(walk.posX, walk.posY, static_cast<float>(CellCenterX(cell)), static_cast<float>(CellCenterY(cell)));
    // The curve bends towards the following cell. WalkMonsters uses the same test to choose
    // between StepCurve and StepStraight, so the two conditions must stay alike.
    if (m.roadIndex + 1 < n && CellType(road[static_cast<size_t>(m.roadIndex + 1)]) != CELL_ROAD_GAP) {
        const int next = road[static_cast<size_t>(m.roadIndex + 1)];
        walk.AimCurveAt(static_cast<float>(CellCenterX(next)), static_cast<float>(CellCenterY(next)));
    }
}

// Runs one step for the whole list: release, next leg, speed, keeping distance, movement. The
// entry index moves on only when the monster is still in the list.
void Board::WalkMonsters()
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    const LevelRecord* level = GetCurrentLevel();
    bool nearVillage = false;
    bool atEntrance = false;
    if (n >= 2 && level != nullptr) {
        const float gameSpeed = app->gameSpeed;
        // A faster game shortens the wait between releases: an interval of 1000 at speed 2 becomes
        // 500.
        const auto releaseInterval = static_cast<uint32_t>(static_cast<float>(level->releaseInterval) / gameSpeed);
        const float brake = BrakeBonusValue();
        // Distances are compared squared, which saves a square root for each pair.
        const float clearanceSquared =
            static_cast<float>(app->waveSpawnClearance) * static_cast<float>(app->waveSpawnClearance);

        for (size_t i = 0; i < monsters.size();) {
            Monster& m = monsters[i];
            // Waiting monsters have road index -1. Setting lastReleaseTick lets at most one of
            // them go per interval, in list order, and none goes while the scare lasts.
            if (m.roadIndex < 0 && !scareActive) {
                if (TimerRunOut(nowTick, lastReleaseTick, releaseInterval)) {
                    lastReleaseTick = nowTick;
                    m.roadIndex = 0;
                    ++releasedMonsterCount;
                }
                ++i;
                continue;
            }

            if (m.roadIndex >= 0 && m.walk.LegDone()) {
                const int oldIndex = m.roadIndex;
                m.roadIndex += 1;
                // A gap cell is jumped over, so no leg is begun towards it.
                if (m.roadIndex < n && CellType(road[static_cast<size_t>(m.roadIndex)]) == CELL_ROAD_GAP)
                    m.roadIndex += 1;
                if (m.roadIndex >= n) {
                    // True means the monster was removed and index i now holds the next one, so i
                    // must not grow and m must not be used again. False means the level is lost,
                    // and the rest of the step is skipped.
                    if (HandleMonsterAtVillage(m, static_cast<int>(i)))
                        continue;
                    return;
                }
                BeginMonsterCurve(m, oldIndex);
            }

            if (nowTick > static_cast<uint32_t>(static_cast<float>(m.slowEndTick) / gameSpeed)) {
                m.slowValue = 0;
                m.speedFactor = 1.0f;
            }

            // With road factor 1, game speed 2, type speed 10 and speedFactor 0.5 this gives 1.0,
            // and a brake of 0.25 lowers it to 0.75. AnimateMonsters works out the same speed, so
            // a change here belongs there too.
            float v = GetMonsterSpeedFactor(static_cast<int>(i)) * gameSpeed *
                      static_cast<float>(m.monsterType->speed) * m.speedFactor * 0.1f;
            v -= v * brake;

            bool held = false;
            // Only monsters earlier in the list can hold this one back, so two monsters never
            // block each other. Flying and walking monsters ignore one another.
            for (size_t j = i; j-- > 0;) {
                const Monster& other = monsters[j];
                if (Flies(other) != Flies(m))
                    continue;
                const float dx = other.walk.posX - m.walk.posX;
                const float dy = other.walk.posY - m.walk.posY;
                // At exactly the clearance it may still move: with a clearance of 30, offsets of
                // 18 and 24 give 900, which is not below 900.
                if (dx * dx + dy * dy < clearanceSquared) {
                    held = true;
                    break;
                }
            }
            if (m.holdTick != 0) {
                // When the hold time has run out, the monster is free again and the knight's fight
                // ends with it.
                if (nowTick - m.holdTick < static_cast<uint32_t>(app->monsterHoldTime)) {
                    held = true;
                } else {
                    m.holdTick = 0;
                    knightFighting = 0;
                }
            }

            // A zero step leaves the monster where it is on its curve, although StepCurve is still
            // called below.
            if (held || scareActive || v <= 0)
                m.walk.curveStep = 0;
            else
                m.walk.SetSpeed(v);

            // On a road of 40 cells the village counts a monster as near from index 34 and as at
            // the entrance from 37.
            if (m.roadIndex >= n - 6)
                nearVillage = true;
            if (m.roadIndex >= n - 3)
                atEntrance = true;

            const int next = m.roadIndex + 1;
            if (next < n && CellType(road[static_cast<size_t>(next)]) != CELL_ROAD_GAP)
                m.walk.StepCurve();
            else
                m.walk.StepStraight(gameSpeed);
            // The type is presented halfway along the leg to index 1, when the monster is already
            // on its way and not just released.
            if (!tutorialMode && m.walk.curveT >= 0.5f) {
                if (m.roadIndex == 1)
                    PresentMonsterType(*m.monsterType);
                else if (m.roadIndex == 2 && IsBig(m.monsterType))
                    OfferHint(24, "HELP_FIRST_MEETING_WITH_BOSS");
            }

            if (brake > 0 && i > 0) {
                // A monster gets sleep particles only if the one before it has none, and the first
                // in the list gets none. In a fresh row the monsters at indexes 1, 3 and 5 show
                // them.
                if (!m.sleepEmitter && !monsters[i - 1].sleepEmitter)
                    m.sleepEmitter = app->particles.Spawn("media/particles/zzz.psi", app->particleImage.get(),
                                                          m.walk.posX, m.walk.posY);
                if (ParticleEmitter* emitter = app->particles.Resolve(m.sleepEmitter))
                    emitter->SetPosition(m.walk.posX, m.walk.posY);
            }
            ++i;
        }
    }

    UpdateWaveTiming();
    UpdateVillageAlarm(nearVillage, atEntrance);
    if (spawnWaveRequested) {
        // The request is cleared before it is answered, so one request makes one wave. This comes
        // after the loop, when no reference into the monster list is in use.
        spawnWaveRequested = 0;
        CreateWaveMonsters();
    }
}

// Shows a type's description once and stops the game for it. Types are remembered by image name,
// so two types with the same picture count as one.
void Board::PresentMonsterType(const MonsterType& type)
{
    const std::string& key = type.imageName;
    if (std::find(presentedMonsterTypes.begin(), presentedMonsterTypes.end(), key) != presentedMonsterTypes.end())
        return;
    // One description at a time: a type met while another waits is presented when it is met again.
    if (pendingTransition == TRANSITION_NEW_MONSTER_TYPE && stopped)
        return;
    // The type is noted before the dialog is made: if there is no dialog, the game runs on and the
    // type is not tried again.
    presentedMonsterTypes.push_back(key);
    monsterDescDialog = CreateMonsterDescDialog(key);
    if (monsterDescDialog == nullptr)
        return;
    stopped = 1;
    pendingTransition = TRANSITION_NEW_MONSTER_TYPE;
    const int boxWidth = WidthOf(IMAGE_PRESENTATION_BACKGROUND);
    const int boxHeight = HeightOf(IMAGE_PRESENTATION_BACKGROUND);
    // The box is as large as its background picture and centred: 400 by 300 on a screen of 800 by
    // 600 starts at 200, 150.
    monsterDescDialog->SetBounds((app->width - boxWidth) / 2, (app->height - boxHeight) / 2, boxWidth, boxHeight);
}

// Rebuilds the position records and monsterLayer from nothing. Records are only appended, so they
// match the monsters by index as long as the skipped ones stand behind those already walking, as
// release in list order arranges.
void Board::UpdateMonsters()
{
    monsterPositions.clear();
    std::fill(monsterLayer.begin(), monsterLayer.end(), 0);
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    const int cellCount = static_cast<int>(monsterLayer.size());

    for (size_t i = 0; i < monsters.size();) {
        Monster& m = monsters[i];
        if (m.roadIndex < 0 || !(m.walk.posX > 0 || m.walk.posY > 0) || m.monsterType == nullptr ||
            !m.monsterType->walkImage) {
            ++i;
            continue;
        }

        MonsterPosition record;
        record.cel = m.frame;
        // A monster that took the last health point stands past the road's end.
        if (m.lift == 0 && levelLostTick == 0 && m.roadIndex < n) {
            const int roadCell = road[static_cast<size_t>(m.roadIndex)];
            // Direction is taken towards the curve's last point, except on the final road cell and
            // on CELL_ROAD_AIMED cells, where the middle point p1 is used.
            const bool aimAtCentre = m.roadIndex == n - 1 || CellType(roadCell) == CELL_ROAD_AIMED;
            bool mirrored = false;
            // This changes cel to suit the direction. A lifted monster skips it and keeps the
            // plain frame 0 to 8 that the idle strip needs.
            GetDirectionFrameOffset8(record.cel, mirrored, m.walk.posX, m.walk.posY,
                                     aimAtCentre ? m.walk.p1x : m.walk.p2x, aimAtCentre ? m.walk.p1y : m.walk.p2y);
            record.mirrored = mirrored ? 1 : 0;
        }
        record.x = m.walk.posX;
        record.y = m.walk.posY;
        record.cell = CellAt(m.walk.posX, m.walk.posY);
        if (m.roadIndex == quarterRoadIndex)
            OfferFeatureHints();
        if (m.roadIndex == halfRoadIndex)
            OfferHint(23, "HELP_FIRST_HALF_PATH");

        bool caught = false;
        const float reach = static_cast<float>(m.monsterType->reach);
        for (size_t v = 0; v < villagers.size() && v < villagerDrawRecords.size();) {
            const VillagerDrawRecord& villager = villagerDrawRecords[v];
            const float dx = villager.x - m.walk.posX;
            const float dy = villager.y - m.walk.posY;
            // A villager without a valid cell cannot be caught. The others are caught up to and
            // including the exact reach.
            if (villager.cell < 0 || dx * dx + dy * dy > reach * reach) {
                ++v;
                continue;
            }
            AddDeathEffects(villager.x, villager.y, IsBig(m.monsterType));
            if (IMAGE_ANGEL != nullptr)
                angels.push_back(Angel{static_cast<int32_t>(villager.x) - IMAGE_ANGEL->GetFrameWidth() / 2,
                                       static_cast<int32_t>(villager.y) - IMAGE_ANGEL->GetHeight() / 2, 0});
            app->PlaySound(SOUND_KILL);
            villagers.erase(villagers.begin() + static_cast<std::ptrdiff_t>(v));
            // Both villager lists lose the same index, so they stay matched, and v then points at
            // the next villager.
            villagerDrawRecords.erase(villagerDrawRecords.begin() + static_cast<std::ptrdiff_t>(v));
            caught = true;
        }
        // No record has been added for this monster yet, so KillMonster removes it from the
        // monster list alone and the records stay matched. Index i then holds the next monster.
        if (caught) {
            // The monster carries its catch away.
            KillMonster(static_cast<int>(i), true);
            continue;
        }
        FightKnight(m);

        // A position can lie off the map, so the cell is checked before the layer is written.
        if (record.cell >= 0 && record.cell < cellCount)
            monsterLayer[static_cast<size_t>(record.cell)] = LAYER_MONSTER;
        // WalkMonsters put the particles at the foot point. Here they move up to the lifted
        // sprite.
        if (ParticleEmitter* emitter = app->particles.Resolve(m.sleepEmitter))
            emitter->SetPosition(m.walk.posX, m.walk.posY - static_cast<float>(DrawLift(m)));
        // AnimateMonsters raises or lowers the monster by this flag. Flying monsters never get it,
        // so their fixed lift is not added to.
        m.onRaisedCell = !Flies(m) && CellType(record.cell) == CELL_RAISED ? 1 : 0;
        monsterPositions.push_back(record);
        ++i;
    }
}

void Board::AnimateMonsters()
{
    for (size_t i = 0; i < monsters.size(); ++i) {
        Monster& m = monsters[i];
        if (m.roadIndex < 0 || m.monsterType == nullptr || !m.monsterType->walkImage)
            continue;
        m.lift = m.onRaisedCell ? std::min(m.lift + 1, kMaxLift) : std::max(m.lift - 1, 0);

        float v = GetMonsterSpeedFactor(static_cast<int>(i)) *
                  (static_cast<float>(m.monsterType->speed) * m.speedFactor * 0.1f) * app->gameSpeed;
        v -= v * BrakeBonusValue();
        if (scareActive)
            v = 0;
        const int w = m.monsterType->walkImage->GetWidth() / kWalkCels;
        // Damage makes the sprite narrower: width 60, minimum 30 and half the life gone give a
        // shrink of 15.
        const int shrink = std::max(0, (w - app->minMonsterDrawSize) * std::max(m.damage, 0) / m.life);
        // The time per frame follows the drawn width, so a shrunken monster takes quicker steps at
        // the same speed. At zero speed the interval is 0, but the frame below stays as it is.
        const float interval = v > 0 ? static_cast<float>(w - shrink) / v : 0;
        if (static_cast<float>(nowTick - m.animTick) > interval) {
            m.animTick = nowTick;
            if (v > 0)
                m.frame = (m.frame + 1) % 9;
        }
    }
}

// Gives the rectangle as drawn, shrunk by damage and lifted. DrawMonster also uses it to test
// clicks. It is empty if the index has no position record or the type has no walking picture.
Rect Board::GetMonsterSpriteRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(monsterPositions.size()) || index >= static_cast<int>(monsters.size()))
        return Rect();
    const Monster& m = monsters[static_cast<size_t>(index)];
    const MonsterPosition& record = monsterPositions[static_cast<size_t>(index)];
    const Image* walk = m.monsterType != nullptr ? m.monsterType->walkImage.get() : nullptr;
    if (walk == nullptr || m.life <= 0)
        return Rect();
    const int w = walk->GetWidth() / kWalkCels;
    const int h = walk->GetHeight();
    int width = w;
    int height = h;
    const int minSize = app->minMonsterDrawSize;
    if (m.damage > 0 && m.damage < m.life) {
        const float f = static_cast<float>(m.damage) / static_cast<float>(m.life);
        width = static_cast<int>(static_cast<float>(w) - f * static_cast<float>(w - minSize));
        height = static_cast<int>(static_cast<float>(h) - static_cast<float>(h - minSize) * f);
        const float scale = static_cast<float>(width) / static_cast<float>(w);
        // The size goes down in steps, so few different sizes are asked of the sprite strips.
        // Width 64, minimum 32 and a quarter of the life gone give 56, a scale of 0.875. With a
        // step of 0.25 that becomes 0.75, so 48 is drawn.
        for (int step = app->animationDivisor; step > 0; --step) {
            const float snapped = animationStep * static_cast<float>(step);
            if (scale >= snapped) {
                width = std::max(static_cast<int>(static_cast<float>(w) * snapped), minSize);
                height = std::max(static_cast<int>(static_cast<float>(h) * snapped), minSize);
                break;
            }
        }
    }
    // The record holds the foot point, so the lift is taken off only here.
    const int centreX = static_cast<int>(record.x);
    const int centreY = static_cast<int>(record.y) - DrawLift(m);
    return Rect(centreX - width / 2, centreY - height / 2, width, height);
}

// Draws the monsters of one cell by following a chain of indexes from monsterCellHeads through
// monsterCellNext until a negative one.
void Board::DrawMonster(Graphics* g, int cell)
{
    const bool is3D = app->Is3DEnabled();
    if (cell < 0 || cell >= static_cast<int>(monsterCellHeads.size()))
        return;
    for (int next = monsterCellHeads[static_cast<size_t>(cell)]; next >= 0;
         next = monsterCellNext[static_cast<size_t>(next)]) {
        const auto i = static_cast<size_t>(next);
        // The chain can be older than the lists. An index past their end stops it, and the cell
        // test below passes over a record that belongs to another cell.
        if (i >= monsterPositions.size() || i >= monsters.size())
            break;
        const MonsterPosition& record = monsterPositions[i];
        Monster& m = monsters[i];
        if (record.cell != cell || m.roadIndex < 0 || m.damage >= m.life || m.monsterType == nullptr)
            continue;
        const MonsterType& type = *m.monsterType;
        const MemoryImage* image = type.walkImage.get();
        int cels = kWalkCels;
        int cel = record.cel;
        if (m.lift > 0 || levelLostTick != 0 || gameOver) {
            if (type.idleImage) {
                image = type.idleImage.get();
                cels = kIdleCels;
            } else {
                // Without an idle strip the last walking cel stands in for it.
                cel = kWalkCels - 1;
            }
        }
        if (image == nullptr)
            continue;
        const Rect sprite = GetMonsterSpriteRect(static_cast<int>(i));
        const float centreX = static_cast<float>(sprite.x) + static_cast<float>(sprite.width) / 2;
        const float centreY = static_cast<float>(sprite.y) + static_cast<float>(sprite.height) / 2;

        // The shadow starts from the unlifted foot point, so it stays on the ground under a flying
        // monster. For one walking on level ground it moves down by a third of a cell.
        const float drop = Flies(m) || m.onRaisedCell ? 0.0f : cellThird;
        if (const TrimmedPicture* shadow = shadowCache.Get(IMAGE_SHADE, 0.7f * static_cast<float>(sprite.width),
                                                           0.7f * static_cast<float>(sprite.height), is3D))
            shadow->Draw(*g, static_cast<int>(std::lround(record.x - static_cast<float>(shadow->GetWidth()) / 2)),
                         static_cast<int>(std::lround(record.y + drop - static_cast<float>(shadow->GetHeight()) / 2)));
        if (m.lift > 0 && IMAGE_CLOUD != nullptr)
            g->DrawImage(IMAGE_CLOUD, static_cast<int>(centreX) - IMAGE_CLOUD->GetWidth() / 2,
                         static_cast<int>(centreY) - IMAGE_CLOUD->GetHeight() / 2);

        // The click is tested while drawing. The first monster drawn under the mouse uses it up,
        // so one click cannot hold two.
        if (!paused && draggedTowerKind == 0 && clickPending && mouseX > sprite.x && mouseX < sprite.x + sprite.width &&
            mouseY > sprite.y && mouseY < sprite.y + sprite.height) {
            clickPending = 0;
            if (pointerClickTick == 0 && !pointerClickRunning) {
                pointerClickRunning = 1;
                // WalkMonsters holds the monster still from this tick until monsterHoldTime has
                // passed.
                m.holdTick = nowTick;
            }
        }

        const bool sunTargeted = m.serial == sunTarget;
        if (sunTargeted) {
            g->SetBlendMode(1);
            g->SetColor(Color(255, 0, 0, 255));
        }
        if (cel >= 0 && cel < cels) {
            spriteStrips.Get(*image, cels, sprite.width, sprite.height, record.mirrored != 0, is3D)
                .DrawCel(*g, cel, sprite.x, sprite.y);
        }
        if (sunTargeted) {
            // The blend mode and colour go back to normal, or everything drawn later would be
            // tinted red.
            g->SetBlendMode(0);
            g->SetColor(gColorWhite);
            if (IMAGE_RAY_END != nullptr)
                g->DrawImage(IMAGE_RAY_END, static_cast<int>(centreX) - IMAGE_RAY_END->GetWidth() / 2,
                             static_cast<int>(centreY) - IMAGE_RAY_END->GetHeight() / 2);
        }

        if (NameHas(&type, "boss") && IMAGE_MONSTER_LIFE1 != nullptr && IMAGE_MONSTER_LIFE2 != nullptr &&
            m.startLife > 0) {
            const int barWidth = IMAGE_MONSTER_LIFE1->GetWidth();
            const int barX = static_cast<int>(centreX) - barWidth / 2;
            const int barY = sprite.y - IMAGE_MONSTER_LIFE1->GetHeight();
            g->DrawImage(IMAGE_MONSTER_LIFE1, barX, barY);
            // The damage a monster started with is left out of the bar. With life 150, startLife
            // 100 and damage 100, 50 has been taken since the start, so half the bar is left.
            const int left = barWidth - barWidth * (m.damage + m.startLife - m.life) / m.startLife;
            if (left > 0)
                g->DrawImage(IMAGE_MONSTER_LIFE2, barX, barY, Rect(0, 0, left, IMAGE_MONSTER_LIFE2->GetHeight()));
        }

        if (m.struckMark && IMAGE_LIGHTNING != nullptr) {
            const float topX = centreX;
            const auto topY = static_cast<float>(sprite.y);
            const float angle = GetMotionAngleSimple(topX, topY - 30, topX, topY, *this);
            const Rect bolt = IMAGE_LIGHTNING->GetFrameRect(lightningFrame);
            g->DrawRotatedImage(IMAGE_LIGHTNING, topX - static_cast<float>(bolt.width) / 2,
                                topY - 15 - static_cast<float>(bolt.height) / 2, angle, bolt);
        }

        if (scareActive && IMAGE_EXCLAMATION_ALARM != nullptr)
            g->DrawImage(IMAGE_EXCLAMATION_ALARM, static_cast<int>(centreX) - IMAGE_EXCLAMATION_ALARM->GetWidth() / 2,
                         sprite.y - sprite.height / 2 - IMAGE_EXCLAMATION_ALARM->GetHeight());
    }
}

// Pays the reward, takes the village's loss and removes the monster. After a true result the
// reference is no longer valid. False means the level is lost, and the monster stays in the list
// past the road's end.
bool Board::HandleMonsterAtVillage(Monster& monster, int index)
{
    const MonsterType* type = monster.monsterType;
    money = std::min(money + type->reward + waveKillBonus, kMoneyCap);

    if (monster.damage < monster.life) {
        std::vector<MapSpot>& spots = app->levelMap.spots;
        const auto standing = [&spots]() {
            return static_cast<int>(
                std::count_if(spots.begin(), spots.end(), [](const MapSpot& s) { return s.empty == 0; }));
        };
        // The spots are brought in line with the health before they are counted, so the difference
        // counted below comes from this hit alone.
        SyncVillageWithHealth();
        // The loss never exceeds the health left, so health does not drop below zero here.
        const int loss = std::min(health, type->villageDamage);
        health -= loss;
        const int before = standing();
        SyncVillageWithHealth();
        const int fallen = before - standing();
        // Without spots there is nobody to take.
        for (int missing = loss - fallen; missing > 0 && !spots.empty(); --missing) {
            // People that the second sync did not take are taken here: a loss of 3 with 1 fallen
            // leaves 2 to pick at random among those standing.
            std::vector<size_t> people;
            for (size_t s = 0; s < spots.size(); ++s)
                if (spots[s].empty == 0)
                    people.push_back(s);
            const size_t chosen = people.empty() ? static_cast<size_t>(CrtRand()) % spots.size()
                                                 : people[static_cast<size_t>(CrtRand()) % people.size()];
            spots[chosen].empty = 1;
            angels.push_back(Angel{spots[chosen].x, spots[chosen].y, 0});
            app->PlaySound(SOUND_KILL);
        }
        villageHitThisWave = 1;
        villageHitThisLevel = 1;
        OfferHint(11, "HELP_FIRST_MONSTER_ARRIVE_VILLAGE");
    }

    if (health < 1) {
        LoseLevel();
        return false;
    }
    KillMonster(index, false);
    return true;
}

void Board::LoseLevel()
{
    // A tick other than zero marks the level as lost. UpdateMonsters then stops turning sprites,
    // and DrawMonster switches to the idle pictures.
    levelLostTick = nowTick;
    if (app->musicInterface != nullptr)
        app->musicInterface->FadeSongOut(1, true, 0.004);
    if (angels.empty())
        sounds.Play(BoardSound::GAMEOVER);
    SyncVillageWithHealth();
}

// Returns true only if the monster was dead and has been paid for and removed, so a caller going
// through the list must then stay on the same index.
bool Board::ResolveMonsterDeath(int index)
{
    if (index < 0 || index >= static_cast<int>(monsters.size()))
        return false;
    const Monster& m = monsters[static_cast<size_t>(index)];
    if (m.damage < m.life)
        return false;
    sounds.Play(NthSound(BoardSound::DEATH1, CrtRand() % 3));
    // The reward and the popup's position are read first, because KillMonster erases the monster
    // and its record.
    const int reward = m.monsterType->reward + waveKillBonus;
    if (index < static_cast<int>(monsterPositions.size())) {
        const MonsterPosition& record = monsterPositions[static_cast<size_t>(index)];
        AddScorePopup(reward, record.x, record.y);
        // The tutorial's last monster at its bonus lesson drops a brake bonus, however it died.
        if (TutorialForcesDrop())
            SpawnBonusDrop(BONUS_BRAKE_MONSTERS, record);
    }
    if (tutorialMode && tutorialStep == 7)
        ++tutorialKillCount;
    money = std::min(money + reward, kMoneyCap);
    KillMonster(index, true);
    return true;
}

// The one way a monster leaves the battlefield: whatever removes it, its position record, its
// sleep particles, the knight's fight and every shot and tower aiming at it follow.
bool Board::KillMonster(int index, bool silent)
{
    if (index < 0 || index >= static_cast<int>(monsters.size())) {
        // Even a bad index checks for the wave's end if no monster is left.
        if (monsters.empty())
            CheckWaveEnd();
        return false;
    }
    const auto at = static_cast<size_t>(index);
    Monster& m = monsters[at];
    const bool hasRecord = at < monsterPositions.size();
    if (!silent && hasRecord) {
        const MonsterPosition& record = monsterPositions[at];
        AddDeathEffects(record.x, record.y - static_cast<float>(DrawLift(m)), IsBig(m.monsterType));
    }
    // The handles are stored in the monster, so its emitters are deleted before it is erased.
    app->particles.DeleteEmitter(m.sleepEmitter);
    app->particles.DeleteEmitter(m.brakeEmitter);
    if (m.holdTick != 0)
        knightFighting = 0;
    monsters.erase(monsters.begin() + index);
    if (hasRecord)
        monsterPositions.erase(monsterPositions.begin() + index);

    const int remaining = static_cast<int>(monsters.size());
    for (size_t p = 0; p < projectiles.size();) {
        Projectile& shot = projectiles[p];
        // Removing monster 3 turns a target of 5 into 4, while a shot aimed at 3 itself is dropped
        // below.
        if (shot.target > index)
            --shot.target;
        else if (shot.target == index)
            shot.target = -1;
        if (shot.target < 0 || shot.target >= remaining) {
            if (shot.kind == TOWER_BRAKE)
                app->particles.DeleteEmitter(shot.emitter);
            projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(p));
            continue;
        }
        ++p;
    }
    // Towers keep standing without a target, so they only lose it or have it moved down by one.
    for (Tower& tower : towers) {
        if (tower.target == index)
            tower.target = -1;
        else if (tower.target > index)
            --tower.target;
        if (tower.target >= remaining)
            tower.target = -1;
    }

    if (monsters.empty())
        CheckWaveEnd();
    return true;
}

// Moves the lightning on by one frame per call, and the damage falls when the last frame has been
// shown. Without the picture the frame count is 1, so the strike falls on the first call.
void Board::StrikeDoomedMonsters()
{
    ++lightningFrame;
    const int cels = IMAGE_LIGHTNING != nullptr ? IMAGE_LIGHTNING->GetFrameCount() : 1;
    if (lightningFrame >= cels) {
        lightningFrame = 0;
        lightningActive = 0;
        const MonsterPack* pack = GetCurrentPack();
        // With no position records there is nobody to share the strike.
        if (pack != nullptr && !monsterPositions.empty()) {
            int lifeSum = 0;
            for (const PackEntry& entry : pack->entries)
                if (const MonsterType* type = FindMonsterType(entry.monsterType))
                    lifeSum += entry.count * type->startLife;
            // Ten monsters of start life 100 and five of 200 make 2000. A share of 0.5 gives 1000,
            // and with eight position records each doomed monster takes 125. The count includes
            // monsters that are not doomed, and the remainder is dropped.
            const auto total = static_cast<uint32_t>(app->monsterKillerShare * static_cast<float>(lifeSum));
            const auto share = static_cast<int32_t>(total / static_cast<uint32_t>(monsterPositions.size()));
            for (Monster& m : monsters)
                if (m.doomed)
                    m.damage += share;
        }
        for (size_t i = 0; i < monsters.size() && i < monsterPositions.size();) {
            Monster& m = monsters[i];
            if (!m.doomed) {
                ++i;
                continue;
            }
            if (m.damage < m.life) {
                const MonsterPosition& record = monsterPositions[i];
                AddHitEffect(record.x, record.y - static_cast<float>(DrawLift(m)), 0);
                ++i;
                continue;
            }
            // True means the monster was removed and the next one moved to index i, so i grows
            // only on false.
            if (!DropBonus(static_cast<int>(i)))
                ++i;
        }
        // The marks are cleared after the whole strike, so a survivor is not hit again by the next
        // one unless it is marked anew.
        for (Monster& m : monsters) {
            m.doomed = 0;
            m.struckMark = 0;
        }
    }
}

} // namespace Sexy
