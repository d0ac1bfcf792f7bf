// The HUD: money, score, health, the wave bar, barometer and clock, the menu button, the
// build bar and the selected tower's panel.

#include "battlefield/Board.h"

namespace Sexy {

// The HUD layer: the rising score texts.
void Board::DrawHud(Graphics* g) { DrawFloatingTexts(g); }

} // namespace Sexy
