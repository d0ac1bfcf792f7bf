// Waves: their timers, the monsters of a pack, the barometer of the wave's mix, the early
// start from the HUD clock and the money and score at a wave's end.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/MusicInterface.h"

#include <algorithm>

namespace Sexy {

namespace {

// Lead time, in the same tick units as the wave timers, between the warning sound and the wave
// itself.
constexpr uint32_t kWarningBeforeWave = 2000;
constexpr int32_t kMoneyCap = 100000;

} // namespace

bool Board::IsVillagerWave(int waveIndex) const
{
    const LevelRecord* level = GetCurrentLevel();
    return level != nullptr &&
           std::find(level->villagerWaves.begin(), level->villagerWaves.end(), waveIndex) != level->villagerWaves.end();
}

// Runs the timers between waves and only raises request flags; nothing is spawned here. A tick
// field of 0 means that its timer is not running. While any monster is left, the method returns
// before looking at a timer.
void Board::UpdateWaveTiming()
{
    const LevelRecord* level = GetCurrentLevel();
    if (!monsters.empty() || levelIntro || level == nullptr)
        return;

    if (villagerArrivalTick != 0) {
        if (TimerRunOut(nowTick, villagerArrivalTick, static_cast<uint32_t>(level->firstGroupDelay))) {
            villagerGroupRequested = 1;
            villagerArrivalTick = 0;
        }
    } else if (villagerCheckTick != 0) {
        if (TimerRunOut(nowTick, villagerCheckTick, static_cast<uint32_t>(level->shortDelay))) {
            // A villager wave asks for its group and leaves nextWaveTick as it was. Any other wave
            // restarts the pause from now, so the time spent on this check is added to the wait.
            if (IsVillagerWave(currentWaveIndex))
                villagerGroupRequested = 1;
            else
                nextWaveTick = nowTick + static_cast<uint32_t>(level->wavePause);
            villagerCheckTick = 0;
        }
    }

    uint32_t* timer = nullptr;
    uint32_t duration = 0;
    if (firstWaveTick != 0) {
        timer = &firstWaveTick;
        duration = static_cast<uint32_t>(level->firstWaveDelay);
    } else if (nextWaveTick != 0) {
        timer = &nextWaveTick;
        duration = static_cast<uint32_t>(level->wavePause);
    }
    if (timer == nullptr)
        return;
    // The first test keeps the unsigned subtraction from wrapping when the delay is 2000 or less;
    // such a wave gets no warning. With a delay of 20000 the warning falls due at 18000. The flag
    // stops it from repeating on later updates, until CreateWaveMonsters clears it.
    if (duration > kWarningBeforeWave && TimerRunOut(nowTick, *timer, duration - kWarningBeforeWave) &&
        !beginWaveSoundPlayed) {
        sounds.Stop(BoardSound::TIMER);
        sounds.Play(BoardSound::BEGIN_WAVE);
        beginWaveSoundPlayed = 1;
    }
    if (TimerRunOut(nowTick, *timer, duration)) {
        *timer = 0;
        spawnWaveRequested = 1;
    }
}

void Board::StartWaveEarly()
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    const auto column = [](int32_t value) { return static_cast<uint32_t>(value); };
    // Jumps straight to the new mix, where SmoothWaveCounter would move one step per call.
    waveMixShown = ComputeWaveMix();
    if (firstWaveTick != 0)
        firstWaveTick = villagerArrivalTick != 0 ? nowTick - column(level->firstGroupDelay)
                                                 : nowTick + column(level->firstWaveDelay);
    else if (nextWaveTick != 0)
        nextWaveTick =
            villagerCheckTick != 0 ? nowTick - column(level->shortDelay) : nowTick + column(level->wavePause);

    if (villagerArrivalTick != 0) {
        villagerArrivalTick = nowTick + column(level->firstGroupDelay);
    } else if (villagerCheckTick != 0) {
        // The order matters: for a wave without villagers, the nextWaveTick set above is
        // overwritten here.
        villagerCheckTick = nowTick + column(level->shortDelay);
        if (!IsVillagerWave(currentWaveIndex))
            nextWaveTick = nowTick + column(level->wavePause);
    }
}

void Board::CreateWaveMonsters()
{
    const MonsterPack* pack = GetCurrentPack();
    if (currentWaveIndex >= GetWaveCount())
        return;
    int fastCounter = 0;
    bool first = true;
    if (pack != nullptr) {
        ForEachPackEntry(*pack, [&](const PackEntry& entry, const MonsterType& type) {
            for (int k = 0; k < entry.count; ++k) {
                // The serial counter goes back to 0 before each Init until one succeeds, so failed
                // attempts at the start leave no gap.
                if (first)
                    monsterSerialCounter = 0;
                Monster monster;
                monster.monsterType = &type;
                // A monster whose Init fails is dropped without a retry. fastCounter is shared by
                // the whole wave.
                if (!monster.Init(*this, fastCounter))
                    continue;
                // Only the first monster that initialises is put on the road and counted as
                // released here. It also rearms the warning sound for the next wave.
                if (first) {
                    monster.roadIndex = 0;
                    ++releasedMonsterCount;
                    beginWaveSoundPlayed = 0;
                    first = false;
                }
                monster.animTick = nowTick;
                monsters.push_back(std::move(monster));
            }
        });
    }
    lastReleaseTick = nowTick;
    // A wave that yields no monster would wait for a removal that never comes.
    if (monsters.empty())
        CheckWaveEnd();
}

// Returns the ground share of the wave in tenths, 0 to 10, and also sets the kill bonus fields.
// Past the last wave it returns 0 and leaves those fields alone.
int Board::ComputeWaveMix()
{
    const MonsterPack* pack = GetCurrentPack();
    if (currentWaveIndex >= GetWaveCount())
        return 0;
    int air = 0;
    int ground = 0;
    if (pack != nullptr) {
        ForEachPackEntry(*pack, [&](const PackEntry& entry, const MonsterType& type) {
            (type.flying ? air : ground) += entry.count;
        });
    }
    const int total = air + ground;
    const int packMoney = pack != nullptr ? pack->money : 0;
    if (total <= 0) {
        waveKillBonus = 0;
        waveKillBonusRest = packMoney;
        return 0;
    }
    // Integer division: 100 money over 8 monsters gives 12 each, and the remaining 4 are paid by
    // CheckWaveEnd.
    waveKillBonus = packMoney / total;
    waveKillBonusRest = packMoney - total * waveKillBonus;
    // Truncates: 3 ground and 5 air give 3 / 0.8 = 3.75, so 3. The corrections below keep a small
    // minority visible: 1 ground among 20 gives 0.5, cut to 0, then raised to 1.
    int mix = static_cast<int>(static_cast<float>(ground) / (static_cast<float>(total) / 10.0f));
    if (mix == 10 && air > 0)
        mix = 9;
    if (mix == 0 && ground > 0)
        mix = 1;
    return mix;
}

void Board::SmoothWaveCounter()
{
    if (villagerCheckTick == 0 && villagerArrivalTick == 0 && roadPreviewIndex == 0)
        return;
    waveMixTarget = ComputeWaveMix();
    if (waveMixShown < waveMixTarget)
        ++waveMixShown;
    else if (waveMixShown > waveMixTarget)
        --waveMixShown;
}

bool Board::CheckWaveEnd()
{
    waveHasBoss = 0;
    waveHasFast = 0;
    alarmMusicTick = 0;
    MusicInterface* music = app->musicInterface;
    if (music != nullptr && music->IsSongPlaying(1)) {
        music->FadeSongOut(1, true, 0.004);
        music->FadeSongIn(0, -1, 0.002);
    }

    if (villageHitThisWave)
        villageHitThisWave = 0;
    else
        score += app->scoreValues[0];

    // Must come before the index moves on, since the rest belongs to the wave just finished. The
    // snapshot is also taken with the old index and before money is capped.
    money += waveKillBonusRest;
    SnapshotForRestartWave();
    currentWaveIndex += 1;

    OfferHint(10, "HELP_FIRST_WAVE_END");
    if (currentWaveIndex == 5)
        OfferHint(12, "HELP_FIRST_FIVE_WAVE_END");

    money = std::min(money, kMoneyCap);

    if (currentWaveIndex < GetWaveCount()) {
        // Both timers start together; UpdateWaveTiming may restart this one once the villager
        // check runs out.
        nextWaveTick = nowTick;
        villagerCheckTick = nowTick;
        return true;
    }

    app->ClearDisplayCursorImage(0);
    app->ClearDisplayCursorImage(1);
    restartCounter = app->restartAllowance;
    sounds.Stop(BoardSound::SPEED_UP_HERO);
    sounds.Stop(BoardSound::TIMER);
    timedBonuses[TIMED_SPEED_UP_HERO].value = 0;
    timedBonuses[TIMED_TIME_STOP].value = 0;
    if (tutorialMode) {
        levelWonTick = nowTick;
        if (music != nullptr)
            music->FadeSongOut(0, true, 0.004);
        sounds.Play(BoardSound::WIN);
        return true;
    }
    clickPending = 0;
    // A level already lost must not be marked as won too.
    if (!gameOver && levelLostTick == 0) {
        levelWonTick = nowTick;
        if (music != nullptr)
            music->FadeSongOut(0, true, 0.004);
        if (angels.empty())
            sounds.Play(BoardSound::WIN);
    }
    return true;
}

} // namespace Sexy
