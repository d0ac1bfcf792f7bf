// Songs: opened, played a while, sought and looped as the music interface streams them.
#include "FuzzInput.h"
#include "framework/AudioFormat.h"
#include "framework/SongStream.h"
#include "framework/VorbisFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string error;
    std::unique_ptr<Sexy::VorbisFile> file = Sexy::VorbisFile::Open(std::vector<uint8_t>(data, data + size), error);
    if (!file)
        return 0;
    Sexy::SongStream song(std::move(file));
    std::vector<float> mix(4096 * Sexy::kMixChannels);
    song.Start(0.0, 1.0, true);
    for (int block = 0; block < 8; ++block)
        song.Render(mix.data(), 4096, 1.0f);
    song.Start(1e9, 1.0, false);
    song.Render(mix.data(), 4096, 1.0f);
    return 0;
}
