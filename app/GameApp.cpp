/*
 * Loads a map together with its background and object pictures, and finds those pictures again by
 * name. LoadLevelMap sets the old object pictures aside, then takes back each one that
 * decodedPictures confirms is unchanged and decodes the rest. Along the way it fills
 * mapDecorations and mapFeatureFlags from the map's objects and cells. Failures go through
 * ReportLoadFailure, which starts the shutdown.
 */
#include "app/GameApp.h"

#include <algorithm>

namespace Sexy {

// The flag and the log entry come before the error box, so both are in place while the box is
// shown; the shutdown is asked for last.
void GameApp::ReportLoadFailure(const std::string& logText, const std::string& boxText)
{
    loadFailed = true;
    LogMessage(logText, LOG_ERROR, log);
    ShowErrorMessage(boxText);
    ShutDownApp();
}

// The picture still belongs to miscImageCache. A mini-game load only adds entries and leaves the
// pointer valid, but a level load may destroy the picture.
const MemoryImage* GameApp::FindMiscImage(const std::string& name) const
{
    const auto entry = std::find_if(miscImageCache.begin(), miscImageCache.end(),
                                    [&](const MiscImageEntry& e) { return e.name == name; });
    return entry != miscImageCache.end() ? entry->image.get() : nullptr;
}

void GameApp::LoadLevelMap(const std::string& name, bool forMiniGame)
{
    const std::string path = "media/maps/" + name + ".map";
    LevelMap& target = forMiniGame ? miniGameMap : levelMap;
    std::string mapError;
    const bool mapRead = target.ReadFile(path, mapError);

    std::vector<MiscImageEntry> previousPictures;
    if (!forMiniGame) {
        mapDecorations.clear();
        previousPictures = std::move(miscImageCache);
        // A moved-from vector has no guaranteed content after an assignment, so it is emptied
        // explicitly.
        miscImageCache.clear();
    }
    std::fill(std::begin(mapFeatureFlags), std::end(mapFeatureFlags), 0);

    if (!mapRead) {
        ReportLoadFailure("Can't load map " + path + ": " + mapError, "There was an error loading the map");
        return;
    }

    // backgroundName only tells whether there is a background; the file is found under the map's
    // own name.
    if (!target.backgroundName.empty()) {
        const std::string backgroundPath = "media/backgrounds/" + name;
        if (!decodedPictures.Holds(target.background.get(), backgroundPath)) {
            // Releases the old picture first, so that both are not in memory while the new one is
            // decoded.
            target.background.reset();
            target.background = LoadImageFile(backgroundPath, true);
            if (target.background)
                decodedPictures.Note(backgroundPath, *target.background);
            else
                ReportLoadFailure("Can't find background " + backgroundPath, "There was an error loading background");
        }
    }

    for (const MapObjectRecord& object : target.objects) {
        if (object.type == OBJECT_BUGABOO)
            mapFeatureFlags[FEATURE_BUGABOO] = 1;
        else if (object.type == OBJECT_GUN)
            mapFeatureFlags[FEATURE_GUN] = 1;
        else if (object.type == OBJECT_SUN)
            mapFeatureFlags[FEATURE_SUN] = 1;

        // Objects with the same name share one picture. In a mini-game load the level's pictures
        // are still in the cache and count as well.
        const bool cached = std::any_of(miscImageCache.begin(), miscImageCache.end(),
                                        [&](const MiscImageEntry& entry) { return entry.name == object.name; });
        if (!cached) {
            const std::string imagePath = "media/misc/" + object.name;
            std::unique_ptr<MemoryImage> image;
            const auto previous =
                std::find_if(previousPictures.begin(), previousPictures.end(), [&](const MiscImageEntry& entry) {
                    return entry.name == object.name && decodedPictures.Holds(entry.image.get(), imagePath);
                });
            if (previous != previousPictures.end()) {
                image = std::move(previous->image);
            } else {
                image = LoadImageFile(imagePath, true);
                if (!image) {
                    const std::string text = "There was an error loading the file: " + imagePath;
                    ReportLoadFailure(text, text);
                    return;
                }
                decodedPictures.Note(imagePath, *image);
            }
            image->ConvertToPalette();
            // Applied to a kept picture too, since the new map may give it another frame count.
            // The first object with a name decides the grid.
            image->SetFrameGrid(object.frameCount);
            miscImageCache.push_back({object.name, std::move(image)});
        }

        // Added for every object, even one whose picture was cached, so decorations keep the order
        // of the objects.
        MapDecoration decoration;
        decoration.frameCount = object.frameCount;
        decoration.idlePauseMax = object.idlePauseMax;
        decoration.frameInterval = object.frameInterval;
        decoration.repeatMax = object.repeatMax;
        decoration.type = object.type;
        mapDecorations.push_back(decoration);
    }

    // The knight and the dragon are not found through the object list: one comes from the cell
    // types, the other from a cell index that is negative when there is none.
    if (std::find(target.cellTypes.begin(), target.cellTypes.end(), CELL_KNIGHT_MONUMENT) != target.cellTypes.end())
        mapFeatureFlags[FEATURE_KNIGHT] = 1;
    if (target.dragonCell >= 0)
        mapFeatureFlags[FEATURE_DRAGON] = 1;
}

} // namespace Sexy
