#include "screens/dialogs/LevelEndDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/MusicInterface.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

LevelEndDialog::LevelEndDialog(const std::string& header, const std::string& lines)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_LEVEL_END, false, header, lines, GameText("STR_CONTINUE"),
             BUTTONS_FOOTER)
{
    contentInsets = {23, 20, 13, 20};
    spaceAfterHeader = 0;
    SetHeaderFont(gApplication->font24.get());
    SetButtonFont(gApplication->font12.get());
    SetColor(COLOR_HEADER, Color(255, 255, 0));
}

void LevelEndDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    villagerPoints = villagersLeft * pointsPerVillager;
    moneyPoints = moneyLeft * pointsPerMoney;
    bonusPoints = bonusesCollected * pointsPerBonus;
    inventoryBonusPoints = bonusesInInventory * pointsPerInventoryBonus;
    noLossPoints = noLossBonus;
    levelTotal = villagerPoints + moneyPoints + bonusPoints + inventoryBonusPoints + noLossPoints;

    const std::string scoreWord = GameText("STR_SCORE");
    const struct {
        const char* label;
        int count;
        bool showCount;
        int points;
    } rows[kRows] = {
        {"STR_END_LEVEL_DLG_1", villagersLeft, true, villagerPoints},
        {"STR_END_LEVEL_DLG_3", moneyLeft, true, moneyPoints},
        {"STR_END_LEVEL_DLG_4", bonusesCollected, true, bonusPoints},
        {"STR_END_LEVEL_DLG_5", bonusesInInventory, true, inventoryBonusPoints},
        {"STR_END_LEVEL_DLG_2", 0, false, noLossPoints},
    };
    const Font* font = gApplication->font12.get();
    const auto measure = [font](const std::string& text) { return font != nullptr ? font->MeasureString(text) : 0; };
    const int visibleAscent = font != nullptr ? font->GetAscender() - font->GetExtraAscent() : 0;
    for (int i = 0; i < kRows; ++i) {
        rowLabels[i] = GameText(rows[i].label);
        rowCounts[i] = rows[i].showCount ? FormatString("%d", rows[i].count) : std::string();
        rowPoints[i] = FormatString("%d %s", rows[i].points, scoreWord.c_str());
        rowY[i] = 87 + visibleAscent + i * (visibleAscent + 18);
        labelX[i] = 265 - measure(rowLabels[i]);
        countX[i] = 314 - measure(rowCounts[i]) / 2;
        pointsX[i] = 436 - measure(rowPoints[i]) / 2;
    }
    totalText = FormatString("%s %d %s", GameText("STR_END_LEVEL_DLG_6").c_str(), levelTotal, scoreWord.c_str());
    totalX = (width - measure(totalText)) / 2;
}

void LevelEndDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    g->SetFont(gApplication->font12.get());
    g->SetColor(Color(255, 255, 0));
    for (int i = 0; i < kRows; ++i) {
        if (i == kRows - 1 && noLossPoints == 0)
            continue;
        g->DrawString(rowLabels[i], labelX[i], rowY[i]);
        g->DrawString(rowCounts[i], countX[i], rowY[i]);
        g->DrawString(rowPoints[i], pointsX[i], rowY[i]);
    }
    g->DrawString(totalText, totalX, kTotalBaseline);
}

void LevelEndDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    if (buttonId == ID_FOOTER)
        Continue();
}

void LevelEndDialog::OnKeyDown(int key)
{
    if (key == KEYCODE_ESCAPE)
        Continue();
    else
        Dialog::OnKeyDown(key);
}

void LevelEndDialog::Continue()
{
    GameApp* app = gApplication;
    if (app->IsLastLevel()) {
        app->LoadFinalPictures();
        app->FocusBoard(true);
    } else {
        if (app->musicInterface != nullptr) {
            app->musicInterface->FadeSongOut(0, true, 0.004);
            app->musicInterface->FadeSongIn(2, 9, 0.002, true);
        }
        app->ShowBetweenLevelsScreen(1, -1);
        if (app->betweenLevelsScreen != nullptr)
            app->betweenLevelsScreen->parked = false;
    }
    app->RemoveDialogById(DIALOG_LEVEL_END);
}

} // namespace Sexy
