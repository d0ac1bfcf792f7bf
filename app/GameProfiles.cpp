/*
 * Keeps the profile list and the high scores in two files under the user data folder.
 * ReadProfileFiles fills the members and notes for each file whether it could be read. SaveUsers
 * and AddHighScore consult those flags before writing, so reading has to come first. A file that
 * exists but could not be read is never overwritten by them.
 */
#include "app/GameApp.h"

#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "framework/ListWidget.h"
#include "framework/UserDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace Sexy {

std::string GameApp::GetUsersFilePath() const { return GetUserDataFolder() + "userdata/users.dat"; }

std::string GameApp::GetHighScoresFilePath() const { return GetUserDataFolder() + "userdata/highscores.dat"; }

// Changes the name in memory and in the registry; the users file is not touched.
void GameApp::SetCurrentUser(const std::string& name)
{
    currentUser = name;
    StoreRegistryText("User", name);
}

void GameApp::LogFileProblem(const std::string& text) { LogMessage(text, LOG_ERROR, log); }

void GameApp::ReadProfileFiles()
{
    auto readUsers = [this](Buffer& data) { return ReadUsersFile(data, nextUserSlot, userSlots); };
    auto readScores = [this](Buffer& data) { return ReadHighScoresFile(data, highScores); };
    struct ProfileFile {
        std::string path;
        std::function<bool(Buffer&)> read;
        bool* unreadable;
    };
    const ProfileFile files[] = {
        {GetUsersFilePath(), readUsers, &usersFileUnreadable},
        {GetHighScoresFilePath(), readScores, &highScoresFileUnreadable},
    };
    for (const auto& [path, read, unreadable] : files) {
        *unreadable = false;
        // A missing file is no error: the flag stays false, so a later save may create it.
        if (!PathExists(path))
            continue;
        Buffer data;
        if (!ReadFileToBuffer(path, data)) {
            *unreadable = true;
            ReportFileProblem("Could not read contents of " + path + "; it is left as it is.");
            continue;
        }
        // A cut-off last record doesn't set the flag, so the next save replaces the file with the
        // records that were kept.
        if (!read(data))
            LogMessage("The last record of " + path + " is cut off; it was dropped.", LOG_WARNING, log);
    }
}

void GameApp::SaveUsers()
{
    std::vector<std::pair<std::string, int>> profiles;
    // An open list decides which profiles are written and in what order. Row 0 is skipped, being
    // the line that adds a profile.
    if (userList != nullptr) {
        for (int row = 1; row < userList->GetRowCount(); ++row) {
            const std::string name = userList->GetRowText(row);
            profiles.emplace_back(name, userSlots[name]);
        }
    } else {
        for (const auto& [name, slot] : userSlots)
            profiles.emplace_back(name, slot);
        // The map runs by its keys, so the profiles are put in slot order instead: slots 3, 1, 2
        // are written as 1, 2, 3.
        std::stable_sort(profiles.begin(), profiles.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    const std::string path = GetUsersFilePath();
    if (usersFileUnreadable)
        LogMessage("Not written: " + path + " could not be read and is kept as it is.", LOG_ERROR, log);
    else if (!SaveBufferToPath(WriteUsersFile(nextUserSlot, profiles), path))
        ReportWriteFailure("Could not write " + path + ": " + std::strerror(errno));
}

// The score joins the table in memory even if the file can't be written, and the row from
// InsertHighScore is returned either way. Without a board GetScore gives 0.
int GameApp::AddHighScore()
{
    const int row =
        InsertHighScore(highScores, HighScoreEntry{currentUser, GetScore()}, HighScoreTableLength(publisherEdition));
    const std::string path = GetHighScoresFilePath();
    if (highScoresFileUnreadable)
        LogMessage("Not written: " + path + " could not be read and is kept as it is.", LOG_ERROR, log);
    else if (!SaveBufferToPath(WriteHighScoresFile(highScores), path))
        ReportWriteFailure("Could not write " + path + ": " + std::strerror(errno));
    return row;
}

} // namespace Sexy
