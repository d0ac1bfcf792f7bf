/*
 * Turns a cairo ARGB32 image surface into an 8-bit RGBA PNG. WritePngFile checks the surface, has
 * StraightRgba copy the pixels into a tightly packed buffer, then passes that buffer and an open
 * file to WriteRows, the only part that talks to libpng. Failures come back as false, and one
 * after the file is opened can leave an incomplete file at the path.
 */
#include "tools/imagegen/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace imagegen {

namespace {

// Cairo keeps colours premultiplied; PNG wants them straight, rounded as cairo's own writer does.
std::vector<unsigned char> StraightRgba(cairo_surface_t* surface, int width, int height)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so source rows are found by stride, while the output has exactly
    // width * 4 bytes per row.
    const int stride = cairo_image_surface_get_stride(surface);
    // Starts zeroed, which is why fully transparent pixels can be skipped below; that skip also
    // avoids dividing by zero.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    unsigned char* out = rgba.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += 4) {
            std::uint32_t p = 0;
            // Cairo stores each pixel as one native-endian word, so reading it whole makes the
            // shifts right on either byte order.
            std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            const std::uint32_t a = p >> 24;
            if (a == 0)
                continue;
            // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives 16384 / 128 = 128.
            // Premultiplied channels do not exceed a, so the result fits a byte.
            const auto straight = [a](std::uint32_t c) { return static_cast<unsigned char>((c * 255 + a / 2) / a); };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
            out[3] = static_cast<unsigned char>(a);
        }
    return rgba;
}

// libpng reports errors by a long jump, so nothing here may need a destructor.
bool WriteRows(std::FILE* file, int width, int height, const unsigned char* rgba, int level)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Errors in the libpng calls below land here with a non-zero value. Both pointers were set
    // earlier and are not changed in between, so they are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePngFile(cairo_surface_t* surface, const std::string& path, PngPacking packing)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || width <= 0 || height <= 0)
        return false;
    // The buffer and the file handle live here, outside WriteRows, so the long jump never skips
    // their destructors.
    const std::vector<unsigned char> rgba = StraightRgba(surface, width, height);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file || !WriteRows(file.get(), width, height, rgba.data(), packing == PngPacking::Stored ? 0 : 3))
        return false;
    // Closing flushes buffered data, so a full disk may show up only now. Releasing first lets the
    // result be checked and prevents a second close.
    return std::fclose(file.release()) == 0;
}

} // namespace imagegen
