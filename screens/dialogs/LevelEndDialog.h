#pragma once

#include "framework/Dialog.h"

#include <string>

namespace Sexy {

// A won level's score, row by row: villagers left, money left, bonuses brought home, bonuses in
// the inventory and the no-loss bonus, then the total. Its button leads on to the between-levels
// screen, or after the last level to the final story.
class LevelEndDialog : public Dialog {
public:
    static constexpr int kRows = 5;

    LevelEndDialog(const std::string& header, const std::string& lines);

    void OnAttachedToManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;

    void Continue();

    std::string rowLabels[kRows];
    std::string rowCounts[kRows];
    std::string rowPoints[kRows];
    std::string totalText;
    int rowY[kRows] = {};
    int labelX[kRows] = {};
    int countX[kRows] = {};
    int pointsX[kRows] = {};
    int totalX = 0;
    // Written by the Board before the dialog opens.
    int villagersLeft = 0, pointsPerVillager = 0, villagerPoints = 0;
    int noLossBonus = 0, noLossPoints = 0;
    int moneyLeft = 0, pointsPerMoney = 0, moneyPoints = 0;
    int bonusesCollected = 0, pointsPerBonus = 0, bonusPoints = 0;
    int bonusesInInventory = 0, pointsPerInventoryBonus = 0, inventoryBonusPoints = 0;
    int levelTotal = 0;

private:
    static constexpr int kTotalBaseline = 301;
};

} // namespace Sexy
