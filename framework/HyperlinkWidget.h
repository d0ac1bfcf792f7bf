#pragma once

#include "framework/ButtonWidget.h"
#include "framework/Color.h"

#include <string>

namespace Sexy {

class Font;

// A button shown as its text, centred in its bounds, in overColor while hovered.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int buttonId, ButtonListener* buttonListener) : ButtonWidget(buttonId, buttonListener) {}

    void Draw(Graphics* g) override;

    std::string label;
    Font* font = nullptr;
    Color color = gColorWhite;
    Color overColor = gColorWhite;
    bool underline = true;
};

} // namespace Sexy
