// Towers on their two-by-two sites: placement, levels, upgrades and sale, the selected
// tower's panel and the aura boosts.

#include "battlefield/Board.h"

namespace Sexy {

void Board::ResetTowerPanel() {}
void Board::DrawTower(Graphics*, int) {}
void Board::DrawTowerHover(Graphics*, int) {}
void Board::DrawPlacementPreview(Graphics*) {}
void Board::CancelPendingTowerOrders() {}
void Board::FireTowers() {}

} // namespace Sexy
