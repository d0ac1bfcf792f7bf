/*
 * Checks player profiles: adding, picking, renaming and deleting them in the list, and the rules
 * for a name. ProfilesRun turns rows and buttons into clicks and reads results from two sides, the
 * list on the screen and the users file on disk. The list is reached through the link in the
 * menu's welcome line, so each fixture case enters a first name before anything else. Row 0 of the
 * list is the line for adding a player, and the profiles follow in sorted order from row 1.
 */
#include "MenuRun.h"

#include "app/ProfileFiles.h"
#include "framework/Buffer.h"
#include "framework/DialogButton.h"
#include "framework/ImageFont.h"
#include "framework/ListWidget.h"
#include "screens/dialogs/ChangeUserDialog.h"
#include "screens/dialogs/EditWidgetQuindar.h"
#include "screens/dialogs/InputNameDialog.h"

#include <map>

using namespace Sexy;

class ProfilesRun : public MenuRun {
protected:
    // The yellow link of the welcome line.
    void ClickChangePlayer()
    {
        // The welcome line is two texts drawn side by side and centred on x = 250, and the link is
        // the second. With widths 100 and 60 the line starts at 170, and the click goes to 170 +
        // 100 + 30 = 300.
        Font* font = app->font12.get();
        const int widthA = font->MeasureString(app->textTable["STR_CLICK_ME_1"]);
        const int widthB = font->MeasureString(app->textTable["STR_CLICK_ME_2"]);
        const int x0 = 250 - (widthA + widthB) / 2;
        Click(x0 + widthA + widthB / 2, 56);
    }

    ChangeUserDialog* List() const { return dynamic_cast<ChangeUserDialog*>(app->FindDialog(DIALOG_CHANGE_USER)); }

    // Clicks the middle of a row counted from the top of the list: with rows 20 high, row 2 is hit
    // 50 pixels below the list's top.
    void ClickRow(int row)
    {
        ListWidget* list = app->userList;
        ASSERT_NE(list, nullptr);
        Click(list->x + list->width / 2, list->y + row * list->GetRowHeight() + list->GetRowHeight() / 2);
    }

    void ClickDialogButton(const Dialog& dialog, const DialogButton* button)
    {
        ASSERT_NE(button, nullptr);
        Click(dialog.x + button->x + button->width / 2, dialog.y + button->y + button->height / 2);
    }

    void TypeName(const std::string& name)
    {
        // The field holds at most ten characters, so twelve backspaces empty it whatever name
        // stood there, such as the old one on a rename.
        for (int i = 0; i < 12; ++i)
            driver->KeyDown(KEYCODE_BACK);
        driver->Text(name);
        Key(KEYCODE_RETURN);
    }

    // Parses the file afresh on each call with the game's own reader, so the result shows what has
    // been written and not what the app holds in memory.
    std::map<std::string, int> UsersOnFile() const
    {
        const std::string bytes = ReadTextFile(folder / "user/userdata/users.dat");
        Buffer data;
        data.WriteBytes(bytes.data(), bytes.size());
        int next = 0;
        std::map<std::string, int> users;
        ReadUsersFile(data, next, users);
        return users;
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // A closed list gives no rows instead of failing.
        for (int row = 0; app->userList != nullptr && row < app->userList->GetRowCount(); ++row)
            rows.push_back(app->userList->GetRowText(row));
        return rows;
    }
};

TEST_F(ProfilesRun, ProfilesAreAddedPickedRenamedAndDeletedThroughTheList)
{
    EnterFirstName("Mira");
    Steps(2);
    ClickChangePlayer();
    ASSERT_NE(List(), nullptr);
    const std::string add = app->textTable["STR_ADD_NEW_USER"];
    EXPECT_EQ(Rows(), (std::vector<std::string>{add, "Mira"}));
    EXPECT_EQ(app->userList->selectedIndex, 1) << "the current player is selected";
    Steps(2);
    SaveFrame("menus_profiles");

    ClickRow(0);
    ASSERT_NE(app->FindDialog(DIALOG_INPUT_NAME), nullptr);
    Steps(1);
    SaveFrame("menus_profile_new");
    TypeName("Aaron");
    EXPECT_EQ(List(), nullptr) << "adding closes the list";
    EXPECT_EQ(app->currentUser, "Aaron");
    EXPECT_EQ(UsersOnFile().size(), 2u);

    ClickChangePlayer();
    EXPECT_EQ(Rows(), (std::vector<std::string>{add, "Aaron", "Mira"})) << "names sort after the add line";
    // Row 2 is Mira, while Aaron, just added, is the current player. After the rename J K is
    // current, so the profile that was picked takes over.
    ClickRow(2);
    EXPECT_EQ(app->userList->selectedIndex, 2);
    ClickDialogButton(*List(), List()->yesButton);
    ASSERT_NE(app->FindDialog(DIALOG_INPUT_NAME), nullptr) << "rename";
    // The extra spaces are dropped at the ends and joined in the middle, which leaves J K in the
    // list and in the file.
    TypeName("  J   K  ");
    EXPECT_EQ(Rows(), (std::vector<std::string>{add, "Aaron", "J K"}));
    EXPECT_EQ(app->currentUser, "J K");
    EXPECT_EQ(UsersOnFile().count("J K"), 1u) << "a rename is written at once";
    EXPECT_EQ(UsersOnFile().count("Mira"), 0u);

    ClickRow(1);
    ClickDialogButton(*List(), List()->noButton);
    Dialog* question = app->FindDialog(DIALOG_CONFIRM_DELETE_USER);
    ASSERT_NE(question, nullptr);
    Steps(1);
    SaveFrame("menus_profile_delete");
    ClickDialogButton(*question, question->yesButton);
    EXPECT_EQ(Rows(), (std::vector<std::string>{add, "J K"}));
    EXPECT_EQ(UsersOnFile().count("Aaron"), 0u) << "deleted from the file at once";

    const DialogButton& ok = *List()->okButton; // stands in screen coordinates
    Click(ok.x + ok.width / 2, ok.y + ok.height / 2);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(app->currentUser, "J K");
    // The accepted player is also stored under User in the settings, apart from the users file.
    std::string stored;
    EXPECT_TRUE(app->FetchRegistryText("User", stored));
    EXPECT_EQ(stored, "J K");
}

TEST_F(ProfilesRun, DeleteWithNoRowSelectedDoesNothingAndEscapeOpensTheNameEntry)
{
    EnterFirstName("Mira");
    Steps(2);
    ClickChangePlayer();
    ASSERT_NE(List(), nullptr);
    app->userList->SetSelected(-1);
    ClickDialogButton(*List(), List()->noButton);
    EXPECT_EQ(app->FindDialog(DIALOG_CONFIRM_DELETE_USER), nullptr);
    // Called directly, past the button and its question, to check that the deletion itself also
    // leaves things alone at selection -1. The two rows left are the add line and Mira.
    app->DeleteSelectedUser();
    EXPECT_EQ(Rows().size(), 2u);
    Key(KEYCODE_ESCAPE);
    EXPECT_NE(app->FindDialog(DIALOG_INPUT_NAME), nullptr);
    EXPECT_NE(List(), nullptr) << "the list stays open";
}

TEST_F(ProfilesRun, NamesAreCheckedBeforeTheyAreTaken)
{
    EnterFirstName("Mira");
    Steps(2);
    ClickChangePlayer();
    ClickRow(0);
    // Three spaces normalise to an empty name, which is refused. The entry stays open under the
    // message, so the next name can be typed without opening it again.
    TypeName("   ");
    EXPECT_NE(app->FindDialog(DIALOG_NAME_PROBLEM), nullptr) << "only spaces";
    Steps(1);
    SaveFrame("menus_profile_name_problem");
    Dialog* problem = app->FindDialog(DIALOG_NAME_PROBLEM);
    ClickDialogButton(*problem, problem->yesButton);
    ASSERT_NE(app->FindDialog(DIALOG_INPUT_NAME), nullptr) << "the entry stays open";
    TypeName("Mira");
    EXPECT_NE(app->FindDialog(DIALOG_NAME_PROBLEM), nullptr) << "taken";
    // The second refusal opens a new dialog, so the pointer from the first one must not be used
    // here.
    problem = app->FindDialog(DIALOG_NAME_PROBLEM);
    ClickDialogButton(*problem, problem->yesButton);
    TypeName("mira");
    EXPECT_EQ(app->currentUser, "mira") << "letter case makes another name";

    ClickChangePlayer();
    ClickRow(0);
    for (int i = 0; i < 12; ++i)
        driver->KeyDown(KEYCODE_BACK);
    // Typed without Return, so that the field can be read while the entry is open. Input past the
    // tenth character is dropped, and below, the ? and * never reach the field.
    driver->Text("Abcdefghijkl?");
    auto* entry = dynamic_cast<InputNameDialog*>(app->FindDialog(DIALOG_INPUT_NAME));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nameField->GetText(), "Abcdefghij") << "ten characters at most";
    for (int i = 0; i < 12; ++i)
        driver->KeyDown(KEYCODE_BACK);
    driver->Text("A?b*c");
    EXPECT_EQ(entry->nameField->GetText(), "Abc");
}

TEST(NameNormalisation, SpacesAtTheEndsGoAndInnerRunsBecomeOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  Mira   Bell  ", "Mira Bell"}, {"   ", ""}, {"", ""}, {"A", "A"}, {"a b", "a b"}, {" x  y  z ", "x y z"},
    };
    // Needs no running game, as the function works on the text alone. The quotes in the message
    // make leading and trailing spaces visible when a case fails.
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(InputNameDialog::NormaliseName(given), expected) << '"' << given << '"';
}
