/*
 * Checks how GameApp reads its CSV tables and what it does with damaged ones. A test writes tables
 * and pictures into a sandbox that is also the working folder, builds a GameApp, calls a loader
 * and looks at the resulting objects, the loadFailed flag and the log. The text table has no
 * loader call here: it is read while GameApp is constructed, so it must be in place before that.
 * Where the log is checked, the application lives in an inner block and is destroyed before the
 * log is read.
 */
#include "AppTestSupport.h"

#include "app/GameApp.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Sexy;

namespace {

// The two text columns differ in every row, so a value shows which column it was taken from.
constexpr const char* kTextTable = "ID;TEXT;TEXT_PUB\nSTR_TITLE_APP;Quindaraveth;Zelvoranthic\nSTR_OK;OK;Okay\n";

// Takes the name without its extension and creates the folders on the way. A failed ASSERT_TRUE
// leaves just this helper, so the calling test still runs on.
void WritePicture(const ScratchFolder& folder, const std::string& name, int w, int h)
{
    MemoryImage image(w, h);
    image.Clear(gColorWhite);
    std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
    ASSERT_TRUE(ImageLib::WritePNG(image, folder / (name + ".png")));
}

class ApplicationTables : public ::testing::Test {
protected:
    // Runs before the test body, and so before any GameApp is constructed.
    void SetUp() override { sandbox.folder.Write("media/properties/text.csv", kTextTable); }

    // Outlives the applications, which are locals of the test bodies; its end restores the working
    // folder and removes the files.
    AppSandbox sandbox;
};

} // namespace

TEST_F(ApplicationTables, TextTableGivesTheTitleAndTheDevelopersColumn)
{
    GameApp app;
    EXPECT_FALSE(app.loadFailed);
    // The expected values follow the edition the application reports, so the test holds for either
    // one.
    const bool publisher = app.publisherEdition == EDITION_PUBLISHER;
    EXPECT_EQ(app.title, publisher ? "Zelvoranthic" : "Quindaraveth");
    EXPECT_EQ(app.productName, publisher ? "Zelvoranthic" : "Quindaraveth");
    EXPECT_EQ(app.companyName, publisher ? "Trevallomirex" : "Orvik");
    EXPECT_EQ(app.textTable["STR_OK"], publisher ? "Okay" : "OK");
    // The key is company and product joined by one backslash, as in Orvik\Quindaraveth.
    EXPECT_EQ(app.registryKey, app.companyName + "\\" + app.productName);
}

TEST_F(ApplicationTables, MissingTextTableIsLoggedOnceTheLogOpens)
{
    // Takes away the table that SetUp wrote, before the application can read it.
    std::filesystem::remove(sandbox.folder / "media/properties/text.csv");
    {
        GameApp app;
        EXPECT_TRUE(app.loadFailed);
        EXPECT_TRUE(app.title.empty());
    }
    const std::string log = sandbox.Log();
    EXPECT_NE(log.find("File text.csv."), std::string::npos) << log;
    // The error comes up before the log is open, so it has to be held back and written ahead of
    // the start line.
    EXPECT_LT(log.find("File text.csv."), log.find("Start application. build 342.")) << log;
}

TEST_F(ApplicationTables, LogRowsAreCheckedAgainstTheirLimits)
{
    struct Case {
        const char* row;
        bool accepted;
    };
    // The rows sit on the edges: a fade of 1 or 19999 passes, 0 and 20000 fail, and a hold may be
    // negative but not 20000. 4294968296 is 2^32 + 1000, which cut to 32 bits would pass as a fade
    // of 1000.
    const Case cases[] = {
        {"ours;1000;1500", true},
        {"short;1;0", true},
        {"negative;19999;-5", true},
        {"nofade;0;1500", false},
        {"longfade;20000;1500", false},
        {"longhold;1000;20000", false},
        // Beyond any int: no conversion may wrap them into the accepted range.
        {"hugehold;1000;-1e300", false},
        {"hugefade;1e300;1500", false},
        {"wraps;4294968296;1500", false},
    };
    for (const Case& c : cases) {
        // Replaces the table with a header and this one row, so the logo count and the flag speak
        // for that row alone.
        sandbox.folder.Write("media/properties/logos.csv", std::string("NAME;FADE;HOLD\n") + c.row + "\n");
        {
            GameApp app;
            app.LoadLogoTable();
            EXPECT_EQ(app.logos.size(), c.accepted ? 1u : 0u) << c.row;
            EXPECT_EQ(app.loadFailed, !c.accepted) << c.row;
        }
        EXPECT_EQ(sandbox.Log().find("Don't correct format data in file logos.csv.") != std::string::npos, !c.accepted)
            << c.row;
    }
}

TEST_F(ApplicationTables, MonsterRows)
{
    // The pictures are strips of square frames: 180 x 4 holds 45 frames of 4 x 4, and the idle
    // strip of 36 x 4 holds 9. The bat gets no idle strip on purpose.
    WritePicture(sandbox.folder, "media/images/mon_goblin", 45 * 4, 4);
    WritePicture(sandbox.folder, "media/images/mon_goblin_idle", 9 * 4, 4);
    WritePicture(sandbox.folder, "media/images/mon_bat", 45 * 2, 2);
    // Four types share two pictures, which lets the test see whether images are shared. The FLY
    // cells try "walk", "Fly", "fly" and "flying".
    sandbox.folder.Write("media/properties/monsters.csv", "NAME;IMAGE;START;LIFE;REACH;FLY;REWARD;SPEED;C8;DAMAGE\n"
                                                          "m_goblin;mon_goblin;80;100;15;walk;5;4;0;1\n"
                                                          "m_goblin_fast;mon_goblin;60;70;15;Fly;7;8;0;2\n"
                                                          "m_bat;mon_bat;50;50;12;fly;6;6;0;1\n"
                                                          "m_flyer;mon_bat;50;50;12;flying;6;6;0;1\n");
    GameApp app;
    ASSERT_TRUE(app.LoadMonsterTable());
    EXPECT_FALSE(app.loadFailed);
    ASSERT_EQ(app.monsterTypes.size(), 4u);

    // A missing name makes at() throw, which fails the test here instead of on a bad reference.
    const MonsterType& goblin = *app.monsterTypes.at("m_goblin");
    EXPECT_EQ(goblin.startLife, 80);
    EXPECT_EQ(goblin.life, 100);
    EXPECT_EQ(goblin.reach, 15);
    EXPECT_EQ(goblin.reward, 5);
    EXPECT_EQ(goblin.speed, 4);
    EXPECT_EQ(goblin.villageDamage, 1);
    ASSERT_NE(goblin.walkImage, nullptr);
    EXPECT_EQ(goblin.walkImage->GetFrameCount(), 45);
    ASSERT_NE(goblin.idleImage, nullptr);
    EXPECT_EQ(goblin.idleImage->GetFrameCount(), 9);
    EXPECT_EQ(app.monsterTypes.at("m_bat")->idleImage, nullptr) << "a missing idle picture is no error";

    EXPECT_FALSE(app.monsterTypes.at("m_goblin_fast")->flying) << "only exactly \"fly\" flies";
    EXPECT_TRUE(app.monsterTypes.at("m_bat")->flying);
    EXPECT_FALSE(app.monsterTypes.at("m_flyer")->flying);

    // Compares pointers, not contents: both types must hold the same image object.
    EXPECT_EQ(app.monsterTypes.at("m_goblin_fast")->walkImage, goblin.walkImage) << "one picture per image name";
    EXPECT_EQ(app.monsterTypes.at("m_goblin_fast")->idleImage, goblin.idleImage);
    EXPECT_EQ(app.monsterTypes.at("m_flyer")->walkImage, app.monsterTypes.at("m_bat")->walkImage);
}

TEST_F(ApplicationTables, DamagedMonsterRowIsDroppedAndEndsTheGame)
{
    WritePicture(sandbox.folder, "media/images/mon_goblin", 45, 1);
    // A type without life would divide by zero in every wave.
    sandbox.folder.Write("media/properties/monsters.csv", "NAME;IMAGE;START;LIFE;REACH;FLY;REWARD;SPEED;C8;DAMAGE\n"
                                                          "m_goblin;mon_goblin;80;100;15;walk;5;4;0;1\n"
                                                          "m_dead;mon_goblin;80;none;15;walk;5;4;0;1\n");
    {
        GameApp app;
        // The loader returns true although a row was dropped; the bad cell shows in loadFailed, so
        // the return value alone does not tell that the table was sound.
        EXPECT_TRUE(app.LoadMonsterTable());
        EXPECT_TRUE(app.loadFailed);
        EXPECT_EQ(app.monsterTypes.size(), 1u);
        EXPECT_EQ(app.monsterTypes.count("m_dead"), 0u);
    }
    EXPECT_NE(sandbox.Log().find("Don't correct format data in file monsters.csv."), std::string::npos);
}

TEST_F(ApplicationTables, MonsterNumbersThatNoIntHoldsAreBadCells)
{
    WritePicture(sandbox.folder, "media/images/mon_goblin", 45, 1);
    // 3e9 is above the largest 32-bit int, 2147483647, and 1e300 is beyond any integer type. They
    // stand in different columns, REWARD and LIFE, and each must cost its own row while m_goblin
    // stays.
    sandbox.folder.Write("media/properties/monsters.csv", "NAME;IMAGE;START;LIFE;REACH;FLY;REWARD;SPEED;C8;DAMAGE\n"
                                                          "m_goblin;mon_goblin;80;100;15;walk;5;4;0;1\n"
                                                          "m_rich;mon_goblin;80;100;15;walk;3e9;4;0;1\n"
                                                          "m_tough;mon_goblin;80;1e300;15;walk;5;4;0;1\n");
    {
        GameApp app;
        EXPECT_TRUE(app.LoadMonsterTable());
        EXPECT_TRUE(app.loadFailed);
        EXPECT_EQ(app.monsterTypes.size(), 1u);
        EXPECT_EQ(app.monsterTypes.count("m_goblin"), 1u);
    }
    EXPECT_NE(sandbox.Log().find("Don't correct format data in file monsters.csv."), std::string::npos);
}

TEST_F(ApplicationTables, OrbitCellsThatNoIntHoldsFailTheTables)
{
    // The radius 1e300 in trees.csv is the one bad cell; the other three files are sound, so the
    // failure and the log entry must come from it.
    const std::pair<const char*, const char*> files[] = {
        {"media/properties/clouds.csv", "@Image;Axis;Speed;Radius\n1;-90;2;1100\n"},
        {"media/properties/clouds_images.csv", "@Image;Left;Top;Width;Height\n1;1002;800;100;50\n"},
        {"media/properties/trees.csv", "@Image;Axis;Speed;Radius\n1;-90;5;1e300\n"},
        {"media/properties/trees_images.csv", "@Image;Left;Top;Width;Height\n1;1002;900;40;80\n"},
    };
    for (const auto& [path, text] : files)
        sandbox.folder.Write(path, text);
    {
        GameApp app;
        // Unlike the monster table, a bad cell here makes the loader itself return false.
        EXPECT_FALSE(app.LoadTreeAndCloudTables());
    }
    EXPECT_NE(sandbox.Log().find("trees.csv"), std::string::npos) << sandbox.Log();
}

TEST_F(ApplicationTables, MissingMonsterPictureIsReported)
{
    sandbox.folder.Write("media/properties/monsters.csv", "NAME;IMAGE;START;LIFE;REACH;FLY;REWARD;SPEED;C8;DAMAGE\n"
                                                          "m_ghost;mon_ghost;80;100;15;walk;5;4;0;1\n");
    GameApp app;
    EXPECT_TRUE(app.LoadMonsterTable());
    EXPECT_TRUE(app.loadFailed);
    const auto errors = app.GetErrorMessages();
    // The idle picture is missing as well, yet there is one message: an absent idle picture adds
    // none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "There was an error loading the file: media/images/mon_ghost");
}

TEST_F(ApplicationTables, OrbitTableWithoutItsHeadersFails)
{
    // All four tables are sound at first. Loading them with success shows that the later failure
    // comes from the changed header and not from the setup.
    const std::pair<const char*, const char*> files[] = {
        {"media/properties/clouds.csv", "@Image;Axis;Speed;Radius\n1;-90;2;1100\n"},
        {"media/properties/clouds_images.csv", "@Image;Left;Top;Width;Height\n1;1002;800;100;50\n"},
        {"media/properties/trees.csv", "@Image;Axis;Speed;Radius\n1;-90;5;1400\n"},
        {"media/properties/trees_images.csv", "@Image;Left;Top;Width;Height\n1;1002;900;40;80\n"},
    };
    for (const auto& [path, text] : files)
        sandbox.folder.Write(path, text);
    {
        GameApp app;
        EXPECT_TRUE(app.LoadTreeAndCloudTables());
    }
    // Renames the Axis column to Angle and leaves the row as it was. The other three files stay in
    // place, and a new GameApp starts without anything loaded before.
    sandbox.folder.Write("media/properties/trees.csv", "@Image;Angle;Speed;Radius\n1;-90;5;1400\n");
    {
        GameApp app;
        EXPECT_FALSE(app.LoadTreeAndCloudTables());
    }
    EXPECT_NE(sandbox.Log().find("trees.csv"), std::string::npos) << sandbox.Log();
}
