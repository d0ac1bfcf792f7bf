// Font descriptors (the face itself comes from fontconfig and is not under test).
#include "FuzzInput.h"
#include "framework/FontDescriptor.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The reader names every fault on stderr, which would drown the fuzzer's own report.
    static FILE* quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;
    Sexy::ReadFontDescriptor(WriteFuzzInput("font.txt", data, size));
    return 0;
}
