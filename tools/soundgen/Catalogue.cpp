#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Song.h"
#include "tools/soundgen/Songs.h"

#include <cctype>

namespace soundgen {

namespace {

using Ending = Piece::Ending;

Piece Effect(const std::string& id, std::function<Signal()> make, float peak, Ending ending = Ending::OneShot)
{
    return Piece{SoundPath(id), std::move(make), ending, peak, 0.5f};
}

Piece Music(const std::string& file, std::function<Song()> compose)
{
    return Piece{"media/music/" + file, [compose] { return RenderSong(compose()); }, Ending::Loop, 0.84f, 0.45f};
}

} // namespace

std::string SoundPath(const std::string& id)
{
    std::string name = id.starts_with("SOUND_") ? id.substr(6) : id;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "media/sounds/" + name + ".ogg";
}

std::vector<Piece> Catalogue()
{
    std::vector<Piece> pieces = {
        // Songs first: they take longest, so the pool starts them at once.
        Music("main_theme.ogg", MainThemeSong),
        Music("music.ogg", LevelSong),
        Music("monstas_come.ogg", AlarmSong),
        Music("minigame.ogg", MiniGameSong),

        Effect("SOUND_ALARM", Alarm, 0.55f),
        Effect("SOUND_BEGIN_WAVE", BeginWave, 0.8f),
        Effect("SOUND_BONUS_COME", BonusCome, 0.6f),
        Effect("SOUND_BONUS_DROP", BonusDrop, 0.55f),
        Effect("SOUND_BONUS_DROP_IN_INVENTORY", BonusDropInInventory, 0.6f),
        Effect("SOUND_BONUS_ENDING", BonusEnding, 0.5f),
        Effect("SOUND_BUILD_BEGIN", BuildBegin, 0.6f),
        Effect("SOUND_BUILD_END", BuildEnd, 0.6f),
        Effect("SOUND_CLICK1", Click1, 0.45f),
        Effect("SOUND_CLICK2", Click2, 0.5f),
        Effect(
            "SOUND_DEATH1", [] { return Death(1); }, 0.6f),
        Effect(
            "SOUND_DEATH2", [] { return Death(2); }, 0.6f),
        Effect(
            "SOUND_DEATH3", [] { return Death(3); }, 0.6f),
        Effect("SOUND_FEATURE_DRAGON", FeatureDragon, 0.85f),
        Effect("SOUND_FEATURE_GUN", FeatureGun, 0.85f),
        Effect("SOUND_FEATURE_KNIGHT", FeatureKnight, 0.7f),
        Effect("SOUND_FEATURE_KNIGHT_DEAD", FeatureKnightDead, 0.7f),
        Effect("SOUND_FEATURE_KNIGHT_FIGHT", FeatureKnightFight, 0.6f),
        Effect("SOUND_FEATURE_SCARE", FeatureScare, 0.75f),
        Effect("SOUND_FEATURE_SUN", FeatureSun, 0.5f),
        Effect("SOUND_GAMEOVER", GameOver, 0.75f),
        Effect("SOUND_HELP", Help, 0.65f),
        Effect("SOUND_KILL", Kill, 0.7f),
        Effect("SOUND_SELL", Sell, 0.6f),
        Effect(
            "SOUND_SHOOT_AIR1", [] { return ShootAir(1); }, 0.45f),
        Effect(
            "SOUND_SHOOT_AIR2", [] { return ShootAir(2); }, 0.45f),
        Effect(
            "SOUND_SHOOT_AIR3", [] { return ShootAir(3); }, 0.45f),
        Effect(
            "SOUND_SHOOT_BRAKE1", [] { return ShootBrake(1); }, 0.45f),
        Effect(
            "SOUND_SHOOT_BRAKE2", [] { return ShootBrake(2); }, 0.45f),
        Effect(
            "SOUND_SHOOT_BRAKE3", [] { return ShootBrake(3); }, 0.45f),
        Effect(
            "SOUND_SHOOT_GROUND1", [] { return ShootGround(1); }, 0.6f),
        Effect(
            "SOUND_SHOOT_GROUND2", [] { return ShootGround(2); }, 0.6f),
        Effect(
            "SOUND_SHOOT_GROUND3", [] { return ShootGround(3); }, 0.6f),
        Effect(
            "SOUND_SHOOT_SIMPLE1", [] { return ShootSimple(1); }, 0.5f),
        Effect(
            "SOUND_SHOOT_SIMPLE2", [] { return ShootSimple(2); }, 0.5f),
        Effect(
            "SOUND_SHOOT_SIMPLE3", [] { return ShootSimple(3); }, 0.5f),
        Effect("SOUND_SLOWDOWN", Slowdown, 0.6f),
        Effect("SOUND_SLOWDOWN_END", SlowdownEnd, 0.55f),
        Effect("SOUND_SPEED_UP_HERO", SpeedUpHero, 0.5f, Ending::Loop),
        Effect("SOUND_SPEED_UP_TOWERS", SpeedUpTowers, 0.6f),
        Effect("SOUND_SPEED_UP_TOWERS_ENDING", SpeedUpTowersEnding, 0.5f),
        Effect("SOUND_STORM", Storm, 0.78f),
        Effect("SOUND_STRENGTH_UP_TOWERS", StrengthUpTowers, 0.7f),
        Effect("SOUND_STRENGTH_UP_TOWERS_ENDING", StrengthUpTowersEnding, 0.55f),
        Effect("SOUND_TAKE", Take, 0.55f),
        Effect("SOUND_TIMER", Timer, 0.45f, Ending::Loop),
        Effect("SOUND_WIN", Win, 0.8f),
        Effect("SOUND_WIN2", Win2, 0.7f),
    };
    return pieces;
}

Signal Finish(const Piece& piece)
{
    Signal signal = piece.make();
    if (piece.ending == Ending::OneShot)
        FadeEdges(signal, 0.001, 0.012);
    NormalizePeak(signal, piece.peak);
    return signal;
}

} // namespace soundgen
