/*
 * Fetches the service's four lists in one call and converts each into a table the dialog can show,
 * with the last entry delivered taking rank 1.
 */
#include "screens/online/ScoreDownload.h"

#include <cstdint>

namespace Sexy {

std::vector<HighScoreEntry> ToDisplayTable(const std::vector<ScoreEntry>& delivered)
{
    std::vector<HighScoreEntry> table;
    table.reserve(delivered.size());
    // The cast keeps only low bits: a score of 4294967297 becomes 1.
    for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
        table.push_back({it->name, static_cast<int32_t>(static_cast<uint32_t>(it->score))});
    return table;
}

bool DownloadScores(IScoreService& service, const ScoreContext& context, OnlineTables& tables)
{
    ScoreLists lists;
    if (service.Fetch(context, kOnlineListLength, lists) != ScoreResult::Ok)
        return false;
    tables = {ToDisplayTable(lists.allTime), ToDisplayTable(lists.monthly), ToDisplayTable(lists.weekly),
              ToDisplayTable(lists.daily)};
    return true;
}

} // namespace Sexy
