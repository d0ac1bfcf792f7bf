/*
 * Draws the picture part for the button's current state, then the centred label over it; either is
 * left out when its image, font or text is missing.
 */
#include "framework/DialogButton.h"

#include "framework/Font.h"
#include "framework/Graphics.h"

namespace Sexy {

void DialogButton::SetImages(const Image* picture, const Rect& normal, const Rect& over, const Rect& down)
{
    image = picture;
    stateRects[STATE_NORMAL] = normal;
    stateRects[STATE_OVER] = over;
    stateRects[STATE_DOWN] = down;
}

void DialogButton::Draw(Graphics* g)
{
    if (image != nullptr)
        g->DrawImageBox(image, Rect(0, 0, width, height), stateRects[GetState()]);
    if (font == nullptr || label.empty())
        return;
    g->SetFont(font);
    g->SetColor(labelColor);
    // Height 40, ascender 20 and extra ascent 4 give a baseline of 28.
    const int baseline = (height + font->GetAscender() - font->GetExtraAscent()) / 2;
    g->DrawString(label, (width - font->MeasureString(label)) / 2, baseline);
}

} // namespace Sexy
