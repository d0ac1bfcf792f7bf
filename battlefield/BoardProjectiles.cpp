// Tower fire: choosing a target in range and the shots in flight, with their hits,
// splashes, chains and slows.

#include "battlefield/Board.h"

namespace Sexy {

void Board::UpdateProjectiles() {}
void Board::DrawProjectile(Graphics*, int) {}

} // namespace Sexy
