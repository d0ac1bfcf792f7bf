// Builder heroes: their homes, the job queue, walking the grid to a site or a bonus, and
// the construction and upgrade work.

#include "battlefield/Board.h"

namespace Sexy {

void Board::AnimateHeroes() {}
void Board::AdvanceHeroWalkFrames() {}
void Board::UpdateHeroes() {}
void Board::DrawHero(Graphics*, int) {}
void Board::DrawHeroCarriedBonus(Graphics*, int) {}
void Board::UpdateConstruction() {}

} // namespace Sexy
