#pragma once

#include <string>

namespace Sexy {

class Font;
class Graphics;
class SexyAppBase;

// The one- or two-line box shown next to whatever is under the mouse. Its owner sets font,
// rightLimit and app, fills it with Show, hides it by clearing visible, and draws it last.
struct TooltipBox {
    // Nothing changes while the tooltip option is off or the first line is empty; an empty
    // second line makes a one-line box. The box is pulled left to keep 20 pixels free of
    // rightLimit.
    void Show(const std::string& first, const std::string& second, int left, int top);
    // The size Show gives the box for these lines, for owners that place it by its size.
    int WidthFor(const std::string& first, const std::string& second) const;
    int HeightFor(const std::string& second) const;
    void Hide() { visible = 0; }
    void Draw(Graphics* g) const;

    unsigned char visible = 0;
    int x = 0; // top-left corner, screen pixels
    int y = 0;
    int width = 0;
    int height = 0;
    int rightLimit = 0; // the right edge the box keeps clear of
    int lineCount = 1;
    int textX = 0; // the text's offset from the left edge
    int lineHeight = 0;
    std::string firstLine;
    std::string secondLine;
    Font* font = nullptr;
    SexyAppBase* app = nullptr; // asked whether tooltips are on
};

} // namespace Sexy
