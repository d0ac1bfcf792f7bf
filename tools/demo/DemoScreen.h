#pragma once

#include "framework/Font.h"
#include "framework/MemoryImage.h"
#include "framework/Widget.h"

#include <memory>

namespace Sexy::Demo {

// One screen that draws with every path: blend modes, tinting, turns, scaling, a nine-slice
// box and text. Its animation follows the update count, so a fixed clock gives fixed frames.
class DemoScreen : public Widget {
public:
    explicit DemoScreen(Font* font);

    void Draw(Graphics* g) override;
    void OnMouseMove(int mx, int my) override;
    void OnMouseDown(int mx, int my, int clickCount) override;

private:
    void DrawBlendRow(Graphics& g) const;
    void DrawTurnsAndScales(Graphics& g) const;
    void DrawBoxAndText(Graphics& g) const;

    Font* font;
    std::unique_ptr<MemoryImage> backdrop;
    std::unique_ptr<MemoryImage> ball;
    std::unique_ptr<MemoryImage> arrow;
    std::unique_ptr<MemoryImage> panel;
    int pointerX = -1;
    int pointerY = -1;
    int clicks = 0;
};

} // namespace Sexy::Demo
