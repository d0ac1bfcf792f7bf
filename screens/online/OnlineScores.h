#pragma once

#include "framework/ScoreService.h"
#include "screens/online/ScoreDownload.h"
#include "screens/online/ScoreServiceSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Sexy {

class GameApp;
class Widget;

// The publisher's edition's use of the score service. Each call runs on a thread of its own,
// so that a slow or dead service never holds up the game; what it brings is handed to the main
// thread whole.
class OnlineScores {
public:
    // Installs the HTTPS client when the settings name a permitted address, then probes the
    // installed service: until it answers, GameApp::scoreServiceAvailable stays false and the
    // high scores show their local layout.
    OnlineScores(GameApp& app, const ScoreServiceSettings& settings);
    // Cancels what still runs and waits for it, which the time-outs keep short.
    ~OnlineScores();
    OnlineScores(const OnlineScores&) = delete;
    OnlineScores& operator=(const OnlineScores&) = delete;

    // `done` runs on the main thread with the service's answer. False when a post still runs.
    bool StartSubmit(const std::string& player, int64_t score, std::function<void(ScoreResult)> done);
    // Unless a download runs (GameApp::scoreDownloadRunning): starts one.
    void StartDownload();
    // The tables of a download that finished since the last call, moved out; false when none.
    bool TakeTables(OnlineTables& tables);
    // Quitting: running calls end soon, later ones fail at once.
    void CancelAll();

private:
    void FinishSubmit();

    GameApp& app;
    const ScoreContext context;

    std::jthread probeThread;

    std::jthread submitThread;
    std::atomic<bool> submitDone{false};
    ScoreResult submitResult = ScoreResult::Failed; // written before submitDone
    std::function<void(ScoreResult)> submitAnswered;
    // Stands in the widget manager while a post runs, to hand its answer to the main thread.
    std::unique_ptr<Widget> submitWatch;

    std::jthread downloadThread;
    std::mutex tablesMutex;
    OnlineTables finishedTables;
    bool tablesReady = false;
};

} // namespace Sexy
