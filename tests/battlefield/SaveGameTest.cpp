/*
 * Drives a real level through saving and loading and checks the result from three sides: the bytes
 * of the file, the fields of the board and the way play goes on. The board writes its state as
 * text, beginning with a header line of five numbers, and times are stored as time elapsed so that
 * they can be set against a new clock. Loading comes in two depths, the header alone or the whole
 * level, and a level that cannot be read whole must start afresh. The tests also cut, garble and
 * interrupt saves to hold the board to that.
 */
#include "FlowRun.h"

#include "framework/FileUtil.h"
#include "services/LevelMap.h"

#include <csignal>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Sexy;

namespace {

constexpr int kLevel1 = 1;

// Without a newline find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

} // namespace

// Adds to the flow fixture the two steps the tests share: filling a level with as much state as
// possible before a save, and putting the board back into play after a load.
class SaveGame : public FlowRun {
protected:
    // The start-game dialog's continue: the loaded level goes on where it was.
    void SetInGameAfterLoad()
    {
        app->FocusBoard(true);
        app->SetGamePaused(false);
        board->SetInGame(true);
    }

    // Level 1 in full swing: monsters on the road, a tower of every kind firing, heroes on
    // their jobs, one carrying a bonus, bonuses lying and in store, villagers on the road and
    // running timers.
    void MakeBusyLevel()
    {
        StartLevel(kLevel1);
        RunToFirstWave();
        ASSERT_TRUE(RunUntil([&] { return board->monsters.size() >= 6; }, 20000));
        std::vector<int32_t>& cells = app->levelMap.cellTypes;
        const auto columns = static_cast<size_t>(board->mapColumns);
        int kind = TOWER_SIMPLE;
        // Free sites beside the road, so that the monsters walk into range.
        std::vector<size_t> candidates;
        const std::vector<int32_t>& road = app->levelMap.roadPath;
        // Every third road cell offers four sites. A site is two by two cells named by its lowest
        // index, so +2 and -3 both leave one cell between site and road: +2 covers columns 2 and 3
        // on one side, -3 covers columns -3 and -2 on the other. The row offsets work the same
        // way.
        for (size_t i = 2; i < road.size(); i += 3)
            for (const long offset : {2L * static_cast<long>(columns), -3L * static_cast<long>(columns), 2L, -3L})
                candidates.push_back(static_cast<size_t>(std::max(0L, road[i] + offset)));
        for (const size_t cell : candidates) {
            // The kinds are handed out in order from TOWER_SIMPLE to TOWER_BRAKE, one to a site,
            // and the search ends once the last has its place.
            if (kind > TOWER_BRAKE)
                break;
            const size_t site[4] = {cell, cell + 1, cell + columns, cell + columns + 1};
            // The bounds are tested before any cell is read, and the order of the conditions
            // matters for that. A site in the last column is refused because cell + 1 would wrap
            // to the start of the next row.
            if (cell + columns + 1 >= cells.size() || cell % columns + 1 >= columns ||
                std::any_of(std::begin(site), std::end(site), [&](size_t c) { return cells[c] != 0; }))
                continue;
            // These marks are not zero, so a later candidate that overlaps this tower fails the
            // test for free cells.
            const int32_t marks[4] = {2, 7, 9, 10};
            for (int i = 0; i < 4; ++i)
                cells[site[i]] = marks[i];
            Tower tower;
            tower.kind = kind++;
            tower.cell = static_cast<int32_t>(cell);
            tower.active = 1;
            tower.workStarted = 1;
            board->towers.push_back(tower);
            // The board holds its own copy after push_back, so the stats are refreshed on that
            // copy and not on the local tower.
            board->RefreshTowerStats(board->towers.back());
        }
        ASSERT_EQ(board->towers.size(), 5u) << "level 1 has room for every kind";
        board->towersFromPrevWave = {board->towers[0], board->towers[2]};
        ASSERT_FALSE(board->heroes.empty());
        board->IssueHeroJob(board->towers[1].cell, 2, 0, 0);
        board->heroes.back().carriedBonus = BONUS_TIME_STOP;
        board->inventory = {BONUS_SPEED_UP_TOWERS, BONUS_BRAKE_MONSTERS, BONUS_SPEED_UP_HERO};
        board->inventoryFromPrevWave = {BONUS_SPEED_UP_TOWERS};
        // The two drops differ in cell, position, kind, age and last field, so that a mix-up
        // between entries or fields changes the saved text.
        board->bonusDrops.push_back({app->levelMap.roadPath[5], 120, 200, BONUS_MONEY, board->nowTick - 700, 1});
        board->bonusDrops.push_back({app->levelMap.roadPath[8], 180, 260, BONUS_MONSTER_KILLER, board->nowTick, 0});
        Villager walker;
        walker.roadIndex = 2;
        walker.walk.posX = 33.25f;
        walker.walk.posY = 101.5f;
        walker.cloudCounter = 3;
        board->villagers = {walker};
        board->villagersFromPrevWave = {walker, walker};
        // Value, start and duration: 1500 of the 10000 ticks have already passed.
        board->timedBonuses[TIMED_SPEED_UP_TOWERS] = {0.25f, board->nowTick - 1500, 10000};
        ASSERT_TRUE(RunUntil([&] { return !board->projectiles.empty(); }, 3000)) << "the towers fire";
        // Set only after a shot is in flight, so that this entry is not in force while the board
        // is still waiting for the towers.
        board->timedBonuses[TIMED_TIME_STOP] = {1.0f, board->nowTick - 10, 3000};
    }
};

TEST_F(SaveGame, ABusyLevelReadBackAndWrittenAgainGivesTheSameBytes)
{
    MakeBusyLevel();
    board->SaveGame();
    const std::string saved = ReadTextFile(SavePath());
    ASSERT_FALSE(saved.empty());
    // No step runs between the two writes, so the clock stands still and the file must equal the
    // text made in memory.
    EXPECT_EQ(saved, board->WriteSavedGame());
    // The header holds 1061, the level, the score, the score at the level's start and the mark for
    // resuming between levels, here 0.
    EXPECT_EQ(FirstLine(saved),
              "1061 1 " + std::to_string(board->score) + " " + std::to_string(board->scoreAtLevelStart) + " 0");
    const size_t monsters = board->monsters.size();
    const size_t projectiles = board->projectiles.size();

    board->SetInGame(false);
    // A wrong level on purpose: only the header of the save can bring the index back to 1.
    board->currentLevelIndex = 5;
    ASSERT_TRUE(board->LoadGame(false)) << Log();
    EXPECT_EQ(board->currentLevelIndex, kLevel1);
    EXPECT_EQ(board->monsters.size(), monsters);
    EXPECT_EQ(board->towers.size(), 5u);
    EXPECT_EQ(board->projectiles.size(), projectiles);
    EXPECT_EQ(board->villagersFromPrevWave.size(), 2u);
    EXPECT_EQ(board->heroes.back().carriedBonus, BONUS_TIME_STOP);
    // Saving again compares every saved field at once, also those without a check of their own
    // above. It works because timers are written as elapsed time and not as ticks of a particular
    // clock.
    board->SaveGame();
    EXPECT_EQ(ReadTextFile(SavePath()), saved) << "the same bytes again";
}

TEST_F(SaveGame, AfterLoadingTheLevelPlaysOnAndItsTimersEndWhenTheyShould)
{
    StartLevel(kLevel1);
    ASSERT_TRUE(RunUntil([&] { return !board->levelIntro && board->firstWaveTick != 0; }, 2000));
    // Lets part of the countdown pass, so that the save holds a timer that is neither fresh nor
    // finished.
    driver->Step(100, false);
    board->SaveGame();
    int untilWave = 0;
    // Counts the steps from the save to the first monster; the same count is taken again after
    // loading. The limit ends the loop should no monster ever come.
    while (board->monsters.empty() && untilWave < 100000) {
        driver->Step(1, false);
        ++untilWave;
    }
    ASSERT_FALSE(board->monsters.empty());
    const float startX = board->monsters[0].walk.posX;
    const float startY = board->monsters[0].walk.posY;

    ASSERT_TRUE(board->LoadGame(false));
    SetInGameAfterLoad();
    EXPECT_TRUE(board->monsters.empty()) << "the save was made before the first wave";
    int afterLoad = 0;
    while (board->monsters.empty() && afterLoad < 100000) {
        driver->Step(1, false);
        ++afterLoad;
    }
    // One step of leeway: if the wave came 400 steps after the save, 399 to 401 are accepted after
    // the load.
    EXPECT_NEAR(afterLoad, untilWave, 1) << "the first wave's timer runs on from where it was";

    // Monsters saved on the road keep walking.
    driver->Step(200, false);
    board->SaveGame();
    ASSERT_TRUE(board->LoadGame(false));
    SetInGameAfterLoad();
    ASSERT_FALSE(board->monsters.empty());
    // A copy, not a reference, because the steps that follow change the monster on the board.
    const Monster before = board->monsters[0];
    driver->Step(50, false);
    EXPECT_TRUE(board->monsters[0].walk.posX != before.walk.posX || board->monsters[0].walk.posY != before.walk.posY)
        << "from (" << startX << ", " << startY << ")";
}

TEST_F(SaveGame, AHandWrittenFileInTheExactFormatReadsFieldByField)
{
    StartLevel(kLevel1);
    // The map is read on its own to learn how many cells the two cell lines must hold. All are 0
    // but cell 40, where the tower further down in the file stands.
    LevelMap map;
    std::string error;
    ASSERT_TRUE(map.ReadFile("media/maps/level1.map", error)) << error;
    std::ostringstream cells;
    for (size_t i = 0; i < map.cellTypes.size(); ++i)
        cells << (i == 40 ? 2 : 0) << ' ';
    // Any registered type will do, and taking the first keeps the file free of a fixed name.
    const std::string type = app->monsterTypes.begin()->first;

    std::ostringstream file;
    // Lists open with their length: "3 0 5 2" is an inventory of three, namely 0, 5 and 2. The
    // level line ends in 1500 and 250, the time since the first and the next wave's ticks. The
    // map's cells follow the lone -1, and section names such as MONSTERS stand on lines of their
    // own before a count.
    file << "1061 1 2500 1000 0\n"
         << "INVENTORY\n"
         << "3 0 5 2\n"
         << "1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 \n"
         << "1500 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n"
         << "1 " << type << " \n"
         << "0 0 4 20 1 0 0 0 0 0 0 0 0 0 1 0 340 300 340 1200 0 14 14 14 0 1 2 0 0 0 1500 250\n"
         << "0\n0 0\n0\n0\n0 0\n0\n0\n0 0\n0\n0\n0\n0 0\n0\n-1\n"
         << cells.str() << "\n"
         << cells.str() << "\n"
         << "0\n"
         << "0\n"
         << "KNIGHT\n0 0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
         << "DRAGON\n0 0 0 EMPTY 0 0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 EMPTY 0 0 0 0\n"
         << "MONSTERS\n1\n"
         << "2 0 3 10.5 20.25 30 40 50 60 12.5 17.75 1 2 3 0.25 0.01 4 5 6 7 15 80 100 1 0 0 " << type
         << " 42 0 0 0 0\n"
         << "0\n"
         << "0\n"
         << "TOWERS\n1\n"
         << "0 0 0 0 0 0 0 1 0 0 0 30 120 900 40 400 1 -1 0 0 0 0\n"
         << "TOWERS_FROM_PREV_WAVE\n0\n"
         << "0\n"
         << "0\n"
         << "BONUSES\n1\n"
         << "90 110 130 6 1200 1\n"
         << "0.5 2000 8000\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n1 100 3000\n\n";
    std::filesystem::create_directories(folder / "user/save");
    // The stream is a temporary, so the file is closed at the end of this statement, before
    // LoadGame opens it. Binary mode keeps the newlines as written.
    std::ofstream(SavePath(), std::ios::binary) << file.str();

    ASSERT_TRUE(board->LoadGame(false)) << Log();
    // Taken after the load, since the elapsed times are set against the clock as it stands then.
    // Being unsigned, now - 1500 also matches when the clock has not yet reached 1500.
    const uint32_t now = board->nowTick;
    EXPECT_EQ(board->score, 2500);
    EXPECT_EQ(board->scoreAtLevelStart, 1000);
    EXPECT_EQ(board->inventory, (std::vector<int32_t>{0, 5, 2}));
    // The hint line has zeros at positions 1 and 24 only; the 1 at position 2 shows that the
    // values are not shifted.
    EXPECT_EQ(app->firstTimeHints[1], 0);
    EXPECT_EQ(app->firstTimeHints[24], 0);
    EXPECT_EQ(app->firstTimeHints[2], 1);
    EXPECT_EQ(app->levelScores[0], 1500);
    EXPECT_EQ(board->presentedMonsterTypes, (std::vector<std::string>{type}));
    EXPECT_EQ(board->releasedMonsterCount, 4);
    EXPECT_EQ(board->levelMonsterCount, 20);
    EXPECT_EQ(board->levelRunning, 1);
    EXPECT_EQ(board->monumentReady, 1);
    EXPECT_EQ(board->money, 340);
    EXPECT_EQ(board->displayedMoney, 300);
    EXPECT_EQ(board->moneyFromPrevWave, 340);
    EXPECT_EQ(board->displayedScore, 1200);
    EXPECT_EQ(board->health, 14);
    EXPECT_EQ(board->healthBase, 14);
    EXPECT_EQ(board->villageHitThisLevel, 1);
    EXPECT_EQ(board->currentWaveIndex, 2);
    // An elapsed time of 0 means a timer that is not running, so it stays 0 and does not become
    // the present tick.
    EXPECT_EQ(board->levelWonTick, 0u);
    EXPECT_EQ(board->firstWaveTick, now - 1500) << "an elapsed time becomes a tick of the new clock";
    EXPECT_EQ(board->nextWaveTick, now - 250);
    EXPECT_EQ(board->sunTarget, -1);
    EXPECT_EQ(app->levelMap.cellTypes[40], 2);
    ASSERT_EQ(board->monsters.size(), 1u);
    const Monster& m = board->monsters[0];
    EXPECT_EQ(m.frame, 2);
    EXPECT_EQ(m.roadIndex, 3);
    EXPECT_FLOAT_EQ(m.walk.p0x, 10.5f);
    EXPECT_FLOAT_EQ(m.walk.p0y, 20.25f);
    EXPECT_FLOAT_EQ(m.walk.posX, 12.5f);
    EXPECT_FLOAT_EQ(m.walk.straightDistance, 1);
    EXPECT_FLOAT_EQ(m.walk.curveT, 0.25f);
    EXPECT_FLOAT_EQ(m.walk.curveY, 7);
    EXPECT_EQ(m.damage, 15);
    // A life of 100 above a start life of 80 is taken as it stands.
    EXPECT_EQ(m.startLife, 80);
    EXPECT_EQ(m.life, 100);
    EXPECT_FLOAT_EQ(m.speedFactor, 1);
    EXPECT_EQ(m.monsterType->name, type);
    EXPECT_EQ(m.serial, 42);
    ASSERT_EQ(board->towers.size(), 1u);
    const Tower& t = board->towers[0];
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.damage, 30);
    EXPECT_EQ(t.range, 120);
    EXPECT_EQ(t.fireInterval, 900);
    EXPECT_EQ(t.cell, 40);
    // The tower line has 400 right after the cell, the time since its last shot.
    EXPECT_EQ(t.lastShotTick, now - 400);
    EXPECT_EQ(t.kind, TOWER_SIMPLE);
    EXPECT_EQ(t.target, -1);
    ASSERT_EQ(board->bonusDrops.size(), 1u);
    EXPECT_EQ(board->bonusDrops[0].cell, 90);
    EXPECT_EQ(board->bonusDrops[0].kind, BONUS_MONEY);
    EXPECT_EQ(board->bonusDrops[0].startTick, now - 1200);
    // Six lines of value, elapsed time and duration close the file. The first is the brake and the
    // last the time stop, so checking both ends catches a shift between them.
    EXPECT_FLOAT_EQ(board->timedBonuses[TIMED_BRAKE_MONSTERS].value, 0.5f);
    EXPECT_EQ(board->timedBonuses[TIMED_BRAKE_MONSTERS].startTick, now - 2000);
    EXPECT_EQ(board->timedBonuses[TIMED_BRAKE_MONSTERS].duration, 8000u);
    EXPECT_FLOAT_EQ(board->timedBonuses[TIMED_TIME_STOP].value, 1);
    EXPECT_EQ(board->timedBonuses[TIMED_TIME_STOP].duration, 3000u);
}

TEST_F(SaveGame, TruncatedAtEveryByteOrDamagedAtRandomItNeverContinuesHalfALevel)
{
    MakeBusyLevel();
    board->SaveGame();
    const std::string saved = ReadTextFile(SavePath());

    // Either the whole level comes back, or the saved level starts again from its header.
    const auto check = [&](const std::string& text, const std::string& what) {
        // Runs on the same board for text after text, so the state left by one round is what the
        // next one must replace.
        board->SetInGame(true);
        // A header that cannot be used is no save: nothing is read at all.
        if (!board->ReadSavedGame(text, true))
            return;
        // Asked only after the header has been read, because a damaged header may name another
        // level and Level() follows it.
        const bool miniGame = Level().name.find("minigame") != std::string::npos;
        // Success is acceptable even for damaged text, since a changed digit can still make a
        // valid save. The state must then hold together as a whole.
        if (board->ReadSavedGame(text, false)) {
            EXPECT_TRUE(board->LoadedStateIsConsistent()) << what;
            return;
        }
        // A full read of a mini-game level returns false even for a good save, so false does not
        // mean that a level was started again.
        if (miniGame)
            return;
        // What a refused level must look like: the intro running, nothing on the board, and the
        // health and money the level begins with.
        EXPECT_TRUE(board->levelIntro) << what;
        EXPECT_TRUE(board->monsters.empty()) << what;
        EXPECT_TRUE(board->towers.empty()) << what;
        EXPECT_TRUE(board->projectiles.empty()) << what;
        EXPECT_TRUE(board->bonusDrops.empty()) << what;
        EXPECT_EQ(board->health, Level().startHealth) << what;
        EXPECT_EQ(board->money, Level().startMoney) << what;
    };

    // Every cut inside the short lines before the map's cells and after them, and every
    // 25th byte through the two long cell lines.
    const size_t cellsStart = saved.find('\n', saved.find("\n-1\n") + 1);
    // The newline that ends the second cell line, found by stepping over the first: index 7 and
    // then 11 in the same example.
    const size_t cellsEnd = saved.find("\n", saved.find('\n', cellsStart + 1) + 1);
    // cut is the number of bytes kept, from the empty text up to all but the last byte.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        if (cut > cellsStart && cut < cellsEnd && cut % 25 != 0)
            continue;
        check(saved.substr(0, cut), "cut at " + std::to_string(cut));
        // Stops at the first bad cut, as its neighbours would most likely repeat the same failure
        // many times over.
        if (HasFailure())
            return;
    }

    // A fixed seed gives the same damage on every run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(1061);
    // Characters that occur in numbers or separate them, plus x, so that damage can join, split or
    // alter words as well as make them unreadable.
    const std::string noise = "0123456789-. \nxe";
    for (int round = 0; round < 100; ++round) {
        std::string damaged = saved;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // The size is asked anew for each change because the text shrinks and grows. Four
            // changes remove at most 80 bytes, which a busy level's save far exceeds, so the
            // divisor is never 0.
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = noise[random() % noise.size()];
                break;
            case 1:
                // Removes 1 to 20 bytes, fewer when the end of the text comes first.
                damaged.erase(at, 1 + random() % 20);
                break;
            default:
                damaged.insert(at, 1, noise[random() % noise.size()]);
                break;
            }
        }
        check(damaged, "damage round " + std::to_string(round));
        if (HasFailure())
            return;
    }
}

TEST_F(SaveGame, AHeaderItselfDamagedCountsAsNoSave)
{
    StartLevel(kLevel1);
    // In turn: nothing at all, another first number, a level too high, a level below zero, a word
    // for a number, a last mark other than 0 or 1, and a line that ends one value short.
    for (const char* header : {"", "1060 1 0 0 0\n", "1061 99 0 0 0\n", "1061 -1 0 0 0\n", "1061 1 x 0 0\n",
                               "1061 1 0 0 2\n", "1061 1 0 0"}) {
        // Values that none of the headers contains, so that a header read halfway before being
        // refused would show.
        board->currentLevelIndex = 3;
        board->score = 77;
        EXPECT_FALSE(board->ReadSavedGame(header, true)) << header;
        EXPECT_EQ(board->currentLevelIndex, 3) << header;
        EXPECT_EQ(board->score, 77) << header;
    }
    // With true as second argument the header line alone is enough; no level data has to follow.
    EXPECT_TRUE(board->ReadSavedGame("1061 2 5 4 1\n", true));
    EXPECT_EQ(board->currentLevelIndex, 2);
    EXPECT_EQ(board->score, 5);
    EXPECT_EQ(board->scoreAtLevelStart, 4);
    EXPECT_EQ(board->resumeBetweenLevels, 1);
}

TEST_F(SaveGame, KillingTheGameWhileItSavesLeavesTheOldOrTheNewSaveWhole)
{
    MakeBusyLevel();
    board->SaveGame();
    const std::string first = ReadTextFile(SavePath());
    const int32_t money = board->money;
    board->money = money + 1;
    // Builds the second text without touching the file, which still holds the first.
    const std::string second = board->WriteSavedGame();
    std::mt19937 random(7);
    // The child is killed after 1 to 21 milliseconds, so the rounds hit different moments of a
    // save. Whatever whole file one round leaves is where the next begins.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Even turns write the first text and odd turns the second. The loop has no exit: a
            // child that left it would go on running the tests beside its parent. Its changes to
            // money stay in its own memory.
            for (int i = 0;; ++i) {
                board->money = money + i % 2;
                board->SaveGame();
            }
        }
        ::usleep(static_cast<useconds_t>(1000 + random() % 20000));
        ::kill(child, SIGKILL);
        // The child must be gone before the file is read, otherwise it could still be writing
        // during the check.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string left = ReadTextFile(SavePath());
        EXPECT_TRUE(left == first || left == second) << "round " << round << ": " << left.size() << " bytes";
    }
}

TEST_F(SaveGame, NothingIsSavedDuringTheTutorialTheLostWaitOrTheFinalStory)
{
    StartLevel(kLevel1);
    // Each entry puts the board into one state that forbids saving, with a name for the failure
    // message.
    for (const auto& [name, set] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"tutorial", [&] { board->tutorialMode = 1; }},
             {"lost wait", [&] { board->levelLostTick = board->nowTick; }},
             {"final story", [&] { board->finalStoryShown = 1; }},
             {"game over", [&] { board->gameOver = 1; }}}) {
        set();
        board->SaveGame();
        EXPECT_FALSE(CanOpenFile(SavePath())) << name;
        // All four are cleared before the next entry, so that only the state under test can hold
        // the save back. The check also relies on no save existing from the start.
        board->tutorialMode = 0;
        board->levelLostTick = 0;
        board->finalStoryShown = 0;
        board->gameOver = 0;
    }
}

TEST_F(SaveGame, AMiniGameLevelKeepsOnlyTheProgressAndAFullLoadOfItReturnsFalse)
{
    int miniGame = -1;
    // There is no break, so the last mini-game in the list is the one used.
    for (size_t i = 0; i < board->levels.size(); ++i)
        if (board->levels[i].name.find("minigame") != std::string::npos)
            miniGame = static_cast<int>(i);
    ASSERT_GE(miniGame, 0);
    board->currentLevelIndex = miniGame;
    board->inventory = {4};
    board->SaveGame();
    const std::string saved = ReadTextFile(SavePath());
    // Six lines are as many as the hand-written save above has before its level line.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 6);
    EXPECT_EQ(FirstLine(saved).back(), '1') << "resumed between levels";
    board->inventory.clear();
    // The return value says that there is no level to go on with, yet the inventory checked next
    // has been read from the file.
    EXPECT_FALSE(board->LoadGame(false));
    EXPECT_EQ(board->inventory, (std::vector<int32_t>{4}));
}

TEST_F(SaveGame, RunningTimersNeverComeBackStoppedAndSlowsAreClamped)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    // The time elapsed is exactly 0 here, the same number that marks a stopped timer in the file,
    // so the save has to tell the two apart.
    board->levelWonTick = board->nowTick;
    board->monsters[0].slowEndTick = board->nowTick + 100000000;
    board->SaveGame();
    ASSERT_TRUE(board->LoadGame(false));
    EXPECT_NE(board->levelWonTick, 0u) << "a timer started this very moment is still running";
    int longest = 0;
    // The longest slow any brake level can cause, direct or over an area, is the limit for a
    // loaded one. Milliseconds are compared with ticks one to one.
    for (const BrakeLevelRow& row : board->towerTables.brake)
        longest = std::max({longest, row.slowDurationMs, row.areaSlowDurationMs});
    // The difference is unsigned: an end before the present tick would wrap to a huge number and
    // fail as well.
    EXPECT_LE(board->monsters[0].slowEndTick - board->nowTick, static_cast<uint32_t>(longest));
}

// Level 8 has both: the knight summoned from his monument walks the road, the dragon hunts a
// monster; both come back from the save where they were and go on from there.
TEST_F(SaveGame, TheKnightAndTheDragonOutComeBackWhereTheyWereAndGoOn)
{
    constexpr int kKnightAndDragonLevel = 8;
    StartLevel(kKnightAndDragonLevel);
    ASSERT_GE(app->levelMap.dragonCell, 0);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::count_if(board->monsters.begin(), board->monsters.end(),
                                 [](const Monster& m) { return m.roadIndex > 3; }) >= 2;
        },
        30000));
    board->monumentReady = 0;
    board->InitKnight();
    ASSERT_TRUE(RunUntil([&] { return board->SendDragonAfterMonster(); }, 100));
    // Waiting until the two cells differ means that swapping them in the file, or writing one
    // twice, cannot go unnoticed.
    ASSERT_TRUE(
        RunUntil([&] { return board->dragon.roadIndex >= 1 && board->dragon.cellA != board->dragon.cellB; }, 2000))
        << "the dragon is under way, between two cells of its path";
    ASSERT_GE(board->knight.roadIndex, 0);
    ASSERT_EQ(board->dragon.dragonState, DRAGON_HUNTING);
    ASSERT_LT(board->dragon.roadIndex, static_cast<int>(board->dragon.cellList.size()));

    board->SaveGame();
    const std::string saved = ReadTextFile(SavePath());
    // Copies, because loading overwrites the knight and the dragon on the board.
    const Knight knight = board->knight;
    const Dragon dragon = board->dragon;
    ASSERT_TRUE(board->LoadGame(false)) << Log();
    EXPECT_EQ(board->WriteSavedGame(), saved) << "the same bytes again";
    EXPECT_EQ(board->knight.roadIndex, knight.roadIndex);
    // Compared exactly and not within a tolerance, so the text must carry enough digits to give
    // the same float back.
    EXPECT_EQ(board->knight.walk.posX, knight.walk.posX);
    EXPECT_EQ(board->knight.walk.posY, knight.walk.posY);
    EXPECT_EQ(board->monumentReady, 0);
    EXPECT_EQ(board->dragon.dragonState, DRAGON_HUNTING);
    EXPECT_EQ(board->dragon.huntTarget, dragon.huntTarget);
    EXPECT_EQ(board->dragon.cellList, dragon.cellList);
    EXPECT_EQ(board->dragon.roadIndex, dragon.roadIndex);
    EXPECT_EQ(board->dragon.walk.posX, dragon.walk.posX);
    EXPECT_EQ(board->dragon.cellA, dragon.cellA) << "the cell it flies from";
    EXPECT_EQ(board->dragon.cellB, dragon.cellB) << "the cell it flies to";

    SetInGameAfterLoad();
    const int knightAt = board->knight.roadIndex;
    // The knight's road index falls as he walks. He may also be busy crushing, which counts as
    // going on.
    ASSERT_TRUE(RunUntil([&] { return board->knight.roadIndex < knightAt || board->knightCrushing; }, 2000))
        << "the knight walks on";
    // Either a meal has begun or the hunt has turned to another target; both need a dragon that
    // kept moving after the load.
    ASSERT_TRUE(
        RunUntil([&] { return board->dragon.mealTick != 0 || board->dragon.huntTarget != dragon.huntTarget; }, 20000))
        << "the dragon hunts on";
}
