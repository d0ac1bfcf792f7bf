/*
 * Plays stretches of a level through the helpers of the BoardPlay fixture and reads the results
 * from the board's state. A tower order runs in a fixed sequence: placing takes the money and
 * marks four grid cells, a hero walks to the site, the work starts, and 3500 ms later the tower is
 * ready. The tests stop at different points of that sequence to check building, upgrading, selling
 * and cancelling. A site is the index of the tower's top left cell, and it serves as the key for
 * looking up the tower, its cell codes and its shots.
 */
#include "BoardPlay.h"

#include "battlefield/TowerRows.h"
#include "framework/MemoryImage.h"

using namespace Sexy;

namespace {

// The level is the number handed to PlayLevel, and the name serves just for the failure trace.
struct KindCase {
    int kind;
    int level;
    const char* name;
};

// Each kind on the first level whose table column offers it.
constexpr KindCase kFirstLevels[] = {
    {TOWER_SIMPLE, 1, "simple"}, {TOWER_GROUND, 1, "ground"}, {TOWER_AIR, 3, "air"},
    {TOWER_BRAKE, 6, "brake"},   {TOWER_AURA, 8, "aura"},
};

// Counts the pixels of a rectangle whose red, green and blue differences add up to more than 60:
// 20 in each channel does not count, 21 in one and 20 in the others does. The start is clipped at
// 0 while the end stays at y0 + h, so a rectangle from y = -30 with a height of 60 covers rows 0
// to 29. The right and bottom edges are not clipped, so the caller keeps them inside both images.
int ChangedPixels(const MemoryImage& frame, const MemoryImage& ground, int x0, int y0, int w, int h)
{
    int changed = 0;
    for (int y = std::max(0, y0); y < y0 + h; ++y)
        for (int x = std::max(0, x0); x < x0 + w; ++x) {
            const Color a = frame.GetPixel(x, y);
            const Color b = ground.GetPixel(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
        }
    return changed;
}

} // namespace

// One test body goes through the kinds in turn, so a failed ASSERT also ends it for the kinds that
// follow.
TEST_F(BoardPlay, EachKindIsPickedFromTheBuildBarBuiltByAWalkingHeroAndThenWorks)
{
    for (const KindCase& c : kFirstLevels) {
        SCOPED_TRACE(c.name);
        PlayLevel(c.level);
        ASSERT_GE(board->GetTowerLevelCount(c.kind), 1);
        const std::vector<int> sites = FindSites(35, 65, 10);
        // Site 0 takes the tower under test, site 1 the neighbour an aura needs, and the four or
        // more left over take the towers that hold the road.
        ASSERT_GE(sites.size(), 6u);
        const int site = sites[0];
        const int price = board->GetTowerPrice(c.kind, 0);
        const int moneyBefore = board->money;

        PlaceTower(c.kind, site);
        ASSERT_GE(TowerAt(site), 0) << "placed on a free site";
        EXPECT_EQ(TowerOn(site).kind, c.kind);
        EXPECT_EQ(board->money, moneyBefore - price);
        EXPECT_EQ(board->draggedTowerKind, 0);
        const int columns = Columns();
        // The tower covers two by two cells, each with its own code; adding columns to an index
        // moves one row down.
        EXPECT_EQ(CellCode(site), 2);
        EXPECT_EQ(CellCode(site + 1), 7);
        EXPECT_EQ(CellCode(site + columns), 9);
        EXPECT_EQ(CellCode(site + columns + 1), 10);
        EXPECT_EQ(board->actionMode, 2);
        EXPECT_EQ(board->currentJob.target, site);
        // A negative index would become a huge one in the cast to size_t, so the test stops here
        // first.
        ASSERT_GE(board->selectedHero, 0);
        const Hero& builder = board->heroes[static_cast<size_t>(board->selectedHero)];
        ASSERT_GE(builder.path.size(), 2u) << "a path found on the grid";
        EXPECT_EQ(builder.path.front(), builder.homeCell);
        EXPECT_EQ(builder.path.back(), site);

        // The builder walks, point after point, and starts the work on the site.
        const size_t builderIndex = static_cast<size_t>(board->selectedHero);
        float walked = 0;
        float lastX = 0, lastY = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                // The hero is looked up by the saved index, so a change of selectedHero during the
                // run cannot switch the measurement to another hero.
                const Hero& hero = board->heroes[builderIndex];
                // The zero pair means that no position has been sampled yet. Without this check a
                // hero starting at (300, 400) would add 500 pixels at once and meet the distance
                // check below without walking.
                if (lastX != 0 || lastY != 0)
                    walked += std::hypot(hero.walk.posX - lastX, hero.walk.posY - lastY);
                lastX = hero.walk.posX;
                lastY = hero.walk.posY;
                return TowerOn(site).workStarted != 0;
            },
            3000))
            << "the builder reached the site";
        EXPECT_EQ(board->heroes[builderIndex].currentCell, site);
        EXPECT_GT(walked, 20.0f);
        EXPECT_TRUE(TowerOn(site).underConstruction);

        // Half-way through, the construction strip shows on the site.
        ASSERT_TRUE(RunUntil([&] { return TowerOn(site).workElapsed > 1750; }, 400));
        const MemoryImage& frame = driver->Draw();
        // On a map of 30 columns, site 65 lies in column 5 and row 2, so its corner is at pixel
        // (125, 50).
        const int siteX = (site % columns) * 25;
        const int siteY = (site / columns) * 25;
        // The rectangle is two cells wide and reaches from 30 pixels above the site's top edge to
        // 30 below it. More than a tenth of its 3000 pixels must differ from the bare background.
        EXPECT_GT(ChangedPixels(frame, *app->levelMap.background, siteX, siteY - 30, 50, 60), 300)
            << "the construction animation is drawn";

        ASSERT_TRUE(RunUntilBuilt(site, 400)) << "3500 ms of work";
        const Tower& built = TowerOn(site);
        EXPECT_FALSE(built.underConstruction);
        EXPECT_EQ(built.workStartTick, 0);
        EXPECT_GT(built.range, 0);

        if (c.kind == TOWER_AURA) {
            // An aura never fires: it boosts the tower built beside it.
            PlaceTower(TOWER_SIMPLE, sites[1]);
            // The limit is higher than for the tested tower because it covers the builder's walk
            // as well as the work.
            ASSERT_TRUE(RunUntilBuilt(sites[1], 4000));
            const TowerLevelRow& row = board->towerTables.simple[0];
            EXPECT_GT(TowerOn(sites[1]).damage, row.damage);
            EXPECT_TRUE(TowerOn(sites[1]).auraBoosted);
            continue;
        }
        // The bats come with the third wave: towers that leave them alone hold the road until then.
        const std::vector<int> road(sites.begin() + 2, sites.end());
        size_t placed = 0;
        ASSERT_TRUE(PlayHoldingTheRoad(
            [&] {
                // The towers holding the road fire too, so a shot counts only when it comes from
                // the tested site.
                return std::any_of(board->projectiles.begin(), board->projectiles.end(),
                                   [&](const Projectile& shot) { return shot.sourceCell == site; });
            },
            c.kind == TOWER_AIR ? TOWER_GROUND : TOWER_SIMPLE, road, placed, 100000))
            << "the tower fires at monsters in range";
        EXPECT_EQ(board->levelLostTick, 0u);
    }
}

// The sum in paid starts with the building price and grows with each upgrade, and the sale must
// return it whole: prices of 10, 15 and 20 would give back 45. Levels count from 0, so row n of
// the table holds the price and damage of level n, and the top level is top - 1.
TEST_F(BoardPlay, UpgradesThroughThePanelToTheTopLevelAndSellsForEveryPricePaid)
{
    PlayLevel(kLevel1);
    const int site = FindSites(35, 65, 1).at(0);
    PlaceTower(TOWER_SIMPLE, site);
    ASSERT_TRUE(RunUntilBuilt(site));
    const int top = board->GetTowerLevelCount(TOWER_SIMPLE);
    ASSERT_EQ(top, Level().simpleLevels);
    // With a single level the upgrade loop would check nothing.
    ASSERT_GT(top, 1);
    const std::vector<TowerLevelRow>& rows = board->towerTables.simple;
    int paid = rows[0].price;
    // Bought between waves, so that no kill pays into the money meanwhile.
    const auto waitForMoney = [&](int price) {
        return RunUntil([&] { return board->monsters.empty() && board->money >= price; }, 300000);
    };
    for (int level = 1; level < top; ++level) {
        SCOPED_TRACE(level);
        const int price = rows[static_cast<size_t>(level)].price;
        ASSERT_TRUE(waitForMoney(price));
        SelectTower(site);
        ASSERT_TRUE(board->towerSelected);
        const int before = board->money;
        Click(kUpgradeX, kUpgradeY);
        paid += price;
        EXPECT_EQ(board->money, before - price);
        EXPECT_TRUE(TowerOn(site).upgradeOrdered);
        EXPECT_EQ(TowerOn(site).level, level - 1) << "raised only when the builder arrives";
        ASSERT_TRUE(RunUntilBuilt(site)) << "upgrade " << level;
        EXPECT_EQ(TowerOn(site).level, level);
        EXPECT_EQ(TowerOn(site).damage, rows[static_cast<size_t>(level)].damage);
    }

    // With the money for an upgrade in hand, the refusal below comes from the level limit and not
    // from a lack of money.
    ASSERT_TRUE(waitForMoney(rows.back().price));
    SelectTower(site);
    ASSERT_TRUE(board->towerSelected);
    Hover(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_MAX_LEVEL_UPGRADE_TOWER"))
        << "the level's column ends the upgrades";
    const int atTop = board->money;
    Click(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->money, atTop);
    EXPECT_FALSE(TowerOn(site).upgradeOrdered);

    // The refused upgrade must leave the tower selected, because the sale is clicked without
    // selecting it again.
    ASSERT_TRUE(board->towerSelected);
    Click(kSellX, kSellY);
    EXPECT_EQ(board->money, atTop + paid);
    EXPECT_LT(TowerAt(site), 0);
    EXPECT_FALSE(board->towerSelected);
    EXPECT_EQ(board->selectedTowerIndex, -1);
    // The first and the last of the four cells stand for the whole footprint being free again.
    EXPECT_EQ(CellCode(site), 0);
    EXPECT_EQ(CellCode(site + Columns() + 1), 0);
}

// A right click on the site gives the price back even after the work has begun, while one on empty
// ground cancels just an order whose builder has not started. The four cases pair these two
// conditions.
TEST_F(BoardPlay, AnOrderCancelledBeforeItsBuilderStartsCostsNothing)
{
    struct Case {
        const char* name;
        bool workStarted; // cancelled once the builder has begun
        bool onSite;      // the right click on the site, else on empty ground
        bool refunded;
    };
    const Case cases[] = {
        {"waiting, on its site", false, true, true},
        {"waiting, on empty ground", false, false, true},
        {"being built, on its site", true, true, true},
        {"being built, on empty ground", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(kLevel1);
        const int site = FindSites(35, 65, 1).at(0);
        // Read before placing, so it still includes the price that a refund must restore.
        const int money = board->money;
        PlaceTower(TOWER_GROUND, site);
        ASSERT_GE(TowerAt(site), 0);
        ASSERT_FALSE(TowerOn(site).workStarted);
        if (c.workStarted) {
            ASSERT_TRUE(RunUntil([&] { return TowerOn(site).workStarted != 0; }, 3000));
        }
        const int x = c.onSite ? SiteMouseX(site) : kMapX;
        const int y = c.onSite ? SiteMouseY(site) : kMapY;
        // The divisions drop their remainders before the row is multiplied: with 30 columns, pixel
        // (60, 130) lies in row 5 and column 2, which is cell 152.
        const int ground = CellCode(kMapY / 25 * Columns() + kMapX / 25);
        ASSERT_TRUE(c.onSite || (ground != 2 && ground != 7 && ground != 9 && ground != 10)) << "no tower there";
        Click(x, y, true);
        if (c.refunded) {
            EXPECT_EQ(board->money, money);
            EXPECT_LT(TowerAt(site), 0);
            EXPECT_EQ(CellCode(site), 0);
            EXPECT_EQ(CellCode(site + Columns() + 1), 0);
            // The order must leave the queue along with the tower, or a job would still point at
            // the freed site.
            EXPECT_TRUE(board->heroJobs.empty());
            EXPECT_TRUE(RunUntilHeroesHome()) << "the heroes go home";
        } else {
            EXPECT_EQ(board->money, money - board->GetTowerPrice(TOWER_GROUND, 0));
            EXPECT_TRUE(RunUntilBuilt(site)) << "work a builder has begun goes on";
        }
    }
}
