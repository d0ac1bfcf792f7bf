/*
 * Drives a GameApp inside the test process, with a headless driver for input, updates and drawing
 * and a clock set by hand. The tests look at the app's own fields and at pixels of the drawn
 * frame. The fixture prepares folders, clock and working folder before it makes the app, then the
 * driver on top, and takes them down in reverse. Tests of the finished title screen call Start,
 * wait for the loading and step two updates; the first two tests leave out Start to see the state
 * right after InitApp.
 */
#include "ProgramRun.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/HeadlessDriver.h"
#include "framework/backend/HeadlessBackend.h"
#include "framework/ImageLib.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "screens/LogoScreen.h"
#include "screens/TitleScreen.h"

#include <gtest/gtest.h>

using namespace Sexy;

namespace {

// The game started in this process on the shipped data folder, driven update by update.
class TitleScreenRun : public ::testing::Test {
protected:
    // The environment, clock and working folder have to be in place before InitApp, which already
    // reads data and writes the log. The user folder is in the scratch folder, so no real settings
    // are touched.
    void SetUp() override
    {
        SKIP_UNLESS_MEDIA_COMPLETE();
        ::setenv("SEXY_HEADLESS", "1", 1);
        ::setenv("SEXY_CONFIG_DIR", (folder / "user").c_str(), 1);
        ::setenv("SEXY_USERDATA_DIR", (folder / "user").c_str(), 1);
        // Hands over the address of a member, so TearDown must take it back before the fixture is
        // destroyed.
        SetClock(&clock);
        working = std::make_unique<WorkingFolderScope>(QUINDARAVETH_DATA_DIR);
        app = std::make_unique<GameApp>();
        app->InitApp();
        ASSERT_FALSE(app->loadFailed) << ReadWholeFile(folder / "user/log.txt");
        driver = std::make_unique<HeadlessDriver>(*app);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp stopped early, and then there may be no
        // driver.
        if (driver != nullptr)
            driver->Finish();
        // The driver was built on a reference to the app, so it goes first; the app goes while its
        // working folder and clock still stand.
        driver.reset();
        app.reset();
        working.reset();
        SetClock(nullptr);
        ::unsetenv("SEXY_CONFIG_DIR");
        ::unsetenv("SEXY_USERDATA_DIR");
    }

    // Pixels of the frame inside `area` for which `test` holds.
    template <typename Test> int CountPixels(const MemoryImage& frame, const Rect& area, Test test)
    {
        int count = 0;
        // Right and bottom edges are exclusive and nothing is clipped, so the area must lie inside
        // the frame.
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                count += test(frame.GetPixel(x, y)) ? 1 : 0;
        return count;
    }

    ScratchFolder folder;
    ManualClock clock;
    // Pointers, so that these can be made late in SetUp and released in a chosen order in
    // TearDown.
    std::unique_ptr<WorkingFolderScope> working;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
};

} // namespace

TEST_F(TitleScreenRun, InputBeforeLoadingIsDoneDoesNothing)
{
    ASSERT_NE(app->titleScreen, nullptr);
    ASSERT_NE(app->titleScreen->continueLink, nullptr);
    EXPECT_FALSE(app->titleScreen->continueLink->visible);
    // Once loading is done the same key leaves the title screen, so here its survival is the
    // point.
    driver->KeyDown(KEYCODE_SPACE);
    driver->MouseDown(400, 300, kClickLeft);
    driver->MouseUp(400, 300, kClickLeft);
    EXPECT_NE(app->titleScreen, nullptr);
    // The total is known before loading starts.
    EXPECT_EQ(app->totalResourceCount, 248);
    EXPECT_EQ(app->productVersion, "1.000.00001");
}

TEST_F(TitleScreenRun, TheWindowCarriesTheGameIcon)
{
    const std::shared_ptr<const MemoryImage> icon = driver->GetBackend()->GetDisplay().icon;
    ASSERT_NE(icon, nullptr) << "media/images/icon was not handed to the window";
    EXPECT_EQ(icon->GetWidth(), 64);
    EXPECT_EQ(icon->GetHeight(), 64);
    EXPECT_EQ(icon->GetPixel(32, 40).a, 255) << "the shield is opaque";
    EXPECT_EQ(icon->GetPixel(1, 62).a, 0) << "the corners are see-through";
}

TEST_F(TitleScreenRun, FullBarVersionAndLinkOnceLoaded)
{
    driver->Start();
    ASSERT_TRUE(driver->WaitForLoading(60000));
    driver->Step(2);
    ASSERT_FALSE(app->loadFailed) << ReadWholeFile(folder / "user/log.txt");
    ASSERT_NE(app->titleScreen, nullptr);
    EXPECT_DOUBLE_EQ(app->GetLoadingProgress(), 1.0);
    EXPECT_TRUE(app->titleScreen->continueLink->visible);
    EXPECT_FALSE(app->titleScreen->continueLink->disabled);
    EXPECT_NE(app->cachedImages[0], nullptr);
    EXPECT_EQ(app->cachedImages[10], IMAGE_FLY_TOWER_1);
    // Compares pointers: places 4 and 5 share one picture, as do 12 and 14, while 15 has another.
    EXPECT_EQ(app->borderImages[5], app->borderImages[4]);
    EXPECT_EQ(app->borderImages[14], app->borderImages[12]);
    EXPECT_NE(app->borderImages[15], app->borderImages[12]);
    EXPECT_FALSE(app->monsterTypes.empty());

    const MemoryImage& frame = driver->Draw();
    driver->SaveFrame(folder / "title.png");
    // The bar's last column is drawn: the whole picture, not a part.
    ASSERT_NE(IMAGE_LOADER_BAR, nullptr);
    const int barRight = 294 + IMAGE_LOADER_BAR->GetWidth() - 1;
    const int barMiddle = 509 + IMAGE_LOADER_BAR->GetHeight() / 2;
    // GetPixel is called on MemoryImage, and static_cast does not check that the loaded picture is
    // one.
    const Color expected = static_cast<MemoryImage*>(IMAGE_LOADER_BAR)
                               ->GetPixel(IMAGE_LOADER_BAR->GetWidth() - 1, IMAGE_LOADER_BAR->GetHeight() / 2);
    // A translucent pixel would be mixed with the background, so its colour could not be compared.
    if (expected.a == 255) {
        const Color drawn = frame.GetPixel(barRight, barMiddle);
        EXPECT_EQ(drawn.r, expected.r);
        EXPECT_EQ(drawn.g, expected.g);
        EXPECT_EQ(drawn.b, expected.b);
    }
    const int yellow =
        CountPixels(frame, Rect(560, 560, 240, 40), [](const Color& c) { return c.r > 200 && c.g > 200 && c.b < 90; });
    EXPECT_GT(yellow, 20) << "the version text, yellow, at the bottom right";
    const Rect link = app->titleScreen->continueLink->GetRect();
    EXPECT_EQ(link.y, 563);
    // The halving drops a remainder, so an odd width can put the centre one pixel off.
    EXPECT_NEAR(link.x + link.width / 2, 400, 1);
    const int white = CountPixels(frame, link, [](const Color& c) { return c.r > 230 && c.g > 230 && c.b > 230; });
    EXPECT_GT(white, 20) << "the continue link's white text";
}

TEST_F(TitleScreenRun, KeyLeavesForTheLogosAndTheyEndOnTheirOwn)
{
    driver->Start();
    ASSERT_TRUE(driver->WaitForLoading(60000));
    driver->Step(2);
    // Taken before leaving, because the list is empty once the logos have ended.
    const std::size_t logos = app->logos.size();
    driver->KeyDown(KEYCODE_SPACE);
    driver->KeyUp(KEYCODE_SPACE);
    EXPECT_EQ(app->titleScreen, nullptr);
    EXPECT_EQ(app->logoScreen != nullptr, logos > 0);
    // Each logo lasts at most two fades of 20 s and a hold of 20 s.
    for (int i = 0; i < 6000 && app->logoScreen != nullptr; ++i)
        driver->Step(1, false);
    // The loop also ends after 6000 steps; this tells a finished logo screen from one that hangs.
    EXPECT_EQ(app->logoScreen, nullptr);
    EXPECT_TRUE(app->logos.empty());
    driver->CloseRequest();
    EXPECT_TRUE(driver->IsQuitRequested());
}

TEST_F(TitleScreenRun, QuittingWhileLoadingStopsTheLoader)
{
    driver->Start();
    app->ShutDownApp();
    // True here means that the loader has ended, not that everything was loaded; the count below
    // shows it stopped early.
    ASSERT_TRUE(driver->WaitForLoading(60000));
    EXPECT_LT(app->loadedResourceCount, app->totalResourceCount);
    // A completed load fills this entry, so null shows that the step was not reached.
    EXPECT_EQ(app->cachedImages[0], nullptr);
    EXPECT_FALSE(app->loadFailed) << "quitting is no failure";
}
