/*
 * Converts the user list and the high-score table to bytes and back, and keeps the score table
 * sorted and within its length. Both readers work out a record's full size from its name's length
 * prefix before consuming any of it, so a cut record is never half read. The writers put the
 * fields in the order the readers expect, and a change to one side needs the same change on the
 * other.
 */
#include "app/ProfileFiles.h"

#include "framework/Buffer.h"

#include <algorithm>

namespace Sexy {

namespace {

constexpr std::size_t kIntSize = 4;
constexpr std::size_t kLengthSize = 2;
constexpr std::size_t kDeveloperTableLength = 15;
constexpr std::size_t kPublisherTableLength = 12;

// The minimum stops the unsigned subtraction from wrapping: a position of 12 in 10 bytes gives 0
// left.
std::size_t BytesLeft(const Buffer& data) { return data.GetSize() - std::min(data.GetSize(), data.GetReadPosition()); }

// The length prefix of the next text without moving on; a zero or negative length is empty.
std::size_t PeekTextLength(const Buffer& data, std::size_t offset)
{
    const std::size_t at = data.GetReadPosition() + offset;
    // Returning 0 here is enough for the callers: the fixed parts of a record alone then exceed
    // the bytes left, and they reject it.
    if (at + kLengthSize > data.GetSize())
        return 0;
    // The prefix is a signed 16-bit number, low byte first: 2C 01 is 300, while FF FF is -1 and
    // counts as empty.
    const auto length = static_cast<int16_t>(data.GetData()[at] | (data.GetData()[at + 1] << 8));
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

} // namespace

bool ReadUsersFile(Buffer& data, int& nextUserSlot, std::map<std::string, int>& userSlots)
{
    if (data.GetSize() == 0)
        return true;
    if (data.GetSize() < kIntSize)
        return false;
    nextUserSlot = data.ReadInt32();
    while (!data.IsReadFinished()) {
        // The name follows the slot, hence the offset. A four-letter name makes a record of 4 + 2
        // + 4 = 10 bytes.
        const std::size_t recordSize = kIntSize + kLengthSize + PeekTextLength(data, kIntSize);
        // What was read before the cut stays: nextUserSlot is set and the earlier records are in
        // the map.
        if (BytesLeft(data) < recordSize)
            return false;
        // The slot is read into a local first because it precedes the name in the file.
        const int slot = data.ReadInt32();
        userSlots[data.ReadLengthPrefixedText()] = slot;
    }
    return true;
}

Buffer WriteUsersFile(int nextUserSlot, const std::vector<std::pair<std::string, int>>& profiles)
{
    Buffer data;
    data.WriteInt32(nextUserSlot);
    for (const auto& [name, slot] : profiles) {
        data.WriteInt32(slot);
        data.WriteLengthPrefixedText(name);
    }
    return data;
}

bool ReadHighScoresFile(Buffer& data, std::vector<HighScoreEntry>& entries)
{
    while (!data.IsReadFinished()) {
        const std::size_t recordSize = kLengthSize + PeekTextLength(data, 0) + kIntSize;
        // Entries already appended remain when this returns false.
        if (BytesLeft(data) < recordSize)
            return false;
        HighScoreEntry entry;
        entry.name = data.ReadLengthPrefixedText();
        entry.score = data.ReadInt32();
        entries.push_back(std::move(entry));
    }
    return true;
}

Buffer WriteHighScoresFile(const std::vector<HighScoreEntry>& entries)
{
    Buffer data;
    for (const HighScoreEntry& entry : entries) {
        data.WriteLengthPrefixedText(entry.name);
        data.WriteInt32(entry.score);
    }
    return data;
}

std::size_t HighScoreTableLength(int publisherEdition)
{
    // Only the value 1 selects the shorter table.
    return publisherEdition == 1 ? kPublisherTableLength : kDeveloperTableLength;
}

// The comparison must stay strict; with >= equal scores would break the ordering that the sort
// requires.
bool CompareHighScoreEntries(const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; }

int InsertHighScore(std::vector<HighScoreEntry>& entries, const HighScoreEntry& entry, std::size_t maxEntries)
{
    entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), CompareHighScoreEntries);
    if (entries.size() > maxEntries)
        entries.resize(maxEntries);
    // Sorting has moved the entry, so it is looked up by value. With scores 50, 40, 30 and a limit
    // of 3, a new 40 lands in row 2 behind the old one; if both have the same name, row 1 is
    // returned. A new 20 is cut off and gives -1.
    const auto found = std::find_if(entries.begin(), entries.end(), [&entry](const HighScoreEntry& e) {
        return e.name == entry.name && e.score == entry.score;
    });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

} // namespace Sexy
