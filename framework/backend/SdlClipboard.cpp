/*
 * Keeps clipboard text in one process-wide string and also hands it to SDL while a video driver
 * runs; reads prefer SDL's text and fall back to that string.
 */
#include "framework/Clipboard.h"

#include <SDL.h>

namespace Sexy {

namespace {

std::string& ProcessClipboard()
{
    static std::string text;
    return text;
}

bool HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentVideoDriver() != nullptr; }

} // namespace

void SetClipboardText(const std::string& utf8)
{
    ProcessClipboard() = utf8;
    if (HasSystemClipboard())
        SDL_SetClipboardText(utf8.c_str());
}

std::string GetClipboardText()
{
    if (HasSystemClipboard() && SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        if (text != nullptr) {
            std::string result(text);
            // SDL allocated this buffer, so it is released with SDL_free.
            SDL_free(text);
            return result;
        }
    }
    return ProcessClipboard();
}

} // namespace Sexy
