/*
 * Sends score requests through HttpsClient on the calling thread and reduces each outcome to Ok or
 * Failed. The three calls follow one path: Answered checks the transfer and the status, a Read
 * function checks the body, and the reason from whichever refused goes to the log through Fail.
 * Cancelling is final, since nothing here clears the flag again.
 */
#include "screens/online/OnlineScoreClient.h"

#include "screens/online/ScoreProtocol.h"
#include "services/LogFile.h"

namespace Sexy {

// One trailing slash is cut, since the paths are appended as they are. The flag is declared before
// the client that refers to it, so it is built first and destroyed last.
OnlineScoreClient::OnlineScoreClient(const std::string& address, LogFile& log, const HttpLimits& limits)
    : address(address.ends_with('/') ? address.substr(0, address.size() - 1) : address), log(log),
      http(limits, cancelled)
{
}

bool OnlineScoreClient::Answered(const HttpAnswer& answer, std::string& why) const
{
    if (!answer.error.empty()) {
        why = answer.error;
        return false;
    }
    if (answer.status != 200) {
        why = "status " + std::to_string(answer.status);
        return false;
    }
    return true;
}

ScoreResult OnlineScoreClient::Fail(const char* call, const std::string& why) const
{
    LogMessage(std::string("Score service: ") + call + " failed: " + why, LOG_ERROR, log);
    return ScoreResult::Failed;
}

ScoreResult OnlineScoreClient::Probe(const ScoreContext&)
{
    const HttpAnswer answer = http.Get(address + kStatusPath);
    std::string why;
    // The order matters: the body is read only once the status is known to be 200.
    if (!Answered(answer, why) || !ReadStatusAnswer(answer.body, why))
        return Fail("probe", why);
    return ScoreResult::Ok;
}

ScoreResult OnlineScoreClient::Submit(const ScoreContext& context, const std::string& player, int64_t score)
{
    const HttpAnswer answer = http.PostJson(address + kSubmitPath, MakeSubmitRequest(context, player, score));
    std::string why;
    if (!Answered(answer, why) || !ReadSubmitAnswer(answer.body, why))
        return Fail("posting the score", why);
    return ScoreResult::Ok;
}

ScoreResult OnlineScoreClient::Fetch(const ScoreContext& context, int count, ScoreLists& lists)
{
    const HttpAnswer answer = http.PostJson(address + kListsPath, MakeListsRequest(context, count));
    std::string why;
    if (!Answered(answer, why) || !ReadListsAnswer(answer.body, count, lists, why))
        return Fail("downloading the lists", why);
    return ScoreResult::Ok;
}

void OnlineScoreClient::CancelAll() { cancelled = true; }

} // namespace Sexy
