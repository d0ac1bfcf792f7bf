// First-time help hints: each tip offered once per game, with its pause and pointer, and
// the first sight of a monster type.

#include "battlefield/Board.h"

namespace Sexy {

void Board::ShowBuildHints(Graphics*) {}
bool Board::OfferHint(int, const std::string&) { return false; }
void Board::OfferFeatureHints() {}
Dialog* Board::CreateMonsterDescDialog(const std::string&) { return nullptr; }

} // namespace Sexy
