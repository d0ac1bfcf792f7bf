// The dragon of the maps that have one: its lair, the heroes sent to wake it, its flight
// and the monster it eats.

#include "battlefield/Board.h"

namespace Sexy {

void Board::UpdateDragonTimeout() {}
void Board::RunDragonAttack() {}
void Board::InitDragon() {}
void Board::MoveDragon() {}
void Board::SelectDragonAnimation() {}
void Board::DrawDragonStart(Graphics*) {}
void Board::DrawDragon(Graphics*) {}

} // namespace Sexy
