#pragma once

#include "tools/soundgen/Song.h"

namespace soundgen {

// The four songs: menus, levels, the alarm while monsters near the village, the mini-game.
Song MainThemeSong();
Song LevelSong();
Song AlarmSong();
Song MiniGameSong();

} // namespace soundgen
