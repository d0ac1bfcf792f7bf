/*
 * Checks that one press of a dialog's OK button starts the click sound exactly once.
 */
#include "BoardRun.h"

#include "app/ResourceIds.h"
#include "framework/Dialog.h"

#include <algorithm>

using namespace Sexy;

TEST_F(BoardRun, ADialogButtonPressClicksOnceTheGameSoundsAreThere)
{
    ASSERT_NE(SOUND_CLICK1, 0);
    Dialog* dialog = app->ShowDialog(77, true, "Header", "Lines", "OK", Dialog::BUTTONS_FOOTER);
    ASSERT_NE(dialog, nullptr);
    // Discards whatever sounds opening the dialog started, so the count below covers the press
    // alone.
    driver->TakeStartedSounds();
    dialog->OnButtonDown(Dialog::ID_OK);
    const std::vector<int> started = driver->TakeStartedSounds();
    EXPECT_EQ(std::count(started.begin(), started.end(), SOUND_CLICK1), 1);
    app->RemoveDialogById(77);
}
