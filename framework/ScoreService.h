#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

// NoService: the service answered without the interface we need; the caller treats it as
// "nothing to do", not as a failure.
enum class ScoreResult { Ok, NoService, Failed };

struct ScoreEntry {
    std::string name;
    int64_t score = 0;
};

// Each list in the order the service delivers it.
struct ScoreLists {
    std::vector<ScoreEntry> allTime;
    std::vector<ScoreEntry> monthly;
    std::vector<ScoreEntry> weekly;
    std::vector<ScoreEntry> daily;
};

struct ScoreContext {
    std::string productName;
    std::string companyName;
    std::string accessKey;
    int32_t gameNumber = 2040;
};

// The online score service. Fetch runs on the game's worker thread, the others on the main
// thread, possibly while a Fetch is running.
class IScoreService {
public:
    virtual ~IScoreService() = default;

    virtual ScoreResult Probe(const ScoreContext& context) = 0;
    virtual ScoreResult Submit(const ScoreContext& context, const std::string& player, int64_t score) = 0;
    // Failed: the lists keep what arrived before the failure.
    virtual ScoreResult Fetch(const ScoreContext& context, int count, ScoreLists& lists) = 0;
    // For quitting: the calls that run end soon with Failed, and later ones fail at once.
    virtual void CancelAll() {}
};

// Installed until a real client is: every call fails.
class UnavailableScoreService final : public IScoreService {
public:
    ScoreResult Probe(const ScoreContext&) override { return ScoreResult::Failed; }
    ScoreResult Submit(const ScoreContext&, const std::string&, int64_t) override { return ScoreResult::Failed; }
    ScoreResult Fetch(const ScoreContext&, int, ScoreLists&) override { return ScoreResult::Failed; }
};

} // namespace Sexy
