#pragma once

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// Renders one note: frequency in Hz (drums may read it as a tuning), held for `gate` seconds.
using Instrument = std::function<Signal(double frequency, double gate, Noise& noise)>;

struct Track {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;       // -1 left .. 1 right
    float reverb = 0.2f;    // send to the room
    float echo = 0.0f;      // send to the echo
    double legato = 1.0;    // the part of each note's length that is held
    float humanize = 0.05f; // random velocity spread
    std::vector<Note> notes;
};

struct Song {
    std::string name;
    double bpm = 120.0;
    int beatsPerBar = 4;
    int bars = 16;
    double swing = 0.0; // beats by which off-beat eighths are late
    RoomSettings room;
    float reverbLevel = 1.0f;
    double echoBeats = 0.75;
    float echoFeedback = 0.35f;
    std::vector<Track> tracks;

    double SecondsPerBeat() const { return 60.0 / bpm; }
    double Seconds() const { return bars * beatsPerBar * SecondsPerBeat(); }
    Track& AddTrack(Instrument instrument, float gain, float pan, float reverb)
    {
        Track& track = tracks.emplace_back();
        track.instrument = std::move(instrument);
        track.gain = gain;
        track.pan = pan;
        track.reverb = reverb;
        return track;
    }
};

// Stereo rendering of exactly one pass of the song, made circular: what rings on past the end
// (releases, room, echoes) is laid over the start, so that the song loops without a seam.
Signal RenderSong(const Song& song);

} // namespace soundgen
