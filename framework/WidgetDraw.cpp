/*
 * Draws the widget tree from bottom to top and lays out wrapped text. DrawScreen walks the
 * manager's top-level widgets, and DrawTree draws each before its children, passing down a
 * translated and clipped Graphics. Drawing and measuring text share WrapLines, so the measured
 * height matches what is drawn for the same font, width and spacing.
 */
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Sexy {

namespace {

// An invisible widget hides its whole subtree. Two copies are made: area is kept for the children,
// while forWidget takes whatever state Draw changes.
void DrawTree(Widget* widget, const Graphics& parentArea)
{
    if (!widget->visible)
        return;
    Graphics area(parentArea);
    // Translate first, as the clip rectangle is given in the widget's own coordinates.
    area.Translate(widget->x, widget->y);
    area.ClipRect(0, 0, widget->width, widget->height);
    Graphics forWidget(area);
    widget->Draw(&forWidget);

    // Taken after Draw, so children that Draw itself adds still appear in this frame.
    const std::uint64_t stamp = WidgetContainer::CurrentAddStamp();
    const std::vector<Widget*> children = widget->GetWidgets();
    for (Widget* child : children) {
        if (widget->HasWidgetAddedBy(child, stamp))
            DrawTree(child, area);
    }
}

// Greedy wrap: words go on a line while it fits; a word too wide stands alone.
std::vector<std::string> WrapLines(const Font& font, std::string_view text, int wrapWidth)
{
    std::vector<std::string> lines;
    // Empty text has no lines and so no height, while a lone "\n" gives two empty lines.
    if (text.empty())
        return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string line;
        bool lineHasWords = false;
        std::size_t pos = 0;
        // With <= an empty paragraph still yields its blank line, and a trailing space yields a
        // last empty word, which keeps that space in the line.
        while (pos <= paragraph.size()) {
            const std::size_t space = paragraph.find(' ', pos);
            const std::size_t wordEnd = space == std::string_view::npos ? paragraph.size() : space;
            const std::string_view word = paragraph.substr(pos, wordEnd - pos);
            if (!lineHasWords) {
                line.assign(word);
                lineHasWords = true;
            } else {
                std::string candidate = line + ' ';
                candidate.append(word);
                // With 10 pixels a character and a width of 70, "one two" measures exactly 70 and
                // stays; adding "six" makes 110, so "one two" is stored and "six" starts the next
                // line.
                if (font.MeasureString(candidate) > wrapWidth) {
                    lines.push_back(line);
                    line.assign(word);
                } else {
                    line = std::move(candidate);
                }
            }
            if (space == std::string_view::npos)
                break;
            pos = space + 1;
        }
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

void WidgetManager::DrawScreen(const Graphics& screen)
{
    // Holds back deletions until the walk is over, so a Draw that calls DeleteLater does not free
    // a widget still in use.
    const DispatchScope scope(*this);
    const std::uint64_t stamp = CurrentAddStamp();
    const std::vector<Widget*> snapshot = widgets;
    for (Widget* widget : snapshot) {
        if (HasWidgetAddedBy(widget, stamp))
            DrawTree(widget, screen);
    }
}

// Without graphics or a font it draws nothing and returns 0. Text may run past the bottom of rect,
// as only the width is used for layout.
int Widget::DrawWrappedText(Graphics* g, const std::string& text, const Rect& rect, int lineSpacing, int justification)
{
    const Font* font = g != nullptr ? g->GetFont() : nullptr;
    if (font == nullptr)
        return 0;
    const std::vector<std::string> lines = WrapLines(*font, text, rect.width);
    int baseline = rect.y + font->GetAscender() - font->GetExtraAscent();
    for (const std::string& line : lines) {
        int lineX = rect.x;
        // In a rect 100 wide, a line of 60 moves right by 20 when centred and by 40 when
        // right-aligned. A line of 120 gets -10 or -20 and starts left of the rect.
        if (justification == 0)
            lineX += (rect.width - font->MeasureString(line)) / 2;
        else if (justification > 0)
            lineX += rect.width - font->MeasureString(line);
        g->DrawString(line, lineX, baseline);
        baseline += lineSpacing;
    }
    return static_cast<int>(lines.size()) * lineSpacing;
}

int Widget::MeasureWrappedText(const Font* font, const std::string& text, int wrapWidth, int lineSpacing)
{
    if (font == nullptr)
        return 0;
    return static_cast<int>(WrapLines(*font, text, wrapWidth).size()) * lineSpacing;
}

} // namespace Sexy
