#pragma once

#include "framework/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

// The mini-game's result: the bonuses taken and the people saved appear one by one, then the
// points. The bonuses are credited to the battlefield's inventory when the dialog is made.
class MinigameEndDialog : public Dialog {
public:
    static constexpr int MINIGAME_REVEAL_LIMIT = 8;
    static constexpr int MINIGAME_INVENTORY_CAP = 9;
    static constexpr int kRevealInterval = 20;   // updates
    static constexpr uint32_t kCloseDelay = 300; // ms after the first Continue

    MinigameEndDialog(const std::string& header, const std::string& lines, int peopleSaved,
                      const std::vector<int32_t>& bonuses);
    ~MinigameEndDialog() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnButtonActivated(int buttonId) override;

    // Everything shown: closes; else shows everything and closes by itself a moment later.
    void Continue();
    // Ends the dialog and the mini-game, once.
    void Close();

    int32_t peopleSaved = 0;
    std::vector<int32_t> bonuses;
    uint32_t bonusesShown = 0;
    int32_t peopleShown = 0;
    int32_t score = 0;
    uint32_t closeTick = 0; // 0 = Continue not pressed yet

private:
    uint32_t BonusLimit() const;
    int32_t PeopleLimit() const;
    void CreditInventory();

    bool closed = false;
};

} // namespace Sexy
