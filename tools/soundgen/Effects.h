#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Tower shots, one of three variants (1..3) each; all at most 0.3 s.
Signal ShootSimple(int variant);
Signal ShootGround(int variant);
Signal ShootAir(int variant);
Signal ShootBrake(int variant);

// Menus and the HUD.
Signal Click1();
Signal Click2();
Signal Alarm();
Signal Sell();
Signal Take();

// Monsters and villagers.
Signal Death(int variant);
Signal Help();
Signal Kill();

// Map features.
Signal FeatureDragon();
Signal FeatureGun();
Signal FeatureKnight();
Signal FeatureKnightDead();
Signal FeatureKnightFight();
Signal FeatureScare();
Signal FeatureSun();

// Bonuses; SpeedUpHero and Timer are loops.
Signal BonusCome();
Signal BonusDrop();
Signal BonusDropInInventory();
Signal BonusEnding();
Signal Slowdown();
Signal SlowdownEnd();
Signal SpeedUpHero();
Signal SpeedUpTowers();
Signal SpeedUpTowersEnding();
Signal StrengthUpTowers();
Signal StrengthUpTowersEnding();
Signal Storm();
Signal Timer();

// Waves, building and the end of a level.
Signal BeginWave();
Signal BuildBegin();
Signal BuildEnd();
Signal GameOver();
Signal Win();
Signal Win2();

} // namespace soundgen
