#pragma once

#include "battlefield/Bonus.h"
#include "battlefield/BoardGeometry.h"
#include "battlefield/BoardSounds.h"
#include "battlefield/CurveWalk.h"
#include "battlefield/Effects.h"
#include "battlefield/GlideLine.h"
#include "battlefield/GameplayTables.h"
#include "battlefield/Hero.h"
#include "battlefield/Monster.h"
#include "battlefield/Projectile.h"
#include "battlefield/PlatedBackground.h"
#include "battlefield/SpriteCaches.h"
#include "battlefield/TooltipBox.h"
#include "battlefield/Tower.h"
#include "battlefield/Villager.h"
#include "battlefield/Knight.h"
#include "battlefield/Dragon.h"
#include "framework/ButtonListener.h"
#include "framework/Transform2D.h"
#include "framework/Widget.h"
#include "services/DataTable.h"
#include "services/MapCodes.h"
#include "services/ParticleManager.h"
#include "services/PathFinder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class Dialog;
class GameApp;
class Graphics;
class Image;
class TutorialDialog;

enum BoardTransition : int32_t {
    TRANSITION_NONE = 0,
    TRANSITION_NEW_GAME = 1,
    TRANSITION_CONTINUE_GAME = 2,
    TRANSITION_CONTINUE_BETWEEN_LEVELS = 3,
    TRANSITION_SAVED_LEVEL = 4,
    TRANSITION_NEW_MONSTER_TYPE = 5,
    TRANSITION_FINAL_STORY = 6,
    TRANSITION_STORY_TO_CREDITS = 7,
    TRANSITION_GAME_END = 8,
};

// A timer that has run out: more than `duration` ms since `start`, in unsigned 32-bit time, so
// a start set into the future counts as run out.
inline bool TimerRunOut(uint32_t now, uint32_t start, uint32_t duration) { return now - start > duration; }

// The battlefield: one widget holding a level's whole state. Its clock is nowTick, read once
// per update; every timer is a tick stamp of that clock, 0 meaning not running.
class Board : public Widget, public ButtonListener {
public:
    explicit Board(GameApp* app);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // ---- Framework overrides (schedule) ----

    void Update() override;
    void UpdateSmooth(float frameFraction) override;
    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int clickCount) override;
    void OnMouseUp(int x, int y, int clickCount) override;

    // ---- Board object ----

    void SetPaused(bool pause);
    // Moves every running timer that a pause holds on by d ms.
    void ShiftPausedTimers(uint32_t d);
    void ClearActionMode() { actionMode = 0; }
    void StopAllSounds();
    void AcquireSounds();
    void DrawUnitsByDepth(Graphics* g);

    // ---- Gameplay tables ----

    void LoadPackSequences();
    void LoadMonsterPacks();
    void LoadBonusTable();
    void LoadLevelTable();
    void LoadTowerTables();
    void LoadScoreTable();
    // Null when the index is outside the level table.
    const LevelRecord* GetLevelRecord(int index) const;
    const LevelRecord* GetCurrentLevel() const { return GetLevelRecord(currentLevelIndex); }
    // The pack names of the current level's waves; empty without a usable level.
    const std::vector<std::string>& GetLevelWaves() const;
    int GetWaveCount() const { return static_cast<int>(GetLevelWaves().size()); }
    // The pack of the current wave; null past the last wave or for an unknown pack.
    const MonsterPack* GetCurrentPack() const;
    const MonsterType* FindMonsterType(const std::string& name) const;
    // Calls `visit` for each entry of `pack` whose monster type is known; an unknown one is logged.
    void ForEachPackEntry(const MonsterPack& pack,
                          const std::function<void(const PackEntry&, const MonsterType&)>& visit) const;

    // ---- Game flow (the parts a level needs to start and run) ----

    void StartNewGame(bool newGame, bool clearInventory);
    void StartNextLevel();
    void UpdateStartDelay();
    void SnapshotForRestartWave();
    void AdvanceLevelIndex() { currentLevelIndex += 1; }
    void AddLevelBonuses();
    void SetMiniGameResult(int villagersSaved, int points);
    void SetInGame(bool flag);
    bool IsInGame() const { return inGame != 0; }
    bool IsOnLastLevel() const { return currentLevelIndex + 1 >= static_cast<int>(levels.size()); }
    void RunTransition();
    void EndLevel();
    void DrawLevelTitle(Graphics* g);
    void DrawFade(Graphics* g);
    void DrawFinalStory(Graphics* g);
    void DrawCredits(Graphics* g);
    void RequestGameEnd();
    void RequestNewGame();
    void RequestContinueGame();
    void RequestContinueBetweenLevels();
    void CheckSavedGame();
    void RequestFinalStory();
    void OpenGameMenu();
    void OnTutorialEscape();
    // The score of a lost or finished game offered for posting or the high-score table; false
    // when it made neither.
    bool OfferScore(int mode);
    // Empty on the last level.
    std::string GetNextLevelTitleId() const;
    // Saves the game as it will stand at the next level, while the Board still shows the one
    // just finished.
    void SaveGameAtNextLevel();
    // The current profile's save file; empty without a profile.
    std::string GetSaveFilePath() const;
    // False (logged) when a save exists and could not be deleted.
    bool DeleteSavedGame();

    // ---- Schedule steps ----

    void UpdateLoopSounds();
    void UpdatePointerTimer();
    void DrawPauseOverlay(Graphics* g);

    // ---- Level start, tile grid and paths ----

    void StartLevel();
    void ResetLevelState();
    void CountWaveMonsters();
    bool FindPath(int heroIndex, int startCell, int targetCell, bool blockTowerBase);
    bool FindVillagerPath(Girl& girl, int startCell, int targetCell);
    void DrawBackground(Graphics* g);
    void DrawMapObjects(Graphics* g);
    void DrawMapObject(Graphics* g, int cell);
    void DrawBuildPlate(Graphics* g, int x, int y, int cell);
    void DrawTileGrid(Graphics* g);
    void UpdateMapObjects();
    void FlipDecorations();
    int CellCenterX(int cell) const { return (cell % mapColumns) * cellSize + halfCell; }
    int CellCenterY(int cell) const { return (cell / mapColumns) * cellSize + halfCell; }
    int CellAt(float x, float y) const
    {
        return static_cast<int>(y) / cellSize * mapColumns + static_cast<int>(x) / cellSize;
    }
    int CellType(int cell) const;

    // ---- Monsters ----

    void UpdateMonsters();
    void WalkMonsters();
    float GetMonsterSpeedFactor(int monsterIndex) const;
    void AnimateMonsters();
    bool HandleMonsterAtVillage(Monster& monster, int index);
    // The village has fallen: the loss waits its five seconds, the music fades, the village empties.
    void LoseLevel();
    bool ResolveMonsterDeath(int index);
    bool KillMonster(int index, bool silent);
    void DrawMonster(Graphics* g, int cell);
    // Where DrawMonster puts the sprite of the monster with position record `index`.
    Rect GetMonsterSpriteRect(int index) const;
    void StrikeDoomedMonsters();
    // The first sight of a monster type: its description waits to be opened.
    void PresentMonsterType(const MonsterType& type);

    // ---- Waves ----

    void UpdateWaveTiming();
    void CreateWaveMonsters();
    int ComputeWaveMix();
    void SmoothWaveCounter();
    bool CheckWaveEnd();
    // The HUD clock's click while the next wave is pending.
    void StartWaveEarly();
    bool IsVillagerWave(int waveIndex) const;

    // ---- Effects and floating texts ----

    void AnimateHits();
    void AnimateSplashes();
    void AnimateGroundTowerFire();
    void AnimateDeaths();
    void AnimateMoneyPopups();
    void DrawHits(Graphics* g);
    void DrawSplashes(Graphics* g);
    void DrawGroundTowerFire(Graphics* g);
    void DrawDeaths(Graphics* g);
    void DrawMoneyPopups(Graphics* g);
    void AddScorePopup(int points, float x, float y);
    void UpdateFloatingTexts();
    void DrawFloatingTexts(Graphics* g);
    void UpdateRoadParticles();
    // Death and money effects centred on (x, y); the money plays three times for a big monster.
    void AddDeathEffects(float x, float y, bool bigMonster);
    void AddHitEffect(float x, float y, int kind);

    // ---- Towers: placement, levels, sale, aura boosts ----

    // While a tower is dragged: the site under the mouse, and the placement on a left press.
    void DrawPlacementPreview(Graphics* g);
    // The build bar's pick-up of a tower kind, and every way a drag ends without a placement.
    void BeginTowerDrag(int kind);
    void EndTowerDrag();
    void RefreshTowerStats(Tower& tower);
    void ApplyAuraBoosts(Tower& tower, float centreX, float centreY);
    // The boosts of the aura tower at `auraIndex` given to every tower it reaches.
    void ApplyAuraToTower(int auraIndex);
    void RemoveAuraBoosts(int auraIndex);
    // A continued game's towers carry their boosts without the record of who gave them: it is
    // rebuilt, so that an aura takes back exactly what it gave. Values that match no aura keep
    // no record; the tower's next refresh sets them from its table.
    void RecordLoadedAuraBoosts();
    int GetTowerSellValue(int towerIndex) const;
    void SellTower(int towerIndex);
    void CancelTowerConstruction(int towerIndex);
    void CancelTowerUpgrade(int towerIndex);
    void CancelPendingTowerOrders();
    void ResetTowerPanel();
    // The upgrade button's release: pays and orders the next level; false when the money does
    // not cover it (the panel is reset) or no upgrade is offered.
    bool OrderTowerUpgrade(int towerIndex);
    // The levels of the kind the current level offers, no more than its table has (at most 5);
    // 0 when the kind is not available.
    int GetTowerLevelCount(int kind) const;
    bool IsUpgradeOffered(int towerIndex) const;
    // Column 1 of the kind's row at `level`; 0 past the table.
    int GetTowerPrice(int kind, int level) const;
    // The last tower whose site starts at `cell`, -1 when none.
    int FindTowerAt(int cell) const;
    int TowerCentreX(const Tower& tower) const { return cellSize * (tower.cell % mapColumns + 1); }
    int TowerCentreY(const Tower& tower) const { return cellSize * (tower.cell / mapColumns + 1); }
    void DrawTower(Graphics* g, int cell);
    void DrawTowerHover(Graphics* g, int cell);

    // ---- Tower fire and shots ----

    void FireTowers();
    // A tower index below 0 makes a shot of the gun.
    void CreateProjectile(int towerIndex, int targetIndex, int targetCell, int startCell, bool chained);
    void UpdateProjectiles();
    void HitSimpleTower(int towerIndex, int targetIndex);
    void HitGroundTower(int towerIndex, int targetIndex);
    void HitAirTower(int towerIndex, int targetIndex);
    void HitBrakeTower(int towerIndex, int targetIndex);
    void DrawProjectile(Graphics* g, int cell);

    // ---- Builder heroes and their jobs ----

    void IssueHeroJob(int targetCell, int kind, int a, int b);
    void DispatchHeroJobs();
    void UpdateHeroJob(int targetCell);
    void UpdateHeroes();
    void UpdateConstruction();
    void AnimateHeroes();
    void AdvanceHeroWalkFrames();
    void DrawHero(Graphics* g, int cell);
    void DrawHeroCarriedBonus(Graphics* g, int cell);

    // ---- Tutorial, dragon, knight, villagers, heroes, towers, shots, bonuses, features, HUD,
    //      hints, title menu, tooltip and saved game ----

    void StartTutorial();
    void EndTutorial();
    void UpdateTutorialSteps();
    void ShowTutorialStep(int step, const std::string& text);
    void SetTutorialArrow(float x1, float y1, float x2, float y2);
    // True once the pointer has reached its target and rested there.
    bool StepTutorialArrow();
    void SetBonusArrow(float x1, float y1, float x2, float y2);
    // The tutorial pointer's click: the flag a player's left press sets, and its sound.
    void TutorialClick();
    // The tutorial's waits for a villager on its cell and for a finished upgrade.
    void TutorialVillagerArrived();
    void TutorialUpgradeFinished();
    // In the tutorial a bonus brought home flies to the bar before it is there.
    void DeliverTutorialBonus(const Hero& hero);
    // The first lying bonus that would reach the bonus bar; null when none lies.
    const BonusDrop* FindTutorialBonus() const;
    // The picture the tutorial pointer is drawn with at the current step.
    const Image* TutorialPointerImage() const;
    void UpdateDragonTimeout();
    void RunDragonAttack();
    void InitDragon();
    void MoveDragon();
    void SelectDragonAnimation();
    void DrawDragonStart(Graphics* g);
    void DrawDragon(Graphics* g);
    bool ChooseDragonTarget();
    void FindDragonPath(int fromCell, int toCell);
    // Sends the dragon after a random monster that is not a boss; false when none was taken.
    bool SendDragonAfterMonster();
    // A click on the lair: the builder heroes go to wake the dragon.
    void OrderDragonWake();
    void InitKnight();
    void AnimateKnight();
    void AnimateKnightCounter();
    void UpdateKnight();
    void UpdateKnightTimer();
    void EndKnightCrush();
    void KnightFall();
    // A ground monster at the knight is held and struck; false when the knight is not out.
    void FightKnight(Monster& monster);
    void DrawKnightMonument(Graphics* g, int cell);
    void DrawKnight(Graphics* g);
    void DrawKnightCrush(Graphics* g);
    void UpdateVillagers();
    void StepVillagers();
    void UpdateVillagersMain();
    void SpawnVillagerGroup();
    float GetVillagerSpeedFactor(int villagerIndex) const;
    void UpdateVillageAlarm(bool nearVillage, bool atEntrance);
    void SyncVillageWithHealth();
    void AnimateGirls();
    void StepGirls();
    void SpawnGirl();
    void UpdateGirls();
    void UpdateAngels();
    void DrawVillager(Graphics* g, int cell);
    void DrawVillagerAlarm(Graphics* g, int cell);
    void DrawGirl(Graphics* g, int cell);
    void DrawPeopleIcons(Graphics* g);
    void DrawGirlAlarms(Graphics* g);
    void DrawAngels(Graphics* g);
    void UpdateTimedBonuses(uint32_t now);
    void UpdateBonusDrops();
    void DrawLyingBonuses(Graphics* g);
    void DrawBonusDrops(Graphics* g);
    void DrawBonusDropInCell(Graphics* g, int cell);
    // The reward, popup and possible drop of a monster killed by a tower or a bonus.
    bool DropBonus(int monsterIndex);
    // The kind a kill on `cell` drops for the draw r (0..99), -1 for none.
    int ChooseBonusDrop(int r, int cell) const;
    // Bonuses of `kind` in the inventory, on the map and carried.
    int CountBonusesInPlay(int kind) const;
    // The tutorial waits for the last monster of a wave to drop its bonus.
    bool TutorialForcesDrop() const;
    void SpawnBonusDrop(int kind, const MonsterPosition& record);
    // A left press at (x, y) sends a hero for every lying bonus under it; false when none lies there.
    bool PressLyingBonuses(int x, int y);
    void PickUpBonus(int heroIndex);
    void DeliverCarriedBonus(int heroIndex);
    // Spends nothing: starts the effect of `kind` as a bar click does.
    void ActivateBonus(int kind);
    void DrawTimerCircle(Graphics* g, int centreX, int centreY, int angle);
    void UpdateIdleTimer();
    void AdvanceStarFrame();
    void UpdateSun();
    void UpdateBugabooTimer();
    void UpdateGunTimer();
    void UpdateFeatures(Graphics* g);
    void DrawSunRay(Graphics* g);
    void FireSun(int objectIndex);
    void FireGun(int objectIndex);
    // The first monster on the road that no object hides, by its position record; -1 = none.
    int FindFeatureTarget() const;
    void PuffAtFeature(int objectIndex);
    void AimSunRay(int positionIndex);
    void UpdateBonusBar(Graphics* g);
    void HandleClickOutsideHud();
    void ShowBuildHints(Graphics* g);
    // Offers first-time hint `hint` with its text; false when it is not shown.
    bool OfferHint(int hint, const std::string& textId);
    // The hints of the map's features, due when a monster is a quarter of the way along.
    void OfferFeatureHints();
    void DrawTitleMenu(Graphics* g);
    void StartMenuSlideBack();
    void ResetMenuSlide();
    void ShowHighscores(int mode, int row);

    // ---- Title menu ----

    enum MenuEntry {
        MENU_NONE = 0,
        MENU_PLAY = 1,
        MENU_OPTIONS = 2,
        MENU_HIGHSCORES = 3,
        MENU_HELP = 4,
        MENU_EXIT = 5
    };
    void DrawWelcome(Graphics* g);
    void RunTitleMenuEntry(int entry);
    // Up and Down on the title menu; the developer's edition has no Help entry.
    void MoveMenuCursor(int step);
    // Continues the saved game (the start-game question is not asked yet).
    void OpenStartGameDialog();
    void OpenOptionsDialog();
    void OpenChangeUserDialog();
    // The description of a monster type seen for the first time; null when it has no picture.
    std::unique_ptr<Dialog> CreateMonsterDescDialog(const std::string& imageName);
    void DrawTutorialHelp(Graphics* g);
    // The open tutorial message, if any, closes and is forgotten.
    void CloseTutorialDialog();
    void DrawTutorialClickPointer(Graphics* g);
    void DrawTutorialArrow(Graphics* g);
    void DrawTutorialPointer(Graphics* g);
    void DrawTutorialMarker(Graphics* g);
    void AdvancePointerFrame();
    void StepBonusArrow();
    bool LoadGame(bool headerOnly);
    void SaveGame();
    // The saved game's text as SaveGame writes it, and its reading into the Board: a damaged
    // header gives false and changes nothing, damage after it starts the saved level afresh.
    std::string WriteSavedGame();
    bool ReadSavedGame(const std::string& text, bool headerOnly);
    bool LoadedStateIsConsistent() const;
    void RestartSavedLevel();

    // ---- HUD ----

    void DrawHud(Graphics* g);
    void DrawHudBricks(Graphics* g);
    void DrawHudFrame(Graphics* g);
    void DrawWaveBarometer(Graphics* g);
    void DrawClock(Graphics* g);
    void DrawBuildBar(Graphics* g);
    void DrawMoney(Graphics* g);
    void DrawScore(Graphics* g);
    void DrawMenuButton(Graphics* g);
    void DrawHealth(Graphics* g);
    void DrawWaveProgress(Graphics* g);
    void DrawTowerPanel(Graphics* g);
    void DrawUpgradeButton(Graphics* g, int towerIndex);
    void DrawSellButton(Graphics* g, int towerIndex);
    // Raises the tooltip for the element whose flag is given.
    void ShowTooltipFor(uint8_t& shownFlag, const std::string& first, const std::string& second, int x, int y);
    // One line of the text table beside the mouse, for the map features.
    void ShowTooltipAtMouse(uint8_t& shownFlag, const char* textId);
    // The element that raised the tooltip lost the mouse: its flag goes, and so does the box.
    void HideTooltipFor(uint8_t& shownFlag);
    // A new level starts with no element holding the tooltip.
    void HideAllTooltips();
    void SetCursorOutsideTutorial(int kind);

    // ======== Members, grouped by purpose ========
    // A new member may belong in one of the lists kept in one place each: the timers a pause
    // moves on (kPauseShiftedTicks, Board.cpp), the fields each level starts afresh
    // (ResetLevelState, BoardLevel.cpp), the saved game's fields (SavedFields.h) and the Board's
    // sounds (BoardSounds.h).

    // 1. Links and fixed geometry
    GameApp* app = nullptr;
    float degToRad = 0.017453292f;
    int cellSize = 25;
    int halfCell = 12;
    int siteSize = 50;
    int cellTriple = 75;
    float cellThird = 25.0f / 3.0f;
    int plateOffsetX = 0; // where IMAGE_PLATE sits to be centred on a 2 x 2 site
    int plateOffsetY = 0;
    int bonusImageThird = 0; // a third of IMAGE_BONUS's height
    float heroShadowScaleX = 1;
    float heroShadowScaleY = 1;
    int heroIdleFrame = 161;     // the hero's standing cel
    float animationStep = 0.25f; // a damaged monster's scale snaps to steps of this
    float girlHalfWidth = 0;
    float girlHalfHeight = 0;
    int priceTextX = 101; // the build bar's price text
    int priceTextY = 557;
    int waveTextX = 0; // centre of the wave box's text
    Transform2D heroShadowTransform;
    Transform2D girlShadowTransform;
    Transform2D villagerShadowTransform;

    // 2. Clock and flow state
    uint32_t nowTick = 0;
    uint32_t pauseStartTick = 0; // 0 = not paused
    uint8_t paused = 1;          // 1 from construction until the intro ends or the player resumes
    uint8_t isActive = 0;        // set by GameApp::FocusBoard; SetPaused acts only while it is set
    uint8_t stopped = 0;         // pendingTransition runs in the next update
    BoardTransition pendingTransition = TRANSITION_NONE;
    uint8_t fadeLevel = 0; // alpha of the black overlay
    uint8_t inGame = 0;    // 0 = the title menu is shown
    uint8_t tutorialMode = 0;
    uint8_t levelIntro = 0; // the level's title shows; the level waits
    uint32_t introStartTick = 0;
    uint8_t levelRunning = 0;   // the road preview runs
    uint32_t levelWonTick = 0;  // the wait after the last wave; 0 = none
    uint32_t levelLostTick = 0; // the wait after the village fell; 0 = none
    uint8_t gameOver = 0;
    uint8_t finalStoryShown = 0;
    uint8_t storyTextShown = 0;
    uint32_t storyStartTick = 0;
    uint32_t creditsStartTick = 0;
    int creditsScroll = 0;
    uint32_t creditsEndTick = 0;
    uint8_t resumeBetweenLevels = 0; // a continued game opens the between-levels screen
    int currentLevelIndex = 0;
    int currentWaveIndex = 0;
    int restartCounter = 0; // the restart-wave allowance

    // 3. Economy
    int32_t money = 0;
    int32_t displayedMoney = 0; // counts towards money in the HUD
    int32_t score = 0;
    int32_t displayedScore = 0;
    int32_t scoreAtLevelStart = 0;
    int32_t health = 0;
    int32_t healthBase = 0;        // the village's full health
    int32_t moneyFromPrevWave = 0; // restart copies, taken when a wave starts
    int32_t scoreFromPrevWave = 0;
    int32_t healthFromPrevWave = 0;
    int32_t miniGameResult[2] = {}; // villagers saved, points

    // 4. Input
    int mouseX = 0;
    int mouseY = 0;
    uint8_t clickPending = 0; // the press flags are consumed by drawing and cleared by every Draw
    uint8_t mouseUpPending = 0;
    uint8_t rightClickPending = 0;
    uint8_t tutorialClick = 0; // a click of the tutorial's own pointer
    uint8_t menuPressed = 0;   // the HUD menu button is held
    int draggedTowerKind = 0;  // TowerKind on the mouse, 0 = none
    uint8_t draggingTower = 0;
    uint8_t cursorHiddenByDrag = 0; // the system cursor was hidden when the drag began
    uint8_t mouseOverBuildBar = 0;  // set by the build bar while the mouse is on an affordable icon
    int pressedBonusSlot = -1;      // bonus-bar slot pressed, -1 = none
    int hoveredBonusSlot = -1;      // bonus-bar slot under the mouse, -1 = none
    uint8_t mouseOverBonus = 0;     // the mouse is over a lying bonus (hand cursor)
    int actionMode = 0;             // kind of the current hero job, 0 = none
    HeroJob currentJob;
    int selectedHero = 0;     // index in heroes of the hero the job designated
    int menuCursor = 0;       // title-menu entry 1..5 of the keyboard, 0 none
    uint8_t menuSlideOut = 0; // the title menu's panel slides off (or back)
    uint8_t menuSlideBack = 0;
    float menuSlideX = 0;
    float menuSlideY = 0;
    int tutorialMenuPointX = 0; // the point the menu button tests in the tutorial
    int tutorialMenuPointY = 0;

    //    HUD: each flag means that element raised the tooltip and hides it when the mouse leaves
    TooltipBox tooltip;
    uint8_t waveBarTipShown = 0;
    uint8_t barometerTipShown = 0;
    uint8_t clockTipShown = 0;
    uint8_t healthTipShown = 0;
    uint8_t scoreTipShown = 0;
    uint8_t moneyTipShown = 0;
    uint8_t noBuildMoneyTipShown = 0;
    uint8_t inaccessibleTipShown = 0;
    uint8_t menuHover = 0;
    uint8_t bonusBarTipShown = 0;

    // 5. Tables
    DataTable tableReader;
    PackSequenceTable packSequences;
    MonsterPackTable monsterPacks;
    std::vector<BonusRow> bonusTable;
    std::vector<LevelRecord> levels;
    TowerTables towerTables;

    // 6. Entities
    std::vector<Monster> monsters;
    std::vector<MonsterPosition> monsterPositions;
    int monsterSerialCounter = 0; // the next Monster::serial
    Dragon dragon;
    MonsterPosition dragonPosition;
    uint8_t dragonHovered = 0;
    std::vector<Tower> towers;
    std::vector<Tower> towersFromPrevWave;
    std::vector<Projectile> projectiles;
    std::vector<Hero> heroes;
    std::vector<HeroJob> heroJobs;
    std::vector<Villager> villagers;
    std::vector<VillagerDrawRecord> villagerDrawRecords;
    std::vector<Villager> villagersFromPrevWave;
    std::vector<Girl> girls;
    std::vector<Angel> angels;
    std::vector<BouncingBonus> bouncingBonuses;
    std::vector<BonusDrop> bonusDrops;
    std::vector<int32_t> inventory;
    std::vector<int32_t> inventoryFromPrevWave;
    TimedBonus timedBonuses[TIMED_BONUS_COUNT];
    int bonusesBroughtHome = 0; // counted by the level-end score
    std::vector<SpriteEffect> hitEffects;
    std::vector<SpriteEffect> splashEffects;
    std::vector<GroundFireEffect> groundFireEffects;
    std::vector<SpriteEffect> deathEffects;
    std::vector<SpriteEffect> moneyEffects;
    uint32_t deathStepTick = 0; // last frame step of the death and money effects
    uint32_t moneyStepTick = 0;
    std::vector<FloatingText> floatingTexts;
    std::vector<std::string> presentedMonsterTypes;
    std::unique_ptr<Dialog> monsterDescDialog; // made for a newly met type, waiting to open
    TutorialDialog* tutorialDialog = nullptr;

    //    Monsters and the village
    uint8_t knightFighting = 0; // a monster stands fighting the knight
    uint32_t knightHitTick = 0;
    int32_t knightHits = 0;
    uint8_t villageHitThisWave = 0;
    uint8_t villageHitThisLevel = 0;
    uint8_t monsterNearVillage = 0; // within 6 road cells of the village; set every walk
    uint8_t monsterAtEntrance = 0;  // within 3 road cells
    uint8_t lightningActive = 0;    // the monster-killer strike is pending
    int lightningFrame = 0;
    uint8_t scareActive = 0; // the bugaboo's scare: monsters stand frozen

    //    Waves
    uint32_t firstWaveTick = 0;       // from the road preview's end to the first wave
    uint32_t nextWaveTick = 0;        // the pause before the next wave
    uint32_t villagerArrivalTick = 0; // the HUD clock until the villagers come (level column 11)
    uint32_t villagerCheckTick = 0;   // the HUD clock between waves (level column 13)
    uint32_t lastReleaseTick = 0;     // the last monster sent onto the road
    uint8_t spawnWaveRequested = 0;   // set by the wave timers, consumed by the walk
    uint8_t villagerGroupRequested = 0;
    uint8_t beginWaveSoundPlayed = 0;
    int waveKillBonus = 0;     // money of the wave's pack per kill
    int waveKillBonusRest = 0; // what the shares left of the pack's money
    int waveMixTarget = 5;     // the barometer, 0..10: the ground share of the wave
    int waveMixShown = 5;
    uint8_t waveHasBoss = 0;
    uint8_t waveHasFast = 0;
    uint32_t alarmMusicTick = 0; // when the alarm music came on, 0 = normal music

    //    Villagers (their timers shift with a pause)
    uint32_t villagerHaltTick = 0;
    uint32_t villagerReleaseTick = 0;
    uint32_t villagerGroupStartTick = 0;
    uint32_t girlFrameTick = 0;
    uint32_t girlSpawnTick = 0; // 0 = the girl spawner is not armed

    //    Map features (their ticks shift with a pause)
    uint32_t dragonTick = 0;
    uint32_t bugabooTick = 0;
    uint32_t sunTick = 0;
    uint32_t gunTick = 0;
    uint32_t knightTick = 0;
    uint8_t bugabooBusy = 0; // the bugaboo cannot be clicked
    uint8_t sunRayActive = 0;
    uint8_t sunBusy = 0;
    int sunTarget = -1; // serial of the monster the sun burns, -1 = none
    float rayFromX = 0, rayFromY = 0, rayToX = 0, rayToY = 0;
    float rayAngle = 0;             // radians
    int hoveredFeature = 0;         // object type under the mouse, 0 = none
    uint8_t featureTipShown = 0;    // a feature under the mouse raised the tooltip
    uint8_t knightCrushing = 0;     // the knight's crush is drawn
    Knight knight;                  // roadIndex -1 = no knight on the road
    MonsterPosition knightPosition; // where the knight stands this update
    uint8_t monumentHovered = 0;
    int crushX = 0;
    int crushY = 0;
    int crushCell = 0;
    int crushFrame = 0;
    uint8_t monumentReady = 1; // the knight can be summoned
    uint32_t starIdleTick = 0; // since when no feature was used (the stars' sparkle)
    int starFrame = -1;        // cel of IMAGE_STARS, -1 = not shown

    //    Road preview
    int32_t roadPreviewIndex = 0; // 0 = inactive
    CurveWalk roadPreview;
    EmitterHandle roadPreviewEmitter;

    //    Level
    int mapColumns = 0;
    int mapRows = 0;
    int quarterRoadIndex = -1;    // road index at which the feature hints are offered
    int halfRoadIndex = -1;       // road index of the half-way hint
    int levelMonsterCount = 0;    // monsters of all the level's waves
    int releasedMonsterCount = 0; // of them, sent onto the road so far
    PathGrid pathGrid;

    //    Towers and the selected-tower panel
    uint8_t towerSelected = 0;
    int selectedTowerIndex = -1; // index in towers
    int selectedTowerCell = 0;
    int hoveredTowerIndex = -1;
    uint8_t upgradeArmed = 0;
    uint8_t sellArmed = 0;
    uint8_t upgradeTipShown = 0;
    uint8_t noMoneyTipShown = 0;
    uint8_t maxLevelTipShown = 0;
    uint8_t sellTipShown = 0;

    //    Builder heroes
    uint32_t heroHoldTick = 0; // the heroes stand after a pick-up or a finished job
    uint32_t heroFrameTick = 0;

    //    Tutorial and hints
    int pointerFrame = -1; // cel of the hint pointer, -1 = hidden
    int pointerX = 0;      // top-left of the hint pointer
    int pointerY = 0;
    uint8_t pointerUsesImage2 = 0; // drawn with IMAGE_POINTER2, else IMAGE_POINTER3
    int tutorialPointerFrame = -1; // cel of the tutorial's pointer, -1 = hidden
    int tutorialStep = 0;
    int tutorialKillCount = 0;   // kills since step 7 began
    GlideLine arrow;             // the tutorial's pointer on its way to a target
    GlideLine bonusArrow;        // a bonus flying home to the bar; runs while its length is not 0
    uint32_t arrowPauseTick = 0; // the pointer rests on its target since then; 0 = not resting
    uint8_t tutorialBlink = 0;
    int selectionFrame = 0; // cel of IMAGE_TOWER_SELECT

    // 7. Per-cell layer grids
    std::vector<int32_t> projectileLayer;
    std::vector<int32_t> heroLayer;
    std::vector<int32_t> girlCells;
    std::vector<int32_t> knightLayer;
    std::vector<int32_t> villagerCells;
    std::vector<int32_t> monsterLayer;
    std::vector<int32_t> cellStatesFromPrevWave;

    // 8. Sound instances (battlefield/BoardSounds.h lists them)
    BoardSounds sounds;

    // 9. Other ticks
    uint32_t effectFrameTick = 0;    // last step of hits, splashes and ground fire
    float clockHandAngle = 0;        // radians of the HUD clock's hand
    uint8_t pointerClickRunning = 0; // the click pointer's animation runs
    int pointerClickFrame = 0;
    uint32_t pointerClickTick = 0; // its end; the cursors are rebuilt a while after

private:
    ShadowCache shadowCache;
    SpriteStripCache spriteStrips;
    PlatedBackground platedBackground;
    // The background with every build plate laid on, or null when the plates are drawn one by one.
    const MemoryImage* PlatedBackdrop();
    void DrawBackgroundPicture(Graphics& g) const;
    // The plate under the tower on that site; null without a tower.
    const Image* BuildPlateImage(int cell) const;
    // Rebuilt by every unit drawing: the first position record of each cell and the next one
    // in the same cell, -1 ending a chain.
    std::vector<int> monsterCellHeads;
    std::vector<int> monsterCellNext;

    // Reports a table that failed to open or a bad cell: load failure, log, shutdown.
    void ReportTableFailure(const std::string& text);
    void CheckTableNames();
    bool TimeStands() const { return timedBonuses[TIMED_TIME_STOP].value > 0; }
    float BrakeBonusValue() const { return timedBonuses[TIMED_BRAKE_MONSTERS].value; }
    // The lying bonus's picture holds the point, both ends included.
    static bool InsideBonus(const BonusDrop& drop, int x, int y);
    bool AnyBonusHolds(int x, int y) const;
    // A queued fetch (or, with currentToo, the current one) is sent for this bonus.
    bool FetchPointsInto(const BonusDrop& drop, bool currentToo) const;
    // Particles over every working tower but the auras, liftY pixels above its site's centre.
    void SpawnOverTowersInService(const char* particleFile, int liftY);
    // The bar's clock: the pause's start while paused; for every effect but the time stop
    // itself, the time stop's start while it runs.
    uint32_t BonusBarNow(bool forTimeStop) const;
    // Builds the next curve of a monster entering road cell roadIndex.
    void BeginMonsterCurve(Monster& monster, int oldIndex);
    // Cel `cel` of a strip with its top-left at (x, y), through the trimmed strip cache so that
    // its empty pixels cost nothing.
    void DrawStripCel(Graphics* g, const Image* image, int cel, int x, int y, bool mirrored = false);
    // Clears the site of the tower and erases it, keeping the selected and hovered indices on
    // their towers.
    void EraseTower(int towerIndex);
    // Some builder works on a site now.
    bool AnyTowerWorkedOn() const;
    void AnimateTowers();
    // The cells a hero at `heroIndex` walks to reach `targetCell`; kUnreachable without a path.
    int HeroPathLength(int heroIndex, int targetCell);
    // The smallest path length of the heroes on the map to `targetCell`, 1000 when none is out.
    int TargetNearness(int targetCell);
    bool AnyHeroEmptyHanded() const;
    void SetCurrentJob(const HeroJob& job);
    void HeroArrives(size_t heroIndex);
    // The hit of the shot at `shotIndex` on its target, fired by the tower at `source` (-1: none).
    void ProjectileArrives(size_t shotIndex, int source);
    // The tower that fired a shot, found by its site and kind; -1 when it is gone.
    int FindShotSource(const Projectile& shot) const;
};

} // namespace Sexy
