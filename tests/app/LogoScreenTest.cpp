/*
 * Plays the logo screens without real time passing and checks their fades, holds and order. A test
 * fills app.logos directly or through the logo table, calls LeaveTitleScreen to open the first
 * screen and then moves on with Step. A finished or skipped logo leaves app.logos and the next one
 * takes over app.logoScreen, which is null once the list is empty. The tests follow that pointer,
 * the list's size and the screen's alpha.
 */
#include "AppTestSupport.h"

#include "app/GameApp.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/ImageLib.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "screens/LogoScreen.h"

#include <gtest/gtest.h>

using namespace Sexy;

namespace {

// The logo screens driven update by update on a manual clock, 10 ms per update.
class LogoScreens : public ::testing::Test {
protected:
    LogoScreens()
    {
        // The members are built before this body runs, so the application already exists when the
        // manual clock is set.
        SetClock(&clock);
        MemoryImage picture(800, 600);
        picture.Clear(gColorWhite);
        std::filesystem::create_directories(sandbox.folder / "media/images/logos");
        ImageLib::WritePNG(picture, sandbox.folder / "media/images/logos/ours.png");
    }
    // Unhooks the clock while it still exists, as it is a member and is destroyed after this body.
    ~LogoScreens() override { SetClock(nullptr); }

    void Step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            // Time moves before the update, so an update sees its own 10 ms as passed.
            clock.Advance(10);
            app.widgetManager->UpdateFrame();
        }
    }

    // Draws into a picture of its own, so no window is needed; the white logo at full opacity
    // reads 255 and a black screen 0.
    Color CentrePixel()
    {
        MemoryImage frame(800, 600);
        Graphics g(frame);
        app.widgetManager->DrawScreen(g);
        return frame.GetPixel(400, 300);
    }

    AppSandbox sandbox;
    // Its initialiser writes the text table, so it must stay declared after sandbox and before
    // app, whose constructor reads that file.
    std::string textTable = sandbox.folder.Write("media/properties/text.csv", "ID;TEXT;TEXT_PUB\nSTR_OK;OK;OK\n");
    ManualClock clock;
    GameApp app;
};

} // namespace

TEST_F(LogoScreens, FadeHoldFadeThenTheNextLogo)
{
    app.logos = {{"ours", 1000, 1500}, {"missing", 500, 0}};
    app.LeaveTitleScreen();
    LogoScreen* first = app.logoScreen.get();
    ASSERT_NE(first, nullptr);
    // 255 spread over 1000 ms in updates of 10 ms is 2.55 an update, so 99 updates reach about
    // 252.
    EXPECT_FLOAT_EQ(first->alphaStep, 2.55f);

    Step(99);
    EXPECT_TRUE(first->fadingIn);
    EXPECT_LT(first->alpha, 255.0f);
    Step();
    EXPECT_FLOAT_EQ(first->alpha, 255.0f) << "a fade time of 1000 ms fades in over 100 updates";
    EXPECT_EQ(CentrePixel().r, 255);

    // Held for 1500 ms: 150 updates after full opacity was first seen, then one step down.
    Step(151);
    EXPECT_FLOAT_EQ(first->alpha, 255.0f);
    Step();
    EXPECT_LT(first->alpha, 255.0f);
    EXPECT_FALSE(first->fadingIn);
    // Starts at 1 because the step above already lowered the alpha once. The limit of 200 ends the
    // loop if the screen never finishes.
    int fadeOutUpdates = 1;
    while (app.logos.size() == 2 && fadeOutUpdates < 200) {
        Step();
        ++fadeOutUpdates;
    }
    // 100 steps down to 0, and the update that sees 0 finishes the screen.
    EXPECT_NEAR(fadeOutUpdates, 101, 1);
    ASSERT_EQ(app.logos.size(), 1u);
    ASSERT_NE(app.logoScreen, nullptr);
    EXPECT_NE(app.logoScreen.get(), first);
    EXPECT_EQ(app.logoScreen->logoImage, nullptr);

    // A logo without its picture shows black for its times.
    Step(10);
    EXPECT_EQ(CentrePixel().r, 0);
    Step(95);
    EXPECT_TRUE(app.logos.empty()) << "fade 500 ms in and out with no hold: about 100 updates in all";
    EXPECT_EQ(app.logoScreen, nullptr);
}

TEST_F(LogoScreens, KeyOrClickCutsALogoShort)
{
    app.logos = {{"ours", 1000, 1500}, {"ours", 1000, 1500}};
    app.LeaveTitleScreen();
    // Five updates of a hundred leave the first logo early in its fade-in.
    Step(5);
    app.widgetManager->KeyDown(KEYCODE_SPACE);
    app.widgetManager->KeyUp(KEYCODE_SPACE);
    // No update has run since the key, so the logo must have ended within the key event itself.
    ASSERT_EQ(app.logos.size(), 1u) << "the key ended the first logo at once";
    ASSERT_NE(app.logoScreen, nullptr);
    Step();
    app.widgetManager->MouseDown(100, 100, kClickRight);
    app.widgetManager->MouseUp(100, 100, kClickRight);
    EXPECT_TRUE(app.logos.empty());
    EXPECT_EQ(app.logoScreen, nullptr);
    // Runs one more update with no logo screen left.
    Step();
}

TEST_F(LogoScreens, NegativeHoldKeepsTheLogoUntilAKey)
{
    app.logos = {{"ours", 100, -5}};
    app.LeaveTitleScreen();
    // 30 seconds, far beyond the 10 updates the fade-in takes.
    Step(3000);
    ASSERT_NE(app.logoScreen, nullptr);
    EXPECT_FLOAT_EQ(app.logoScreen->alpha, 255.0f);
    app.widgetManager->KeyDown(KEYCODE_RETURN);
    EXPECT_EQ(app.logoScreen, nullptr);
}

TEST_F(LogoScreens, NoLogosGoStraightOn)
{
    // A table without even a header counts as no logos, not as a failed load.
    sandbox.folder.Write("media/properties/logos.csv", "");
    app.LoadLogoTable();
    EXPECT_FALSE(app.loadFailed);
    EXPECT_TRUE(app.logos.empty());
    app.LeaveTitleScreen();
    EXPECT_EQ(app.logoScreen, nullptr);
    Step();
}

TEST_F(LogoScreens, LogoTableRowsBecomeScreensInFileOrder)
{
    sandbox.folder.Write("media/properties/logos.csv", "NAME;FADE;HOLD\nours;200;0\nmissing;200;0\n");
    app.LoadLogoTable();
    ASSERT_EQ(app.logos.size(), 2u);
    app.LeaveTitleScreen();
    ASSERT_NE(app.logoScreen, nullptr);
    EXPECT_NE(app.logoScreen->logoImage, nullptr);
    EXPECT_EQ(app.logoScreen->holdTime, 0);
    // 255 * 10 / 200 is 12.75, so a fade takes 20 updates.
    EXPECT_FLOAT_EQ(app.logoScreen->alphaStep, 12.75f);
    // A logo takes a little over 40 updates, 20 up and 20 down with no hold, so 60 end inside the
    // second one and 120 lie past both.
    Step(60);
    ASSERT_NE(app.logoScreen, nullptr);
    EXPECT_EQ(app.logoScreen->logoImage, nullptr) << "the second row's picture is missing";
    Step(60);
    EXPECT_EQ(app.logoScreen, nullptr);
}
