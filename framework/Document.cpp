#include "framework/Document.h"

#include "framework/FileUtil.h"

#include <cctype>
#include <filesystem>
#include <mutex>

namespace Sexy {

namespace {

std::mutex gMutex;
std::function<bool(const std::string&)> gOpener;
std::vector<std::string> gRecorded;

} // namespace

std::string DocumentUrl(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(ResolvePath(path), ec);
    // If no absolute path can be formed, the resolved path is used as it is.
    const std::string plain = (ec ? std::filesystem::path(ResolvePath(path)) : absolute).lexically_normal().string();
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += c;
        } else {
            // Escapes byte by byte, so a space (0x20) becomes %20.
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

bool OpenDocument(const std::string& path)
{
    const std::string url = DocumentUrl(path);
    std::function<bool(const std::string&)> opener;
    {
        const std::lock_guard lock(gMutex);
        if (!gOpener) {
            gRecorded.push_back(url);
            return true;
        }
        // Copied under the lock but called after its release, so an opener that calls back into
        // these functions does not deadlock.
        opener = gOpener;
    }
    return opener(url);
}

std::vector<std::string> GetRecordedDocuments()
{
    const std::lock_guard lock(gMutex);
    return gRecorded;
}

void SetDocumentOpener(std::function<bool(const std::string& url)> opener)
{
    const std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

} // namespace Sexy
