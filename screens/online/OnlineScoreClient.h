#pragma once

#include "framework/ScoreService.h"
#include "screens/online/HttpsClient.h"

#include <atomic>
#include <string>

namespace Sexy {

class LogFile;

// The publisher's score service over HTTPS (ScoreProtocol.md). Every failure is logged, without
// the access key, and reported as Failed; the service is never reported as NoService.
class OnlineScoreClient final : public IScoreService {
public:
    // `address` must be permitted (IsPermittedServiceAddress); the log must outlive every call.
    OnlineScoreClient(const std::string& address, LogFile& log, const HttpLimits& limits = {});

    ScoreResult Probe(const ScoreContext& context) override;
    ScoreResult Submit(const ScoreContext& context, const std::string& player, int64_t score) override;
    ScoreResult Fetch(const ScoreContext& context, int count, ScoreLists& lists) override;
    void CancelAll() override;

private:
    // True when the call came back with status 200; else `why` says what came instead.
    bool Answered(const HttpAnswer& answer, std::string& why) const;
    ScoreResult Fail(const char* call, const std::string& why) const;

    std::string address;
    LogFile& log;
    std::atomic<bool> cancelled{false};
    HttpsClient http;
};

} // namespace Sexy
