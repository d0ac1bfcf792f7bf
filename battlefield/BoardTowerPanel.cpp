// The selected tower's panel: its upgrade button with the price of the next level and its
// sell button with the money the sale returns.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

// Draws the panel of the selected tower and handles its two buttons in the same pass.
// DrawTowerPanel finds the tower by selectedTowerCell on each draw, then DrawUpgradeButton and
// DrawSellButton test the mouse. A press consumes clickPending and arms a button; the release
// consumes mouseUpPending and calls OrderTowerUpgrade or SellTower. An upgrade order leaves the
// tower in the list, but a sale removes it, so its index is worthless afterwards.
constexpr int kButtonX = 14;
constexpr int kUpgradeY = 412;
constexpr int kSellY = 466;

// The edges do not count: a button at x = 14 and 50 wide reacts from 15 to 63.
bool StrictlyInside(int px, int py, int x, int y, int w, int h) { return px > x && px < x + w && py > y && py < y + h; }

void DrawNumberOverButton(Graphics* g, Font* font, int value, int y, const Color& color)
{
    if (font == nullptr)
        return;
    const std::string text = FormatString("%d", value);
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, kButtonX + (WidthOf(IMAGE_ARROW_UP_OVER) - font->MeasureString(text)) / 2, y);
    g->SetColor(gColorWhite);
}

} // namespace

void Board::DrawTowerPanel(Graphics* g)
{
    int index = -1;
    if (towerSelected) {
        for (size_t i = 0; i < towers.size(); ++i)
            if (towers[i].cell == selectedTowerCell)
                index = static_cast<int>(i);
        // The selected tower is gone: nothing is left to upgrade or sell.
        if (index < 0)
            ResetTowerPanel();
    }
    if (!towerSelected || index < 0) {
        // An upgrade armed for a tower no longer selected must not buy on the next release.
        upgradeArmed = 0;
        g->DrawImage(IMAGE_UPGRADE_SELL_OFF, 2, 404);
        return;
    }

    const Tower& tower = towers[static_cast<size_t>(index)];
    // Levels count from 0, so with 3 levels on offer the upgrade shows at levels 0 and 1. A tower
    // at level 4 gets the plain switched-off picture; one that has to stop earlier gets the
    // not-available picture and a tip.
    if (tower.level < GetTowerLevelCount(tower.kind) - 1) {
        g->DrawImage(IMAGE_UPGRADE_SELL_ON, 2, 403);
        DrawUpgradeButton(g, index);
    } else if (tower.level >= 4) {
        g->DrawImage(IMAGE_UPGRADE_OFF_SELL_ON, 2, 403);
    } else {
        g->DrawImage(IMAGE_UPGRADE_NOT_AVAILABLE, 2, 403);
        if (StrictlyInside(mouseX, mouseY, kButtonX, kUpgradeY, WidthOf(IMAGE_ARROW_UP_OVER),
                           HeightOf(IMAGE_ARROW_UP_OVER))) {
            SetCursorOutsideTutorial(1);
            ShowTooltipFor(maxLevelTipShown, app->textTable["TOOLTIP_MAX_LEVEL_UPGRADE_TOWER"], "",
                           WidthOf(IMAGE_ARROW_UP_OVER) + 34, kUpgradeY);
        } else {
            HideTooltipFor(maxLevelTipShown);
        }
    }
    DrawSellButton(g, index);
}

void Board::DrawUpgradeButton(Graphics* g, int towerIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const int price = GetTowerPrice(tower.kind, tower.level + 1);
    // Money equal to the price is enough.
    const bool affordable = money - price >= 0;
    const bool hovered = StrictlyInside(mouseX, mouseY, kButtonX, kUpgradeY, WidthOf(IMAGE_ARROW_UP_OVER),
                                        HeightOf(IMAGE_ARROW_UP_OVER));
    const int tipX = WidthOf(IMAGE_ARROW_UP_OVER) + 34;

    const bool offered = affordable && !tower.upgradeOrdered;
    // Old tips are hidden before a new one is shown. The tooltip box is shared, so hiding the old
    // tip afterwards would take the new one down as well.
    if (!(offered && hovered))
        HideTooltipFor(upgradeTipShown);
    if (!(!offered && hovered && !tower.upgradeOrdered))
        HideTooltipFor(noMoneyTipShown);

    if (offered) {
        if (hovered) {
            if (!upgradeArmed)
                g->DrawImage(IMAGE_ARROW_UP_OVER, kButtonX, kUpgradeY);
            SetCursorOutsideTutorial(1);
            ShowTooltipFor(upgradeTipShown, app->textTable["TOOLTIP_UPGRADE_TOWER"], "", tipX, kUpgradeY);
            if (clickPending) {
                clickPending = 0;
                upgradeArmed = 1;
            }
        }
    } else {
        g->DrawImage(IMAGE_ARROW_UP_DENIED, kButtonX, 430);
        if (hovered && !tower.upgradeOrdered)
            ShowTooltipFor(noMoneyTipShown, app->textTable["TOOLTIP_NOT_ENOUGH_MONEY_FOR_UPGRADE"], "", tipX,
                           kUpgradeY);
    }

    // The release counts wherever the pointer is by then; OrderTowerUpgrade checks the offer and
    // the money once more before it takes anything.
    if (upgradeArmed) {
        if (mouseUpPending) {
            mouseUpPending = 0;
            upgradeArmed = 0;
            OrderTowerUpgrade(towerIndex);
            return;
        }
        g->DrawImage(IMAGE_ARROW_UP_PRESSED, kButtonX, kUpgradeY);
    }

    // A price out of reach keeps its own colour even under the pointer.
    const Color color = !affordable ? Color(0, 255, 232) : hovered ? Color(255, 255, 0) : Color(238, 238, 0);
    DrawNumberOverButton(g, app->font14.get(), price, 427, color);
}

void Board::DrawSellButton(Graphics* g, int towerIndex)
{
    const Tower& tower = towers[static_cast<size_t>(towerIndex)];
    const int value = GetTowerSellValue(towerIndex);
    // With an upgrade on order the button stays pressed and takes no click, so this button cannot
    // sell the tower until the order is done or cancelled.
    if (tower.upgradeOrdered) {
        g->DrawImage(IMAGE_SELL_PRESSED, kButtonX, kSellY);
        HideTooltipFor(sellTipShown);
        DrawNumberOverButton(g, app->font14.get(), value, 481, Color(238, 238, 0));
        return;
    }
    const bool hovered =
        StrictlyInside(mouseX, mouseY, kButtonX, kSellY, WidthOf(IMAGE_SELL_OVER), HeightOf(IMAGE_SELL_OVER));
    if (hovered) {
        if (!sellArmed)
            g->DrawImage(IMAGE_SELL_OVER, kButtonX, kSellY);
        if (clickPending) {
            clickPending = 0;
            sellArmed = 1;
            app->PlaySound(SOUND_SELL);
        }
    }
    if (sellArmed) {
        if (mouseUpPending) {
            mouseUpPending = 0;
            // Must be cleared before SellTower, whose first step is ResetTowerPanel: with the flag
            // still set, that would sell the tower itself, and the outer call would go on with an
            // index that by then names another tower or none.
            sellArmed = 0;
            HideTooltipFor(sellTipShown);
            SetCursorOutsideTutorial(0);
            SellTower(towerIndex);
            // The tower has left the list, so neither its reference nor its index may be used
            // below.
            return;
        }
        g->DrawImage(IMAGE_SELL_PRESSED, kButtonX, kSellY);
    }
    if (hovered) {
        SetCursorOutsideTutorial(1);
        ShowTooltipFor(sellTipShown, app->textTable["TOOLTIP_SELL_TOWER"], "", WidthOf(IMAGE_ARROW_UP_OVER) + 34,
                       kSellY);
    } else {
        HideTooltipFor(sellTipShown);
    }
    DrawNumberOverButton(g, app->font14.get(), value, 481, hovered ? Color(255, 255, 0) : Color(238, 238, 0));
}

} // namespace Sexy
