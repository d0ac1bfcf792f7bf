// The profile's saved game: a level continued exactly where it was left, or the progress
// between two levels.

#include "battlefield/Board.h"

namespace Sexy {

bool Board::LoadGame(bool) { return false; }
void Board::SaveGame() {}

} // namespace Sexy
