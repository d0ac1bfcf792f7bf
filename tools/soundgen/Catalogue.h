#pragma once

#include "tools/soundgen/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// One file of the data folder and how it is made.
struct Piece {
    enum class Ending { OneShot, Loop };

    std::string path; // relative to the data folder
    std::function<Signal()> make;
    Ending ending;
    float peak;      // loudest sample after finishing, of full scale; for effects only a ceiling
    float quality;   // Vorbis quality
    double loudness; // effects: the level GatedLoudness measures after finishing, dBFS
};

// Every sound of the "Game" group and the four songs.
std::vector<Piece> Catalogue();

// The file of a sound id: "SOUND_SHOOT_AIR1" -> "media/sounds/shoot_air1.ogg".
std::string SoundPath(const std::string& id);

// Sets the level, trims a one-shot's silent tail and fades its edges; a loop keeps its length and
// edges untouched.
Signal Finish(const Piece& piece);

} // namespace soundgen
