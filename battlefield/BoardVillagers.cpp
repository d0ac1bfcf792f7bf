// The village's people: villager groups on the road, girls on their waypoint chains,
// the spots that show the village's health, angels and the village alarm.

#include "battlefield/Board.h"

namespace Sexy {

void Board::UpdateVillagers() {}
void Board::StepVillagers() {}
void Board::UpdateVillagersMain() {}
void Board::UpdateVillageAlarm(bool, bool) {}
void Board::SyncVillageWithHealth() {}
void Board::AnimateGirls() {}
void Board::StepGirls() {}
void Board::SpawnGirl() {}
void Board::UpdateGirls() {}
void Board::UpdateAngels() {}
void Board::DrawVillager(Graphics*, int) {}
void Board::DrawVillagerAlarm(Graphics*, int) {}
void Board::DrawGirl(Graphics*, int) {}
void Board::DrawPeopleIcons(Graphics*) {}
void Board::DrawGirlAlarms(Graphics*) {}
void Board::DrawAngels(Graphics*) {}

} // namespace Sexy
