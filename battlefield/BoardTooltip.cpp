// The tooltip box beside whatever is under the mouse, while tooltips are on.

#include "battlefield/Board.h"

namespace Sexy {

void Board::DrawTooltip(Graphics*) {}

} // namespace Sexy
