#pragma once

#include <string>

namespace Sexy {

// The system clipboard while a window is open; without one (headless) a clipboard of the
// process, so copy and paste behave the same in tests.
void SetClipboardText(const std::string& utf8);
std::string GetClipboardText();

} // namespace Sexy
