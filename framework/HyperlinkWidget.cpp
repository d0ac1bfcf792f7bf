/*
 * Draws the label centred, with an optional one-pixel underline as wide as the text.
 */
#include "framework/HyperlinkWidget.h"

#include "framework/Font.h"
#include "framework/Graphics.h"

namespace Sexy {

void HyperlinkWidget::Draw(Graphics* g)
{
    if (font == nullptr)
        return;
    const int textWidth = font->MeasureString(label);
    const int left = (width - textWidth) / 2;
    // Leaves out the extra ascent: height 30, ascender 14 and extra 2 give 21.
    const int baseline = (height + font->GetAscender() - font->GetExtraAscent()) / 2;
    g->SetFont(font);
    g->SetColor(isOver ? overColor : color);
    g->DrawString(label, left, baseline);
    if (underline)
        g->FillRect(left, baseline + 3, textWidth, 1);
}

} // namespace Sexy
