/*
 * Edits one line of UTF-32 text with a cursor, a selection and a single undo step, and draws it
 * scrolled so that the cursor stays visible. Keys and characters both end in ProcessKey, which
 * takes a snapshot, applies the edit and leaves it to EndChange to keep the result or put the
 * snapshot back. The mouse handlers only move the cursor and the anchor. Text is converted to
 * UTF-8 where it meets the font, the clipboard and the listener.
 */
#include "framework/EditWidget.h"

#include "framework/Clipboard.h"
#include "framework/EditListener.h"
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/KeyCodes.h"
#include "framework/Utf8.h"

#include <algorithm>

namespace Sexy {

namespace {

// CharIndexAt and Draw must both use this inset, or clicks would miss the characters as drawn.
constexpr int kTextInset = 4;

} // namespace

EditWidget::EditWidget(int editId, EditListener* editListener) : id(editId), listener(editListener)
{
    wantsFocus = true;
}

void EditWidget::SetColor(int index, const Color& c)
{
    if (index >= 0 && index < static_cast<int>(colors.size()))
        colors[index] = c;
}

void EditWidget::SetText(const std::string& utf8)
{
    text = ToUtf32(utf8);
    cursorPos = GetLength();
    highlightPos = -1;
    scrollPixels = 0;
}

std::string EditWidget::GetText() const { return ToUtf8(text); }

std::string EditWidget::GetSelectedText() const
{
    if (!HasSelection())
        return std::string();
    const int from = std::min(cursorPos, highlightPos);
    const int to = std::max(cursorPos, highlightPos);
    return ToUtf8(std::u32string_view(text).substr(from, to - from));
}

void EditWidget::OnKeyDown(int key)
{
    // The listener can veto the edit, but the base handler sees the key either way.
    if (listener == nullptr || listener->AcceptsKey(id, key))
        ProcessKey(key, 0);
    Widget::OnKeyDown(key);
}

void EditWidget::OnKeyUp(int key)
{
    if (key == KEYCODE_SHIFT)
        shiftDown = false;
    else if (key == KEYCODE_CONTROL)
        ctrlDown = false;
}

void EditWidget::OnKeyChar(char32_t ch) { ProcessKey(0, ch); }

void EditWidget::OnLostFocus()
{
    // The release of a held key may go elsewhere once the focus is gone, so the modifiers are
    // cleared rather than left stuck.
    shiftDown = false;
    ctrlDown = false;
}

bool EditWidget::IsPartOfWord(char32_t ch) const
{
    // Everything from code point 128 up counts as part of a word, so an accented letter does not
    // split one.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch >= 128;
}

bool EditWidget::CanInsertChar(char32_t ch) const
{
    // Without a font nothing can be inserted, and a character with no width is refused.
    if (font == nullptr || font->MeasureChar(ch) <= 0)
        return false;
    return listener == nullptr || listener->AcceptsChar(id, ch);
}

void EditWidget::BeginChange() { beforeChange = text; }

void EditWidget::EndChange()
{
    // Mere cursor moves end here and leave the undo step untouched.
    if (text == beforeChange)
        return;
    // The listener judges the whole resulting text, not the single character; a refusal restores
    // the snapshot and drops the selection.
    if (listener != nullptr && !listener->AcceptsText(id, ToUtf8(text))) {
        text = beforeChange;
        cursorPos = std::min(cursorPos, GetLength());
        highlightPos = -1;
        return;
    }
    undoText = beforeChange;
    // The cursor has already moved, so it is clamped to the older text: typing at the end of "ab"
    // leaves it at 3, stored as 2.
    undoCursor = std::min(cursorPos, static_cast<int>(undoText.size()));
    if (listener != nullptr)
        listener->OnTextChanged(id, GetText());
}

void EditWidget::DeleteSelection()
{
    if (!HasSelection())
        return;
    const int from = std::min(cursorPos, highlightPos);
    const int to = std::max(cursorPos, highlightPos);
    text.erase(from, to - from);
    cursorPos = from;
    highlightPos = -1;
}

int EditWidget::TextWidth(int from, int to) const
{
    if (font == nullptr || to <= from)
        return 0;
    return font->MeasureString(ToUtf8(std::u32string_view(text).substr(from, to - from)));
}

void EditWidget::InsertText(const std::u32string& insert)
{
    // Removed first, so the room the selection took counts towards the limits.
    DeleteSelection();
    highlightPos = -1;
    for (const char32_t ch : insert) {
        // A refused character is skipped and the rest still goes in, whereas reaching a limit ends
        // the insertion. With maxChars 5, pasting "xyz" after "abc" gives "abcxy".
        if (!CanInsertChar(ch))
            continue;
        if (maxChars >= 0 && GetLength() >= maxChars)
            break;
        text.insert(text.begin() + cursorPos, ch);
        // The width is known only with the character in place, so it is inserted, measured and
        // taken out again if the text became too wide.
        if (maxPixels >= 0 && TextWidth(0, GetLength()) > maxPixels) {
            text.erase(cursorPos, 1);
            break;
        }
        ++cursorPos;
    }
}

void EditWidget::MoveCursor(int newPos, bool extendSelection)
{
    newPos = std::clamp(newPos, 0, GetLength());
    if (extendSelection) {
        // The first extending move drops the anchor at the old cursor; later ones keep it, so the
        // selection can grow, shrink or turn around.
        if (highlightPos < 0)
            highlightPos = cursorPos;
    } else {
        highlightPos = -1;
    }
    cursorPos = newPos;
}

// Skips separators, then the word before them: in "foo bar", 7 leads to 4 and 4 leads to 0.
int EditWidget::PreviousWordStart(int from) const
{
    int pos = from;
    while (pos > 0 && !IsPartOfWord(text[pos - 1]))
        --pos;
    while (pos > 0 && IsPartOfWord(text[pos - 1]))
        --pos;
    return pos;
}

// The mirror image: in "foo bar", 0 leads to 3 and 3 leads to 7.
int EditWidget::NextWordEnd(int from) const
{
    int pos = from;
    const int length = GetLength();
    while (pos < length && !IsPartOfWord(text[pos]))
        ++pos;
    while (pos < length && IsPartOfWord(text[pos]))
        ++pos;
    return pos;
}

void EditWidget::ProcessKey(int key, char32_t ch)
{
    // Both positions are public and may have been set out of range, while the edits below index
    // the text with them.
    cursorPos = std::clamp(cursorPos, 0, GetLength());
    if (highlightPos > GetLength())
        highlightPos = -1;
    BeginChange();
    switch (key) {
    case KEYCODE_SHIFT:
        shiftDown = true;
        break;
    case KEYCODE_CONTROL:
        ctrlDown = true;
        break;
    case KEYCODE_LEFT:
        MoveCursor(ctrlDown ? PreviousWordStart(cursorPos) : cursorPos - 1, shiftDown);
        break;
    case KEYCODE_RIGHT:
        MoveCursor(ctrlDown ? NextWordEnd(cursorPos) : cursorPos + 1, shiftDown);
        break;
    case KEYCODE_HOME:
        MoveCursor(0, shiftDown);
        break;
    case KEYCODE_END:
        MoveCursor(GetLength(), shiftDown);
        break;
    case KEYCODE_BACK:
        if (HasSelection()) {
            DeleteSelection();
        } else if (cursorPos > 0) {
            text.erase(--cursorPos, 1);
            highlightPos = -1;
        }
        break;
    case KEYCODE_DELETE:
        if (HasSelection()) {
            DeleteSelection();
        } else if (cursorPos < GetLength()) {
            text.erase(cursorPos, 1);
            highlightPos = -1;
        }
        break;
    case KEYCODE_RETURN:
        if (listener != nullptr)
            listener->OnTextSubmitted(id, GetText());
        break;
    default:
        break;
    }
    // Key 0 marks a character step; the control characters are handled before plain text.
    if (key == 0) {
        if (ch == kCharCopy || ch == kCharCut) {
            if (HasSelection())
                SetClipboardText(GetSelectedText());
            if (ch == kCharCut)
                DeleteSelection();
        } else if (ch == kCharPaste) {
            std::u32string pasted = ToUtf32(GetClipboardText());
            // Only the first line is pasted, as the field has just one. Without a line break the
            // search gives npos and substr keeps everything.
            pasted = pasted.substr(0, pasted.find_first_of(U"\r\n"));
            InsertText(pasted);
        } else if (ch == kCharUndo) {
            // Swapping makes a second undo bring the undone text back. The return below bypasses
            // EndChange, so AcceptsText is not asked and the swapped undo cursor is kept.
            std::swap(text, undoText);
            std::swap(cursorPos, undoCursor);
            cursorPos = std::clamp(cursorPos, 0, GetLength());
            undoCursor = std::clamp(undoCursor, 0, static_cast<int>(undoText.size()));
            highlightPos = -1;
            if (listener != nullptr && text != beforeChange)
                listener->OnTextChanged(id, GetText());
            return;
        } else if (ch >= 32 && ch != 127) {
            InsertText(std::u32string(1, ch));
        }
    }
    EndChange();
}

// A click goes to the nearer side of a character. With characters 10 pixels wide and no scrolling,
// mx 18 gives target 14, below the middle of the second character (15), so the result is 1; mx 20
// gives 2.
int EditWidget::CharIndexAt(int mx) const
{
    const int target = mx - kTextInset + scrollPixels;
    for (int i = 0; i < GetLength(); ++i) {
        const int left = TextWidth(0, i);
        const int right = TextWidth(0, i + 1);
        if (target < (left + right) / 2)
            return i;
    }
    return GetLength();
}

void EditWidget::OnMouseDown(int mx, int, int clickCount)
{
    if (clickCount != 1 && clickCount != 2)
        return;
    if (clickCount == 2) {
        const int at = CharIndexAt(mx);
        // Searching from one past the clicked character keeps a click on a word's first letter in
        // that word: in "foo bar", index 4 searches from 5 and selects "bar", where 4 would lead
        // back to "foo".
        highlightPos = PreviousWordStart(std::min(at + 1, GetLength()));
        cursorPos = NextWordEnd(highlightPos);
        return;
    }
    cursorPos = CharIndexAt(mx);
    // An anchor equal to the cursor is no selection yet, but OnMouseDrag moves only the cursor and
    // so opens one from here.
    highlightPos = cursorPos;
}

void EditWidget::OnMouseDrag(int mx, int) { cursorPos = CharIndexAt(mx); }

void EditWidget::Draw(Graphics* g)
{
    g->SetColor(colors[COLOR_BKG]);
    g->FillRect(0, 0, width, height);
    g->SetColor(colors[COLOR_OUTLINE]);
    g->DrawRect(0, 0, width - 1, height - 1);
    if (font == nullptr)
        return;

    // Keep the cursor inside the field.
    const int visible = width - 2 * kTextInset;
    const int cursorX = TextWidth(0, cursorPos);
    // Scrolls just far enough: a field 100 wide shows 92 pixels, so a cursor at 120 gives a scroll
    // of 28.
    if (cursorX - scrollPixels > visible)
        scrollPixels = cursorX - visible;
    if (cursorX < scrollPixels)
        scrollPixels = cursorX;

    g->SetFont(font);
    g->ClipRect(kTextInset / 2, 0, width - kTextInset, height);
    const int baseline = (height + font->GetAscender() - font->GetExtraAscent()) / 2;
    const int left = kTextInset - scrollPixels;
    g->SetColor(colors[COLOR_TEXT]);
    g->DrawString(GetText(), left, baseline);
    // The selected part is painted again over the plain text, in its own colours.
    if (HasSelection()) {
        const int from = std::min(cursorPos, highlightPos);
        const int to = std::max(cursorPos, highlightPos);
        const int selLeft = left + TextWidth(0, from);
        const int selWidth = TextWidth(from, to);
        g->SetColor(colors[COLOR_HILITE]);
        g->FillRect(selLeft, baseline - font->GetAscender(), selWidth, font->GetHeight());
        g->SetColor(colors[COLOR_HILITE_TEXT]);
        g->DrawString(GetSelectedText(), selLeft, baseline);
    }
    // The cursor shows for 50 updates and hides for the next 50.
    if (hasFocus && (updateCount / 50) % 2 == 0) {
        g->SetColor(colors[COLOR_TEXT]);
        g->FillRect(left + cursorX, baseline - font->GetAscender() + font->GetExtraAscent(), 1,
                    font->GetHeight() - font->GetExtraAscent());
    }
}

} // namespace Sexy
