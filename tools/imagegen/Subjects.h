// Each subject file adds its pictures to the catalog.
#pragma once

#include "tools/imagegen/Catalog.h"
#include "tools/imagegen/GameData.h"

namespace imagegen {

void AddCharacters(Catalog& catalog);
void AddMonsters(Catalog& catalog, const GameData& data);
void AddTowers(Catalog& catalog);
void AddEffects(Catalog& catalog);
void AddFeatures(Catalog& catalog);
void AddHud(Catalog& catalog);
void AddBonuses(Catalog& catalog);
void AddDialogs(Catalog& catalog);
void AddScreens(Catalog& catalog, const GameData& data);
// The body in World.cpp uses cloudRects and treeRects when they are not empty and built-in
// rectangles otherwise; levelCount - 1, but at least 1, sets the number of progress markers.
void AddWorld(Catalog& catalog, const GameData& data);
void AddMaps(Catalog& catalog, const GameData& data);
void AddHelpPictures(Catalog& catalog);

} // namespace imagegen
