// The tutorial level: its step machine, messages, the pointer that moves like a player's
// mouse, its arrows and markers.

#include "battlefield/Board.h"

namespace Sexy {

void Board::StartTutorial() {}
void Board::EndTutorial() { tutorialMode = 0; }
void Board::UpdateTutorialSteps() {}
void Board::ShowTutorialStep(int, const std::string&) {}
void Board::DrawTutorialHelp(Graphics*) {}
void Board::CloseTutorialDialog() {}
void Board::DrawTutorialClickPointer(Graphics*) {}
void Board::DrawTutorialArrow(Graphics*) {}
void Board::DrawTutorialPointer(Graphics*) {}
void Board::DrawTutorialMarker(Graphics*) {}
void Board::AdvancePointerFrame() {}
void Board::StepBonusArrow() {}

} // namespace Sexy
