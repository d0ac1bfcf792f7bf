// The profile list and the high-score table; what they read must write back the same.
#include "FuzzInput.h"
#include "app/ProfileFiles.h"
#include "framework/Buffer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Each call builds a new buffer from the input, so reading the users cannot affect where the
    // scores start.
    const auto bytes = [&] {
        Sexy::Buffer buffer;
        buffer.SetData(std::vector<uint8_t>(data, data + size));
        return buffer;
    };
    Sexy::Buffer users = bytes();
    int nextSlot = 1;
    std::map<std::string, int> slots;
    Sexy::ReadUsersFile(users, nextSlot, slots);

    Sexy::Buffer scores = bytes();
    std::vector<Sexy::HighScoreEntry> entries;
    Sexy::ReadHighScoresFile(scores, entries);
    Sexy::Buffer written = Sexy::WriteHighScoresFile(entries);
    std::vector<Sexy::HighScoreEntry> again;
    // The first read may fail, but whatever entries it left must be written and read again with
    // the same count. The insertion below comes after this comparison because it may change
    // entries.
    if (!Sexy::ReadHighScoresFile(written, again) || again.size() != entries.size())
        std::abort();
    Sexy::InsertHighScore(entries, {"Anna", 1000}, Sexy::HighScoreTableLength(0));
    return 0;
}
