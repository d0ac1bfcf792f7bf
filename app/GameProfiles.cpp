#include "app/GameApp.h"

#include "framework/Buffer.h"
#include "framework/ListWidget.h"
#include "framework/UserDataFolder.h"

#include <algorithm>
#include <functional>

namespace Sexy {

std::string GameApp::GetUsersFilePath() const { return GetUserDataFolder() + "userdata/users.dat"; }

std::string GameApp::GetHighScoresFilePath() const { return GetUserDataFolder() + "userdata/highscores.dat"; }

void GameApp::SetCurrentUser(const std::string& name)
{
    currentUser = name;
    StoreRegistryText("User", name);
}

void GameApp::ReadProfileFiles()
{
    auto readUsers = [this](Buffer& data) { return ReadUsersFile(data, nextUserSlot, userSlots); };
    auto readScores = [this](Buffer& data) { return ReadHighScoresFile(data, highScores); };
    const std::pair<std::string, std::function<bool(Buffer&)>> files[] = {
        {GetUsersFilePath(), readUsers},
        {GetHighScoresFilePath(), readScores},
    };
    for (const auto& [path, read] : files) {
        if (!CanOpenFile(path))
            continue;
        Buffer data;
        if (!ReadFileToBuffer(path, data)) {
            const std::string text = "Could not read contents of " + path;
            LogMessage(text, LOG_ERROR, log);
            ShowErrorMessage(text);
            continue;
        }
        if (!read(data))
            LogMessage("The last record of " + path + " is cut off; it was dropped.", LOG_WARNING, log);
    }
}

void GameApp::SaveUsers()
{
    std::vector<std::pair<std::string, int>> profiles;
    if (userList != nullptr) {
        for (int row = 1; row < userList->GetRowCount(); ++row) {
            const std::string name = userList->GetRowText(row);
            profiles.emplace_back(name, userSlots[name]);
        }
    } else {
        for (const auto& [name, slot] : userSlots)
            profiles.emplace_back(name, slot);
        std::stable_sort(profiles.begin(), profiles.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    const std::string path = GetUsersFilePath();
    if (!SaveBufferToPath(WriteUsersFile(nextUserSlot, profiles), path))
        LogMessage("Could not write " + path, LOG_ERROR, log);
}

int GameApp::AddHighScore()
{
    const int row =
        InsertHighScore(highScores, HighScoreEntry{currentUser, GetScore()}, HighScoreTableLength(publisherEdition));
    const std::string path = GetHighScoresFilePath();
    if (!SaveBufferToPath(WriteHighScoresFile(highScores), path))
        LogMessage("Could not write " + path, LOG_ERROR, log);
    return row;
}

} // namespace Sexy
