/*
 * Breaks text into lines that fit a width, then draws or measures them. DrawWrappedText and
 * MeasureWrappedText both take their lines from WrapTextLines, so the same font, text, width and
 * spacing give the same height from either. Nothing is kept between calls; each one wraps the text
 * afresh.
 */
#include "framework/WrappedText.h"

#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/Widget.h"

namespace Sexy {

std::vector<std::string> WrapTextLines(const Font& font, std::string_view text, int wrapWidth) {
    std::vector<std::string> lines;
    std::size_t paragraphStart = 0;
    while (true) {
        // Empty text yields one empty line, and "a\n" yields two, the second empty.
        const std::size_t paragraphEnd = text.find('\n', paragraphStart);
        const std::string_view paragraph =
            text.substr(paragraphStart, paragraphEnd == std::string_view::npos ? std::string_view::npos
                                                                                : paragraphEnd - paragraphStart);
        std::string line;
        std::size_t pos = 0;
        bool lineHasWord = false;
        // `<=` lets an empty paragraph, or the end after a trailing space, pass once with an empty
        // word. Doubled spaces survive; only the space at a break is dropped.
        while (pos <= paragraph.size()) {
            const std::size_t space = paragraph.find(' ', pos);
            const std::size_t wordEnd = space == std::string_view::npos ? paragraph.size() : space;
            const std::string_view word = paragraph.substr(pos, wordEnd - pos);
            std::string candidate = line;
            if (lineHasWord)
                candidate += ' ';
            candidate += word;
            // Without lineHasWord, a first word that is too wide would push an empty line ahead of
            // itself.
            if (lineHasWord && font.MeasureString(candidate) > wrapWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            lineHasWord = true;
            if (space == std::string_view::npos)
                break;
            pos = space + 1;
        }
        lines.push_back(line);
        if (paragraphEnd == std::string_view::npos)
            break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

int Widget::DrawWrappedText(Graphics* g, const std::string& text, const Rect& rect, int lineSpacing,
                            int justification) {
    const Font* font = g->GetFont();
    if (font == nullptr)
        return 0;
    const std::vector<std::string> lines = WrapTextLines(*font, text, rect.width);
    int baseline = rect.y + font->GetAscender() - font->GetExtraAscent();
    for (const std::string& line : lines) {
        const int lineWidth = font->MeasureString(line);
        // A 40-pixel line centred in a width of 100 starts 30 in; one of 130 starts at -15 and
        // overhangs both sides.
        const int left = justification < 0    ? rect.x
                         : justification == 0 ? rect.x + (rect.width - lineWidth) / 2
                                              : rect.x + rect.width - lineWidth;
        g->DrawString(line, left, baseline);
        baseline += lineSpacing;
    }
    return static_cast<int>(lines.size()) * lineSpacing;
}

int Widget::MeasureWrappedText(const Font* font, const std::string& text, int wrapWidth, int lineSpacing) {
    if (font == nullptr)
        return 0;
    return static_cast<int>(WrapTextLines(*font, text, wrapWidth).size()) * lineSpacing;
}

} // namespace Sexy
