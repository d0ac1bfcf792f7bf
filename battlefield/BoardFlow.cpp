// Game flow: new game, next level and restart, the level intro, the transitions with their
// fade, the level end and the final story with its credits.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "app/TextMarkers.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MusicInterface.h"
#include "framework/ResourceManager.h"
#include "framework/SoundInstance.h"
#include "framework/SoundManager.h"
#include "framework/UserDataFolder.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/ChildMenuDialog.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/LevelEndDialog.h"

namespace Sexy {

namespace {

// Counted from the first UpdateStartDelay call after introStartTick was cleared, not from the
// loading of the level.
constexpr uint32_t kLevelIntroMs = 5000;
// DrawCredits builds the text ids CREDITS1 to CREDITS104 from this and takes the last line as the
// end of the scroll, so it must match the text table.
constexpr int kCreditLines = 104;
constexpr int kCreditLineHeight = 35;

} // namespace

// Serves both a fresh game and the restart of a lost one. It resets the running totals and the
// wave snapshot, then loads the current level and starts it.
void Board::StartNewGame(bool newGame, bool clearInventory)
{
    LogMessage("Start new game or restart game.", LOG_INFO, app->log);
    // A restart after a lost game arrives with gameOver set and so keeps its level, hints and
    // level scores. The flag must be read before it is cleared further down.
    if (newGame && !gameOver) {
        currentLevelIndex = 0;
        app->firstTimeHints.fill(1);
        presentedMonsterTypes.clear();
        app->ClearLevelScores();
    }
    scoreAtLevelStart = 0;
    sounds.Stop(BoardSound::GAMEOVER);

    resumeBetweenLevels = 0;
    levelIntro = 1;
    restartCounter = app->restartAllowance;
    miniGameResult[0] = miniGameResult[1] = 0;
    money = displayedMoney = moneyFromPrevWave = 0;
    selectedHero = 0;
    gameOver = 0;
    finalStoryShown = 0;
    score = displayedScore = scoreFromPrevWave = 0;

    towersFromPrevWave.clear();
    cellStatesFromPrevWave.clear();
    villagersFromPrevWave.clear();
    if (clearInventory) {
        inventory.clear();
        inventoryFromPrevWave.clear();
    } else {
        // Without clearing, the player gets back the inventory of the last snapshot, not what was
        // held when the game was lost.
        inventory = inventoryFromPrevWave;
    }
    // Zero tells UpdateStartDelay to take a new start time for the level title.
    introStartTick = 0;
    healthFromPrevWave = 0;

    // If there is no such level, the totals are already reset but no map is loaded and no level is
    // started.
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    app->LoadLevelMap(level->name, false);
    health = healthBase = level->startHealth;

    StartLevel();
    ResetTowerPanel();
    clickPending = 0;
    currentWaveIndex = 0;
}

// Goes on with the score and inventory at hand, where StartNewGame resets them. The order matters:
// the map is loaded before StartLevel, and bonuses are added before the snapshot.
void Board::StartNextLevel()
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    LogMessage(FormatString("Start next level %s", level->name.c_str()), LOG_INFO, app->log);
    levelIntro = 1;
    introStartTick = 0;
    app->LoadLevelMap(level->name, false);
    health = healthBase = level->startHealth;
    StartLevel();
    ResetTowerPanel();
    currentWaveIndex = 0;
    // Health is set again after StartLevel, so the mini-game's villagers are added to the level's
    // plain starting value.
    health = healthBase = level->startHealth;
    AddLevelBonuses();
    // Taken after the bonuses, so restarting the first wave gives them back as well.
    SnapshotForRestartWave();
    // Hints 17 to 21 get the value that StartNewGame gives to every hint, so they are renewed on
    // each level and not just once per game.
    for (int hint = 17; hint <= 21; ++hint)
        app->firstTimeHints[static_cast<size_t>(hint)] = 1;
    // Read after AddLevelBonuses, so EndLevel does not count the mini-game's points as earned in
    // this level.
    scoreAtLevelStart = score;
}

// Pays out the mini-game once. A result of 5 villagers and 300 points turns a health of 20 and its
// base into 25 and adds 300 to the score; clearing the result keeps a second call from paying
// again.
void Board::AddLevelBonuses()
{
    health += miniGameResult[0];
    healthBase += miniGameResult[0];
    score += miniGameResult[1];
    miniGameResult[0] = miniGameResult[1] = 0;
}

// The result is only stored here and reaches health and score later through AddLevelBonuses. The
// points also go into the level's own score slot: level index 3 writes slot 2.
void Board::SetMiniGameResult(int villagersSaved, int points)
{
    miniGameResult[0] = villagersSaved;
    miniGameResult[1] = points;
    // Index 0, the tutorial, has no score slot.
    const int slot = currentLevelIndex - 1;
    if (slot >= 0 && slot < static_cast<int>(app->levelScores.size()))
        app->levelScores[static_cast<size_t>(slot)] = points;
}

void Board::UpdateStartDelay()
{
    // The first call just notes the time, so the title stays for its full span however long
    // loading took.
    if (introStartTick == 0) {
        introStartTick = nowTick;
        return;
    }
    if (nowTick - introStartTick > kLevelIntroMs) {
        levelIntro = 0;
        SetPaused(false);
        levelRunning = 1;
    }
}

// Copies what a wave restart needs. The copies are independent, so later changes to towers,
// villagers or inventory leave the snapshot as it was.
void Board::SnapshotForRestartWave()
{
    cellStatesFromPrevWave = app->levelMap.cellTypes;
    towersFromPrevWave = towers;
    inventoryFromPrevWave = inventory;
    villagersFromPrevWave = villagers;
    moneyFromPrevWave = money;
    scoreFromPrevWave = score;
    healthFromPrevWave = health;
}

void Board::SetInGame(bool flag)
{
    inGame = flag ? 1 : 0;
    if (flag)
        return;
    // Leaving the game needs the between-levels screen behind the menu, so it is created if absent
    // and then parked, while the board takes the focus.
    if (app->betweenLevelsScreen == nullptr)
        app->ShowBetweenLevelsScreen(2, -1);
    if (app->betweenLevelsScreen != nullptr)
        app->betweenLevelsScreen->parked = true;
    app->FocusBoard(true);
}

void Board::DrawLevelTitle(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    if (app->font24 == nullptr)
        return;
    Font* font = app->font24.get();
    const LevelRecord* level = GetCurrentLevel();
    std::string title = level != nullptr ? app->textTable[level->titleId] : std::string();
    // A level without a title text is named by number, counted from one: index 0 is shown as level
    // 1.
    if (title.empty())
        title = FormatString("%s %d", app->textTable["STR_LEVEL"].c_str(), currentLevelIndex + 1);
    g->SetFont(font);
    g->SetColor(Color(255, 0, 0));
    g->DrawString(title, (width - font->MeasureString(title)) / 2, height / 2 - font->GetHeight() / 2);
    g->SetColor(gColorWhite);
}

void Board::DrawFade(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
}

// Closes a won level: the dialog is filled with the figures first, then the same figures and rates
// are added to the score. A change to one sum has to be made in the other too.
void Board::EndLevel()
{
    SetPaused(true);
    // The HUD's rolling figures catch up with the real ones, never the other way round.
    displayedScore = score;
    displayedMoney = money;
    isActive = 0;

    const LevelRecord* level = GetCurrentLevel();
    const std::string title = level != nullptr ? app->textTable[level->titleId] : std::string();
    const std::string header = ReplaceFirstMarker(app->textTable["STR_LEVEL_END"], "[LEVEL]", title);
    app->PlaySound(SOUND_WIN2);

    const auto& values = app->scoreValues;
    auto* dialog = new LevelEndDialog(header, "");
    dialog->SetBounds(width / 2 - 260, height / 2 - 200, 520, 400);
    dialog->villagersLeft = health;
    dialog->pointsPerVillager = values[2];
    // The bonus for no losses is all or nothing: one hit on the village during the level makes it
    // 0.
    dialog->noLossBonus = villageHitThisLevel ? 0 : values[3];
    dialog->moneyLeft = money;
    dialog->pointsPerMoney = values[4];
    dialog->bonusesCollected = bonusesBroughtHome;
    dialog->pointsPerBonus = values[5];
    dialog->bonusesInInventory = static_cast<int>(inventory.size());
    dialog->pointsPerInventoryBonus = values[6];
    app->OpenDialog(DIALOG_LEVEL_END, dialog);

    // With rates of 10 per villager, 100 for no loss, 1 per coin, 20 per bonus and 5 per stored
    // bonus, 15 villagers, 40 money, 2 bonuses brought home and 3 in store give 150 + 100 + 40 +
    // 40 + 15 = 345.
    score += values[2] * health + (villageHitThisLevel ? 0 : values[3]) +
             values[6] * static_cast<int>(inventory.size()) + values[5] * bonusesBroughtHome + values[4] * money;
    // Index 0 is the tutorial, which has no score slot.
    const int slot = currentLevelIndex - 1;
    // Level 1 records the whole score, which takes in the tutorial's points. Later levels record
    // their own share: 3000 now and 2200 at the start gives 800.
    if (slot >= 0 && slot < static_cast<int>(app->levelScores.size()))
        app->levelScores[static_cast<size_t>(slot)] = currentLevelIndex == 1 ? score : score - scoreAtLevelStart;
}

// Returns true if a dialog or table was opened, so the caller knows whether the player has
// something to look at.
bool Board::OfferScore(int mode)
{
    // A score of 0 is not offered for posting and goes to the local table instead, as it does when
    // the service is unavailable.
    if (app->publisherEdition == EDITION_PUBLISHER && score != 0 && app->scoreServiceAvailable) {
        app->ShowPostScoreDialog(mode);
        return true;
    }
    const int row = app->AddHighScore();
    // A negative row means that the score found no place in the table.
    if (row < 0)
        return false;
    ShowHighscores(mode, row);
    return true;
}

// An empty string tells the caller that there is no next level.
std::string Board::GetNextLevelTitleId() const
{
    const LevelRecord* next = GetLevelRecord(currentLevelIndex + 1);
    return next != nullptr ? next->titleId : std::string();
}

// Moves the board on to the next level for the length of the save, then puts back the level index,
// score, mini-game result and resume flag, so the real start can still follow.
void Board::SaveGameAtNextLevel()
{
    const uint8_t resume = resumeBetweenLevels;
    // The real start of the next level comes later and must find the mini-game's result unspent.
    const int32_t keptMiniGameResult[2] = {miniGameResult[0], miniGameResult[1]};
    const int32_t keptScore = score;
    AdvanceLevelIndex();
    // A mini-game level has no board to set up, so just its index goes into the save.
    if (!IsMiniGameLevel(GetCurrentLevel()))
        StartNextLevel();
    // Set for the save alone; the earlier value returns right after SaveGame.
    resumeBetweenLevels = 1;
    SaveGame();
    resumeBetweenLevels = resume;
    miniGameResult[0] = keptMiniGameResult[0];
    miniGameResult[1] = keptMiniGameResult[1];
    score = keptScore;
    currentLevelIndex -= 1;
}

// Each user has a numbered save: slot 2 gives save/save2.sav in the user data folder. A user
// without a slot gives an empty path, which callers must check.
std::string Board::GetSaveFilePath() const
{
    const auto slot = app->userSlots.find(app->currentUser);
    if (slot == app->userSlots.end())
        return {};
    return GetUserDataFolder() + FormatString("save/save%d.sav", slot->second);
}

bool Board::DeleteSavedGame()
{
    const std::string path = GetSaveFilePath();
    // True means that no readable save is left, so a missing path or file counts as success. The
    // tests run in this order, and deletion is tried only on a file that exists.
    if (path.empty() || !CanOpenFile(path) || app->DeleteFile(path))
        return true;
    LogMessage("Can't delete saved game " + path, LOG_WARNING, app->log);
    return false;
}

// Only asks for the change; RunTransition starts the game once the screen is dark. The saved game
// is deleted right here, before that.
void Board::RequestNewGame()
{
    menuSlideX = menuSlideY = 0;
    menuSlideOut = 1;
    pendingTransition = TRANSITION_NEW_GAME;
    DeleteSavedGame();
}

void Board::RequestContinueGame()
{
    menuSlideX = menuSlideY = 0;
    menuSlideOut = 1;
    pendingTransition = TRANSITION_CONTINUE_GAME;
    if (MusicInterface* music = app->musicInterface) {
        if (music->IsSongPlaying(2))
            music->FadeSongOut(2, true, 0.004);
        music->FadeSongIn(0, 9, 0.002, true);
    }
}

void Board::RequestContinueBetweenLevels()
{
    menuSlideX = menuSlideY = 0;
    menuSlideOut = 1;
    pendingTransition = TRANSITION_CONTINUE_BETWEEN_LEVELS;
}

// An unknown user, a missing file or a failed load all lead to level 0. A transition is requested
// only if the level index really changed, so an unchanged one causes no fade.
void Board::CheckSavedGame()
{
    const int before = currentLevelIndex;
    const std::string path = GetSaveFilePath();
    if (path.empty() || !CanOpenFile(path) || !LoadGame(true))
        currentLevelIndex = 0;
    if (currentLevelIndex != before) {
        pendingTransition = TRANSITION_SAVED_LEVEL;
        stopped = 1;
    }
}

void Board::RequestFinalStory()
{
    stopped = 1;
    pendingTransition = TRANSITION_FINAL_STORY;
    DeleteSavedGame();
}

// Song 2 is faded in only if it isn't already playing, so a repeated request doesn't start it
// over.
void Board::RequestGameEnd()
{
    stopped = 1;
    pendingTransition = TRANSITION_GAME_END;
    app->ResumeMusic();
    if (MusicInterface* music = app->musicInterface) {
        if (music->IsSongPlaying(1))
            music->StopSong(1);
        if (music->IsSongPlaying(0))
            music->FadeSongOut(0, true, 0.004);
        if (!music->IsSongPlaying(2))
            music->FadeSongIn(2, 9, 0.002, true);
    }
}

// Meant to be called again and again: each call moves the fade by one step, and the change itself
// happens in the first call after the fade is complete.
void Board::RunTransition()
{
    const BoardTransition transition = pendingTransition;
    const bool dims = transition == TRANSITION_NONE || transition == TRANSITION_CONTINUE_BETWEEN_LEVELS ||
                      transition == TRANSITION_NEW_MONSTER_TYPE;
    // These cases only dim the board, one step at a time up to 100, because the level stays
    // visible behind a tip or description.
    if (dims) {
        if (fadeLevel < 100) {
            fadeLevel += 1;
            return;
        }
        // While any dialog is open, the board stays stopped and dimmed and this is tried again on
        // the next call.
        if (app->CountOpenDialogs() > 0)
            return;
        if (transition == TRANSITION_NEW_MONSTER_TYPE) {
            pendingTransition = TRANSITION_NONE;
            // With no description left to show, the level simply goes on.
            if (monsterDescDialog == nullptr) {
                stopped = 0;
                return;
            }
            // The description is read while the level waits.
            app->SetGamePaused(true);
            // The board gives up ownership before the dialog is handed over, so its own pointer
            // won't delete it later.
            Dialog* description = monsterDescDialog.release();
            app->OpenDialog(DIALOG_MONSTER_DESC, description);
            app->widgetManager->SetFocus(description);
            return;
        }
        // A stop that no tip waits for any more would never end.
        if (app->helpDialog == nullptr)
            stopped = 0;
        else
            app->ReshowHelpTip();
        return;
    }

    // A full fade adds 4 per call: from 0 it takes 63 calls to reach 252. As steps are added only
    // below 251, the value can't pass 254.
    if (fadeLevel < 251) {
        fadeLevel += 4;
        return;
    }
    // Cleared before the switch, so the change runs once and a request made by the code below is
    // not wiped out. The local copy picks the case.
    pendingTransition = TRANSITION_NONE;
    switch (transition) {
    case TRANSITION_STORY_TO_CREDITS:
        stopped = 0;
        storyTextShown = 0;
        creditsStartTick = nowTick;
        break;
    case TRANSITION_FINAL_STORY:
        stopped = 0;
        finalStoryShown = 1;
        // Without a story text the credits start at once. Otherwise creditsStartTick stays 0 until
        // the story-to-credits transition sets it.
        if (app->textTable["STR_STORY4"].empty()) {
            creditsStartTick = nowTick;
        } else {
            storyTextShown = 1;
            storyStartTick = nowTick;
            creditsStartTick = 0;
        }
        creditsScroll = 0;
        creditsEndTick = 0;
        if (app->publisherEdition == EDITION_DEVELOPER) {
            app->font24Latin = std::make_unique<ImageFont>("media/fonts/Font24_eng.txt");
            // A font that failed to load is dropped, so DrawCredits falls back to the normal one.
            if (!app->font24Latin->IsLoaded())
                app->font24Latin.reset();
        }
        break;
    case TRANSITION_GAME_END: {
        stopped = 0;
        app->resourceManager->UnloadGroup("Final");
        SetInGame(false);
        StartMenuSlideBack();
        if (app->publisherEdition == EDITION_DEVELOPER)
            app->font24Latin.reset();
        // The score is offered after the board has gone back to the menu, so its dialog or table
        // opens on top of that.
        OfferScore(2);
        finalStoryShown = 0;
        break;
    }
    case TRANSITION_NEW_GAME:
    case TRANSITION_CONTINUE_GAME:
    case TRANSITION_SAVED_LEVEL:
        menuSlideX = menuSlideY = 0;
        stopped = 0;
        menuSlideOut = 0;
        if (transition == TRANSITION_NEW_GAME) {
            // A new game is never the restart of a lost level.
            gameOver = 0;
            StartNewGame(true, true);
            if (app->betweenLevelsScreen != nullptr)
                app->betweenLevelsScreen->Close();
            app->CloseBetweenLevelsScreen();
            app->ShowStoryLineScreen();
        } else if (transition == TRANSITION_CONTINUE_GAME) {
            app->FocusBoard(true);
            app->SetGamePaused(false);
            app->SetInGame(true);
            if (app->betweenLevelsScreen != nullptr)
                app->betweenLevelsScreen->Close();
            app->CloseBetweenLevelsScreen();
        } else {
            // An open screen belongs to the old level, so it is closed before one for the loaded
            // level is made.
            if (app->betweenLevelsScreen != nullptr) {
                app->betweenLevelsScreen->Close();
                app->CloseBetweenLevelsScreen();
            }
            app->ShowBetweenLevelsScreen(2, currentLevelIndex);
            if (app->betweenLevelsScreen != nullptr)
                app->betweenLevelsScreen->parked = true;
            app->FocusBoard(true);
        }
        break;
    default:
        break;
    }
}

void Board::OpenGameMenu()
{
    // A tip or a description waiting for the dimming to end must not be dropped by the menu.
    if (stopped)
        return;
    // A paused board is released first, so the pause below is a real change from running to paused
    // in either case.
    if (paused)
        SetPaused(false);
    SetPaused(true);
    app->DropHelpTip();
    // Cleared before saving, so this save resumes inside the level and not between levels.
    resumeBetweenLevels = 0;
    SaveGame();
    StopAllSounds();
    isActive = 0;
    auto* menu = new ChildMenuDialog(app->textTable["STR_MENU"], "", DIALOG_GAME_MENU);
    menu->SetBounds(width / 2 - 150, height / 2 - 285, 300, 570);
    app->OpenDialog(DIALOG_GAME_MENU, menu);
}

void Board::OnTutorialEscape()
{
    if (paused)
        SetPaused(false);
    SetPaused(true);
    app->ShowSkipTutorialDialog();
    app->SetCustomCursorsEnabled(true);
    app->ShowSystemCursor(true);
    app->SetCursorKind(0);
}

// Layers are drawn from back to front: picture, key prompt, credits, then the story text on black,
// which hides the rest while it is shown.
void Board::DrawFinalStory(Graphics* g)
{
    // The board keeps running while angels remain and is paused once the last one is gone.
    if (angels.empty())
        SetPaused(true);
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    g->DrawImage(app->publisherEdition == EDITION_PUBLISHER ? IMAGE_FINAL_ENG : IMAGE_FINAL, 0, 0);
    if (Font* font = app->font12.get()) {
        const std::string& press = app->textTable["STR_PRESS_ANY_KEY"];
        g->SetFont(font);
        g->SetColor(Color(255, 255, 255, 175));
        g->DrawString(press, (width - font->MeasureString(press)) / 2, height - font->GetHeight() / 2 - height / 6);
    }
    DrawCredits(g);
    if (storyTextShown && app->font24 != nullptr) {
        g->SetColor(gColorBlack);
        g->FillRect(0, 0, width, height);
        Font* font = app->font24.get();
        const std::string& story = app->textTable["STR_STORY4"];
        const int spacing = font->GetLineSpacing();
        // The height is measured first so the wrapped text can be centred: a text 200 high on a
        // screen of 600 starts at y 200. The width of the measurement and of the drawing must
        // match.
        const int textHeight = MeasureWrappedText(font, story, width - 40, spacing);
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0));
        DrawWrappedText(g, story, Rect(20, (height - textHeight) / 2, width - 40, textHeight), spacing, 0);
    }
    g->SetColor(gColorWhite);
}

void Board::DrawCredits(Graphics* g)
{
    g->SetColor(Color(255, 255, 0));
    for (int n = 1; n <= kCreditLines; ++n) {
        const bool latin = app->publisherEdition == EDITION_DEVELOPER && (n == 1 || n == 58 || n == 79);
        Font* font = latin && app->font24Latin != nullptr ? app->font24Latin.get() : app->font24.get();
        if (font == nullptr)
            continue;
        const std::string& line = app->textTable[FormatString("CREDITS%d", n)];
        const int y = n * kCreditLineHeight - creditsScroll + height;
        g->SetFont(font);
        g->DrawString(line, (width - font->MeasureString(line)) / 2, y);
        // The end is noted once, when the last line has left the top of the screen; the zero test
        // keeps later draws from moving that time.
        if (n == kCreditLines && y < 0 && creditsEndTick == 0)
            creditsEndTick = nowTick;
    }
    g->SetColor(gColorWhite);
}

} // namespace Sexy
