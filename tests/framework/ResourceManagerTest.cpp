/*
 * Checks how a ResourceManager turns an XML manifest into groups of images and sounds, loads and
 * unloads those groups, and answers lookups by id. A fixture writes a small data folder, makes it
 * the working folder and supplies a real SoundManager, so the relative paths in the manifest lead
 * to real files. A typical test parses the manifest first, then loads a group whole or step by
 * step, and then looks up ids, because a lookup throws until its resource is loaded. Failures are
 * checked through the error text and through what stayed loaded before them. The last test leaves
 * the fixture aside and parses the manifest in the source tree.
 */
#include "framework/ResourceManager.h"

#include "framework/ImageLib.h"
#include "framework/Mixer.h"
#include "framework/SoundManager.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace Sexy;

namespace {

// A short 16-bit mono PCM WAV file.
std::string WavBytes(int samples = 64)
{
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine: 164
    // becomes A4 00 00 00.
    const auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // Negative samples arrive here already wrapped to 16 bits: -1000 is 64536, or FC18 in hex, and
    // is written as 18 FC.
    const auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // A mono 16-bit sample takes two bytes, so the default 64 samples give 128 bytes of data.
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of the format
    // chunk, 8 of the data chunk's header, then the samples. With 128 data bytes that is 164.
    std::string wav = "RIFF" + le32(36 + dataBytes) + "WAVE";
    // The fields are the chunk size, PCM format 1, one channel, 22050 samples a second, 44100
    // bytes a second (22050 * 2), 2 bytes a frame and 16 bits a sample. The rate, the byte rate
    // and the frame size must be changed together.
    wav += "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16);
    wav += "data" + le32(dataBytes);
    // Even samples are -1000 and odd ones 1000, so the sound is not plain silence.
    for (int k = 0; k < samples; ++k)
        wav += le16(static_cast<uint16_t>((k % 2) ? 1000 : -1000));
    return wav;
}

// Writes a picture of one flat colour, making its folders first. ASSERT_TRUE returns from the
// function it stands in, so this helper must return void, and a failed write marks the test as
// failed without stopping the caller.
void WritePicture(const std::string& path, int width, int height)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    MemoryImage image(width, height);
    image.Clear(Color(10, 20, 30, 255));
    ASSERT_TRUE(ImageLib::WritePNG(image, path)) << path;
}

// The two groups differ on purpose. IMAGE_TILES stands before any SetDefaults of "Game" and keeps
// its bare id, so the defaults of "Init" must not carry over. The last SetDefaults gives no path,
// and LOGO then spells its path in full, so a new SetDefaults must also drop the old path.
// Backslashes, a trailing separator and paths with and without an extension are mixed in as well.
const char* const kManifest = R"(<?xml version="1.0"?>
<ResourceManifest>
  <!-- the cursors come first -->
  <Resources id="Init">
    <SetDefaults path="media/images/cursors" idprefix="IMAGE_CUSTOM_"/>
    <Image id="POINTER" path="pointer" cols="6"/>
    <Image id="HAND" path="hand.png"/>
    <SetDefaults path="media/sounds" idprefix="SOUND_"/>
    <Sound id="CLICK1" path="click1"/>
  </Resources>
  <Resources id="Game">
    <Image id="IMAGE_TILES" path="media/images/tiles" cols="4" rows="2"/>
    <SetDefaults path="media\sounds\" idprefix="SOUND_"/>
    <Sound id="BOOM" path="boom.wav"/>
    <Sound id="CHEER" path="cheer"/>
    <SetDefaults idprefix="IMAGE_"/>
    <Image id="LOGO" path="media/images/logo"/>
  </Resources>
  <Resources id="Empty"/>
</ResourceManifest>
)";

// A data folder holding every file of kManifest, made the working folder.
class ResourceManagerTest : public testing::Test {
protected:
    // The files do not match the manifest letter for letter: "media/images/tiles" has to find
    // Tiles.PNG, so the lookup must add an extension and ignore case. The picture sizes divide
    // evenly by the manifest's grids: 60 pixels over 6 columns, and 40 by 20 over 4 columns and 2
    // rows.
    void SetUp() override
    {
        WritePicture(temp / "media/images/cursors/pointer.png", 60, 10);
        WritePicture(temp / "media/images/cursors/hand.png", 8, 8);
        WritePicture(temp / "media/images/Tiles.PNG", 40, 20);
        WritePicture(temp / "media/images/logo.png", 5, 5);
        temp.Write("media/sounds/click1.wav", WavBytes());
        temp.Write("media/sounds/boom.wav", WavBytes());
        temp.Write("media/sounds/cheer.wav", WavBytes());
        temp.Write("media/properties/resources.xml", kManifest);
    }

    // Counts the pictures decoded, to show what loading skips.
    void CountDecodes(ResourceManager& manager)
    {
        // The counter goes up before the decode, so a call that fails to load a picture counts
        // too. The lambda keeps a pointer to the fixture, which outlives a manager declared in the
        // test body.
        manager.SetImageLoader([this](const std::string& path) {
            ++decodes;
            return ImageLib::LoadImage(path);
        });
    }

    // The order of these members matters: the folder must exist before cwd enters it and the mixer
    // before sounds refers to it. Destruction runs in reverse, so cwd is gone before the folder
    // is.
    TempFolder temp;
    WorkingFolder cwd{temp.Path()};
    Mixer mixer;
    SoundManager sounds{mixer};
    // Starts from 0 in every test, because gtest builds a new fixture for each one.
    std::atomic<int> decodes{0};
};

// Passes when the lookup throws a ResourceManagerException with exactly this text. ADD_FAILURE
// records a failure without throwing, so a lookup that returns normally is reported once. Other
// exception types are not caught here and fail the test through gtest.
void ExpectThrowsWithText(const std::function<void()>& lookup, const std::string& text)
{
    try {
        lookup();
        ADD_FAILURE() << "no exception, expected: " << text;
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

} // namespace

// Follows the whole manifest from parsing to loaded pixels and sound numbers.
TEST_F(ResourceManagerTest, ParsesGroupsDefaultsAndNumbersSoundsInManifestOrder)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media\\properties\\resources.xml")) << manager.GetErrorText();
    // "Init" has five child elements, but the two SetDefaults are not resources and do not count.
    EXPECT_EQ(manager.CountGroupResources("Init"), 3);
    EXPECT_EQ(manager.CountGroupResources("Game"), 4);
    EXPECT_EQ(manager.CountGroupResources("Empty"), 0);
    // An unknown group counts 0 just as an empty one does; LoadGroup is what tells them apart,
    // since it succeeds for "Empty" and fails for an unknown name.
    EXPECT_EQ(manager.CountGroupResources("Nope"), 0);

    ASSERT_TRUE(manager.LoadGroup("Init")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();
    EXPECT_TRUE(manager.LoadGroup("Empty"));
    // Sound numbers start from 1 and run on across groups in the order of the manifest; images in
    // between take no number.
    EXPECT_EQ(manager.GetSoundOrThrow("SOUND_CLICK1"), 1);
    EXPECT_EQ(manager.GetSoundOrThrow("SOUND_BOOM"), 2);
    EXPECT_EQ(manager.GetSoundOrThrow("SOUND_CHEER"), 3);
    EXPECT_TRUE(sounds.IsSoundLoaded(1));
    EXPECT_TRUE(sounds.IsSoundLoaded(3));

    const SharedImageHandle pointer = manager.GetImageOrThrow("IMAGE_CUSTOM_POINTER");
    // This is an ASSERT because the lines below go through the handle's image pointer.
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer.GetImage()->GetWidth(), 60);
    EXPECT_EQ(pointer.GetImage()->numCols, 6);
    // 60 pixels over 6 columns make frames 10 wide.
    EXPECT_EQ(pointer.GetImage()->GetFrameWidth(), 10);
    const SharedImageHandle tiles = manager.GetImageOrThrow("IMAGE_TILES");
    // 4 columns by 2 rows give 8 frames, and a height of 20 over 2 rows makes each 10 high.
    EXPECT_EQ(tiles.GetImage()->GetFrameCount(), 8);
    EXPECT_EQ(tiles.GetImage()->GetFrameHeight(), 10);
    EXPECT_EQ(tiles.GetImage()->GetPixel(0, 0), Color(10, 20, 30, 255));
    // Without a cols attribute an image is a single column.
    EXPECT_EQ(manager.GetImageOrThrow("IMAGE_LOGO").GetImage()->numCols, 1);
    EXPECT_EQ(manager.GetImageOrThrow("IMAGE_CUSTOM_HAND").GetImage()->GetWidth(), 8);
}

// Runs one broken manifest after another and checks the start of the error text, including the
// line number.
TEST_F(ResourceManagerTest, ManifestErrorsNameFileLineAndReason)
{
    struct Case {
        const char* what;
        const char* xml; // null: no file at all
        const char* expected;
    };
    const Case cases[] = {
        {"missing file", nullptr, "bad.xml: the file cannot be read"},
        {"bad XML", "<ResourceManifest>\n<Resources id=\"A\">\n</ResourceManifest>\n", "bad.xml, line 3: "},
        {"empty file", "", "bad.xml, line 1: "},
        {"wrong root", "<Manifest/>", "bad.xml, line 1: the root element is <Manifest>, not <ResourceManifest>"},
        {"unknown element in the root", "<ResourceManifest>\n<Group id=\"A\"/>\n</ResourceManifest>",
         "bad.xml, line 2: unknown element <Group>"},
        {"unknown element in a group",
         "<ResourceManifest>\n<Resources id=\"A\">\n\n<Font id=\"F\" path=\"f\"/>\n</Resources>\n</ResourceManifest>",
         "bad.xml, line 4: unknown element <Font>"},
        {"unknown attribute",
         "<ResourceManifest><Resources id=\"A\">\n<Image id=\"I\" path=\"p\" "
         "alpha=\"a\"/></Resources></ResourceManifest>",
         "bad.xml, line 2: unknown attribute \"alpha\" of <Image>"},
        {"unknown attribute of SetDefaults",
         "<ResourceManifest><Resources id=\"A\"><SetDefaults folder=\"x\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: unknown attribute \"folder\" of <SetDefaults>"},
        {"unknown attribute of a sound",
         "<ResourceManifest><Resources id=\"A\"><Sound id=\"S\" path=\"s\" cols=\"2\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: unknown attribute \"cols\" of <Sound>"},
        {"group without id", "<ResourceManifest>\n<Resources/>\n</ResourceManifest>",
         "bad.xml, line 2: <Resources> without id"},
        {"image without id",
         "<ResourceManifest><Resources id=\"A\">\n\n<Image path=\"p\"/></Resources></ResourceManifest>",
         "bad.xml, line 3: <Image> without id"},
        {"image without path", "<ResourceManifest><Resources id=\"A\"><Image id=\"I\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: <Image> without path"},
        {"sound with empty path",
         "<ResourceManifest><Resources id=\"A\"><Sound id=\"S\" path=\"\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: <Sound> without path"},
        {"duplicate id",
         "<ResourceManifest>\n<Resources id=\"A\"><Image id=\"IMAGE_X\" path=\"a\"/></Resources>\n<Resources "
         "id=\"B\">\n<SetDefaults idprefix=\"IMAGE_\"/>\n<Sound id=\"X\" path=\"b\"/></Resources></ResourceManifest>",
         "bad.xml, line 5: duplicate id \"IMAGE_X\""},
        {"duplicate group", "<ResourceManifest>\n<Resources id=\"A\"/>\n<Resources id=\"A\"/>\n</ResourceManifest>",
         "bad.xml, line 3: duplicate group \"A\""},
        {"bad cols",
         "<ResourceManifest><Resources id=\"A\"><Image id=\"I\" path=\"p\" cols=\"0\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: cols=\"0\" is not a whole number from 1"},
        {"bad rows",
         "<ResourceManifest><Resources id=\"A\"><Image id=\"I\" path=\"p\" "
         "rows=\"2x\"/></Resources></ResourceManifest>",
         "bad.xml, line 1: rows=\"2x\" is not a whole number from 1"},
        {"stray text", "<ResourceManifest><Resources id=\"A\">\n  oops\n</Resources></ResourceManifest>",
         "bad.xml, line 1: unexpected text inside <Resources>"},
        {"content inside a resource",
         "<ResourceManifest><Resources id=\"A\"><Image id=\"I\" path=\"p\">x</Image></Resources></ResourceManifest>",
         "bad.xml, line 1: unexpected content inside <Image>"},
    };
    for (const Case& c : cases) {
        ResourceManager manager(&sounds);
        // The file of the previous case must go, or the case without XML would read it. Removing a
        // file that does not exist is no error.
        std::filesystem::remove("bad.xml");
        if (c.xml)
            temp.Write("bad.xml", c.xml);
        EXPECT_FALSE(manager.ParseResourcesFile("bad.xml")) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(manager.GetErrorText().rfind(c.expected, 0), 0u) << c.what << ": " << manager.GetErrorText();
        EXPECT_EQ(manager.CountGroupResources("A"), 0) << c.what << ": a failed parse adds nothing";
    }
}

// Several manifests may be parsed into one manager, with ids and group names unique across all of
// them.
TEST_F(ResourceManagerTest, SecondManifestMayNotReuseIdsOrGroups)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    temp.Write("more.xml", "<ResourceManifest><Resources id=\"More\"><Sound id=\"SOUND_BOOM\" "
                           "path=\"x\"/></Resources></ResourceManifest>");
    EXPECT_FALSE(manager.ParseResourcesFile("more.xml"));
    EXPECT_EQ(manager.GetErrorText(), "more.xml, line 1: duplicate id \"SOUND_BOOM\"");
    // Replaces the refused manifest; this time the group name clashes instead of an id.
    temp.Write("more.xml", "<ResourceManifest><Resources id=\"Game\"/></ResourceManifest>");
    EXPECT_FALSE(manager.ParseResourcesFile("more.xml"));
    EXPECT_EQ(manager.GetErrorText(), "more.xml, line 1: duplicate group \"Game\"");

    temp.Write("more.xml", "<ResourceManifest><Resources id=\"More\"><Sound id=\"SOUND_MORE\" "
                           "path=\"media/sounds/boom\"/></Resources></ResourceManifest>");
    // The group name "More" was already in the first refused file. It is accepted now because a
    // failed parse leaves no group behind.
    ASSERT_TRUE(manager.ParseResourcesFile("more.xml"));
    ASSERT_TRUE(manager.LoadGroup("More"));
    // "More" is the only group loaded here, yet its sound gets 4. Numbers are therefore given out
    // while parsing, not while loading: 1 to 3 belong to the first manifest, and the refused files
    // used none.
    EXPECT_EQ(manager.GetSoundOrThrow("SOUND_MORE"), 4) << "numbering goes on after the first manifest";
}

// A group loads in manifest order, and a second LoadGroup picks up what the first one left. The
// missing picture is the first resource of "Game".
TEST_F(ResourceManagerTest, LoadStopsAtTheFirstFailureAndResumesWithoutReloading)
{
    std::filesystem::remove(temp / "media/images/Tiles.PNG");
    ResourceManager manager(&sounds);
    CountDecodes(manager);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    EXPECT_FALSE(manager.LoadGroup("Game"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: media/images/tiles");
    // One call means that the loader ran for the tiles and that the logo, later in the group, was
    // not tried.
    EXPECT_EQ(decodes, 1);
    ExpectThrowsWithText([&] { manager.GetSoundOrThrow("SOUND_BOOM"); }, "Sound resource not found: SOUND_BOOM");

    WritePicture(temp / "media/images/Tiles.PNG", 40, 20);
    ASSERT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();
    // One failed call, then the tiles and the logo, make 3.
    EXPECT_EQ(decodes, 3);
    ASSERT_TRUE(manager.LoadGroup("Game"));
    EXPECT_EQ(decodes, 3) << "loaded resources are skipped";
}

// CHEER is the third resource of "Game". The error gives its path as the manifest has it, without
// an extension, because no file was found to name.
TEST_F(ResourceManagerTest, FailingSoundsNameTheirPath)
{
    std::filesystem::remove(temp / "media/sounds/cheer.wav");
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    EXPECT_FALSE(manager.LoadGroup("Game"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: media/sounds/cheer");

    // ".ogg" is tried before ".wav": a damaged Ogg file hides the good WAV.
    temp.Write("media/sounds/cheer.wav", WavBytes());
    // The different case in the name also shows that the search for the extension ignores case.
    temp.Write("media/sounds/Cheer.OGG", "not an ogg file");
    EXPECT_FALSE(manager.LoadGroup("Game"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: media/sounds/cheer");
    // With the damaged file gone the WAV is found, and the same manager recovers without a new
    // parse.
    std::filesystem::remove(temp / "media/sounds/Cheer.OGG");
    EXPECT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();
}

// A manager may have no SoundManager: manifests still parse and images still load, but a sound is
// a load failure.
TEST_F(ResourceManagerTest, WithoutASoundManagerSoundsFailToLoad)
{
    ResourceManager manager(nullptr);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    EXPECT_FALSE(manager.LoadGroup("Init"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: media/sounds/click1");
    // Both images of "Init" come before the sound, and they stay available after the group has
    // failed.
    EXPECT_EQ(manager.GetImageOrThrow("IMAGE_CUSTOM_HAND").GetImage()->GetWidth(), 8);
    // Unloading a half-loaded group must also work when there is no SoundManager to give sounds
    // back to.
    manager.UnloadGroup("Init");
}

// An unknown group is an error for loading and a no-op for unloading and releasing.
TEST_F(ResourceManagerTest, UnknownGroups)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    EXPECT_FALSE(manager.LoadGroup("Nope"));
    EXPECT_EQ(manager.GetErrorText(), "Unknown resource group: Nope");
    EXPECT_FALSE(manager.LoadGroup("init")) << "group names are exact";
    EXPECT_FALSE(manager.StartGroupLoad("Nope"));
    // A refused start raises the error flag, so a loop over LoadNextInGroup ends at once and the
    // flag tells why.
    EXPECT_TRUE(manager.HasLoadError());
    EXPECT_FALSE(manager.LoadNextInGroup());
    // These two calls return nothing to check; the test only requires that they come back.
    manager.UnloadGroup("Nope");
    manager.ReleaseGroupImageData("Nope");
}

// LoadNextInGroup returns true once for each resource and then false. False also means a failure
// or that no group was started, so callers need HasLoadError to tell the end from a failure.
TEST_F(ResourceManagerTest, StepByStepLoadingCountsEveryResource)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    ASSERT_TRUE(manager.LoadGroup("Init"));
    // LoadGroup does not leave a group open for stepping.
    EXPECT_FALSE(manager.LoadNextInGroup()) << "no group started";

    ASSERT_TRUE(manager.StartGroupLoad("Game"));
    int loaded = 0;
    while (manager.LoadNextInGroup())
        ++loaded;
    EXPECT_EQ(loaded, manager.CountGroupResources("Game"));
    EXPECT_FALSE(manager.HasLoadError());
    // Asking again after the end stays false and does not start over.
    EXPECT_FALSE(manager.LoadNextInGroup());

    // Resources loaded before still count, so a progress bar reaches its end.
    ASSERT_TRUE(manager.StartGroupLoad("Init"));
    loaded = 0;
    while (manager.LoadNextInGroup())
        ++loaded;
    EXPECT_EQ(loaded, 3);
}

// BOOM is the second resource of "Game": the first step loads the tiles and the second one fails.
TEST_F(ResourceManagerTest, StepByStepLoadingStopsAtAFailure)
{
    std::filesystem::remove(temp / "media/sounds/boom.wav");
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    ASSERT_TRUE(manager.StartGroupLoad("Game"));
    EXPECT_TRUE(manager.LoadNextInGroup());
    EXPECT_FALSE(manager.HasLoadError());
    EXPECT_FALSE(manager.LoadNextInGroup());
    EXPECT_TRUE(manager.HasLoadError());
    // This path keeps its extension because the manifest itself spells it out.
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: media/sounds/boom.wav");
    // After a failure the steps do not move on to the next resource. The missing logo below
    // confirms it, since it comes later in the group.
    EXPECT_FALSE(manager.LoadNextInGroup());
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("IMAGE_LOGO"); }, "Image resource not found: IMAGE_LOGO");

    // Starting another group clears the error of the previous one.
    ASSERT_TRUE(manager.StartGroupLoad("Init"));
    EXPECT_FALSE(manager.HasLoadError());
}

// The manager and its callers share ownership of an image: unloading ends the lookup by id, while
// a handle taken earlier stays usable.
TEST_F(ResourceManagerTest, UnloadIsIdempotentAndHandlesOutliveIt)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    ASSERT_TRUE(manager.LoadGroup("Init"));
    SharedImageHandle held = manager.GetImageOrThrow("IMAGE_CUSTOM_POINTER");
    manager.ReleaseGroupImageData("Init");
    // Releasing the image data does not unload the group: the id still leads to the same image
    // object as before.
    EXPECT_EQ(manager.GetImageOrThrow("IMAGE_CUSTOM_POINTER").GetImage(), held.GetImage());

    manager.UnloadGroup("Init");
    // Neither a second unload nor one of a group that was never loaded may do harm.
    manager.UnloadGroup("Init");
    manager.UnloadGroup("Game");
    EXPECT_FALSE(sounds.IsSoundLoaded(1));
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("IMAGE_CUSTOM_POINTER"); },
                         "Image resource not found: IMAGE_CUSTOM_POINTER");
    ExpectThrowsWithText([&] { manager.GetSoundOrThrow("SOUND_CLICK1"); }, "Sound resource not found: SOUND_CLICK1");
    EXPECT_EQ(held.GetImage()->GetFrameWidth(), 10) << "a held handle keeps its pixels";

    // An unloaded group can be loaded again without parsing the manifest again, and its sound
    // comes back under the same number.
    ASSERT_TRUE(manager.LoadGroup("Init"));
    EXPECT_NE(manager.GetImageOrThrow("IMAGE_CUSTOM_POINTER").GetImage(), nullptr);
    EXPECT_TRUE(sounds.IsSoundLoaded(1));
}

// One message covers several causes: an id not parsed, parsed but not loaded, in the wrong case,
// or belonging to the other kind of resource.
TEST_F(ResourceManagerTest, LookupsThrowTheExactTexts)
{
    ResourceManager manager(&sounds);
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("IMAGE_X"); }, "Image resource not found: IMAGE_X");
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("IMAGE_LOGO"); }, "Image resource not found: IMAGE_LOGO");
    ASSERT_TRUE(manager.LoadGroup("Game"));
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("image_logo"); }, "Image resource not found: image_logo");
    ExpectThrowsWithText([&] { manager.GetImageOrThrow("SOUND_BOOM"); }, "Image resource not found: SOUND_BOOM");
    ExpectThrowsWithText([&] { manager.GetSoundOrThrow("IMAGE_LOGO"); }, "Sound resource not found: IMAGE_LOGO");
    // The id is in the manifest, but its group "Init" was not loaded.
    ExpectThrowsWithText([&] { manager.GetSoundOrThrow("SOUND_CLICK1"); }, "Sound resource not found: SOUND_CLICK1");
    // The id must reach the message literally and must not be used as a format string.
    ExpectThrowsWithText([&] { manager.GetSoundOrThrow("%s%d"); }, "Sound resource not found: %s%d");
}

// One thread loads and unloads a group over and over while this one looks up its image. It passes
// when each lookup gives either a complete image or the not-found exception, and nothing in
// between.
TEST_F(ResourceManagerTest, LoadingThreadAndLookupsRunTogether)
{
    ResourceManager manager(&sounds);
    ASSERT_TRUE(manager.ParseResourcesFile("media/properties/resources.xml"));
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int round = 0; round < 20; ++round) {
            manager.StartGroupLoad("Game");
            while (manager.LoadNextInGroup()) {
            }
            // Unloading makes the next round load everything again, so the lookups keep meeting
            // both states.
            manager.UnloadGroup("Game");
        }
        done = true;
    });
    while (!done) {
        try {
            // The handle keeps the image alive for the check below, even if the loader unloads the
            // group meanwhile. Not finding the image is normal here, so that exception is
            // swallowed.
            const SharedImageHandle tiles = manager.GetImageOrThrow("IMAGE_TILES");
            ASSERT_EQ(tiles.GetImage()->numCols, 4);
        } catch (const ResourceManagerException&) {
        }
        // The count comes from the manifest and must not change with loading.
        EXPECT_EQ(manager.CountGroupResources("Game"), 4);
    }
    loader.join();
    // Read after the join, when the loader can no longer change it. Each StartGroupLoad clears the
    // error, so this reports on the last round.
    EXPECT_FALSE(manager.HasLoadError()) << manager.GetErrorText();
}

// Parses without loading, so neither a SoundManager nor the media files are needed.
TEST(ResourceManifest, TheGamesOwnManifestParses)
{
    const std::string manifest = std::string(QUINDARAVETH_SOURCE_DIR) + "/media/properties/resources.xml";
    if (!std::filesystem::exists(manifest))
        GTEST_SKIP() << "no manifest in the source tree yet";
    ResourceManager manager(nullptr);
    ASSERT_TRUE(manager.ParseResourcesFile(manifest)) << manager.GetErrorText();
    // Unknown groups count 0, so a renamed or missing group fails here just as an empty one does.
    for (const char* group : {"Init", "TitleScreen", "BetweenLevelsScreen", "Game"})
        EXPECT_GT(manager.CountGroupResources(group), 0) << group;
}
