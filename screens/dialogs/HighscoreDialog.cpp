#include "screens/dialogs/HighscoreDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/DialogButton.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/ListWidget.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"
#include "screens/online/OnlineScores.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Sexy {

namespace {

constexpr int kListHeight = 277;
constexpr int kPageButtonY = 389;
constexpr int kPreviousButtonX = 14;
constexpr int kNextButtonX = 311;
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

struct TabPicture {
    Image* const* image;
    int x;
};
// In the order of the tabs, from TAB_LOCAL.
const TabPicture kTabPictures[] = {
    {&IMAGE_LOCAL_BTN, 0},    {&IMAGE_DAILY_BTN, 84},     {&IMAGE_WEEKLY_BTN, 167},
    {&IMAGE_MONTLY_BTN, 257}, {&IMAGE_ALL_TIME_BTN, 366},
};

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
    tab = online ? TAB_LOCAL : TAB_NONE;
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

const std::vector<HighScoreEntry>* HighscoreDialog::OnlineTable() const
{
    switch (tab) {
    case TAB_DAILY:
        return &dailyScores;
    case TAB_WEEKLY:
        return &weeklyScores;
    case TAB_MONTHLY:
        return &monthlyScores;
    case TAB_ALL_TIME:
        return &allTimeScores;
    default:
        return nullptr;
    }
}

void HighscoreDialog::FillLists()
{
    if (rankList == nullptr)
        return;
    for (ListWidget* list : {rankList.get(), nameList.get(), scoreList.get()})
        list->ClearRows();
    if (const std::vector<HighScoreEntry>* table = OnlineTable()) {
        const int n = static_cast<int>(table->size());
        pageCount = (n + kOnlineRows - 1) / kOnlineRows;
        for (int i = kOnlineRows * page - kOnlineRows + 1; i <= kOnlineRows * page && i <= n; ++i) {
            const HighScoreEntry& entry = (*table)[static_cast<size_t>(i - 1)];
            rankList->AppendRow(FormatString("%d", i));
            nameList->AppendRow(entry.name);
            scoreList->AppendRow(FormatString("%d", entry.score));
        }
        return;
    }
    pageCount = 1;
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
    GameApp& app = *gApplication;
    if (!app.widgetManager->mouseIn || (yesButton != nullptr && yesButton->isOver)) {
        for (int* state : {&previousButtonState, &nextButtonState})
            if (*state != 2)
                *state = 0;
    }
    if (updateCount % kBlinkUpdates != 0 || rankList == nullptr)
        return;
    OnlineTables arrived;
    if (online && app.onlineScores != nullptr && app.onlineScores->TakeTables(arrived)) {
        allTimeScores = std::move(arrived.allTime);
        monthlyScores = std::move(arrived.monthly);
        weeklyScores = std::move(arrived.weekly);
        dailyScores = std::move(arrived.daily);
        FillLists();
    }
    // Only the local table holds the player's row; a shorter list has no such row to colour.
    const bool localTab = tab <= TAB_LOCAL;
    if (playerRow >= 0 && localTab && playerRow < rankList->GetRowCount()) {
        ColourPlayerRow(!blinkOn);
        blinkOn = blinkOn ? 0 : 1;
    }
}

void HighscoreDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    if (tab != TAB_NONE) {
        const TabPicture& current = kTabPictures[tab - TAB_LOCAL];
        if (*current.image != nullptr)
            g->DrawImage(*current.image, current.x, 0);
    }
    if (!online)
        return;
    if (page > 1 && IMAGE_PREVIOUS_BTN != nullptr)
        g->DrawImageFrame(IMAGE_PREVIOUS_BTN, kPreviousButtonX, kPageButtonY, previousButtonState);
    if (page < pageCount && IMAGE_NEXT_PAGE_BTN != nullptr)
        g->DrawImageFrame(IMAGE_NEXT_PAGE_BTN, kNextButtonX, kPageButtonY, nextButtonState);
}

void HighscoreDialog::HoverPageButtons(int mx, int my)
{
    const auto over = [mx, my](const Image* button, int left) {
        return button != nullptr && left < mx && mx < left + button->GetFrameWidth() && kPageButtonY + 1 <= my &&
               my < kPageButtonY + button->GetFrameHeight();
    };
    if (previousButtonState != 2)
        previousButtonState = page > 1 && over(IMAGE_PREVIOUS_BTN, kPreviousButtonX) ? 1 : 0;
    if (nextButtonState != 2)
        nextButtonState = page < pageCount && over(IMAGE_NEXT_PAGE_BTN, kNextButtonX) ? 1 : 0;
}

void HighscoreDialog::OnMouseMove(int mx, int my)
{
    Dialog::OnMouseMove(mx, my);
    HoverPageButtons(mx, my);
}

void HighscoreDialog::OnMouseDown(int mx, int my, int clickCount)
{
    Dialog::OnMouseDown(mx, my, clickCount);
    if (clickCount != kClickLeft || !online)
        return;
    for (int* state : {&previousButtonState, &nextButtonState})
        if (*state == 1)
            *state = 2;
    int clicked = tab;
    for (int t = TAB_LOCAL; t <= TAB_ALL_TIME; ++t) {
        const Image* picture = *kTabPictures[t - TAB_LOCAL].image;
        const int left = kTabPictures[t - TAB_LOCAL].x;
        if (picture != nullptr && left < mx && mx < left + picture->GetFrameWidth() && 0 < my &&
            my < picture->GetHeight())
            clicked = t;
    }
    if (clicked != tab) {
        tab = clicked;
        page = 1;
        FillLists();
    }
}

void HighscoreDialog::TurnPage(int step)
{
    page = std::clamp(page + step, 1, std::max(pageCount, 1));
    FillLists();
}

void HighscoreDialog::OnMouseUp(int mx, int my, int clickCount)
{
    Dialog::OnMouseUp(mx, my, clickCount);
    if (clickCount != kClickLeft)
        return;
    if (previousButtonState == 2) {
        previousButtonState = 1;
        TurnPage(-1);
        HoverPageButtons(mx, my);
    }
    if (nextButtonState == 2) {
        nextButtonState = 1;
        TurnPage(1);
        HoverPageButtons(mx, my);
    }
}

void HighscoreDialog::Close()
{
    // The download fills tables of the application's, so the dialog need not wait for it.
    GameApp& app = *gApplication;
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
