#include "MiniGameRun.h"

#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "framework/DialogButton.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "minigame/MinigameEndDialog.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"

#include <algorithm>

using MinigameEnd = MiniGameRun;
using Sexy::MinigameEndDialog;

namespace {

int Held(const std::vector<int32_t>& inventory, int kind)
{
    return static_cast<int>(std::count(inventory.begin(), inventory.end(), kind));
}

} // namespace

TEST_F(MinigameEnd, ScoresPeopleAndBonusesAndCreditsOnlySpendableKinds)
{
    const auto& values = app->scoreValues;
    board->inventory.clear();
    const MinigameEndDialog dialog("", "", 3, {0, 5, 7, 6});
    EXPECT_EQ(dialog.score, 3 * values[2] + values[5] + values[5] + 5 * values[5] + values[5]);
    EXPECT_EQ(board->inventory, (std::vector<int32_t>{0, 5})) << "money and points cannot be spent from the bar";
}

TEST_F(MinigameEnd, KeepsNineOfAKindAndPaysTheRestAsPoints)
{
    const auto& values = app->scoreValues;
    board->inventory.assign(8, Sexy::BONUS_SPEED_UP_HERO);
    board->inventory.insert(board->inventory.begin(), Sexy::BONUS_TIME_STOP);
    const MinigameEndDialog dialog("", "", 0, {2, 2, 2});
    EXPECT_EQ(Held(board->inventory, Sexy::BONUS_SPEED_UP_HERO), 9);
    EXPECT_EQ(Held(board->inventory, Sexy::BONUS_TIME_STOP), 1);
    EXPECT_EQ(dialog.score, 3 * values[5] + 2 * values[5]);
}

TEST_F(MinigameEnd, RevealsOneByOneAndContinueEndsTheMiniGame)
{
    StartMiniGame();
    board->inventory.clear();
    game->peopleSaved = 2;
    game->bonusesTaken.assign(12, Sexy::BONUS_TIME_STOP);
    game->End();
    auto* dialog = dynamic_cast<MinigameEndDialog*>(app->FindDialog(Sexy::DIALOG_MINIGAME_END));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(app->miniGamePausedByDialog);
    driver->TakeStartedSounds();
    driver->Step(20 * 11, true);
    EXPECT_EQ(dialog->bonusesShown, 8u) << "at most eight icons";
    EXPECT_EQ(dialog->peopleShown, 2);
    const auto sounds = driver->TakeStartedSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sexy::SOUND_TAKE), 10);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/minigame_end_dialog.png");

    const int score = dialog->score;
    const Sexy::Rect button = dialog->yesButton->GetRect();
    const int cx = dialog->x + button.x + button.width / 2;
    const int cy = dialog->y + button.y + button.height / 2;
    driver->MouseMove(cx, cy);
    driver->MouseDown(cx, cy, 1);
    driver->MouseUp(cx, cy, 1);
    driver->Step(2, false);
    EXPECT_EQ(app->miniGame, nullptr) << "everything was shown, so Continue closes at once";
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_MINIGAME_END), nullptr);
    EXPECT_FALSE(app->miniGamePausedByDialog);
    EXPECT_EQ(board->miniGameResult[0], 2);
    EXPECT_EQ(board->miniGameResult[1], score);
    EXPECT_EQ(Held(board->inventory, Sexy::BONUS_TIME_STOP), 9);
    ASSERT_NE(app->betweenLevelsScreen, nullptr) << "the way leads on to the between-levels screen";
    EXPECT_FALSE(app->betweenLevelsScreen->parked) << "which takes input at once";
}

TEST_F(MinigameEnd, EscapeDuringTheRevealShowsAllAndClosesAMomentLater)
{
    StartMiniGame();
    game->peopleSaved = 1;
    game->bonusesTaken = {Sexy::BONUS_BRAKE_MONSTERS};
    game->End();
    auto* dialog = dynamic_cast<MinigameEndDialog*>(app->FindDialog(Sexy::DIALOG_MINIGAME_END));
    ASSERT_NE(dialog, nullptr);
    driver->KeyDown(Sexy::KEYCODE_ESCAPE);
    driver->KeyUp(Sexy::KEYCODE_ESCAPE);
    EXPECT_EQ(dialog->bonusesShown, 1u);
    EXPECT_EQ(dialog->peopleShown, 1);
    driver->Step(25, false);
    EXPECT_NE(app->miniGame, nullptr) << "not before 300 ms";
    driver->Step(10, false);
    EXPECT_EQ(app->miniGame, nullptr);
}

TEST_F(MinigameEnd, NothingTakenClosesAtTheFirstContinue)
{
    StartMiniGame();
    game->End();
    game->End();
    auto* dialog = dynamic_cast<MinigameEndDialog*>(app->FindDialog(Sexy::DIALOG_MINIGAME_END));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app->CountOpenDialogs(), 1) << "the end opens one dialog";
    driver->KeyDown(Sexy::KEYCODE_ESCAPE);
    driver->Step(1, false);
    EXPECT_EQ(app->miniGame, nullptr);
}

// With nothing brought home, each notice stands on the dark band that the icons or the people
// would fill, not across its edge.
TEST_F(MinigameEnd, TheNoticesOfAnEmptyRunLieOnTheirBands)
{
    const auto* picture = dynamic_cast<const Sexy::MemoryImage*>(Sexy::IMAGE_RESULT);
    ASSERT_NE(picture, nullptr);
    const Sexy::ImageFont* font = app->font12.get();
    ASSERT_NE(font, nullptr);
    const auto brightness = [picture](int x, int y) {
        const Sexy::Color c = picture->GetPixel(x, y);
        return c.r + c.g + c.b;
    };
    // Rows of the picture just above each notice's letters; x 36 is the plain box beside the bands.
    const struct {
        const char* id;
        int row;
    } notices[] = {{"STR_NOT_TAKE_BONUSES_IN_MINIGAME", 137}, {"STR_NOT_SAVE_PEOPLES_IN_MINIGAME", 230}};
    for (const auto& notice : notices) {
        const int width = font->MeasureString(app->textTable[notice.id]);
        const int left = (picture->GetWidth() - width) / 2;
        const int plain = brightness(36, notice.row);
        for (const int x : {left - 4, left + width / 2, left + width + 4})
            EXPECT_LT(brightness(x, notice.row), plain) << notice.id << " at x " << x;
    }
}
