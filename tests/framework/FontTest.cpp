#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Sexy {
namespace {

namespace fs = std::filesystem;

class FontTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) / ("fonts_" + std::to_string(getpid()) + "_" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Descriptor(const std::string& name, const std::string& text) const
    {
        const fs::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path folder;
};

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

Ink InkOf(const MemoryImage& image)
{
    Ink ink;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y).a != 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

TEST_F(FontTest, MetricsFollowTheDescriptor)
{
    const ImageFont plain(Descriptor("plain.txt", "face = DejaVu Sans\nsize = 20\n"));
    ASSERT_TRUE(plain.IsLoaded());
    EXPECT_GE(plain.GetAscender(), 17);
    EXPECT_LE(plain.GetAscender(), 20);
    const int descent = plain.GetHeight() - plain.GetAscender();
    EXPECT_GE(descent, 4);
    EXPECT_LE(descent, 6);
    EXPECT_EQ(plain.GetLineSpacing(), plain.GetHeight());
    EXPECT_EQ(plain.GetExtraAscent(), 0);

    const ImageFont padded(Descriptor("padded.txt", "# comment line\n  face=DejaVu Sans  # trailing\n"
                                                    "size = 20\nascent_padding = 3\nline_spacing = -2\n"));
    ASSERT_TRUE(padded.IsLoaded());
    EXPECT_EQ(padded.GetAscender(), plain.GetAscender() + 3);
    EXPECT_EQ(padded.GetHeight(), plain.GetHeight() + 3);
    EXPECT_EQ(padded.GetLineSpacing(), padded.GetHeight() - 2);
    EXPECT_EQ(padded.GetExtraAscent(), 3);

    const ImageFont outlined(Descriptor("outlined.txt", "face = DejaVu Sans\nsize = 20\noutline = 2\n"));
    ASSERT_TRUE(outlined.IsLoaded());
    EXPECT_EQ(outlined.GetAscender(), plain.GetAscender() + 2);
    EXPECT_EQ(outlined.GetHeight(), plain.GetHeight() + 4);
    EXPECT_EQ(outlined.MeasureChar('H'), plain.MeasureChar('H') + 4);

    const ImageFont bigger(Descriptor("big.txt", "face = DejaVu Sans\nsize = 40\n"));
    EXPECT_GT(bigger.GetHeight(), plain.GetHeight() * 3 / 2);
}

TEST_F(FontTest, MeasureStringIsTheSumOfTheCharacters)
{
    const ImageFont font(Descriptor("f.txt", "face = DejaVu Sans\nsize = 14\n"));
    ASSERT_TRUE(font.IsLoaded());
    const struct {
        std::string text;
        std::u32string chars;
    } cases[] = {
        {"", U""},
        {"AVAWAY", U"AVAWAY"}, // kerning pairs: not applied
        {"Score: 1000", U"Score: 1000"},
        {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", U"\u041f\u0440\u0438\u0432\u0435\u0442"},
        {"caf\xc3\xa9 \xee\x80\x80!", U"caf\u00e9 \ue000!"},
    };
    for (const auto& c : cases) {
        int sum = 0;
        for (const char32_t ch : c.chars)
            sum += font.MeasureChar(ch);
        EXPECT_EQ(font.MeasureString(c.text), sum) << c.text;
    }
    EXPECT_GT(font.MeasureChar('W'), font.MeasureChar('i'));
    EXPECT_GT(font.MeasureChar(U'\u0416'), 0);
    EXPECT_EQ(font.MeasureChar(U'\ue000'), 0);
    EXPECT_EQ(font.MeasureChar(0x10FFFF), 0);
}

TEST_F(FontTest, MalformedUtf8StillMeasuresAndDraws)
{
    const ImageFont font(Descriptor("f.txt", "face = DejaVu Sans\nsize = 14\n"));
    const std::string broken = "A\xff\xc3"; // a stray byte, then a cut sequence
    EXPECT_GE(font.MeasureString(broken), font.MeasureChar('A'));
    MemoryImage target(60, 30);
    Graphics g(target);
    g.SetFont(const_cast<ImageFont*>(&font));
    g.DrawString(broken, 2, 20);
    EXPECT_GT(InkOf(target).pixels, 0);
}

TEST_F(FontTest, TextSitsOnTheBaselineInTheGraphicsColour)
{
    ImageFont font(Descriptor("f.txt", "face = DejaVu Sans\nsize = 20\n"));
    ASSERT_TRUE(font.IsLoaded());
    MemoryImage target(100, 60);
    Graphics g(target);
    g.SetFont(&font);
    EXPECT_EQ(g.GetFont(), &font);
    g.SetColor(Color(255, 200, 0));
    g.DrawString("H", 10, 40);
    const Ink h = InkOf(target);
    EXPECT_EQ(h.bottom, 39);
    EXPECT_GE(h.top, 40 - font.GetAscender());
    EXPECT_LE(h.top, 40 - font.GetAscender() / 2);
    EXPECT_GE(h.left, 10);
    EXPECT_LT(h.right, 10 + font.MeasureChar('H'));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const Color p = target.GetPixel(x, y);
            if (p.a > 128) {
                EXPECT_NEAR(p.r, 255, 2);
                EXPECT_NEAR(p.g, 200, 2);
                EXPECT_EQ(p.b, 0);
            }
        }

    target.Clear();
    g.DrawString("g", 10, 40);
    const Ink descender = InkOf(target);
    EXPECT_GT(descender.bottom, 40);
    EXPECT_LT(descender.bottom, 40 - font.GetAscender() + font.GetHeight());
}

TEST_F(FontTest, DrawingAdvancesTheMeasuredWidth)
{
    ImageFont font(Descriptor("f.txt", "face = DejaVu Sans\nsize = 16\n"));
    MemoryImage pair(120, 40), single(120, 40);
    Graphics gp(pair), gs(single);
    gp.SetFont(&font);
    gs.SetFont(&font);
    gp.DrawString("AV", 5, 30);
    gs.DrawString("A", 5, 30);
    gs.DrawString("V", 5 + font.MeasureString("A"), 30);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(pair.GetPixel(x, y), single.GetPixel(x, y)) << x << "," << y;
}

TEST_F(FontTest, ShadowAndOutlineLayersLieUnderTheGlyph)
{
    ImageFont font(Descriptor("f.txt", "face = DejaVu Sans\nsize = 24\noutline = 2\noutline_color = 0,255,0\n"
                                       "shadow = 3,3\nshadow_color = 0,0,255\n"));
    ASSERT_TRUE(font.IsLoaded());
    MemoryImage target(80, 50);
    Graphics g(target);
    g.SetFont(&font);
    g.SetColor(Color(255, 0, 0));
    g.DrawString("I", 10, 40);
    // Pixels by the layer that dominates them.
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x) {
            const Color p = target.GetPixel(x, y);
            if (p.a < 250)
                continue;
            red += p.r > 200 && p.g < 50 && p.b < 50;
            green += p.g > 200 && p.r < 50 && p.b < 50;
            blue += p.b > 200 && p.r < 50 && p.g < 50;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 20);
    EXPECT_GT(blue, 10);
    // The far corner belongs to the shadow alone.
    const Ink ink = InkOf(target);
    const Color corner = target.GetPixel(ink.right, ink.bottom);
    EXPECT_GT(corner.b, 0);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 0);

    // Fading the colour fades every layer.
    MemoryImage faded(80, 50);
    Graphics gf(faded);
    gf.SetFont(&font);
    gf.SetColor(Color(255, 0, 0, 0));
    gf.DrawString("I", 10, 40);
    EXPECT_EQ(InkOf(faded).pixels, 0);
    gf.SetColor(Color(255, 0, 0, 128));
    gf.DrawString("I", 10, 40);
    EXPECT_NEAR(faded.GetPixel(ink.right, ink.bottom).a, corner.a / 2, 2);
    EXPECT_NEAR(faded.GetPixel(ink.right - 1, ink.bottom - 1).a, 128, 2);
}

TEST_F(FontTest, AdditiveTextAddsToTheBackground)
{
    ImageFont font(Descriptor("f.txt", "face = DejaVu Sans:style=Bold\nsize = 30\n"));
    MemoryImage target(60, 40);
    target.Clear(Color(0, 0, 200));
    Graphics g(target);
    g.SetFont(&font);
    g.SetBlendMode(1);
    g.SetColor(Color(255, 0, 100));
    g.DrawString("I", 10, 35);
    bool full = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const Color p = target.GetPixel(x, y);
            EXPECT_EQ(p.a, 255);
            full = full || p == Color(255, 0, 255);
        }
    EXPECT_TRUE(full);
}

TEST_F(FontTest, FontFileRelativeToTheDescriptorAndBoldSetting)
{
    fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "shipped.ttf");
    const ImageFont shipped(Descriptor("shipped.txt", "file = shipped.ttf\nsize = 20\n"));
    const ImageFont named(Descriptor("named.txt", "face = DejaVu Sans\nsize = 20\n"));
    const ImageFont bold(Descriptor("bold.txt", "file = shipped.ttf\nsize = 20\nbold = 1\n"));
    ASSERT_TRUE(shipped.IsLoaded());
    ASSERT_TRUE(bold.IsLoaded());
    EXPECT_EQ(shipped.MeasureString("Hello"), named.MeasureString("Hello"));
    EXPECT_GT(bold.MeasureString("Hello"), shipped.MeasureString("Hello"));
}

TEST_F(FontTest, UnusableDescriptorsLeaveTheFontUnloadedAndHarmless)
{
    const std::string cases[] = {
        "",
        "face = DejaVu Sans\n",
        "size = 12\n",
        "face = DejaVu Sans\nsize = 0\n",
        "face = DejaVu Sans\nsize = twelve\n",
        "face = DejaVu Sans\nsize = 12\ncolour = 1,2,3\n",
        "face = DejaVu Sans\nsize = 12\noutline_color = 1,2\n",
        "face = DejaVu Sans\nsize = 12\nshadow_color = 1,2,300\n",
        "face = DejaVu Sans\nsize = 12\nshadow = 1\n",
        "face = DejaVu Sans\nsize = 12\nbold = 2\n",
        "face = DejaVu Sans\nsize 12\n",
        "file = missing.ttf\nsize = 12\n",
        "file = broken.ttf\nsize = 12\n",
    };
    std::ofstream(folder / "broken.ttf") << "not a font";
    int n = 0;
    for (const std::string& text : cases) {
        ImageFont font(Descriptor("bad" + std::to_string(n++) + ".txt", text));
        EXPECT_FALSE(font.IsLoaded()) << text;
        EXPECT_EQ(font.GetHeight(), 0);
        EXPECT_EQ(font.MeasureString("abc"), 0);
        MemoryImage target(20, 20);
        Graphics g(target);
        g.SetFont(&font);
        g.DrawString("abc", 2, 15);
        EXPECT_EQ(InkOf(target).pixels, 0);
    }
    EXPECT_FALSE(ImageFont((folder / "absent.txt").string()).IsLoaded());
}

TEST_F(FontTest, DrawStringWithoutFontDrawsNothing)
{
    MemoryImage target(20, 20);
    Graphics g(target);
    g.DrawString("abc", 2, 15);
    EXPECT_EQ(InkOf(target).pixels, 0);
}

} // namespace
} // namespace Sexy
