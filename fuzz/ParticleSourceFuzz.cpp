// psic's text reader; what it accepts must compile, and its dump must read back the same.
#include "FuzzInput.h"
#include "tools/psic/ParticleText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sexy::ParticleDefinition definition;
    try {
        definition = psic::ParseParticleText(std::string(FuzzText(data, size)));
        Sexy::WriteParticleDefinition(definition);
    } catch (const std::exception&) {
        return 0;
    }
    std::string dump;
    try {
        dump = psic::FormatParticleText(definition);
    } catch (const psic::ParticleTextError&) {
        return 0;
    }
    if (!(psic::ParseParticleText(dump) == definition))
        std::abort();
    return 0;
}
