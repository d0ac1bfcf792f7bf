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
// the game's end. In the online layout tabs choose the local table or one of the four online
// ones, which arrive from the score download whole and show 12 rows a page.
class HighscoreDialog : public Dialog, public ListListener {
public:
    static constexpr int kLocalRows = 15;
    static constexpr int kOnlineRows = 12;
    static constexpr int kBlinkUpdates = 100;
    enum Tab { TAB_NONE = 0, TAB_LOCAL = 1, TAB_DAILY = 2, TAB_WEEKLY = 3, TAB_MONTHLY = 4, TAB_ALL_TIME = 5 };

    HighscoreDialog(const std::string& headerText, const std::string& linesText, int dialogMode, int newRow);
    ~HighscoreDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseMove(int mx, int my) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseUp(int mx, int my, int clickCount) override;
    void OnButtonActivated(int buttonId) override;

    void FillLists();
    void Close();

    // 0 normal, 1 under the mouse, 2 pressed; also the frame drawn.
    int previousButtonState = 0;
    int nextButtonState = 0;
    std::unique_ptr<ListWidget> rankList;
    std::unique_ptr<ListWidget> nameList;
    std::unique_ptr<ListWidget> scoreList;
    uint8_t blinkOn = 0;
    uint8_t online = 0;
    int playerRow;
    int listTop;
    // TAB_NONE: the local table alone, without tabs.
    int tab;
    std::vector<HighScoreEntry> allTimeScores;
    std::vector<HighScoreEntry> dailyScores;
    std::vector<HighScoreEntry> monthlyScores;
    std::vector<HighScoreEntry> weeklyScores;
    int page = 1;
    int pageCount = 1;
    int mode;

private:
    void Layout();
    void ColourPlayerRow(bool green);
    const std::vector<HighScoreEntry>* OnlineTable() const;
    void HoverPageButtons(int mx, int my);
    void TurnPage(int step);
};

} // namespace Sexy
