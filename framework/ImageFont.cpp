/*
 * Turns a font descriptor into drawable text: fontconfig finds the face file when the descriptor
 * names none, FreeType renders the glyphs, and Graphics paints them as coverage masks. Opening
 * happens once, in the constructor; after that, measuring and drawing both go through GlyphFor,
 * which renders a character on first use and keeps it. Widths are sums of the same cached advances
 * that move the pen, so measured and drawn text agree. A failed opening leaves `impl` null, which
 * the public methods test first.
 */
#include "framework/ImageFont.h"

#include "framework/FileUtil.h"
#include "framework/FontDescriptor.h"
#include "framework/Graphics.h"
#include "framework/Utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace Sexy {

namespace {

// These deleters let unique_ptr own the C libraries' handles, so that an early return frees
// whatever was already made.
struct LibraryRelease {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceRelease {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct GlyphRelease {
    void operator()(FT_Glyph g) const { FT_Done_Glyph(g); }
};
struct StrokerRelease {
    void operator()(FT_Stroker s) const { FT_Stroker_Done(s); }
};
struct ConfigRelease {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternRelease {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryRelease>;
using Face = std::unique_ptr<FT_FaceRec_, FaceRelease>;
using Glyph = std::unique_ptr<FT_GlyphRec_, GlyphRelease>;
using Stroker = std::unique_ptr<FT_StrokerRec_, StrokerRelease>;
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// Coverage of one layer of a glyph, placed relative to the glyph's origin on the baseline.
struct Layer {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // Bytes from one row to the next, at least `width`.
    int stride = 0;
    int left = 0; // from the origin to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top edge

    CoverageMask Mask() const { return {pixels.data(), width, height, stride}; }
};

struct CachedGlyph {
    // In whole pixels, with room for the outline on both sides: a FreeType advance of 608 (9.5
    // pixels) and an outline of 2 give 10 + 4 = 14.
    int advance = 0;
    Layer fill;
    Layer outline; // the glyph grown by the outline width; empty without outline
};

// Renders a FreeType glyph (consumed) into a layer.
bool RenderLayer(FT_Glyph glyph, Layer& out)
{
    FT_Glyph image = glyph;
    // The last argument makes FreeType destroy the source glyph once the bitmap exists. On failure
    // the source is still alive, so it is freed here; either way the caller must not use its glyph
    // again.
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    const Glyph owned(image);
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    // The copy below takes one byte per pixel, which holds for the grey mode alone. Another mode
    // leaves `out` as it was.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // Rounds the row length up to a multiple of 4: a width of 5 gives 8, a width of 8 stays 8.
    out.stride = (out.width + 3) & ~3;
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.pixels.assign(static_cast<std::size_t>(out.stride) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom first. With 10 rows, row 0 is then
        // read from stored row 9, so the layer comes out top row first in both cases.
        const unsigned char* src =
            bitmap.pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                              : bitmap.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - row) * -bitmap.pitch;
        std::memcpy(out.pixels.data() + static_cast<std::ptrdiff_t>(row) * out.stride, src,
                    static_cast<std::size_t>(out.width));
    }
    return true;
}

// Our own configuration rather than the library's global one, so that it is released at exit.
FcConfig* FontConfiguration()
{
    // Loaded on the first call only. A failed load is kept as null too, so later calls fail at
    // once instead of trying again.
    static const std::unique_ptr<FcConfig, ConfigRelease> config(FcInitLoadConfigAndFonts());
    return config.get();
}

// The font file a fontconfig pattern picks.
bool FindFaceFile(const std::string& pattern, std::string& file, int& index)
{
    FcConfig* config = FontConfiguration();
    if (config == nullptr)
        return false;
    const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!wanted)
        return false;
    // Both substitutions have to run before FcFontMatch: they apply the configuration's rules and
    // fill in the properties the pattern leaves open.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config, wanted.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return false;
    // `path` points into the matched pattern, so it is copied before `match` is released.
    file = reinterpret_cast<const char*>(path);
    // Stays 0 if the match carries no index; other values pick a face inside a collection file.
    index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    // A face may carry several family names (DejaVu Sans Condensed is also DejaVu Sans): it is
    // a substitute only when none of them is the one asked for.
    FcChar8* askedFamily = nullptr;
    if (FcPatternGetString(wanted.get(), FC_FAMILY, 0, &askedFamily) == FcResultMatch) {
        bool served = false;
        FcChar8* gotFamily = nullptr;
        for (int n = 0; !served && FcPatternGetString(match.get(), FC_FAMILY, n, &gotFamily) == FcResultMatch; ++n)
            served =
                strcasecmp(reinterpret_cast<const char*>(askedFamily), reinterpret_cast<const char*>(gotFamily)) == 0;
        // A substitute is still a success; it is merely reported on stderr.
        if (!served)
            std::fprintf(stderr, "ImageFont: \"%s\" is served by %s\n", pattern.c_str(), file.c_str());
    }
    return true;
}

// FreeType counts in 1/64 pixel. Rounds up: 64 gives 1, 65 gives 2.
int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

} // namespace

struct ImageFont::Impl {
    FontDescriptor desc;
    // Declared before the face and the stroker so that it is destroyed after them;
    // FT_Done_FreeType takes the library's remaining objects with it, and releasing them later
    // would touch freed memory.
    Library library;
    Face face;
    Stroker stroker;
    bool embolden = false;
    int ascender = 0;
    int height = 0;
    // Mutable because const measuring and drawing fill it. There is no lock, which is why a font
    // stays on one thread.
    mutable std::unordered_map<char32_t, CachedGlyph> glyphs;

    bool Open(const std::string& descriptorPath);
    const CachedGlyph& GlyphFor(char32_t c) const;
    void Load(char32_t c, CachedGlyph& out) const;
};

// May return false with some members already set; the constructor then discards the whole Impl, so
// a half-opened one is never used.
bool ImageFont::Impl::Open(const std::string& descriptorPath)
{
    auto read = ReadFontDescriptor(descriptorPath);
    if (!read)
        return false;
    desc = std::move(*read);

    std::string file;
    int index = 0;
    // A file named by the descriptor wins over the face name and is opened at index 0, without
    // asking fontconfig.
    if (!desc.file.empty()) {
        file = ResolvePath(desc.file);
    } else if (!FindFaceFile(desc.face, file, index)) {
        std::fprintf(stderr, "ImageFont: %s: no font for \"%s\"\n", descriptorPath.c_str(), desc.face.c_str());
        return false;
    }

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    library.reset(lib);
    FT_Face f = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), index, &f) != 0) {
        std::fprintf(stderr, "ImageFont: %s: cannot open the face %s\n", descriptorPath.c_str(), file.c_str());
        return false;
    }
    face.reset(f);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(desc.size)) != 0) {
        std::fprintf(stderr, "ImageFont: %s: the face has no size %d\n", descriptorPath.c_str(), desc.size);
        return false;
    }
    if (desc.outline > 0) {
        FT_Stroker s = nullptr;
        if (FT_Stroker_New(library.get(), &s) != 0)
            return false;
        stroker.reset(s);
        // The radius is in 1/64 pixel, so an outline of 2 becomes 128.
        FT_Stroker_Set(s, desc.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // Bold is synthesised only if the face is not bold already, otherwise it would be thickened
    // twice.
    embolden = desc.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;

    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType's descender is negative below the baseline, hence the minus sign. With metrics of
    // 928 and -208, padding 2 and outline 1, the ascender is 2 + 15 + 1 = 18 and the height 18 + 4
    // + 1 = 23.
    ascender = desc.ascentPadding + CeilPixels(metrics.ascender) + desc.outline;
    height = ascender + CeilPixels(-metrics.descender) + desc.outline;
    return true;
}

// The returned reference survives later insertions, since an unordered_map does not move its
// elements when it grows.
const CachedGlyph& ImageFont::Impl::GlyphFor(char32_t c) const
{
    const auto found = glyphs.find(c);
    if (found != glyphs.end())
        return found->second;
    // The entry is made before loading, so a character that cannot be rendered is remembered as an
    // empty glyph and not tried again.
    CachedGlyph& glyph = glyphs[c];
    Load(c, glyph);
    return glyph;
}

void ImageFont::Impl::Load(char32_t c, CachedGlyph& out) const
{
    const FT_UInt index = FT_Get_Char_Index(face.get(), c);
    // Index 0 means the face lacks the character: it then takes no width and draws nothing.
    // Embedded bitmaps are refused because the stroker needs an outline.
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    // Has to come before the advance is read, because emboldening widens that as well.
    if (embolden)
        FT_GlyphSlot_Embolden(slot);
    // The outline is kept clear of the neighbours on both sides.
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6) + 2 * desc.outline;

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0)
        return;
    if (stroker) {
        FT_Glyph grown = nullptr;
        // Works on a copy, since rendering consumes its glyph and the plain one is still needed
        // for the fill. If the copy or the stroking fails, the outline layer stays empty and the
        // fill is rendered all the same.
        if (FT_Glyph_Copy(glyph, &grown) == 0 && FT_Glyph_StrokeBorder(&grown, stroker.get(), 0, 1) == 0)
            RenderLayer(grown, out.outline);
        else if (grown != nullptr)
            FT_Done_Glyph(grown);
    }
    RenderLayer(glyph, out.fill);
}

ImageFont::ImageFont(const std::string& descriptorPath) : impl(std::make_unique<Impl>())
{
    if (!impl->Open(descriptorPath))
        impl.reset();
}

ImageFont::~ImageFont() = default;

bool ImageFont::IsLoaded() const { return impl != nullptr; }
int ImageFont::GetAscender() const { return impl ? impl->ascender : 0; }
int ImageFont::GetHeight() const { return impl ? impl->height : 0; }
int ImageFont::GetLineSpacing() const { return impl ? impl->height + impl->desc.lineSpacing : 0; }
int ImageFont::GetExtraAscent() const { return impl ? impl->desc.ascentPadding : 0; }

int ImageFont::MeasureChar(char32_t c) const { return impl ? impl->GlyphFor(c).advance : 0; }

int ImageFont::MeasureString(std::string_view utf8) const
{
    int width = 0;
    // Adds up advances without kerning, exactly as the pen moves in DrawString.
    for (std::size_t pos = 0; pos < utf8.size();)
        width += MeasureChar(NextCodePoint(utf8, pos));
    return width;
}

void ImageFont::DrawString(Graphics& g, int x, int y, std::string_view utf8) const
{
    if (!impl || utf8.empty())
        return;
    const Color color = g.GetColor();
    const auto scaled = [&](Color c) {
        // The text colour's alpha fades the shadow and outline along with the fill: a layer alpha
        // of 128 under a text alpha of 128 gives 64.
        c.a = c.a * std::clamp(color.a, 0, 255) / 255;
        return c;
    };
    const FontDescriptor& d = impl->desc;
    const bool shadow = d.shadowX != 0 || d.shadowY != 0;

    // Each layer over the whole line before the next, so a shadow never covers a neighbour.
    enum class Pass { Shadow, Outline, Fill };
    const auto draw = [&](Pass pass) {
        // Each pass starts again from x, so the layers line up.
        int pen = x;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const CachedGlyph& glyph = impl->GlyphFor(NextCodePoint(utf8, pos));
            // Shifted right by the outline width, so that the left part of the outline falls
            // inside this glyph's own advance.
            const int originX = pen + d.outline;
            pen += glyph.advance;
            // The shadow takes the grown shape where there is one, to match the outlined glyph.
            const Layer& shape = glyph.outline.pixels.empty() ? glyph.fill : glyph.outline;
            switch (pass) {
            case Pass::Shadow:
                // `top` counts upwards while y grows downwards: a baseline at 50 and a top of 12
                // put the first row at 38, before the shadow offset.
                g.DrawCoverage(shape.Mask(), originX + shape.left + d.shadowX, y - shape.top + d.shadowY,
                               scaled(d.shadowColor));
                break;
            case Pass::Outline:
                g.DrawCoverage(glyph.outline.Mask(), originX + glyph.outline.left, y - glyph.outline.top,
                               scaled(d.outlineColor));
                break;
            case Pass::Fill:
                g.DrawCoverage(glyph.fill.Mask(), originX + glyph.fill.left, y - glyph.fill.top, color);
                break;
            }
        }
    };
    if (shadow)
        draw(Pass::Shadow);
    if (d.outline > 0)
        draw(Pass::Outline);
    draw(Pass::Fill);
}

} // namespace Sexy

// fontconfig keeps its configuration and caches for the life of the process; a leak checker
// (the sanitizer builds) should not report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
