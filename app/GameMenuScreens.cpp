// The screens the menus lead to (between levels, the story) and the Board's answers they ask for.

#include "app/GameApp.h"

#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/FormatString.h"
#include "framework/UserDataFolder.h"
#include "framework/WidgetManager.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/StoryLineScreen.h"

namespace Sexy {

std::string GameApp::GetSaveFilePath() const
{
    const auto slot = userSlots.find(currentUser);
    return GetSaveFilePathOf(slot != userSlots.end() ? slot->second : 0);
}

std::string GameApp::GetSaveFilePathOf(int slot) const
{
    return GetUserDataFolder() + FormatString("save/save%d.sav", slot);
}

} // namespace Sexy
