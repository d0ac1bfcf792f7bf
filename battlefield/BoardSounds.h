/*
 * Keeps one sound instance pointer per entry of a single name list and plays, stops or queries
 * them by enumerator. The list macro expands into the enum and the count here, and into the id
 * table that Acquire walks, so the three stay in step and an enumerator's number is also its index
 * in the array. Acquire fills the array through a sound manager, and the playing calls reach it
 * through Get. Before Acquire and after Release the slots are null and those calls do nothing.
 */
#pragma once

#include <array>
#include <cstddef>

namespace Sexy {

class SoundInstance;
class SoundManager;

// The Board's own sound instances, one for each resource id SOUND_<name> of this list, acquired
// in this order. A new Board sound is added here.
#define BOARD_SOUND_LIST(SOUND)                                                                                        \
    SOUND(DEATH1)                                                                                                      \
    SOUND(DEATH2)                                                                                                      \
    SOUND(DEATH3)                                                                                                      \
    SOUND(SHOOT_SIMPLE1)                                                                                               \
    SOUND(SHOOT_SIMPLE2)                                                                                               \
    SOUND(SHOOT_SIMPLE3)                                                                                               \
    SOUND(SHOOT_GROUND1)                                                                                               \
    SOUND(SHOOT_GROUND2)                                                                                               \
    SOUND(SHOOT_GROUND3)                                                                                               \
    SOUND(SHOOT_AIR1)                                                                                                  \
    SOUND(SHOOT_AIR2)                                                                                                  \
    SOUND(SHOOT_AIR3)                                                                                                  \
    SOUND(SHOOT_BRAKE1)                                                                                                \
    SOUND(SHOOT_BRAKE2)                                                                                                \
    SOUND(SHOOT_BRAKE3)                                                                                                \
    SOUND(GAMEOVER)                                                                                                    \
    SOUND(BEGIN_WAVE)                                                                                                  \
    SOUND(BONUS_ENDING)                                                                                                \
    SOUND(SPEED_UP_HERO)                                                                                               \
    SOUND(SPEED_UP_TOWERS)                                                                                             \
    SOUND(SPEED_UP_TOWERS_ENDING)                                                                                      \
    SOUND(STRENGTH_UP_TOWERS)                                                                                          \
    SOUND(STRENGTH_UP_TOWERS_ENDING)                                                                                   \
    SOUND(WIN)                                                                                                         \
    SOUND(BUILD_BEGIN)                                                                                                 \
    SOUND(BUILD_END)                                                                                                   \
    SOUND(SLOWDOWN)                                                                                                    \
    SOUND(TIMER)                                                                                                       \
    SOUND(FEATURE_SUN)                                                                                                 \
    SOUND(FEATURE_KNIGHT_FIGHT)

// Numbered from 0 in list order: DEATH1 is 0, SHOOT_SIMPLE1 is 3. The entries of a numbered run
// must stay next to each other and ascending, since NthSound only adds to the first one's number:
// NthSound(DEATH1, 2) is DEATH3, while a k of 3 would give SHOOT_SIMPLE1.
enum class BoardSound : int {
#define BOARD_SOUND_SLOT(name) name,
    BOARD_SOUND_LIST(BOARD_SOUND_SLOT)
#undef BOARD_SOUND_SLOT
};

// Each entry adds one to the leading 0, so the list's 30 names give 0 +1 +1 ... = 30 at compile
// time.
#define BOARD_SOUND_COUNT_ONE(name) +1
inline constexpr size_t kBoardSoundCount = 0 BOARD_SOUND_LIST(BOARD_SOUND_COUNT_ONE);
#undef BOARD_SOUND_COUNT_ONE

// The k-th of a numbered run such as DEATH1..DEATH3.
constexpr BoardSound NthSound(BoardSound first, int k) { return static_cast<BoardSound>(static_cast<int>(first) + k); }

// One instance per sound of the list; an instance the sound manager did not make is null and
// plays nothing.
class BoardSounds {
public:
    BoardSounds() = default;
    // A copy would hold the same pointers, and both destructors would release them.
    BoardSounds(const BoardSounds&) = delete;
    BoardSounds& operator=(const BoardSounds&) = delete;
    ~BoardSounds() { Release(); }

    // Releases what it holds first, so it can be called again. The ids are read at the moment of
    // the call: one that is still 0 leaves its slot null until the next Acquire. A null manager
    // leaves the whole set empty.
    void Acquire(SoundManager* manager);
    // Nulls each slot after releasing it, so a second call, or the destructor after it, finds
    // nothing to release.
    void Release();
    void Play(BoardSound sound, bool looping = false) const;
    // Calls the instance's Stop only while it is playing.
    void Stop(BoardSound sound) const;
    bool IsPlaying(BoardSound sound) const;
    // Does not check the range: sound must be an enumerator of the list. The result may be null,
    // and it stays owned by this object, so it must not be kept past Release or the next Acquire.
    SoundInstance* Get(BoardSound sound) const { return instances[static_cast<size_t>(sound)]; }

private:
    // Null from the start, so that Release, which Acquire and the destructor both run, never meets
    // an unset pointer.
    std::array<SoundInstance*, kBoardSoundCount> instances = {};
};

} // namespace Sexy
