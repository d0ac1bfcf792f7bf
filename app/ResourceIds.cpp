/*
 * Defines the program-wide resource variables and the functions that fill them, both generated
 * from the id lists in ResourceIdLists.h. Each list is expanded once with macros that define
 * variables and once inside a binder that looks every id up by its own spelling. An id added to a
 * list thus gets its variable and its binding together, while a new list needs a definition line,
 * a binder here and matching declarations in the header.
 */
#include "app/ResourceIds.h"

#include "framework/ResourceManager.h"

namespace Sexy {

// Null until a binder has run, so code that uses a picture must come after its group's binding.
#define DEFINE_IMAGE_ID(id) Image* id = nullptr;
#define DEFINE_SOUND_ID(id) int id = 0;
// An id may stand in only one of these lists, since a second definition of the same variable does
// not compile.
RESOURCE_IDS_INIT(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_TITLE_SCREEN(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_BETWEEN_LEVELS_SCREEN(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_FINAL(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_HIGH_SCORES(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_STORY_LINE_SCREEN(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
RESOURCE_IDS_GAME(DEFINE_IMAGE_ID, DEFINE_SOUND_ID)
#undef DEFINE_IMAGE_ID
#undef DEFINE_SOUND_ID

// Each statement throws before it assigns, so a missing id leaves its variable and all later
// ones as they were.
#define BIND_IMAGE_ID(id) id = manager->GetImageOrThrow(#id).GetImage();
#define BIND_SOUND_ID(id) id = manager->GetSoundOrThrow(#id);
#define DEFINE_BINDER(name, list)                                                                                      \
    bool name(ResourceManager* manager)                                                                                \
    {                                                                                                                  \
        try {                                                                                                          \
            list(BIND_IMAGE_ID, BIND_SOUND_ID)                                                                         \
        } catch (const ResourceManagerException&) {                                                                    \
            return false;                                                                                              \
        }                                                                                                              \
        return true;                                                                                                   \
    }

DEFINE_BINDER(ExtractInitGroup, RESOURCE_IDS_INIT)
DEFINE_BINDER(ExtractTitleScreenGroup, RESOURCE_IDS_TITLE_SCREEN)
DEFINE_BINDER(ExtractBetweenLevelsScreenGroup, RESOURCE_IDS_BETWEEN_LEVELS_SCREEN)
DEFINE_BINDER(ExtractFinalGroup, RESOURCE_IDS_FINAL)
DEFINE_BINDER(ExtractHighScoresGroup, RESOURCE_IDS_HIGH_SCORES)
DEFINE_BINDER(ExtractStoryLineScreenGroup, RESOURCE_IDS_STORY_LINE_SCREEN)
DEFINE_BINDER(ExtractGameGroup, RESOURCE_IDS_GAME)

#undef DEFINE_BINDER
#undef BIND_IMAGE_ID
#undef BIND_SOUND_ID

} // namespace Sexy
