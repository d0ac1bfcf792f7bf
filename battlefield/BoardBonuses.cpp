// Bonuses: drops from killed monsters, fetching them home, the inventory and the timed
// effects spent from the bonus bar.

#include "battlefield/Board.h"

namespace Sexy {

void Board::UpdateTimedBonuses(uint32_t) {}
void Board::UpdateBonusDrops() {}
void Board::DrawLyingBonuses(Graphics*) {}
void Board::DrawBonusDrops(Graphics*) {}
void Board::DrawBonusDropInCell(Graphics*, int) {}
void Board::UpdateBonusBar(Graphics*) {}
// A monster killed by a bonus pays its reward as a tower kill does; it drops nothing.
bool Board::DropBonus(int monsterIndex) { return ResolveMonsterDeath(monsterIndex); }

} // namespace Sexy
