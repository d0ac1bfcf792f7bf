/*
 * Keeps score traffic off the main thread by giving the probe, the submit and the download a
 * thread each. A submit's result comes back through a hidden widget that checks a flag on every
 * update and then runs the callback on the main thread. Downloaded tables wait under a mutex until
 * TakeTables collects them.
 */
#include "screens/online/OnlineScores.h"

#include "app/GameApp.h"
#include "framework/Document.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"
#include "screens/online/OnlineScoreClient.h"

#include <utility>

namespace Sexy {

namespace {

// An invisible widget that runs `step` on every update of the main thread.
class UpdateWatch final : public Widget {
public:
    explicit UpdateWatch(std::function<void()> step) : step(std::move(step))
    {
        visible = false;
        mouseVisible = false;
    }
    void Update() override
    {
        Widget::Update();
        step();
    }

private:
    std::function<void()> step;
};

} // namespace

OnlineScores::OnlineScores(GameApp& app, const ScoreServiceSettings& settings)
    : app(app), context(MakeScoreContext(settings)),
      submitWatch(std::make_unique<UpdateWatch>([this] { FinishSubmit(); }))
{
    std::string why;
    if (settings.address.empty()) {
        LogMessage("No score service is set: the high scores stay local.", LOG_INFO, app.log);
    } else if (!IsPermittedServiceAddress(settings.address, why)) {
        LogMessage("Score service " + settings.address + " refused: " + why + ".", LOG_ERROR, app.log);
    } else {
        LogMessage("Score service: " + settings.address, LOG_INFO, app.log);
        app.SetScoreService(std::make_unique<OnlineScoreClient>(settings.address, app.log));
    }
    // The application must already hold a service, as this one is used even when none was set
    // above. The threads keep a plain reference, so it may not be replaced while one runs.
    IScoreService& service = *app.scoreService;
    // Any result other than Failed counts as available.
    probeThread = std::jthread(
        [this, &service] { this->app.scoreServiceAvailable = service.Probe(context) != ScoreResult::Failed; });
}

OnlineScores::~OnlineScores()
{
    // Cancelling first keeps the joins from waiting out a whole time-out. The threads use this
    // object's members, so they must end before it does.
    CancelAll();
    for (std::jthread* thread : {&probeThread, &submitThread, &downloadThread})
        if (thread->joinable())
            thread->join();
}

bool OnlineScores::StartSubmit(const std::string& player, int64_t score, std::function<void(ScoreResult)> done)
{
    // The watch stays attached from the start of a post until FinishSubmit removes it, so it also
    // marks a post under way.
    if (submitWatch->widgetManager != nullptr)
        return false;
    if (submitThread.joinable())
        submitThread.join();
    // Cleared before the watch is added; otherwise the next update could take the last post's flag
    // for this one's.
    submitDone = false;
    submitAnswered = std::move(done);
    IScoreService& service = *app.scoreService;
    submitThread = std::jthread([this, &service, player, score] {
        // The result is stored before the flag is raised, as FinishSubmit reads it once the flag
        // is seen.
        submitResult = service.Submit(context, player, score);
        submitDone = true;
    });
    app.widgetManager->AddWidget(submitWatch.get());
    return true;
}

void OnlineScores::FinishSubmit()
{
    if (!submitDone)
        return;
    // All of this comes before the callback, so that a StartSubmit made inside it is accepted and
    // the callback it stores is not overwritten.
    submitThread.join();
    app.widgetManager->RemoveWidget(submitWatch.get());
    // The callback may start the next post.
    const auto answered = std::exchange(submitAnswered, nullptr);
    if (answered)
        answered(submitResult);
}

void OnlineScores::StartDownload()
{
    // A request during a running download is dropped, not queued.
    if (app.scoreDownloadRunning)
        return;
    app.scoreDownloadRunning = true;
    RaiseThreadPriority();
    if (downloadThread.joinable())
        downloadThread.join();
    {
        const std::lock_guard lock(tablesMutex);
        // Tables not yet collected are withdrawn, so TakeTables returns false until the new ones
        // arrive.
        tablesReady = false;
    }
    IScoreService& service = *app.scoreService;
    downloadThread = std::jthread([this, &service] {
        OnlineTables tables;
        // The tables are filled without the lock, which is held only for the move, so TakeTables
        // never waits for the network. A failed download leaves tablesReady false.
        if (DownloadScores(service, context, tables)) {
            const std::lock_guard lock(tablesMutex);
            finishedTables = std::move(tables);
            tablesReady = true;
        }
        // Lowered last, so that finished tables are already in place when the download counts as
        // over.
        app.scoreDownloadRunning = false;
    });
}

bool OnlineScores::TakeTables(OnlineTables& tables)
{
    const std::lock_guard lock(tablesMutex);
    if (!tablesReady)
        return false;
    tables = std::move(finishedTables);
    // A moved-from object has no certain content, so it is reset. Each download is handed out
    // once.
    finishedTables = {};
    tablesReady = false;
    return true;
}

void OnlineScores::CancelAll() { app.scoreService->CancelAll(); }

} // namespace Sexy
