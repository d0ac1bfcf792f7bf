#pragma once

#include "framework/Backend.h"

#include <SDL.h>

#include <vector>

namespace Sexy {

// The Windows virtual-key number for a key: the key's Latin letter or digit where it has
// one, else its position on a US keyboard. 0 for keys the game has no number for.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

// 1 left, 2 left double, -1 right, -2 right double, 3 middle; 0 for other buttons.
int ClickCountFromSdl(Uint8 button, Uint8 clicks);

// Appends the input events an SDL event stands for (none for the ones we ignore). Ctrl+C,
// X, V and Z also give the characters 3, 24, 22 and 26; typed text comes one code point
// per event.
void TranslateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out);

} // namespace Sexy
