#pragma once

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

#include <memory>

namespace Sexy {

class GameApp;
class MemoryImage;

// Shows the first entry of GameApp::logos: fade in, hold, fade out; a key or click ends it.
class LogoScreen : public Widget, public ButtonListener {
public:
    explicit LogoScreen(GameApp* application);
    ~LogoScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    // Leaves, drops the shown entry and hands on to the next logo or the Board.
    void Finish();

    GameApp* app;
    std::unique_ptr<MemoryImage> logoImage; // null when the picture is missing
    float alpha = 0.0f;
    bool fadingIn = true;
    float alphaStep = 5.0f;
    int holdTime = 1500;
    unsigned holdStart = 0; // tick when full opacity was reached; 0 while not holding
};

} // namespace Sexy
