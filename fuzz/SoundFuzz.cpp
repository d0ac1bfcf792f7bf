// Sound effects, Ogg Vorbis or WAV, decoded whole as the sound manager loads them.
#include "FuzzInput.h"
#include "framework/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::PcmSound sound;
    std::string error;
    Sexy::DecodeSoundFile(WriteFuzzInput("sound", data, size), sound, error);
    return 0;
}
