// The window backend on SDL's dummy video driver: a frame equal to the one on screen is not
// presented again, unless the window changed.
#include "framework/Backend.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Sexy {
namespace {

TEST(SdlPresent, AStillFrameIsPresentedOnceAndAgainAfterAModeChange)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<Backend> backend = CreateBackend(false);
    ::unsetenv("SDL_VIDEODRIVER");
    if (backend->IsHeadless())
        GTEST_SKIP() << "SDL has no dummy video driver here";
    DisplaySettings settings;
    settings.vsync = false;
    ASSERT_TRUE(backend->Open(settings));
    MemoryImage frame(800, 600);
    frame.Clear(Color(10, 20, 30));
    EXPECT_TRUE(backend->Present(frame));
    EXPECT_FALSE(backend->Present(frame));
    EXPECT_FALSE(backend->Present(frame));
    frame.SetPixel(799, 599, Color(200, 0, 0));
    EXPECT_TRUE(backend->Present(frame)) << "one changed pixel is shown";
    EXPECT_FALSE(backend->Present(frame));
    backend->SetScreenMode(false);
    EXPECT_TRUE(backend->Present(frame)) << "a mode change shows the frame again";
    backend->SetScreenMode(true);
    EXPECT_TRUE(backend->Present(frame));
    backend->Close();
}

} // namespace
} // namespace Sexy
