#include "TowerRun.h"

#include "app/ResourceIds.h"

#include "app/AppTables.h"
#include "framework/MemoryImage.h"
#include "services/MapCodes.h"

#include <algorithm>

namespace {

constexpr int kKnightLevel = 2;
constexpr int kBugabooLevel = 4;
constexpr int kSunLevel = 6;
constexpr int kGunLevel = 7;
constexpr int kDragonLevel = 8;
constexpr int kGunShot = 6;

} // namespace

// Map features played on the first level whose map has each.
class FeatureRun : public TowerRun {
protected:
    void PlayLevel(int index) { StartLevel(index); }

    // A press at (x, y) as the battlefield's input leaves it for the next drawn frame to take.
    void Click(int x, int y)
    {
        board->mouseX = x;
        board->mouseY = y;
        board->clickPending = 1;
        driver->Step(1, true);
        driver->Step(1, true);
    }

    Sexy::Point ObjectCentre(int type)
    {
        for (const Sexy::MapObjectRecord& object : app->levelMap.objects) {
            if (object.type != type)
                continue;
            const Sexy::MemoryImage* image = app->FindMiscImage(object.name);
            if (image != nullptr)
                return {object.x + image->GetFrameWidth() / 2, object.y + image->GetHeight() / 2};
        }
        ADD_FAILURE() << "no object of type " << type;
        return {0, 0};
    }

    void ClickObject(int type)
    {
        const Sexy::Point p = ObjectCentre(type);
        Click(p.x, p.y);
    }

    // Until some monster walks the road with a position of its own.
    void RunToWalkingMonsters()
    {
        RunToFirstWave();
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::any_of(board->monsters.begin(), board->monsters.end(),
                                   [](const Sexy::Monster& m) { return m.roadIndex > 2; });
            },
            20000));
    }
};

TEST_F(FeatureRun, TheBugabooFreezesTheMonstersForFourSecondsAndReArmsAfterAMinute)
{
    PlayLevel(kBugabooLevel);
    RunToWalkingMonsters();
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::count_if(board->monsters.begin(), board->monsters.end(),
                                 [](const Sexy::Monster& m) { return m.roadIndex >= 1; }) >= 3;
        },
        20000));
    ClickObject(Sexy::OBJECT_BUGABOO);
    ASSERT_TRUE(board->scareActive);
    ASSERT_TRUE(board->bugabooBusy);
    const uint32_t clicked = board->bugabooTick;
    const int lastCell = static_cast<int>(app->levelMap.roadPath.size()) - 1;
    std::vector<Sexy::Monster> before = board->monsters;
    driver->Step(300, false);
    int compared = 0;
    for (const Sexy::Monster& then : before) {
        const auto now = std::find_if(board->monsters.begin(), board->monsters.end(),
                                      [&](const Sexy::Monster& m) { return m.serial == then.serial; });
        if (now == board->monsters.end() || then.roadIndex < 1 || then.roadIndex >= lastCell)
            continue;
        ++compared;
        EXPECT_EQ(now->walk.posX, then.walk.posX) << "monster " << then.serial << " stands scared";
        EXPECT_EQ(now->walk.posY, then.walk.posY) << "monster " << then.serial;
        EXPECT_EQ(now->roadIndex, then.roadIndex);
    }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(std::count_if(board->monsters.begin(), board->monsters.end(),
                            [](const Sexy::Monster& m) { return m.roadIndex >= 0; }),
              std::count_if(before.begin(), before.end(), [](const Sexy::Monster& m) { return m.roadIndex >= 0; }) -
                  static_cast<long>(before.size() - board->monsters.size()))
        << "no waiting monster is released";
    ASSERT_TRUE(RunUntil([&] { return !board->scareActive; }, 200));
    EXPECT_GT(board->nowTick - clicked, 4000u);

    ClickObject(Sexy::OBJECT_BUGABOO);
    EXPECT_FALSE(board->scareActive) << "busy until a minute after the click";
    ASSERT_TRUE(RunUntil([&] { return !board->bugabooBusy; }, 7000));
    EXPECT_GT(board->nowTick - clicked, 60000u);
    EXPECT_EQ(board->bugabooTick, 0u);
    EXPECT_EQ(board->starFrame, 0) << "the stars sparkle when it is ready again";
}

TEST_F(FeatureRun, TheGunFiresOneShotASecondAtTheFirstMonsterOnTheRoad)
{
    PlayLevel(kGunLevel);
    RunToWalkingMonsters();
    auto gunShots = [&] {
        return std::count_if(board->projectiles.begin(), board->projectiles.end(),
                             [](const Sexy::Projectile& p) { return p.kind == kGunShot; });
    };
    ClickObject(Sexy::OBJECT_GUN);
    EXPECT_EQ(gunShots(), 1);
    EXPECT_NE(board->gunTick, 0u);
    ClickObject(Sexy::OBJECT_GUN);
    EXPECT_LE(gunShots(), 1) << "a second click within a second fires nothing";
    ASSERT_TRUE(RunUntil([&] { return board->gunTick == 0; }, 200));
}

TEST_F(FeatureRun, TheSunOnlyPuffsOverAnEmptyRoadAndOtherwiseBurnsOneMonster)
{
    PlayLevel(kSunLevel);
    driver->Step(10, true);
    ASSERT_TRUE(board->monsters.empty());
    ClickObject(Sexy::OBJECT_SUN);
    EXPECT_EQ(board->sunTick, 0u) << "the sun stays ready";
    EXPECT_EQ(board->sunTarget, -1);

    RunToWalkingMonsters();
    ClickObject(Sexy::OBJECT_SUN);
    ASSERT_NE(board->sunTarget, -1);
    const int target = board->sunTarget;
    const uint32_t fired = board->sunTick;
    const auto burnt = [&] {
        for (const Sexy::Monster& m : board->monsters)
            if (m.serial == target)
                return m.damage;
        return -1;
    };
    const int start = burnt();
    driver->Step(50, true);
    EXPECT_TRUE(burnt() > start || burnt() == -1) << "the ray burns its monster";
    ASSERT_TRUE(RunUntil([&] { return !board->sunRayActive; }, 700));
    EXPECT_TRUE(board->sunBusy);
    ASSERT_TRUE(RunUntil([&] { return board->sunTick == 0; }, 800));
    EXPECT_GT(board->nowTick - fired, 7000u);
}

TEST_F(FeatureRun, TheKnightWalksTheRoadBackwardsStrikesFallsAndTheMonumentReArms)
{
    PlayLevel(kKnightLevel);
    RunToWalkingMonsters();
    const std::vector<int32_t>& cells = app->levelMap.cellTypes;
    const auto monument = std::find(cells.begin(), cells.end(), Sexy::CELL_KNIGHT_MONUMENT);
    ASSERT_NE(monument, cells.end());
    const int cell = static_cast<int>(monument - cells.begin());
    const int x = cell % board->mapColumns * 25 + 12 - Sexy::IMAGE_KNIGHT_MONUMENT->GetFrameWidth() / 2;
    const int y = cell / board->mapColumns * 25 + 25 - Sexy::IMAGE_KNIGHT_MONUMENT->GetHeight();
    Click(x + 4, y + 8);
    ASSERT_GE(board->knight.roadIndex, 0) << "the click summons the knight";
    EXPECT_FALSE(board->monumentReady);
    const int heroes = static_cast<int>(board->heroes.size());

    int lowest = board->knight.roadIndex;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (board->knight.roadIndex >= 0)
                lowest = std::min(lowest, board->knight.roadIndex);
            return board->knightCrushing != 0;
        },
        100000))
        << "the knight falls";
    EXPECT_LT(lowest, static_cast<int>(app->levelMap.roadPath.size()) - 2) << "walking from the village end";
    EXPECT_LE(board->knightHits, 5);
    const uint32_t fell = board->knightTick;
    ASSERT_TRUE(RunUntil([&] { return !board->knightCrushing; }, 1000));
    ASSERT_EQ(static_cast<int>(board->heroes.size()), heroes + 1) << "the fallen knight walks home";
    EXPECT_TRUE(board->heroes.back().temporary);

    Click(x + 4, y + 8);
    EXPECT_EQ(board->knight.roadIndex, -1) << "a used monument summons nobody";
    ASSERT_TRUE(RunUntil([&] { return board->monumentReady != 0; }, 7000));
    EXPECT_GT(board->nowTick - fell, 60000u);
}

TEST_F(FeatureRun, TheDragonHuntsAMonsterSwallowsItAndFliesHomeFed)
{
    PlayLevel(kDragonLevel);
    ASSERT_GE(app->levelMap.dragonCell, 0);
    RunToWalkingMonsters();
    const int money = board->money;
    const size_t monsters = board->monsters.size();
    // Above the lair, whose own click is the builders' order.
    Click(static_cast<int>(board->dragon.walk.posX), static_cast<int>(board->dragon.walk.posY) - 60);
    ASSERT_NE(board->dragon.dragonState, Sexy::DRAGON_RESTING) << "the click sends the dragon";

    ASSERT_TRUE(RunUntil([&] { return board->dragon.mealTick != 0; }, 30000)) << "no meal";
    EXPECT_EQ(board->dragon.dragonState, Sexy::DRAGON_FLYING_HOME);
    EXPECT_FALSE(board->dragon.mealType.empty());
    EXPECT_LE(board->monsters.size(), monsters);
    EXPECT_LE(board->money, money + 1000) << "a meal pays nothing";
    driver->Step(60, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/board_dragon.png");
    ASSERT_TRUE(RunUntil([&] { return board->dragon.cellList.empty(); }, 3000)) << "the dragon flies home";
    EXPECT_EQ(board->dragon.cellA, app->levelMap.dragonCell);
    const int rested = board->dragon.dragonState;
    Click(static_cast<int>(board->dragon.walk.posX), static_cast<int>(board->dragon.walk.posY) - 60);
    EXPECT_EQ(board->dragon.dragonState, rested) << "a fed dragon cannot be sent before its rest is over";
}
