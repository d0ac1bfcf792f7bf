#pragma once

#include "tools/soundgen/Song.h"

namespace soundgen {

// The band the four songs are written for.
Instrument Harp();
Instrument Guitar();
Instrument Pizzicato();
Instrument Flute();
Instrument Strings();
Instrument StringsStaccato();
Instrument Brass();
Instrument SoftPad();
Instrument WarmBass();
Instrument PluckBass();
Instrument SawLead();
Instrument ChipLead();
Instrument Celesta();
Instrument Marimba();
Instrument Glockenspiel();

Instrument KickDrum(double punch = 1.0);
Instrument SnareDrum(double tone = 1.0);
Instrument ClosedHat();
Instrument OpenHat();
Instrument HandClap();
Instrument ShakerEgg();
Instrument TomDrum(double decay = 0.18); // tuned by the note
Instrument WoodBlock();                  // tuned by the note
Instrument CrashCymbal();
Instrument TimpaniDrum(); // tuned by the note

} // namespace soundgen
