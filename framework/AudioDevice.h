#pragma once

#include <memory>
#include <string>

namespace Sexy {

class Mixer;

// The sound card, pulling mixed audio from the mixer on its own thread.
class AudioDevice {
public:
    // Null when there is no usable device, or SDL offers only its dummy driver (which
    // would swallow the sound unheard); `error` then says why.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string& error);
    virtual ~AudioDevice() = default;
};

} // namespace Sexy
