#pragma once

#include "app/ResourceIdLists.h"

namespace Sexy {

class Image;
class ResourceManager;

// One program-wide variable per resource id, named like the id. Pictures stay owned by the
// resource manager and are valid while their group is loaded; null until bound. Sounds are
// sound-manager ids; 0 until bound.
#define DECLARE_IMAGE_ID(id) extern Image* id;
#define DECLARE_SOUND_ID(id) extern int id;
RESOURCE_IDS_INIT(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_TITLE_SCREEN(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_BETWEEN_LEVELS_SCREEN(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_FINAL(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_HIGH_SCORES(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_STORY_LINE_SCREEN(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
RESOURCE_IDS_GAME(DECLARE_IMAGE_ID, DECLARE_SOUND_ID)
#undef DECLARE_IMAGE_ID
#undef DECLARE_SOUND_ID

// Each binder looks its group's ids up in list order and stops at the first one the manager
// lacks (or has not loaded): false, with the earlier variables bound and the rest untouched.
// Running a binder again simply overwrites the variables.
bool ExtractInitGroup(ResourceManager* manager);
bool ExtractTitleScreenGroup(ResourceManager* manager);
bool ExtractBetweenLevelsScreenGroup(ResourceManager* manager);
bool ExtractFinalGroup(ResourceManager* manager);
bool ExtractHighScoresGroup(ResourceManager* manager);
bool ExtractStoryLineScreenGroup(ResourceManager* manager);
bool ExtractGameGroup(ResourceManager* manager);

} // namespace Sexy
