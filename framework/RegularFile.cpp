/*
 * Reads a regular file whole through POSIX calls and sorts failures into result codes. The path is
 * opened first and then examined through the descriptor, so type and size belong to the very file
 * being read. Data gathers in a local string and reaches the caller's `bytes` once the end is met,
 * so a failure part-way leaves it empty.
 */
#include "framework/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sexy {

namespace {

// Closes the descriptor on every return path; copying is deleted because two owners would close it
// twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd;
};

} // namespace

RegularFileResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    // Non-blocking, so that opening a pipe nobody writes to does not wait for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return RegularFileResult::Missing;
        // stat may overwrite errno, so the reason open failed is kept and put back.
        const int error = errno;
        struct stat info {};
        const bool notAFile = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        errno = error;
        return notAFile ? RegularFileResult::NotAFile : RegularFileResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return RegularFileResult::Unreadable;
    // Opening a folder read-only can succeed, so the type must be checked here as well.
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        return RegularFileResult::NotAFile;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        errno = EFBIG;
        return RegularFileResult::TooLarge;
    }

    std::string read;
    read.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return RegularFileResult::Unreadable;
        }
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(got) > maxBytes - read.size()) {
            errno = EFBIG;
            return RegularFileResult::TooLarge;
        }
        // The check above keeps `read` within maxBytes, so its subtraction cannot wrap: with a
        // limit of 10 and 8 bytes held, a chunk of 3 is refused.
        read.append(chunk, static_cast<std::size_t>(got));
    }
    bytes = std::move(read);
    return RegularFileResult::Ok;
}

const char* DescribeRegularFileResult(RegularFileResult result)
{
    switch (result) {
    case RegularFileResult::Ok:
        return "read";
    case RegularFileResult::Missing:
        return "missing";
    case RegularFileResult::NotAFile:
        return "not a file";
    case RegularFileResult::Unreadable:
        return "cannot be read";
    case RegularFileResult::TooLarge:
        return "too large";
    }
    return "cannot be read";
}

} // namespace Sexy
