/*
 * Runs levels without towers and checks that the people standing in the village agree with its
 * health while villagers arrive, are caught or monsters strike. Standing counts the people
 * actually there, and ShownFor works out how many the health should give. The long run compares
 * the board before and after single updates to tell what happened. The later tests cover the alarm
 * song and save a picture of the scene.
 */
#include "BoardRun.h"

#include "app/ResourceIds.h"
#include "services/LevelMap.h"

#include <algorithm>

namespace {

constexpr int kLevel1 = 1;

// People are held in two places, so both are added: the girls on the board, and the map spots
// whose empty is 0. Counting the spots alone would miss the girls.
int Standing(const Sexy::Board& board, const Sexy::LevelMap& map)
{
    return static_cast<int>(board.girls.size()) +
           static_cast<int>(std::count_if(map.spots.begin(), map.spots.end(),
                                          [](const Sexy::MapSpot& spot) { return spot.empty == 0; }));
}

// The number of people the village shows for its health.
int ShownFor(int health, int perPerson, int spots)
{
    // Whole shares count and a remainder is dropped. With 10 health per person, 25 gives 2; 7
    // gives 0, which the next step raises to 1, so a village with health left still shows
    // somebody.
    int target = health / perPerson;
    if (target == 0 && health > 0)
        target = 1;
    return std::min(target, spots);
}

} // namespace

TEST_F(BoardRun, TheVillageShowsOnePersonPerShareOfItsHealth)
{
    StartLevel(kLevel1);
    const int perPerson = Level().healthPerPerson;
    const int spots = static_cast<int>(app->levelMap.spots.size());
    // The case of two shares and a bit expects two people, which a map with a single spot could
    // not show.
    ASSERT_GT(spots, 1);
    struct Case {
        int health;
        int shown;
    };
    // The cases are no health, the minimum of one, an exact share, a dropped remainder and the
    // cap. With 10 per person and 6 spots, the last is 180 health, or 18 shares held to 6 people.
    for (const Case c :
         {Case{0, 0}, Case{1, 1}, Case{perPerson, 1}, Case{2 * perPerson + 1, 2}, Case{perPerson * spots * 3, spots}}) {
        board->health = c.health;
        board->SyncVillageWithHealth();
        EXPECT_EQ(Standing(*board, app->levelMap), c.shown) << "health " << c.health;
    }
}

// A level played without a tower: villagers come with the waves, some reach the village and some
// are caught, monsters take the village's health, and the people on the spots follow it.
TEST_F(BoardRun, VillagersArriveOrAreCaughtAndThePeopleFollowTheHealth)
{
    StartLevel(kLevel1);
    const int perPerson = Level().healthPerPerson;
    const int spots = static_cast<int>(app->levelMap.spots.size());
    int arrivals = 0, catches = 0, villageHits = 0, angelsSeen = 0;
    bool halted = false, girlWalked = false, alarm = false;
    for (int i = 0; i < 60000 && board->levelLostTick == 0; ++i) {
        // The counts are copied before the update, because the branches below recognise an
        // arrival, a hit or a catch by the difference that a single update makes.
        const size_t villagers = board->villagers.size();
        const size_t angels = board->angels.size();
        const int health = board->health;
        const int healthBase = board->healthBase;
        driver->Step(1, false);
        halted = halted || std::any_of(board->villagers.begin(), board->villagers.end(), [](const Sexy::Villager& v) {
                     return v.roadIndex > 0 && v.walk.curveStep == 0;
                 });
        girlWalked = girlWalked || std::any_of(board->girls.begin(), board->girls.end(),
                                               [](const Sexy::Girl& g) { return g.waypointIndex > 1; });
        alarm = alarm || board->monsterNearVillage || board->monsterAtEntrance;
        angelsSeen = std::max(angelsSeen, static_cast<int>(board->angels.size()));
        // The order of the branches matters. If health falls from 20 to 19 while a villager also
        // leaves the road, the update counts as a hit, and no angel is demanded for it.
        if (board->health == health + 1) {
            ++arrivals;
            EXPECT_EQ(board->healthBase, healthBase + 1);
            EXPECT_EQ(board->villagers.size(), villagers - 1) << "an arriving villager leaves the road";
        } else if (board->health < health) {
            ++villageHits;
        } else if (board->villagers.size() < villagers) {
            ++catches;
            EXPECT_GT(board->angels.size(), angels) << "a caught villager rises as an angel";
        }
        // Every monster at the village takes someone; once the angels have risen the village
        // shows its health again.
        if (board->angels.empty()) {
            // ASSERT ends the test at the first mismatch, which keeps one wrong count from being
            // reported again on thousands of later updates.
            ASSERT_EQ(Standing(*board, app->levelMap), ShownFor(board->health, perPerson, spots))
                << "update " << i << " health " << health << "->" << board->health << " girls " << board->girls.size()
                << " villagers " << villagers << "->" << board->villagers.size() << " angels " << board->angels.size();
        }
    }
    EXPECT_GT(arrivals + catches, 0) << "no villager ever came";
    EXPECT_TRUE(halted) << "each group halts once and calls for help";
    EXPECT_TRUE(girlWalked) << "girls walk their waypoints";
    EXPECT_TRUE(alarm);
    EXPECT_GT(villageHits, 0);
    EXPECT_GT(angelsSeen, 0);
    // This also catches a run that ended at the loop's limit of 60000 updates instead of by losing
    // the level.
    ASSERT_NE(board->levelLostTick, 0u) << "without towers the level is lost";
    EXPECT_TRUE(RunUntil([&] { return board->angels.empty(); }, 3000)) << "angels rise and are retired";
}

TEST_F(BoardRun, TheAlarmSwitchesToTheAlarmSongAndBackAfterItsHold)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    // A song counts as playing when it is listed, runs and has a volume above zero, so one that
    // has faded out to silence does not pass.
    auto playing = [&](int song) {
        for (const Sexy::SongObservation& s : driver->ObserveSongs())
            if (s.songId == song)
                return s.playing && s.volume > 0;
        return false;
    };
    ASSERT_TRUE(RunUntil([&] { return board->monsterNearVillage || board->monsterAtEntrance; }, 100000));
    // The tick is kept here because alarmMusicTick goes back to 0 when the level song returns, and
    // the length of the hold is measured from it afterwards.
    const uint32_t switched = board->alarmMusicTick;
    EXPECT_NE(switched, 0u);
    driver->Step(300, false);
    EXPECT_TRUE(playing(1)) << "the alarm song fades in";
    ASSERT_TRUE(RunUntil([&] { return board->alarmMusicTick == 0; }, 100000)) << "the level song comes back";
    EXPECT_GT(board->nowTick - switched, 6000u) << "not before the alarm song had played 6 s";
    driver->Step(600, false);
    EXPECT_TRUE(playing(0));
}

TEST_F(BoardRun, AFrameOfTheVillageWithVillagersOnTheRoadAndGirlsWalking)
{
    StartLevel(kLevel1);
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->villagers.size() >= 2 && !board->girls.empty() &&
                   std::any_of(board->villagers.begin(), board->villagers.end(),
                               [](const Sexy::Villager& v) { return v.roadIndex > 0 && v.walk.curveStep == 0; });
        },
        60000))
        << "a halted group and a walking girl";
    // This update is drawn so that the saved picture shows the state just waited for.
    driver->Step(1, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/board_village.png");
}
