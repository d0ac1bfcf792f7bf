// The resource manifest parser.
#include "FuzzInput.h"
#include "framework/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::ResourceManager manager;
    // Groups are counted only after a successful parse; a refused manifest ends the run here.
    if (manager.ParseResourcesFile(WriteFuzzInput("resources.xml", data, size)))
        manager.CountGroupResources("Game");
    return 0;
}
