/*
 * Definitions with empty bodies: calling one returns at once and leaves the catalog unchanged.
 */
#include "tools/imagegen/Subjects.h"
namespace imagegen {
void AddHud(Catalog&) {}
void AddBonuses(Catalog&) {}
void AddDialogs(Catalog&) {}
void AddScreens(Catalog&, const GameData&) {}
void AddWorld(Catalog&, const GameData&) {}
void AddMaps(Catalog&, const GameData&) {}
void AddHelpPictures(Catalog&) {}
}
