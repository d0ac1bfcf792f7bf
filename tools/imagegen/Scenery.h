// Landscape pieces shared by the screens, the world map and the level backgrounds.
#pragma once

#include "tools/imagegen/Paint.h"

namespace imagegen {

void Sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom);
void Sun(cairo_t* cr, double cx, double cy, double r);
void Cloud(cairo_t* cr, double cx, double cy, double size, double alpha = 1.0);
// A rolling band of hills filling everything below its ridge.
void Hills(cairo_t* cr, double w, double h, double baseY, double amplitude, const Rgb& colour, uint32_t seed);
// Seen from above at an angle: the picture's foot is at (x, y).
void Tree(cairo_t* cr, double x, double y, double size, uint32_t seed, bool pine = false);
// The same in other foliage, mixed per tree between the two colours (autumn, a dark wood).
void Tree(cairo_t* cr, double x, double y, double size, uint32_t seed, bool pine, const Rgb& leafA, const Rgb& leafB);
void Bush(cairo_t* cr, double x, double y, double size, uint32_t seed);
void Rock(cairo_t* cr, double x, double y, double size, uint32_t seed);
void House(cairo_t* cr, double x, double y, double size, const Rgb& roof, uint32_t seed);
void Castle(cairo_t* cr, double x, double y, double size, const Rgb& stone, const Rgb& roof, bool lit = false);
void Flower(cairo_t* cr, double x, double y, double size, const Rgb& colour);
// A vignette darkening the edges of a w x h picture.
void Vignette(cairo_t* cr, double w, double h, double strength);

} // namespace imagegen
