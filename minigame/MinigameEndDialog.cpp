// The mini-game's end dialog: the reveal of what was brought home, the points, the credit to the
// inventory and the way on to the between-levels screen.

#include "minigame/MinigameEndDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "framework/Clock.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"

#include <algorithm>

namespace Sexy {

namespace {

constexpr int kStandingGirlFrame = 161;
const Color kYellow(255, 255, 0);

} // namespace

// The score is complete when the constructor ends, so Draw shows the total from its first frame
// while the icons still come in. It counts all of peopleSaved and bonuses, not just the eight of
// each that can be revealed.
MinigameEndDialog::MinigameEndDialog(const std::string& header, const std::string& lines, int people,
                                     const std::vector<int32_t>& taken)
    : Dialog(IMAGE_RESULT, IMAGE_DIALOG_BUTTON, DIALOG_MINIGAME_END, false, header, lines,
             gApplication->textTable["STR_CONTINUE"], BUTTONS_FOOTER),
      peopleSaved(people), bonuses(taken)
{
    const std::array<int, 7>& values = gApplication->scoreValues;
    score = values[2] * peopleSaved;
    for (const int32_t kind : bonuses)
        score += kind == BONUS_POINTS ? 5 * values[5] : values[5];
    // Has to come after the sum above: it adds to score for bonuses over the cap, and the
    // assignment to score would wipe that out.
    CreditInventory();

    contentInsets = {23, 20, 23, 20};
    spaceAfterHeader = 30;
    SetHeaderFont(gApplication->font24.get());
    SetLinesFont(gApplication->font12.get());
    SetButtonFont(gApplication->font12.get());
    SetColor(COLOR_HEADER, kYellow);
    SetColor(COLOR_LINES, kYellow);
}

MinigameEndDialog::~MinigameEndDialog() = default;

// Only the kinds the bonus bar can spend go into the inventory: money and points are already
// counted in the score, and lying in the inventory they could never be used.
void MinigameEndDialog::CreditInventory()
{
    std::vector<int32_t>* inventory = gApplication->GetBonusInventory();
    if (inventory == nullptr)
        return;
    for (const int32_t kind : bonuses)
        if (kind >= BONUS_SPEED_UP_TOWERS && kind <= BONUS_BRAKE_MONSTERS)
            inventory->push_back(kind);
    // New and older holdings are trimmed together. With 11 of a kind and a cap of 9, held passes
    // the test at 11 and 10 and fails at 9, so two are erased and score grows by twice
    // scoreValues[5]. The count also keeps find from returning end(), which erase must not be
    // given.
    for (int32_t kind = BONUS_SPEED_UP_TOWERS; kind <= BONUS_BRAKE_MONSTERS; ++kind) {
        auto held = std::count(inventory->begin(), inventory->end(), kind);
        while (held-- > MINIGAME_INVENTORY_CAP) {
            inventory->erase(std::find(inventory->begin(), inventory->end(), kind));
            score += gApplication->scoreValues[5];
        }
    }
}

uint32_t MinigameEndDialog::BonusLimit() const
{
    return static_cast<uint32_t>(std::min<size_t>(bonuses.size(), MINIGAME_REVEAL_LIMIT));
}

int32_t MinigameEndDialog::PeopleLimit() const { return std::min(peopleSaved, MINIGAME_REVEAL_LIMIT); }

void MinigameEndDialog::Update()
{
    Dialog::Update();
    Invalidate();
    // One item per kRevealInterval updates, people only after the last bonus: three bonuses and
    // two people take five such steps. Once Continue has raised both counters to their limits,
    // neither branch runs and no sound plays.
    if (updateCount % kRevealInterval == 0) {
        if (bonusesShown < BonusLimit()) {
            ++bonusesShown;
            gApplication->PlaySound(SOUND_TAKE);
        } else if (peopleShown < PeopleLimit()) {
            ++peopleShown;
            gApplication->PlaySound(SOUND_TAKE);
        }
    }
    // The unsigned difference stays right when the tick counter wraps past zero.
    if (closeTick != 0 && GetTickCount() - closeTick > kCloseDelay)
        Close();
}

void MinigameEndDialog::OnKeyDown(int key)
{
    if (key == KEYCODE_ESCAPE)
        Continue();
    else
        Dialog::OnKeyDown(key);
}

void MinigameEndDialog::OnButtonActivated(int buttonId)
{
    if (buttonId == ID_FOOTER)
        Continue();
}

// A press during the reveal completes it and starts the timer that Update checks; a second press
// finds everything shown and closes at once. With nothing to reveal both limits are 0, so the
// first press closes.
void MinigameEndDialog::Continue()
{
    if (peopleShown >= PeopleLimit() && bonusesShown >= BonusLimit()) {
        Close();
        return;
    }
    bonusesShown = BonusLimit();
    peopleShown = PeopleLimit();
    // 0 means no press yet, so a tick count of exactly 0 is stored as 1.
    closeTick = std::max(1u, GetTickCount());
}

void MinigameEndDialog::Close()
{
    // Continue and the timer in Update both lead here, so the flag keeps EndMiniGame from being
    // called a second time.
    if (closed)
        return;
    closed = true;
    gApplication->RemoveDialog(this);
    gApplication->miniGamePausedByDialog = false;
    gApplication->EndMiniGame(peopleSaved, score);
    // -1 lets the screen take the application's level index. A new screen starts parked, and a
    // parked one hides itself, so it is released below.
    gApplication->ShowBetweenLevelsScreen(1, -1);
    if (gApplication->betweenLevelsScreen != nullptr)
        gApplication->betweenLevelsScreen->parked = false;
}

void MinigameEndDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    ImageFont* small = gApplication->font12.get();
    ImageFont* large = gApplication->font24.get();
    if (small == nullptr || large == nullptr)
        return;
    auto centred = [&](const std::string& text, int y) {
        g->DrawString(text, (width - small->MeasureString(text)) / 2, y);
    };
    std::map<std::string, std::string>& texts = gApplication->textTable;

    g->SetFont(small);
    g->SetColor(kYellow);
    centred(texts["STR_END_LEVEL_DLG_4"], 115);
    if (IMAGE_BONUS != nullptr)
        for (uint32_t i = 0; i < bonusesShown && i < bonuses.size(); ++i)
            g->DrawImageFrame(IMAGE_BONUS, 54 + static_cast<int>(i) * (IMAGE_BONUS->GetFrameWidth() + 1), 134,
                              bonuses[i]);
    if (bonuses.empty())
        centred(texts["STR_NOT_TAKE_BONUSES_IN_MINIGAME"], 155);

    centred(texts["STR_SAVE_PEOPLES"], 210);
    if (const MemoryImage* girl = gApplication->girlImage.get())
        for (int i = 0; i < peopleShown; ++i)
            g->DrawImageFrame(girl, 70 + i * girl->GetFrameWidth(), 232, kStandingGirlFrame);
    if (peopleSaved == 0)
        centred(texts["STR_NOT_SAVE_PEOPLES_IN_MINIGAME"], 250);

    g->SetFont(large);
    g->DrawString(texts["STR_SCORE"], 50, 312);
    g->DrawString(FormatString("%d", score), 213, 312);
    g->SetColor(gColorWhite);
}

} // namespace Sexy
