// The score service's answers; a list that reads as sound holds what the protocol allows.
#include "screens/online/ScoreDownload.h"
#include "screens/online/ScoreProtocol.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    // Both readers get every input, whatever they answer; only the list answer decides whether the
    // checks below run.
    Sexy::ReadStatusAnswer(body, why);
    Sexy::ReadSubmitAnswer(body, why);
    Sexy::ScoreLists lists;
    if (!Sexy::ReadListsAnswer(body, Sexy::kOnlineListLength, lists, why))
        return 0;
    // Going through pointers avoids copying the lists. Each must keep to the length asked for and
    // to the name limit in bytes, and its display table must have one row per entry.
    for (const auto* list : {&lists.allTime, &lists.monthly, &lists.weekly, &lists.daily}) {
        if (list->size() > static_cast<std::size_t>(Sexy::kOnlineListLength))
            std::abort();
        for (const Sexy::ScoreEntry& entry : *list)
            if (entry.name.size() > Sexy::kMaxServiceNameBytes)
                std::abort();
        if (Sexy::ToDisplayTable(*list).size() != list->size())
            std::abort();
    }
    return 0;
}
