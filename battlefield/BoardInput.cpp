// Keyboard and mouse on the battlefield: what each key and button does in each state,
// and the presses the schedule consumes later.

#include "battlefield/Board.h"

namespace Sexy {

void Board::OnKeyDown(int key) { Widget::OnKeyDown(key); }
void Board::OnKeyUp(int) {}
void Board::OnMouseMove(int, int) {}
void Board::OnMouseDown(int, int, int) {}
void Board::OnMouseUp(int, int, int) {}
void Board::HandleClickOutsideHud() {}

} // namespace Sexy
