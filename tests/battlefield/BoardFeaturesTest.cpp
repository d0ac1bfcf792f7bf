/*
 * Plays the bugaboo, gun, sun, knight's monument and dragon through mouse input and checks their
 * effects, rests, tooltips and star sparkles in the board's state. The fixture turns map data into
 * mouse points, so PlayLevel must have loaded a level before a point is asked for. A typical test
 * then waits for monsters on the road, clicks, and advances updates with Step or RunUntil until a
 * field changes. Durations are differences of board->nowTick, which moves about 10 an update, so a
 * rest of 60000 ticks fits in a limit of 7000 updates.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"

#include "app/AppTables.h"
#include "framework/MemoryImage.h"
#include "services/MapCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// These depend on the map data: if a feature moves to another level, the point helpers below no
// longer find it.
constexpr int kKnightLevel = 2;
constexpr int kBugabooLevel = 4;
constexpr int kSunLevel = 6;
constexpr int kGunLevel = 7;
constexpr int kDragonLevel = 8;
// Compared with Projectile::kind, unlike the level numbers above.
constexpr int kGunShot = 6;

constexpr int kAwayX = 400; // a point on the map away from every feature and HUD element
constexpr int kAwayY = 560;

} // namespace

// Map features played on the first level whose map has each, through the mouse alone.
class FeatureRun : public BoardPlay {
protected:
    // Gives the middle of the first object of this type whose image is found; objects without an
    // image are passed over. The width is that of one frame, since the width of a whole strip
    // would put the point beside the sprite. When nothing matches, the test is marked as failed
    // but runs on with the point (0, 0).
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

    // A point over the monument, inside the knight's summoning rectangle.
    Sexy::Point MonumentPoint()
    {
        const std::vector<int32_t>& cells = app->levelMap.cellTypes;
        const auto monument = std::find(cells.begin(), cells.end(), Sexy::CELL_KNIGHT_MONUMENT);
        EXPECT_NE(monument, cells.end());
        const int cell = static_cast<int>(monument - cells.begin());
        // The cell index splits into a column (remainder) and a row (quotient) of 25-pixel cells,
        // and the picture is centred on the cell and stands on its lower edge. Cell 43 on a map 20
        // columns wide is column 3, row 2: the centre is at x 87 and the foot at y 75.
        const int x = cell % board->mapColumns * 25 + 12 - Sexy::IMAGE_KNIGHT_MONUMENT->GetFrameWidth() / 2;
        const int y = cell / board->mapColumns * 25 + 25 - Sexy::IMAGE_KNIGHT_MONUMENT->GetHeight();
        return {x + 4, y + 8};
    }

    // Above the resting dragon's lair, whose own click is the builders' order.
    Sexy::Point DragonPoint() const
    {
        // Read from the dragon's present position, so the point moves while it flies. Tests that
        // need the point over the lair take it while the dragon is at home.
        return {static_cast<int>(board->dragon.walk.posX), static_cast<int>(board->dragon.walk.posY) - 60};
    }

    // Until some monster walks the road with a position of its own.
    void RunToWalkingMonsters()
    {
        RunToFirstWave();
        // A failed ASSERT_TRUE leaves only this helper: the calling test is marked as failed but
        // still runs on.
        ASSERT_TRUE(RunUntil(
            [&] {
                // A negative index marks a monster still waiting, so an index above 2 is one that
                // has already moved some cells along the road.
                return std::any_of(board->monsters.begin(), board->monsters.end(),
                                   [](const Sexy::Monster& m) { return m.roadIndex > 2; });
            },
            20000));
    }

    // Simple towers on the free sites nearest the road, bought and placed with the mouse.
    void PlaceTowers(size_t count)
    {
        // Up to count towers are built: the loop stops at the first one the money cannot cover,
        // and the caller is not told how many stand. The price is asked for again before each
        // purchase, which takes two clicks, the build icon first and then the site.
        for (const int site : FindSites(35, 65, count)) {
            if (board->money < board->GetTowerPrice(Sexy::TOWER_SIMPLE, 0))
                break;
            Click(IconX(Sexy::TOWER_SIMPLE), kIconY);
            Click(SiteMouseX(site), SiteMouseY(site));
        }
    }
};

TEST_F(FeatureRun, TheBugabooFreezesTheMonstersForFourSecondsAndReArmsAfterAMinute)
{
    PlayLevel(kBugabooLevel);
    RunToWalkingMonsters();
    // With three monsters on the road, the comparison below still has something to check when one
    // of them dies or is left out.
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
    // A copy, because the live list changes as monsters leave it. Positions in the two lists need
    // not agree afterwards, so the monsters are paired by serial.
    std::vector<Sexy::Monster> before = board->monsters;
    // About 3000 ticks, which stays inside the 4000 the freeze lasts; a longer run would compare
    // monsters that walk again.
    driver->Step(300, false);
    int compared = 0;
    for (const Sexy::Monster& then : before) {
        const auto now = std::find_if(board->monsters.begin(), board->monsters.end(),
                                      [&](const Sexy::Monster& m) { return m.serial == then.serial; });
        // Left out are monsters that have gone, those not yet past the first road cell and those
        // already at the last one. The count of compared monsters makes sure that the loop did not
        // skip them all.
        if (now == board->monsters.end() || then.roadIndex < 1 || then.roadIndex >= lastCell)
            continue;
        ++compared;
        EXPECT_EQ(now->walk.posX, then.walk.posX) << "monster " << then.serial << " stands scared";
        EXPECT_EQ(now->walk.posY, then.walk.posY) << "monster " << then.serial;
        EXPECT_EQ(now->roadIndex, then.roadIndex);
    }
    EXPECT_GT(compared, 0);
    // The monsters on the road must be those from before less the ones that left the list. With 10
    // listed and 4 of them on the road, one loss must leave 3; a waiting monster let out meanwhile
    // would make it 4 and fail.
    EXPECT_EQ(std::count_if(board->monsters.begin(), board->monsters.end(),
                            [](const Sexy::Monster& m) { return m.roadIndex >= 0; }),
              std::count_if(before.begin(), before.end(), [](const Sexy::Monster& m) { return m.roadIndex >= 0; }) -
                  static_cast<long>(before.size() - board->monsters.size()))
        << "no waiting monster is released";
    // The 300 updates already run and these 200 come to about 5000 ticks, so the freeze has to end
    // soon after its 4000.
    ASSERT_TRUE(RunUntil([&] { return !board->scareActive; }, 200));
    EXPECT_GT(board->nowTick - clicked, 4000u);

    // The freeze is over by now but the rest is not, so this click must not start a second scare.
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
    // At most one rather than exactly one, since the first shot may already have left the list by
    // the time the second click is handled.
    EXPECT_LE(gunShots(), 1) << "a second click within a second fires nothing";
    // gunTick holds the time of the shot and returns to 0 when the gun is ready. The limit of
    // about 2000 ticks is twice the second it needs.
    ASSERT_TRUE(RunUntil([&] { return board->gunTick == 0; }, 200));
}

TEST_F(FeatureRun, TheSunOnlyPuffsOverAnEmptyRoadAndOtherwiseBurnsOneMonster)
{
    PlayLevel(kSunLevel);
    driver->Step(10, true);
    // The first half needs an empty road: a click must then neither pick a target nor start the
    // sun's rest.
    ASSERT_TRUE(board->monsters.empty());
    ClickObject(Sexy::OBJECT_SUN);
    EXPECT_EQ(board->sunTick, 0u) << "the sun stays ready";
    EXPECT_EQ(board->sunTarget, -1);

    RunToWalkingMonsters();
    ClickObject(Sexy::OBJECT_SUN);
    ASSERT_NE(board->sunTarget, -1);
    const int target = board->sunTarget;
    // Kept here because sunTick goes back to 0 once the sun is ready, and the last check still
    // needs the time of firing.
    const uint32_t fired = board->sunTick;
    // Finds the target by serial at each call, as its place in the list may change, and gives -1
    // once it is gone. The check below takes -1 as burnt too, since the monster may have died.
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
    const Sexy::Point monument = MonumentPoint();
    Click(monument.x, monument.y);
    ASSERT_GE(board->knight.roadIndex, 0) << "the click summons the knight";
    EXPECT_FALSE(board->monumentReady);
    // Counted before the fall, because the fallen knight is expected to join this list as one more
    // entry.
    const int heroes = static_cast<int>(board->heroes.size());
    driver->Step(20);
    const int walked = board->knight.roadIndex;
    Click(monument.x, monument.y);
    EXPECT_FALSE(board->tooltip.visible) << "the monument offers nothing while the knight is out";
    // He walks toward lower indices, so his index may have fallen since it was read; a fresh
    // summons would show as a jump back up to the village end.
    EXPECT_LE(board->knight.roadIndex, walked) << "nor summons him afresh";

    int lowest = board->knight.roadIndex;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The index is -1 while no knight is on the road. Taking that into the minimum would
            // let the check on lowest pass without his having walked at all.
            if (board->knight.roadIndex >= 0)
                lowest = std::min(lowest, board->knight.roadIndex);
            return board->knightCrushing != 0;
        },
        100000))
        << "the knight falls";
    EXPECT_LT(lowest, static_cast<int>(app->levelMap.roadPath.size()) - 2) << "walking from the village end";
    EXPECT_LE(board->knightHits, 5);
    // The monument's minute is measured from the fall, not from the click that summoned him.
    const uint32_t fell = board->knightTick;
    ASSERT_TRUE(RunUntil([&] { return !board->knightCrushing; }, 1000));
    ASSERT_EQ(static_cast<int>(board->heroes.size()), heroes + 1) << "the fallen knight walks home";
    EXPECT_TRUE(board->heroes.back().temporary);

    Click(monument.x, monument.y);
    EXPECT_EQ(board->knight.roadIndex, -1) << "a used monument summons nobody";
    EXPECT_FALSE(board->tooltip.visible) << "nor offers to";
    ASSERT_TRUE(RunUntil([&] { return board->monumentReady != 0; }, 7000));
    EXPECT_GT(board->nowTick - fell, 60000u);
}

// The hero speed-up quickens the knight's steps of animation but not his walk.
TEST_F(FeatureRun, TheHeroSpeedUpQuickensTheKnightsStepsButNotHisWalk)
{
    PlayLevel(kKnightLevel);
    const Sexy::Point monument = MonumentPoint();
    Click(monument.x, monument.y);
    ASSERT_GE(board->knight.roadIndex, 0);
    driver->Step(10);
    // Frame steps and the way walked over 300 updates, while the knight walks alone.
    const auto walk = [&] {
        int steps = 0;
        float walked = 0;
        for (int u = 0; u < 300; ++u) {
            const uint32_t frameTick = board->knight.frameTick;
            const float x = board->knight.walk.posX, y = board->knight.walk.posY;
            driver->Step(1, false);
            // A changed frameTick counts as one step of the animation. Running a single update at
            // a time keeps two steps from being counted as one.
            steps += board->knight.frameTick != frameTick ? 1 : 0;
            // Adds the length of each small move, so bends in the road count in full, which the
            // straight line from start to end would miss.
            walked += std::hypot(board->knight.walk.posX - x, board->knight.walk.posY - y);
        }
        EXPECT_FALSE(board->knightFighting);
        return std::make_pair(steps, walked);
    };
    const auto [plainSteps, plainWalk] = walk();
    // Puts the bonus straight into the inventory, so it need not be won first; it is still used by
    // a click on its slot.
    board->inventory = {Sexy::BONUS_SPEED_UP_HERO};
    Click(SlotX(Sexy::BONUS_SPEED_UP_HERO), SlotY());
    ASSERT_GT(board->timedBonuses[Sexy::TIMED_SPEED_UP_HERO].value, 0);
    const auto [fastSteps, fastWalk] = walk();
    // More than half as many steps again: if the plain walk took 30, the fast one needs at least
    // 46. The distance must stay within a tenth of the plain one.
    EXPECT_GT(fastSteps, plainSteps * 3 / 2);
    EXPECT_NEAR(fastWalk, plainWalk, plainWalk * 0.1f);
}

TEST_F(FeatureRun, TheDragonHuntsAMonsterSwallowsItFliesHomeFedAndRestsAMinute)
{
    PlayLevel(kDragonLevel);
    ASSERT_GE(app->levelMap.dragonCell, 0);
    // Towers hold the village through the dragon's rest.
    PlaceTowers(4);
    RunToWalkingMonsters();
    const int money = board->money;
    const size_t monsters = board->monsters.size();
    Click(DragonPoint().x, DragonPoint().y);
    ASSERT_NE(board->dragon.dragonState, Sexy::DRAGON_RESTING) << "the click sends the dragon";

    // mealTick is 0 until the dragon has eaten and then holds the time of the meal, from which its
    // rest is measured.
    ASSERT_TRUE(RunUntil([&] { return board->dragon.mealTick != 0; }, 30000)) << "no meal";
    const uint32_t meal = board->dragon.mealTick;
    EXPECT_EQ(board->dragon.dragonState, Sexy::DRAGON_FLYING_HOME);
    EXPECT_FALSE(board->dragon.mealType.empty());
    EXPECT_LE(board->monsters.size(), monsters);
    EXPECT_LE(board->money, money + 1000) << "a meal pays nothing";
    driver->Step(60, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/board_dragon.png");
    // The empty cell list tells that the dragon has landed. Its state cannot, as it stays
    // DRAGON_FLYING_HOME until the rest is over.
    ASSERT_TRUE(RunUntil([&] { return board->dragon.cellList.empty(); }, 3000)) << "the dragon flies home";
    EXPECT_EQ(board->dragon.cellA, app->levelMap.dragonCell);
    const Sexy::Point dragon = DragonPoint();
    Click(dragon.x, dragon.y);
    EXPECT_EQ(board->dragon.dragonState, Sexy::DRAGON_FLYING_HOME)
        << "a fed dragon cannot be sent before its rest is over";
    EXPECT_FALSE(board->tooltip.visible) << "nor offers to be";

    // Takes the mouse off the lair, so that the later Hover has to raise the tooltip anew.
    Hover(kAwayX, kAwayY);
    ASSERT_TRUE(RunUntil([&] { return board->dragon.mealTick == 0; }, 7000));
    ASSERT_EQ(board->levelLostTick, 0u) << "the level was lost during the rest";
    EXPECT_GT(board->nowTick - meal, 60000u);
    // The 10 spare ticks are one update: the rest must end in the first update after the minute is
    // over.
    EXPECT_LE(board->nowTick - meal, 60010u);
    EXPECT_EQ(board->dragon.dragonState, Sexy::DRAGON_RESTING);
    EXPECT_TRUE(board->dragon.mealType.empty()) << "the meal is digested";
    EXPECT_EQ(board->starFrame, 0) << "the stars sparkle when it can be sent again";
    Hover(dragon.x, dragon.y);
    EXPECT_TRUE(board->tooltip.visible);
    Click(dragon.x, dragon.y);
    EXPECT_NE(board->dragon.dragonState, Sexy::DRAGON_RESTING) << "rested, it can be sent again";
}

// Each feature's hint beside the mouse while it can be set off, gone when the mouse leaves.
TEST_F(FeatureRun, EachFeatureShowsItsTooltipBesideTheMouseWhileItIsReady)
{
    struct Case {
        int level;
        int objectType; // 0: the knight's monument or the dragon, by the level
        const char* text;
    };
    const Case cases[] = {
        {kBugabooLevel, Sexy::OBJECT_BUGABOO, "TOOLTIP_BUGABOO"},
        {kGunLevel, Sexy::OBJECT_GUN, "TOOLTIP_GUN"},
        {kSunLevel, Sexy::OBJECT_SUN, "TOOLTIP_SUN"},
        {kKnightLevel, 0, "TOOLTIP_KNIGHT"},
        {kDragonLevel, 0, "TOOLTIP_START_DRAGON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayLevel(c.level);
        // Worked out after PlayLevel, because all three helpers read the level that has just been
        // loaded.
        const Sexy::Point p = c.objectType != 0         ? ObjectCentre(c.objectType)
                              : c.level == kKnightLevel ? MonumentPoint()
                                                        : DragonPoint();
        Hover(p.x, p.y);
        // A reference, so the later checks see the box as it is at that moment; it is taken again
        // for each level.
        const Sexy::TooltipBox& box = board->tooltip;
        ASSERT_TRUE(box.visible);
        EXPECT_EQ(box.firstLine, Text(c.text));
        EXPECT_EQ(box.lineCount, 1);
        // The box stands 20 pixels right of the mouse unless that brings it within 20 of the right
        // edge. For a mouse at x 700 and a box 150 wide, 630 is used instead of 720.
        EXPECT_EQ(box.x, std::min(p.x + 20, 800 - box.width - 20));
        EXPECT_EQ(box.y, p.y + 20);
        EXPECT_EQ(driver->GetCursor().kind, 1);
        const std::string frame = std::string(QUINDARAVETH_BINARY_DIR) + "/board_" + c.text + ".png";
        EXPECT_TRUE(driver->SaveFrame(frame)) << frame;

        // The box follows the mouse over the feature.
        Hover(p.x - 1, p.y + 1);
        EXPECT_EQ(box.y, p.y + 21);

        Hover(kAwayX, kAwayY);
        EXPECT_FALSE(box.visible) << "gone when the mouse leaves";
        EXPECT_EQ(driver->GetCursor().kind, 0);

        Hover(p.x, p.y);
        // Space pauses the game here, and the second press further down resumes it.
        Key(Sexy::KEYCODE_SPACE);
        driver->Step(2);
        EXPECT_FALSE(box.visible) << "nothing to set off under the pause";
        Click(p.x, p.y);
        // Covers all five features whatever the level, so the same condition serves each case: the
        // one under the mouse must still be ready, and those not on this map are at rest anyway.
        EXPECT_TRUE(board->monumentReady && board->knight.roadIndex < 0 && !board->bugabooBusy && board->gunTick == 0 &&
                    board->sunTick == 0 && board->dragon.dragonState == Sexy::DRAGON_RESTING)
            << "nor does a click set it off";
        // The mouse has not moved off the feature, so resuming alone must bring the tooltip back.
        Key(Sexy::KEYCODE_SPACE);
        driver->Step(2);
        EXPECT_TRUE(box.visible);
        Hover(kAwayX, kAwayY);
    }
}

TEST_F(FeatureRun, WithTooltipsOffAFeatureShowsNoTooltipButStillTheHand)
{
    PlayLevel(kGunLevel);
    // Set once on the app and expected to hold through the two later PlayLevel calls.
    app->SetShowTooltips(false);
    const Sexy::Point gun = ObjectCentre(Sexy::OBJECT_GUN);
    Hover(gun.x, gun.y);
    EXPECT_FALSE(board->tooltip.visible);
    // Kind 1 is the hand and kind 0 the cursor away from anything clickable.
    EXPECT_EQ(driver->GetCursor().kind, 1);
    Hover(kAwayX, kAwayY);
    EXPECT_EQ(driver->GetCursor().kind, 0);

    PlayLevel(kKnightLevel);
    const Sexy::Point monument = MonumentPoint();
    Hover(monument.x, monument.y);
    EXPECT_FALSE(board->tooltip.visible);
    EXPECT_EQ(driver->GetCursor().kind, 1);

    PlayLevel(kDragonLevel);
    const Sexy::Point dragon = DragonPoint();
    Hover(dragon.x, dragon.y);
    EXPECT_FALSE(board->tooltip.visible);
    EXPECT_EQ(driver->GetCursor().kind, 1);
}

// A busy feature takes its tooltip down at once and offers nothing until it is ready again.
TEST_F(FeatureRun, AFeatureSetOffTakesItsTooltipDown)
{
    PlayLevel(kGunLevel);
    RunToWalkingMonsters();
    const Sexy::Point gun = ObjectCentre(Sexy::OBJECT_GUN);
    Click(gun.x, gun.y);
    // Without a shot the gun would still be ready and its tooltip rightly up, so the next check
    // would mean nothing.
    ASSERT_NE(board->gunTick, 0u);
    EXPECT_FALSE(board->tooltip.visible);
    ASSERT_TRUE(RunUntil([&] { return board->gunTick == 0; }, 200));
    Hover(gun.x, gun.y);
    EXPECT_TRUE(board->tooltip.visible);
}

// Without a dragon its record lies at the map's corner; nothing may answer a mouse there.
TEST_F(FeatureRun, AMapWithoutADragonShowsNoDragonTooltipAtTheTopLeftCorner)
{
    PlayLevel(kGunLevel);
    // A negative cell tells that the map has no dragon.
    ASSERT_LT(app->levelMap.dragonCell, 0);
    Hover(0, 0);
    // Only the dragon's text is ruled out, because another element may show its own tooltip at
    // this corner.
    EXPECT_FALSE(board->tooltip.visible && board->tooltip.firstLine == Text("TOOLTIP_START_DRAGON"));
    EXPECT_FALSE(board->dragonHovered);
    EXPECT_EQ(driver->GetCursor().kind, 0);
}

TEST_F(FeatureRun, FortySecondsWithNoFeatureRunningMakeTheStarsSparkleOnce)
{
    PlayLevel(kBugabooLevel);
    PlaceTowers(4); // to hold the village for the minute and a half this takes
    // starFrame is -1 while no sparkle runs and 0 or more during one.
    ASSERT_TRUE(RunUntil([&] { return board->starFrame == -1; }, 1000)) << "the level's first sparkle ends";
    const uint32_t idle = board->starIdleTick;
    ASSERT_TRUE(RunUntil([&] { return board->starFrame >= 0; }, 5000));
    EXPECT_GT(board->nowTick - idle, 40000u);
    // 30 updates of about 10 ticks make the 300 ticks of allowance.
    EXPECT_LE(board->nowTick - idle, 40300u) << "the idle count is looked at every 30th update";

    // The bugaboo stays busy for a minute: no sparkle while it runs, then one as it is ready.
    ASSERT_TRUE(RunUntil([&] { return board->starFrame == -1; }, 1000));
    ClickObject(Sexy::OBJECT_BUGABOO);
    ASSERT_TRUE(board->bugabooBusy);
    bool sparkled = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembers a sparkle seen in any update of the wait, even one that has ended since.
            // The busy test leaves out the sparkle that begins as the bugaboo gets ready, which is
            // the one expected at the end.
            sparkled = sparkled || (board->bugabooBusy && board->starFrame >= 0);
            return !board->bugabooBusy;
        },
        7000));
    // On a lost level the star checks below would say nothing about the idle count.
    ASSERT_EQ(board->levelLostTick, 0u);
    EXPECT_FALSE(sparkled) << "a running feature restarts the idle count";
    EXPECT_GE(board->starFrame, 0);
}
