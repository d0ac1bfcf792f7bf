// First-time help hints: each tip offered once per game, with its pause and pointer, and
// the first sight of a monster type.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "battlefield/FirstBuildHints.h"
#include "battlefield/TowerRows.h"
#include "screens/dialogs/MonsterDescDialog.h"

#include <iterator>

namespace Sexy {

namespace {

// Where the animated pointer shows what a tip speaks of: over a build-bar icon, or under
// the HUD's wave counter, village health and wave barometer.
struct HintPointer {
    int hint;
    int x;
    int y;
    bool overBuildBar;
};

constexpr HintPointer kHintPointers[] = {
    {13, 84, 466, true}, {14, 137, 466, true}, {7, 190, 466, true}, {8, 243, 466, true},
    {9, 296, 466, true}, {10, 386, 74, false}, {11, 21, 51, false}, {12, 126, 51, false},
};

struct FeatureHint {
    int hint;
    MapFeature feature;
    const char* textId;
};

constexpr FeatureHint kFeatureHints[] = {
    {17, FEATURE_BUGABOO, "HELP_FIRST_BUGABOO_HELP"}, {18, FEATURE_KNIGHT, "HELP_FIRST_KNIGHT_HELP"},
    {19, FEATURE_DRAGON, "HELP_FIRST_DRAGON_HELP"},   {20, FEATURE_GUN, "HELP_FIRST_GUN_HELP"},
    {21, FEATURE_SUN, "HELP_FIRST_SUN_HELP"},
};

} // namespace

void Board::ShowBuildHints(Graphics*)
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    for (int kind = TOWER_SIMPLE; kind <= TOWER_BRAKE; ++kind) {
        if (OfferedTowerLevels(*level, kind) >= 1) {
            const FirstBuildHint hint = FirstBuildHintOf(kind);
            OfferHint(hint.hint, hint.textId);
        }
    }
    if (level->titleId == "STR_LEVEL3")
        OfferHint(22, "HELP_FIRST_LONG_WAVE");
}

bool Board::OfferHint(int hint, const std::string& textId)
{
    if (hint < 0 || hint >= static_cast<int>(app->firstTimeHints.size()))
        return false;
    uint8_t& due = app->firstTimeHints[static_cast<size_t>(hint)];
    if (due == 0 || !app->ShowHelpTip(hint, textId, false))
        return false;
    due = 0;
    for (const HintPointer& pointer : kHintPointers) {
        if (pointer.hint == hint) {
            pointerFrame = 0;
            pointerX = pointer.x;
            pointerY = pointer.y;
            pointerUsesImage2 = pointer.overBuildBar ? 1 : 0;
        }
    }
    return true;
}

void Board::OfferFeatureHints()
{
    for (const FeatureHint& feature : kFeatureHints)
        if (app->mapFeatureFlags[feature.feature] != 0)
            OfferHint(feature.hint, feature.textId);
}

std::unique_ptr<Dialog> Board::CreateMonsterDescDialog(const std::string& imageName)
{
    auto dialog = std::make_unique<MonsterDescDialog>(this, imageName);
    if (dialog->picture == nullptr)
        return nullptr;
    return dialog;
}

} // namespace Sexy
