// The knight summoned from his monument: his walk up the road, his strikes, his fall and
// the hero who brings the monument back.

#include "battlefield/Board.h"

namespace Sexy {

void Board::InitKnight() {}
void Board::AnimateKnight() {}
void Board::AnimateKnightCounter() {}
void Board::UpdateKnight() {}
void Board::UpdateKnightTimer() {}
void Board::EndKnightCrush() {}
void Board::DrawKnightMonument(Graphics*, int) {}
void Board::DrawKnight(Graphics*) {}
void Board::DrawKnightCrush(Graphics*) {}

} // namespace Sexy
