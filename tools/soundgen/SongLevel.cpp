/*
 * Builds a song of 32 bars, or 128 beats, as data for RenderSong: settings, chord parts and one
 * track per instrument. The parts start at beats 0, 16, 48, 80 and 112, and the tunes and drum
 * patterns repeat these numbers, so they have to change together. Instruments enter and drop out
 * section by section simply by having notes there or not.
 */
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Songs.h"

namespace soundgen {

// E minor, steady and busy enough for building towers: a picked bass ostinato, guitar
// arpeggios, a lead tune, a brass answer and a quieter middle part without the kick.
Song LevelSong()
{
    Song song;
    song.name = "music";
    song.bpm = 116.0;
    song.bars = 32;
    song.room = {0.7, 0.4, 1.0};
    song.reverbLevel = 0.9f;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.32f;

    const auto intro = Progression("Em Em C D", 0);
    const auto partA = Progression("Em D C B7 Em D C D", 16);
    const auto partB = Progression("C D Em Em C D B7 B7", 48);
    const auto partC = Progression("Am Em C D Am Em C B7", 80);
    const auto turn = Progression("Em D C B7", 112);
    // Leaves out partC, so beats 80 to 112 are a gap in this list; bass and guitar fill it with
    // calmer patterns of their own.
    const auto driving = Joined({intro, partA, partB, turn});

    // The reference is good only until the next AddTrack, which can move the stored tracks, so
    // each track is finished before another is added.
    Track& bass = song.AddTrack(PluckBass(), 0.2f, 0.0f, 0.05f);
    bass.notes = BassLine(driving, "R:.5 R 8 R 5 R 8 5", 2, 0.8f);
    Append(bass.notes, BassLine(partC, "R:2 5:1.5 R:.5", 2, 0.7f));

    Track& guitar = song.AddTrack(Guitar(), 0.65f, -0.45f, 0.25f);
    guitar.echo = 0.15f;
    // The highest index is 3, so each chord is voiced with four notes from 52 up: Em gives 52, 55,
    // 59, 64. Eight steps of 0.5 fill a 4-beat chord.
    guitar.notes = Arpeggio(driving, "0 2 1 3 2 1 3 2", 0.5, 52, 0.6f);
    Append(guitar.notes, Arpeggio(partC, "0 1 2 3", 1.0, 52, 0.5f));

    Track& pad = song.AddTrack(Strings(), 0.16f, 0.35f, 0.5f);
    // One step spans a whole 4-beat chord, and length 0 holds it to the chord's end.
    pad.notes = Stabs(Joined({partB, partC}), "x", 4.0, 55, 3, 0.0, 0.5f);

    Track& lead = song.AddTrack(SawLead(), 0.38f, 0.1f, 0.3f);
    lead.echo = 0.18f;
    lead.notes = Melody("E5:.5 G5:.5 B5:1 A5:.5 G5:.5 F#5:.5 G5:.5 | A5:1.5 F#5:.5 D5:2 |"
                        "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:.5 E5:.5 | F#5:1.5 D#5:.5 B4:2 |"
                        "E5:.5 G5:.5 B5:1 E6:1 D6:.5 B5:.5 | A5:1 F#5:1 D6:1 A5:1 |"
                        "G5:1 E5:1 C5:1 E5:.5 G5:.5 | F#5:2 A5:1 F#5:1 |",
                        16, 0.75f);
    // Kept in a variable because two tracks share it: the lead plays it at 0.7 of its velocity,
    // about 0.53, and the brass an octave lower at the full 0.75.
    const auto answer = Melody("G5:2 E5:1 G5:1 | A5:2 F#5:1 A5:1 | B5:1.5 A5:.5 G5:1 F#5:1 | E5:3 r:1 |"
                               "C6:1.5 B5:.5 A5:1 G5:1 | A5:1.5 G5:.5 F#5:1 D5:1 | D#5:1 F#5:1 A5:1 B5:1 | F#5:3 r:1 |",
                               48, 0.75f);
    Append(lead.notes, Transposed(answer, 0, 0.7f));

    Track& brass = song.AddTrack(Brass(), 0.2f, -0.2f, 0.35f);
    brass.notes = Transposed(answer, -12);

    Track& harp = song.AddTrack(Harp(), 1.0f, 0.3f, 0.4f);
    harp.echo = 0.2f;
    harp.notes = Melody("A4:1 C5:1 E5:2 | B4:1 E5:1 G5:2 | G5:1 E5:1 C5:2 | D5:1 F#5:1 A5:2 |"
                        "C5:1 E5:1 A5:2 | G5:1 B5:1 E6:2 | E6:1 C6:1 G5:2 | F#5:1 A5:1 D#5:2 |",
                        80, 0.8f);

    Track& kick = song.AddTrack(KickDrum(1.0), 0.42f, 0.0f, 0.05f);
    kick.notes = Hits("x-------x-------", 0, 0.25, 4);
    // 16 bars from 16 end at beat 80; the kick then rests until 112, through the whole of partC.
    Append(kick.notes, Hits("X-----x-x-------", 16, 0.25, 16));
    Append(kick.notes, Hits("X-----x-x-------", 112, 0.25, 4));

    Track& snare = song.AddTrack(SnareDrum(1.0), 0.6f, 0.05f, 0.2f);
    snare.notes = Hits("----x-------x---", 16, 0.25, 16);
    // Three bars reach beat 124, and the next line closes the song with a fill in the last bar.
    Append(snare.notes, Hits("----x-------x---", 112, 0.25, 3));
    Append(snare.notes, Hits("----x-------xoxx", 124, 0.25, 1));

    Track& hat = song.AddTrack(ClosedHat(), 0.4f, 0.3f, 0.1f);
    // 20 bars cover beats 0 to 80; the next line thins the pattern to off-beats for partC.
    hat.notes = Hits("x-o-x-o-x-o-x-oo", 0, 0.25, 20);
    Append(hat.notes, Hits("--x---x---x---x-", 80, 0.25, 8));
    Append(hat.notes, Hits("x-o-x-o-x-o-x-oo", 112, 0.25, 4));

    Track& shaker = song.AddTrack(ShakerEgg(), 0.2f, -0.35f, 0.2f);
    shaker.notes = Hits("xoxoxoxo", 80, 0.5, 8);

    Track& toms = song.AddTrack(TomDrum(0.2), 0.4f, -0.15f, 0.2f);
    // Three patterns share the last bar, each with its own pitch and its hits on different steps.
    // Together they make a run of six sixteenths from beat 126 to 127.25, falling from 55 through
    // 50 to 43.
    toms.notes = Hits("--------xx------", 124, 0.25, 1, 55);
    Append(toms.notes, Hits("----------xx----", 124, 0.25, 1, 50));
    Append(toms.notes, Hits("------------XX--", 124, 0.25, 1, 43));

    Track& cymbal = song.AddTrack(CrashCymbal(), 0.14f, -0.3f, 0.3f);
    // A crash marks the start of each part after the intro.
    for (const double beat : {16.0, 48.0, 80.0, 112.0})
        Append(cymbal.notes, Hits("x", beat, 1.0, 1));
    return song;
}

} // namespace soundgen
