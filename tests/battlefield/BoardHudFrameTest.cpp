#include "BoardPlay.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <algorithm>
#include <memory>

using namespace Sexy;

// A frame a player sees in a busy level: towers of three kinds firing, monsters on the road,
// the selected tower's panel and a tooltip over the build bar.
TEST_F(BoardPlay, ABusyLevelIsDrawnWithTheHudAndATooltip)
{
    PlayLevel(kLevel3);
    app->debugKeysEnabled = true;
    for (int i = 0; i < 10; ++i)
        Key('M');
    const std::vector<int> sites = FindSites(30, 70, 6);
    ASSERT_EQ(sites.size(), 6u);
    const int kinds[] = {TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR, TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR};
    for (size_t i = 0; i < sites.size(); ++i) {
        Click(IconX(kinds[i]), kIconY);
        Click(SiteMouseX(sites[i]), SiteMouseY(sites[i]));
        ASSERT_GE(TowerAt(sites[i]), 0);
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->monsters.size() >= 3 && board->projectiles.size() >= 2 &&
                   std::all_of(sites.begin(), sites.end(), [&](int site) { return TowerOn(site).active; });
        },
        60000));
    Click(SiteMouseX(sites[0]), SiteMouseY(sites[0]));
    ASSERT_TRUE(board->towerSelected);
    Hover(IconX(TOWER_AIR), kIconY);
    ASSERT_TRUE(board->tooltip.visible);

    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_busy_level_hud.png";
    EXPECT_TRUE(driver->SaveFrame(path)) << path;
}

namespace {

// Share of the tooltip's top edge that stands out as its light border above its grey inside.
double TooltipEdgeShare(const std::string& file, const TooltipBox& box)
{
    const std::unique_ptr<MemoryImage> frame = ImageLib::LoadImage(file);
    if (frame == nullptr || box.width <= 2)
        return -1;
    const auto brightness = [&frame](int x, int y) {
        const Color pixel = frame->GetPixel(x, y);
        return pixel.r + pixel.g + pixel.b;
    };
    int edge = 0;
    for (int x = box.x + 1; x < box.x + box.width - 1; ++x)
        edge += brightness(x, box.y) > brightness(x, box.y + 1) + 90;
    return static_cast<double>(edge) / (box.width - 2);
}

} // namespace

// A level's result stands over a Board that no longer sees the mouse: the tooltip the pointer
// had raised there goes, instead of staying beside the dialog.
TEST_F(BoardPlay, TheResultOfALevelLeavesNoStaleTooltipBehindIt)
{
    PlayLevel(kLevel3);
    Hover(270, 20);
    ASSERT_TRUE(board->tooltip.visible) << "the score's tooltip";
    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_level_won_tooltip.png";
    ASSERT_TRUE(driver->SaveFrame(path));
    EXPECT_GT(TooltipEdgeShare(path, board->tooltip), 0.8) << "the tooltip is drawn while the level runs";

    app->debugKeysEnabled = true;
    Key('W');
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(DIALOG_LEVEL_END) != nullptr; }, 1000));
    driver->Step(2);
    ASSERT_TRUE(driver->SaveFrame(path));
    EXPECT_LT(TooltipEdgeShare(path, board->tooltip), 0.2);
}
