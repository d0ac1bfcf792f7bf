// The --script input file.
#include "FuzzInput.h"
#include "framework/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::Script script;
    std::string error;
    // The result is ignored, since refusing a script is a valid outcome.
    script.Parse(FuzzText(data, size), error);
    return 0;
}
