// The synthesised sounds and songs in the data folder: every file the game binds exists, is
// Ogg Vorbis of a sensible length and level, loops join cleanly, and the generator repeats
// itself byte for byte.

#include "framework/AudioSystem.h"
#include "framework/SoundInstance.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kFullScale = 32768.0;

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<std::int16_t> samples; // interleaved

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / static_cast<double>(rate); }
    double At(std::size_t frame, int channel) const
    {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] / kFullScale;
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file decoded by Tremor, or nothing when it is missing or not Ogg Vorbis.
std::optional<Decoded> Decode(const fs::path& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    OggVorbis_File vorbis;
    if (ov_open(file.get(), &vorbis, nullptr, 0) != 0)
        return std::nullopt;
    file.release(); // ov_clear closes it from now on
    Decoded decoded;
    const vorbis_info* info = ov_info(&vorbis, -1);
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    char buffer[8192];
    int section = 0;
    bool broken = false;
    for (;;) {
        const long got = ov_read(&vorbis, buffer, sizeof buffer, &section);
        if (got == 0)
            break;
        if (got < 0) {
            broken = true;
            break;
        }
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer);
        decoded.samples.insert(decoded.samples.end(), pcm, pcm + got / 2);
    }
    ov_clear(&vorbis);
    if (broken || decoded.channels < 1)
        return std::nullopt;
    return decoded;
}

// Effects of one kind play at one level, which the player hears as consistent: shots, which come
// in volleys, lowest, the turns of the game loudest, and the loops under the play quieter still.
enum class Kind { Shot, Interface, Creature, Bonus, Event, Background };

struct LoudnessWindow {
    const char* name;
    double lowest, highest; // dBFS, as GatedLoudness measures
};

LoudnessWindow WindowOf(Kind kind)
{
    switch (kind) {
    case Kind::Shot:
        return {"shot", -24.5, -21.5};
    case Kind::Interface:
        return {"interface", -22.5, -19.5};
    case Kind::Creature:
        return {"creature", -20.5, -17.5};
    case Kind::Bonus:
        return {"bonus", -20.5, -17.5};
    case Kind::Event:
        return {"event", -17.5, -14.5};
    case Kind::Background:
        return {"background loop", -25.5, -22.5};
    }
    return {"?", 0, 0};
}

struct SoundCase {
    const char* id;
    double maxSeconds;
    bool loops;
    Kind kind;
};

// Every sound of the "Game" group. Shots and the sun's step repeat quickly, so they are short.
const SoundCase kSounds[] = {
    {"SOUND_ALARM", 1.5, false, Kind::Event},
    {"SOUND_BEGIN_WAVE", 1.5, false, Kind::Event},
    {"SOUND_BONUS_COME", 1.5, false, Kind::Bonus},
    {"SOUND_BONUS_DROP", 1.5, false, Kind::Bonus},
    {"SOUND_BONUS_DROP_IN_INVENTORY", 1.5, false, Kind::Bonus},
    {"SOUND_BONUS_ENDING", 1.5, false, Kind::Bonus},
    {"SOUND_BUILD_BEGIN", 1.5, false, Kind::Bonus},
    {"SOUND_BUILD_END", 1.5, false, Kind::Bonus},
    {"SOUND_CLICK1", 1.5, false, Kind::Interface},
    {"SOUND_CLICK2", 1.5, false, Kind::Interface},
    {"SOUND_DEATH1", 1.5, false, Kind::Creature},
    {"SOUND_DEATH2", 1.5, false, Kind::Creature},
    {"SOUND_DEATH3", 1.5, false, Kind::Creature},
    {"SOUND_FEATURE_DRAGON", 1.5, false, Kind::Event},
    {"SOUND_FEATURE_GUN", 1.5, false, Kind::Event},
    {"SOUND_FEATURE_KNIGHT", 1.5, false, Kind::Event},
    {"SOUND_FEATURE_KNIGHT_DEAD", 1.5, false, Kind::Creature},
    {"SOUND_FEATURE_KNIGHT_FIGHT", 1.5, false, Kind::Shot},
    {"SOUND_FEATURE_SCARE", 1.5, false, Kind::Event},
    {"SOUND_FEATURE_SUN", 0.3, false, Kind::Shot},
    {"SOUND_GAMEOVER", 1.5, false, Kind::Event},
    {"SOUND_HELP", 1.5, false, Kind::Creature},
    {"SOUND_KILL", 1.5, false, Kind::Creature},
    {"SOUND_SELL", 1.5, false, Kind::Interface},
    {"SOUND_SHOOT_AIR1", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_AIR2", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_AIR3", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_BRAKE1", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_BRAKE2", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_BRAKE3", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_GROUND1", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_GROUND2", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_GROUND3", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_SIMPLE1", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_SIMPLE2", 0.3, false, Kind::Shot},
    {"SOUND_SHOOT_SIMPLE3", 0.3, false, Kind::Shot},
    {"SOUND_SLOWDOWN", 1.5, false, Kind::Bonus},
    {"SOUND_SLOWDOWN_END", 1.5, false, Kind::Bonus},
    {"SOUND_SPEED_UP_HERO", 1.5, true, Kind::Background},
    {"SOUND_SPEED_UP_TOWERS", 1.5, false, Kind::Bonus},
    {"SOUND_SPEED_UP_TOWERS_ENDING", 1.5, false, Kind::Bonus},
    {"SOUND_STORM", 1.5, false, Kind::Bonus},
    {"SOUND_STRENGTH_UP_TOWERS", 1.5, false, Kind::Bonus},
    {"SOUND_STRENGTH_UP_TOWERS_ENDING", 1.5, false, Kind::Bonus},
    {"SOUND_TAKE", 1.5, false, Kind::Interface},
    {"SOUND_TIMER", 1.5, true, Kind::Background},
    {"SOUND_WIN", 1.5, false, Kind::Event},
    {"SOUND_WIN2", 1.5, false, Kind::Event},
};

const char* const kSongs[] = {
    "media/music/music.ogg",
    "media/music/monstas_come.ogg",
    "media/music/main_theme.ogg",
    "media/music/minigame.ogg",
};

fs::path DataPath(const std::string& relative) { return fs::path(QUINDARAVETH_DATA_DIR) / relative; }

std::string SoundFile(const std::string& id)
{
    std::string name = id.substr(std::string("SOUND_").size());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "media/sounds/" + name + ".ogg";
}

std::vector<std::string> AllFiles()
{
    std::vector<std::string> files(std::begin(kSongs), std::end(kSongs));
    for (const SoundCase& sound : kSounds)
        files.push_back(SoundFile(sound.id));
    return files;
}

std::vector<std::string> LoopingFiles()
{
    std::vector<std::string> files(std::begin(kSongs), std::end(kSongs));
    for (const SoundCase& sound : kSounds)
        if (sound.loops)
            files.push_back(SoundFile(sound.id));
    return files;
}

double Peak(const Decoded& d)
{
    int peak = 0;
    for (const std::int16_t s : d.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / kFullScale;
}

// RMS of one channel over [from, from + count).
double WindowRms(const Decoded& d, int channel, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += d.At(i, channel) * d.At(i, channel);
    return std::sqrt(sum / static_cast<double>(count));
}

// The 90th percentile of the steps between neighbouring samples of one channel within `reach`
// frames on either side of the loop's seam (the seam's own step left out).
double TypicalStepAroundSeam(const Decoded& d, int channel, std::size_t reach)
{
    const std::size_t frames = d.Frames();
    std::vector<double> steps;
    for (std::size_t i = 1; i < reach; ++i) {
        steps.push_back(std::fabs(d.At(i, channel) - d.At(i - 1, channel)));
        steps.push_back(std::fabs(d.At(frames - i, channel) - d.At(frames - i - 1, channel)));
    }
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() * 9 / 10];
}

double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// The level a listener hears: the RMS of channel 0 over 20 ms blocks, counting only the blocks
// within 20 dB of the loudest one, so that a decaying tail does not pull a short sound down.
double GatedLoudness(const Decoded& d)
{
    const std::size_t block = 882;
    std::vector<double> energies;
    for (std::size_t from = 0; from + block <= d.Frames(); from += block) {
        const double rms = WindowRms(d, 0, from, block);
        energies.push_back(rms * rms);
    }
    if (energies.empty())
        return -200.0;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double sum = 0.0;
    int counted = 0;
    for (const double e : energies)
        if (e >= loudest * 0.01) {
            sum += e;
            ++counted;
        }
    return 10.0 * std::log10(std::max(sum / counted, 1e-18));
}

TEST(Sounds, EveryGameSoundIsShortMonoOggVorbis)
{
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.id);
        const auto decoded = Decode(DataPath(SoundFile(sound.id)));
        ASSERT_TRUE(decoded) << SoundFile(sound.id) << " is missing or not Ogg Vorbis";
        EXPECT_EQ(decoded->channels, 1);
        EXPECT_EQ(decoded->rate, 44100);
        EXPECT_GE(decoded->Seconds(), 0.1);
        EXPECT_LE(decoded->Seconds(), sound.maxSeconds);
    }
}

TEST(Sounds, EverySongIsStereoOggVorbisOfFortyToNinetySeconds)
{
    for (const char* song : kSongs) {
        SCOPED_TRACE(song);
        const auto decoded = Decode(DataPath(song));
        ASSERT_TRUE(decoded) << song << " is missing or not Ogg Vorbis";
        EXPECT_EQ(decoded->channels, 2);
        EXPECT_EQ(decoded->rate, 44100);
        EXPECT_GE(decoded->Seconds(), 40.0);
        EXPECT_LE(decoded->Seconds(), 90.0);
        // At least 9 s, the offset the game fades songs in from, must lie inside the song.
        EXPECT_GT(decoded->Seconds(), 9.0);
    }
}

TEST(Sounds, NothingClipsAndNothingIsSilent)
{
    for (const std::string& file : AllFiles()) {
        SCOPED_TRACE(file);
        const auto decoded = Decode(DataPath(file));
        ASSERT_TRUE(decoded);
        const double peak = Peak(*decoded);
        EXPECT_LT(peak, 0.97) << "peak " << Decibels(peak) << " dBFS";
        EXPECT_GT(peak, 0.1) << "peak " << Decibels(peak) << " dBFS";
        const double rms = WindowRms(*decoded, 0, 0, decoded->Frames());
        EXPECT_GT(Decibels(rms), -40.0);
    }
}

TEST(Sounds, OneShotsStartAndEndInSilence)
{
    for (const SoundCase& sound : kSounds) {
        if (sound.loops)
            continue;
        SCOPED_TRACE(sound.id);
        const auto decoded = Decode(DataPath(SoundFile(sound.id)));
        ASSERT_TRUE(decoded);
        const std::size_t frames = decoded->Frames();
        const std::size_t edge = 44; // 1 ms
        // A hit may begin within the first millisecond, but not at full strength.
        EXPECT_LT(std::fabs(decoded->At(0, 0)), 0.05);
        EXPECT_LT(std::fabs(decoded->At(frames - 1, 0)), 0.02);
        EXPECT_LT(WindowRms(*decoded, 0, frames - edge, edge), 0.01);
    }
}

TEST(Sounds, EffectsOfOneKindPlayAtOneLevel)
{
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.id);
        const auto decoded = Decode(DataPath(SoundFile(sound.id)));
        ASSERT_TRUE(decoded);
        const LoudnessWindow window = WindowOf(sound.kind);
        const double loudness = GatedLoudness(*decoded);
        EXPECT_GE(loudness, window.lowest) << window.name << " sound at " << loudness << " dBFS";
        EXPECT_LE(loudness, window.highest) << window.name << " sound at " << loudness << " dBFS";
    }
}

// An offset wastes headroom and thumps when the sound starts and stops.
TEST(Sounds, NoFileCarriesAnOffset)
{
    for (const std::string& file : AllFiles()) {
        SCOPED_TRACE(file);
        const auto decoded = Decode(DataPath(file));
        ASSERT_TRUE(decoded);
        for (int c = 0; c < decoded->channels; ++c) {
            double sum = 0.0;
            for (std::size_t i = 0; i < decoded->Frames(); ++i)
                sum += decoded->At(i, c);
            const double mean = sum / static_cast<double>(decoded->Frames());
            EXPECT_LT(std::fabs(mean), 0.005) << "channel " << c << " sits at " << mean * 100 << " % of full scale";
        }
    }
}

// Below -50 dBFS nothing is heard; a sound that stays there long at its end is a gap, in a loop
// one the player hears every round.
TEST(Sounds, NoSoundEndsInMoreThanATenthOfASecondOfSilence)
{
    for (const std::string& file : AllFiles()) {
        SCOPED_TRACE(file);
        const auto decoded = Decode(DataPath(file));
        ASSERT_TRUE(decoded);
        std::size_t lastHeard = 0;
        for (std::size_t i = 0; i < decoded->samples.size(); ++i)
            if (std::abs(decoded->samples[i]) > 0.00316 * kFullScale)
                lastHeard = i / static_cast<std::size_t>(decoded->channels);
        const double silence = static_cast<double>(decoded->Frames() - 1 - lastHeard) / decoded->rate;
        EXPECT_LE(silence, 0.1) << "ends in " << silence * 1000 << " ms of silence";
    }
}

// A loop's last sample runs into its first. A click is a step across the seam larger than
// the steps the sound itself takes there; a seamless loop's seam step is an ordinary one.
TEST(Sounds, LoopsJoinWithoutAClick)
{
    for (const std::string& file : LoopingFiles()) {
        SCOPED_TRACE(file);
        const auto decoded = Decode(DataPath(file));
        ASSERT_TRUE(decoded);
        const std::size_t frames = decoded->Frames();
        for (int c = 0; c < decoded->channels; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            const double seam = std::fabs(decoded->At(0, c) - decoded->At(frames - 1, c));
            const double typical = TypicalStepAroundSeam(*decoded, c, 441); // 10 ms
            EXPECT_LE(seam, typical + 0.002) << "seam step " << seam << ", typical step nearby " << typical;
        }
    }
}

// Music goes on across the seam: no fade-out at the end, no gap at the start.
TEST(Sounds, SongsKeepTheirLevelAcrossTheLoop)
{
    for (const char* song : kSongs) {
        SCOPED_TRACE(song);
        const auto decoded = Decode(DataPath(song));
        ASSERT_TRUE(decoded);
        const std::size_t window = 22050; // 0.5 s
        for (int c = 0; c < decoded->channels; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            const double head = Decibels(WindowRms(*decoded, c, 0, window));
            const double tail = Decibels(WindowRms(*decoded, c, decoded->Frames() - window, window));
            EXPECT_GT(head, -35.0);
            EXPECT_GT(tail, -35.0);
            EXPECT_LT(std::fabs(head - tail), 12.0) << "start " << head << " dBFS, end " << tail << " dBFS";
        }
    }
}

// The manifest lands with the data set; until then there is nothing to hold it against.
TEST(Sounds, EverySoundOfTheManifestIsThere)
{
    fs::path manifest = DataPath("media/properties/resources.xml");
    if (!fs::exists(manifest))
        manifest = fs::path(QUINDARAVETH_SOURCE_DIR) / "media/properties/resources.xml";
    if (!fs::exists(manifest))
        GTEST_SKIP() << "no resource manifest yet";

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(manifest.c_str())) << manifest;
    std::vector<std::string> ids;
    for (const pugi::xml_node& group : document.child("ResourceManifest").children("Resources")) {
        // A SetDefaults holds for the elements after it in its group.
        std::string folder, prefix;
        for (const pugi::xml_node& element : group.children()) {
            if (std::string_view(element.name()) == "SetDefaults") {
                folder = element.attribute("path").value();
                prefix = element.attribute("idprefix").value();
                continue;
            }
            if (std::string_view(element.name()) != "Sound")
                continue;
            const std::string id = prefix + element.attribute("id").value();
            SCOPED_TRACE(id);
            ids.push_back(id);
            std::string path = element.attribute("path").value();
            if (!folder.empty() && !path.empty() && path.front() != '/')
                path = folder + "/" + path;
            std::replace(path.begin(), path.end(), '\\', '/');
            if (fs::path(path).extension().empty())
                path += ".ogg";
            EXPECT_TRUE(Decode(DataPath(path))) << path << " is missing or not Ogg Vorbis";
        }
    }
    for (const SoundCase& sound : kSounds)
        EXPECT_NE(std::find(ids.begin(), ids.end(), sound.id), ids.end()) << sound.id << " is not in the manifest";
    EXPECT_EQ(ids.size(), std::size(kSounds)) << "the manifest names sounds the game does not bind";
}

std::optional<Sexy::SongObservation> Observe(Sexy::AudioSystem& audio, int songId)
{
    for (const Sexy::SongObservation& song : audio.ObserveSongs())
        if (song.songId == songId)
            return song;
    return std::nullopt;
}

// The game's own audio layer, headless: it loads every file, fades a song in from the offset
// the game uses, carries a song over its end and keeps a looping sound going.
TEST(Sounds, TheGameAudioLoadsAndPlaysThem)
{
    Sexy::AudioSystem audio;
    ASSERT_TRUE(audio.Open(true));
    Sexy::SoundManager& sounds = *audio.GetSoundManager();
    int id = 0, timerId = 0;
    for (const SoundCase& sound : kSounds) {
        EXPECT_TRUE(sounds.LoadSound(++id, DataPath(SoundFile(sound.id)).string())) << sound.id;
        if (std::string_view(sound.id) == "SOUND_TIMER")
            timerId = id;
    }
    Sexy::MusicInterface& music = *audio.GetMusicInterface();
    for (int song = 0; song < 4; ++song)
        ASSERT_TRUE(music.LoadSong(song, DataPath(kSongs[song]).string())) << music.GetLastError();

    music.FadeSongIn(2, 9.0, 0.002);
    const auto decoded = Decode(DataPath(kSongs[0]));
    ASSERT_TRUE(decoded);
    music.PlaySong(0, decoded->Seconds() - 0.5);
    Sexy::SoundInstance* timer = sounds.CreateInstance(timerId);
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->Play(true, false));
    for (int update = 0; update < 150; ++update)
        audio.StepFixedUpdate();

    const auto theme = Observe(audio, 2);
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->playing);
    EXPECT_NEAR(theme->positionSeconds, 10.5, 0.1);
    EXPECT_NEAR(theme->volume, 0.3, 0.01);
    const auto level = Observe(audio, 0);
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->playing);
    EXPECT_NEAR(level->positionSeconds, 1.0, 0.1) << "the song goes round to its start";
    EXPECT_TRUE(timer->IsPlaying()) << "the timer loops past its one second";
    const std::vector<std::int16_t>& block = audio.GetLastMixedBlock();
    EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](std::int16_t s) { return s != 0; }));
    audio.Close();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(SoundGenerator, MakesTheSameBytesOnEveryRun)
{
    const fs::path generator = fs::path(QUINDARAVETH_BINARY_DIR) / "soundgen";
    ASSERT_TRUE(fs::exists(generator));
    const fs::path scratch = fs::temp_directory_path() / ("soundgen-test-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const std::string command = "'" + generator.string() + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const std::string& file : AllFiles()) {
        SCOPED_TRACE(file);
        const std::string fresh = ReadBytes(scratch / file);
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == ReadBytes(DataPath(file))) << "differs from the build's copy";
    }
    fs::remove_all(scratch);
}

} // namespace
