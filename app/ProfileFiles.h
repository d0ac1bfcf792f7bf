#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Sexy {

class Buffer;

struct HighScoreEntry {
    std::string name;
    int score = 0;
};

// The two profile files, read and written through the framework's byte buffer. A record cut
// short at the end of a file is dropped rather than read as zeros (which would write it back
// with a wrong slot or score); the readers say so through their result.

// "userdata/users.dat": nextUserSlot, then records {slot, name}. An empty file leaves
// nextUserSlot as it is; a repeated name keeps its last slot. False when a record was cut off.
bool ReadUsersFile(Buffer& data, int& nextUserSlot, std::map<std::string, int>& userSlots);
Buffer WriteUsersFile(int nextUserSlot, const std::vector<std::pair<std::string, int>>& profiles);

// "userdata/highscores.dat": records {name, score}, no header. Appends in file order. False
// when a record was cut off.
bool ReadHighScoresFile(Buffer& data, std::vector<HighScoreEntry>& entries);
Buffer WriteHighScoresFile(const std::vector<HighScoreEntry>& entries);

// Rows of the local table: 15 in the developer's edition, 12 in the publisher's.
std::size_t HighScoreTableLength(int publisherEdition);

// Highest score first; equal scores keep their order (so the newer entry comes after).
bool CompareHighScoreEntries(const HighScoreEntry& a, const HighScoreEntry& b);

// Enters `entry`, sorts stably, keeps at most `maxEntries` and returns the row of the first
// entry equal to it in name and score, or -1 when none is left.
int InsertHighScore(std::vector<HighScoreEntry>& entries, const HighScoreEntry& entry, std::size_t maxEntries);

} // namespace Sexy
