#pragma once

#include "framework/Color.h"
#include "framework/Widget.h"

#include <array>
#include <string>

namespace Sexy {

class EditListener;
class Font;

// A one-line text field. Positions count characters (code points); the selection runs between
// highlightPos (the anchor, -1 for none) and cursorPos.
class EditWidget : public Widget {
public:
    enum ColorIndex { COLOR_BKG = 0, COLOR_OUTLINE = 1, COLOR_TEXT = 2, COLOR_HILITE = 3, COLOR_HILITE_TEXT = 4 };

    EditWidget(int editId, EditListener* editListener);

    void SetFont(Font* f) { font = f; }
    Font* GetFont() const { return font; }
    void SetColor(int index, const Color& c);
    // Replaces the text without telling the listener; the cursor goes to the end.
    void SetText(const std::string& utf8);
    std::string GetText() const;
    int GetLength() const { return static_cast<int>(text.size()); }
    bool HasSelection() const { return highlightPos >= 0 && highlightPos != cursorPos; }
    std::string GetSelectedText() const;

    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnKeyChar(char32_t ch) override;
    void OnLostFocus() override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseDrag(int mx, int my) override;
    void Draw(Graphics* g) override;

    // One edit step: a key without character, or a character (key 0). Control characters 3,
    // 24, 22 and 26 copy, cut, paste and undo.
    virtual void ProcessKey(int key, char32_t ch);
    // Word characters, for Ctrl word jumps.
    virtual bool IsPartOfWord(char32_t ch) const;

    int id;
    EditListener* listener;
    // Below 0: no limit.
    int maxChars = -1;
    int maxPixels = -1;
    int cursorPos = 0;
    int highlightPos = -1;

protected:
    // Whether ch may go into the text at all: a glyph, the listener's consent.
    bool CanInsertChar(char32_t ch) const;
    // Replaces the selection with `insert` as far as the limits allow, one character at a
    // time, each passing CanInsertChar; records undo and tells the listener of a change.
    void InsertText(const std::u32string& insert);
    void DeleteSelection();

private:
    void MoveCursor(int newPos, bool extendSelection);
    int PreviousWordStart(int from) const;
    int NextWordEnd(int from) const;
    void BeginChange();
    void EndChange();
    int CharIndexAt(int mx) const;
    int TextWidth(int from, int to) const;

    std::u32string text;
    std::u32string undoText;
    int undoCursor = 0;
    std::u32string beforeChange;
    Font* font = nullptr;
    std::array<Color, 5> colors{Color(255, 255, 255), Color(0, 0, 0), Color(0, 0, 0), Color(0, 0, 128),
                                Color(255, 255, 255)};
    bool shiftDown = false;
    bool ctrlDown = false;
    int scrollPixels = 0;
};

} // namespace Sexy
