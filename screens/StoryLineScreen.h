#pragma once

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

#include <cstdint>

namespace Sexy {

class GameApp;
class Image;

// The story told before a new game: three texts on black, each followed by its picture with
// the back and next buttons, then the how-to-play page that leads into the first level.
class StoryLineScreen : public Widget, public ButtonListener {
public:
    static constexpr int kHowToPlayPage = 3;

    explicit StoryLineScreen(GameApp* application);

    void Close();
    void StartTutorial();

    void Update() override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseMove(int mx, int my) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseUp(int mx, int my, int clickCount) override;

    GameApp* app;
    const Image* pagePicture = nullptr;
    int page = 0;
    int menuButtonState = 0;
    int nextButtonState = 0;
    int backButtonState = 0;
    uint8_t fadeAlpha = 255;
    int mouseX = 0;
    int mouseY = 0;
    bool showingText = true;
    uint32_t textShownAt = 0;
    bool fadeOutPending = false;

private:
    void ShowPage(int newPage);
    void EndText();
    void LeaveToMenu();
    void StartFirstLevel();
    bool OverNext() const;
    bool OverLeft() const;
};

} // namespace Sexy
