#pragma once

#include "framework/Dialog.h"

namespace Sexy {

// One message of the tutorial, shown while the game waits; any key or click closes it.
class TutorialDialog : public Dialog {
public:
    TutorialDialog(const std::string& header, const std::string& lines, int step);

    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseDown(int x, int y, int clickCount) override;

    void Close();

    int step; // the message's number, also its dialog id
};

} // namespace Sexy
