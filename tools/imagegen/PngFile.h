// Writing the drawn pictures as PNG files.
#pragma once

#include <cairo.h>

#include <string>

namespace imagegen {

// Writes an ARGB32 surface as an 8-bit RGBA PNG made to load fast: no row filters and light
// compression decode in about half the time of the usual settings, for a slightly larger file.
// The same pixels always give the same bytes.
bool WritePngFile(cairo_surface_t* surface, const std::string& path);

} // namespace imagegen
