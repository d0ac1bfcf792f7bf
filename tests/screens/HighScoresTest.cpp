/*
 * Checks the high score table in its two uses: opened after a lost level, with the player's new
 * row blinking, and opened from the main menu just to look. Both cases put known scores into the
 * app first, so that the expected row numbers are fixed. The blinking is checked on the drawn
 * frame as well as on the dialog's flag.
 */
#include "MenuRun.h"

#include "framework/ListWidget.h"
#include "screens/dialogs/HighscoreDialog.h"

using namespace Sexy;

namespace {

constexpr int kHighScoresX = 680;
constexpr int kHighScoresY = 210;

// The text colour a row of a list is drawn in, read from the drawn frame's brightest pixel.
Color BrightestInRow(const MemoryImage& frame, const ListWidget& list, int row)
{
    Color brightest(0, 0, 0);
    const int top = list.y + row * list.GetRowHeight();
    for (int y = top; y < top + list.GetRowHeight(); ++y)
        for (int x = list.x; x < list.x + list.width; ++x) {
            const Color c = frame.GetPixel(x, y);
            if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b)
                brightest = c;
        }
    return brightest;
}

} // namespace

TEST_F(MenuRun, ALostLevelEntersItsScoreAndTheTableShowsTheNewRowBlinking)
{
    app->highScores = {{"Ada", 900}, {"Bo", 400}, {"Cy", 0}};
    EnterFirstName("Mira");
    PlayIntoFirstLevel();
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(DIALOG_HIGHSCORES) != nullptr; }, 400000))
        << "the village falls without towers";
    auto* table = dynamic_cast<HighscoreDialog*>(app->FindDialog(DIALOG_HIGHSCORES));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->mode, 1);
    // The player's score equals Cy's 0, and a later equal score ranks below, so Mira lands on row
    // 3. The remaining rows up to kLocalRows stay empty.
    ASSERT_EQ(table->playerRow, 3) << "after the equal score that was there first";
    EXPECT_EQ(table->nameList->GetRowText(3), "Mira");
    EXPECT_EQ(table->rankList->GetRowCount(), HighscoreDialog::kLocalRows);
    EXPECT_EQ(table->nameList->GetRowText(4), "");

    // Draws anew on each call, so the colour belongs to the blink state just reached.
    const auto nameColour = [&] { return BrightestInRow(driver->Draw(), *table->nameList, 3); };
    ASSERT_TRUE(StepUntil([&] { return table->blinkOn != 0; }, 110));
    EXPECT_EQ(nameColour(), Color(61, 255, 26)) << "green";
    SaveFrame("menus_highscores_new_entry");
    ASSERT_TRUE(StepUntil([&] { return table->blinkOn == 0; }, 110));
    EXPECT_EQ(nameColour(), Color(255, 255, 0)) << "and back";

    EXPECT_NE(ReadTextFile(UserFile("userdata/highscores.dat")).find("Mira"), std::string::npos);
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(app->FindDialog(DIALOG_HIGHSCORES), nullptr);
}

TEST_F(MenuRun, TheHighScoresOpenFromTheMenuAndCloseBackToIt)
{
    app->highScores = {{"Ada", 900}};
    EnterFirstName("Mira");
    Steps(2);
    Click(kHighScoresX, kHighScoresY);
    auto* table = dynamic_cast<HighscoreDialog*>(app->FindDialog(DIALOG_HIGHSCORES));
    ASSERT_NE(table, nullptr);
    // No score was entered on this way in, so no row is marked as the player's.
    EXPECT_EQ(table->playerRow, -1);
    EXPECT_EQ(table->nameList->GetRowText(0), "Ada");
    EXPECT_EQ(table->scoreList->GetRowText(0), "900");
    Steps(2);
    SaveFrame("menus_highscores");
    Click(table->x + table->yesButton->x + 20, table->y + table->yesButton->y + 10);
    EXPECT_EQ(app->FindDialog(DIALOG_HIGHSCORES), nullptr);
    EXPECT_EQ(app->widgetManager->focusWidget, board);
}
