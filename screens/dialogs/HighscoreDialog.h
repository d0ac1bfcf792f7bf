#pragma once

#include "app/ProfileFiles.h"
#include "framework/Dialog.h"
#include "framework/ListListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class ListWidget;

// The best scores in three columns (rank, name, score); the row of the player's new entry
// blinks green. Mode 0 from the menu, 1 after a lost game (the game-over dialog follows), 2 at
// the game's end.
class HighscoreDialog : public Dialog, public ListListener {
public:
    static constexpr int kLocalRows = 15;
    static constexpr int kBlinkUpdates = 100;

    HighscoreDialog(const std::string& headerText, const std::string& linesText, int dialogMode, int newRow);
    ~HighscoreDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void Update() override;
    void OnKeyDown(int key) override;
    void OnButtonActivated(int buttonId) override;

    void FillLists();
    void Close();

    std::unique_ptr<ListWidget> rankList;
    std::unique_ptr<ListWidget> nameList;
    std::unique_ptr<ListWidget> scoreList;
    uint8_t blinkOn = 0;
    uint8_t online = 0;
    int playerRow;
    int listTop;
    // 0 the local table alone, 1 the local tab of the online layout.
    int tab;
    int mode;

private:
    void Layout();
    void ColourPlayerRow(bool green);
};

} // namespace Sexy
