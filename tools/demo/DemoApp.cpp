#include "tools/demo/DemoApp.h"

#include "framework/KeyCodes.h"

#include <iostream>

namespace Sexy::Demo {

namespace {

// Esc quits; everything else the screen handles.
class QuitOnEscape : public DemoScreen {
public:
    QuitOnEscape(Font* font, SexyAppBase& application) : DemoScreen(font), app(application) {}
    void OnKeyDown(int key) override
    {
        if (key == KEYCODE_ESCAPE)
            app.RequestQuit();
        DemoScreen::OnKeyDown(key);
    }

private:
    SexyAppBase& app;
};

} // namespace

DemoApp::DemoApp()
{
    companyName = "Orvik";
    productName = "SexyDemo";
    registryKey = companyName + "\\" + productName;
    title = "Sexy framework demo";
    smoothUpdates = true;
    autoEnable3D = true;
    SetupUserDataFolder();
}

DemoApp::~DemoApp()
{
    if (screen != nullptr)
        widgetManager->RemoveWidget(screen.get());
}

void DemoApp::InitApp()
{
    SexyAppBase::InitApp();
    font = std::make_unique<ImageFont>(SEXY_DEMO_FONT);
    if (!font->IsLoaded()) {
        ShowErrorMessage(std::string("There was an error loading ") + SEXY_DEMO_FONT);
        font.reset();
    }
    screen = std::make_unique<QuitOnEscape>(font.get(), *this);
    widgetManager->AddWidget(screen.get());
    widgetManager->SetFocus(screen.get());
}

} // namespace Sexy::Demo
