/*
 * Draws a level through the driver and compares the frame's pixels with the level's background
 * picture. Monsters must stand out from it, the ground away from them must match it, and the intro
 * must darken it evenly. The checks ask for a share of the pixels rather than all, since other
 * things are drawn over the level too.
 */
#include "BoardRun.h"

#include "framework/MemoryImage.h"

using namespace Sexy;

TEST_F(BoardRun, ARunningLevelIsDrawnWithItsMonstersOnTheRoad)
{
    StartLevel(1);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil([&] { return board->monsterPositions.size() >= 5; }, 20000));
    // Some wounded, so that the frame shows them smaller.
    board->monsters[1].damage = board->monsters[1].life / 2;
    // Multiplying first keeps the whole-number division useful: a life of 10 gives 8, while 4 / 5
    // alone would be 0.
    board->monsters[3].damage = board->monsters[3].life * 4 / 5;
    driver->Step(1, false);

    const MemoryImage& frame = driver->Draw();
    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_running_level.png";
    EXPECT_TRUE(driver->SaveFrame(path)) << path;

    const auto* background = app->levelMap.background.get();
    ASSERT_NE(background, nullptr);
    for (size_t i = 0; i < board->monsterPositions.size(); ++i) {
        const Rect sprite = board->GetMonsterSpriteRect(static_cast<int>(i));
        int changed = 0;
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y) {
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x) {
                const Color drawn = frame.GetPixel(x, y);
                const Color ground = background->GetPixel(x, y);
                // The three channel differences are added and must pass 60, so slight shading does
                // not count: differences of 30, 20 and 10 make exactly 60 and are still taken as
                // ground.
                changed +=
                    std::abs(drawn.r - ground.r) + std::abs(drawn.g - ground.g) + std::abs(drawn.b - ground.b) > 60 ? 1
                                                                                                                    : 0;
            }
        }
        // More than an eighth of the rectangle has to differ: over 200 pixels for a sprite of 40
        // by 40.
        EXPECT_GT(changed, sprite.width * sprite.height / 8) << "monster " << i << " is drawn over the road";
    }
    // Away from the monsters and the HUD the level's own picture shows: on a coarse grid of
    // points, nearly all are the background's pixels.
    int points = 0;
    int same = 0;
    for (int y = 60; y < 520; y += 20) {
        for (int x = 10; x < 790; x += 20) {
            bool onMonster = false;
            for (size_t i = 0; i < board->monsterPositions.size(); ++i)
                onMonster = onMonster || board->GetMonsterSpriteRect(static_cast<int>(i)).Contains(x, y);
            if (onMonster)
                continue;
            ++points;
            const Color drawn = frame.GetPixel(x, y);
            const Color ground = background->GetPixel(x, y);
            same += drawn.r == ground.r && drawn.g == ground.g && drawn.b == ground.b ? 1 : 0;
        }
    }
    // The grid has 23 rows of 39 points, 897 in all before those on monsters are skipped. The
    // quarter allowed to differ leaves room for whatever else covers the ground.
    EXPECT_GT(same, points * 3 / 4) << same << " of " << points;
}

TEST_F(BoardRun, TheIntroDimsTheLevelAndShowsItsTitle)
{
    StartLevel(1);
    driver->Step(1, false);
    ASSERT_TRUE(board->levelIntro);
    const MemoryImage& frame = driver->Draw();
    int red = 0;
    for (int y = 250; y < 320; ++y)
        for (int x = 100; x < 700; ++x) {
            const Color c = frame.GetPixel(x, y);
            red += c.r > 180 && c.g < 80 && c.b < 80 ? 1 : 0;
        }
    EXPECT_GT(red, 50) << "the level title in red";

    // Above the title the level shows through black at alpha 100.
    const MemoryImage* background = app->levelMap.background.get();
    ASSERT_NE(background, nullptr);
    int checked = 0;
    for (int y = 80; y < 200; y += 10) {
        for (int x = 40; x < 760; x += 40) {
            const Color drawn = frame.GetPixel(x, y);
            const Color ground = background->GetPixel(x, y);
            // Black at alpha 100 leaves 155 of 255 parts of the ground: a channel of 200 becomes
            // 121, and 119 to 123 are accepted to allow for rounding.
            if (std::abs(drawn.r - ground.r * 155 / 255) > 2 || std::abs(drawn.g - ground.g * 155 / 255) > 2 ||
                std::abs(drawn.b - ground.b * 155 / 255) > 2)
                continue;
            ++checked;
        }
    }
    // 12 rows of 18 points make 216, of which more than 162 must be dimmed.
    EXPECT_GT(checked, 12 * 18 * 3 / 4) << "most of the level is dimmed by a black of alpha 100";
}
