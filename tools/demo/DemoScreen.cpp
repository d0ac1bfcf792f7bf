/*
 * Paints the whole demo screen from four pictures built once in the constructor. The mouse
 * handlers only record the pointer position and a click count, which Draw reads later. Draw lays
 * down the backdrop, then the three sections, and the pointer cross last so that it lies on top.
 * They all share one Graphics, so blend mode and tinting are put back after use and each section
 * sets its own colour before its text.
 */
#include "tools/demo/DemoScreen.h"

#include "framework/Graphics.h"
#include "framework/Transform2D.h"
#include "tools/demo/DemoImages.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Sexy::Demo {

namespace {

constexpr Color kTint(140, 240, 255);
constexpr int kBallSize = 64;

} // namespace

DemoScreen::DemoScreen(Font* textFont)
    : font(textFont), backdrop(MakeBackdrop(800, 600)), ball(MakeBall(kBallSize, Color(230, 70, 60))),
      arrow(MakeArrow(72, 36)), panel(MakePanel(30))
{
    SetBounds(0, 0, 800, 600);
}

void DemoScreen::OnMouseMove(int mx, int my)
{
    pointerX = mx;
    pointerY = my;
}

void DemoScreen::OnMouseDown(int mx, int my, int /*clickCount*/)
{
    // Records the press position too, so the cross is right even when no move came first.
    OnMouseMove(mx, my);
    ++clicks;
}

void DemoScreen::Draw(Graphics* g)
{
    g->DrawImage(backdrop.get(), 0, 0);
    g->SetFont(font);
    g->SetColor(Color(255, 240, 200));
    g->DrawString("Sexy framework demo", 24, 40);

    DrawBlendRow(*g);
    DrawTurnsAndScales(*g);
    DrawBoxAndText(*g);

    // pointerX starts at -1, so no cross appears before the first mouse event.
    if (pointerX >= 0) {
        g->SetBlendMode(0);
        g->SetColor(Color(255, 255, 255, 200));
        g->DrawLine(pointerX - 8, pointerY, pointerX + 8, pointerY);
        g->DrawLine(pointerX, pointerY - 8, pointerX, pointerY + 8);
    }
}

// normal, additive, tinted, tinted additive: three overlapping balls each, so that the
// overlaps show how each mode blends.
void DemoScreen::DrawBlendRow(Graphics& g) const
{
    static const char* const kLabels[] = {"normal", "additive", "tinted", "tinted add"};
    for (int mode = 0; mode < 4; ++mode) {
        // Panels 176 wide at steps of 192 leave gaps of 16; the fourth spans 600 to 776 of the
        // 800-pixel screen.
        const int left = 24 + mode * 192;
        g.SetColor(Color(60, 60, 90, 160));
        g.SetBlendMode(0);
        g.FillRect(left, 64, 176, 168);
        g.SetColor(Color(200, 200, 230));
        g.DrawRect(left, 64, 175, 167);

        // The low bit of mode picks the blend mode and the upper two modes tint: mode 2 is blend 0
        // with tint, mode 3 is blend 1 with tint.
        g.SetBlendMode(mode % 2);
        g.SetTintImages(mode >= 2);
        g.SetColor(kTint);
        g.DrawImage(ball.get(), left + 16, 80);
        g.DrawImage(ball.get(), left + 56, 80);
        g.DrawImage(ball.get(), left + 36, 116);
        g.SetTintImages(false);
        g.SetBlendMode(0);

        g.SetColor(gColorWhite);
        g.DrawString(kLabels[mode], left + 12, 220);
    }
}

void DemoScreen::DrawTurnsAndScales(Graphics& g) const
{
    // A tenth of a radian per update, so a full turn takes about 63 updates.
    const double spin = updateCount * 0.1;
    for (int i = 0; i < 4; ++i) {
        const double angle = i * std::numbers::pi / 4 + spin;
        g.DrawRotatedImage(arrow.get(), 40.0f + i * 90.0f, 280.0f, angle);
    }
    g.DrawImageStretched(ball.get(), 410, 300, 32, 32);
    g.DrawImageStretched(ball.get(), 450, 268, 96, 96);
    g.DrawImageStretched(ball.get(), 556, 286, 120, 60);

    Transform2D transform;
    // The scale is uneven, so swapping it with the rotation would give a different shape.
    transform.Scale(1.5, 0.75);
    transform.Rotate(-std::numbers::pi / 6);
    g.DrawImageTransformed(arrow.get(), transform, 730.0f, 316.0f);
    g.DrawImageAtFloat(ball.get(), 690.5f + static_cast<float>(spin), 380.25f);

    g.SetColor(gColorWhite);
    g.DrawString("turned, scaled, transformed", 24, 390);
}

void DemoScreen::DrawBoxAndText(Graphics& g) const
{
    const Rect box(24, 410, 440, 170);
    g.DrawImageBox(panel.get(), box);
    g.SetColor(Color(255, 250, 220));
    const Rect text(box.x + 16, box.y + 14, box.width - 32, box.height - 28);
    DrawWrappedText(&g,
                    "A nine-slice box: corners as drawn, edges and centre tiled. This text wraps "
                    "at spaces and is centred line by line.",
                    text, font != nullptr ? font->GetLineSpacing() : 0, 0);

    g.SetColor(Color(255, 255, 255, 90));
    g.FillRect(490, 420, 280, 150);
    g.SetColor(Color(255, 220, 120));
    // The points run to every second tip, so the edges cross into a star; listed in order around
    // the rim they would outline a pentagon.
    const Point star[] = {{630, 430}, {660, 540}, {570, 470}, {690, 470}, {600, 540}};
    g.PolyFill(star, 5);
    g.SetColor(gColorWhite);
    g.DrawString("clicks: " + std::to_string(clicks), 500, 560);
}

} // namespace Sexy::Demo
