// Map features set off by the player (bugaboo, gun, sun) with their re-arming timers and
// the sparkle of idle features.

#include "battlefield/Board.h"

namespace Sexy {

void Board::UpdateIdleTimer() {}
void Board::AdvanceStarFrame() {}
void Board::UpdateSun() {}
void Board::UpdateBugabooTimer() {}
void Board::UpdateGunTimer() {}
void Board::UpdateFeatures(Graphics*) {}
void Board::DrawSunRay(Graphics*) {}

} // namespace Sexy
