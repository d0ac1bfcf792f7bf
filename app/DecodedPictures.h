#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace Sexy {

class Image;

// The files the latest pictures were decoded from, so that loading a map again (a restart, a
// retry, a saved game of the level on screen) keeps each picture nothing has drawn into since
// instead of decoding it anew.
class DecodedPictures {
public:
    // `picture` as it was just decoded from `path`.
    void Note(const std::string& path, const Image& picture);
    // True when `picture` still holds what `path` decoded to.
    bool Holds(const Image* picture, const std::string& path) const;

private:
    // More than the pictures of two maps, the level's and the mini-game's.
    static constexpr std::size_t kRemembered = 32;

    std::deque<std::pair<std::uint64_t, std::string>> decoded; // pixel content id and path, newest last
};

} // namespace Sexy
