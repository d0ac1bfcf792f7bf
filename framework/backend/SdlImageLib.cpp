// Picture files through SDL2_image.
#include "framework/ImageLib.h"

#include "framework/FileUtil.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace Sexy::ImageLib {

namespace {

struct SurfaceRelease {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceRelease>;

void InitDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::unique_ptr<MemoryImage> Decode(const std::string& path)
{
    InitDecoders();
    const Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        std::fprintf(stderr, "ImageLib: cannot decode %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    const Surface argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        std::fprintf(stderr, "ImageLib: cannot convert %s: %s\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    auto image = std::make_unique<MemoryImage>(argb->w, argb->h);
    std::uint32_t* out = image->GetBits();
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const std::uint32_t p = row[x];
            *out++ = PremultipliedArgb(Color(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                                             static_cast<int>(p & 0xff), static_cast<int>(p >> 24)));
        }
    }
    return image;
}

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
        const Sint64 wanted = whence == RW_SEEK_SET ? offset : end + offset;
        return wanted == end ? end : -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        StreamTarget(s)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops*) { return 0; };
    return stream;
}

} // namespace

std::unique_ptr<MemoryImage> LoadImage(const std::string& path)
{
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
    const Surface surface(SDL_CreateRGBSurfaceWithFormat(0, image.GetWidth(), image.GetHeight(), 32,
                                                         SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Color c = image.GetPixel(x, y);
            row[x] = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
                     (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
        }
    }
    std::string png;
    const std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)> sink(AppendingStream(png), &SDL_FreeRW);
    if (!sink || IMG_SavePNG_RW(surface.get(), sink.get(), 0) != 0) {
        std::fprintf(stderr, "ImageLib: cannot encode %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return WriteFileAtomically(path, png);
}

} // namespace Sexy::ImageLib
