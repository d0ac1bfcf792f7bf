/*
 * Builds a song of 28 bars, or 112 beats, as data: settings, a chord plan and one track per
 * instrument, with no sound rendered yet. The chord parts start at beats 0, 32, 64 and 96, and the
 * tunes and drum patterns are placed by the same numbers, so moving a section means changing them
 * together. A track is filled before the next AddTrack call, because that call can move the stored
 * tracks and leave earlier references dangling.
 */
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Songs.h"

namespace soundgen {

// C minor at a run: staccato strings in 3-3-2, taiko toms, a brass call and a two-note
// siren above it all.
Song AlarmSong()
{
    Song song;
    song.name = "monstas_come";
    song.bpm = 144.0;
    song.bars = 28;
    song.room = {0.65, 0.45, 1.0};
    song.reverbLevel = 0.8f;
    song.echoBeats = 0.5;
    song.echoFeedback = 0.25f;

    const auto partA = Progression("Cm Cm Ab G Cm Cm Db G", 0);
    const auto partB = Progression("Fm Cm Fm G Ab Eb Db G", 32);
    const auto reprise = Progression("Cm Cm Ab G Cm Cm Db G", 64);
    const auto turn = Progression("Cm Db Cm G", 96);
    const auto all = Joined({partA, partB, reprise, turn});

    Track& bass = song.AddTrack(WarmBass(), 0.22f, 0.0f, 0.05f);
    bass.notes = BassLine(all, "R:.5", 2, 0.85f);

    Track& ostinato = song.AddTrack(StringsStaccato(), 0.27f, -0.3f, 0.3f);
    // The accents fall on steps 0, 3 and 6 of eight. Holding 0.4 of each 0.5-beat step leaves the
    // gap that makes the notes short. Cm from 48 is voiced 48, 51, 55.
    ostinato.notes = Stabs(all, "XxxXxxXx", 0.5, 48, 3, 0.4, 0.7f);

    const std::string_view call =
        "C5:1.5 G4:.5 C5:1 Eb5:1 | D5:1.5 C5:.5 G4:2 | Ab4:1 C5:1 Eb5:1.5 D5:.5 | D5:2 B4:2 |"
        "C5:1.5 G4:.5 C5:1 G5:1 | F5:1 Eb5:1 D5:1 C5:1 | Db5:1.5 F5:.5 Ab5:2 | G5:2 F5:1 D5:1 |";
    Track& brass = song.AddTrack(Brass(), 0.25f, 0.15f, 0.3f);
    brass.notes = Melody(call, 0, 0.85f);
    // The same tune fits again at 64 because the reprise repeats the chords of the first part.
    Append(brass.notes, Melody(call, 64, 0.85f));
    Append(brass.notes, Melody("C5:4 | Db5:4 | Eb5:4 | D5:2 B4:2 |", 96, 0.8f));

    Track& strings = song.AddTrack(Strings(), 0.3f, 0.35f, 0.45f);
    strings.notes = Melody("F5:1 Ab5:1 C6:2 | G5:1 Eb5:1 C5:2 | Ab5:1 C6:1 F6:1.5 Eb6:.5 | D6:2 B5:2 |"
                           "C6:1 Ab5:1 Eb5:2 | Bb5:1 G5:1 Eb5:2 | F5:1 Ab5:1 Db6:2 | B5:2 D6:1 B5:1 |",
                           32, 0.8f);
    Append(strings.notes, Transposed(Melody(call, 64, 0.6f), 12));

    constexpr std::string_view kSirenBar = "G5:.5 Ab5 G5 Ab5 G5 Ab5 G5 Ab5 |";
    Track& siren = song.AddTrack(Glockenspiel(), 0.16f, 0.5f, 0.35f);
    siren.echo = 0.2f;
    // One bar each at 0 and 64, then four bars in a row that fill the last section, louder.
    for (const double beat : {0.0, 64.0, 96.0, 100.0, 104.0, 108.0})
        Append(siren.notes, Melody(kSirenBar, beat, beat < 96.0 ? 0.5f : 0.8f));

    Track& kick = song.AddTrack(KickDrum(1.2), 0.35f, 0.0f, 0.05f);
    kick.notes = Hits("X-------x-x-----", 0, 0.25, 28);

    Track& snare = song.AddTrack(SnareDrum(0.8), 0.48f, 0.05f, 0.2f);
    // 27 bars end at beat 108, which leaves the last bar to the fill below.
    snare.notes = Hits("----x-------x---", 0, 0.25, 27);
    Append(snare.notes, Hits("xoxoxoxoXxXxXXXX", 108, 0.25, 1));

    Track& hat = song.AddTrack(ClosedHat(), 0.35f, 0.3f, 0.1f);
    hat.notes = Hits("x-o-x-o-x-o-x-o-", 0, 0.25, 28);

    Track& taiko = song.AddTrack(TomDrum(0.35), 0.3f, -0.2f, 0.3f);
    // Eight steps of 0.5 make a 4-beat bar, so 8 repeats cover beats 32 to 64. The later lines add
    // 96 to 112, and 0 to 32 at a higher pitch.
    taiko.notes = Hits("X--x--x-", 32, 0.5, 8, 40);
    Append(taiko.notes, Hits("X--x--x-", 96, 0.5, 4, 40));
    Append(taiko.notes, Hits("x-x-x-x-", 0, 0.5, 8, 47));

    Track& timpani = song.AddTrack(TimpaniDrum(), 0.18f, 0.0f, 0.4f);
    timpani.notes = BassLine(turn, "R:.25", 2, 0.5f);
    // The factor is 0.3 at beat 96, 0.65 at 104 and about 0.99 on the last note at 111.75. It
    // assumes the 16 beats of `turn`.
    for (Note& note : timpani.notes)
        note.velocity *= static_cast<float>(0.3 + 0.7 * (note.beat - 96.0) / 16.0); // a roll that grows

    Track& cymbal = song.AddTrack(CrashCymbal(), 0.16f, -0.35f, 0.3f);
    for (const double beat : {0.0, 32.0, 64.0, 96.0})
        Append(cymbal.notes, Hits("X", beat, 1.0, 1));
    return song;
}

} // namespace soundgen
