// The Board's side of the tooltip box: each HUD element and map feature raises it and takes it down again
// when the mouse leaves that element.

#include "battlefield/Board.h"

#include "app/GameApp.h"

namespace Sexy {

void Board::ShowTooltipFor(uint8_t& shownFlag, const std::string& first, const std::string& second, int x, int y)
{
    shownFlag = 1;
    tooltip.Show(first, second, x, y);
}

void Board::ShowTooltipAtMouse(uint8_t& shownFlag, const char* textId)
{
    constexpr int kOffset = 20;
    ShowTooltipFor(shownFlag, app->textTable[textId], "", mouseX + kOffset, mouseY + kOffset);
}

void Board::HideTooltipFor(uint8_t& shownFlag)
{
    if (!shownFlag)
        return;
    shownFlag = 0;
    tooltip.Hide();
}

void Board::HideAllTooltips()
{
    for (uint8_t Board::*flag :
         {&Board::waveBarTipShown, &Board::barometerTipShown, &Board::clockTipShown, &Board::healthTipShown,
          &Board::scoreTipShown, &Board::moneyTipShown, &Board::noBuildMoneyTipShown, &Board::inaccessibleTipShown,
          &Board::upgradeTipShown, &Board::noMoneyTipShown, &Board::maxLevelTipShown, &Board::sellTipShown,
          &Board::menuHover, &Board::bonusBarTipShown, &Board::featureTipShown, &Board::monumentHovered,
          &Board::dragonHovered})
        this->*flag = 0;
    tooltip.Hide();
}

void Board::SetCursorOutsideTutorial(int kind)
{
    if (!tutorialMode)
        app->SetCursorKind(kind);
}

} // namespace Sexy
