#pragma once

namespace Sexy {

// The Windows-1251 (Cyrillic) code page, so that rules written for its bytes can be applied to
// Unicode code points. Byte 0x98, unassigned in the code page, maps to U+0098 as browsers do.
char32_t LegacyByteToCodePoint(unsigned char byte);
// The byte for a code point, or -1 when the code page has none.
int CodePointToLegacyByte(char32_t codePoint);

} // namespace Sexy
