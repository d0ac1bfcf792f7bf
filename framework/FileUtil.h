#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace Sexy {

class Buffer;

// Turns "\" into "/"; when the exact path does not exist, each component is matched against
// the folder's entries ignoring ASCII case. Components that match nothing are kept as given,
// so the result also serves for files about to be created.
std::string ResolvePath(const std::string& path);

// Every function below resolves its path first.

// A readable regular file.
bool CanOpenFile(const std::string& path);
// The whole file; on failure false and the buffer is left empty.
bool ReadFileToBuffer(const std::string& path, Buffer& buffer);
// Creates missing parent folders, writes a temporary file in the same folder, flushes it to
// disk and renames it over the target. On failure the old file is untouched, the
// temporary file is removed and errno tells why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
bool SaveBufferToPath(const Buffer& buffer, const std::string& path);
// Removes the temporary files that WriteFileAtomically leaves in `folder` when its process is
// killed mid-write ("<name>.<process id>.<count>.tmp" of a process that no longer runs). Other
// files, and those of a writer still running, stay. Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& folder);
// True when a file was removed.
bool DeleteFile(const std::string& path);
bool PathExists(const std::string& path);
// Makes every missing folder of the path; true when the folder exists afterwards.
bool CreateFolderPath(const std::string& path);
// The absolute working folder, without a trailing "/".
std::string GetCurrentFolder();

// Binary reading of a game file. There is no archive: files are plain files found through
// ResolvePath.
class ResourceFile {
public:
    ResourceFile() = default;
    explicit ResourceFile(const std::string& path) { Open(path); }

    bool Open(const std::string& path);
    bool IsOpen() const { return file != nullptr; }
    // Returns the number of bytes read; fewer than asked at the end of the file.
    std::size_t Read(void* dest, std::size_t count);
    // True once a read came up short, or when no file is open.
    bool Eof() const;
    void Close() { file.reset(); }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file;
};

} // namespace Sexy
