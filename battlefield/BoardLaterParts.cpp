#include "battlefield/Board.h"

// Steps of the battlefield's later pieces: towers and shots, builder heroes, villagers and
// girls, map features with the knight and the dragon, bonuses, the HUD and tooltip box,
// first-time hints, the tutorial, the title menu, the game's dialogs, the transitions that
// change screens and the saved game. Each keeps its place in the schedule and does nothing
// until its piece is built.

namespace Sexy {

void Board::OnKeyDown(int key) { Widget::OnKeyDown(key); }

void Board::OnKeyUp(int) {}
void Board::OnMouseMove(int, int) {}
void Board::OnMouseDown(int, int, int) {}
void Board::OnMouseUp(int, int, int) {}

void Board::RunTransition() {}
void Board::EndLevel() {}
void Board::DrawFinalStory(Graphics*) {}
void Board::RequestGameEnd() {}

void Board::UpdateTutorialSteps() {}
void Board::ShowTutorialStep(int, const std::string&) {}
void Board::DrawTutorialHelp(Graphics*) {}
void Board::DrawTutorialClickPointer(Graphics*) {}
void Board::DrawTutorialArrow(Graphics*) {}
void Board::DrawTutorialPointer(Graphics*) {}
void Board::DrawTutorialMarker(Graphics*) {}
void Board::AdvancePointerFrame() {}
void Board::StepBonusArrow() {}

void Board::UpdateDragonTimeout() {}
void Board::RunDragonAttack() {}
void Board::InitDragon() {}
void Board::MoveDragon() {}
void Board::SelectDragonAnimation() {}
void Board::DrawDragonStart(Graphics*) {}
void Board::DrawDragon(Graphics*) {}

void Board::InitKnight() {}
void Board::AnimateKnight() {}
void Board::AnimateKnightCounter() {}
void Board::UpdateKnight() {}
void Board::UpdateKnightTimer() {}
void Board::EndKnightCrush() {}
void Board::DrawKnightMonument(Graphics*, int) {}
void Board::DrawKnight(Graphics*) {}
void Board::DrawKnightCrush(Graphics*) {}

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

void Board::AnimateHeroes() {}
void Board::AdvanceHeroWalkFrames() {}
void Board::UpdateHeroes() {}
void Board::DrawHero(Graphics*, int) {}
void Board::DrawHeroCarriedBonus(Graphics*, int) {}

void Board::UpdateConstruction() {}
void Board::ResetTowerPanel() {}
void Board::DrawTower(Graphics*, int) {}
void Board::DrawTowerHover(Graphics*, int) {}
void Board::DrawPlacementPreview(Graphics*) {}
void Board::CancelPendingTowerOrders() {}
void Board::FireTowers() {}
void Board::UpdateProjectiles() {}
void Board::DrawProjectile(Graphics*, int) {}

void Board::UpdateTimedBonuses(uint32_t) {}
void Board::UpdateBonusDrops() {}
void Board::DrawLyingBonuses(Graphics*) {}
void Board::DrawBonusDrops(Graphics*) {}
void Board::DrawBonusDropInCell(Graphics*, int) {}

// Until bonuses can drop, a monster killed by a bonus is rewarded like one killed by a tower.
bool Board::DropBonus(int monsterIndex) { return ResolveMonsterDeath(monsterIndex); }

void Board::UpdateIdleTimer() {}
void Board::AdvanceStarFrame() {}
void Board::UpdateSun() {}
void Board::UpdateBugabooTimer() {}
void Board::UpdateGunTimer() {}
void Board::UpdateFeatures(Graphics*) {}
void Board::DrawSunRay(Graphics*) {}

// The HUD draws the rising score texts among its layers; until it exists they are drawn alone.
void Board::DrawHud(Graphics* g) { DrawFloatingTexts(g); }

void Board::HandleClickOutsideHud() {}
void Board::DrawTooltip(Graphics*) {}
void Board::ShowBuildHints(Graphics*) {}

bool Board::OfferHint(int, const std::string&) { return false; }

void Board::OfferFeatureHints() {}
void Board::DrawTitleMenu(Graphics*) {}
void Board::ShowHighscores(int, int) {}

Dialog* Board::CreateMonsterDescDialog(const std::string&) { return nullptr; }

bool Board::LoadGame(bool) { return false; }

void Board::SaveGame() {}

} // namespace Sexy
