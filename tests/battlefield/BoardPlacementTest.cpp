/*
 * Builds, upgrades and sells towers through simulated mouse clicks and checks money, cursor,
 * tooltips and sounds along the way. A purchase takes two clicks: one on the build bar's icon puts
 * the tower on the mouse, one on the map pays for it and places it, and a hero then has to reach
 * the site and build it. Only a finished tower is clicked for its panel, so the tests wait with
 * RunUntilBuilt before they select one.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"

using namespace Sexy;

namespace {

bool Contains(const std::vector<int>& sounds, int id)
{
    return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
}

} // namespace

TEST_F(BoardPlay, ATowerDraggedOntoAFreeSiteIsPaidPlacedAndBuilt)
{
    PlayLevel(kLevel1);
    // `at` throws when no site is found, so the test fails here instead of reading past an empty
    // list.
    const int site = FindSites(35, 65, 1).at(0);
    const int money = board->money;
    const int price = board->GetTowerPrice(TOWER_SIMPLE, 0);

    Click(IconX(TOWER_SIMPLE), kIconY);
    ASSERT_EQ(board->draggedTowerKind, TOWER_SIMPLE);
    EXPECT_EQ(board->money, money) << "nothing is paid for picking the tower up";
    Hover(SiteMouseX(site), SiteMouseY(site));
    // Discards the sounds started so far, so that the check below sees only those of the placing
    // click.
    driver->TakeStartedSounds();
    Click(SiteMouseX(site), SiteMouseY(site));
    // TowerAt gives a negative value when no tower stands on the site, and index 0 is a valid
    // tower.
    ASSERT_GE(TowerAt(site), 0);
    EXPECT_EQ(TowerOn(site).kind, TOWER_SIMPLE);
    EXPECT_EQ(board->money, money - price);
    EXPECT_EQ(board->draggedTowerKind, 0);
    EXPECT_TRUE(CursorVisible()) << "the cursor comes back with the placement";
    EXPECT_TRUE(Contains(driver->TakeStartedSounds(), SOUND_CLICK1));
    EXPECT_TRUE(RunUntilBuilt(site)) << "a hero walks out and builds it";
}

TEST_F(BoardPlay, ABadSiteOnlyPlaysTheAlarmAndKeepsTheTowerOnTheMouse)
{
    PlayLevel(kLevel1);
    const int money = board->money;
    // The road is never a site.
    const int road = app->levelMap.roadPath[app->levelMap.roadPath.size() / 2];
    const int x = board->CellCenterX(road);
    const int y = board->CellCenterY(road);
    Click(IconX(TOWER_GROUND), kIconY);
    Hover(x, y);
    driver->TakeStartedSounds();
    Click(x, y);
    EXPECT_TRUE(Contains(driver->TakeStartedSounds(), SOUND_ALARM));
    EXPECT_EQ(board->draggedTowerKind, TOWER_GROUND);
    // The cursor stays hidden as long as a tower hangs on the mouse.
    EXPECT_FALSE(CursorVisible());
    EXPECT_TRUE(board->towers.empty());
    EXPECT_EQ(board->money, money);

    // The tower then still goes where the player puts it next.
    const int site = FindSites(35, 65, 1).at(0);
    // No second click on the icon is needed: the tower refused on the road is still being dragged.
    Click(SiteMouseX(site), SiteMouseY(site));
    EXPECT_GE(TowerAt(site), 0);
    EXPECT_TRUE(CursorVisible());
}

TEST_F(BoardPlay, AnUnaffordableKindShowsWhyAndCannotBePickedUp)
{
    PlayLevel(kLevel1);
    const int price = board->GetTowerPrice(TOWER_GROUND, 0);
    const std::vector<int> sites = FindSites(35, 90, 4);
    // Buys towers until the money no longer covers one more. The assert ends the test if the sites
    // run out first, which would otherwise read past the list.
    for (size_t i = 0; board->money >= price; ++i) {
        ASSERT_LT(i, sites.size());
        Click(IconX(TOWER_GROUND), kIconY);
        Click(SiteMouseX(sites[i]), SiteMouseY(sites[i]));
    }
    Hover(IconX(TOWER_GROUND), kIconY);
    ASSERT_TRUE(board->tooltip.visible);
    // The reason takes the first line and moves the kind's usual text to the second.
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_NOT_ENOUGH_MONEY_FOR_BUILD"));
    EXPECT_EQ(board->tooltip.secondLine, Text("TOOLTIP_GROUND_BUILD_ICO"));
    Click(IconX(TOWER_GROUND), kIconY);
    EXPECT_EQ(board->draggedTowerKind, 0);
    EXPECT_TRUE(CursorVisible());
}

TEST_F(BoardPlay, TheShownMoneyRollsDownAsFastAsItRollsUp)
{
    PlayLevel(kLevel1);
    const std::vector<int> sites = FindSites(35, 90, 3);
    ASSERT_EQ(sites.size(), 3u);
    const int start = board->money;
    // Three towers bought within a few frames take 150 from the money the HUD shows.
    for (const int site : sites) {
        Click(IconX(TOWER_SIMPLE), kIconY);
        Click(SiteMouseX(site), SiteMouseY(site));
    }
    ASSERT_EQ(board->money, start - 3 * board->GetTowerPrice(TOWER_SIMPLE, 0));
    // The clicks draw frames, and the shown money is already rolling during them. This makes sure
    // that enough is still left for the fast step of 10.
    ASSERT_GT(board->displayedMoney - board->money, 110);
    const int before = board->displayedMoney;
    // A frame drawn without an update: the shown money rolls once for each draw.
    driver->Draw();
    EXPECT_EQ(board->displayedMoney, before - 10) << "more than 110 to go rolls by 10, downward too";
}

TEST_F(BoardPlay, TheTowerPanelUpgradesAndSellsTheSelectedTower)
{
    PlayLevel(kLevel1);
    app->debugKeysEnabled = true;
    // The debug key M brings in the money that the upgrade below needs.
    for (int i = 0; i < 10; ++i)
        Key('M');
    const int site = FindSites(35, 65, 1).at(0);
    Click(IconX(TOWER_SIMPLE), kIconY);
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(RunUntilBuilt(site));

    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(board->towerSelected);
    Hover(kUpgradeX, kUpgradeY);
    EXPECT_TRUE(board->tooltip.visible);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_UPGRADE_TOWER"));
    const int money = board->money;
    // The price of a level is asked for by its own index, so 1 is the first upgrade and 0 the
    // tower itself.
    const int price = board->GetTowerPrice(TOWER_SIMPLE, 1);
    Click(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->money, money - price);
    // The click pays at once but only orders the work; the level rises when a hero has done it,
    // hence the second wait.
    EXPECT_TRUE(TowerOn(site).upgradeOrdered);
    EXPECT_FALSE(board->towerSelected) << "the order deselects the tower";
    ASSERT_TRUE(RunUntilBuilt(site));
    EXPECT_EQ(TowerOn(site).level, 1);

    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(board->towerSelected);
    Hover(kSellX, kSellY);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_SELL_TOWER"));
    const int beforeSale = board->money;
    driver->TakeStartedSounds();
    Click(kSellX, kSellY);
    EXPECT_TRUE(Contains(driver->TakeStartedSounds(), SOUND_SELL));
    // A sale returns everything paid, the purchase and the upgrade alike.
    EXPECT_EQ(board->money, beforeSale + board->GetTowerPrice(TOWER_SIMPLE, 0) + price);
    EXPECT_LT(TowerAt(site), 0);
    // The site's cell is free ground again, so the next tower can go on the same spot.
    EXPECT_EQ(CellCode(site), 0);
    EXPECT_FALSE(board->towerSelected);

    // A click on the map away from the panel deselects.
    Click(IconX(TOWER_SIMPLE), kIconY);
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(RunUntilBuilt(site));
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(board->towerSelected);
    Click(kMapX, kMapY);
    EXPECT_FALSE(board->towerSelected);
}

TEST_F(BoardPlay, ThePanelSaysWhenAnUpgradeCannotBeBoughtAndWhenNoneIsLeft)
{
    PlayLevel(kLevel1);
    const std::vector<int> sites = FindSites(35, 90, 3);
    ASSERT_EQ(sites.size(), 3u);
    // Three towers are bought mainly to use up the money, so that the upgrade of the first cannot
    // be paid.
    for (const int site : sites) {
        Click(IconX(TOWER_SIMPLE), kIconY);
        Click(SiteMouseX(site), SiteMouseY(site));
    }
    const int site = sites[0];
    ASSERT_TRUE(RunUntilBuilt(site, 6000));
    // Guards the setup: with enough money the panel would offer the upgrade and the checks below
    // would mean nothing.
    ASSERT_LT(board->money, board->GetTowerPrice(TOWER_SIMPLE, 1));
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(board->towerSelected);
    Hover(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_NOT_ENOUGH_MONEY_FOR_UPGRADE"));
    const int money = board->money;
    Click(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->money, money);
    EXPECT_FALSE(TowerOn(site).upgradeOrdered);

    app->debugKeysEnabled = true;
    for (int i = 0; i < 10; ++i)
        Key('M');
    const int top = board->GetTowerLevelCount(TOWER_SIMPLE);
    // Levels count from 0, so with 3 levels the last would be 2. An order deselects the tower, so
    // each round selects it again and waits for the work to finish.
    while (TowerOn(site).level < top - 1) {
        Click(SiteMouseX(site), SiteMouseY(site));
        Click(kUpgradeX, kUpgradeY);
        ASSERT_TRUE(TowerOn(site).upgradeOrdered);
        ASSERT_TRUE(RunUntilBuilt(site));
    }
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(board->towerSelected);
    Hover(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_MAX_LEVEL_UPGRADE_TOWER"));
    const int before = board->money;
    Click(kUpgradeX, kUpgradeY);
    EXPECT_EQ(board->money, before) << "the last level offers nothing to buy";
    // Off the panel the tooltip goes away, even though the tower is still selected.
    Hover(kMapX, kMapY);
    EXPECT_FALSE(board->tooltip.visible);
}
