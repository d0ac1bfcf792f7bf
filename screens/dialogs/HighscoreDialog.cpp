#include "screens/dialogs/HighscoreDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/FormatString.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/ListWidget.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

#include <array>

namespace Sexy {

namespace {

constexpr int kListHeight = 277;
constexpr int kDownloadPollMs = 10;
constexpr int kDownloadWaitMs = 5000;
const Color kCyan(0, 255, 232);
const Color kYellow(255, 255, 0);
const Color kGreen(61, 255, 26);

struct Column {
    int x;
    int width;
};
constexpr Column kRankColumn{20, 74};
constexpr Column kNameColumn{113, 171};
constexpr Column kScoreColumn{294, 165};

std::array<Color, 6> ColumnColours(const Color& text)
{
    return {Color(255, 255, 255, 0), Color(255, 255, 0, 0), text, text, Color(128, 128, 128), Color(190, 0, 80)};
}

} // namespace

HighscoreDialog::HighscoreDialog(const std::string& headerText, const std::string& linesText, int dialogMode,
                                 int newRow)
    : Dialog(gApplication->publisherEdition && gApplication->scoreServiceAvailable ? IMAGE_HIGHSCORE_ENG
                                                                                   : IMAGE_HIGHSCORE,
             IMAGE_DIALOG_BUTTON, DIALOG_HIGHSCORES, true, headerText, linesText, gApplication->textTable["STR_CLOSE"],
             BUTTONS_FOOTER),
      playerRow(newRow), mode(dialogMode)
{
    GameApp& app = *gApplication;
    online = app.publisherEdition && app.scoreServiceAvailable ? 1 : 0;
    listTop = online ? 95 : 65;
    tab = online ? 1 : 0;
    ApplyGameDialogLook(*this, online ? Insets{23, 50, 23, 10} : Insets{23, 20, 23, 10}, 0);
    SetColor(COLOR_BUTTON_TEXT, kYellow);
}

HighscoreDialog::~HighscoreDialog() = default;

void HighscoreDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    GameApp& app = *gApplication;
    const auto makeList = [&](int id, const Color& text) {
        auto list = std::make_unique<ListWidget>(id, app.font12.get(), this);
        list->handCursor = false;
        list->justification = 0;
        list->SetColors(ColumnColours(text));
        return list;
    };
    rankList = makeList(0, kCyan);
    nameList = makeList(1, kYellow);
    scoreList = makeList(2, kCyan);
    Layout();
    for (ListWidget* list : {rankList.get(), nameList.get(), scoreList.get()})
        manager->AddWidget(list);
    FillLists();
}

void HighscoreDialog::OnDetachedFromManager(WidgetManager* manager)
{
    for (ListWidget* list : {rankList.get(), nameList.get(), scoreList.get()})
        if (list != nullptr)
            manager->RemoveWidget(list);
    Dialog::OnDetachedFromManager(manager);
}

void HighscoreDialog::Layout()
{
    if (rankList == nullptr)
        return;
    const int top = y + listTop;
    rankList->SetBounds(x + kRankColumn.x, top, kRankColumn.width, kListHeight);
    nameList->SetBounds(x + kNameColumn.x, top, kNameColumn.width, kListHeight);
    scoreList->SetBounds(x + kScoreColumn.x, top, kScoreColumn.width, kListHeight);
}

void HighscoreDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    Layout();
}

void HighscoreDialog::FillLists()
{
    if (rankList == nullptr)
        return;
    for (ListWidget* list : {rankList.get(), nameList.get(), scoreList.get()})
        list->ClearRows();
    const std::vector<HighScoreEntry>& table = gApplication->highScores;
    for (int r = 1; r <= kLocalRows; ++r) {
        rankList->AppendRow(FormatString("%d", r));
        const bool filled = r <= static_cast<int>(table.size());
        nameList->AppendRow(filled ? table[r - 1].name : std::string());
        scoreList->AppendRow(filled ? FormatString("%d", table[r - 1].score) : std::string());
    }
}

void HighscoreDialog::ColourPlayerRow(bool green)
{
    rankList->SetRowColor(playerRow, green ? kGreen : kCyan);
    nameList->SetRowColor(playerRow, green ? kGreen : kYellow);
    scoreList->SetRowColor(playerRow, green ? kGreen : kCyan);
}

void HighscoreDialog::Update()
{
    Dialog::Update();
    if (updateCount % kBlinkUpdates != 0 || rankList == nullptr)
        return;
    // Only the local table holds the player's row; a shorter list has no such row to colour.
    const bool localTab = tab <= 1;
    if (playerRow >= 0 && localTab && playerRow < rankList->GetRowCount()) {
        ColourPlayerRow(!blinkOn);
        blinkOn = blinkOn ? 0 : 1;
    }
}

void HighscoreDialog::Close()
{
    GameApp& app = *gApplication;
    for (int waited = 0; app.scoreDownloadRunning && waited < kDownloadWaitMs; waited += kDownloadPollMs)
        SleepMs(kDownloadPollMs);
    app.RemoveDialogById(DIALOG_HIGHSCORES);
    if (mode == 1)
        app.ShowGameOverDialog();
    else
        app.FocusBoard(true);
    app.resourceManager->UnloadGroup("HighScores");
}

void HighscoreDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    if (buttonId == ID_FOOTER)
        Close();
}

void HighscoreDialog::OnKeyDown(int key)
{
    Dialog::OnKeyDown(key);
    if (key == KEYCODE_ESCAPE)
        Close();
}

} // namespace Sexy
