#pragma once

#include "services/ParticleFile.h"

#include <stdexcept>
#include <string>

namespace psic {

// Thrown for a line the text format does not allow; the message names the line.
struct ParticleTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Sexy::ParticleDefinition ParseParticleText(const std::string& text);
// The text form of a definition; parsing it gives the definition back. Throws ParticleTextError
// for what the text form cannot carry: a number that is not finite, an image name with a blank,
// a '#' or a control character.
std::string FormatParticleText(const Sexy::ParticleDefinition& definition);

} // namespace psic
