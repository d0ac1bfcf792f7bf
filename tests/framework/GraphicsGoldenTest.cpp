// Renders one fixed scene through every drawing path and compares it with the reference picture
// in golden/. When the reference is missing or differs, the rendered scene is written to
// <build>/golden/ for inspection (copy it over the reference only after looking at it).
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include <unistd.h>

namespace Sexy {
namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 3;

// A soft ball: opaque core, alpha fading to the rim, hue turning around the centre.
MemoryImage Ball(int size)
{
    MemoryImage image(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double d = std::sqrt(dx * dx + dy * dy) / r;
            if (d >= 1)
                continue;
            const double angle = std::atan2(dy, dx);
            const int a = static_cast<int>(255 * std::min(1.0, (1 - d) * 3));
            image.SetPixel(x, y,
                           Color(static_cast<int>(128 + 127 * std::cos(angle)),
                                 static_cast<int>(128 + 127 * std::sin(angle)), static_cast<int>(255 * (1 - d)), a));
        }
    return image;
}

// An arrow pointing right with a white tip, to show which way things turn.
MemoryImage Arrow()
{
    MemoryImage image(24, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool shaft = x < 14 && y >= 4 && y < 8;
            const bool head = x >= 14 && std::abs(y - 5.5) <= (23.5 - x) * 0.6;
            if (shaft || head)
                image.SetPixel(x, y, x >= 20 ? gColorWhite : Color(230, 60, 40));
        }
    return image;
}

// A 4-cel strip, each cel a numbered bar chart.
MemoryImage Cels()
{
    MemoryImage image(64, 16);
    for (int cel = 0; cel < 4; ++cel)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool bar = x >= 2 && x < 14 && y >= 14 - (cel + 1) * 3 && y < 14;
                image.SetPixel(cel * 16 + x, y, bar ? Color(60 * cel, 200, 255 - 60 * cel) : Color(40, 40, 60, 160));
            }
    image.SetFrameGrid(4);
    return image;
}

// A framed panel for the nine-slice box: border, bevel, centre dots.
MemoryImage Panel()
{
    MemoryImage image(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const int edge = std::min({x, y, 11 - x, 11 - y});
            Color c = edge == 0 ? Color(20, 20, 20) : edge < 3 ? Color(200, 170, 90) : Color(90, 60, 30, 220);
            if (edge >= 4 && (x + y) % 2 == 0)
                c = Color(120, 90, 50, 220);
            image.SetPixel(x, y, c);
        }
    return image;
}

void RenderScene(MemoryImage& frame, const std::string& fontFolder)
{
    const MemoryImage ball = Ball(32);
    const MemoryImage arrow = Arrow();
    const MemoryImage cels = Cels();
    const MemoryImage panel = Panel();
    Graphics g(frame);

    // Checkered background.
    for (int y = 0; y < frame.GetHeight(); y += 16)
        for (int x = 0; x < frame.GetWidth(); x += 16) {
            g.SetColor(((x + y) / 16) % 2 ? Color(50, 60, 80) : Color(70, 80, 100));
            g.FillRect(x, y, 16, 16);
        }

    // Row 1: plain, alpha fill, additive fill, tinted, tinted translucent, additive, additive tinted.
    g.DrawImage(&ball, 4, 4);
    g.SetColor(Color(255, 255, 0, 96));
    g.FillRect(40, 4, 32, 32);
    g.SetBlendMode(1);
    g.SetColor(Color(0, 90, 200, 200));
    g.FillRect(56, 20, 32, 32);
    g.SetBlendMode(0);
    g.SetTintImages(true);
    g.SetColor(Color(140, 240, 255));
    g.DrawImage(&ball, 92, 4);
    g.SetColor(Color(255, 80, 80, 128));
    g.DrawImage(&ball, 128, 4);
    g.SetTintImages(false);
    g.SetBlendMode(1);
    g.DrawImage(&ball, 164, 4);
    g.DrawImage(&ball, 176, 12);
    g.SetTintImages(true);
    g.SetColor(Color(104, 210, 0));
    g.DrawImage(&ball, 212, 4);
    g.SetTintImages(false);
    g.SetBlendMode(0);
    g.SetColor(gColorWhite);

    // Row 2: rotations nearest and bilinear, a turning fan, mirrored arrows.
    for (int i = 0; i < 4; ++i) {
        g.Set3DEnabled(false);
        g.DrawRotatedImage(&arrow, 4 + i * 30, 56, i * std::numbers::pi / 6);
        g.Set3DEnabled(true);
        g.DrawRotatedImage(&arrow, 4 + i * 30, 86, i * std::numbers::pi / 6);
    }
    g.DrawImageMirror(&arrow, 130, 56, Rect(0, 0, 24, 12));
    g.DrawImageMirror(&arrow, Rect(130, 76, 48, 12), Rect(0, 0, 24, 12));
    g.Set3DEnabled(false);

    // Row 3: stretched nearest and bilinear, transformed, smooth transformed, sub-pixel.
    g.DrawImageStretched(&ball, 4, 110, 48, 24);
    g.Set3DEnabled(true);
    g.DrawImageStretched(&ball, 56, 110, 48, 24);
    Transform2D t;
    t.Scale(1.5, 0.75);
    t.Rotate(0.5);
    g.DrawImageTransformed(&ball, t, 130, 122);
    g.Set3DEnabled(false);
    g.DrawImageTransformed(&ball, t, 170, 122);
    g.SetTintImages(true);
    g.SetColor(Color(255, 200, 120, 200));
    g.DrawImageTransformedSmooth(&ball, t, 210, 122);
    g.SetTintImages(false);
    g.SetColor(gColorWhite);
    g.DrawImageAtFloat(&arrow, 240.5f, 112.25f);
    g.DrawImagePartAtFloat(&arrow, 240.75f, 126.5f, Rect(12, 0, 12, 12));

    // Row 4: cels, mirrored cel, a cel out of range, nine-slice boxes, outline, lines, polygon.
    for (int i = 0; i < 5; ++i)
        g.DrawImageFrame(&cels, 4 + i * 18, 146, i);
    g.DrawImageFrameMirror(&cels, 94, 146, 3);
    g.DrawImageBox(&panel, Rect(116, 142, 12, 12));
    g.DrawImageBox(&panel, Rect(132, 142, 50, 26));
    g.SetColor(Color(255, 255, 255, 160));
    g.DrawRect(188, 142, 20, 20);
    g.SetColor(Color(255, 220, 0));
    g.DrawLine(212, 142, 250, 168);
    g.DrawLine(212, 168, 250, 142);
    g.SetColor(Color(0, 255, 160, 180));
    const Point star[] = {{280, 140}, {288, 170}, {262, 152}, {298, 152}, {272, 170}};
    g.PolyFill(star, 5);

    // Clipped and translated child, as a widget would draw.
    Graphics child(g);
    child.Translate(250, 40);
    child.ClipRect(0, 0, 60, 40);
    child.SetColor(Color(255, 255, 255, 60));
    child.FillRect(-10, -10, 100, 100);
    child.DrawImage(&ball, 40, 20);

    // Text: plain, outlined with shadow, additive.
    std::ofstream(fontFolder + "/plain.txt") << "face = DejaVu Sans\nsize = 14\n";
    std::ofstream(fontFolder + "/fancy.txt") << "face = DejaVu Sans:style=Bold\nsize = 18\noutline = 1\n"
                                                "outline_color = 20,20,60\nshadow = 2,2\nshadow_color = 0,0,0,140\n";
    ImageFont plain(fontFolder + "/plain.txt");
    ImageFont fancy(fontFolder + "/fancy.txt");
    g.SetFont(&plain);
    g.SetColor(gColorWhite);
    g.DrawString("Quindaraveth 0123", 4, 194);
    g.SetFont(&fancy);
    g.SetColor(Color(255, 220, 60));
    g.DrawString("Wave 3 / 12", 4, 220);
    g.SetBlendMode(1);
    g.SetColor(Color(0, 140, 255));
    g.DrawString("\xd0\x92\xd0\xbe\xd0\xbb\xd0\xbd\xd0\xb0 +500", 150, 220);
    g.SetBlendMode(0);
    g.SetFont(&plain);
    g.SetColor(Color(255, 120, 120, 150));
    g.DrawString("faded", 150, 194);
}

TEST(GraphicsGolden, SceneMatchesTheReference)
{
    const fs::path scratch = fs::path(testing::TempDir()) / ("golden_fonts_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    MemoryImage frame(320, 240);
    RenderScene(frame, scratch.string());
    fs::remove_all(scratch);

    const std::string reference = std::string(QUINDARAVETH_SOURCE_DIR) + "/tests/framework/golden/scene.png";
    const std::string rendered = std::string(QUINDARAVETH_BINARY_DIR) + "/golden/scene.png";
    const auto expected = ImageLib::LoadImage(reference);
    if (!expected) {
        ImageLib::WritePNG(frame, rendered);
        FAIL() << "no reference picture; the scene was written to " << rendered;
    }
    ASSERT_EQ(expected->GetWidth(), frame.GetWidth());
    ASSERT_EQ(expected->GetHeight(), frame.GetHeight());
    int worst = 0, differing = 0;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const Color a = frame.GetPixel(x, y), b = expected->GetPixel(x, y);
            const int d =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            worst = std::max(worst, d);
            differing += d > kTolerance;
        }
    if (differing > 0)
        ImageLib::WritePNG(frame, rendered);
    EXPECT_EQ(differing, 0) << "worst channel difference " << worst << "; the scene was written to " << rendered;
}

} // namespace
} // namespace Sexy
