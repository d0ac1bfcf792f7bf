// The village's people: villager groups on the road, girls on their waypoint chains,
// the spots that show the village's health, angels and the village alarm.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/BoardGeometry.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/MusicInterface.h"
#include "framework/Random.h"
#include "services/LogFile.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// The level song comes back only if the alarm song began more than this many milliseconds before
// the monsters leave.
constexpr uint32_t kAlarmMusicHold = 6000;
constexpr uint32_t kGirlSpawnInterval = 4000;
// The counter is also a lift in pixels: DrawVillager raises the cloud and the villager by it, so
// 30 is the greatest height.
constexpr int kMaxCloudCounter = 30;
// Used both to wrap the walking frame and to find a direction's frames in
// GetDirectionFrameOffset16, so it has to fit the layout of the girl picture.
constexpr int kWalkFramesPerDirection = 19;
constexpr int kWandererStops = 50;
constexpr int kTalkExtraWait = 2000;
// The map cell where the tutorial waits for a villager; it is also the target of the hero jobs
// issued when the halt ends.
constexpr int kTutorialVillagerCell = 329;
constexpr int kLevelSong = 0;
constexpr int kAlarmSong = 1;
constexpr double kSongFadeOut = 0.004;
constexpr double kSongFadeIn = 0.002;

// Left and right name the side on which the partner stands: a girl whose neighbour is in the next
// cell to the right gets GIRL_TALKING_RIGHT.
enum GirlState { GIRL_WALKING = 0, GIRL_TALKING_LEFT = 1, GIRL_TALKING_RIGHT = 2, GIRL_CHEERING = 3 };

// The result is at least 1, even for a missing image, so callers can take a remainder by it.
int FrameCountOf(const Image* image) { return image != nullptr ? std::max(1, image->GetFrameCount()) : 1; }

} // namespace

// ---- The village on its spots ----

void Board::SyncVillageWithHealth()
{
    const LevelRecord* level = GetCurrentLevel();
    // Also keeps the division below from a divisor of zero.
    if (level == nullptr || level->healthPerPerson <= 0)
        return;
    std::vector<MapSpot>& spots = app->levelMap.spots;
    // With 10 health per person, a health of 25 shows 2 people. A health of 3 would round down to
    // 0, so the next test raises it to 1 while the village still lives.
    int target = health / level->healthPerPerson;
    if (target == 0 && health > 0)
        target = 1;
    target = std::min(target, static_cast<int>(spots.size()));
    // A girl out walking has left her spot empty, so she is counted with the filled spots;
    // otherwise a second person would appear in her place.
    const int standing = static_cast<int>(girls.size()) +
                         static_cast<int>(std::count_if(spots.begin(), spots.end(),
                                                        [](const MapSpot& spot) { return spot.empty == 0; }));

    for (int missing = target - standing; missing > 0; --missing) {
        const auto free = std::find_if(spots.begin(), spots.end(), [](const MapSpot& spot) { return spot.empty; });
        if (free == spots.end())
            break;
        free->empty = 0;
    }
    // People are taken from filled spots. Walking girls are left alone, so the loop ends early if
    // the remaining people are all out walking.
    for (int surplus = standing - target; surplus > 0; --surplus) {
        const auto taken = std::find_if(spots.begin(), spots.end(), [](const MapSpot& spot) { return !spot.empty; });
        if (taken == spots.end())
            break;
        taken->empty = 1;
        // Outside a running game the spots are adjusted without an angel or a sound.
        if (inGame) {
            angels.push_back(Angel{taken->x, taken->y, 0});
            app->PlaySound(SOUND_KILL);
        }
    }
}

void Board::UpdateAngels()
{
    if (IMAGE_ANGEL == nullptr)
        return;
    // An angel climbs a quarter of its picture's height per update and is gone after its last
    // frame.
    const int rise = IMAGE_ANGEL->GetHeight() / 4;
    const int frames = IMAGE_ANGEL->GetFrameCount();
    for (size_t i = 0; i < angels.size(); ++i) {
        angels[i].y -= rise;
        if (++angels[i].frame < frames)
            continue;
        angels.erase(angels.begin() + static_cast<std::ptrdiff_t>(i));
        // The sounds for a won or lost level wait here until the last angel has left.
        if (angels.empty()) {
            if (levelWonTick != 0 || finalStoryShown) {
                sounds.Play(BoardSound::WIN);
                if (finalStoryShown)
                    SetPaused(true);
            }
            if (levelLostTick != 0 || gameOver)
                sounds.Play(BoardSound::GAMEOVER);
            SyncVillageWithHealth();
        }
        // Erasing has shifted the list, so the pass ends here; the angels behind this one move on
        // with the next call.
        return;
    }
}

// ---- Villagers on the road ----

void Board::SpawnVillagerGroup()
{
    const LevelRecord* level = GetCurrentLevel();
    // No group is sent once the last wave has been reached.
    if (level == nullptr || currentWaveIndex >= GetWaveCount())
        return;
    for (int i = 0; i < level->villagersPerGroup; ++i) {
        Villager villager;
        // A random first frame from 0 to 8 keeps the group from walking in step.
        villager.frame = CrtRand() % 9;
        villager.lastFrameTick = nowTick;
        // The first villager sets off at once. The others keep the index a new Villager has, and
        // UpdateVillagersMain releases those below 0 one at a time.
        if (i == 0)
            villager.roadIndex = 0;
        villagers.push_back(villager);
    }
    // The whole group shares these clocks: one for the next release, one for the delay before its
    // halt, and one for the halt itself, which is not running yet.
    villagerReleaseTick = nowTick;
    villagerGroupStartTick = nowTick;
    villagerHaltTick = 0;
}

// The road is split into thirds by cell index. On a road of 30 cells, indices up to 9 use the
// first factor, 10 to 19 the second and the rest the third. The villager index must be valid.
float Board::GetVillagerSpeedFactor(int villagerIndex) const
{
    const int length = static_cast<int>(app->levelMap.roadPath.size());
    const int roadIndex = villagers[static_cast<size_t>(villagerIndex)].roadIndex;
    if (roadIndex < length / 3)
        return app->roadSpeedFactor1;
    if (roadIndex < 2 * length / 3)
        return app->roadSpeedFactor2;
    return app->roadSpeedFactor3;
}

// Releases, halts and moves the villagers along the road. It leaves positions and curveStep
// behind, from which UpdateVillagers builds the draw records and StepVillagers picks the
// animation.
void Board::UpdateVillagersMain()
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int length = static_cast<int>(road.size());
    const LevelRecord* level = GetCurrentLevel();
    if (length < 2 || level == nullptr)
        return;
    const auto centreX = [&](int index) { return static_cast<float>(CellCenterX(road[static_cast<size_t>(index)])); };
    const auto centreY = [&](int index) { return static_cast<float>(CellCenterY(road[static_cast<size_t>(index)])); };
    const auto isGap = [&](int index) { return CellType(road[static_cast<size_t>(index)]) == CELL_ROAD_GAP; };
    // The interval shrinks as the game runs faster: 1000 ms at double speed becomes 500.
    const uint32_t releaseInterval =
        static_cast<uint32_t>(std::lround(static_cast<float>(level->villagerReleaseInterval) / app->gameSpeed));
    const TimedBonus& speedUp = timedBonuses[TIMED_SPEED_UP_HERO];

    // Limits a call to one release, so that villagers do not set off on top of each other.
    bool released = false;
    // The index is advanced inside the body, because an arriving villager is erased and the next
    // one moves into his place.
    for (size_t i = 0; i < villagers.size();) {
        Villager& villager = villagers[i];
        CurveWalk& walk = villager.walk;
        if (villager.roadIndex < 0) {
            if (!released && nowTick - villagerReleaseTick > releaseInterval) {
                villagerReleaseTick = nowTick;
                villager.roadIndex = 0;
                released = true;
            }
            ++i;
            continue;
        }

        if (villagerGroupStartTick != 0 &&
            nowTick - villagerGroupStartTick > static_cast<uint32_t>(level->groupHaltDelay)) {
            // Clearing the start tick makes the halt happen once per group.
            villagerGroupStartTick = 0;
            villagerHaltTick = nowTick;
        }

        // A leg ends either on its straight part or at the end of its curve, depending on which of
        // the two step calls below moved the villager.
        if (walk.straightDistance > walk.straightLength || walk.curveT >= 1) {
            ++villager.roadIndex;
            // A road that ends in a gap lets the villager arrive instead of walking past its end.
            if (villager.roadIndex < length && isGap(villager.roadIndex))
                ++villager.roadIndex;
            if (villager.roadIndex >= length) {
                // An arrival adds one to both health values, and SyncVillageWithHealth then shows
                // it on the spots.
                ++health;
                ++healthBase;
                villagers.erase(villagers.begin() + static_cast<std::ptrdiff_t>(i));
                // The draw record with the same index goes too, because drawing pairs records and
                // villagers by index.
                if (i < villagerDrawRecords.size())
                    villagerDrawRecords.erase(villagerDrawRecords.begin() + static_cast<std::ptrdiff_t>(i));
                SyncVillageWithHealth();
                continue;
            }
            const int index = villager.roadIndex;
            // The first leg, and one that follows a gap, start from the centre of the cell before.
            // With a gap at index 7 the villager is set on cell 7 and walks to 8. Other legs start
            // where he stands, which keeps the path smooth.
            if (index == 1 || isGap(index - 1)) {
                walk.posX = centreX(index - 1);
                walk.posY = centreY(index - 1);
            }
            walk.BeginLeg(walk.posX, walk.posY, centreX(index), centreY(index));
            // The same condition chooses StepCurve further down; the two must agree, or a curve
            // would be walked that was never aimed.
            if (index + 1 < length && !isGap(index + 1))
                walk.AimCurveAt(centreX(index + 1), centreY(index + 1));
        }

        float speed = GetVillagerSpeedFactor(static_cast<int>(i)) * level->villagerSpeed * app->gameSpeed;
        // The bonus fades evenly over its duration. With a value of 1 and a duration of 10000 ms,
        // 0.75 is left after 2500 ms, so the speed is multiplied by 1.75.
        if (speedUp.value > 0 && speedUp.duration > 0)
            speed += speed * (speedUp.value - static_cast<float>(nowTick - speedUp.startTick) * speedUp.value /
                                                  static_cast<float>(speedUp.duration));

        const float span = walk.straightLength + walk.curveLength;
        // Turns the speed into a share of the leg, so long and short legs are walked at the same
        // pace. A leg without length counts as one whole step.
        const float step = span > 0 ? speed / span : 1.0f;
        if (villagerHaltTick != 0 && !villager.helpDone) {
            // Besides the alarm time, the halt waits for frame 0, so the jump animation is not cut
            // off in the middle.
            if (nowTick - villagerHaltTick < static_cast<uint32_t>(app->girlAlarmTime) || villager.frame != 0) {
                // The step is still nonzero only at the moment the villager stops, so the cry for
                // help sounds once for him.
                if (walk.curveStep != 0)
                    app->PlaySound(SOUND_HELP);
                // A step of 0 is the mark of a halted villager, which the animation and drawing
                // methods test.
                walk.curveStep = 0;
            } else {
                // The first villager to finish ends the halt for all. Setting helpDone on everyone
                // stops them from being halted again by a later alarm.
                villagerHaltTick = 0;
                for (Villager& other : villagers)
                    other.helpDone = 1;
                // In the tutorial one hero job is issued per villager on the road.
                if (tutorialMode && (tutorialStep == 0 || tutorialStep == 17))
                    for (size_t v = 0; v < villagers.size(); ++v)
                        IssueHeroJob(kTutorialVillagerCell, 4, 0, 0);
                walk.curveStep = step;
            }
        } else {
            walk.curveStep = step;
        }

        const int index = villager.roadIndex;
        if (index + 1 < length && !isGap(index + 1))
            walk.StepCurve();
        else
            walk.StepStraight(app->gameSpeed);
        ++i;
    }

    // The new group is added after the loop, since growing the list inside it would invalidate the
    // references held there.
    if (villagerGroupRequested) {
        SpawnVillagerGroup();
        villagerGroupRequested = 0;
    }
}

// Rebuilds the draw records and the villager cells from scratch out of the current walks. A record
// is pushed for each villager, drawn or not.
void Board::UpdateVillagers()
{
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int length = static_cast<int>(road.size());
    villagerDrawRecords.clear();
    std::fill(villagerCells.begin(), villagerCells.end(), 0);
    for (Villager& villager : villagers) {
        const CurveWalk& walk = villager.walk;
        // A villager still waiting at the road's start keeps a record, so that records and
        // villagers share their indices.
        if (!(walk.posX > 0 || walk.posY > 0) || villager.roadIndex < 0 || villager.roadIndex >= length) {
            villagerDrawRecords.push_back(VillagerDrawRecord{});
            continue;
        }
        int frame = villager.frame;
        bool mirrored = false;
        // A villager on a cloud is drawn with the idle frame, so no direction is worked out for
        // him.
        if (villager.cloudCounter == 0) {
            // The facing normally follows the curve's end point p2. On the road's last cell and on
            // aimed cells it follows p1 instead.
            const bool aimsAtCurve = villager.roadIndex < length - 1 &&
                                     CellType(road[static_cast<size_t>(villager.roadIndex)]) != CELL_ROAD_AIMED;
            if (aimsAtCurve && walk.curveStep != 0)
                GetDirectionFrameOffset16(mirrored, frame, kWalkFramesPerDirection, walk.posX, walk.posY, walk.p2x,
                                          walk.p2y);
            else if (!aimsAtCurve)
                GetDirectionFrameOffset16(mirrored, frame, kWalkFramesPerDirection, walk.posX, walk.posY, walk.p1x,
                                          walk.p1y);
        }
        const int cell = CellAt(walk.posX, walk.posY);
        const bool onMap = cell >= 0 && cell < static_cast<int>(villagerCells.size());
        if (onMap)
            villagerCells[static_cast<size_t>(cell)] = LAYER_VILLAGER;
        // TutorialVillagerArrived changes the step, so the remaining villagers of this pass no
        // longer meet the condition.
        if (tutorialMode && (tutorialStep == 0 || tutorialStep == 17) && cell == kTutorialVillagerCell)
            TutorialVillagerArrived();
        // Remembered for StepVillagers, which raises or lowers the cloud accordingly.
        villager.inCloud = onMap && CellType(cell) == CELL_RAISED;
        // Off the map the cell is -1, which matches no map cell when the drawing methods look for
        // their villagers.
        villagerDrawRecords.push_back(
            VillagerDrawRecord{onMap ? cell : -1, walk.posX, walk.posY, frame, static_cast<uint8_t>(mirrored)});
    }
}

void Board::StepVillagers()
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    const float speedUp = std::max(0.0f, timedBonuses[TIMED_SPEED_UP_HERO].value);
    const int jumpFrames = FrameCountOf(IMAGE_GIRL_JUMP);
    for (size_t i = 0; i < villagers.size(); ++i) {
        Villager& villager = villagers[i];
        // The counter moves by one per call in either direction, so the cloud rises and sinks
        // gradually instead of popping in.
        villager.cloudCounter = villager.inCloud ? std::min(kMaxCloudCounter, villager.cloudCounter + 1)
                                                 : std::max(0, villager.cloudCounter - 1);
        const bool walking = villager.walk.curveStep != 0;
        const float pace =
            GetVillagerSpeedFactor(static_cast<int>(i)) * app->gameSpeed * level->villagerSpeed * (1 + speedUp);
        // A faster walk shortens the time per frame: a unit interval of 40 at pace 2 gives 20 ms.
        // A pace of zero or less yields the largest interval, which in effect freezes the frame
        // and avoids the division.
        const uint32_t interval =
            walking ? (pace > 0 ? static_cast<uint32_t>(static_cast<float>(app->unitFrameInterval) / pace) : UINT32_MAX)
                    : static_cast<uint32_t>(app->haltedFrameInterval);
        if (nowTick - villager.lastFrameTick <= interval)
            continue;
        villager.lastFrameTick = nowTick;
        // The frame stays put until a first leg has been set. The wrap point depends on which
        // picture is shown, walking or jumping.
        if (villager.walk.straightLength > 0 && ++villager.frame >= (walking ? kWalkFramesPerDirection : jumpFrames))
            villager.frame = 0;
    }
}

// ---- The alarm ----

void Board::UpdateVillageAlarm(bool nearVillage, bool atEntrance)
{
    MusicInterface* music = app->musicInterface;
    if (!nearVillage && !atEntrance) {
        // The flags still hold the last call's state here, so this runs on the change from alarm
        // to quiet.
        if ((monsterNearVillage || monsterAtEntrance) && nowTick - alarmMusicTick > kAlarmMusicHold) {
            alarmMusicTick = 0;
            if (music != nullptr) {
                music->FadeSongOut(kAlarmSong, false, kSongFadeOut);
                music->FadeSongIn(kLevelSong, -1, kSongFadeIn, true);
            }
        }
        monsterNearVillage = monsterAtEntrance = 0;
        return;
    }
    // The alarm song starts on the change from quiet, and a nonzero tick keeps it from being
    // started again.
    if (!monsterNearVillage && !monsterAtEntrance && alarmMusicTick == 0) {
        alarmMusicTick = nowTick;
        if (music != nullptr) {
            music->FadeSongOut(kLevelSong, false, kSongFadeOut);
            music->FadeSongIn(kAlarmSong, -1, kSongFadeIn, true);
        }
    }
    // A monster at the entrance outranks one that is merely near, so the two flags are never set
    // together.
    if (!atEntrance) {
        monsterNearVillage = 1;
        monsterAtEntrance = 0;
        return;
    }
    monsterNearVillage = 0;
    // Everything below happens once, when a monster first reaches the entrance: the villagers halt
    // and the girls are sent to randomly chosen spots.
    if (monsterAtEntrance)
        return;
    monsterAtEntrance = 1;
    villagerHaltTick = nowTick;

    const std::vector<MapSpot>& spots = app->levelMap.spots;
    for (size_t i = 0; i < girls.size();) {
        Girl& girl = girls[i];
        // The old path is dropped before the search, so that the girl's stops and conversations
        // are given up along with it.
        girl.path.clear();
        girl.waypointIndex = 0;
        if (!spots.empty()) {
            const MapSpot& spot = spots[static_cast<size_t>(CrtRand()) % spots.size()];
            if (FindVillagerPath(girl, girl.cell, spot.cell)) {
                ++i;
                continue;
            }
        }
        LogMessage("Don't found path for peoples to entrance", LOG_ERROR, app->log);
        // A girl without a path leaves the list first; the sync then counts one person fewer and
        // fills a free spot if health calls for it.
        girls.erase(girls.begin() + static_cast<std::ptrdiff_t>(i));
        SyncVillageWithHealth();
    }
}

// ---- Girls ----

void Board::SpawnGirl()
{
    std::vector<MapSpot>& spots = app->levelMap.spots;
    const auto standing = [](const MapSpot& spot) { return spot.empty == 0; };
    // Zero means that the timer is off. It starts once somebody stands on a spot, and the first
    // girl leaves an interval later.
    if (girlSpawnTick == 0) {
        if (std::any_of(spots.begin(), spots.end(), standing))
            girlSpawnTick = nowTick;
        return;
    }
    // After a win the interval is ignored, so the people come out one per call.
    if (!(nowTick - girlSpawnTick > kGirlSpawnInterval || levelWonTick != 0))
        return;
    // Restarted before the alarm is checked, so a spawn blocked by monsters is put off by a whole
    // interval.
    girlSpawnTick = nowTick;
    if (monsterNearVillage || monsterAtEntrance)
        return;

    std::vector<size_t> candidates;
    for (size_t s = 0; s < spots.size(); ++s)
        if (standing(spots[s]))
            candidates.push_back(s);
    if (candidates.empty()) {
        // With nobody at home the timer is switched off; a girl who comes home switches it on
        // again in UpdateGirls.
        girlSpawnTick = 0;
        if (spots.empty())
            LogMessage("Don't found path for peoples in village", LOG_ERROR, app->log);
        return;
    }
    MapSpot& left = spots[candidates[static_cast<size_t>(CrtRand()) % candidates.size()]];
    Girl girl;
    girl.cell = left.cell;
    // Emptied before the free cells are gathered, so that list holds at least her own spot and the
    // remainder below never divides by zero. She may therefore end up back where she started.
    left.empty = 1;

    std::vector<int32_t> freeCells;
    for (const MapSpot& spot : spots)
        if (spot.empty)
            freeCells.push_back(spot.cell);
    const int finalCell = freeCells[static_cast<size_t>(CrtRand()) % freeCells.size()];

    // A fifth of the girls out walking, rounded down: 4 give a quota of 0, and 5 allow the first
    // wanderer.
    const int wandererQuota = static_cast<int>(static_cast<float>(girls.size()) * 0.2f);
    const auto wanderers = std::count_if(girls.begin(), girls.end(), [](const Girl& g) { return g.wanderer != 0; });
    girl.wanderer = wandererQuota >= 1 && wanderers < wandererQuota;
    // An ordinary girl gets 2 to 4 extra stops. The loop below counts from leg 0, so 2 extra stops
    // make three visits.
    const int extraStops = girl.wanderer ? kWandererStops : CrtRand() % 3 + 2;

    const std::vector<int32_t>& stops = app->levelMap.spawnCells;
    // A stop lasts 1 to 3 seconds, or 2 to 6 once the level is won.
    const auto waitMs = [&] { return levelWonTick != 0 ? (CrtRand() % 5 + 2) * 1000 : (CrtRand() % 3 + 1) * 1000; };
    bool found = true;
    int from = girl.cell;
    if (!stops.empty()) {
        int stop = stops[static_cast<size_t>(CrtRand()) % stops.size()];
        for (int leg = 0; found; ++leg) {
            found = FindVillagerPath(girl, from, stop);
            if (!found)
                break;
            // The newest destination is at the front of the path, so the whole route is stored
            // backwards until it is reversed below.
            girl.path.front().stop = 1;
            girl.path.front().waitMs = waitMs();
            from = stop;
            // With a single stop cell there is no other one to go on to.
            if (leg >= extraStops || stops.size() < 2)
                break;
            // Draws again until the stop differs from the present one, which relies on the list
            // holding at least two different cells.
            while (stop == from)
                stop = stops[static_cast<size_t>(CrtRand()) % stops.size()];
        }
    }
    if (found)
        found = FindVillagerPath(girl, from, finalCell);
    // A girl who cannot walk stays at home: the spot she left is filled again at once, so that
    // the people shown always match the village's health.
    if (!found) {
        SyncVillageWithHealth();
        return;
    }

    // Puts the route into walking order. Neighbouring entries for the same cell, as where two legs
    // meet, are then merged; the first of them is kept, and with it the stop mark of the earlier
    // leg.
    std::reverse(girl.path.begin(), girl.path.end());
    girl.path.erase(std::unique(girl.path.begin(), girl.path.end(),
                                [](const GirlWaypoint& a, const GirlWaypoint& b) { return a.cell == b.cell; }),
                    girl.path.end());
    if (girl.path.empty()) {
        LogMessage("Don't found path for peoples in village", LOG_ERROR, app->log);
        SyncVillageWithHealth();
        return;
    }
    // Cell 0 is treated as no cell at all; UpdateGirls likewise ignores it when it updates a
    // girl's position.
    if (girl.cell == 0) {
        LogMessage("people.iIndex in init functions not right", LOG_ERROR, app->log);
        SyncVillageWithHealth();
        return;
    }
    girls.push_back(std::move(girl));
}

// Walks the girls along their waypoints and handles their stops, conversations and return home.
// girlCells is refilled during the pass, so it holds just the girls dealt with so far.
void Board::UpdateGirls()
{
    std::fill(girlCells.begin(), girlCells.end(), 0);
    const int cellCount = static_cast<int>(girlCells.size());
    const auto mark = [&](int cell) {
        if (cell >= 0 && cell < cellCount)
            girlCells[static_cast<size_t>(cell)] = LAYER_HERO;
    };
    // Returns the waypoint a girl is at or heading for if it is still an open stop, otherwise
    // null.
    const auto stopAt = [](Girl& girl) -> GirlWaypoint* {
        if (girl.waypointIndex < 0 || girl.waypointIndex >= static_cast<int>(girl.path.size()))
            return nullptr;
        GirlWaypoint& waypoint = girl.path[static_cast<size_t>(girl.waypointIndex)];
        return waypoint.stop ? &waypoint : nullptr;
    };

    for (size_t i = 0; i < girls.size();) {
        Girl& girl = girls[i];
        CurveWalk& walk = girl.walk;
        if (girl.cell < 0) {
            ++i;
            continue;
        }
        // While a monster is near the village the girls stand still but keep their cells marked.
        if (monsterNearVillage || girl.path.size() < 2) {
            mark(girl.cell);
            ++i;
            continue;
        }

        if (walk.straightLength < walk.straightDistance) {
            if (GirlWaypoint* waypoint = stopAt(girl)) {
                if (waypoint->stopStartTick == 0) {
                    // Two girls should not wait on the same cell. The one arriving now keeps the
                    // stop; the others lose theirs and walk on.
                    for (Girl& other : girls) {
                        GirlWaypoint* theirs = &other == &girl ? nullptr : stopAt(other);
                        if (theirs != nullptr && theirs->cell == waypoint->cell) {
                            theirs->stop = 0;
                            other.state = GIRL_WALKING;
                        }
                    }
                    // Zero means that the wait has not begun, so a tick of 0 is stored as 1.
                    waypoint->stopStartTick = std::max(1u, nowTick);
                    mark(girl.cell);
                    ++i;
                    continue;
                }
                if (nowTick - waypoint->stopStartTick <= static_cast<uint32_t>(waypoint->waitMs)) {
                    mark(girl.cell);
                    if (levelWonTick != 0 && girl.state != GIRL_CHEERING) {
                        girl.state = GIRL_CHEERING;
                        girl.frame = 0;
                    } else if (girl.state == GIRL_WALKING) {
                        const int column = girl.cell % std::max(1, mapColumns);
                        const auto talkWith = [&](int cell, int herState, int theirState) {
                            // The cell is marked only if its girl came earlier in this pass, so a
                            // pair is found by whichever of the two is handled later.
                            if (cell < 0 || cell >= cellCount || girlCells[static_cast<size_t>(cell)] != LAYER_HERO)
                                return;
                            for (Girl& other : girls) {
                                GirlWaypoint* theirs = &other == &girl ? nullptr : stopAt(other);
                                if (theirs == nullptr || theirs->cell != cell)
                                    continue;
                                girl.state = herState;
                                other.state = theirState;
                                // Both girls get the same clock and wait, so they part together. A
                                // wait of 3000 ms becomes 5000 for both, counted from now.
                                waypoint->stopStartTick = theirs->stopStartTick = std::max(1u, nowTick);
                                waypoint->waitMs += kTalkExtraWait;
                                theirs->waitMs = waypoint->waitMs;
                            }
                        };
                        // In the last column the next cell number belongs to the start of the row
                        // below, so it is no neighbour.
                        if (column + 1 < mapColumns)
                            talkWith(girl.cell + 1, GIRL_TALKING_RIGHT, GIRL_TALKING_LEFT);
                        if (girl.cell > 1)
                            talkWith(girl.cell - 1, GIRL_TALKING_LEFT, GIRL_TALKING_RIGHT);
                    }
                    ++i;
                    continue;
                }
                // Closing the stop lets her go on, and it hides this waypoint from stopAt for the
                // other girls.
                waypoint->stop = 0;
                girl.state = GIRL_WALKING;
            }

            ++girl.waypointIndex;
            if (girl.waypointIndex >= static_cast<int>(girl.path.size())) {
                mark(girl.cell);
                std::vector<MapSpot>& spots = app->levelMap.spots;
                // The walk is over: she moves into the spot on her cell, provided nobody has
                // filled it.
                const auto home = std::find_if(spots.begin(), spots.end(), [&](const MapSpot& spot) {
                    return spot.cell == girl.cell && spot.empty != 0;
                });
                const bool backHome = home != spots.end();
                if (backHome) {
                    home->empty = 0;
                    if (girlSpawnTick == 0)
                        girlSpawnTick = nowTick;
                }
                // Removed before the sync below, which would otherwise count her among the walking
                // girls and fill no spot for her.
                girls.erase(girls.begin() + static_cast<std::ptrdiff_t>(i));
                // Her spot was taken meanwhile: she stands on the first free one instead.
                if (!backHome)
                    SyncVillageWithHealth();
                continue;
            }
            const int cell = girl.path[static_cast<size_t>(girl.waypointIndex)].cell;
            float fromX = walk.posX;
            float fromY = walk.posY;
            // A position of 0, 0 means she has not walked yet, so the leg starts from the centre
            // of the waypoint before. The index has just been raised, so that waypoint exists.
            if (fromX == 0 && fromY == 0) {
                const int previous = girl.path[static_cast<size_t>(girl.waypointIndex - 1)].cell;
                fromX = static_cast<float>(CellCenterX(previous));
                fromY = static_cast<float>(CellCenterY(previous));
            }
            walk.BeginLeg(fromX, fromY, static_cast<float>(CellCenterX(cell)), static_cast<float>(CellCenterY(cell)));
        }

        walk.StepStraight(app->gameSpeed * app->girlMoveSpeed * (monsterAtEntrance ? app->girlSpeedFactor : 1.0f));
        const int cell = CellAt(walk.posX, walk.posY);
        // Off the map she keeps her last valid cell, which also decides where she is drawn.
        if (cell > 0 && cell < cellCount) {
            mark(cell);
            girl.cell = cell;
        }
        ++i;
    }
}

void Board::AnimateGirls()
{
    for (Girl& girl : girls) {
        if (!(girl.walk.posX > 0 || girl.walk.posY > 0))
            continue;
        // The direction offset goes into a copy, because frame is the running counter that
        // StepGirls advances and wraps.
        girl.displayFrame = girl.frame;
        bool mirrored = false;
        if (girl.state == GIRL_WALKING)
            GetDirectionFrameOffset16(mirrored, girl.displayFrame, kWalkFramesPerDirection, girl.walk.p0x,
                                      girl.walk.p0y, girl.walk.p1x, girl.walk.p1y);
        girl.mirrored = mirrored;
    }
}

void Board::StepGirls()
{
    // The same product as in UpdateGirls, so the legs keep time with the ground covered, also
    // during an alarm.
    const float pace = app->gameSpeed * app->girlMoveSpeed * (monsterAtEntrance ? app->girlSpeedFactor : 1.0f);
    // All girls share one frame clock. A pace of zero leaves early, before the division.
    if (pace <= 0 || static_cast<float>(nowTick - girlFrameTick) <= static_cast<float>(app->unitFrameInterval) / pace)
        return;
    girlFrameTick = nowTick;
    for (Girl& girl : girls) {
        if (girl.walk.straightLength <= 0)
            continue;
        // The wrap point follows the picture that fits the state; DrawGirl takes the remainder
        // again for its own image.
        int frames = kWalkFramesPerDirection;
        if (girl.state == GIRL_CHEERING)
            frames = FrameCountOf(IMAGE_GIRL_JUMP);
        else if (girl.state == GIRL_TALKING_LEFT || girl.state == GIRL_TALKING_RIGHT)
            frames = FrameCountOf(IMAGE_GIRL_TALK1);
        if (++girl.frame >= frames)
            girl.frame = 0;
    }
}

// ---- Drawing ----

namespace {

void DrawShade(Graphics* g, bool smooth, const Transform2D& transform, float x, float y)
{
    if (IMAGE_SHADE == nullptr)
        return;
    if (smooth)
        g->DrawImageTransformedSmooth(IMAGE_SHADE, transform, x, y);
    else
        g->DrawImageTransformed(IMAGE_SHADE, transform, x, y);
}

} // namespace

// Draws the villagers whose record lies on the given cell, so the caller's order of cells decides
// who covers whom.
void Board::DrawVillager(Graphics* g, int cell)
{
    const MemoryImage* girlImage = app->girlImage.get();
    if (girlImage == nullptr)
        return;
    const int girlHeight = girlImage->GetHeight();
    // Both lengths are checked because a group added since the last UpdateVillagers has no records
    // yet.
    for (size_t i = 0; i < villagerDrawRecords.size() && i < villagers.size(); ++i) {
        const VillagerDrawRecord& record = villagerDrawRecords[i];
        if (record.cell != cell)
            continue;
        const Villager& villager = villagers[i];
        const float rx = record.x;
        const float ry = record.y;
        DrawShade(g, app->Is3DEnabled(), villagerShadowTransform, rx - static_cast<float>(halfCell) + girlHalfWidth,
                  ry + static_cast<float>(halfCell) - girlHalfHeight);
        if (villager.cloudCounter > 0 && IMAGE_CLOUD != nullptr)
            g->DrawImage(IMAGE_CLOUD, static_cast<int>(rx) - IMAGE_CLOUD->GetFrameWidth() / 2,
                         static_cast<int>(ry) - IMAGE_CLOUD->GetHeight() / 2 - villager.cloudCounter);
        const int left = static_cast<int>(rx - girlHalfWidth);
        // Three cases: walking on the ground with the directed frame, halted with the jump
        // picture, and otherwise, on a cloud or not yet under way, the idle frame raised by the
        // cloud's height.
        if (villager.roadIndex > 0 && villager.cloudCounter == 0 && villager.walk.curveStep > 0) {
            g->DrawImageFrameMirror(girlImage, left, static_cast<int>(ry) - girlHeight + halfCell, record.frame,
                                    record.mirrored != 0);
        } else if (villager.walk.curveStep == 0 && IMAGE_GIRL_JUMP != nullptr) {
            // The halted villager cheers with its own frame, whatever way it faced.
            g->DrawImageFrame(IMAGE_GIRL_JUMP, static_cast<int>(rx) - IMAGE_GIRL_JUMP->GetFrameWidth() / 2,
                              static_cast<int>(ry) - IMAGE_GIRL_JUMP->GetHeight() + halfCell,
                              villager.frame % FrameCountOf(IMAGE_GIRL_JUMP));
        } else {
            g->DrawImageFrame(girlImage, left, static_cast<int>(ry) - villager.cloudCounter - girlHeight + halfCell,
                              heroIdleFrame);
        }
    }
}

void Board::DrawVillagerAlarm(Graphics* g, int cell)
{
    const Image* alarm = app->publisherEdition == EDITION_PUBLISHER ? IMAGE_HELP_ALARM : IMAGE_HELP_ALARM_RUS;
    if (alarm == nullptr || app->girlImage == nullptr)
        return;
    const int girlHeight = app->girlImage->GetHeight();
    for (size_t i = 0; i < villagerDrawRecords.size() && i < villagers.size(); ++i) {
        const VillagerDrawRecord& record = villagerDrawRecords[i];
        // A step of 0 marks a halted villager; those who walk show no call for help.
        if (record.cell != cell || villagers[i].walk.curveStep != 0)
            continue;
        g->DrawImage(alarm, static_cast<int>(record.x) - alarm->GetFrameWidth() / 2,
                     static_cast<int>(record.y) - girlHeight - alarm->GetHeight() - villagers[i].cloudCounter);
    }
}

void Board::DrawGirl(Graphics* g, int cell)
{
    const MemoryImage* girlImage = app->girlImage.get();
    // The column count is a divisor below.
    if (girlImage == nullptr || mapColumns <= 0)
        return;
    const int girlHeight = girlImage->GetHeight();
    // The cell's top-left corner: with 20 columns and cells of 40 pixels, cell 45 lies at 200, 80.
    // It serves girls who have no position yet.
    const int cellX = cell % mapColumns * cellSize;
    const int cellY = cell / mapColumns * cellSize;
    for (const Girl& girl : girls) {
        if (girl.cell != cell)
            continue;
        const float x = girl.walk.posX;
        const float y = girl.walk.posY;
        DrawShade(g, app->Is3DEnabled(), girlShadowTransform, x - static_cast<float>(halfCell) + girlHalfWidth,
                  y + static_cast<float>(halfCell) - girlHalfHeight);
        const int girlLeft = static_cast<int>(x - girlHalfWidth);
        const int girlTop = static_cast<int>(y) - girlHeight + halfCell;
        const auto drawOther = [&](const Image* image, bool mirror) {
            if (image != nullptr)
                g->DrawImageFrameMirror(image, static_cast<int>(x) - image->GetFrameWidth() / 2,
                                        static_cast<int>(y) - image->GetHeight() + halfCell,
                                        girl.displayFrame % FrameCountOf(image), mirror);
        };
        // The start tick stays set after the wait, but by then the girl has moved to another
        // waypoint, so she is drawn walking again.
        const bool atStop = girl.waypointIndex > 0 && girl.waypointIndex < static_cast<int>(girl.path.size()) &&
                            girl.path[static_cast<size_t>(girl.waypointIndex)].stopStartTick != 0;
        // Tested first, because an alarm freezes the girls wherever they are and overrides talking
        // and cheering.
        if (monsterNearVillage) {
            g->DrawImageFrame(girlImage, girlLeft, girlTop, heroIdleFrame);
        } else if (atStop) {
            switch (girl.state) {
            case GIRL_TALKING_LEFT:
                drawOther(IMAGE_GIRL_TALK1, false);
                break;
            case GIRL_TALKING_RIGHT:
                drawOther(IMAGE_GIRL_TALK2, true);
                break;
            case GIRL_CHEERING:
                drawOther(IMAGE_GIRL_JUMP, false);
                break;
            default:
                g->DrawImageFrame(girlImage, girlLeft, girlTop, heroIdleFrame);
                break;
            }
        } else if (girl.waypointIndex > 0) {
            g->DrawImageFrameMirror(girlImage, girlLeft, girlTop, girl.displayFrame, girl.mirrored != 0);
        } else if (x == 0 && y == 0) {
            g->DrawImageFrame(girlImage, cellX - halfCell + static_cast<int>(girlHalfWidth),
                              cellY + halfCell - girlHeight, heroIdleFrame);
        } else {
            g->DrawImageFrame(girlImage, girlLeft, girlTop, heroIdleFrame);
        }
    }
}

void Board::DrawGirlAlarms(Graphics* g)
{
    // These marks belong to the near alarm; with a monster at the entrance that flag is off and
    // the girls are running.
    if (!monsterNearVillage || IMAGE_EXCLAMATION_ALARM == nullptr || app->girlImage == nullptr)
        return;
    const int girlHeight = app->girlImage->GetHeight();
    for (const Girl& girl : girls)
        g->DrawImage(IMAGE_EXCLAMATION_ALARM,
                     static_cast<int>(girl.walk.posX) - IMAGE_EXCLAMATION_ALARM->GetFrameWidth() / 2,
                     static_cast<int>(girl.walk.posY) - girlHeight - IMAGE_EXCLAMATION_ALARM->GetHeight());
}

void Board::DrawPeopleIcons(Graphics* g)
{
    if (IMAGE_PEOPLE == nullptr)
        return;
    // Filled spots are the people at home; those out walking have emptied theirs and are drawn by
    // DrawGirl.
    for (const MapSpot& spot : app->levelMap.spots)
        if (!spot.empty)
            g->DrawImageFrameMirror(IMAGE_PEOPLE, spot.x + spot.jitterX, spot.y + spot.jitterY, 0, spot.facing == 0);
}

void Board::DrawAngels(Graphics* g)
{
    if (IMAGE_ANGEL == nullptr)
        return;
    for (const Angel& angel : angels)
        DrawStripCel(g, IMAGE_ANGEL, angel.frame, angel.x, angel.y);
}

} // namespace Sexy
