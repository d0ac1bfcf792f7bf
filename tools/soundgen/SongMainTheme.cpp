/*
 * Builds the 32-bar main theme as note lists, one per instrument track. Five chord progressions
 * come first and the accompaniment is derived from them, while the tunes are spelled out note by
 * note. Only absolute beat numbers tie the two together, so moving a section means changing its
 * start beat everywhere it appears. Each track reference is filled before the next AddTrack call.
 */
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Songs.h"

namespace soundgen {

// D major, unhurried: a harp under a flute tune, strings and timpani for the middle part.
Song MainThemeSong()
{
    Song song;
    song.name = "main_theme";
    song.bpm = 96.0;
    song.bars = 32;
    song.room = {0.86, 0.35, 1.0};
    song.reverbLevel = 1.3f;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.3f;

    // The last argument is the start beat, and a chord without a length lasts four beats, so the
    // sections meet end to end: 0, 16, 48, 80, 112. The reprise has seven full chords and two half
    // ones, 28 + 4 = 32 beats, and the outro ends at 128, which is 32 bars of four.
    const auto intro = Progression("D Bm G A", 0);
    const auto verse = Progression("D A Bm F#m G D Em A", 16);
    const auto bridge = Progression("G A F#m Bm Em G A A7", 48);
    const auto reprise = Progression("D A Bm F#m G D G:2 A:2 D", 80);
    const auto outro = Progression("Bm G Em A", 112);
    const auto all = Joined({intro, verse, bridge, reprise, outro});

    Track& harp = song.AddTrack(Harp(), 0.6f, -0.35f, 0.35f);
    harp.notes = Arpeggio(all, "0 1 2 3 4 3 2 1", 0.5, 50, 0.7f);

    Track& pad = song.AddTrack(SoftPad(), 0.16f, 0.25f, 0.5f);
    pad.notes = Stabs(Joined({intro, verse, reprise, outro}), "x", 4.0, 57, 4, 0.0, 0.6f);

    Track& strings = song.AddTrack(Strings(), 0.3f, 0.3f, 0.45f);
    strings.notes = Stabs(bridge, "x", 4.0, 55, 4, 0.0, 0.55f);
    Append(strings.notes, Melody("D6:2 B5:1 G5:1 | C#6:2 A5:1 E5:1 | A5:1.5 F#5:.5 C#6:2 | B5:2 F#5:1 A5:1 |"
                                 "G5:1.5 B5:.5 E6:2 | D6:1 B5:1 G5:1 B5:1 | C#6:1 A5:1 E5:1 A5:1 | G5:2 E5:1 C#5:1 |",
                                 48, 0.8f));

    Track& bass = song.AddTrack(WarmBass(), 0.25f, 0.0f, 0.1f);
    bass.notes = BassLine(Joined({verse, reprise, outro}), "R:2 5:2", 2, 0.7f);
    Append(bass.notes, BassLine(bridge, "R:1.5 R:.5 5:1 8:1", 2, 0.75f));

    const std::string_view tune =
        "F#5:1 A5:1 D6:1.5 C#6:.5 | B5:1 A5:1 E5:2 | D5:1 F#5:1 B5:1.5 A5:.5 | A5:1 F#5:1 C#5:2 |"
        "B4:1 D5:1 G5:1.5 F#5:.5 | F#5:1 E5:.5 D5:.5 A5:2 |";
    Track& flute = song.AddTrack(Flute(), 0.42f, 0.05f, 0.35f);
    flute.echo = 0.12f;
    // The tune is six bars, or 24 beats: from 16 it ends at 40 and from 80 at 104, exactly where
    // its two different endings are appended.
    flute.notes = Melody(tune, 16);
    Append(flute.notes, Melody("G5:1 F#5:1 E5:1 D5:.5 E5:.5 | C#5:1 E5:1 A5:2 |", 40));
    Append(flute.notes, Melody(tune, 80));
    Append(flute.notes, Melody("G5:1 B5:1 A5:1 C#6:1 | D6:3 r:1 |", 104));
    Append(flute.notes, Melody("F#5:2 D5:2 | B4:2 D5:2 | E5:2 G5:2 | A5:2 C#5:1 E5:1 |", 112, 0.6f));

    Track& celesta = song.AddTrack(Celesta(), 0.2f, 0.45f, 0.5f);
    celesta.echo = 0.2f;
    celesta.notes = Melody("A5:1 D6:1 F#6:2 | F#6:1 D6:1 B5:2 | B5:1 G5:1 D6:2 | C#6:1 E6:1 A5:2 |", 0, 0.7f);
    Append(celesta.notes, Transposed(Melody(tune, 80), 12, 0.45f));

    Track& timpani = song.AddTrack(TimpaniDrum(), 0.22f, -0.1f, 0.4f);
    timpani.notes = BassLine(bridge, "R:3 R:.5 R:.5", 2, 0.6f);

    Track& shaker = song.AddTrack(ShakerEgg(), 0.2f, 0.4f, 0.2f);
    // Eight half-beat steps make four beats, so 16 rounds from 48 reach 112 and cover both bridge
    // and reprise.
    shaker.notes = Hits("-x-x-x-o", 48, 0.5, 16);

    Track& kick = song.AddTrack(KickDrum(0.5), 0.4f, 0.0f, 0.1f);
    kick.notes = Hits("x-------o-------", 80, 0.25, 8);

    Track& cymbal = song.AddTrack(CrashCymbal(), 0.12f, -0.3f, 0.4f);
    cymbal.notes = Hits("x", 48, 1.0, 1);
    Append(cymbal.notes, Hits("x", 80, 1.0, 1));
    return song;
}

} // namespace soundgen
