#pragma once

#include "battlefield/BoardRun.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "minigame/MiniGame1.h"
#include "screens/dialogs/DialogIds.h"

#include <cmath>
#include <utility>

// The game run to the first mini-game, as the between-levels screen starts it after level 4.
class MiniGameRun : public BoardRun {
protected:
    // The mini-game's own help tips are part of its play.
    void SetUp() override
    {
        BoardRun::SetUp();
        if (app != nullptr)
            app->SetShowHelp(true);
    }

    static constexpr int kFirstMiniGameLevel = 5;
    static constexpr int kSecondMiniGameLevel = 12;

    // The mini-game started and its first help tip and get-ready notice answered as a player
    // does; the answer puts the pointer on the chain's leader.
    void StartMiniGame(int levelIndex = kFirstMiniGameLevel)
    {
        board->currentLevelIndex = levelIndex;
        app->StartMiniGame();
        ASSERT_NE(app->miniGame, nullptr);
        game = app->miniGame.get();
        for (const int dialog : {Sexy::DIALOG_TOOLTIP, Sexy::DIALOG_GET_READY})
            if (app->FindDialog(dialog) != nullptr)
                ClickFooter(dialog);
        ASSERT_FALSE(app->miniGamePausedByDialog);
        driver->Step(1, false);
    }

    // A dialog's footer button, pressed and released with the mouse.
    void ClickFooter(int dialogId)
    {
        const Sexy::Dialog* dialog = app->FindDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId;
        const int x = dialog->x + dialog->yesButton->x + dialog->yesButton->width / 2;
        const int y = dialog->y + dialog->yesButton->y + dialog->yesButton->height / 2;
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, Sexy::kClickLeft);
        driver->MouseUp(x, y, Sexy::kClickLeft);
    }

    const Sexy::Hero& Leader() const { return game->chain.front(); }

    // Points the mouse at (x, y) and plays until the leader stands within `near` pixels of it.
    bool LeadTo(int x, int y, int limit = 2000, float near = 3.0f)
    {
        driver->MouseMove(x, y);
        return RunUntil(
            [&] {
                return game->chain.empty() || std::hypot(Leader().walk.posX - static_cast<float>(x),
                                                         Leader().walk.posY - static_cast<float>(y)) < near;
            },
            limit);
    }

    // Plays with frames drawn, since the hand-over at home happens as the figures are drawn.
    void PlayDrawn(int updates)
    {
        for (int i = 0; i < updates && app->miniGame != nullptr; ++i)
            driver->Step(1, true);
    }

    // On the first mini-game's map: from the start cells to the first bonus (column 10, row 4)
    // around the trees of row 8; back home (the houses' cells of column 5, rows 10 and 11), and
    // through them so that the last figure of the chain passes home too.
    static constexpr std::pair<int, int> kToFirstBonus[] = {{200, 250}, {237, 187}, {262, 112}};
    static constexpr std::pair<int, int> kHomeAgain[] = {{237, 187}, {200, 240}, {137, 262}, {137, 292}, {175, 320}};

    Sexy::MiniGame1* game = nullptr;
};
