#pragma once

namespace Sexy {

// Ids of every dialog the game opens. An id is unique among the open dialogs: opening a dialog
// replaces an open one of the same id.
enum DialogId {
    DIALOG_INPUT_NAME = 0,
    DIALOG_CONFIRM_EXIT_TO_MENU = 5,
    DIALOG_POST_SCORE = 8,
    DIALOG_SKIP_TUTORIAL = 12,
    DIALOG_DISPLAY_WARNING = 22,
    DIALOG_MESSAGE = 23,
    DIALOG_GAME_MENU = 24,
    DIALOG_MINIGAME_MENU = 25,
    DIALOG_CONFIRM_QUIT = 27,
    DIALOG_OPTIONS = 28,
    DIALOG_LEVEL_END = 30,
    DIALOG_TOOLTIP = 31,
    DIALOG_MONSTER_DESC = 32,
    DIALOG_START_GAME = 33,
    DIALOG_GAME_OVER = 34,
    DIALOG_GET_READY = 35,
    DIALOG_CONFIRM_RESTART = 39,
    DIALOG_MINIGAME_END = 40,
    DIALOG_NAME_PROBLEM = 41,
    DIALOG_CHANGE_USER = 42,
    DIALOG_CONFIRM_DELETE_USER = 44,
    DIALOG_HIGHSCORES = 45,
};

// The tutorial's messages. A message's dialog takes its number as its id; none of them is the id
// of another dialog.
enum TutorialMessage {
    TUTORIAL_MESSAGE_VILLAGERS = 1,
    TUTORIAL_MESSAGE_MONSTERS = 2,
    TUTORIAL_MESSAGE_KILLS = 3,
    TUTORIAL_MESSAGE_WAVE_BEATEN = 4,
    TUTORIAL_MESSAGE_BONUS = 6,
    TUTORIAL_MESSAGE_UPGRADE = 7,
    TUTORIAL_MESSAGE_BONUS_BAR = 9,
    TUTORIAL_MESSAGE_WON = 10,
    TUTORIAL_MESSAGE_WELCOME = 11,
};

// A press of a dialog's first button reaches the application's button handler as the dialog's
// id plus this, the second button as the id plus this plus one.
constexpr int DIALOG_ANSWER_BASE = 1000;

} // namespace Sexy
