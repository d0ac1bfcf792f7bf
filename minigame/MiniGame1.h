#pragma once

#include "battlefield/Hero.h"
#include "battlefield/Monster.h"
#include "battlefield/SpriteCaches.h"
#include "framework/ButtonListener.h"
#include "framework/Widget.h"
#include "services/PathFinder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class GameApp;
class Graphics;
class Image;

// One roaming monster as the drawing pass finds it, rebuilt every update.
struct MonsterDrawEntry {
    int32_t cell = 0;
    float x = 0;
    float y = 0;
    int32_t frame = 0; // direction block included
    uint8_t mirrored = 0;
    int32_t unused = 0;
};

struct MiniGameDeathEffect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t frame = 0;
};

// The timed bonus game between two levels: the player leads a chain of figures with the mouse,
// collecting bonuses and villagers and bringing them home past roaming monsters. It lies over
// the battlefield, which stands still while it runs.
class MiniGame1 : public Widget, public ButtonListener {
public:
    static constexpr int kMonsterReleaseDelay = 3000; // ms after the get-ready dialog
    static constexpr int kLeaderRetargetInterval = 100;
    static constexpr int kEndTestInterval = 99; // updates
    static constexpr int kStandingFrame = 161;
    static constexpr int kChainFramesPerDirection = 19;

    explicit MiniGame1(GameApp* app);
    ~MiniGame1() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseMove(int x, int y) override;

    // Puts the system pointer on the chain's leader, so that the chain does not jump off at once.
    void MoveCursorToLeader();
    // Opens the end dialog; later calls do nothing.
    void End();
    // A pause or the menu begins: the clock time is kept until the play resumes. A pause that
    // begins while another holds the clock changes nothing.
    void HoldClock(uint32_t now);

    int32_t halfCell = 12;
    uint8_t paused = 0;
    int32_t elapsedAtPause = 0;   // ms of clock time when a pause or the menu began; 0 = none pending
    uint32_t monsterWaitTick = 0; // follows the tick while the get-ready dialog holds the monsters
    uint8_t monstersReleased = 0;
    int32_t bonusCycleLength = 0; // ms
    uint32_t bonusCycleStartTick = 0;
    uint8_t bonusVisible = 1; // blink state of the points markers
    uint32_t pauseStartTick = 0;
    int32_t peopleSaved = 0;
    float clockHandAngle = 0; // radians
    uint32_t clockStartTick = 0;
    float degreesToRadians = 0;
    std::vector<Monster> monsters;
    std::vector<MonsterDrawEntry> monsterDrawList;
    std::vector<int32_t> monsterCells; // 8 where a monster stands this update
    std::vector<int32_t> chainCells;   // 5 where a chain figure stands
    std::vector<Hero> chain;           // leader first
    float durationMs = 0;
    int32_t markerCountAtStart = 0;
    std::vector<int32_t> bonusesTaken; // kinds handed over at home, in order
    int32_t columns = 0;
    int32_t rows = 0;
    uint32_t lastLeaderMoveTick = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint32_t nowTick = 0;
    std::unique_ptr<PathGrid> pathGrid;
    uint32_t chainFrameTick = 0;
    std::vector<MiniGameDeathEffect> deathEffects;
    uint32_t deathEffectTick = 0;
    GameApp* app = nullptr;

private:
    // Set-up; false when the table failed and the application is shutting down.
    bool Setup();
    void InitMonster(Monster& monster, int cell) const;
    void PickMonsterDestination(Monster& monster);
    bool FindMonsterPath(Monster& monster, int startCell, int goalCell);
    static void ResetSegment(Hero& figure);

    void UpdateBonusCycle();
    void StrikeChain();
    void AnimateMonsters();
    void WalkMonsters();
    void MoveLeaderToMouse();
    void MoveChain();
    void PickUpAtLeader();
    bool IsSegmentLagging(size_t index) const;
    void TurnChain();
    void StepChainFrames();
    void StepDeathEffects();
    void UpdateClock();
    void RunEndTest();
    void AddDeathEffect(float x, float y);

    int CellAt(float x, float y) const;
    bool IsChainBlocked(int cell) const;
    bool OnMap(int cell) const;
    std::vector<int> MonsterAreaCells() const;
    const Image* MonsterImage(const Monster& monster) const;

    void DrawObjects(Graphics* g);
    void DrawMapObject(Graphics* g, int cell);
    void DrawMarkers(Graphics* g);
    void DeliverHome(int cell);
    void DrawChainSegment(Graphics* g, const Hero& figure);
    void DrawMonstersInCell(Graphics* g, int cell);
    void DrawSpots(Graphics* g);
    void DrawClock(Graphics* g);
    void DrawPauseOverlay(Graphics* g);
    void DrawShade(Graphics* g, float centreX, float centreY, float w, float h);

    ShadowCache shadeCache;

    bool ended = false;
};

} // namespace Sexy
