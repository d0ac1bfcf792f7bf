// Picture files through SDL2_image.
#include "framework/ImageLib.h"

#include "framework/FileUtil.h"
#include "framework/ImageHeader.h"
#include "framework/RegularFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace Sexy::ImageLib {

namespace {

// Lets unique_ptr release a surface through SDL_FreeSurface, since plain delete would not match
// how SDL allocated it.
struct SurfaceRelease {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceRelease>;

// Far above the largest picture file the game ships.
constexpr std::size_t kMaxImageFileBytes = 256u * 1024 * 1024;

// Runs the set-up once per process, even when several threads decode at once; the others wait
// until it has finished.
void InitDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool IsFile(const std::string& path)
{
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Straight into our premultiplied buffer from any 32-bit surface with alpha, so that a large
// picture is walked once; the common opaque and empty pixels skip the multiplications.
void CopyPremultiplied(const SDL_Surface& surface, std::uint32_t* out)
{
    const SDL_PixelFormat& f = *surface.format;
    for (int y = 0; y < surface.h; ++y) {
        // Pitch counts bytes and may exceed 4 * w, so the row start is found in bytes before the
        // cast. The output has no such padding and simply runs on from row to row.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const std::uint32_t p = row[x];
            // Channel positions come from the surface's format, so any byte order works. In
            // ABGR8888, for example, 0x80ff4020 gives a = 0x80, b = 0xff, g = 0x40 and r = 0x20.
            const std::uint32_t a = (p >> f.Ashift) & 0xff;
            const std::uint32_t r = (p >> f.Rshift) & 0xff;
            const std::uint32_t g = (p >> f.Gshift) & 0xff;
            const std::uint32_t b = (p >> f.Bshift) & 0xff;
            if (a == 0xff)
                *out++ = 0xff000000u | (r << 16) | (g << 8) | b;
            else if (a == 0)
                *out++ = 0;
            else
                *out++ = PremultipliedArgb(
                    Color(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a)));
        }
    }
}

// True only when each channel, alpha included, fills one whole byte of a 4-byte pixel, which is
// what CopyPremultiplied's shifts and 0xff masks assume. A 24-bit surface fails on its pixel size
// and a 32-bit one without alpha on its zero Amask, so Decode converts both first.
bool IsByteChannelled32(const SDL_PixelFormat& f)
{
    const auto byteMask = [](std::uint32_t mask, int shift) { return mask == 0xffu << shift && shift % 8 == 0; };
    return f.BytesPerPixel == 4 && f.palette == nullptr && byteMask(f.Amask, f.Ashift) && byteMask(f.Rmask, f.Rshift) &&
           byteMask(f.Gmask, f.Gshift) && byteMask(f.Bmask, f.Bshift);
}

// Only the two formats the game ships, each through its own decoder, and only once the size the
// file states is known to be within bounds: SDL's other loaders ask for whatever a header claims.
std::unique_ptr<MemoryImage> Decode(const std::string& path)
{
    std::string bytes;
    if (const RegularFileResult read = ReadRegularFile(path, bytes, kMaxImageFileBytes);
        read != RegularFileResult::Ok) {
        std::fprintf(stderr, "ImageLib: cannot read %s: %s\n", path.c_str(), DescribeRegularFileResult(read));
        return nullptr;
    }
    ImageFileKind kind = ImageFileKind::Png;
    int width = 0;
    int height = 0;
    std::string why;
    if (!ReadImageHeader(bytes, kind, width, height, why)) {
        std::fprintf(stderr, "ImageLib: cannot decode %s: %s\n", path.c_str(), why.c_str());
        return nullptr;
    }
    InitDecoders();
    // The stream reads straight from `bytes` without a copy, so the string must stay alive and
    // unchanged until the stream is closed. The size cap of 256 MiB keeps the cast to int in
    // range.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface loaded(source == nullptr            ? nullptr
                   : kind == ImageFileKind::Png ? IMG_LoadPNG_RW(source)
                                                : IMG_LoadJPG_RW(source));
    // The two loaders leave the stream open on success and on failure, so it is closed here once
    // for both.
    if (source != nullptr)
        SDL_RWclose(source);
    // A picture whose decoded size differs from the one in its header is dropped and takes the
    // failure path below.
    if (loaded && (loaded->w != width || loaded->h != height))
        loaded.reset();
    if (!loaded) {
        std::fprintf(stderr, "ImageLib: cannot decode %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    if (!IsByteChannelled32(*loaded->format)) {
        // The conversion runs before reset releases the old surface, so its source is still valid.
        // If it fails, `loaded` becomes null and the old surface is freed all the same.
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!loaded) {
            std::fprintf(stderr, "ImageLib: cannot convert %s: %s\n", path.c_str(), SDL_GetError());
            return nullptr;
        }
    }
    auto image = std::make_unique<MemoryImage>(loaded->w, loaded->h);
    CopyPremultiplied(*loaded, image->GetBits());
    image->CheckOpaque();
    return image;
}

// The stream only borrows the string through data1; the string must outlive it.
std::string* StreamTarget(SDL_RWops* s) { return static_cast<std::string*>(s->hidden.unknown.data1); }

// An SDL stream that appends everything written to `bytes`.
SDL_RWops* AppendingStream(std::string& bytes)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr)
        return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(StreamTarget(s)->size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered: the stream can't move back.
        const auto end = static_cast<Sint64>(StreamTarget(s)->size());
        // The position is always the end, so RW_SEEK_CUR and RW_SEEK_END come to the same sum.
        // With 100 bytes written, an offset of 0 from either gives 100, while -8 asks for 92 and
        // gives -1.
        const Sint64 wanted = whence == RW_SEEK_SET ? offset : end + offset;
        return wanted == end ? end : -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        StreamTarget(s)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes: 3 objects of 4 bytes append 12
        // bytes and return 3.
        return count;
    };
    // Closing releases nothing; whoever holds the stream frees it with SDL_FreeRW.
    stream->close = [](SDL_RWops*) { return 0; };
    return stream;
}

} // namespace

std::unique_ptr<MemoryImage> LoadImage(const std::string& path)
{
    // The path is tried as given before any extension is added. The first candidate that exists
    // settles the result: if it fails to decode, null is returned and later extensions are not
    // tried.
    for (const char* extension : {"", ".png", ".jpg", ".jpeg"}) {
        const std::string candidate = ResolvePath(path + extension);
        if (IsFile(candidate))
            return Decode(candidate);
    }
    return nullptr;
}

bool WritePNG(const MemoryImage& image, const std::string& path)
{
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.GetWidth(), image.GetHeight(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Color c = image.GetPixel(x, y);
            // Packs the channels to match ARGB8888: a = 255, r = 1, g = 2, b = 3 becomes
            // 0xff010203.
            row[x] = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
                     (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
        }
    }
    std::string png;
    // Declared after `png`, so the stream is destroyed before the string it points to.
    const std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)> sink(AppendingStream(png), &SDL_FreeRW);
    // The final 0 tells SDL_image not to close the stream, which leaves `sink` its only owner.
    if (!sink || IMG_SavePNG_RW(surface.get(), sink.get(), 0) != 0) {
        std::fprintf(stderr, "ImageLib: cannot encode %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    // The file is touched only after the whole picture has been encoded in memory, so a failed
    // encode leaves whatever was at `path` as it was.
    return WriteFileAtomically(path, png);
}

} // namespace Sexy::ImageLib
