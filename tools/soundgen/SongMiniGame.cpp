/*
 * Builds the 32-bar mini-game song from four eight-bar sections. Bass, chords and pizzicato are
 * worked out from the chord progressions, the melodies are written as text, and the percussion
 * repeats step patterns. All parts are placed by absolute beat, so a changed section length has to
 * be carried through to every later start beat and repeat count.
 */
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Songs.h"

namespace soundgen {

// F major with a shuffle: an oom-pah bass and marimba, a chiptune lead, woodblock and claps.
Song MiniGameSong()
{
    Song song;
    song.name = "minigame";
    song.bpm = 132.0;
    song.bars = 32;
    song.swing = 0.16;
    song.room = {0.55, 0.5, 1.0};
    song.reverbLevel = 0.7f;
    song.echoBeats = 0.5;
    song.echoFeedback = 0.25f;

    const auto partA = Progression("F C Dm Bb F C Bb:2 C:2 F", 0);
    const auto partB = Progression("Bb C Am Dm Gm C F C7", 32);
    const auto reprise = Progression("F C Dm Bb F C Bb:2 C:2 F", 64);
    const auto partC = Progression("Dm Bb F C Dm Bb Gm C7", 96);
    const auto all = Joined({partA, partB, reprise, partC});

    Track& bass = song.AddTrack(PluckBass(), 0.25f, 0.0f, 0.05f);
    bass.notes = BassLine(all, "R:1 r:1 L:1 r:1", 2, 0.85f);

    Track& chords = song.AddTrack(Marimba(), 0.3f, -0.3f, 0.25f);
    // One-beat steps put the chords on the second and fourth beats, exactly in the rests that the
    // bass pattern leaves.
    chords.notes = Stabs(all, "-x-x", 1.0, 60, 3, 0.5, 0.6f);

    const std::string_view tune = "C5:.5 F5:.5 A5:.5 F5:.5 C6:1 A5:1 | G5:.5 E5:.5 C5:.5 E5:.5 G5:2 |"
                                  "A5:.5 F5:.5 D5:.5 F5:.5 A5:1 D6:1 | Bb5:1 A5:.5 G5:.5 F5:2 |"
                                  "A5:.5 A5:.5 C6:1 A5:.5 A5:.5 F5:1 | G5:.5 G5:.5 Bb5:1 G5:.5 E5:.5 C5:1 |"
                                  "D5:.5 F5:.5 Bb5:1 C5:.5 E5:.5 G5:1 | F5:1 C5:1 F5:1 r:1 |";
    Track& lead = song.AddTrack(ChipLead(), 0.28f, 0.15f, 0.2f);
    lead.echo = 0.15f;
    lead.legato = 0.8;
    lead.notes = Melody(tune, 0, 0.8f);
    Append(lead.notes, Melody(tune, 64, 0.8f));
    // The lead plays two beats and then rests for six, from 98 to 104 and from 106 to 112. The
    // marimba's answers at 102 and 110 fall into those gaps, so the rests in both strings must
    // change together.
    Append(lead.notes, Melody("D5:.5 F5:.5 A5:.5 D6:.5 r:2 | r:4 | C5:.5 F5:.5 A5:.5 C6:.5 r:2 | r:4 |"
                              "F5:1 A5:1 D6:1 A5:1 | Bb5:1 D6:1 F6:1 D6:1 | G5:.5 A5:.5 Bb5:.5 C6:.5 D6:1 Bb5:1 |"
                              "C6:1 Bb5:1 G5:1 E5:1 |",
                              96, 0.8f));

    const auto song2 =
        Melody("D6:1.5 C6:.5 Bb5:1 F5:1 | E5:1.5 G5:.5 C6:2 | C6:1 A5:1 E5:1 A5:1 | F5:1.5 E5:.5 D5:2 |"
               "Bb5:1 D6:1 G5:1 Bb5:1 | C6:1 Bb5:.5 A5:.5 G5:2 | A5:1 C6:1 F6:1 C6:1 | Bb5:1 G5:1 E5:1 C5:1 |",
               32, 0.85f);
    Track& marimba = song.AddTrack(Marimba(), 0.3f, 0.25f, 0.3f);
    // This is a copy, so the answers appended next stay out of song2, which the glockenspiel
    // doubles an octave higher.
    marimba.notes = song2;
    Append(marimba.notes, Melody("r:4 | r:2 D6:.5 Bb5:.5 F5:.5 D5:.5 | r:4 | r:2 C6:.5 G5:.5 E5:.5 C5:.5 |", 96, 0.9f));

    Track& glockenspiel = song.AddTrack(Glockenspiel(), 0.14f, 0.4f, 0.4f);
    glockenspiel.notes = Transposed(song2, 12, 0.8f);

    Track& pizzicato = song.AddTrack(Pizzicato(), 0.7f, -0.45f, 0.3f);
    pizzicato.notes = Arpeggio(partC, "0 1 2 1", 0.5, 60, 0.6f);

    Track& kick = song.AddTrack(KickDrum(0.8), 0.5f, 0.0f, 0.05f);
    kick.notes = Hits("x-------x-------", 0, 0.25, 32);

    Track& clap = song.AddTrack(HandClap(), 0.5f, 0.1f, 0.3f);
    // Sixteen quarter-beat steps fill a bar. Steps 4 and 12 are the second and fourth beats,
    // between the kicks on steps 0 and 8, and 32 rounds last the whole song.
    clap.notes = Hits("----x-------x---", 0, 0.25, 32);

    Track& shaker = song.AddTrack(ShakerEgg(), 0.18f, 0.35f, 0.15f);
    shaker.notes = Hits("oxoxoxox", 0, 0.5, 32);

    Track& wood = song.AddTrack(WoodBlock(), 0.22f, -0.4f, 0.2f);
    wood.notes = Hits("--x--x----x--x--", 32, 0.25, 8, 81);
    // The extra stroke on step 15 falls 3.75 beats into the bar and leads into the next one.
    Append(wood.notes, Hits("--x--x----x--x-x", 96, 0.25, 8, 76));

    Track& cymbal = song.AddTrack(OpenHat(), 0.14f, 0.3f, 0.2f);
    for (const double beat : {0.0, 32.0, 64.0, 96.0})
        Append(cymbal.notes, Hits("x", beat, 1.0, 1));
    return song;
}

} // namespace soundgen
