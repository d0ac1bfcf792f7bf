// Picture files as the image loader decodes them.
#include "FuzzInput.h"
#include "framework/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::ImageLib::LoadImage(WriteFuzzInput("picture", data, size));
    return 0;
}
