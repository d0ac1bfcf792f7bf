#pragma once

#include <cstddef>
#include <limits>
#include <string>

// Reading a whole file, shared by the framework, the game and the build tools (which do not
// link the platform layer), so that every reader meets a folder, a device, a pipe or an
// unreadable file the same way.
namespace Sexy {

enum class RegularFileResult {
    Ok,
    Missing,
    // A folder, device, pipe or socket: nothing a reader can use.
    NotAFile,
    // There, but opening or reading it failed.
    Unreadable,
    // Larger than the reader's limit; nothing is read.
    TooLarge,
};

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// The path is used as given. Never blocks on a pipe and never throws; on failure `bytes` is empty
// and errno tells why.
RegularFileResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes = kNoSizeLimit);

// "missing", "not a file", "cannot be read", "too large", for messages.
const char* DescribeRegularFileResult(RegularFileResult result);

} // namespace Sexy
