// Font descriptors (the face itself comes from fontconfig and is not under test).
#include "FuzzInput.h"
#include "framework/FontDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::ReadFontDescriptor(WriteFuzzInput("font.txt", data, size));
    return 0;
}
