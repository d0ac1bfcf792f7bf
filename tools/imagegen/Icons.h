// Small symbols shared by the HUD, the bonus bar, the help pictures and the screens.
#pragma once

#include "tools/imagegen/Paint.h"

namespace imagegen {

// Bonus kinds: 0 faster towers, 1 stronger towers, 2 faster heroes, 3 monster killer, 4 time stop,
// 5 slowed monsters, 6 money, 7 mini-game points. Drawn centred on (cx, cy) within radius r.
void BonusSymbol(cairo_t* cr, int kind, double cx, double cy, double r);
Rgb BonusColour(int kind);

// Tower kinds 0 simple, 1 ground, 2 air, 3 aura, 4 brake, as a small emblem.
void TowerEmblem(cairo_t* cr, int kind, double cx, double cy, double r);

void Coin(cairo_t* cr, double cx, double cy, double r);
void Heart(cairo_t* cr, double cx, double cy, double r, const Rgb& colour);
void GreyOut(cairo_t* cr, double w, double h); // desaturates what has been drawn so far

} // namespace imagegen
