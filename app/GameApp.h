#pragma once

#include "app/AppTables.h"
#include "app/DecodedPictures.h"
#include "app/ProfileFiles.h"
#include "framework/MemoryImage.h"
#include "framework/SexyAppBase.h"
#include "services/DataTable.h"
#include "services/IniParser.h"
#include "services/LevelMap.h"
#include "services/MapCodes.h"
#include "services/LogFile.h"
#include "services/ParticleManager.h"
#include "services/VersionFile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef QUINDARAVETH_PUBLISHER_EDITION
#define QUINDARAVETH_PUBLISHER_EDITION 0
#endif

namespace Sexy {

class Board;
class BetweenLevelsScreen;
class Checkbox;
class Dialog;
class Image;
class ImageFont;
class ListWidget;
struct LevelRecord;
class LogoScreen;
class MemoryImage;
class MiniGame1;
class OnlineScores;
class StoryLineScreen;
class TitleScreen;
class TooltipDialog;
struct LevelRecord;

// A "media/misc/" picture of a loaded map, found by the name its objects give.
struct MiscImageEntry {
    std::string name;
    std::unique_ptr<MemoryImage> image;
};

inline constexpr int EDITION_DEVELOPER = 0;
inline constexpr int EDITION_PUBLISHER = 1;

// The one application object: it owns the screens, fonts, shared pictures, the game's tables,
// the log and the particle emitters, and holds the gameplay tuning constants.
class GameApp : public SexyAppBase {
public:
    GameApp();
    ~GameApp() override;

    // ---- The framework's hooks ----

    void OnButtonActivated(int id) override;
    void RequestQuit() override;
    void SetGamePaused(bool paused) override;
    bool IsGamePaused() override;
    bool GetShowHelp() override { return showHelp; }
    void SetShowHelp(bool show) override { showHelp = show; }
    bool GetShowTooltips() override { return showTooltips; }
    void SetShowTooltips(bool show) override { showTooltips = show; }
    void InitApp() override;
    void LoadGameData() override;
    void OnLoadingDone() override;

    // ---- Tables ----

    // Clears textTable and reads "media/properties/text.csv" into it.
    void LoadTextTable();
    // Reads "media/properties/logos.csv" into logos.
    void LoadLogoTable();
    // Reads "media/properties/monsters.csv" into monsterTypes with their pictures; false when
    // the file could not be read.
    bool LoadMonsterTable();
    void LoadMonsterImages(MonsterType& type);
    // The four orbit tables; false when one of them cannot be read.
    bool LoadTreeAndCloudTables();
    void ClearLevelScores();

    // ---- Profiles and high scores ----

    void SetCurrentUser(const std::string& name);
    // Reads "userdata/users.dat" and "userdata/highscores.dat" from the user-data folder.
    void ReadProfileFiles();
    // Writes "userdata/users.dat" in the order of the open profile list's rows, or, with no
    // list open, every known profile by slot.
    void SaveUsers();
    // Enters the current profile's score; returns its row or -1.
    int AddHighScore();
    std::string GetUsersFilePath() const;
    std::string GetHighScoresFilePath() const;
    // Logs the framework's reports on the player's files.
    void LogFileProblem(const std::string& text) override;

    // ---- Level maps ----

    // Reads "media/maps/" + name + ".map" into the level map (or the mini-game map) and loads
    // what drawing it needs. A damaged map, background or object picture is logged, shown and
    // shuts the game down.
    void LoadLevelMap(const std::string& name, bool forMiniGame);
    // A map object's picture loaded with the maps; null when there is none of that name.
    const MemoryImage* FindMiscImage(const std::string& name) const;

    // ---- Screens ----

    void LeaveTitleScreen();
    void ShowNextLogo();
    void ShowBoardAfterLogos();
    // With a Board: it becomes active and takes the keyboard focus; with raise it comes to the
    // front, and an open quit confirmation above it.
    void FocusBoard(bool raise);
    // Kind 1 follows a finished level (and saves the game at the next one), kind 2 stands behind
    // the main menu.
    void ShowBetweenLevelsScreen(int kind, int levelIndex);
    void CloseBetweenLevelsScreen();
    bool IsBetweenLevelsScreenParked() const;
    void StartNextLevel();
    void ReturnToBoard(bool advance);
    void ShowStoryLineScreen();
    void CloseStoryLineScreen();
    void StartTutorial();
    void ReturnToStoryLineScreen();
    // The final story after the last level; its pictures are loaded before the save is given up.
    void LoadFinalPictures();
    // Quitting's steps once nothing needs waiting for: save a running level, drop a waiting help
    // tip, close the screens, shut down.
    void QuitInOrder();

    // ---- Calls passed on to the Board (nothing, 0 or false without one) ----

    void AdvanceLevelIndex();
    bool IsBetweenLevels() const;
    void SetBetweenLevels(bool flag);
    int GetLevelIndex() const;
    const LevelRecord* GetCurrentLevelRecord() const;
    std::string GetLevelTitleId() const;
    std::string GetLevelTitleIdAt(int index) const;
    // Empty on the last level.
    std::string GetNextLevelTitleId() const;
    bool IsLastLevel() const;
    // The running level's score; 0 without a Board.
    int GetScore() const;
    void SaveBoardGame();
    void LoadBoardGame();
    void ProbeSaveGame();
    void StartNewGame(bool newGame, bool clearInventory);
    void NewGameFromMenu();
    void ContinueGameFromMenu();
    void ContinueBetweenLevelsFromMenu();
    void StartBoardMenuSlideBack();
    void ResetBoardMenuSlide();
    void SetInGame(bool flag);
    bool IsInGame() const;
    void StopBoardUpdates();
    void ResumeBoardUpdates();
    void HideBoardPointer();
    void SkipTutorial();
    void ResumeMusic();

    // ---- The mini-game between two levels ----

    void StartMiniGame();
    // The end dialog's result goes to the Board; the mini-game leaves after the current update.
    void EndMiniGame(int peopleSaved, int score);
    void FocusMiniGame();
    // The Board's bonus inventory; null without a Board.
    std::vector<int32_t>* GetBonusInventory();

    // ---- Saved games and profiles ----

    // The user's saved game, by the slot of the current profile.
    std::string GetSaveFilePath() const;
    std::string GetSaveFilePathOf(int slot) const;
    // The profile list's selected profile and its saved game; the list on file follows.
    void DeleteSelectedUser();

    // ---- Screens (owned) ----

    // The Board is made when the title screen (or the last logo) is left and lives to the end;
    // the between-levels and story screens and the mini-game come with their own classes.
    std::unique_ptr<Board> board;
    std::unique_ptr<TitleScreen> titleScreen;
    std::unique_ptr<LogoScreen> logoScreen;
    BetweenLevelsScreen* betweenLevelsScreen = nullptr;
    StoryLineScreen* storyLineScreen = nullptr;
    std::unique_ptr<MiniGame1> miniGame;

    // ---- Application dialogs and their answers ----

    // Plain dialogs in the game's look: box and button pictures, black texts.
    Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    void ShowPostScoreDialog(int mode);
    void ShowMessageDialog(const std::string& text);
    void ShowGetReadyDialog();
    void ShowQuitConfirmDialog();
    void ShowSkipTutorialDialog();
    void ShowRestartDialog();
    void ShowExitToMenuDialog();
    void ShowDeleteUserDialog();
    void ShowGameOverDialog();
    // The name entry: the very first profile (no cancel), a new one from the profile list, or
    // a rename of the list's selected row.
    void ShowInputNameDialog();
    void ShowAddUserDialog();
    void ShowRenameUserDialog();
    // A one-button message of the name entry (an empty or taken name).
    void ShowNameProblemDialog(const std::string& headerId, const std::string& linesId);
    // A first-time help tip; false when it is not shown now (the hint stays due).
    bool ShowHelpTip(int hint, const std::string& textId, bool force);
    void ReshowHelpTip();
    // A help tip made but never opened belongs to nobody else: it is deleted here, and its hint
    // is due again.
    void DropHelpTip();
    void OnDisplayOptionChanged(bool checked, Checkbox* threeDCheckbox, int id, Checkbox* fullScreenCheckbox);
    void ShowDisplayWarning(const std::string& headerId, const std::string& linesId);
    void StyleWarningDialog(Dialog* dialog);
    void PostScore();

    // ---- Dialog state ----

    TooltipDialog* helpDialog = nullptr; // the tip offered or open, null for none
    // The tip while the level dims before it: the dialog list owns it only once it opens.
    std::unique_ptr<TooltipDialog> heldHelpDialog;
    int helpDialogHint = -1;        // the hint of the tip in helpDialog, -1 = none
    int pendingHighscoreMode = 0;   // passed to the high scores after the post-score answer, 0 = none
    ListWidget* userList = nullptr; // the open profile dialog's list; not owned

    // ---- Options ("Help" and "Tooltip" in the settings) ----

    bool showHelp = true;
    bool showTooltips = true;

    // ---- Profiles and scores ----

    std::string currentUser;
    // A profile file that is there but could not be read is never overwritten this run.
    bool usersFileUnreadable = false;
    bool highScoresFileUnreadable = false;
    std::map<std::string, int> userSlots; // profile name -> its save slot
    int nextUserSlot = 1;                 // the slot a new profile gets
    std::vector<HighScoreEntry> highScores;
    std::array<int, 16> levelScores{}; // best score of each level index
    std::array<int, 7> scoreValues{};  // row 0 of score.csv

    // ---- Fonts ----

    std::unique_ptr<ImageFont> font24;
    std::unique_ptr<ImageFont> font24Latin; // loaded by the final story when it needs it
    std::unique_ptr<ImageFont> font14;
    std::unique_ptr<ImageFont> font12;
    std::unique_ptr<ImageFont> font12Numbers;

    // ---- Pictures ----

    std::unique_ptr<MemoryImage> particleImage;
    std::array<std::unique_ptr<MemoryImage>, 10> barometerImages;
    // The sixteen slots show twelve pictures: slots 5, 11, 13 and 14 repeat the slot before.
    std::array<MemoryImage*, 16> borderImages{};
    std::unique_ptr<MemoryImage> heroImage;
    std::unique_ptr<MemoryImage> girlImage;
    std::unique_ptr<MemoryImage> knightRunImage;
    std::unique_ptr<MemoryImage> knightFightImage;
    // Pictures of the "Game" group, five tower kinds (ground, fly, simple, aura, brake) of ten:
    // the five tower levels, then the five upgrades. Not owned.
    std::array<Image*, 50> cachedImages{};

    // ---- Data ----

    std::map<std::string, std::string> textTable;
    std::map<std::string, std::unique_ptr<MonsterType>> monsterTypes;
    std::vector<LogoEntry> logos;
    DataTable dataTable;
    DataTable treesTable;
    DataTable cloudsTable;
    DataTable treeImagesTable;
    DataTable cloudImagesTable;
    // Rebuilt by every map load; a mini-game load keeps the level map's pictures, so the Board
    // still finds them afterwards.
    std::vector<MiscImageEntry> miscImageCache;
    DecodedPictures decodedPictures;
    // One per object of the level map, in its order; a mini-game load appends its own.
    std::vector<MapDecoration> mapDecorations;
    LevelMap levelMap;
    LevelMap miniGameMap;
    // Which features the level map has, set by every map load.
    uint8_t mapFeatureFlags[FEATURE_COUNT] = {};

    // ---- Services ----

    ParticleManager particles;
    VersionNumbers versionNumbers; // bound to versionIni's parameters
    IniParser::CParser versionIni;
    LogFile log;

    // ---- Flags ----

    const int publisherEdition = QUINDARAVETH_PUBLISHER_EDITION;
    // Set by the probe, which runs off the main thread.
    std::atomic<bool> scoreServiceAvailable{false};
    std::atomic<bool> scoreDownloadRunning{false}; // set while the score worker runs; the worker clears it
    std::atomic<bool> scoreDownloadAbandoned{false};
    // The publisher's edition's calls to the score service.
    std::unique_ptr<OnlineScores> onlineScores;
    bool miniGamePausedByDialog = false;      // the mini-game waits for a dialog
    std::array<uint8_t, 25> firstTimeHints{}; // 1 = the hint is still due in this game

    // ---- Tuning constants ----

    int cellSize = 25;
    std::array<int, 4> gridOverlayColor{167, 250, 152, 50};
    int minMonsterDrawSize = 20;    // px: a damaged monster's smallest drawn size
    int heroHoldTime = 500;         // ms the heroes at home stand after a pick-up or a job
    int gameSpeedStepInterval = 30; // ms between the effect steps, divided by gameSpeed
    int timedStepInterval = 1;      // ms between death-effect steps, divided by gameSpeed
    int unitFrameInterval = 20;     // ms between frames of heroes, girls, villagers, the knight
    float roadSpeedFactor1 = 1.7f;  // monster speed in the road's first, second and last third
    float roadSpeedFactor2 = 1.1f;
    float roadSpeedFactor3 = 0.8f;
    int bonusClickExtension = 2000; // ms a clicked lying bonus stays longer
    int bonusDropLifetime = 5000;   // ms a dropped bonus lies still, then blinks
    int bonusDropBlinkTime = 2000;  // ms it blinks before it goes
    int waveSpawnClearance = 25;    // px a monster keeps behind an earlier one of its kind
    float heroMoveSpeed = 2.0f;     // px per update, times gameSpeed
    float girlMoveSpeed = 0.5f;     // px per update, times gameSpeed
    float girlSpeedFactor = 5.0f;   // a running girl's speed multiplier
    float gameSpeed = 1.0f;         // intervals are divided by it, speeds multiplied
    int towerClickShotBoost = 1000; // ms a clicked tower gains: next shot, build, upgrade
    int towerClickBuildBoost = 1000;
    int towerClickUpgradeBoost = 1000;
    int monsterHoldTime = 150;       // ms a held monster waits
    float monsterKillerShare = 0.1f; // of the wave's summed start life, dealt by the strike
    int clickPointerTime = 1000;     // ms until the click pointer's cursors are rebuilt
    int girlAlarmTime = 800;         // ms: shortest halt of an alarmed villager or girl
    int haltedFrameInterval = 7;     // ms between frames of a halted villager
    int restartAllowance = 100;
    int featureTimeA1 = 4000; // ms: the bugaboo's scare, then its re-arming
    int featureTimeA2 = 60000;
    int featureTimeB = 1000;     // ms: the gun's re-arming
    int featureTimeC = 60000;    // ms: the knight's monument is ready again
    float gunDamageShare = 0.5f; // of the target's start life, dealt by a gun shot
    int featureTimeD1 = 5000;    // ms: the sun's ray, then its re-arming
    int featureTimeD2 = 7000;
    int featureRange = 800;           // px: the sun ray's reach
    float featureValueFactor = 0.05f; // of a monster's start life, burnt per sun step
    int upgradeDuration = 3000;       // ms once the hero arrived, divided by gameSpeed
    int buildDuration = 3500;         // ms once the hero arrived, divided by gameSpeed
    float fastMonsterGrowth = 0.1f;   // life growth per fast monster already in the wave
    int animationDivisor = 4;         // a damaged monster's scale snaps to 1 / this

private:
    // Creates the Board, which shows its main menu until a level starts.
    void ShowBoard();
    void ReportLoadFailure(const std::string& logText, const std::string& boxText);
    // A start-up or loading failure: loadFailed, the text in the log, the framework asked to quit.
    void FailStartup(const std::string& logText);
    // The same, also shown in an error box.
    void ReportStartupFailure(const std::string& text);
    // Loads and binds a start-up group; false (after reporting) on failure.
    bool LoadStartupGroup(const std::string& group, bool (*bind)(ResourceManager*), const std::string& loadError,
                          const std::string& bindError);
    bool LoadFonts();
    bool LoadCharacterImages();
    void FillCachedImages();
    // A picture with its frame columns (0: none set, not converted). False when loading must
    // stop: the picture is missing (reported), or the program is quitting.
    bool LoadFixedImage(const std::string& path, int frameColumns, std::unique_ptr<MemoryImage>& image);

    std::array<std::unique_ptr<MemoryImage>, 12> borderImageFiles;
};

// The application, for the screens and dialogs; set by the constructor.
extern GameApp* gApplication;

} // namespace Sexy
