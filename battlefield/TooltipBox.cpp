/*
 * Sizes, places and paints a tooltip of one or two lines. Show stores the text and works out the
 * geometry, and Draw then paints from those stored fields without measuring again, so a change of
 * font or rightLimit takes effect at the next Show that goes through.
 */
#include "battlefield/TooltipBox.h"

#include "framework/Color.h"
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/SexyAppBase.h"

#include <algorithm>

namespace Sexy {

namespace {

constexpr int kRightMargin = 20;
constexpr int kPadding = 10;

} // namespace

int TooltipBox::WidthFor(const std::string& first, const std::string& second) const
{
    const int textWidth =
        font != nullptr ? std::max(font->MeasureString(first), second.empty() ? 0 : font->MeasureString(second)) : 0;
    return textWidth + 2 * kPadding;
}

int TooltipBox::HeightFor(const std::string& second) const
{
    // The padding is added once here but twice in WidthFor: with a font 14 high, two lines give 2
    // * 14 + 10 = 38.
    return (font != nullptr ? font->GetHeight() : 0) * (second.empty() ? 1 : 2) + kPadding;
}

void TooltipBox::Show(const std::string& first, const std::string& second, int left, int top)
{
    if (app == nullptr || !app->GetShowTooltips() || first.empty())
        return;
    visible = 1;
    firstLine = first;
    secondLine = second;
    lineCount = second.empty() ? 1 : 2;
    y = top;
    width = WidthFor(first, second);
    x = left;
    height = HeightFor(second);
    // With rightLimit 800, left 700 and width 120, 840 passes the limit, so x becomes 800 - 120 -
    // 20 = 660.
    if (rightLimit < x + width + kRightMargin)
        x = rightLimit - width - kRightMargin;
    textX = kPadding;
    lineHeight = font != nullptr ? font->GetHeight() : 0;
}

void TooltipBox::Draw(Graphics* g) const
{
    if (!visible)
        return;
    g->SetColor(Color(255, 255, 255, 200));
    g->DrawRect(x, y, width - 1, height - 1);
    g->SetColor(Color(80, 80, 80, 200));
    g->FillRect(x + 1, y + 1, width - 2, height - 2);
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0, 200));
        g->DrawString(firstLine, x + textX, y + lineHeight);
        if (lineCount == 2)
            g->DrawString(secondLine, x + textX, y + 2 * lineHeight);
    }
    g->SetColor(gColorWhite);
}

} // namespace Sexy
