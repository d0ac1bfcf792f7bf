// Writing the drawn pictures as PNG files.
#pragma once

#include <cairo.h>

#include <string>

namespace imagegen {

// How hard a picture's rows are packed. Inflating is most of a PNG's decoding: a level's
// background, decoded whenever a level starts, is stored unpacked and loads three times faster,
// at more than twice the size.
enum class PngPacking { Light, Stored };

// Writes an ARGB32 surface as an 8-bit RGBA PNG made to load fast: no row filters and light
// compression decode in about half the time of the usual settings, for a slightly larger file.
// The same pixels always give the same bytes.
bool WritePngFile(cairo_surface_t* surface, const std::string& path, PngPacking packing = PngPacking::Light);

} // namespace imagegen
