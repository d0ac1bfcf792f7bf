#pragma once

#include "framework/Mixer.h"
#include "framework/MusicInterface.h"
#include "framework/SoundManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sexy {

class AudioDevice;

// Owns the mixer, the sound manager, the music interface and the audio device. Without a
// device (headless, none found, or SDL's dummy driver) the fixed update mixes 10 ms of
// audio itself, so what plays can be inspected.
class AudioSystem {
public:
    static constexpr int kFramesPerUpdate = kMixRate / 100;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // True when a device plays the sound, or when headless was asked for. False when a
    // device was wanted but none could be opened (reason on stderr): the system then
    // runs as if headless, so sounds and songs still behave the same.
    bool Open(bool headless);
    void Close();
    bool IsOpen() const { return open; }
    bool IsHeadless() const { return open && !device; }

    // One volume step of every fading song; without a device also mixes 10 ms.
    void StepFixedUpdate();

    SoundManager* GetSoundManager() { return &soundManager; }
    MusicInterface* GetMusicInterface() { return &musicInterface; }

    // Observers for the headless driver.
    std::vector<int> TakeStartedSounds() { return soundManager.TakeStartedSounds(); }
    std::vector<SongObservation> ObserveSongs() const { return musicInterface.ObserveSongs(); }
    // The 10 ms (interleaved stereo) mixed by the last headless update.
    const std::vector<int16_t>& GetLastMixedBlock() const { return lastBlock; }

private:
    Mixer mixer;
    SoundManager soundManager{mixer};
    MusicInterface musicInterface{mixer};
    std::vector<int16_t> lastBlock;
    bool open = false;
    std::unique_ptr<AudioDevice> device; // last: closed before what it mixes goes away
};

} // namespace Sexy
