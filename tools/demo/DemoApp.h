#pragma once

#include "framework/ImageFont.h"
#include "framework/SexyAppBase.h"
#include "tools/demo/DemoScreen.h"
#include "tools/demo/WidgetsDialog.h"

#include <memory>

namespace Sexy::Demo {

// The smallest application: one screen, no game state; Esc or closing the window quits, W opens
// a dialog with every widget, whose listener calls and answers go to stdout.
class DemoApp : public SexyAppBase {
public:
    DemoApp();
    ~DemoApp() override;

    void InitApp() override;

    void RequestQuit() override { ShutDownApp(); }
    void SetGamePaused(bool p) override { paused = p; }
    bool IsGamePaused() override { return paused; }
    bool GetShowHelp() override { return false; }
    void SetShowHelp(bool) override {}
    bool GetShowTooltips() override { return false; }
    void SetShowTooltips(bool) override {}
    void OnButtonActivated(int id) override;

    void OpenWidgetsDialog();

private:
    std::unique_ptr<ImageFont> font;
    std::unique_ptr<DemoScreen> screen;
    std::unique_ptr<WidgetImages> widgetImages;
    bool paused = false;
};

} // namespace Sexy::Demo
