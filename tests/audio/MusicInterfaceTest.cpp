/*
 * Checks the songs' volumes, positions and playing flags, and the loudness of what they mix, after
 * counted updates. An update is 10 ms, so 100 of them move a song on by one second and its fade by
 * 100 steps. MusicInterfaceTest loads four good songs first; BadSongTest starts with none and
 * feeds in missing and damaged files. Loudness is compared as RMS with kFullRms, the level of one
 * fixture tone at full volume.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using AudioTest::AudioFixture;
using AudioTest::FixturePath;

// Takes both channels together. Squares are summed as double, since two samples at -32768 would
// already overflow an int. An empty vector counts as silence instead of dividing by zero.
double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    for (const int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A sine at half scale has an RMS of 0.5 / sqrt(2) of full scale.
const double kFullRms = 32767.0 * 0.5 / std::sqrt(2.0);

class MusicInterfaceTest : public AudioFixture {
protected:
    void SetUp() override
    {
        // The base opens the audio system, which the loads below need. Songs 0 and 2 are the same
        // 3 s tone, song 1 lasts 0.5 s, and song 3 lasts 1.5 s at 22050 Hz.
        AudioFixture::SetUp();
        ASSERT_TRUE(music().LoadSong(0, FixturePath("song_stereo.ogg"))) << music().GetLastError();
        ASSERT_TRUE(music().LoadSong(1, FixturePath("song_short.ogg"))) << music().GetLastError();
        ASSERT_TRUE(music().LoadSong(2, FixturePath("song_stereo.ogg"))) << music().GetLastError();
        ASSERT_TRUE(music().LoadSong(3, FixturePath("song_mono_22050.ogg"))) << music().GetLastError();
    }
};

// Song 0 falls by 0.004 per update and reaches 0 at update 250; song 2 rises by 0.002 and reaches
// 1 at update 500.
TEST_F(MusicInterfaceTest, CrossFadeStepsOncePerUpdateAndStopsTheSilentSong)
{
    music().PlaySong(0, 0, true);
    Step(10);
    music().FadeSongOut(0, true, 0.004);
    music().FadeSongIn(2, 0, 0.002, true);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 1.0);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(2), 0.0);
    for (int update = 1; update <= 500; ++update) {
        audio.StepFixedUpdate();
        // From update 250 on the volume must rest at exactly 0, where the formula would go on
        // below it.
        const double out = update < 250 ? 1.0 - 0.004 * update : 0.0;
        const double in = update < 500 ? 0.002 * update : 1.0;
        ASSERT_DOUBLE_EQ(music().GetSongVolume(0), out) << "update " << update;
        ASSERT_DOUBLE_EQ(music().GetSongVolume(2), in) << "update " << update;
        ASSERT_EQ(music().IsSongPlaying(0), update < 250) << "update " << update;
        ASSERT_TRUE(music().IsSongPlaying(2)) << "update " << update;
    }
    EXPECT_DOUBLE_EQ(music().GetSongPosition(0), 0.0);
    // Song 2 looped once over its 3 s during the 5 s of the fade.
    EXPECT_NEAR(music().GetSongPosition(2), 2.0, 0.001);
    EXPECT_NEAR(Rms(Step(10)), kFullRms, kFullRms * 0.05);
}

TEST_F(MusicInterfaceTest, SongsMixAtTheirVolumeTimesTheMusicLevel)
{
    music().PlaySong(0, 0, true);
    Step(1);
    EXPECT_NEAR(Rms(Step(20)), kFullRms, kFullRms * 0.05);
    music().SetVolume(0.5);
    EXPECT_NEAR(Rms(Step(20)), kFullRms * 0.5, kFullRms * 0.05);
    // Two songs at once add up; started together, the same tone doubles.
    music().PlaySong(0, 0, true);
    music().PlaySong(2, 0, true);
    // The music level is still 0.5: two tones in step at half give 2 * 0.5, the loudness of one at
    // full.
    EXPECT_NEAR(Rms(Step(20)), kFullRms, kFullRms * 0.05);
    music().SetVolume(0.0);
    EXPECT_EQ(Rms(Step(5)), 0.0);
}

TEST_F(MusicInterfaceTest, FadeOutWithoutStopPlaysOnSilently)
{
    music().PlaySong(0, 0, true);
    music().FadeSongOut(0, false, 0.1);
    Step(10);
    EXPECT_TRUE(music().IsSongPlaying(0));
    // The fade has to land on 0 itself: DOUBLE_EQ grants no usable slack around zero, and ten
    // plain subtractions of 0.1 leave a tiny remainder.
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 0.0);
    EXPECT_EQ(Rms(Step(10)), 0.0);
    EXPECT_NEAR(music().GetSongPosition(0), 0.2, 0.001);
}

TEST_F(MusicInterfaceTest, FadeInFromMinusOneKeepsPositionAndVolume)
{
    music().PlaySong(0, 0, true);
    music().FadeSongOut(0, false, 0.004);
    Step(100);
    EXPECT_NEAR(music().GetSongVolume(0), 0.6, 1e-9);
    EXPECT_NEAR(music().GetSongPosition(0), 1.0, 0.001);

    // With -1 the fade turns round where it stands: 100 steps down left 1 - 0.4 = 0.6, and 100
    // steps of 0.002 up give 0.8, while the song runs on from 1.0 s to 2.0 s.
    music().FadeSongIn(0, -1, 0.002, true);
    EXPECT_NEAR(music().GetSongPosition(0), 1.0, 0.001);
    EXPECT_NEAR(music().GetSongVolume(0), 0.6, 1e-9);
    Step(100);
    EXPECT_NEAR(music().GetSongVolume(0), 0.8, 1e-9);
    EXPECT_NEAR(music().GetSongPosition(0), 2.0, 0.001);

    // A stopped song has lost its place: -1 starts it at 0, from silence.
    music().StopSong(0);
    EXPECT_FALSE(music().IsSongPlaying(0));
    music().FadeSongIn(0, -1, 0.5, true);
    EXPECT_TRUE(music().IsSongPlaying(0));
    EXPECT_DOUBLE_EQ(music().GetSongPosition(0), 0.0);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 0.0);
    Step(1);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 0.5);
}

TEST_F(MusicInterfaceTest, FadeInWithAnOffsetRestartsThereFromSilence)
{
    music().PlaySong(0, 0, true);
    Step(50);
    music().FadeSongIn(0, 2.25, 0.002, true);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 0.0);
    EXPECT_NEAR(music().GetSongPosition(0), 2.25, 0.001);
    // Past the end the song starts at 0.
    music().FadeSongIn(0, 9, 0.002, true);
    EXPECT_DOUBLE_EQ(music().GetSongPosition(0), 0.0);
    music().PlaySong(0, 1.5, true);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 1.0);
    EXPECT_NEAR(music().GetSongPosition(0), 1.5, 0.001);
    // PlaySong with -1 goes on from there, at full volume.
    music().FadeSongOut(0, false, 0.1);
    Step(10);
    music().PlaySong(0, -1, true);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 1.0);
    EXPECT_NEAR(music().GetSongPosition(0), 1.6, 0.001);
    // If the fade-out were still in force, this update would lower the volume again; PlaySong has
    // to end it.
    Step(1);
    EXPECT_DOUBLE_EQ(music().GetSongVolume(0), 1.0);
}

TEST_F(MusicInterfaceTest, LoopingSongRestartsAtZeroAndAnOtherEnds)
{
    music().PlaySong(1, 0, true);
    Step(60);
    EXPECT_TRUE(music().IsSongPlaying(1));
    EXPECT_NEAR(music().GetSongPosition(1), 0.1, 0.001);
    // No gap at the seam: every update of the second lap is loud.
    for (int i = 0; i < 50; ++i)
        ASSERT_GT(Rms(Step(1)), kFullRms * 0.5) << "update " << i;

    // Without looping it still plays after 0.49 s and is over after 0.51 s, back at position 0.
    music().PlaySong(1, 0, false);
    Step(49);
    EXPECT_TRUE(music().IsSongPlaying(1));
    Step(2);
    EXPECT_FALSE(music().IsSongPlaying(1));
    EXPECT_DOUBLE_EQ(music().GetSongPosition(1), 0.0);
    EXPECT_EQ(Rms(Step(5)), 0.0);
}

TEST_F(MusicInterfaceTest, SongOfAnotherRateAdvancesInRealTime)
{
    music().PlaySong(3, 0, true);
    // At half the mix rate, 100 updates use 22050 source frames for 44100 mixed ones; taken one
    // for one, the position would be wrong.
    Step(100);
    EXPECT_NEAR(music().GetSongPosition(3), 1.0, 0.001);
    const std::vector<int16_t> mixed = Step(10);
    EXPECT_NEAR(Rms(mixed), kFullRms, kFullRms * 0.05);
    for (size_t i = 0; i < mixed.size(); i += 2)
        ASSERT_EQ(mixed[i], mixed[i + 1]);
    // 100, 10 and 50 updates make 1.6 s, which is 0.1 s into the second lap of 1.5 s.
    Step(50);
    EXPECT_NEAR(music().GetSongPosition(3), 0.1, 0.001);
}

TEST_F(MusicInterfaceTest, PauseKeepsPositionsAndResumeRestartsOnlyPausedSongs)
{
    music().PlaySong(0, 0, true);
    music().FadeSongIn(2, 0, 0.01, true);
    Step(30);
    music().PauseAllSongs();
    EXPECT_TRUE(music().IsSongPlaying(0));
    EXPECT_TRUE(music().IsSongPlaying(2));
    // The 40 paused updates mix silence and move neither positions nor fades: song 0 stays at 0.3
    // s, song 2 at volume 0.3.
    EXPECT_EQ(Rms(Step(40)), 0.0);
    EXPECT_NEAR(music().GetSongPosition(0), 0.3, 0.001);
    EXPECT_NEAR(music().GetSongVolume(2), 0.3, 1e-9);

    // Stopped while paused, so the resume must not bring it back.
    music().StopSong(2);
    music().ResumeAllSongs();
    EXPECT_FALSE(music().IsSongPlaying(2));
    EXPECT_FALSE(music().IsSongPlaying(1));
    Step(10);
    EXPECT_NEAR(music().GetSongPosition(0), 0.4, 0.001);
    EXPECT_GT(Rms(Step(1)), kFullRms * 0.8);
}

TEST_F(MusicInterfaceTest, UnknownSongsAreIgnored)
{
    music().FadeSongIn(9, 0, 0.002, true);
    music().FadeSongOut(9, true, 0.004);
    music().PlaySong(9, 0, true);
    music().StopSong(9);
    EXPECT_FALSE(music().IsSongPlaying(9));
    EXPECT_EQ(music().GetSongVolume(9), 0.0);
    EXPECT_EQ(Rms(Step(2)), 0.0);
}

TEST_F(MusicInterfaceTest, ObserversReportEverySong)
{
    music().PlaySong(1, 0, true);
    Step(10);
    const std::vector<Sexy::SongObservation> songs = audio.ObserveSongs();
    // Idle songs are listed as well, and here the index equals the id.
    ASSERT_EQ(songs.size(), 4u);
    EXPECT_EQ(songs[1].songId, 1);
    EXPECT_TRUE(songs[1].playing);
    EXPECT_DOUBLE_EQ(songs[1].volume, 1.0);
    EXPECT_NEAR(songs[1].positionSeconds, 0.1, 0.001);
    EXPECT_FALSE(songs[0].playing);
}

class BadSongTest : public AudioFixture {};

TEST_F(BadSongTest, MissingOrDamagedFilesFailClearlyAndKeepTheOldSong)
{
    const std::vector<char> song = AudioTest::ReadBytes(FixturePath("song_short.ogg"));
    std::vector<char> garbled = song;
    // Byte 0 is hit as well, so even the OggS mark at the start is gone.
    for (size_t i = 0; i < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x33);
    struct Case {
        const char* name;
        std::vector<char> bytes;
        bool write;
        const char* reason;
    };
    // The 40 bytes of the truncated case end inside the first page, after its 27-byte fixed
    // header.
    const std::vector<Case> cases = {
        {"missing.ogg", {}, false, "cannot read the file"},
        {"empty.ogg", {}, true, "not Ogg Vorbis data"},
        {"truncated.ogg", {song.begin(), song.begin() + 40}, true, "Ogg"},
        {"garbled.ogg", garbled, true, "Ogg"},
        {"text.ogg", {'a', 'b', 'c'}, true, "not Ogg Vorbis"},
    };
    ASSERT_TRUE(music().LoadSong(4, FixturePath("song_short.ogg")));
    for (const Case& c : cases) {
        const std::string path = Scratch(c.name);
        if (c.write)
            AudioTest::WriteBytes(path, c.bytes);
        // Song 4 already holds a good song, which a failed load must leave in place; song 5 is
        // empty and must stay so.
        EXPECT_FALSE(music().LoadSong(4, path)) << c.name;
        EXPECT_NE(music().GetLastError().find(path), std::string::npos) << music().GetLastError();
        EXPECT_NE(music().GetLastError().find(c.reason), std::string::npos) << music().GetLastError();
        EXPECT_FALSE(music().LoadSong(5, path)) << c.name;
    }
    music().PlaySong(4, 0, true);
    music().PlaySong(5, 0, true);
    EXPECT_TRUE(music().IsSongPlaying(4));
    EXPECT_FALSE(music().IsSongPlaying(5));
    EXPECT_GT(Rms(Step(5)), 0.0);
}

TEST_F(BadSongTest, DamageInsideTheStreamEndsTheSongWithoutACrash)
{
    // Headers and the last page intact (opening looks for the end); the bodies of the audio
    // pages between them garbled, so that decoding meets pages that fail their checksum.
    std::vector<char> bytes = AudioTest::ReadBytes(FixturePath("song_stereo.ogg"));
    std::vector<size_t> audioPages;
    // 27 bytes is the fixed part of a page header, so the mark and the granule field stay within
    // the data.
    for (size_t at = 0; at + 27 <= bytes.size(); ++at) {
        if (std::string_view(bytes.data() + at, 4) != "OggS")
            continue;
        int64_t granule = 0;
        std::memcpy(&granule, bytes.data() + at + 6, sizeof granule);
        // Header pages carry granule 0 and a page on which no packet ends carries -1, so this
        // keeps audio pages.
        if (granule > 0)
            audioPages.push_back(at);
    }
    ASSERT_GE(audioPages.size(), 2u);
    for (size_t page = 0; page + 1 < audioPages.size(); ++page) {
        // Starting 40 bytes in spares the fixed header with its checksum, so the page is still
        // found but its sum no longer fits.
        for (size_t i = audioPages[page] + 40; i < audioPages[page + 1]; i += 5)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x6C);
    }
    const std::string path = Scratch("damaged.ogg");
    AudioTest::WriteBytes(path, bytes);
    if (!music().LoadSong(0, path))
        GTEST_SKIP() << "the damage reached the headers: " << music().GetLastError();
    music().PlaySong(0, 0, false);
    // 4 s is longer than the 3 s song, so it must be over however much of it could be decoded.
    Step(400);
    EXPECT_FALSE(music().IsSongPlaying(0));
}

} // namespace
