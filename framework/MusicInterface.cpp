/*
 * Owns the streamed songs by id and registers them with the mixer, which renders them on the audio
 * thread. Calls on one song look it up with Find, return early for an unknown id, and hold the
 * mixer's lock while they read or change its state. The map is searched outside that lock, which
 * works because the callback goes through the mixer's own list of pointers. Fades are set up with
 * FadeTo and advance only through StepFades.
 */
#include "framework/MusicInterface.h"

#include "framework/Mixer.h"
#include "framework/SongStream.h"
#include "framework/SoundDecoder.h"
#include "framework/VorbisFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Sexy {

// Passes the initial level on at once, so that the mixer and GetVolume agree from the start.
MusicInterface::MusicInterface(Mixer& mixer) : mixer(mixer) { mixer.SetMusicGain(static_cast<float>(volume)); }

MusicInterface::~MusicInterface()
{
    // Must happen before the map destroys the songs, or the callback would render freed ones.
    for (const auto& [id, song] : songs)
        mixer.RemoveSong(song.get());
}

bool MusicInterface::LoadSong(int songId, const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    std::unique_ptr<VorbisFile> file;
    if (!ReadAudioFile(path, bytes))
        reason = "cannot read the file";
    else
        file = VorbisFile::Open(std::move(bytes), reason);
    // Returns before the mixer or the map is touched, which is what keeps an earlier song under
    // this id intact.
    if (!file) {
        lastError = "Cannot load song " + std::to_string(songId) + " from " + path + ": " + reason;
        std::fprintf(stderr, "%s\n", lastError.c_str());
        return false;
    }
    auto song = std::make_unique<SongStream>(std::move(file));
    // The old song has to leave the mixer before the assignment to the map destroys it. No lock is
    // held here, because RemoveSong and AddSong take it themselves.
    if (SongStream* old = Find(songId))
        mixer.RemoveSong(old);
    mixer.AddSong(song.get());
    songs[songId] = std::move(song);
    return true;
}

std::string MusicInterface::GetLastError() const { return lastError; }

void MusicInterface::FadeSongIn(int songId, double offsetSeconds, double speed, bool loop)
{
    SongStream* song = Find(songId);
    if (song == nullptr)
        return;
    // Held across both the start and the fade, so no block is mixed between them.
    const auto lock = mixer.Lock();
    // Any negative offset continues the song, not just -1.
    if (offsetSeconds >= 0.0)
        song->Start(offsetSeconds, 0.0, loop);
    else
        song->Continue(loop);
    song->FadeTo(1.0, speed, false);
}

void MusicInterface::FadeSongOut(int songId, bool stopWhenSilent, double speed)
{
    SongStream* song = Find(songId);
    if (song == nullptr)
        return;
    const auto lock = mixer.Lock();
    // A song that is not playing gets no fade.
    if (song->IsPlaying())
        song->FadeTo(0.0, speed, stopWhenSilent);
}

void MusicInterface::PlaySong(int songId, double offsetSeconds, bool loop)
{
    SongStream* song = Find(songId);
    if (song == nullptr)
        return;
    const auto lock = mixer.Lock();
    if (offsetSeconds >= 0.0) {
        song->Start(offsetSeconds, 1.0, loop);
    } else {
        song->Continue(loop);
        // Continue leaves the volume as it was, perhaps lowered by a fade, so full volume is set
        // separately.
        song->SetVolume(1.0);
    }
}

void MusicInterface::StopSong(int songId)
{
    SongStream* song = Find(songId);
    if (song == nullptr)
        return;
    const auto lock = mixer.Lock();
    song->Stop();
}

void MusicInterface::StopAllSongs()
{
    // One lock for the whole loop, so the songs stop together between two mixed blocks.
    const auto lock = mixer.Lock();
    for (const auto& [id, song] : songs)
        song->Stop();
}

bool MusicInterface::IsSongPlaying(int songId) const
{
    const SongStream* song = Find(songId);
    if (song == nullptr)
        return false;
    const auto lock = mixer.Lock();
    return song->IsPlaying();
}

void MusicInterface::PauseAllSongs()
{
    const auto lock = mixer.Lock();
    for (const auto& [id, song] : songs)
        song->Pause();
}

void MusicInterface::ResumeAllSongs()
{
    const auto lock = mixer.Lock();
    for (const auto& [id, song] : songs)
        song->Resume();
}

double MusicInterface::GetSongVolume(int songId) const
{
    const SongStream* song = Find(songId);
    if (song == nullptr)
        return 0.0;
    const auto lock = mixer.Lock();
    return song->Volume();
}

double MusicInterface::GetSongPosition(int songId) const
{
    const SongStream* song = Find(songId);
    if (song == nullptr)
        return 0.0;
    const auto lock = mixer.Lock();
    return song->PositionSeconds();
}

std::vector<SongObservation> MusicInterface::ObserveSongs() const
{
    std::vector<SongObservation> observed;
    // Locked once for all songs, so the observations belong to the same moment. They come out in
    // ascending order of id.
    const auto lock = mixer.Lock();
    for (const auto& [id, song] : songs)
        observed.push_back({id, song->IsPlaying(), song->IsPaused(), song->Volume(), song->PositionSeconds()});
    return observed;
}

void MusicInterface::SetVolume(double wanted)
{
    // NaN needs its own test, since clamp would let it through. A request of 1.5 becomes 1.
    volume = std::isnan(wanted) ? 0.0 : std::clamp(wanted, 0.0, 1.0);
    mixer.SetMusicGain(static_cast<float>(volume));
}

void MusicInterface::StepFades()
{
    const auto lock = mixer.Lock();
    // Speeds are per call, so a fade from 1 to 0 at speed 0.25 takes four calls.
    for (const auto& [id, song] : songs)
        song->StepFade();
}

// The map keeps ownership: the pointer is good until LoadSong replaces the song under that id.
SongStream* MusicInterface::Find(int songId) const
{
    const auto found = songs.find(songId);
    return found == songs.end() ? nullptr : found->second.get();
}

} // namespace Sexy
