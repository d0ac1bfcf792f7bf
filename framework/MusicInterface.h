#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class Mixer;
class SongStream;

// What the headless driver and the tests see of one song.
struct SongObservation {
    int songId = 0;
    bool playing = false;
    bool paused = false;
    double volume = 0.0;
    double positionSeconds = 0.0;
};

// Songs streamed from Ogg Vorbis files, several at once, each with its own volume (0..1,
// times the music level). Fades move once per fixed update (StepFades), never in the
// audio callback. Calls about a song id that was never loaded do nothing. Used from the
// main thread only; the audio callback reaches the songs through the mixer, under its lock.
class MusicInterface {
public:
    explicit MusicInterface(Mixer& mixer);
    ~MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // Opens the song for streaming. False with GetLastError() set when the file is missing
    // or not Ogg Vorbis; a song already loaded under the id then stays.
    bool LoadSong(int songId, const std::string& path);
    std::string GetLastError() const;

    // Offset in seconds. offset >= 0: (re)starts the song there at volume 0 (past the end:
    // at 0). offset -1: goes on from where it stands (a stopped song from 0) and fades from
    // its current volume. Then the volume rises by `speed` per update up to 1.
    void FadeSongIn(int songId, double offsetSeconds, double speed, bool loop = true);
    // The volume falls by `speed` per update down to 0; then the song stops (position
    // reset) when asked, else it plays on silently.
    void FadeSongOut(int songId, bool stopWhenSilent, double speed);
    // At full volume; a negative offset goes on from where the song stands.
    void PlaySong(int songId, double offsetSeconds = 0.0, bool loop = true);
    // Stops at once; the position returns to 0.
    void StopSong(int songId);
    void StopAllSongs();
    // True from a start until the song is stopped, also while silent or paused.
    bool IsSongPlaying(int songId) const;
    void PauseAllSongs();
    // Restarts the songs that PauseAllSongs paused, and no other.
    void ResumeAllSongs();

    double GetSongVolume(int songId) const;
    double GetSongPosition(int songId) const;
    std::vector<SongObservation> ObserveSongs() const;

    // The music level, 0..1; acts at once on every song.
    void SetVolume(double wanted);
    double GetVolume() const { return volume; }

    // One volume step of every fading song: called once per fixed update.
    void StepFades();

private:
    SongStream* Find(int songId) const;

    Mixer& mixer;
    std::map<int, std::unique_ptr<SongStream>> songs;
    std::string lastError;
    double volume = 1.0;
};

} // namespace Sexy
