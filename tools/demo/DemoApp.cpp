/*
 * Brings up the demo's font and single screen and routes keys and dialog answers. InitApp makes
 * the font before the screen, which keeps a bare pointer to it, then registers the screen and
 * gives it focus so that key presses reach it. W leads to OpenWidgetsDialog, whose dialog borrows
 * the font and images held here.
 */
#include "tools/demo/DemoApp.h"

#include "framework/KeyCodes.h"

#include <iostream>

namespace Sexy::Demo {

namespace {

// Esc quits, W opens the widgets dialog; everything else the screen handles.
class QuitOnEscape : public DemoScreen {
public:
    QuitOnEscape(Font* font, DemoApp& application) : DemoScreen(font), app(application) {}
    void OnKeyDown(int key) override
    {
        if (key == KEYCODE_ESCAPE)
            app.RequestQuit();
        else if (key == KeyCodeForLetter('W'))
            app.OpenWidgetsDialog();
        DemoScreen::OnKeyDown(key);
    }

private:
    DemoApp& app;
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
    // The manager was given a bare pointer, so the screen is taken out before its unique_ptr frees
    // it.
    if (screen != nullptr)
        widgetManager->RemoveWidget(screen.get());
}

void DemoApp::InitApp()
{
    SexyAppBase::InitApp();
    font = std::make_unique<ImageFont>(SEXY_DEMO_FONT);
    if (!font->IsLoaded()) {
        ShowErrorMessage(std::string("There was an error loading ") + SEXY_DEMO_FONT);
        // After a failed load the demo carries on, and the screen gets a null font.
        font.reset();
    }
    screen = std::make_unique<QuitOnEscape>(font.get(), *this);
    widgetManager->AddWidget(screen.get());
    widgetManager->SetFocus(screen.get());
}

void DemoApp::OpenWidgetsDialog()
{
    if (widgetImages == nullptr)
        widgetImages = std::make_unique<WidgetImages>();
    auto* dialog = new WidgetsDialog(font.get(), *widgetImages, std::cout);
    dialog->SetBounds(200, 80, 400, 440);
    OpenDialog(WidgetsDialog::kId, dialog);
}

void DemoApp::OnButtonActivated(int id)
{
    std::cout << "answer " << id << std::endl;
    RemoveDialogById(WidgetsDialog::kId);
}

} // namespace Sexy::Demo
