// The build bar: one icon per tower kind with its price; a click picks the tower up to be
// placed on the map, a second click on the same icon puts it back.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

// Holds the addresses of the global image pointers, not the images, so the table can be built
// before anything is loaded and each draw picks up the current picture. The two strings are keys
// into the app's text table, not text to show.
struct BuildIcon {
    Image* const* notActive;
    Image* const* active;
    Image* const* over;
    Image* const* pressed;
    const char* description;
    const char* secondLine;
};

// In TowerKind order, from TOWER_SIMPLE.
const BuildIcon kBuildIcons[] = {
    {&IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_NOT_ACTIVE, &IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_ACTIVE,
     &IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_ACTIVE_OVER, &IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_PRESSED,
     "TOOLTIP_SIMPLE_BUILD_ICO", "TOOLTIP_SIMPLE_BUILD_ICO_2"},
    {&IMAGE_BACK_ICO_BUILDER_TOWER_GROUND_NOT_ACTIVE, &IMAGE_BACK_ICO_BUILDER_TOWER_GROUND_ACTIVE,
     &IMAGE_BACK_ICO_BUILDER_TOWER_GROUND_ACTIVE_OVER, &IMAGE_BACK_ICO_BUILDER_TOWER_GROUND_PRESSED,
     "TOOLTIP_GROUND_BUILD_ICO", "TOOLTIP_GROUND_BUILD_ICO_2"},
    {&IMAGE_BACK_ICO_BUILDER_TOWER_FLY_NOT_ACTIVE, &IMAGE_BACK_ICO_BUILDER_TOWER_FLY_ACTIVE,
     &IMAGE_BACK_ICO_BUILDER_TOWER_FLY_ACTIVE_OVER, &IMAGE_BACK_ICO_BUILDER_TOWER_FLY_PRESSED, "TOOLTIP_AIR_BUILD_ICO",
     "TOOLTIP_AIR_BUILD_ICO_2"},
    {&IMAGE_BACK_ICO_BUILDER_TOWER_AURA_NOT_ACTIVE, &IMAGE_BACK_ICO_BUILDER_TOWER_AURA_ACTIVE,
     &IMAGE_BACK_ICO_BUILDER_TOWER_AURA_ACTIVE_OVER, &IMAGE_BACK_ICO_BUILDER_TOWER_AURA_PRESSED,
     "TOOLTIP_AURA_BUILD_ICO", "TOOLTIP_AURA_BUILD_ICO_2"},
    {&IMAGE_BACK_ICO_BUILDER_TOWER_BREAK_NOT_ACTIVE, &IMAGE_BACK_ICO_BUILDER_TOWER_BREAK_ACTIVE,
     &IMAGE_BACK_ICO_BUILDER_TOWER_BREAK_ACTIVE_OVER, &IMAGE_BACK_ICO_BUILDER_TOWER_BREAK_PRESSED,
     "TOOLTIP_BRAKE_BUILD_ICO", "TOOLTIP_BRAKE_BUILD_ICO_2"},
};

constexpr int kIconTop = 550;
constexpr int kIconSpacing = 54;

// Left edge of an icon. Kinds count from 1, so kind 1 sits at 75 and kind 3 at 75 + 54 * 2 = 183.
int IconLeft(int kind) { return 75 + kIconSpacing * (kind - 1); }

} // namespace

// Draws the bar and handles the mouse in one pass: it finds the hovered icon, sorts it into one of
// three cases, draws the icons, then settles tooltip, cursor and click for that case. Zero stands
// for no kind, both in hovered and in draggedTowerKind.
void Board::DrawBuildBar(Graphics* g)
{
    // However a drag ended (a placement included), the cursor it hid comes back.
    if (cursorHiddenByDrag && draggedTowerKind == 0)
        EndTowerDrag();

    g->DrawImage(IMAGE_TOWER_BORDERS, 67, 541);
    // The simple tower's active picture sets the clickable size for all five kinds.
    const int iconWidth = WidthOf(IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_ACTIVE);
    const int iconHeight = HeightOf(IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_ACTIVE);
    int hovered = 0;
    // Once the level is lost nothing counts as hovered, so the code below takes down its tips and
    // starts no drag.
    if (levelLostTick == 0) {
        for (int kind = TOWER_SIMPLE; kind <= TOWER_BRAKE && hovered == 0; ++kind)
            if (mouseX > IconLeft(kind) && mouseX < IconLeft(kind) + iconWidth && mouseY > kIconTop &&
                mouseY < kIconTop + iconHeight)
                hovered = kind;
    }

    // What the hovered icon offers; the box is raised after every stale flag has taken it down.
    enum class Hover { None, Clickable, NotAffordable, Inaccessible } hover = Hover::None;
    // The level count is tested first, so a price is asked only for a kind that has levels. Money
    // equal to the price is enough.
    if (hovered != 0)
        hover = GetTowerLevelCount(hovered) <= 0     ? Hover::Inaccessible
                : money >= GetTowerPrice(hovered, 0) ? Hover::Clickable
                                                     : Hover::NotAffordable;

    Font* priceFont = app->font12Numbers.get();
    for (int kind = TOWER_SIMPLE; kind <= TOWER_BRAKE; ++kind) {
        // A kind without levels leaves a gap in the bar, yet its place still answers the mouse
        // with the inaccessible tip.
        if (GetTowerLevelCount(kind) <= 0)
            continue;
        const BuildIcon& icon = kBuildIcons[kind - TOWER_SIMPLE];
        const int price = GetTowerPrice(kind, 0);
        const bool affordable = money >= price;
        const Image* image = affordable ? *icon.active : *icon.notActive;
        if (kind == hovered && affordable)
            image = *icon.over;
        // Tested last, so the kind being dragged looks pressed even when money no longer covers
        // it.
        if (draggedTowerKind == kind)
            image = *icon.pressed;
        g->DrawImage(image, IconLeft(kind), kIconTop);
        g->DrawImage(IMAGE_BACK_FOR_PRICE_BUILD_TOWERS, 101 + kIconSpacing * (kind - 1), 541);
        if (priceFont != nullptr) {
            const std::string text = FormatString("%d", price);
            g->SetFont(priceFont);
            g->SetColor(affordable ? Color(255, 255, 0) : Color(0, 255, 232));
            // Half the text width is taken off to centre the price: a 20 wide text for kind 2
            // starts at priceTextX + 54 - 10.
            g->DrawString(text, priceTextX + kIconSpacing * (kind - 1) - priceFont->MeasureString(text) / 2,
                          priceTextY);
            g->SetColor(gColorWhite);
        }
    }

    // The flag limits the reset to a cursor and box this bar has set; without it every pass off
    // the bar would clear those set elsewhere.
    if (hover != Hover::Clickable && mouseOverBuildBar) {
        mouseOverBuildBar = 0;
        SetCursorOutsideTutorial(0);
        tooltip.Hide();
    }
    if (hover != Hover::NotAffordable)
        HideTooltipFor(noBuildMoneyTipShown);
    if (hover != Hover::Inaccessible)
        HideTooltipFor(inaccessibleTipShown);

    // The box stands on the bar, by the height of the lines it is about to show.
    const auto onBar = [this](const std::string& second) { return 535 - tooltip.HeightFor(second); };
    if (hover == Hover::Clickable) {
        const BuildIcon& icon = kBuildIcons[hovered - TOWER_SIMPLE];
        mouseOverBuildBar = 1;
        SetCursorOutsideTutorial(1);
        const std::string& second = app->textTable[icon.secondLine];
        // The box ends at 535, above the icons at 550: a height of 60 puts its top at 475.
        tooltip.Show(app->textTable[icon.description], second, 75, onBar(second));
        if (clickPending) {
            // The click is used up here, so code that tests the flag later does not act on it
            // again.
            clickPending = 0;
            app->PlaySound(SOUND_CLICK1);
            // Putting a tower back works while paused, but picking one up does not.
            if (draggedTowerKind == hovered) {
                EndTowerDrag();
            } else if (!paused) {
                BeginTowerDrag(hovered);
                ResetTowerPanel();
            }
        }
    } else if (hover == Hover::NotAffordable) {
        clickPending = 0;
        // The refusal takes the first line, so the icon's own description moves down to the
        // second.
        const std::string& second = app->textTable[kBuildIcons[hovered - TOWER_SIMPLE].description];
        ShowTooltipFor(noBuildMoneyTipShown, app->textTable["TOOLTIP_NOT_ENOUGH_MONEY_FOR_BUILD"], second, 75,
                       onBar(second));
    } else if (hover == Hover::Inaccessible) {
        clickPending = 0;
        ShowTooltipFor(inaccessibleTipShown, app->textTable["TOOLTIP_TOWER_INACCESSIBILITY"], "", 75, onBar(""));
    }
}

} // namespace Sexy
