// Sprite drawing through our Graphics against SDL's own software renderer, on the same mix:
// plain, tinted, additive, rotated, scaled sprites and short texts, into an 800 x 600 frame;
// and the plain, additive and text draws against pixman called directly.
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace Sexy;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 300;
constexpr int kSpriteSize = 32;

enum class Kind { Plain, Tinted, Additive, Rotated, Scaled, Text };
// The position in this array is the kind's number in the benchmark arguments and in onlyKind, and
// it also picks the label from kKindNames. Both arrays and the numbers in the BENCHMARK lines must
// change together.
constexpr Kind kKinds[] = {Kind::Plain, Kind::Tinted, Kind::Additive, Kind::Rotated, Kind::Scaled, Kind::Text};
constexpr const char* kKindNames[] = {"plain", "tinted", "additive", "rotated", "scaled", "text"};

// One entry of the scene. The angle is in radians and matters to Rotated alone; the tint is used
// by Tinted and Text. The other kinds ignore both, so switching a sprite to another kind needs no
// new values.
struct Sprite {
    Kind kind;
    int x, y;
    double angle;
    Color tint;
};

// A soft ball with an alpha rim, like the game's particles and shots.
MemoryImage Ball()
{
    MemoryImage image(kSpriteSize, kSpriteSize);
    const double r = kSpriteSize / 2.0;
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            // Distance of the pixel's centre from the ball's centre, as a fraction of the radius.
            // Alpha stays at 255 up to d = 2/3 and then falls to 0 at the edge: d = 0.9 gives
            // about 0.3 * 255 = 76. Green fades over the whole radius, from 200 towards 0. Pixels
            // with d of 1 or more, such as the corners, are left as the new image has them.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            if (d < 1)
                image.SetPixel(x, y,
                               Color(255, static_cast<int>(200 * (1 - d)), 80,
                                     static_cast<int>(255 * std::min(1.0, (1 - d) * 3))));
        }
    return image;
}

std::vector<Sprite> Scene()
{
    std::vector<Sprite> sprites;
    // The constant seed makes each call return the same sprites. The renderers call Scene
    // separately, and their times can be compared because they draw the same positions, angles and
    // tints.
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        // Bits 16 to 30 of the state give 0 to 32767, which is never negative, so the remainder
        // lies in 0 to range - 1.
        return static_cast<int>((seed >> 16) & 0x7fff) % range;
    };
    // Kinds take turns, so the 300 sprites hold 50 of each, mixed in drawing order. Positions stop
    // 48 pixels short of the frame's size because the scaled sprite is 48 wide: the largest x is
    // 751, and 751 + 48 = 799 still fits. Angles run from 0 to 6.27, nearly a full turn.
    for (int i = 0; i < kSprites; ++i)
        sprites.push_back({kKinds[i % 6], next(kWidth - 48), next(kHeight - 48), next(628) / 100.0,
                           Color(100 + next(156), 100 + next(156), 100 + next(156), 160 + next(96))});
    return sprites;
}

const char* const kText = "+ 25";

std::string FontDescriptor()
{
    const std::string path = (std::filesystem::temp_directory_path() / "graphics_bench_font.txt").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned and the font opens it.
    std::ofstream(path) << "face = DejaVu Sans:style=Bold\nsize = 14\n";
    return path;
}

// Our side: a frame, the sprite image, the font.
struct OurRenderer {
    MemoryImage frame{kWidth, kHeight};
    MemoryImage background{kWidth, kHeight};
    MemoryImage ball = Ball();
    ImageFont font{FontDescriptor()};
    std::vector<Sprite> sprites = Scene();

    // A negative onlyKind keeps the mix. Otherwise all 300 sprites become that one kind but keep
    // their places, so the kinds are timed on the same layout.
    explicit OurRenderer(int onlyKind = -1)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                background.SetPixel(x, y, Color(x % 256, y % 256, 90));
        if (onlyKind >= 0)
            for (Sprite& s : sprites)
                s.kind = kKinds[onlyKind];
    }

    // Without the background nothing clears the frame, so each call draws over what earlier calls
    // left there. The other two renderers do the same.
    void Draw(bool withBackground)
    {
        Graphics g(frame);
        g.Set3DEnabled(true);
        g.SetFont(&font);
        if (withBackground)
            g.DrawImage(&background, 0, 0);
        for (const Sprite& s : sprites) {
            switch (s.kind) {
            case Kind::Plain:
                g.DrawImage(&ball, s.x, s.y);
                break;
            case Kind::Tinted:
                // Tinting and the blend mode are state of the shared Graphics, so each case that
                // sets one puts it back before the next sprite. The colour is reset after the
                // switch, since both Tinted and Text change it.
                g.SetTintImages(true);
                g.SetColor(s.tint);
                g.DrawImage(&ball, s.x, s.y);
                g.SetTintImages(false);
                break;
            case Kind::Additive:
                g.SetBlendMode(1);
                g.DrawImage(&ball, s.x, s.y);
                g.SetBlendMode(0);
                break;
            case Kind::Rotated:
                g.DrawRotatedImage(&ball, static_cast<float>(s.x), static_cast<float>(s.y), s.angle);
                break;
            case Kind::Scaled:
                g.DrawImageStretched(&ball, s.x, s.y, 48, 40);
                break;
            case Kind::Text:
                g.SetColor(s.tint);
                g.DrawString(kText, s.x, s.y + 20);
                break;
            }
            g.SetColor(gColorWhite);
        }
    }
};

// SDL's side: the same frame as a surface with the software renderer; the text is a texture
// prepared once (SDL has no text of its own), which only favours SDL.
struct SdlRenderer {
    // The renderer draws into this surface, so the surface is made first and freed last. The
    // destructor also destroys the textures before the renderer they belong to.
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* ball = nullptr;
    SDL_Texture* text = nullptr;
    SDL_Texture* background = nullptr;
    int textW = 0, textH = 0;
    std::vector<Sprite> sprites = Scene();

    // Copies the image pixel by pixel into an SDL surface and makes a texture from it. The texture
    // has its own copy of the pixels, so the surface is freed here, while the caller must destroy
    // the texture.
    static SDL_Texture* Upload(SDL_Renderer* r, const MemoryImage& image)
    {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, image.GetWidth(), image.GetHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const Color c = image.GetPixel(x, y);
                // The pitch is in bytes and the pointer steps by 32-bit pixels, hence the division
                // by 4. The shifts follow ARGB8888, with alpha in the top byte.
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
            }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        return t;
    }

    explicit SdlRenderer(const OurRenderer& ours, int onlyKind = -1)
    {
        if (onlyKind >= 0)
            for (Sprite& s : sprites)
                s.kind = kKinds[onlyKind];
        // SDL reads this hint when a texture is created, so it has to be set before the first
        // Upload; set later, it would not affect the textures made here.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        ball = Upload(renderer, ours.ball);
        background = Upload(renderer, ours.background);
        // A texture made from a surface with alpha blends by default. Turning that off makes the
        // background a plain copy.
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        MemoryImage label(ours.font.MeasureString(kText), ours.font.GetHeight());
        Graphics g(label);
        g.SetFont(const_cast<ImageFont*>(&ours.font));
        // The y given to DrawString is the baseline, so the ascender puts the top of the text line
        // at the label's first row.
        g.DrawString(kText, 0, ours.font.GetAscender());
        text = Upload(renderer, label);
        textW = label.GetWidth();
        textH = label.GetHeight();
    }
    ~SdlRenderer()
    {
        SDL_DestroyTexture(text);
        SDL_DestroyTexture(ball);
        SDL_DestroyTexture(background);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }

    void Draw(bool withBackground)
    {
        // Null source and destination rectangles stretch the whole texture over the whole target;
        // both are 800 x 600, so nothing is scaled.
        if (withBackground)
            SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (const Sprite& s : sprites) {
            SDL_Rect dest{s.x, s.y, kSpriteSize, kSpriteSize};
            switch (s.kind) {
            case Kind::Plain:
                SDL_RenderCopy(renderer, ball, nullptr, &dest);
                break;
            case Kind::Tinted:
                // Colour and alpha modulation stay with the texture, and the other kinds draw the
                // same ball, so both go back to 255, which leaves the pixels unchanged. The blend
                // mode in the Additive case is restored for the same reason.
                SDL_SetTextureColorMod(ball, Uint8(s.tint.r), Uint8(s.tint.g), Uint8(s.tint.b));
                SDL_SetTextureAlphaMod(ball, Uint8(s.tint.a));
                SDL_RenderCopy(renderer, ball, nullptr, &dest);
                SDL_SetTextureColorMod(ball, 255, 255, 255);
                SDL_SetTextureAlphaMod(ball, 255);
                break;
            case Kind::Additive:
                SDL_SetTextureBlendMode(ball, SDL_BLENDMODE_ADD);
                SDL_RenderCopy(renderer, ball, nullptr, &dest);
                SDL_SetTextureBlendMode(ball, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Rotated:
                // SDL turns clockwise for positive degrees.
                SDL_RenderCopyEx(renderer, ball, nullptr, &dest, -s.angle * 180 / std::numbers::pi, nullptr,
                                 SDL_FLIP_NONE);
                break;
            case Kind::Scaled:
                dest.w = 48;
                dest.h = 40;
                SDL_RenderCopy(renderer, ball, nullptr, &dest);
                break;
            case Kind::Text: {
                const SDL_Rect at{s.x, s.y + 20 - textH, textW, textH};
                // This texture serves text alone and gets its colour before each copy, so there is
                // nothing to restore.
                SDL_SetTextureColorMod(text, Uint8(s.tint.r), Uint8(s.tint.g), Uint8(s.tint.b));
                SDL_RenderCopy(renderer, text, nullptr, &at);
                break;
            }
            }
        }
        // SDL may queue draw commands. Flushing carries them out inside Draw, so that their cost
        // falls within the measured time.
        SDL_RenderFlush(renderer);
    }
};

// pixman on its own, every image made once: the least our plain, additive and text draws can
// cost on top of it. Text goes glyph by glyph through coverage masks, as ours does.
struct PixmanRenderer {
    struct Glyph {
        // The mask points into this buffer and does not copy it. Moving a Glyph keeps the buffer's
        // address, so the mask stays valid when the vector grows; a copied Glyph would share the
        // mask but not the buffer.
        std::vector<std::uint8_t> coverage; // rows padded to four bytes, as pixman wants them
        pixman_image_t* mask = nullptr;
        int x = 0, y = 0; // from the pen and the top of the line
    };

    // Must stay declared before target, which wraps its pixels: members are initialized in the
    // order of declaration.
    MemoryImage frame{kWidth, kHeight};
    pixman_image_t* target = nullptr;
    pixman_image_t* ball = nullptr;
    std::vector<Glyph> glyphs;
    int ascender = 0;
    std::vector<Sprite> sprites = Scene();

    // The pixman image uses the MemoryImage's own pixels, so that image must outlive it. The last
    // argument is the row length in bytes, four for each pixel.
    static pixman_image_t* Wrap(const MemoryImage& image)
    {
        return pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, image.GetWidth(), image.GetHeight(),
                                                 const_cast<std::uint32_t*>(image.GetBits()), image.GetWidth() * 4);
    }

    PixmanRenderer(const OurRenderer& ours, int onlyKind)
        : target(Wrap(frame)), ball(Wrap(ours.ball)), ascender(ours.font.GetAscender())
    {
        for (Sprite& s : sprites)
            s.kind = kKinds[onlyKind];
        // Each glyph cut from its own rendering to the bounds of its ink.
        int pen = 0;
        for (const char c : std::string_view(kText)) {
            const std::string one(1, c);
            const int advance = ours.font.MeasureString(one);
            // The pen starts at 4 in a cell 8 wider than the advance, which leaves room on both
            // sides for ink that reaches past the glyph's advance.
            MemoryImage cell(std::max(advance, 1) + 8, ours.font.GetHeight());
            Graphics g(cell);
            g.SetFont(const_cast<ImageFont*>(&ours.font));
            g.DrawString(one, 4, ascender);
            // The bounds start inside out, so the first inked pixel sets all four. If right is
            // still -1 afterwards, as for the space in the text, no glyph is stored, but the pen
            // still advances.
            int left = cell.GetWidth(), top = cell.GetHeight(), right = -1, bottom = -1;
            for (int y = 0; y < cell.GetHeight(); ++y)
                for (int x = 0; x < cell.GetWidth(); ++x)
                    if (cell.GetPixel(x, y).a != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            if (right >= 0) {
                Glyph glyph;
                // The row length is rounded up to a multiple of four: a width of 9 gives 12, a
                // width of 8 stays 8.
                const int w = right - left + 1, h = bottom - top + 1, stride = (w + 3) & ~3;
                glyph.coverage.assign(static_cast<std::size_t>(stride) * h, 0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        glyph.coverage[static_cast<std::size_t>(y) * stride + x] =
                            static_cast<std::uint8_t>(cell.GetPixel(left + x, top + y).a);
                glyph.mask = pixman_image_create_bits_no_clear(
                    PIXMAN_a8, w, h, reinterpret_cast<std::uint32_t*>(glyph.coverage.data()), stride);
                // Takes the cell's margin of 4 off again: with the pen at 20 and the first ink in
                // column 6, the glyph lies at 22.
                glyph.x = pen + left - 4;
                glyph.y = top;
                glyphs.push_back(std::move(glyph));
            }
            pen += advance;
        }
    }
    // The body runs before the members are destroyed, so the pixman images are released while the
    // pixels and coverage buffers they point to still exist.
    ~PixmanRenderer()
    {
        for (Glyph& glyph : glyphs)
            pixman_image_unref(glyph.mask);
        pixman_image_unref(ball);
        pixman_image_unref(target);
    }

    void Draw()
    {
        for (const Sprite& s : sprites) {
            // Kinds other than these three draw nothing, so a comparison with them would time an
            // empty loop. The benchmark below therefore asks for 0, 2 and 5 alone.
            switch (s.kind) {
            case Kind::Plain:
            case Kind::Additive:
                pixman_image_composite32(s.kind == Kind::Plain ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, ball, nullptr, target,
                                         0, 0, 0, 0, s.x, s.y, kSpriteSize, kSpriteSize);
                break;
            case Kind::Text: {
                const std::uint32_t argb = PremultipliedArgb(s.tint);
                // pixman colours have 16 bits a channel. Multiplying by 257 maps 0 to 255 exactly
                // onto 0 to 65535: 255 becomes 65535 and 128 becomes 32896.
                const auto wide = [](std::uint32_t c) { return static_cast<std::uint16_t>((c & 0xff) * 257); };
                const pixman_color_t colour{wide(argb >> 16), wide(argb >> 8), wide(argb), wide(argb >> 24)};
                // Each sprite has its own tint, so the solid source is made and released for each
                // text, and that cost is part of the measured time.
                pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
                const int top = s.y + 20 - ascender;
                for (const Glyph& glyph : glyphs)
                    pixman_image_composite32(PIXMAN_OP_OVER, solid, glyph.mask, target, 0, 0, 0, 0, s.x + glyph.x,
                                             top + glyph.y, pixman_image_get_width(glyph.mask),
                                             pixman_image_get_height(glyph.mask));
                pixman_image_unref(solid);
                break;
            }
            default:
                break;
            }
        }
    }
};

// Built on the first call and shared by several benchmarks, so its frame carries over whatever an
// earlier one drew. Callers fetch it before their timed loop, which keeps the set-up out of the
// result.
OurRenderer& Ours()
{
    static OurRenderer r;
    return r;
}

SdlRenderer& Sdl()
{
    static SdlRenderer r(Ours());
    return r;
}

void BM_SpriteMixOurs(benchmark::State& state)
{
    OurRenderer& r = Ours();
    for (auto _ : state) {
        r.Draw(false);
        benchmark::DoNotOptimize(r.frame.GetBits());
    }
    // Counts sprites, so the reported rate is sprites per second; the whole-frame benchmarks below
    // count frames instead.
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteMixOurs)->Unit(benchmark::kMicrosecond);

void BM_SpriteMixSdl(benchmark::State& state)
{
    SdlRenderer& r = Sdl();
    for (auto _ : state) {
        r.Draw(false);
        benchmark::DoNotOptimize(r.frame->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteMixSdl)->Unit(benchmark::kMicrosecond);

// One kind of draw at a time, to see where the time goes.
void BM_SpriteKindOurs(benchmark::State& state)
{
    OurRenderer r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        r.Draw(false);
        benchmark::DoNotOptimize(r.frame.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_SpriteKindOurs)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_SpriteKindSdl(benchmark::State& state)
{
    // The shared renderer supplies the ball, background and font to copy from; its own sprites are
    // not used here.
    SdlRenderer r(Ours(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        r.Draw(false);
        benchmark::DoNotOptimize(r.frame->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_SpriteKindSdl)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Two ways of drawing in the same run, in alternating blocks of frames so that each works with
// warm caches; reports the microseconds of a frame of each and how many times longer the first takes.
template <typename First, typename Second>
void Alternate(benchmark::State& state, First&& first, Second&& second, const char* firstName, const char* secondName)
{
    using Clock = std::chrono::steady_clock;
    // Each iteration draws ten frames one way and then ten the other. With the 30 iterations
    // registered below, each average covers 300 frames. The time the library itself reports is for
    // both blocks together, so the counters are the figures to read.
    constexpr int kBlock = 10;
    Clock::duration firstTime{}, secondTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            first();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            second();
        const auto t2 = Clock::now();
        firstTime += t1 - t0;
        secondTime += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    const double firstUs = std::chrono::duration<double, std::micro>(firstTime).count() / frames;
    const double secondUs = std::chrono::duration<double, std::micro>(secondTime).count() / frames;
    state.counters[std::string(firstName) + "_us"] = firstUs;
    state.counters[std::string(secondName) + "_us"] = secondUs;
    // First over second, so the order of the arguments decides the meaning: 600 us against 200 us
    // gives 3.
    state.counters["ratio"] = firstUs / secondUs;
}

// Our plain (0), additive (2) and text (5) draws against pixman called directly; "ratio" is
// ours over pixman's.
void BM_KindOursVsPixman(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    // Has to be declared before pixman, which wraps the pixels of its ball; locals are destroyed
    // in reverse order, so the ball outlives the wrapper.
    OurRenderer ours(kind);
    PixmanRenderer pixman(ours, kind);
    Alternate(
        state, [&] { ours.Draw(false); }, [&] { pixman.Draw(); }, "ours", "pixman");
    state.SetLabel(kKindNames[kind]);
}
BENCHMARK(BM_KindOursVsPixman)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(30);

// A tinted draw against the same untinted one; "ratio" is tinted over plain.
void BM_TintedVsPlain(benchmark::State& state)
{
    OurRenderer tinted(1);
    OurRenderer plain(0);
    Alternate(
        state, [&] { tinted.Draw(false); }, [&] { plain.Draw(false); }, "tinted", "plain");
}
BENCHMARK(BM_TintedVsPlain)->Unit(benchmark::kMillisecond)->Iterations(30);

// Both renderers in the same run; the counter "ratio" is how many times faster ours draws the mix.
void BM_SpriteMixRatio(benchmark::State& state)
{
    OurRenderer& ours = Ours();
    SdlRenderer& sdl = Sdl();
    // SDL goes first so that the ratio is SDL's time over ours, above 1 when ours is faster. The
    // names given here form the counter keys read by the printf below.
    Alternate(
        state, [&] { sdl.Draw(false); }, [&] { ours.Draw(false); }, "sdl", "ours");
    std::printf("sprite mix of %d: ours %.1f us, SDL software renderer %.1f us, ours %.2fx faster\n", kSprites,
                state.counters["ours_us"].value, state.counters["sdl_us"].value, state.counters["ratio"].value);
}
BENCHMARK(BM_SpriteMixRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

// A whole 800 x 600 frame: the opaque background, then the 300 sprites.
void BM_Frame800x600With300Sprites(benchmark::State& state)
{
    OurRenderer& r = Ours();
    for (auto _ : state) {
        // The background covers the whole frame, so each iteration starts from the same picture,
        // unlike the sprite benchmarks, which draw over their earlier output.
        r.Draw(true);
        benchmark::DoNotOptimize(r.frame.GetBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame800x600With300Sprites)->Unit(benchmark::kMicrosecond);

void BM_Frame800x600With300SpritesSdl(benchmark::State& state)
{
    SdlRenderer& r = Sdl();
    for (auto _ : state) {
        r.Draw(true);
        benchmark::DoNotOptimize(r.frame->pixels);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame800x600With300SpritesSdl)->Unit(benchmark::kMicrosecond);

} // namespace
