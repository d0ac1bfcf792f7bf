// Tower fire: choosing a target in range and the shots in flight, with their hits,
// splashes, chains and slows.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/TowerRows.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/Random.h"
#include "services/ParticleEmitter.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Kind given to a shot that comes from no tower. It must differ from each tower kind that shoots,
// since FindShotSource denies a source to any shot carrying it, and such a tower's hits would then
// do gun damage.
constexpr int kGunShot = 6;
constexpr float kFlyingHeight = 30.0f;
// Used for gun shots, chained shots and shots whose tower is no longer found, and also when a
// tower's level has no table row.
constexpr float kShotSpeedWithoutTower = 10.0f;
// Counts the monster hit first, so a chain makes at most four jumps. The damage share in
// HitAirTower is derived from it too.
constexpr int kChainLength = 5;

bool TypeFlies(const Monster& monster) { return monster.monsterType != nullptr && monster.monsterType->flying; }

// Flying for a tower's aim: a flying type, or a walker lifted off the ground.
bool FliesForTowers(const Monster& monster) { return TypeFlies(monster) || monster.lift != 0; }

// How far above its foot point a shot aims at the monster.
float AimLift(const Monster& monster)
{
    // The two parts add up: a flying type on a raised cell with lift 12 is aimed at 42 above its
    // foot point. A walker's lift counts only while it is on a raised cell.
    return (TypeFlies(monster) ? kFlyingHeight : 0.0f) +
           (monster.onRaisedCell ? static_cast<float>(monster.lift) : 0.0f);
}

float Distance(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

} // namespace

// Finds the tower again by cell and kind, because a shot stores no index and the tower list may
// change during the flight. A result of -1 means that no tower stands behind the hit:
// ProjectileArrives then applies no tower damage and the shot flies at the default speed.
int Board::FindShotSource(const Projectile& shot) const
{
    if (shot.chained || shot.kind == kGunShot)
        return -1;
    for (size_t i = towers.size(); i-- > 0;)
        if (towers[i].cell == shot.sourceCell && towers[i].kind == shot.kind)
            return static_cast<int>(i);
    return -1;
}

// Gives each tower that is ready at most one shot per call. The shot itself does nothing yet;
// damage comes when UpdateProjectiles brings it to its end.
void Board::FireTowers()
{
    // Monsters and their positions are parallel lists, so only indices present in both may be
    // used.
    const size_t monsterCount = std::min(monsters.size(), monsterPositions.size());
    const float speedUp = timedBonuses[TIMED_SPEED_UP_TOWERS].value;
    std::vector<int> candidates;
    for (size_t i = 0; i < towers.size(); ++i) {
        Tower& tower = towers[i];
        // A tower shoots only if at least one of the three flags is set and workStartTick is zero.
        // Aura towers have no shots at all.
        if (!(tower.workStarted || tower.upgradeOrdered || tower.underConstruction) || tower.workStartTick != 0 ||
            tower.kind == TOWER_AURA)
            continue;
        // Game speed and the bonus both shorten the wait. With a fireInterval of 1000, a game
        // speed of 2 and a bonus of 0.25, it goes from 1000 to 500 to 375, and the tower fires
        // once more than 375 ticks have passed.
        float interval = static_cast<float>(tower.fireInterval) / app->gameSpeed;
        if (speedUp > 0)
            interval -= interval * speedUp;
        if (nowTick - tower.lastShotTick <= static_cast<uint32_t>(static_cast<int>(interval)))
            continue;

        const auto centreX = static_cast<float>(TowerCentreX(tower));
        const auto centreY = static_cast<float>(TowerCentreY(tower));
        candidates.clear();
        for (size_t m = 0; m < monsterCount; ++m) {
            const Monster& monster = monsters[m];
            const MonsterPosition& position = monsterPositions[m];
            if (monster.roadIndex < 0 || CellType(position.cell) == CELL_OBJECT)
                continue;
            const bool flying = FliesForTowers(monster);
            // Simple and brake towers aim at everything, air towers only at what flies or is
            // lifted, ground towers only at the rest. A lifted walker therefore changes from
            // ground targets to air targets.
            const bool aims = tower.kind == TOWER_SIMPLE || tower.kind == TOWER_BRAKE ||
                              (flying ? tower.kind == TOWER_AIR : tower.kind == TOWER_GROUND);
            // Monsters whose damage has already reached their life are left out, so no shot is
            // spent on them while they wait to be resolved. A monster exactly at the range limit
            // is out of reach.
            if (aims && Distance(position.x - centreX, position.y - centreY) < static_cast<float>(tower.range) &&
                monster.damage < monster.life)
                candidates.push_back(static_cast<int>(m));
        }
        // lastShotTick stays untouched here, so a tower that has waited without a target fires as
        // soon as one comes into range.
        if (candidates.empty())
            continue;
        // The tower stays with its target while that index is still a candidate and otherwise
        // draws a new one at random. This also guarantees that the position lookup below is within
        // bounds.
        if (std::find(candidates.begin(), candidates.end(), tower.target) == candidates.end())
            tower.target = candidates[static_cast<size_t>(GetNextRandom()) % candidates.size()];
        const MonsterPosition& aim = monsterPositions[static_cast<size_t>(tower.target)];

        BoardSound shot = BoardSound::SHOOT_SIMPLE1;
        if (tower.kind == TOWER_GROUND) {
            tower.animating = 1;
            tower.animFrame = 0;
            GroundFireEffect fire{centreX, centreY, aim.x, aim.y, 0, 0};
            fire.angle = GetMotionAngle(fire.x, fire.y, fire.aimX, fire.aimY, *this);
            groundFireEffects.push_back(fire);
            shot = BoardSound::SHOOT_GROUND1;
        } else if (tower.kind == TOWER_BRAKE) {
            tower.animating = 1;
            tower.animFrame = 0;
            shot = BoardSound::SHOOT_BRAKE1;
        } else if (tower.kind == TOWER_AIR) {
            shot = BoardSound::SHOOT_AIR1;
        }
        sounds.Play(NthSound(shot, CrtRand() % 3));
        tower.lastShotTick = nowTick;
        CreateProjectile(static_cast<int>(i), tower.target, aim.cell, tower.cell, false);
    }
}

// A negative towerIndex makes a gun shot. The path holds the target's cell at the time of firing,
// so the shot flies to that cell even if the monster walks on, while the hit still goes to the
// monster at targetIndex. Appending can move the list, so references into projectiles don't
// survive this call.
void Board::CreateProjectile(int towerIndex, int targetIndex, int targetCell, int startCell, bool chained)
{
    Projectile shot;
    shot.chained = chained ? 1 : 0;
    shot.kind = towerIndex < 0 ? kGunShot : towers[static_cast<size_t>(towerIndex)].kind;
    shot.target = targetIndex;
    shot.sourceCell = startCell;
    shot.path = {startCell, targetCell};
    projectiles.push_back(std::move(shot));
}

// Moves each shot along its current leg, marks the cell where it is to be drawn, and then resolves
// monsters that have taken enough damage. A call in which a shot arrives ends early, at that shot.
void Board::UpdateProjectiles()
{
    std::fill(projectileLayer.begin(), projectileLayer.end(), 0);
    const int cellCount = static_cast<int>(projectileLayer.size());
    for (size_t i = 0; i < projectiles.size();) {
        Projectile& shot = projectiles[i];
        if (shot.path.size() < 2) {
            ++i;
            continue;
        }
        const int source = FindShotSource(shot);
        // A leg is over once the distance covered exceeds its length. A new shot has to meet this
        // condition too, as its first leg is laid out in this block. On a two-cell path, segment 1
        // is the flight and segment 2 means arrival.
        if (shot.walk.straightLength < shot.walk.straightDistance) {
            shot.segment += 1;
            // The target is an index that may have run past the end since the shot was fired. The
            // emitter goes first, because the handle is lost with the entry, and i stays put since
            // the next shot slides into this place.
            if (shot.target < 0 || shot.target >= static_cast<int>(monsters.size()) ||
                shot.target >= static_cast<int>(monsterPositions.size())) {
                app->particles.DeleteEmitter(shot.emitter);
                projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (shot.segment >= static_cast<int>(shot.path.size())) {
                // Arrival can erase this shot and append chained ones, which leaves the reference
                // and the loop index stale, so the update stops. The remaining shots and the death
                // pass wait for the next call.
                ProjectileArrives(i, source);
                return;
            }
            const Monster& target = monsters[static_cast<size_t>(shot.target)];
            const float raised = target.onRaisedCell ? static_cast<float>(target.lift) : 0.0f;
            if (shot.segment == 1) {
                shot.walk.p0x = static_cast<float>(CellCenterX(shot.path[0]));
                shot.walk.p0y = static_cast<float>(CellCenterY(shot.path[0]));
                if (shot.kind == TOWER_BRAKE)
                    shot.emitter = app->particles.Spawn("media/particles/particle_bubbles.psi",
                                                        app->particleImage.get(), shot.walk.p0x, shot.walk.p0y);
                // A chained shot starts at a monster instead of a tower, so its start is lifted to
                // flying height like its end.
                if (shot.chained && TypeFlies(target))
                    shot.walk.p0y -= kFlyingHeight;
                shot.walk.p0y -= raised;
            } else {
                // A later leg starts from where the shot was last placed, which avoids a jump on
                // the screen.
                shot.walk.p0x = shot.walk.posX;
                shot.walk.p0y = shot.walk.posY;
            }
            const int cell = shot.path[static_cast<size_t>(shot.segment)];
            // On a map 20 columns wide with cells of 40, cell 45 is column 5, row 2, so the leg
            // ends at x 200, y 80, or y 50 for a flying target.
            shot.walk.p1x = static_cast<float>((cell % mapColumns) * cellSize);
            shot.walk.p1y = static_cast<float>((cell / mapColumns) * cellSize) -
                            (TypeFlies(target) ? kFlyingHeight : 0.0f) - raised;
            shot.walk.straightX = shot.walk.p1x - shot.walk.p0x;
            shot.walk.straightY = shot.walk.p1y - shot.walk.p0y;
            shot.walk.straightLength = Distance(shot.walk.straightX, shot.walk.straightY);
            shot.walk.straightDistance = 0;
        }
        // A leg of zero length would divide by zero, so it counts as complete and puts the shot at
        // its end point. Otherwise the share stays between 0 and 1, because an overrun leg has
        // been replaced above.
        const float along = shot.walk.straightLength > 0 ? shot.walk.straightDistance / shot.walk.straightLength : 1.0f;
        shot.walk.posX = shot.walk.p0x + along * shot.walk.straightX;
        shot.walk.posY = shot.walk.p0y + along * shot.walk.straightY;
        // Three rows lower, so that a shot is drawn in front of the units around it.
        const int layer = static_cast<int>(shot.walk.posX) / cellSize +
                          (static_cast<int>(shot.walk.posY) / cellSize + 3) * mapColumns;
        // A shot outside the map marks nothing in the layer and keeps its previous layerCell.
        if (layer > 0 && layer < cellCount) {
            projectileLayer[static_cast<size_t>(layer)] = LAYER_PROJECTILE;
            shot.layerCell = layer;
        }
        float speed = kShotSpeedWithoutTower;
        if (source >= 0) {
            const Tower& tower = towers[static_cast<size_t>(source)];
            // Brake towers have a table of their own, which is tried only when no shooting row is
            // found.
            if (const TowerLevelRow* row = FindShootingRow(towerTables, tower.kind, tower.level))
                speed = static_cast<float>(row->projectileSpeed);
            else if (const BrakeLevelRow* brake = RowAt(towerTables.brake, tower.level);
                     brake != nullptr && tower.kind == TOWER_BRAKE)
                speed = static_cast<float>(brake->projectileSpeed);
        }
        shot.walk.straightDistance += app->gameSpeed * speed;
        ++i;
    }
    // Splash and chain hits only add damage; the deaths they cause are settled here. After a true
    // result m is not advanced, so the same index is checked again.
    for (int m = 0; m < static_cast<int>(monsters.size());)
        if (!ResolveMonsterDeath(m))
            ++m;
}

// Applies the direct hit, then the extra effect of the tower's kind. The caller must have checked
// that the target index is valid in both monster lists. shotIndex stays valid throughout the hits,
// as chained shots are appended behind it.
void Board::ProjectileArrives(size_t shotIndex, int source)
{
    // Hits may add chained shots, so the shot is read before any of them.
    const Projectile shot = projectiles[shotIndex];
    const auto t = static_cast<size_t>(shot.target);
    Monster& target = monsters[t];
    // Without a source only a gun shot does damage, as a share of the starting life: 0.5 of 200 is
    // 100. A chained shot adds none, because HitAirTower charged it at the moment of the jump.
    if (source < 0) {
        if (shot.kind == kGunShot)
            target.damage += static_cast<int32_t>(app->gunDamageShare * static_cast<float>(target.startLife));
    } else {
        const Tower& tower = towers[static_cast<size_t>(source)];
        auto damage = static_cast<float>(tower.damage);
        const float strength = timedBonuses[TIMED_STRENGTH_UP_TOWERS].value;
        // A damage of 40 with a bonus of 0.25 becomes 50. The bonus covers only the direct hit;
        // splash and chain damage use the tower's plain splashDamage.
        if (strength > 0)
            damage += damage * strength;
        target.damage += static_cast<int32_t>(damage);
        switch (tower.kind) {
        case TOWER_SIMPLE:
            HitSimpleTower(source, shot.target);
            break;
        case TOWER_GROUND:
            HitGroundTower(source, shot.target);
            break;
        case TOWER_AIR:
            HitAirTower(source, shot.target);
            break;
        case TOWER_BRAKE:
            // A slow from a higher tower level is kept, while an equal or higher one replaces it
            // and restarts its time. A slowPercent of 30 gives a speed factor of 0.7.
            if (const BrakeLevelRow* row = RowAt(towerTables.brake, tower.level);
                row != nullptr && tower.level >= target.slowValue) {
                target.speedFactor = static_cast<float>(100 - row->slowPercent) / 100.0f;
                target.slowEndTick = nowTick + static_cast<uint32_t>(row->slowDurationMs);
                target.slowValue = tower.level;
            }
            HitBrakeTower(source, shot.target);
            break;
        default:
            break;
        }
    }

    Monster& hit = monsters[t];
    // A kill leaves through DropBonus, so the hit effect and the shot removal below are reached
    // only when the target survives.
    if (hit.damage >= hit.life) {
        DropBonus(shot.target);
        return;
    }
    const MonsterPosition& position = monsterPositions[t];
    const float lift = AimLift(hit);
    AddHitEffect(position.x, position.y - lift, shot.kind);
    if (shot.kind == TOWER_AIR && lift > 0)
        app->particles.Spawn("media/particles/particle_lightning.psi", app->particleImage.get(), position.x,
                             position.y - lift);
    app->particles.DeleteEmitter(projectiles[shotIndex].emitter);
    projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(shotIndex));
}

// Adds splash damage to the monsters around the target, which is skipped because it has already
// taken the direct hit. Flying and walking neighbours are both affected.
void Board::HitSimpleTower(int towerIndex, int targetIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const TowerLevelRow* row = FindShootingRow(towerTables, tower.kind, tower.level);
    if (tower.splashDamage < 1 || row == nullptr)
        return;
    const MonsterPosition& centre = monsterPositions[static_cast<size_t>(targetIndex)];
    const size_t count = std::min(monsters.size(), monsterPositions.size());
    for (size_t o = 0; o < count; ++o) {
        if (static_cast<int>(o) == targetIndex)
            continue;
        const Monster& other = monsters[o];
        const MonsterPosition& position = monsterPositions[o];
        // The neighbour's aim height enters the distance, so a flyer whose foot point is level
        // with the target's is already 30 away.
        if (Distance(position.x - centre.x, position.y - centre.y - AimLift(other)) <
            static_cast<float>(row->splashRadius))
            monsters[o].damage += tower.splashDamage;
    }
}

void Board::HitGroundTower(int towerIndex, int targetIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const MonsterPosition& centre = monsterPositions[static_cast<size_t>(targetIndex)];
    // The splash picture is centred on the target's foot point and comes before the damage check,
    // so it also appears for a tower without splash damage.
    if (IMAGE_SPLASH != nullptr)
        splashEffects.push_back(SpriteEffect{static_cast<int32_t>(centre.x) - IMAGE_SPLASH->GetFrameWidth() / 2,
                                             static_cast<int32_t>(centre.y) - IMAGE_SPLASH->GetFrameHeight() / 2, 0, 0,
                                             1});
    const TowerLevelRow* row = FindShootingRow(towerTables, tower.kind, tower.level);
    if (tower.splashDamage < 1 || row == nullptr)
        return;
    const size_t count = std::min(monsters.size(), monsterPositions.size());
    for (size_t o = 0; o < count; ++o) {
        Monster& other = monsters[o];
        const MonsterPosition& position = monsterPositions[o];
        // Only walkers that are not lifted take this splash, in line with what a ground tower may
        // aim at.
        if (static_cast<int>(o) != targetIndex && !TypeFlies(other) && other.lift <= 0 &&
            Distance(position.x - centre.x, position.y - centre.y) < static_cast<float>(row->splashRadius))
            other.damage += tower.splashDamage;
    }
}

// Lets the lightning jump from monster to monster. Damage is charged at once for each jump, and
// the chained shots created along the way only show it.
void Board::HitAirTower(int towerIndex, int targetIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const TowerLevelRow* row = FindShootingRow(towerTables, tower.kind, tower.level);
    if (tower.splashDamage <= 0 || row == nullptr)
        return;
    const int splashDamage = tower.splashDamage;
    const auto radius = static_cast<float>(row->splashRadius);
    const int count = static_cast<int>(std::min(monsters.size(), monsterPositions.size()));
    std::vector<int> chain{targetIndex};
    int current = targetIndex;
    bool jumped = true;
    while (jumped && static_cast<int>(chain.size()) < kChainLength) {
        jumped = false;
        const MonsterPosition& from = monsterPositions[static_cast<size_t>(current)];
        // The first match in list order is taken, not the nearest. Range is measured from the
        // latest link, so a chain can reach beyond one radius from the first target.
        for (int o = 0; o < count; ++o) {
            const MonsterPosition& position = monsterPositions[static_cast<size_t>(o)];
            if (o == current || !FliesForTowers(monsters[static_cast<size_t>(o)]) ||
                Distance(position.x - from.x, position.y - from.y) >= radius ||
                std::find(chain.begin(), chain.end(), o) != chain.end())
                continue;
            const int n = static_cast<int>(chain.size());
            // The share falls with each jump. With a splashDamage of 20, n runs from 1 to 4 and
            // the hits are 20, 15, 10 and 5.
            monsters[static_cast<size_t>(o)].damage += static_cast<int32_t>(
                static_cast<float>(splashDamage) * static_cast<float>(kChainLength - n) * 25.0f / 100.0f);
            // This must come before the push_back, while chain.back() is still the previous link;
            // afterwards the shot would start and end in the same cell.
            CreateProjectile(towerIndex, o, position.cell, monsterPositions[static_cast<size_t>(chain.back())].cell,
                             true);
            chain.push_back(o);
            current = o;
            jumped = true;
            break;
        }
    }
}

// Spreads a weaker or shorter slow, as the table row sets it, only if the tower's level has an
// area slow of at least 1 percent.
void Board::HitBrakeTower(int towerIndex, int targetIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const BrakeLevelRow* row = RowAt(towerTables.brake, tower.level);
    if (row == nullptr || row->areaSlowPercent < 1)
        return;
    const MonsterPosition& centre = monsterPositions[static_cast<size_t>(targetIndex)];
    const size_t count = std::min(monsters.size(), monsterPositions.size());
    for (size_t o = 0; o < count; ++o) {
        Monster& other = monsters[o];
        const MonsterPosition& position = monsterPositions[o];
        const float dy = position.y - centre.y - (TypeFlies(other) ? 0.0f : kFlyingHeight);
        // The target keeps the direct slow it has just received, and a neighbour slowed by a
        // higher tower level keeps that one.
        if (static_cast<int>(o) == targetIndex || other.slowValue > tower.level ||
            Distance(position.x - centre.x, dy) >= static_cast<float>(row->areaSlowRadius))
            continue;
        other.speedFactor = static_cast<float>(100 - row->areaSlowPercent) / 100.0f;
        other.slowEndTick = nowTick + static_cast<uint32_t>(row->areaSlowDurationMs);
        other.slowValue = tower.level;
    }
}

// Draws the shots that UpdateProjectiles assigned to this cell. Shots with a coordinate of zero or
// less are left out.
void Board::DrawProjectile(Graphics* g, int cell)
{
    const bool is3D = app->Is3DEnabled();
    for (Projectile& shot : projectiles) {
        if (shot.layerCell != cell || !(shot.walk.posX > 0 && shot.walk.posY > 0))
            continue;
        const float angle = GetAngleBetweenPoints(shot.walk.p0x, shot.walk.p0y, shot.walk.p1x, shot.walk.p1y);
        // The angle is turned the other way round and converted to radians: 90 degrees becomes
        // 270, about 4.71.
        const double rotation = static_cast<double>((360.0f - angle) * degToRad);
        switch (shot.kind) {
        case TOWER_SIMPLE:
            if (IMAGE_BULLET != nullptr)
                g->DrawRotatedImage(IMAGE_BULLET, shot.walk.posX, shot.walk.posY, rotation);
            break;
        case TOWER_AIR:
            // The frame count is checked because it is the divisor below. A new random frame on
            // each draw makes the bolt flicker.
            if (IMAGE_LIGHTNING != nullptr && IMAGE_LIGHTNING->GetFrameCount() > 0) {
                const Rect cel = IMAGE_LIGHTNING->GetFrameRect(CrtRand() % IMAGE_LIGHTNING->GetFrameCount());
                const float half = Distance(shot.walk.p1x - shot.walk.p0x, shot.walk.p1y - shot.walk.p0y) * 0.5f;
                // For a flight of 200 and a frame of 50 by 100, half is 100 and the ratios are 2
                // and 1. The larger one wins, and the frame's height becomes 200, the full
                // distance.
                const float scale =
                    std::max(half / static_cast<float>(cel.width), half / static_cast<float>(cel.height));
                Transform2D bolt;
                bolt.Scale(scale, scale);
                bolt.Rotate(rotation);
                // Centred between the tower and its aim, the bolt spans the whole way.
                const float middleX = (shot.walk.p0x + shot.walk.p1x) / 2;
                const float middleY = (shot.walk.p0y + shot.walk.p1y) / 2;
                if (is3D)
                    g->DrawImageTransformedSmooth(IMAGE_LIGHTNING, bolt, middleX, middleY, cel);
                else
                    g->DrawImageTransformed(IMAGE_LIGHTNING, bolt, middleX, middleY, cel);
            }
            break;
        case TOWER_BRAKE:
            // No image is drawn for a brake shot; its bubble emitter is moved along instead,
            // provided the handle still resolves.
            if (ParticleEmitter* emitter = app->particles.Resolve(shot.emitter))
                emitter->SetPosition(shot.walk.posX, shot.walk.posY);
            break;
        // Takes the kinds without a case of their own, ground tower shots among them.
        default:
            if (IMAGE_CANNON_BALL == nullptr)
                break;
            // In 3D the ball is placed at fractional positions; otherwise they are cut to whole
            // pixels.
            if (is3D)
                g->DrawImageAtFloat(IMAGE_CANNON_BALL, shot.walk.posX, shot.walk.posY);
            else
                g->DrawImage(IMAGE_CANNON_BALL, static_cast<int>(shot.walk.posX), static_cast<int>(shot.walk.posY));
            break;
        }
    }
}

} // namespace Sexy
