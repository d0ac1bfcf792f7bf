#pragma once

#include "framework/ButtonListener.h"
#include "framework/HyperlinkWidget.h"
#include "framework/Widget.h"

#include <memory>

namespace Sexy {

class GameApp;

// The first screen: the loading picture with its bar, the version, and once loading is done a
// link asking for a key; any key or click then goes on.
class TitleScreen : public Widget, public ButtonListener {
public:
    static constexpr int kContinueLinkId = 1;

    explicit TitleScreen(GameApp* application);
    ~TitleScreen() override;

    void CreateContinueLink();
    void ShowContinueLink();
    // Leaves for the logos or the Board; only once the link shows.
    void LeaveToMainMenu();

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnButtonActivated(int id) override;

    GameApp* app;
    std::unique_ptr<HyperlinkWidget> continueLink;
};

} // namespace Sexy
