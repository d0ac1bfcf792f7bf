/*
 * Writes small WAV and raw files for the audio tests and gives them an audio system that advances
 * when told to. AudioFixture opens that system and a folder of its own before a test and removes
 * both afterwards. In between, Step runs updates one by one and strings their mixed blocks
 * together, so a test can compare samples and positions after a known number of updates.
 */
#pragma once

#include "framework/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace AudioTest {

inline std::string FixturePath(const std::string& name) { return std::string(AUDIO_FIXTURE_DIR) + "/" + name; }

// A PCM WAV file with the given interleaved samples.
inline void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate)
{
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: it counts 4 for WAVE, 24 for the format
    // chunk, 8 for the data chunk's header, then the samples. 2205 mono samples give 4410 data
    // bytes and a RIFF size of 4446.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (const int16_t s : samples)
        put16(static_cast<uint16_t>(s));
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A headless audio system and a scratch folder for files written by a test.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's files.
        folder_ =
            std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the levels in between too, as the name of a parameterized test contains a slash.
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(audio.Open(true));
    }
    void TearDown() override
    {
        audio.Close();
        std::filesystem::remove_all(folder_);
    }

    std::string Scratch(const std::string& name) const { return (folder_ / name).string(); }

    // Runs `updates` fixed updates and returns everything they mixed.
    std::vector<int16_t> Step(int updates)
    {
        // Interleaved stereo: 441 frames, so 882 values, per update.
        std::vector<int16_t> mixed;
        for (int i = 0; i < updates; ++i) {
            audio.StepFixedUpdate();
            const auto& block = audio.GetLastMixedBlock();
            mixed.insert(mixed.end(), block.begin(), block.end());
        }
        return mixed;
    }

    Sexy::SoundManager& sounds() { return *audio.GetSoundManager(); }
    Sexy::MusicInterface& music() { return *audio.GetMusicInterface(); }

    Sexy::AudioSystem audio;

private:
    std::filesystem::path folder_;
};

} // namespace AudioTest
