#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Sexy {

// Opens a document (a path, relative to the working folder or absolute) in its default
// program, handed over as a file:// URL. Without a window it is only recorded. False when
// nothing could take it.
bool OpenDocument(const std::string& path);

// The URLs OpenDocument recorded because no window was open, oldest first.
std::vector<std::string> GetRecordedDocuments();

// The window backend installs the system's opener while it is open; null means record.
void SetDocumentOpener(std::function<bool(const std::string& url)> opener);

// The path as a file:// URL: absolute, "/" separators, bytes outside the URL-safe set escaped.
std::string DocumentUrl(const std::string& path);

// Kept for the game's sake: threads keep the priority the system gives them.
inline void RaiseThreadPriority() {}

} // namespace Sexy
