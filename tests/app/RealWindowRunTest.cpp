#include "PlayerScript.h"
#include "ProgramRun.h"
#include "VirtualDisplay.h"
#include "X11Desktop.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Sexy::Color;
using Sexy::MemoryImage;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// The program's environment for a window on `display`: the test run's own, without what would
// keep it headless or send it elsewhere.
class WindowedEnvironment {
public:
    explicit WindowedEnvironment(const std::string& display)
    {
        std::string leakOptions;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
            const std::string_view name = variable.substr(0, variable.find('='));
            if (name == "LSAN_OPTIONS")
                leakOptions = std::string(variable.substr(name.size() + 1)) + ":";
            else if (name != "SEXY_HEADLESS" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
                     !name.starts_with("SDL_"))
                strings.emplace_back(variable);
        }
        strings.push_back("DISPLAY=" + display);
        strings.push_back("SDL_VIDEODRIVER=x11");
        // Xvfb has no graphics card: SDL's OpenGL renderer would run Mesa's software driver,
        // which starts a compiler and a thread per core in every test run side by side, and is
        // unloaded before LeakSanitizer looks, so that its leaks cannot even be named. SDL's own
        // software renderer puts the same letterboxed picture into the window.
        strings.push_back("SDL_RENDER_DRIVER=software");
        strings.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
        // No sound device, on any machine: the game must go on silently.
        strings.push_back("SDL_AUDIODRIVER=none");
        strings.push_back("LSAN_OPTIONS=" + leakOptions + "suppressions=" + QUINDARAVETH_SOURCE_DIR +
                          "/tests/app/RealWindow.supp:print_suppressions=0");
        for (std::string& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }

    char** Get() { return pointers.data(); }

private:
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

// One handshake with the running program: its script holds update `update` at the marker
// `name` while the test does `act`.
struct Step {
    int update;
    std::string name;
    std::function<void()> act;
};

// Mean difference per channel between the window's picture and the game's frame, the frame
// scaled to fit the window, centred; and how many pixels around the picture are not black.
struct Letterbox {
    double meanDifference = 0.0;
    int litOutside = 0;
};

Letterbox CompareLetterboxed(const MemoryImage& window, const MemoryImage& frame)
{
    const double scale = std::min(static_cast<double>(window.GetWidth()) / kGameWidth,
                                  static_cast<double>(window.GetHeight()) / kGameHeight);
    const double left = (window.GetWidth() - kGameWidth * scale) / 2;
    const double top = (window.GetHeight() - kGameHeight * scale) / 2;
    Letterbox result;
    long long difference = 0;
    long long samples = 0;
    for (int y = 0; y < window.GetHeight(); ++y) {
        for (int x = 0; x < window.GetWidth(); ++x) {
            const Color seen = window.GetPixel(x, y);
            const double sourceX = (x + 0.5 - left) / scale;
            const double sourceY = (y + 0.5 - top) / scale;
            // Two pixels of slack for the rounding of the picture's place.
            const double margin = 2 / scale;
            if (sourceX < -margin || sourceX >= kGameWidth + margin || sourceY < -margin ||
                sourceY >= kGameHeight + margin) {
                result.litOutside += seen.r + seen.g + seen.b > 0 ? 1 : 0;
            } else if (sourceX >= margin && sourceX < kGameWidth - margin && sourceY >= margin &&
                       sourceY < kGameHeight - margin) {
                const Color drawn = frame.GetPixel(static_cast<int>(sourceX), static_cast<int>(sourceY));
                difference += std::abs(seen.r - drawn.r) + std::abs(seen.g - drawn.g) + std::abs(seen.b - drawn.b);
                samples += 3;
            }
        }
    }
    result.meanDifference = samples > 0 ? static_cast<double>(difference) / samples : 255.0;
    return result;
}

// A rectangle of a frame.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// The options dialog's heading.
constexpr Area kOptionsHeading = {300, 90, 200, 45};

// Mean difference per channel between two frames there.
double MeanDifference(const MemoryImage& a, const MemoryImage& b, const Area& area)
{
    long long difference = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            difference += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return static_cast<double>(difference) / (3.0 * area.width * area.height);
}

bool SameFrames(const MemoryImage& a, const MemoryImage& b)
{
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The level's pause: the screen dimmed and "Pause" in red in its middle.
bool ShowsPause(const MemoryImage& frame)
{
    int red = 0;
    for (int y = kGameHeight / 2; y < kGameHeight / 2 + 40; ++y) {
        for (int x = kGameWidth / 2 - 60; x < kGameWidth / 2 + 60; ++x) {
            const Color c = frame.GetPixel(x, y);
            red += c.r > 200 && c.g < 60 && c.b < 60 ? 1 : 0;
        }
    }
    return red > 50;
}

// The built program in a window on an Xvfb server of the test's own, with the test as its
// user and window manager. A test writes the player's script and the steps the test takes
// when the program holds at their updates.
class RealWindowRun : public testing::Test {
protected:
    void SetUp() override
    {
        SKIP_UNLESS_MEDIA_COMPLETE();
        screen = std::make_unique<VirtualDisplay>(
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", folder / "xvfb.log");
        if (!screen->IsRunning())
            GTEST_SKIP() << "no X display for the window: " << screen->GetProblem();
        desktop = std::make_unique<X11Desktop>(screen->GetName());
        ASSERT_TRUE(desktop->IsConnected()) << screen->GetName();
    }

    // The frame a script's shot at that update wrote.
    std::unique_ptr<MemoryImage> Frame(int update) const
    {
        return Sexy::ImageLib::LoadImage(shots + std::to_string(update) + ".png");
    }

    void TakeShots(PlayerScript& script, std::initializer_list<int> updates) const
    {
        for (const int update : updates) {
            std::filesystem::remove(shots + std::to_string(update) + ".png");
            script.Shot(update, shots + std::to_string(update) + ".png");
        }
    }

    // The window's picture, also written to PNG.
    std::unique_ptr<MemoryImage> Grab(const std::string& name) const
    {
        std::unique_ptr<MemoryImage> picture = desktop->Grab(window);
        if (picture != nullptr)
            Sexy::ImageLib::WritePNG(*picture, shots + name + ".png");
        return picture;
    }

    // The window shows the frame of the update before, scaled to fit, with black bars.
    void ExpectLetterboxed(const std::string& name, int update, double worstMean) const
    {
        const auto picture = Grab(name);
        const auto drawn = Frame(update - 1);
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_NE(drawn, nullptr) << name;
        const Letterbox seen = CompareLetterboxed(*picture, *drawn);
        EXPECT_EQ(seen.litOutside, 0) << name << ": the bars around the picture are black";
        EXPECT_LT(seen.meanDifference, worstMean) << name << ": the window shows the game's frame, scaled to fit";
    }

    // Until the window manager has done what was asked of it; what the window has then.
    X11Desktop::Geometry WaitForGeometry(const X11Desktop::Geometry& wanted) const
    {
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        X11Desktop::Geometry now = desktop->GetGeometry(window);
        while (!(now == wanted) && Clock::now() < giveUp) {
            desktop->ServeWindowManager();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            now = desktop->GetGeometry(window);
        }
        return now;
    }

    std::string StoredScreenMode() const { return SettingsOf(ReadWholeFile(user + "/settings.conf"))["ScreenMode"]; }

    // The first step of every run: the program's window found, and given the focus as a
    // window manager gives it to a new window.
    Step FindWindow(int update)
    {
        return {update, "found", [this] {
                    const auto giveUp = Clock::now() + std::chrono::seconds(20);
                    while ((window = desktop->FindWindowOf(program->Pid())) == 0 && Clock::now() < giveUp)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    ASSERT_NE(window, 0u) << "no window with the program's _NET_WM_PID";
                    desktop->Focus(window);
                }};
    }

    // SDL passes a focus change on a fifth of a second after it came: a step after each.
    static Step LetFocusSettle(int update)
    {
        return {update, "focus_settled_" + std::to_string(update),
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }};
    }

    // Runs the program on the script until it ends, taking each step when it holds there.
    ProgramRun Play(PlayerScript& script, const std::vector<Step>& steps, int updates)
    {
        for (const Step& step : steps)
            script.At(step.update, "wait " + markers + step.name);
        const std::string scriptFile = folder.Write("player.txt", script.Text());
        WindowedEnvironment environment(screen->GetName());
        program = std::make_unique<RunningProgram>(
            std::vector<std::string>{ProgramPath(), "--fixed-clock", "--seed", "7", "--data", QUINDARAVETH_DATA_DIR,
                                     "--user-dir", user, "--updates", std::to_string(updates), "--script", scriptFile},
            errorFile, environment.Get());
        if (!program->Started())
            return {};
        for (const Step& step : steps) {
            const std::string marker = markers + step.name;
            const auto giveUp = Clock::now() + std::chrono::seconds(300);
            while (!std::filesystem::exists(marker) && !program->HasEnded() && Clock::now() < giveUp) {
                desktop->ServeWindowManager();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!std::filesystem::exists(marker)) {
                ADD_FAILURE() << "the program never reached update " << step.update << "\n"
                              << CollectRun(*program, errorFile, user).Describe();
                program->Kill();
                break;
            }
            step.act();
            std::filesystem::remove(marker);
            if (HasFatalFailure()) {
                program->Kill();
                break;
            }
        }
        const auto giveUp = Clock::now() + std::chrono::seconds(120);
        while (!program->HasEnded() && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(program->HasEnded()) << "the program did not end";
        return CollectRun(*program, errorFile, user);
    }

    // An orderly end through the close button: exit code 0, the log's last line, the
    // settings written on the way out.
    static void ExpectClosedInOrder(const ProgramRun& run)
    {
        ASSERT_FALSE(run.crashed) << run.Describe();
        EXPECT_EQ(run.exitCode, 0) << run.Describe();
        EXPECT_NE(run.log.find("End application."), std::string::npos) << run.Describe();
        EXPECT_EQ(SettingsOf(run.settings)["InProgress"], "0") << "written on the way out: " << run.settings;
        EXPECT_NE(run.errors.find("mixing without a device"), std::string::npos) << run.Describe();
    }

    ScratchFolder folder;
    std::unique_ptr<VirtualDisplay> screen;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<RunningProgram> program;
    X11Desktop::WindowId window = 0;
    const std::string markers = folder / "markers/";
    const std::string user = folder / "user";
    const std::string errorFile = folder / "stderr.txt";
    std::string shots = std::string(QUINDARAVETH_BINARY_DIR) + "/real_window_";
};

} // namespace

// The game in a real X window through SDL, driven by its script and by what a user and a
// window manager do to the window: full screen on and off through the options, the window
// resized with the picture letterboxed and a click in it landing where the picture shows the
// button, a level paused while the window lacks the focus and running again with it (but
// staying paused when the player had paused it), and the close button saving the level and
// ending the program in order.
TEST_F(RealWindowRun, FullScreenResizeFocusAndTheCloseButton)
{
    X11Desktop::Geometry windowed;
    const std::vector<Step> steps = {
        FindWindow(400),
        {400, "windowed",
         [&] {
             windowed = desktop->GetGeometry(window);
             EXPECT_EQ(windowed.width, kGameWidth);
             EXPECT_EQ(windowed.height, kGameHeight);
             EXPECT_TRUE(windowed.viewable);
         }},
        LetFocusSettle(401),
        {1400, "full_screen",
         [&] {
             const X11Desktop::Geometry now = WaitForGeometry({0, 0, kScreenWidth, kScreenHeight, true});
             EXPECT_EQ(now.width, kScreenWidth) << "full screen covers the screen";
             EXPECT_EQ(now.height, kScreenHeight);
             EXPECT_EQ(StoredScreenMode(), "1");
         }},
        {1440, "full_screen_grab", [&] { ExpectLetterboxed("full_screen", 1440, 6); }},
        {1900, "windowed_again",
         [&] {
             EXPECT_EQ(WaitForGeometry(windowed), windowed) << "back at its windowed place and size";
             EXPECT_EQ(StoredScreenMode(), "0");
         }},
        {1940, "windowed_grab", [&] { ExpectLetterboxed("windowed", 1940, 1); }},
        {2000, "resize_wide", [&] { desktop->Resize(window, 900, 450); }},
        {2040, "wide_grab", [&] { ExpectLetterboxed("wide", 2040, 6); }},
        // Options pressed where the letterboxed window shows it.
        {2050, "point_at_options",
         [&] {
             const X11Desktop::Geometry now = desktop->GetGeometry(window);
             const double scale = std::min(now.width / double(kGameWidth), now.height / double(kGameHeight));
             desktop->MovePointer(window, static_cast<int>((now.width - kGameWidth * scale) / 2 + kOptionsX * scale),
                                  static_cast<int>((now.height - kGameHeight * scale) / 2 + kOptionsY * scale));
         }},
        {2056, "click_options", [&] { desktop->ClickPointer(window); }},
        {2097, "pointer_away", [&] { desktop->MovePointerAway(); }},
        {2100, "resize_tall", [&] { desktop->Resize(window, 600, 680); }},
        {2140, "tall_grab", [&] { ExpectLetterboxed("tall", 2140, 6); }},
        {2200, "resize_back", [&] { desktop->Resize(window, kGameWidth, kGameHeight); }},
        {5800, "focus_away", [&] { desktop->FocusElsewhere(); }},
        LetFocusSettle(5801),
        {6100, "focus_back", [&] { desktop->Focus(window); }},
        LetFocusSettle(6101),
        {6400, "focus_away_while_paused", [&] { desktop->FocusElsewhere(); }},
        LetFocusSettle(6401),
        {6500, "focus_back_while_paused", [&] { desktop->Focus(window); }},
        LetFocusSettle(6501),
        {6700, "close", [&] { desktop->PressCloseButton(window); }},
    };

    PlayerScript script;
    EnterFirstName(script, "Mira");
    script.Press(1000, kOptionsX, kOptionsY);
    script.Press(1200, kFullScreenBoxX, kFullScreenBoxY);
    script.Shot(1250, shots + "options.png");
    script.Press(1300, kAcceptX, kAcceptY);
    script.Press(1500, kOptionsX, kOptionsY);
    script.Press(1700, kFullScreenBoxX, kFullScreenBoxY);
    script.Press(1800, kAcceptX, kAcceptY);
    script.At(2095, "key Escape"); // closes the options opened through the window
    const int levelRuns = PlayIntoFirstLevel(script, 2300);
    ASSERT_LT(levelRuns, 5600);
    script.At(6350, "key P"); // the player pauses the level
    TakeShots(script, {1439, 1939, 2039, 2090, 2139, 5600, 5700, 5900, 6000, 6200, 6300, 6600, 6800});

    const ProgramRun run = Play(script, steps, 7300);
    ExpectClosedInOrder(run);
    EXPECT_FALSE(std::filesystem::exists(shots + "6800.png")) << "the program ran on after the close button";
    std::map<std::string, std::string> settings = SettingsOf(run.settings);
    EXPECT_EQ(settings["ScreenMode"], "0") << run.settings;
    EXPECT_EQ(settings["PreferredX"], std::to_string(windowed.x)) << run.settings;
    EXPECT_EQ(settings["PreferredY"], std::to_string(windowed.y)) << run.settings;
    // Closed during the level, which is saved on the way out.
    EXPECT_FALSE(ReadWholeFile(user + "/save/save1.sav").empty()) << run.Describe();

    const auto options = Sexy::ImageLib::LoadImage(shots + "options.png");
    const auto optionsThroughTheWindow = Frame(2090);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(optionsThroughTheWindow, nullptr);
    EXPECT_LT(MeanDifference(*options, *optionsThroughTheWindow, kOptionsHeading), 3)
        << "a click in the letterboxed window lands where the picture shows the button";

    const auto running = Frame(5600);
    const auto runningLater = Frame(5700);
    const auto paused = Frame(5900);
    const auto pausedLater = Frame(6000);
    const auto resumed = Frame(6200);
    const auto resumedLater = Frame(6300);
    const auto pausedByThePlayer = Frame(6600);
    for (const auto* image :
         {&running, &runningLater, &paused, &pausedLater, &resumed, &resumedLater, &pausedByThePlayer})
        ASSERT_NE(*image, nullptr);
    EXPECT_FALSE(ShowsPause(*running));
    EXPECT_FALSE(SameFrames(*running, *runningLater)) << "the level runs";
    EXPECT_TRUE(ShowsPause(*paused)) << "without the focus the level pauses";
    EXPECT_TRUE(SameFrames(*paused, *pausedLater)) << "and stands still";
    EXPECT_FALSE(ShowsPause(*resumed)) << "with the focus back it runs again";
    EXPECT_FALSE(SameFrames(*resumed, *resumedLater));
    EXPECT_TRUE(ShowsPause(*pausedByThePlayer)) << "a level the player paused stays paused when the focus comes back";
}

// A full screen stored by an earlier run: the window starts full screen, the options show it
// checked, and turning it off gives the window its windowed size in the middle of the screen.
TEST_F(RealWindowRun, AStoredFullScreenStartsFullScreenAndTurnsIntoAWindow)
{
    shots += "stored_full_screen_";
    folder.Write("user/settings.conf", "ScreenMode=1\n");
    const X11Desktop::Geometry middle = {(kScreenWidth - kGameWidth) / 2, (kScreenHeight - kGameHeight) / 2, kGameWidth,
                                         kGameHeight, true};
    const std::vector<Step> steps = {
        FindWindow(400),
        {400, "full_screen",
         [&] {
             const X11Desktop::Geometry now = WaitForGeometry({0, 0, kScreenWidth, kScreenHeight, true});
             EXPECT_EQ(now.width, kScreenWidth) << "the window starts full screen";
             EXPECT_EQ(now.height, kScreenHeight);
         }},
        LetFocusSettle(401),
        {1240, "full_screen_grab", [&] { ExpectLetterboxed("options", 1240, 6); }},
        {1500, "windowed",
         [&] {
             EXPECT_EQ(WaitForGeometry(middle), middle) << "a window of the game's size, in the middle";
             EXPECT_EQ(StoredScreenMode(), "0");
         }},
        {1540, "windowed_grab", [&] { ExpectLetterboxed("windowed", 1540, 1); }},
        {1600, "close", [&] { desktop->PressCloseButton(window); }},
    };
    PlayerScript script;
    EnterFirstName(script, "Mira");
    script.Press(1000, kOptionsX, kOptionsY);
    script.Press(1300, kFullScreenBoxX, kFullScreenBoxY);
    script.Press(1400, kAcceptX, kAcceptY);
    TakeShots(script, {1239, 1539, 1700});

    const ProgramRun run = Play(script, steps, 2000);
    ExpectClosedInOrder(run);
    EXPECT_FALSE(std::filesystem::exists(shots + "1700.png")) << "the program ran on after the close button";
    EXPECT_EQ(SettingsOf(run.settings)["ScreenMode"], "0") << run.settings;

    const auto options = Frame(1239);
    ASSERT_NE(options, nullptr);
    int tick = 0;
    for (int y = kFullScreenBoxY - 12; y < kFullScreenBoxY + 12; ++y) {
        for (int x = kFullScreenBoxX - 12; x < kFullScreenBoxX + 12; ++x) {
            const Color c = options->GetPixel(x, y);
            tick += c.g > c.r + 60 && c.g > c.b + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(tick, 20) << "the full-screen box shows its green tick";
}
