// The main menu the Board draws while no level runs, and the way to the high scores.

#include "battlefield/Board.h"

namespace Sexy {

void Board::DrawTitleMenu(Graphics*) {}
void Board::ShowHighscores(int, int) {}

} // namespace Sexy
