#pragma once

#include "app/ProfileFiles.h"
#include "framework/ScoreService.h"

#include <vector>

namespace Sexy {

// The four online tables as the high-score dialog shows them, rank 1 first.
struct OnlineTables {
    std::vector<HighScoreEntry> allTime;
    std::vector<HighScoreEntry> monthly;
    std::vector<HighScoreEntry> weekly;
    std::vector<HighScoreEntry> daily;
};

// Entries a list may hold, as the service is asked for them.
inline constexpr int kOnlineListLength = 120;

// A list as the dialog shows it: the service's last entry first, each score cut to its low
// 32 bits.
std::vector<HighScoreEntry> ToDisplayTable(const std::vector<ScoreEntry>& delivered);

// Asks the service for the four lists; false (tables untouched) when the call failed.
bool DownloadScores(IScoreService& service, const ScoreContext& context, OnlineTables& tables);

} // namespace Sexy
