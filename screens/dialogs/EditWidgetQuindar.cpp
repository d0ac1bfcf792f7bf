/*
 * Filters what reaches the edit step of a text field, in two stages: OnKeyDown decides on raw
 * keys, and ProcessKey checks and converts the typed character through the game's single-byte code
 * page.
 */
#include "screens/dialogs/EditWidgetQuindar.h"

#include "app/GameApp.h"
#include "framework/EditListener.h"
#include "framework/LegacyCodePage.h"

namespace Sexy {

namespace {

constexpr int kFirstExtendedByte = 128;
constexpr int kFirstLowerCyrillic = 224;
constexpr int kCaseDistance = 32;

} // namespace

void EditWidgetQuindar::OnKeyDown(int key)
{
    const bool publisher = gApplication != nullptr && gApplication->publisherEdition == EDITION_PUBLISHER;
    // Both bounds are included. Taken as signed bytes, -64 to -2 are the values 192 to 254.
    const bool passesBy = publisher ? key >= 'A' && key <= 'Y' : key >= -64 && key <= -2;
    // Without a listener the key is accepted. A key that passes by skips this step but still
    // reaches the plain widget handler below.
    if (!passesBy && (listener == nullptr || listener->AcceptsKey(id, key)))
        EditWidget::ProcessKey(key, 0);
    Widget::OnKeyDown(key);
}

void EditWidgetQuindar::ProcessKey(int key, char32_t ch)
{
    // Control characters (copy, cut, paste, undo) and plain keys go to the edit step as they are.
    if (ch < U' ') {
        EditWidget::ProcessKey(key, ch);
        return;
    }
    int byte = CodePointToLegacyByte(ch);
    const bool extendedAllowed = gApplication != nullptr && gApplication->allowExtendedChars;
    // A negative result means the code page has no such character, which is dropped silently. With
    // no application, bytes from 128 up are refused too.
    if (byte < 0 || (byte >= kFirstExtendedByte && !extendedAllowed))
        return;
    // Bytes 224 to 255 move down to 192 to 223, so 228 becomes 196; lower-case Latin letters stay
    // as typed.
    if (byte >= kFirstLowerCyrillic)
        byte -= kCaseDistance;
    EditWidget::ProcessKey(key, LegacyByteToCodePoint(static_cast<unsigned char>(byte)));
}

bool EditWidgetQuindar::IsPartOfWord(char32_t ch) const
{
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') || (ch >= U'0' && ch <= U'9') || ch == U'_')
        return true;
    // A character outside the code page gives a negative value and so ends a word.
    return CodePointToLegacyByte(ch) >= 192;
}

} // namespace Sexy
