/*
 * Pairs every output file with a recipe and turns one recipe into finished samples. Catalogue only
 * stores callables, so nothing is synthesised until Finish calls make. The loudness field then
 * picks the path: 0.0 marks a song, which is scaled to its peak alone, and another value is an
 * effect's target level, with the peak as a ceiling. Effect and Music fill Piece by position, so a
 * change to the order of its fields must be repeated in both.
 */
#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Song.h"
#include "tools/soundgen/Songs.h"

#include <cctype>

namespace soundgen {

namespace {

using Ending = Piece::Ending;

// Effects of one kind play at one level: shots, which come in volleys, lowest; the sounds that
// tell of a turn in the game loudest.
enum class Kind { Shot, Interface, Creature, Bonus, Event, Background };

// Every level is below zero, and must stay so: Finish takes 0.0 to mean that there is no loudness
// target.
double LoudnessOf(Kind kind)
{
    switch (kind) {
    case Kind::Shot:
        return -23.0;
    case Kind::Interface:
        return -21.0;
    case Kind::Creature:
    case Kind::Bonus:
        return -19.0;
    case Kind::Event:
        return -16.0;
    case Kind::Background:
        return -24.0;
    }
    // Reached only by a value outside the enumerators; it is the middle of the range, between -24
    // and -16.
    return -20.0;
}

// A looping effect has to pass Ending::Loop itself. With the default, Finish would trim its tail
// and fade its edges, and the seam would be heard at each repeat.
Piece Effect(const std::string& id, std::function<Signal()> make, Kind kind, Ending ending = Ending::OneShot)
{
    return Piece{SoundPath(id), std::move(make), ending, 0.9f, 0.5f, LoudnessOf(kind)};
}

// Unlike the id given to Effect, the file name is used as it is, so it needs its extension and the
// right case.
Piece Music(const std::string& file, std::function<Song()> compose)
{
    // The composer is captured by value because the lambda outlives this call. Composing and
    // rendering both wait until make runs.
    return Piece{"media/music/" + file, [compose] { return RenderSong(compose()); }, Ending::Loop, 0.84f, 0.45f, 0.0};
}

} // namespace

std::string SoundPath(const std::string& id)
{
    // Six is the length of the prefix. An id without it is kept whole, so "CLICK1" and
    // "SOUND_CLICK1" give the same file.
    std::string name = id.starts_with("SOUND_") ? id.substr(6) : id;
    // The inner cast matters: tolower is undefined for negative values other than EOF, and a plain
    // char may be negative.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "media/sounds/" + name + ".ogg";
}

// Sounds with variants are wrapped in lambdas because make takes no arguments; the others are
// passed by name. A new id needs one line here, with the kind that sets its level.
std::vector<Piece> Catalogue()
{
    std::vector<Piece> pieces = {
        // Songs first: they take longest, so the pool starts them at once.
        Music("main_theme.ogg", MainThemeSong),
        Music("music.ogg", LevelSong),
        Music("monstas_come.ogg", AlarmSong),
        Music("minigame.ogg", MiniGameSong),

        Effect("SOUND_ALARM", Alarm, Kind::Event),
        Effect("SOUND_BEGIN_WAVE", BeginWave, Kind::Event),
        Effect("SOUND_BONUS_COME", BonusCome, Kind::Bonus),
        Effect("SOUND_BONUS_DROP", BonusDrop, Kind::Bonus),
        Effect("SOUND_BONUS_DROP_IN_INVENTORY", BonusDropInInventory, Kind::Bonus),
        Effect("SOUND_BONUS_ENDING", BonusEnding, Kind::Bonus),
        Effect("SOUND_BUILD_BEGIN", BuildBegin, Kind::Bonus),
        Effect("SOUND_BUILD_END", BuildEnd, Kind::Bonus),
        Effect("SOUND_CLICK1", Click1, Kind::Interface),
        Effect("SOUND_CLICK2", Click2, Kind::Interface),
        Effect(
            "SOUND_DEATH1", [] { return Death(1); }, Kind::Creature),
        Effect(
            "SOUND_DEATH2", [] { return Death(2); }, Kind::Creature),
        Effect(
            "SOUND_DEATH3", [] { return Death(3); }, Kind::Creature),
        Effect("SOUND_FEATURE_DRAGON", FeatureDragon, Kind::Event),
        Effect("SOUND_FEATURE_GUN", FeatureGun, Kind::Event),
        Effect("SOUND_FEATURE_KNIGHT", FeatureKnight, Kind::Event),
        Effect("SOUND_FEATURE_KNIGHT_DEAD", FeatureKnightDead, Kind::Creature),
        Effect("SOUND_FEATURE_KNIGHT_FIGHT", FeatureKnightFight, Kind::Shot),
        Effect("SOUND_FEATURE_SCARE", FeatureScare, Kind::Event),
        Effect("SOUND_FEATURE_SUN", FeatureSun, Kind::Shot),
        Effect("SOUND_GAMEOVER", GameOver, Kind::Event),
        Effect("SOUND_HELP", Help, Kind::Creature),
        Effect("SOUND_KILL", Kill, Kind::Creature),
        Effect("SOUND_SELL", Sell, Kind::Interface),
        Effect(
            "SOUND_SHOOT_AIR1", [] { return ShootAir(1); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_AIR2", [] { return ShootAir(2); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_AIR3", [] { return ShootAir(3); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_BRAKE1", [] { return ShootBrake(1); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_BRAKE2", [] { return ShootBrake(2); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_BRAKE3", [] { return ShootBrake(3); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_GROUND1", [] { return ShootGround(1); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_GROUND2", [] { return ShootGround(2); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_GROUND3", [] { return ShootGround(3); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_SIMPLE1", [] { return ShootSimple(1); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_SIMPLE2", [] { return ShootSimple(2); }, Kind::Shot),
        Effect(
            "SOUND_SHOOT_SIMPLE3", [] { return ShootSimple(3); }, Kind::Shot),
        Effect("SOUND_SLOWDOWN", Slowdown, Kind::Bonus),
        Effect("SOUND_SLOWDOWN_END", SlowdownEnd, Kind::Bonus),
        Effect("SOUND_SPEED_UP_HERO", SpeedUpHero, Kind::Background, Ending::Loop),
        Effect("SOUND_SPEED_UP_TOWERS", SpeedUpTowers, Kind::Bonus),
        Effect("SOUND_SPEED_UP_TOWERS_ENDING", SpeedUpTowersEnding, Kind::Bonus),
        Effect("SOUND_STORM", Storm, Kind::Bonus),
        Effect("SOUND_STRENGTH_UP_TOWERS", StrengthUpTowers, Kind::Bonus),
        Effect("SOUND_STRENGTH_UP_TOWERS_ENDING", StrengthUpTowersEnding, Kind::Bonus),
        Effect("SOUND_TAKE", Take, Kind::Interface),
        Effect("SOUND_TIMER", Timer, Kind::Background, Ending::Loop),
        Effect("SOUND_WIN", Win, Kind::Event),
        Effect("SOUND_WIN2", Win2, Kind::Event),
    };
    return pieces;
}

Signal Finish(const Piece& piece)
{
    // The costly synthesis happens here, in the caller's thread; the steps after it change this
    // signal in place.
    Signal signal = piece.make();
    // An exact comparison works because Music stores the literal 0.0 and nothing computes it.
    // Songs leave here, before trimming and fading, so their loop points stay intact.
    if (piece.loudness == 0.0) {
        NormalizePeak(signal, piece.peak);
        return signal;
    }
    // Levelling comes before trimming because the trim threshold is a fixed amplitude: 0.003 is
    // about -50.5 dBFS. Measured on the raw signal, it would cut a quiet effect too early.
    NormalizeLoudness(signal, piece.loudness, piece.peak);
    if (piece.ending == Ending::OneShot) {
        // What stays under -50 dBFS is not heard; a one-shot ends soon after it gets there.
        TrimTail(signal, 0.003f, 0.06, 0.1);
        // Fading comes last, since the trim makes a new end that may not lie at zero and would
        // click.
        FadeEdges(signal, 0.001, 0.012);
    }
    return signal;
}

} // namespace soundgen
