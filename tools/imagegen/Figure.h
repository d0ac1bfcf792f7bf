// A small two-legged figure seen from above at an angle, drawn for any facing and walk phase.
// Builders, villagers, girls, the knight and the humanoid monsters are all dressed versions of it.
#pragma once

#include "tools/imagegen/Paint.h"

namespace imagegen {

enum class Headgear { Hair, LongHair, HardHat, Helmet, SpikedHelm, Hood, Horns, Skull, Bald };
enum class Tool { None, Hammer, Sword, Club, Spear, Staff, Axe };
enum class Pose { Walk, Run, Stand, Cheer, Talk, Fight };

struct Outfit {
    Rgb skin = Hex(0xF2C6A0);
    Rgb hair = Hex(0x6B3E1E);
    Rgb shirt = Hex(0x3A6FC4);
    Rgb legs = Hex(0x3B3B5A);
    Rgb shoes = Hex(0x3A2414);
    Rgb hat = Hex(0xF5C400);
    Rgb eyes = Hex(0x1A1A1A);
    Rgb plume = Hex(0xD8242C);
    Headgear head = Headgear::Hair;
    Tool tool = Tool::None;
    bool dress = false;
    bool shield = false;
    bool belt = false;
    bool cape = false;
    bool fangs = false;
    bool ears = false;        // long pointed ears standing out sideways
    bool roundShield = false; // a round wooden shield on the left arm instead of the knight's
    double girth = 1.0;       // body width factor
    double headSize = 1.0;    // head radius factor
    double hunch = 0.0;       // 0 upright .. 1 head low and forward, back bent
    double armLength = 1.0;   // 1 hands at the hips; more hangs them to the knees
    double belly = 0.0;       // a round belly in front, of this many torso widths
    double toolSize = 1.0;
    bool toolDown = false;   // the tool hangs head down from the hand, dragged along
    bool toolRaised = false; // the tool is held up over the head, ready to strike
};

// Draws the figure with its feet at (0, 0) of the current user space, 34 units tall at scale 1.
// facing: 0 = walking up (back view), 90 = left, 180 = down (front view).
// phase: 0..1 over one walk or action cycle.
void DrawFigure(cairo_t* cr, const Outfit& outfit, double facing, double phase, Pose pose);

// The game's own people, as every picture shows them.
Outfit BuilderOutfit();
Outfit GirlOutfit();
Outfit KnightOutfit();

} // namespace imagegen
