/*
 * Runs the application's loop on scripted time and checks how updates, smooth updates, frames and
 * loading interleave. The timing tests install a SteppingClock, let a LoopRecorder widget log each
 * callback until it has drawn enough frames, and pass the log to CheckLoopRules. The loading tests
 * mostly use a HeadlessDriver to step the app by hand, with loader callbacks that run on a second
 * thread. Because the clock is set globally, the fixture resets it after each test.
 */
#include "TestApp.h"

#include "framework/Clock.h"
#include "framework/HeadlessDriver.h"
#include "framework/ResourceManager.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Sexy {
namespace {

// A clock that moves on by the next step of a schedule each time it is read, so that the
// real loop sees frames of those lengths.
class SteppingClock final : public IClock {
public:
    // The schedule must not be empty, since reads take the index modulo its size.
    explicit SteppingClock(std::vector<uint32_t> stepsMs) : steps(std::move(stepsMs)) {}

    uint32_t GetTickCount() const override
    {
        // Reading changes the state, hence the mutable fields, and the lock keeps reads from
        // different threads in one sequence. With steps {3, 7, 16} the reads give 5000, 5003, 5010
        // and 5026.
        const std::lock_guard lock(mutex);
        const uint32_t value = now;
        if (reads++ == 0)
            first = value;
        last = value;
        now += steps[index++ % steps.size()];
        return value;
    }
    // Time between the first and the latest read, not counting the step already added for the next
    // one. After the four reads above it is 26.
    uint32_t Span() const
    {
        const std::lock_guard lock(mutex);
        return last - first;
    }

private:
    std::vector<uint32_t> steps;
    mutable std::mutex mutex;
    mutable uint32_t now = 5000;
    mutable uint32_t first = 0;
    mutable uint32_t last = 0;
    mutable std::size_t index = 0;
    mutable int reads = 0;
};

struct LoopEvent {
    char kind; // 'S' smooth, 'U' update, 'D' frame
    // Meaningful for 'S' events; the others leave it at 0.
    float fraction = 0.0f;
};

class LoopRecorder : public Widget {
public:
    LoopRecorder(SexyAppBase& application, int framesToRun) : app(application), framesLeft(framesToRun)
    {
        SetBounds(0, 0, 800, 600);
    }
    void Update() override
    {
        Widget::Update();
        events.push_back({'U'});
    }
    void UpdateSmooth(float fraction) override { events.push_back({'S', fraction}); }
    void Draw(Graphics*) override
    {
        events.push_back({'D'});
        // Ending the run from the last wanted frame makes the frame count exact, and is what lets
        // RunMainLoop return.
        if (--framesLeft == 0)
            app.ShutDownApp();
    }

    std::vector<LoopEvent> events;

private:
    SexyAppBase& app;
    int framesLeft;
};

struct LoopSummary {
    int updates = 0;
    int frames = 0;
    int maxUpdatesBetweenFrames = 0;
};

// Checks the loop's rules on the recorded sequence and counts what happened.
LoopSummary CheckLoopRules(const std::vector<LoopEvent>& events)
{
    LoopSummary summary;
    double pending = 0.0;
    bool smoothSinceFrame = false;
    int updatesSinceFrame = 0;
    for (const LoopEvent& e : events) {
        switch (e.kind) {
        case 'S':
            EXPECT_GT(e.fraction, 0.0f);
            EXPECT_LE(e.fraction, 1.0f);
            // The sum is cleared by an update and not by a frame, since one 10 ms tick may spread
            // over several frames. Frames of 3 ms and 7 ms give 0.3 + 0.7 before the update.
            pending += e.fraction;
            smoothSinceFrame = true;
            break;
        case 'U':
            EXPECT_NEAR(pending, 1.0, 1e-6) << "smooth fractions before update " << summary.updates + 1;
            pending = 0.0;
            ++summary.updates;
            ++updatesSinceFrame;
            break;
        case 'D':
            EXPECT_TRUE(smoothSinceFrame) << "frame " << summary.frames + 1 << " without a smooth update";
            // Taken at each frame, so updates after the last frame don't enter the maximum.
            summary.maxUpdatesBetweenFrames = std::max(summary.maxUpdatesBetweenFrames, updatesSinceFrame);
            smoothSinceFrame = false;
            updatesSinceFrame = 0;
            ++summary.frames;
            break;
        }
    }
    return summary;
}

class MainLoopTest : public ::testing::Test {
protected:
    // The clocks are locals of the test bodies, so the global pointer to them has to be dropped.
    void TearDown() override { SetClock(nullptr); }

    AppEnvironment environment;
};

TEST_F(MainLoopTest, UpdatesFollowTheClockWithSmoothFractionsSummingToOne)
{
    TestApp app;
    app.smoothUpdates = true;
    app.InitApp();
    LoopRecorder recorder(app, 300);
    app.widgetManager->AddWidget(&recorder);
    SteppingClock clock({3, 7, 16, 1, 25, 9, 33, 2, 10, 14, 50, 4});
    // Set after InitApp, so that Span() covers just the reads made from here on.
    SetClock(&clock);
    app.RunMainLoop();

    const LoopSummary summary = CheckLoopRules(recorder.events);
    EXPECT_EQ(summary.frames, 300);
    EXPECT_EQ(summary.updates, static_cast<int>(clock.Span() / 10)) << "one update per 10 ms of clock time";
    // A 50 ms step crosses exactly five 10 ms marks whatever remainder was left before it, while
    // the next longest step, 33 ms, crosses four at most.
    EXPECT_EQ(summary.maxUpdatesBetweenFrames, 5) << "the 50 ms frames catch up in one go";
    // The recorder is destroyed before the app, so it has to leave the widget manager first.
    app.widgetManager->RemoveWidget(&recorder);
}

TEST_F(MainLoopTest, WithoutSmoothUpdatesEachUpdateGetsOneWholeSmoothUpdate)
{
    TestApp app;
    app.smoothUpdates = false;
    app.InitApp();
    LoopRecorder recorder(app, 100);
    app.widgetManager->AddWidget(&recorder);
    SteppingClock clock({4, 13, 21});
    SetClock(&clock);
    app.RunMainLoop();

    for (std::size_t i = 0; i < recorder.events.size(); ++i) {
        if (recorder.events[i].kind == 'S') {
            EXPECT_EQ(recorder.events[i].fraction, 1.0f);
            ASSERT_LT(i + 1, recorder.events.size());
            EXPECT_EQ(recorder.events[i + 1].kind, 'U');
        }
    }
    // As each smooth update is now tied to a whole update, the frame rule means that no frame is
    // drawn without one. A 4 ms step alone must not produce a frame.
    const LoopSummary summary = CheckLoopRules(recorder.events);
    EXPECT_EQ(summary.updates, static_cast<int>(clock.Span() / 10));
    app.widgetManager->RemoveWidget(&recorder);
}

TEST_F(MainLoopTest, AtMostTenUpdatesRunBeforeAFrameAndOlderLagIsDropped)
{
    TestApp app;
    app.smoothUpdates = true;
    app.InitApp();
    LoopRecorder recorder(app, 20);
    app.widgetManager->AddWidget(&recorder);
    // Each step makes 25 updates due, but 10 may run before a frame. Twenty frames thus give 200
    // updates, and the count no longer follows Span() / 10.
    SteppingClock clock({250});
    SetClock(&clock);
    app.RunMainLoop();

    const LoopSummary summary = CheckLoopRules(recorder.events);
    EXPECT_EQ(summary.frames, 20);
    EXPECT_EQ(summary.maxUpdatesBetweenFrames, 10);
    EXPECT_EQ(summary.updates, 20 * 10);
    app.widgetManager->RemoveWidget(&recorder);
}

TEST_F(MainLoopTest, LoadingRunsOnItsThreadThenOnLoadingDoneOnTheMainThreadOnce)
{
    TestApp app;
    app.InitApp();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> release{false};
    std::atomic<bool> counted{false};
    std::thread::id loaderThread;
    std::vector<std::thread::id> doneThreads;
    app.loadGameData = [&] {
        loaderThread = std::this_thread::get_id();
        app.totalResourceCount = 4;
        app.loadedResourceCount = 3;
        counted = true;
        // Holds the loader open so that the main thread can look at a load in progress. Until
        // release is set, the checks use EXPECT: an ASSERT would return early and leave this
        // thread looping on the test's locals.
        while (!release)
            SleepMs(1);
    };
    app.onLoadingDone = [&] { doneThreads.push_back(std::this_thread::get_id()); };

    HeadlessDriver driver(app);
    driver.Start();
    driver.Step(3);
    EXPECT_TRUE(doneThreads.empty()) << "the loader has not returned yet";
    // Once counted is true, both resource counts are visible to this thread, and 3 of 4 gives
    // 0.75.
    while (!counted)
        SleepMs(1);
    EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 0.75);
    release = true;
    ASSERT_TRUE(driver.WaitForLoading());
    EXPECT_TRUE(doneThreads.empty()) << "runs inside an update, not when the thread ends";
    driver.Step(1);
    ASSERT_EQ(doneThreads.size(), 1u);
    EXPECT_EQ(doneThreads[0], mainThread);
    EXPECT_NE(loaderThread, mainThread);
    driver.Step(5);
    EXPECT_EQ(doneThreads.size(), 1u);
    driver.Finish();
}

TEST_F(MainLoopTest, AFailingLoaderIsReportedAndEndsTheRunWithoutOnLoadingDone)
{
    TestApp app;
    app.InitApp();
    bool done = false;
    // The exception starts on the loading thread. It must end up as a reported message with the
    // same text, and waiting for the loader must still succeed.
    app.loadGameData = [&] { throw ResourceManagerException("Image resource not found: IMAGE_NOPE"); };
    app.onLoadingDone = [&] { done = true; };
    HeadlessDriver driver(app);
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Step(2);
    EXPECT_FALSE(done);
    EXPECT_TRUE(app.loadFailed);
    EXPECT_TRUE(driver.IsQuitRequested());
    EXPECT_EQ(driver.GetErrorMessages(), std::vector<std::string>{"Image resource not found: IMAGE_NOPE"});
    driver.Finish();
}

TEST_F(MainLoopTest, AFailureThatDoesNotQuitStillGetsOnLoadingDone)
{
    TestApp app;
    app.InitApp();
    int done = 0;
    // The loader marks the failure itself and reports it with false, which shows one message but
    // lets the run go on. Three steps then prove that the callback comes once.
    app.loadGameData = [&] {
        app.loadFailed = true;
        app.ReportResourceFailure(false);
    };
    app.onLoadingDone = [&] { ++done; };
    HeadlessDriver driver(app);
    driver.Start();
    ASSERT_TRUE(driver.WaitForLoading());
    driver.Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(driver.IsQuitRequested());
    EXPECT_EQ(driver.GetErrorMessages().size(), 1u);
    driver.Finish();
}

TEST_F(MainLoopTest, AQuitPendingBeforeTheLoopSkipsItAndTheLoadingThread)
{
    TestApp app;
    app.InitApp();
    bool loaded = false;
    app.loadGameData = [&] { loaded = true; };
    LoopRecorder recorder(app, 1000);
    app.widgetManager->AddWidget(&recorder);
    app.ShutDownApp();
    // The recorder would need 1000 frames to end the loop, so a quick return with an empty log
    // shows that the earlier quit was honoured.
    app.RunMainLoop();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(recorder.events.empty());
    app.widgetManager->RemoveWidget(&recorder);
}

TEST_F(MainLoopTest, ShutDownAppFromTheLoaderEndsTheLoopAndTheThreadIsJoined)
{
    TestApp app;
    app.InitApp();
    std::atomic<bool> sawShutdown{false};
    app.loadGameData = [&] {
        app.ShutDownApp();
        // Code after the call runs on, as with every loader failure path.
        sawShutdown = app.shuttingDown.load();
    };
    SteppingClock clock({10});
    SetClock(&clock);
    app.RunMainLoop();
    // The flag is stored after the shutdown request, so finding it set here shows that RunMainLoop
    // waited for the loader.
    EXPECT_TRUE(sawShutdown);
}

TEST_F(MainLoopTest, LoadingProgressIsClampedAndZeroWithoutATotal)
{
    TestApp app;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    // With a total of 0 the result stays 0 whatever was loaded, which avoids a division by zero.
    // Later 5 of 4 is cut to 1 and -1 of 4 is raised to 0.
    app.loadedResourceCount = 5;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.totalResourceCount = 4;
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    app.loadedResourceCount = -1;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
}

} // namespace
} // namespace Sexy
