#pragma once

#include "battlefield/BoardRun.h"
#include "minigame/MiniGame1.h"

#include <cmath>

// The game run to the first mini-game, as the between-levels screen starts it after level 4.
class MiniGameRun : public BoardRun {
protected:
    static constexpr int kFirstMiniGameLevel = 5;
    static constexpr int kSecondMiniGameLevel = 12;

    void StartMiniGame(int levelIndex = kFirstMiniGameLevel)
    {
        board->currentLevelIndex = levelIndex;
        app->StartMiniGame();
        ASSERT_NE(app->miniGame, nullptr);
        game = app->miniGame.get();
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

    Sexy::MiniGame1* game = nullptr;
};
