/*
 * Checks sounds from loading to mixed samples. LoadRamp writes ramps whose values tell the frame
 * they came from, so after Step a test can see which frame was mixed, on which side and how loud.
 * Instances and one-shots draw on the same limited channels, and the sound manager counts, stops
 * and releases them. The rest builds broken Ogg and WAV files in memory and expects their loading
 * to fail with the path and a fitting reason.
 */
#include "AudioTestSupport.h"

#include "framework/SoundInstance.h"

#include <thread>

namespace {

using AudioTest::AudioFixture;
using Sexy::SoundInstance;

constexpr int kFramesPerUpdate = Sexy::AudioSystem::kFramesPerUpdate;

// A stereo ramp: left rises, right falls, so channel mix-ups and offsets show.
std::vector<int16_t> Ramp(int frames, int scale = 10)
{
    // Frame 0 is silent on both sides, which is why tests look at index 2, the left sample of
    // frame 1. At scale 10 the values fit 16 bits up to frame 3276, so longer ramps whose samples
    // are compared need a smaller scale.
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(i * scale));
        samples.push_back(static_cast<int16_t>(-i * scale));
    }
    return samples;
}

class SoundManagerTest : public AudioFixture {
protected:
    // Loads a stereo 44.1 kHz WAV of `frames` ramp frames as sound `id`.
    void LoadRamp(int id, int frames, int scale = 10)
    {
        const std::string path = Scratch("ramp" + std::to_string(id) + ".wav");
        AudioTest::WriteWav(path, Ramp(frames, scale), 2, 44100);
        ASSERT_TRUE(sounds().LoadSound(id, path)) << sounds().GetLastError();
    }
};

TEST_F(SoundManagerTest, OneShotMixesItsSamplesAtTheEffectsVolume)
{
    LoadRamp(1, 2 * kFramesPerUpdate);
    sounds().SetVolume(0.5);
    sounds().PlaySound(1);
    // The sound fills two updates; the third shows the silence after it.
    const std::vector<int16_t> mixed = Step(3);
    const std::vector<int16_t> ramp = Ramp(2 * kFramesPerUpdate);
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(mixed[i], ramp[i] * 0.5, 1.0) << "sample " << i;
    for (size_t i = ramp.size(); i < mixed.size(); ++i)
        ASSERT_EQ(mixed[i], 0) << "after the end, sample " << i;
    EXPECT_EQ(audio.TakeStartedSounds(), std::vector<int>{1});
}

TEST_F(SoundManagerTest, OverlappingOneShotsAddUpAndClip)
{
    LoadRamp(1, kFramesPerUpdate, 50);
    sounds().PlaySound(1);
    sounds().PlaySound(1);
    const std::vector<int16_t> mixed = Step(1);
    const std::vector<int16_t> ramp = Ramp(kFramesPerUpdate, 50);
    for (size_t i = 0; i < ramp.size(); ++i) {
        // Summed as int, so the doubled value can pass the 16-bit range before it is clamped: at
        // frame 328, 2 * 16400 = 32800 becomes 32767.
        const int expected = std::clamp(2 * ramp[i], -32768, 32767);
        ASSERT_EQ(mixed[i], expected) << "sample " << i;
    }
    // 440 * 50 * 2 is past the s16 range: the loudest samples must clip, not wrap.
    EXPECT_EQ(mixed[mixed.size() - 2], 32767);
    EXPECT_EQ(mixed[mixed.size() - 1], -32768);
}

TEST_F(SoundManagerTest, InstanceReplaysFromTheStartStopsAndReleases)
{
    LoadRamp(1, 3 * kFramesPerUpdate);
    SoundInstance* instance = sounds().CreateInstance(1);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsPlaying());
    ASSERT_TRUE(instance->Play(false, false));
    Step(2);
    EXPECT_TRUE(instance->IsPlaying());

    // Playing again while it plays starts over from the first sample.
    instance->Play(false, false);
    const std::vector<int16_t> restarted = Step(1);
    // Had it gone on, this would be frame 883 and read 8830.
    EXPECT_EQ(restarted[2], 10);

    instance->Stop();
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(Step(1)[2], 0);

    // Stopped or finished, it can be played again until released.
    instance->Play(false, false);
    Step(4);
    EXPECT_FALSE(instance->IsPlaying());
    instance->Play(false, false);
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(sounds().CountInstances(), 1);
    instance->Release();
    EXPECT_EQ(sounds().CountInstances(), 0);
    EXPECT_EQ(Step(1)[2], 0);
    // One entry for each of the four Play calls, replays included.
    EXPECT_EQ(audio.TakeStartedSounds(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(SoundManagerTest, LoopingInstanceWrapsAroundUntilStopped)
{
    LoadRamp(1, 100);
    SoundInstance* instance = sounds().CreateInstance(1);
    instance->Play(true, false);
    const std::vector<int16_t> mixed = Step(10);
    // The step of 37 shares no factor with the lap of 100, so the checks fall on different places
    // in it: frame 111 is frame 11 of the second lap and reads 110.
    for (int frame = 0; frame < 10 * kFramesPerUpdate; frame += 37)
        ASSERT_EQ(mixed[static_cast<size_t>(frame) * 2], (frame % 100) * 10) << "frame " << frame;
    EXPECT_TRUE(instance->IsPlaying());
    instance->Stop();
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundManagerTest, SixtyFourInstancesAtMostAndOneShotsNeedAFreeChannel)
{
    LoadRamp(1, kFramesPerUpdate);
    std::vector<SoundInstance*> instances;
    for (int i = 0; i < Sexy::SoundManager::kMaxInstances; ++i) {
        instances.push_back(sounds().CreateInstance(1));
        ASSERT_NE(instances.back(), nullptr) << "instance " << i;
    }
    // The instances hold their channels although none has been played.
    EXPECT_EQ(sounds().CreateInstance(1), nullptr);
    sounds().PlaySound(1);
    EXPECT_TRUE(audio.TakeStartedSounds().empty());
    EXPECT_EQ(Step(1)[2], 0);

    instances.back()->Release();
    sounds().PlaySound(1);
    EXPECT_EQ(audio.TakeStartedSounds(), std::vector<int>{1});
    // A one-shot gives its channel back once finished.
    EXPECT_EQ(sounds().CreateInstance(1), nullptr);
    Step(2);
    EXPECT_NE(sounds().CreateInstance(1), nullptr);
}

TEST_F(SoundManagerTest, UnknownSoundsPlayNothing)
{
    sounds().PlaySound(7);
    EXPECT_EQ(sounds().CreateInstance(7), nullptr);
    EXPECT_TRUE(audio.TakeStartedSounds().empty());
    EXPECT_FALSE(sounds().IsSoundLoaded(7));
}

TEST_F(SoundManagerTest, MuteSilencesWithoutStoppingAndVolumeActsAtOnce)
{
    LoadRamp(1, 20 * kFramesPerUpdate, 1);
    SoundInstance* instance = sounds().CreateInstance(1);
    instance->Play(false, false);
    Step(1);
    sounds().SetMuted(true);
    for (const int16_t sample : Step(2))
        ASSERT_EQ(sample, 0);
    EXPECT_TRUE(instance->IsPlaying());

    sounds().SetMuted(false);
    sounds().SetVolume(0.25);
    // Unmuted, it goes on where time has brought it: frame 3 * 441 at a quarter.
    const std::vector<int16_t> mixed = Step(1);
    // Index 200 is the left sample of frame 100, so the ramp stands at 1323 + 100 = 1423, and a
    // quarter of it, 355.75, is expected.
    EXPECT_NEAR(mixed[200], (3 * kFramesPerUpdate + 100) * 0.25, 1.0);
    EXPECT_DOUBLE_EQ(sounds().GetVolume(), 0.25);

    // A muted sound still ends when it would have.
    sounds().SetMuted(true);
    // 1 + 2 + 1 + 17 updates are 21, one more than the sound lasts.
    Step(17);
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundManagerTest, ReleasedSoundSilencesItsInstancesWhichStayValid)
{
    LoadRamp(1, 10 * kFramesPerUpdate);
    LoadRamp(2, 10 * kFramesPerUpdate);
    SoundInstance* first = sounds().CreateInstance(1);
    SoundInstance* second = sounds().CreateInstance(2);
    first->Play(false, false);
    // The instance outlives its sound: it falls silent and refuses to play, but stays counted
    // until it is released itself.
    sounds().ReleaseSound(1);
    EXPECT_FALSE(sounds().IsSoundLoaded(1));
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(Step(1)[2], 0);
    EXPECT_FALSE(first->Play(false, false));
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->Play(false, false));
    first->Release();
    EXPECT_EQ(sounds().CountInstances(), 1);
}

TEST_F(SoundManagerTest, StopAllAndReleaseAllKeepTheSoundsLoaded)
{
    LoadRamp(1, 10 * kFramesPerUpdate);
    SoundInstance* a = sounds().CreateInstance(1);
    SoundInstance* b = sounds().CreateInstance(1);
    a->Play(true, false);
    b->Play(false, false);
    sounds().StopAllInstances();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(sounds().CountInstances(), 2);
    a->Play(false, false);
    // Drops the instances, playing or not, and leaves the loaded samples; a and b are not touched
    // after it.
    sounds().ReleaseAllSounds();
    EXPECT_EQ(sounds().CountInstances(), 0);
    EXPECT_TRUE(sounds().IsSoundLoaded(1));
    EXPECT_EQ(Step(1)[2], 0);
}

TEST_F(SoundManagerTest, OggSoundIsDecodedWholeToStereoAtTheMixRate)
{
    // 0.2 s of mono at 22050 Hz becomes 8820 stereo frames at 44100 Hz.
    ASSERT_TRUE(sounds().LoadSound(3, AudioTest::FixturePath("sound_mono_22050.ogg"))) << sounds().GetLastError();
    sounds().PlaySound(3);
    // 22 updates are 9702 frames, enough to see the sound end at 8820.
    const std::vector<int16_t> mixed = Step(22);
    int peak = 0;
    size_t lastSound = 0;
    for (size_t i = 0; i < mixed.size(); i += 2) {
        ASSERT_EQ(mixed[i], mixed[i + 1]) << "mono must reach both sides, frame " << i / 2;
        peak = std::max(peak, std::abs(static_cast<int>(mixed[i])));
        if (mixed[i] != 0)
            lastSound = i / 2;
    }
    // The tone peaks at half scale; Vorbis is lossy, so neither its height nor its last nonzero
    // sample is exact.
    EXPECT_NEAR(peak, 16384, 2000);
    EXPECT_NEAR(static_cast<double>(lastSound), 8820.0, 50.0);
}

TEST_F(SoundManagerTest, WavOfAnotherRateAndChannelCountIsConverted)
{
    // 0.1 s at 22050 Hz becomes 4410 frames. Frame 1000 lies well inside, clear of the filter's
    // edges, and frame 4500 after the end.
    std::vector<int16_t> mono(2205, 8000);
    const std::string path = Scratch("mono.wav");
    AudioTest::WriteWav(path, mono, 1, 22050);
    ASSERT_TRUE(sounds().LoadSound(4, path)) << sounds().GetLastError();
    sounds().PlaySound(4);
    const std::vector<int16_t> mixed = Step(11);
    // SDL's resampling filter ripples a little around a constant.
    EXPECT_NEAR(mixed[1000 * 2], 8000, 50);
    EXPECT_NEAR(mixed[1000 * 2 + 1], 8000, 50);
    EXPECT_EQ(mixed[4500 * 2], 0);
}

TEST_F(SoundManagerTest, LoadingOnAnotherThreadWhilePlaying)
{
    LoadRamp(1, kFramesPerUpdate);
    const std::string path = Scratch("other.wav");
    AudioTest::WriteWav(path, Ramp(4 * kFramesPerUpdate), 2, 44100);
    std::thread loader([&] {
        for (int id = 100; id < 120; ++id)
            EXPECT_TRUE(sounds().LoadSound(id, path));
    });
    // Whether a sound from 100 on is loaded yet when it is played depends on timing, and playing
    // an unknown one does nothing, so the results of the loads are what is checked.
    for (int i = 0; i < 200; ++i) {
        sounds().PlaySound(1);
        sounds().PlaySound(100 + i % 20);
        audio.StepFixedUpdate();
    }
    loader.join();
    for (int id = 100; id < 120; ++id)
        EXPECT_TRUE(sounds().IsSoundLoaded(id));
}

struct BadSoundCase {
    const char* name;
    // A function rather than the bytes themselves, so that the fixture is read while the test runs
    // and not when the cases are set up.
    std::vector<char> (*bytes)();
    const char* reason;
};

// Found by GoogleTest through the argument's type; without it a failure would print the struct's
// raw bytes.
void PrintTo(const BadSoundCase& badCase, std::ostream* out) { *out << badCase.name; }

std::vector<char> TruncatedOgg()
{
    std::vector<char> bytes = AudioTest::ReadBytes(AudioTest::FixturePath("sound_mono_22050.ogg"));
    // The first page, 28 bytes of header and a 30-byte packet, is whole at 58 bytes, so the cut
    // falls in the header of the second.
    bytes.resize(60);
    return bytes;
}

std::vector<char> OggWithGarbledHeaders()
{
    std::vector<char> bytes = AudioTest::ReadBytes(AudioTest::FixturePath("sound_mono_22050.ogg"));
    // Byte 28 is the first after the page header, so the OggS mark survives and the data still
    // looks like Ogg.
    for (size_t i = 28; i < 200 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    return bytes;
}

std::vector<char> Text() { return {'h', 'e', 'l', 'l', 'o', '\n'}; }
std::vector<char> Empty() { return {}; }

std::vector<char> WavWithoutData()
{
    const std::string header = "RIFF\x24\x00\x00\x00WAVEfmt ";
    return {header.begin(), header.end()};
}

// The Ogg page's CRC over its bytes with the CRC field zeroed (polynomial 0x04C11DB7, no
// reflection), so that a patched header still passes libogg's check.
void FixOggPageCrc(std::vector<char>& bytes, std::size_t pageStart, std::size_t pageLength)
{
    for (int i = 0; i < 4; ++i)
        bytes[pageStart + 22 + i] = 0;
    uint32_t crc = 0;
    for (std::size_t i = 0; i < pageLength; ++i) {
        // Bytes enter at the top of the register and leave by the highest bit, the order Ogg uses.
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pageStart + i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        bytes[pageStart + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// The fixture with its identification header claiming another sample rate.
std::vector<char> OggClaimingRate(uint32_t rate)
{
    std::vector<char> bytes = AudioTest::ReadBytes(AudioTest::FixturePath("sound_mono_22050.ogg"));
    // Byte 26 counts the segments and the bytes after it give their lengths. With one segment of
    // 30, the packet starts at 28, the rate sits at 40 and the page is 58 bytes long.
    const std::size_t segments = static_cast<uint8_t>(bytes[26]);
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
        body += static_cast<uint8_t>(bytes[27 + i]);
    const std::size_t packet = 27 + segments;
    EXPECT_EQ(std::string(bytes.begin() + packet + 1, bytes.begin() + packet + 7), "vorbis");
    for (int i = 0; i < 4; ++i)
        bytes[packet + 12 + i] = static_cast<char>((rate >> (8 * i)) & 0xFF);
    // Has to come after the patch, or the sum would cover the old rate.
    FixOggPageCrc(bytes, 0, packet + body);
    return bytes;
}

std::vector<char> OggAtOneHertz() { return OggClaimingRate(1); }
std::vector<char> OggAtAGigahertz() { return OggClaimingRate(1000000000); }

// A 44-byte PCM WAV whose fields are patched one at a time.
std::vector<char> Wav44(uint32_t dataBytes, uint16_t format = 1, uint16_t channels = 2, uint32_t rate = 44100,
                        uint16_t bits = 16)
{
    // Only the header is built: 12 bytes of RIFF, 24 of format chunk and 8 of data header.
    // dataBytes is a claim, and a caller that wants samples appends them.
    std::vector<char> bytes;
    const auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    tag("data");
    put(dataBytes, 4);
    return bytes;
}

// Claims almost 4 GB of samples while the file ends with its header.
std::vector<char> WavClaimingGigabytes() { return Wav44(0xFFFFFF00u); }
std::vector<char> WavAtOneHertz()
{
    // Two real 16-bit mono samples back up the claimed 4 bytes, so the rate is the one thing
    // wrong.
    std::vector<char> bytes = Wav44(4, 1, 1, 1);
    bytes.resize(bytes.size() + 4);
    return bytes;
}
std::vector<char> WavWithoutChannels() { return Wav44(0, 1, 0); }
std::vector<char> WavInAdpcm() { return Wav44(0, 2, 2, 44100, 4); }
std::vector<char> WavWithAHugeFormatChunk()
{
    std::vector<char> bytes = Wav44(0);
    // These are the low three bytes of the format chunk's size, which turns from 16 into 16777215.
    bytes[16] = bytes[17] = bytes[18] = static_cast<char>(0xFF);
    return bytes;
}

class BadSoundFileTest : public AudioFixture, public ::testing::WithParamInterface<BadSoundCase> {};

TEST_P(BadSoundFileTest, FailsWithAClearErrorAndLeavesNothingLoaded)
{
    // WAV cases use this name too, so the loader has to go by content, not by the ending.
    const std::string path = Scratch("bad.ogg");
    AudioTest::WriteBytes(path, GetParam().bytes());
    EXPECT_FALSE(sounds().LoadSound(5, path));
    EXPECT_FALSE(sounds().IsSoundLoaded(5));
    EXPECT_NE(sounds().GetLastError().find(path), std::string::npos) << sounds().GetLastError();
    EXPECT_NE(sounds().GetLastError().find(GetParam().reason), std::string::npos) << sounds().GetLastError();
    sounds().PlaySound(5);
    Step(1);
}

// The reasons are parts of the messages, so the wording around them may change. The last argument
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFileTest,
    ::testing::Values(BadSoundCase{"TruncatedOgg", TruncatedOgg, "Ogg"},
                      BadSoundCase{"GarbledOgg", OggWithGarbledHeaders, "Ogg"},
                      BadSoundCase{"Text", Text, "neither Ogg Vorbis nor WAV"},
                      BadSoundCase{"Empty", Empty, "neither Ogg Vorbis nor WAV"},
                      BadSoundCase{"WavWithoutData", WavWithoutData, "WAV"},
                      BadSoundCase{"OggAtOneHertz", OggAtOneHertz, "8 to 192 kHz"},
                      BadSoundCase{"OggAtAGigahertz", OggAtAGigahertz, "8 to 192 kHz"},
                      BadSoundCase{"WavClaimingGigabytes", WavClaimingGigabytes, "WAV header: a chunk claims"},
                      BadSoundCase{"WavAtOneHertz", WavAtOneHertz, "a rate of 1 Hz"},
                      BadSoundCase{"WavWithoutChannels", WavWithoutChannels, "0 channels"},
                      BadSoundCase{"WavInAdpcm", WavInAdpcm, "format 2"},
                      BadSoundCase{"WavWithAHugeFormatChunk", WavWithAHugeFormatChunk, "WAV header: a chunk claims"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, MissingFileFailsWithItsPath)
{
    const std::string path = Scratch("absent.ogg");
    EXPECT_FALSE(sounds().LoadSound(6, path));
    // The whole message is compared here, not just a part.
    EXPECT_EQ(sounds().GetLastError(), "cannot read " + path);
}

} // namespace
