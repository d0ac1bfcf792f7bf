/*
 * Finds files whatever the case of their names, reads them whole or as a stream, and replaces them
 * in one step. Paths given by callers go through ResolvePath first, so reading, writing and
 * deleting agree on which file is meant. A write fills a temporary file beside the target, flushes
 * it and renames it over the target, so a failed write leaves the old file in place. The temporary
 * name carries the writer's process id, by which RemoveStaleTemporaryFiles later recognises
 * leftovers of processes that have ended.
 */
#include "framework/FileUtil.h"

#include "framework/Buffer.h"
#include "framework/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Sexy {

namespace {

// Folds only the ASCII letters; other bytes, such as those of UTF-8 letters, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    // With an error code the query does not throw, and one that fails counts as not existing.
    std::error_code error;
    return fs::exists(path, error);
}

// The entry of `folder` whose name equals `name` ignoring case; the first in byte order when
// several do, so the choice does not depend on the order the file system lists them.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? "." : folder, error);
    if (error)
        return false;
    bool any = false;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const std::string entry = it->path().filename().string();
        if (EqualsIgnoringCase(entry, name) && (!any || entry < found)) {
            found = entry;
            any = true;
        }
    }
    return any;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// "/a" gives "/", while a bare "a" gives an empty string, which stands for the working folder.
std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the loop goes on with the rest; one
        // interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a crash; failure here does not undo a completed write.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Opens a new temporary file beside `target` with a name no other writer uses.
int CreateTemporaryFile(const std::string& target, std::string& tempPath)
{
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes and the counter separates threads and calls.
        // TemporaryFileWriter parses this form, so the two must change together.
        tempPath = target + "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + ".tmp";
        // O_EXCL makes the call fail if the name exists, so no existing file is overwritten. Only
        // that failure leads to another attempt.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

// Folders are searched only when the path as given does not exist. With just "data/levels" on
// disk, "Data\Levels\new.txt" becomes "data/levels/new.txt": the existing part takes its real
// spelling and the rest stays as given, ready to be created.
std::string ResolvePath(const std::string& path)
{
    std::string normalized = path;
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    if (normalized.empty() || Exists(normalized))
        return normalized;

    std::string resolved = normalized.front() == '/' ? "/" : "";
    std::size_t start = 0;
    bool matching = true;
    // After the last component start lies one past the end, which stops the loop. Doubled and
    // trailing slashes yield empty components, which are skipped.
    while (start <= normalized.size()) {
        std::size_t end = normalized.find('/', start);
        if (end == std::string::npos)
            end = normalized.size();
        const std::string component = normalized.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string name = component;
        // Once a component is missing nothing below it can exist, so the rest is appended without
        // searching.
        if (matching && component != "." && component != "..") {
            const std::string exact = JoinPath(resolved, component);
            if (!Exists(exact)) {
                std::string found;
                if (FindEntryIgnoringCase(resolved, component, found))
                    name = found;
                else
                    matching = false;
            }
        }
        resolved = JoinPath(resolved, name);
    }
    // The loop drops a trailing slash; it is put back because WriteFileAtomically refuses a target
    // that ends in one.
    if (normalized.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}

bool CanOpenFile(const std::string& path)
{
    const std::string resolved = ResolvePath(path);
    std::error_code error;
    // A folder can pass the access check too, so the kind is tested first.
    return fs::is_regular_file(resolved, error) && ::access(resolved.c_str(), R_OK) == 0;
}

bool ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    // Cleared first, so a failed read leaves the buffer empty rather than with older data.
    buffer.Clear();
    std::string bytes;
    if (ReadRegularFile(ResolvePath(path), bytes) != RegularFileResult::Ok)
        return false;
    buffer.SetData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/')
        return false;
    const std::string folder = ParentFolder(target);
    if (!folder.empty() && !CreateFolderPath(folder))
        return false;

    std::string tempPath;
    const int fd = CreateTemporaryFile(target, tempPath);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Closes even after a failed write, and counts its own failure, since a write error may only
    // show up here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        // unlink may change errno, so the cause of the failure is kept for the caller.
        const int error = errno;
        ::unlink(tempPath.c_str());
        errno = error;
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool SaveBufferToPath(const Buffer& buffer, const std::string& path)
{
    return WriteFileAtomically(path, buffer.GetBytes());
}

namespace {

// The process id in "<name>.<pid>.<count>.tmp", or 0 when the name is not of that form.
pid_t TemporaryFileWriter(const std::string& name)
{
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return 0;
    // "save.dat.4321.7.tmp" leaves "save.dat.4321.7"; the last two dots enclose 4321, which is the
    // result.
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const std::size_t countDot = stem.find_last_of('.');
    if (countDot == std::string::npos || countDot == 0)
        return 0;
    const std::size_t pidDot = stem.find_last_of('.', countDot - 1);
    if (pidDot == std::string::npos || pidDot == 0)
        return 0;
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from &&
               std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(from),
                           stem.begin() + static_cast<std::ptrdiff_t>(to), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Ten digits at most keep the number within a 64-bit long; the range check below then rejects
    // what pid_t cannot hold.
    if (!digits(pidDot + 1, countDot) || !digits(countDot + 1, stem.size()) || countDot - pidDot - 1 > 10)
        return 0;
    const long pid = std::stol(stem.substr(pidDot + 1, countDot - pidDot - 1));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// someone else.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

int RemoveStaleTemporaryFiles(const std::string& folder)
{
    const std::string resolved = ResolvePath(folder.empty() ? "." : folder);
    std::error_code error;
    fs::directory_iterator it(resolved, error);
    if (error)
        return 0;
    int removed = 0;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const pid_t writer = TemporaryFileWriter(it->path().filename().string());
        // A file of this process or of another running one may still be in use. If an ended
        // writer's id has been taken by a new process, its file stays until a later call.
        if (writer == 0 || writer == ::getpid() || ProcessRuns(writer))
            continue;
        std::error_code kindError;
        if (it->is_regular_file(kindError) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool DeleteFile(const std::string& path)
{
    const std::string resolved = ResolvePath(path);
    std::error_code error;
    // Folders are refused here; a missing file fails in unlink, so it gives false as well.
    if (fs::is_directory(resolved, error))
        return false;
    return ::unlink(resolved.c_str()) == 0;
}

bool PathExists(const std::string& path) { return Exists(ResolvePath(path)); }

bool CreateFolderPath(const std::string& path)
{
    const std::string resolved = ResolvePath(path);
    if (resolved.empty())
        return false;
    std::error_code error;
    fs::create_directories(resolved, error);
    // create_directories returns false for a folder that was already there, so the outcome is
    // checked instead.
    return fs::is_directory(resolved, error);
}

std::string GetCurrentFolder()
{
    std::error_code error;
    std::string folder = fs::current_path(error).string();
    // Stops at one character, so the root folder stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool ResourceFile::Open(const std::string& path)
{
    // The previous file is closed first, so a failed Open leaves nothing open.
    Close();
    const std::string resolved = ResolvePath(path);
    std::error_code error;
    // fopen can succeed on a folder in read mode, so folders are turned away beforehand.
    if (!fs::is_regular_file(resolved, error))
        return false;
    file.reset(std::fopen(resolved.c_str(), "rb"));
    return IsOpen();
}

std::size_t ResourceFile::Read(void* dest, std::size_t count)
{
    if (!file || count == 0)
        return 0;
    return std::fread(dest, 1, count, file.get());
}

// True without a file. Otherwise it turns true only after a read has tried to go past the end, not
// when the last byte has just been read.
bool ResourceFile::Eof() const { return !file || std::feof(file.get()) != 0; }

} // namespace Sexy
