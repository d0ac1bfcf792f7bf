// The HUD: money, score, health, the wave bar, barometer and clock, the menu button, the
// build bar and the selected tower's panel.

#include "battlefield/Board.h"

namespace Sexy {

// The HUD draws the rising score texts among its layers; until it exists they are drawn alone.
void Board::DrawHud(Graphics* g) { DrawFloatingTexts(g); }

} // namespace Sexy
