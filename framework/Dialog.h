#pragma once

#include "framework/ButtonListener.h"
#include "framework/Color.h"
#include "framework/Geometry.h"
#include "framework/Widget.h"

#include <array>
#include <memory>
#include <string>

namespace Sexy {

class DialogButton;
class DialogListener;
class Font;
class Image;

// A box with a header, word-wrapped lines and up to two buttons. The buttons 1000 and 1001
// report to the dialog listener (the application unless set), which hears the answer as the
// dialog id plus the button id.
class Dialog : public Widget, public ButtonListener {
public:
    enum ButtonMode { BUTTONS_NONE = 0, BUTTONS_YES_NO = 1, BUTTONS_OK_CANCEL = 2, BUTTONS_FOOTER = 3 };
    enum ButtonId { ID_YES = 1000, ID_NO = 1001, ID_OK = 1000, ID_CANCEL = 1001, ID_FOOTER = 1000 };
    enum ColorIndex { COLOR_HEADER = 0, COLOR_LINES = 1, COLOR_FOOTER = 2, COLOR_BUTTON_TEXT = 3 };

    Dialog(const Image* boxImage, const Image* buttonImage, int dialogId, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    ~Dialog() override;

    // The sound every button press of every dialog plays (0: none).
    static void SetPressSound(int soundId);

    void SetDialogListener(DialogListener* listener) { dialogListener = listener; }
    void SetHeaderFont(Font* font) { headerFont = font; }
    void SetLinesFont(Font* font) { linesFont = font; }
    // Also the label font of the dialog's own buttons.
    void SetButtonFont(Font* font);
    // Entry 3 is also the label colour of the dialog's own buttons.
    void SetColor(int index, const Color& c);
    const Color& GetColor(int index) const;

    // Lays the buttons out along the bottom of the content area; overrides call it first.
    void SetBounds(int left, int top, int w, int h) override;
    void Draw(Graphics* g) override;

    void OnButtonDown(int buttonId) override;
    void OnButtonActivated(int buttonId) override;

    // The content area: bounds less the component and content insets, dialog-relative.
    Rect GetContentRect() const;

    int id;
    // The button that answered (1000 or 1001), -1 until then.
    int result = -1;
    std::string header;
    std::string lines;
    std::string footer;
    int buttonMode;

    DialogButton* yesButton = nullptr;
    DialogButton* noButton = nullptr;

    Insets contentInsets{24, 24, 24, 24};
    Insets componentInsets{0, 0, 0, 0};
    int spaceAfterHeader = 10;
    int linesOffsetX = 0;
    int extraLineSpacing = 0;
    // -1 left, 0 centred, 1 right.
    int textJustification = 0;
    int buttonSpacing = 8;

protected:
    const Image* dialogBoxImage;
    const Image* dialogButtonImage;
    Font* headerFont = nullptr;
    Font* linesFont = nullptr;
    Font* buttonFont = nullptr;

private:
    std::unique_ptr<DialogButton> MakeButton(int buttonId, const std::string& label);

    DialogListener* dialogListener;
    std::array<Color, 4> colors{gColorWhite, gColorWhite, gColorWhite, gColorWhite};
    std::unique_ptr<DialogButton> ownedYes;
    std::unique_ptr<DialogButton> ownedNo;
};

} // namespace Sexy
