#pragma once

#include "framework/ButtonWidget.h"
#include "framework/Color.h"

#include <string>

namespace Sexy {

class Font;
class Image;

// A button drawn from three parts of one picture (normal, over, down), each stretched over the
// button as a nine-slice box, with its label centred.
class DialogButton : public ButtonWidget {
public:
    DialogButton(int buttonId, ButtonListener* buttonListener) : ButtonWidget(buttonId, buttonListener) {}

    void SetImages(const Image* image, const Rect& normal, const Rect& over, const Rect& down);
    void SetColor(const Color& c) { labelColor = c; }
    const Color& GetColor() const { return labelColor; }

    void Draw(Graphics* g) override;

    std::string label;
    Font* font = nullptr;

private:
    const Image* image = nullptr;
    Rect stateRects[3];
    Color labelColor = gColorWhite;
};

} // namespace Sexy
