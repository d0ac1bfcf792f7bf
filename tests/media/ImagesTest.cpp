// The generated pictures: every one the game reads is in the data folder with the cel layout the
// drawing code relies on, the light pictures are light, the world disc leaves the right parts
// open, and the generator draws the same bytes on every run.

#include "PngPixels.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using namespace media_test;

// Reads a table with semicolons between its cells, dropping the header line and blank lines. A
// missing file gives no rows, just like a table with only a header, and some callers take that as
// a reason to skip. A trailing semicolon adds no empty cell: "a;b;" yields two cells.
std::vector<std::vector<std::string>> ReadRows(const fs::path& file)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ';'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Cel layouts the drawing code relies on. Exact sizes where the game fixes them, otherwise the
// smallest size that still fits what the game draws around and inside the picture.
struct Layout {
    std::string key; // resource id, or a fixed path under the data folder without ".png"
    int frames;
    // The limits hold for one cel, not for the whole strip: nine cels of at least 16 px need a
    // strip of at least 144 px.
    int minW, minH;
    // The defaults are so large that a layout without a maximum is in effect unbounded.
    int maxW = 100000, maxH = 100000;
};

// Sets the smallest and largest size to the same values, so the two range checks in ExpectLayout
// together demand equality.
Layout Exact(const std::string& key, int frames, int w, int h) { return {key, frames, w, h, w, h}; }

const std::vector<Layout>& Layouts()
{
    // Built on the first call and shared by later ones; the lambda lets the table be filled by
    // loops and still be const.
    static const std::vector<Layout> table = [] {
        std::vector<Layout> t = {
            {"IMAGE_CUSTOM_POINTER", 4, 16, 16},
            {"IMAGE_CUSTOM_HAND", 1, 16, 16},
            {"IMAGE_CUSTOM_DRAGGING", 1, 16, 16},
            {"IMAGE_CUSTOM_TEXT", 1, 16, 16},
            {"IMAGE_CUSTOM_KAMERA", 1, 12, 10},
            Exact("IMAGE_LOADING", 1, 800, 600),
            Exact("IMAGE_LOADING_RUS", 1, 800, 600),
            {"IMAGE_LOADER_BAR", 1, 100, 8, 400, 60},
            {"IMAGE_GROUND", 1, 2060, 2428},
            {"IMAGE_HERO", 9, 16, 30},
            {"IMAGE_COMPLETE", 1, 20, 20},
            {"IMAGE_INVISIBLE", 1, 20, 20},
            Exact("IMAGE_STORY_1", 1, 800, 600),
            Exact("IMAGE_STORY_1_ENG", 1, 800, 600),
            Exact("IMAGE_STORY_2", 1, 800, 600),
            Exact("IMAGE_HOW_TO_PLAY", 1, 800, 600),
            Exact("IMAGE_HOW_TO_PLAY_ENG", 1, 800, 600),
            Exact("IMAGE_FINAL", 1, 800, 600),
            Exact("IMAGE_FINAL_ENG", 1, 800, 600),
            {"IMAGE_HIGHSCORE", 1, 480, 400},
            {"IMAGE_HIGHSCORE_ENG", 1, 480, 440},
            {"IMAGE_PREVIOUS_BTN", 3, 30, 20},
            {"IMAGE_NEXT_PAGE_BTN", 3, 30, 20},
            {"IMAGE_DIALOG_BOX", 1, 30, 30},
            {"IMAGE_DIALOG_BUTTON", 3, 30, 20},
            {"IMAGE_DIALOG_INPUT_NAME", 1, 320, 150},
            {"IMAGE_PRESENTATION_BACKGROUND", 1, 400, 240},
            {"IMAGE_RESULT", 1, 380, 330},
            {"IMAGE_CHECKBOX", 1, 20, 10},
            {"IMAGE_SLIDER_TRACK", 1, 30, 4},
            {"IMAGE_SLIDER_THUMB", 1, 6, 10},
            {"IMAGE_BUTTON_PLAY_STORY", 3, 93, 93, 93, 93},
            {"IMAGE_BUTTON_PLAY_STORY2", 3, 93, 93, 93, 93},
            {"IMAGE_BUTTON_MENU", 3, 93, 93, 93, 93},
            {"IMAGE_BUTTON_MENU_ENG", 3, 93, 93, 93, 93},
            {"IMAGE_BACK_FOR_PEOPLE", 1, 30, 30, 64, 60},
            {"IMAGE_BACK_FOR_WAVE_MONSTERS", 1, 136, 38, 150, 60},
            Exact("IMAGE_LEVEL_BAR", 1, 122, 8),
            {"IMAGE_BACK_FOR_SCORE", 1, 60, 30, 118, 60},
            {"IMAGE_ICON_BAROMETER_GROUND", 1, 12, 12, 25, 40},
            {"IMAGE_ICON_BAROMETER_AIR", 1, 12, 12, 40, 40},
            {"IMAGE_CLOCK", 1, 40, 40},
            {"IMAGE_MENU", 1, 96, 34, 111, 60},
            {"IMAGE_MENU_RUS", 1, 96, 34, 111, 60},
            Exact("IMAGE_BRICKS1", 1, 64, 135),
            Exact("IMAGE_BRICKS2", 1, 64, 70),
            Exact("IMAGE_BRICKS3", 1, 736, 68),
            {"IMAGE_TOWER_BORDERS", 1, 270, 50},
            {"IMAGE_BACK_FOR_PRICE_BUILD_TOWERS", 1, 16, 12, 28, 20},
            {"IMAGE_UPGRADE_SELL_OFF", 1, 50, 100},
            {"IMAGE_ARROW_UP_OVER", 1, 28, 28},
            {"IMAGE_ARROW_UP_PRESSED", 1, 28, 28},
            {"IMAGE_ARROW_UP_DENIED", 1, 28, 10},
            {"IMAGE_SELL_OVER", 1, 28, 28},
            {"IMAGE_SELL_PRESSED", 1, 28, 28},
            {"IMAGE_BONUS", 8, 16, 16},
            {"IMAGE_BONUS_SHADOW", 1, 16, 16},
            {"IMAGE_BONUS_BORDER", 1, 205, 40},
            {"IMAGE_BONUS_ACTIVE", 6, 23, 20, 33, 40},
            {"IMAGE_BONUS_NOT_AVAILABLE", 6, 23, 20, 33, 40},
            {"IMAGE_BONUS_OVER", 6, 23, 20, 33, 40},
            {"IMAGE_BONUS_PRESSED", 6, 23, 20, 33, 40},
            {"IMAGE_BONUS_COUNT_EMPTY", 1, 8, 8, 24, 20},
            {"IMAGE_BONUS_COUNT_SHOW", 1, 8, 8, 24, 20},
            {"IMAGE_SMOKE", 6, 30, 20},
            {"IMAGE_TOWER_SELECT", 4, 50, 50},
            {"IMAGE_TOWER_OVER", 1, 50, 50},
            {"IMAGE_TOWER_SIMPLE_IMPACT_AURA", 4, 20, 20},
            Exact("IMAGE_RADIUS175", 1, 352, 352),
            Exact("IMAGE_RADIUS175_RED", 1, 352, 352),
            Exact("IMAGE_RADIUS75", 1, 152, 152),
            Exact("IMAGE_RADIUS75_RED", 1, 152, 152),
            Exact("IMAGE_RADIUS80", 1, 162, 162),
            Exact("IMAGE_RADIUS80_RED", 1, 162, 162),
            Exact("IMAGE_RADIUS90", 1, 182, 182),
            Exact("IMAGE_RADIUS90_RED", 1, 182, 182),
            {"IMAGE_PLATE", 1, 50, 50},
            {"IMAGE_ARROW_L", 1, 16, 16},
            {"IMAGE_ARROW_XL", 1, 20, 20},
            {"IMAGE_BULLET", 1, 4, 4, 16, 16},
            {"IMAGE_CANNON_BALL", 1, 4, 4, 16, 16},
            {"IMAGE_LIGHTNING", 6, 32, 16},
            {"IMAGE_RAY", 1, 80, 10},
            {"IMAGE_RAY_END", 1, 16, 16},
            {"IMAGE_HIT", 6, 16, 16},
            {"IMAGE_SPLASH", 6, 24, 24},
            {"IMAGE_GROUND_TOWER_FIRE", 4, 16, 16},
            {"IMAGE_DEATH", 8, 24, 24},
            {"IMAGE_MONEY", 8, 12, 12},
            {"IMAGE_SHADE", 1, 16, 16},
            {"IMAGE_CLOUD", 1, 20, 10},
            {"IMAGE_MONSTER_LIFE1", 1, 20, 3},
            {"IMAGE_EXCLAMATION_ALARM", 1, 6, 12},
            {"IMAGE_HELP_ALARM", 1, 24, 12},
            {"IMAGE_HELP_ALARM_RUS", 1, 24, 12},
            {"IMAGE_ANGEL", 10, 12, 16},
            {"IMAGE_PEOPLE", 1, 16, 24},
            Exact("IMAGE_GIRL_JUMP", 19, 24, 40),
            Exact("IMAGE_GIRL_TALK1", 19, 24, 40),
            Exact("IMAGE_GIRL_TALK2", 19, 24, 40),
            {"IMAGE_KNIGHT_MONUMENT", 2, 20, 30},
            {"IMAGE_KNIGHT_CRUSH", 8, 32, 32},
            {"IMAGE_BU", 1, 20, 12},
            {"IMAGE_STARS", 8, 16, 16},
            // All pointer counters wrap at POINTER2's count, so the three have six cels each.
            Exact("IMAGE_POINTER2", 6, 32, 80),
            Exact("IMAGE_POINTER3", 6, 32, 80),
            Exact("IMAGE_POINTER", 6, 48, 32),
            {"IMAGE_CLICK", 1, 16, 16},
            {"IMAGE_CLICK_WORD", 1, 32, 10},
            {"IMAGE_CLICK_WORD_ENG", 1, 32, 10},
            {"IMAGE_ESCAPE", 1, 20, 10},
            {"media/images/particle", 1, 8, 8},
            Exact("media/images/hero", 171, 24, 40),
            Exact("media/images/girl", 171, 24, 40),
            {"media/images/knight_run", 99, 24, 32},
            {"media/images/knight_fight", 108, 24, 32},
            Exact("media/images/blank", 1, 96, 96),
        };
        // The tower panel's states and the build icons, the towers and their construction.
        for (const char* id : {"IMAGE_UPGRADE_SELL_ON", "IMAGE_UPGRADE_OFF_SELL_ON", "IMAGE_UPGRADE_NOT_AVAILABLE"})
            t.push_back({id, 1, 50, 100});
        // Five kinds in four states make twenty icons, whose names are put together here and must
        // match the manifest ids letter for letter.
        for (const char* kind : {"SIMPLE", "GROUND", "FLY", "AURA", "BREAK"})
            for (const char* state : {"NOT_ACTIVE", "ACTIVE", "ACTIVE_OVER", "PRESSED"})
                t.push_back({std::string("IMAGE_BACK_ICO_BUILDER_TOWER_") + kind + "_" + state, 1, 22, 20, 54, 60});
        // The number of cels in a tower strip varies and comes from the shared list; an upgrade
        // strip has eight for each tower.
        for (const TowerStrip& strip : TowerStrips()) {
            t.push_back({strip.tower, strip.frames, 40, 50});
            t.push_back({strip.upgrade, 8, 40, 50});
        }
        for (int n = 1; n <= 10; ++n)
            t.push_back({"media/images/b_" + std::to_string(n), 1, 6, 6, 14, 14});
        for (int n = 1; n <= 12; ++n)
            t.push_back({"media/images/border_" + std::to_string(n), 1, 1, 1, 800, 600});
        // There is no tip picture 16, so asking for it would fail.
        for (int n = 1; n <= 25; ++n)
            if (n != 16)
                t.push_back(Exact("media/images/tooltip_img_" + std::to_string(n), 1, 64, 64));
        return t;
    }();
    return table;
}

// Checks one picture against its layout. The two assertions return from this helper alone, so a
// caller in a loop still reports on its remaining pictures.
void ExpectLayout(const Png& png, const Layout& l)
{
    ASSERT_TRUE(png.Ok()) << l.key << " is missing";
    // The strip must divide evenly before a cel width means anything: 171 cels of 24 px are 4104
    // px, while 4105 px would still round down to 24.
    ASSERT_EQ(png.width % l.frames, 0) << l.key << ": width " << png.width << " is not " << l.frames << " cels";
    const int w = png.width / l.frames;
    EXPECT_GE(w, l.minW) << l.key;
    EXPECT_GE(png.height, l.minH) << l.key;
    EXPECT_LE(w, l.maxW) << l.key;
    EXPECT_LE(png.height, l.maxH) << l.key;
}

TEST(Pictures, EveryPictureHasTheCelLayoutTheGameDraws)
{
    // Ids are looked up through the manifest, so without it the test stops here with one message
    // instead of failing for each id.
    ASSERT_FALSE(Paths().empty()) << "no manifest";
    for (const Layout& l : Layouts())
        ExpectLayout(LoadKey(l.key), l);
}

TEST(Pictures, EveryManifestPictureExistsAndSplitsIntoItsColumns)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kSource / "media/properties/resources.xml").c_str()));
    int count = 0;
    // Images may be spread over several Resources groups; all of them are walked.
    for (pugi::xml_node group : doc.child("ResourceManifest").children("Resources"))
        for (pugi::xml_node image : group.children("Image")) {
            // The manifest stores ids without the prefix that the lookup uses, so an id of HIT is
            // loaded as IMAGE_HIT.
            const std::string id = std::string("IMAGE_") + image.attribute("id").as_string();
            const Png png = LoadId(id);
            ASSERT_TRUE(png.Ok()) << id;
            // An image without a cols attribute counts as a single column, which fits whatever its
            // width is.
            EXPECT_EQ(png.width % image.attribute("cols").as_int(1), 0) << id;
            ++count;
        }
    // The exact number catches an entry that is lost or added unnoticed; whoever changes the
    // manifest on purpose must change it here too.
    EXPECT_EQ(count, 229);
}

TEST(Pictures, PicturesThatShareCountersOrHitAreasMatch)
{
    // Counters and hit areas of one picture are used with another (see the HUD, the hits, the
    // pointers and the story buttons), so these pairs must agree cel for cel.
    const std::pair<const char*, const char*> same[] = {
        {"IMAGE_HIT", "IMAGE_HIT_AIR"},
        {"IMAGE_HIT", "IMAGE_HIT_BRAKE"},
        {"IMAGE_STARS", "IMAGE_STARS_FLIPED"},
        {"IMAGE_CLOCK", "IMAGE_ARROW"},
        {"IMAGE_PLATE", "IMAGE_PLATE2"},
        {"IMAGE_MONSTER_LIFE1", "IMAGE_MONSTER_LIFE2"},
        {"IMAGE_BUTTON_PLAY_STORY", "IMAGE_BUTTON_PLAY_STORY2"},
        {"IMAGE_BONUS_ACTIVE", "IMAGE_BONUS_OVER_SHADOW"},
        {"IMAGE_MENU_OVER", "IMAGE_MENU_PRESSED"},
        {"IMAGE_MENU_OVER_RUS", "IMAGE_MENU_PRESSED_RUS"},
        {"IMAGE_BUTTON_PLAY", "IMAGE_BUTTON_PLAY_OVER"},
        {"IMAGE_BUTTON_OPTIONS", "IMAGE_BUTTON_OPTIONS_OVER"},
        {"IMAGE_BUTTON_HIGHSCORES", "IMAGE_BUTTON_HIGHSCORES_OVER"},
        {"IMAGE_BUTTON_EXIT", "IMAGE_BUTTON_EXIT_OVER"},
        {"IMAGE_BUTTON_HELP_ENG", "IMAGE_BUTTON_HELP_OVER_ENG"},
        {"IMAGE_PROGRESS", "IMAGE_COMPLETE"},
        {"IMAGE_PROGRESS", "IMAGE_INVISIBLE"},
    };
    // Cel counts of the strips among the pairs. An id that is not listed is treated as one cel, so
    // its full width is compared.
    const std::map<std::string, int> cels = {{"IMAGE_HIT", 6},
                                             {"IMAGE_HIT_AIR", 6},
                                             {"IMAGE_HIT_BRAKE", 6},
                                             {"IMAGE_STARS", 8},
                                             {"IMAGE_STARS_FLIPED", 8},
                                             {"IMAGE_BUTTON_PLAY_STORY", 3},
                                             {"IMAGE_BUTTON_PLAY_STORY2", 3},
                                             {"IMAGE_BONUS_ACTIVE", 6}};
    const auto progress = ReadRows(kSource / "media/properties/levels.csv");
    // One marker for each level row except one. Seventeen rows give 16 markers, which is also the
    // number assumed when the table has no rows.
    const int markers = progress.empty() ? 16 : int(progress.size()) - 1;
    // The progress strip is handled apart because its number of cels follows the level table
    // instead of being fixed.
    auto celWidth = [&](const std::string& id, const Png& png) {
        if (id == "IMAGE_PROGRESS")
            return png.width / markers;
        const auto it = cels.find(id);
        return png.width / (it == cels.end() ? 1 : it->second);
    };
    for (const auto& [a, b] : same) {
        const Png pa = LoadId(a);
        const Png pb = LoadId(b);
        ASSERT_TRUE(pa.Ok() && pb.Ok()) << a << " / " << b;
        EXPECT_EQ(celWidth(a, pa), celWidth(b, pb)) << a << " / " << b;
        EXPECT_EQ(pa.height, pb.height) << a << " / " << b;
        // Equal cel widths can hide a remainder: strips of 96 and 98 px both give 16 px for six
        // cels. Where both counts are known, the full widths are therefore compared as well.
        if (cels.count(a) && cels.count(b)) {
            EXPECT_EQ(pa.width, pb.width) << a << " / " << b;
        }
    }
    // The shots are scaled so that these proportions span the distance.
    const Png lightning = LoadId("IMAGE_LIGHTNING");
    // Each of the six cels must be twice as wide as it is high, so a height of 32 needs a strip of
    // 384 px.
    EXPECT_EQ(lightning.width / 6, 2 * lightning.height);
    const Png ray = LoadId("IMAGE_RAY");
    // The ray is a single picture eight times as wide as it is high, for example 160 by 20.
    EXPECT_EQ(ray.width, 8 * ray.height);
    // The markers of the between-levels screen: one per level after the tutorial.
    EXPECT_EQ(LoadId("IMAGE_PROGRESS").width % markers, 0);
    // The overlay for a completed level must be as wide as one marker, or it would not line up
    // with the marker it covers.
    EXPECT_EQ(LoadId("IMAGE_PROGRESS").width / markers, LoadId("IMAGE_COMPLETE").width);
}

// Everything the game tints must be light, or the tint colour would be lost.
TEST(Pictures, TintedPicturesAreLight)
{
    std::vector<std::string> keys = {"media/images/particle", "IMAGE_TOWER_SIMPLE_IMPACT_AURA"};
    for (int n = 1; n <= 10; ++n)
        keys.push_back("media/images/b_" + std::to_string(n));
    for (const std::string& key : keys) {
        const Png png = LoadKey(key);
        ASSERT_TRUE(png.Ok()) << key;
        int visible = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                int r, g, b, a;
                png.Pixel(x, y, r, g, b, a);
                // Nearly transparent pixels, such as soft edges, hardly show and are not judged.
                if (a < 64)
                    continue;
                ++visible;
                // The darkest channel decides, so a strongly coloured pixel fails as well: 255,
                // 255, 100 is bright but would swallow much of a blue tint.
                EXPECT_GE(std::min({r, g, b}), 150) << key << " at " << x << ", " << y;
                // Stops the whole test at the first dark pixel, which keeps one bad picture from
                // flooding the log with a failure for each pixel.
                if (std::min({r, g, b}) < 150)
                    return;
            }
        // Without this, a fully transparent picture would pass, as the loop would have found
        // nothing to judge.
        EXPECT_GT(visible, 0) << key << " is empty";
    }
}

TEST(Pictures, ShadowSitsInTheLowerPartOfItsPicture)
{
    // The shade is stretched over each unit's whole cel and centred on it, so only a low ellipse
    // lands under the feet.
    for (const char* id : {"IMAGE_SHADE", "IMAGE_BONUS_SHADOW"}) {
        const Png png = LoadId(id);
        ASSERT_TRUE(png.Ok());
        // Finds the mean row weighted by alpha, the height at which the shadow's weight lies. Rows
        // count downwards, so a larger mean is lower in the picture.
        double sum = 0, weighted = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                sum += png.Alpha(x, y);
                weighted += png.Alpha(x, y) * double(y);
            }
        // Must come before the division below, since an empty picture has a sum of zero.
        ASSERT_GT(sum, 0) << id;
        // In a picture 40 px high the mean must lie below row 24.
        EXPECT_GT(weighted / sum, png.height * 0.6) << id;
    }
}

TEST(Pictures, WorldDiscLeavesTheHeroesPathOpenAndCoversTheScreenBelowTheSky)
{
    const Png ground = LoadId("IMAGE_GROUND");
    ASSERT_TRUE(ground.Ok());
    // The disc's middle is taken to be the middle of the picture; the radii below are measured
    // from there.
    const double cx = ground.width / 2.0;
    const double cy = ground.height / 2.0;
    // Tries 24 directions. Zero degrees points straight up, because the cosine is subtracted from
    // y, and the angle grows clockwise: at 90 degrees the point lies to the right of the centre.
    for (int deg = 0; deg < 360; deg += 15) {
        const double a = deg * 3.14159265358979 / 180;
        // The heroes stand 973 px from the centre at any turn; the screen's sides need 969.
        EXPECT_EQ(ground.Alpha(int(cx + std::sin(a) * 975), int(cy - std::cos(a) * 975)), 0) << deg;
        // The disc must be solid at 930 and at 700 px, so its rim lies somewhere between 930 and
        // the empty ring at 975.
        EXPECT_EQ(ground.Alpha(int(cx + std::sin(a) * 930), int(cy - std::cos(a) * 930)), 255) << deg;
        EXPECT_EQ(ground.Alpha(int(cx + std::sin(a) * 700), int(cy - std::cos(a) * 700)), 255) << deg;
    }
    // The sky part is opaque all over; the corners of the image are empty.
    for (int y = 1219; y < 1219 + 408; y += 50)
        for (int x = 674; x < 674 + 800; x += 50)
            EXPECT_EQ(ground.Alpha(x, y), 255) << x << ", " << y;
    EXPECT_EQ(ground.Alpha(0, 0), 0);
    EXPECT_EQ(ground.Alpha(ground.width - 1, ground.height - 1), 0);
}

TEST(Pictures, EveryMonsterHasItsWalkIdleAndPresentationPictures)
{
    const auto rows = ReadRows(kSource / "media/properties/monsters.csv");
    if (rows.empty())
        GTEST_SKIP() << "no monster table yet";
    // Several monsters may share a picture; the set has each one checked just once.
    std::set<std::string> images;
    for (const auto& row : rows)
        if (row.size() > 1)
            images.insert(row[1]);
    for (const std::string& image : images) {
        const Png walk = Load(kData / "media/images" / (image + ".png"));
        ExpectLayout(walk, {image, 45, 30, 30});
        // The quotient is the width of one cel; the layout check before it has already reported a
        // strip that does not divide evenly.
        EXPECT_EQ(walk.width / 45, walk.height) << image << ": walk cels are square";
        const Png idle = Load(kData / "media/images" / (image + "_idle.png"));
        ExpectLayout(idle, {image + "_idle", 9, 30, 30});
        // Idle and walk cels must be equally wide, so that a monster keeps its size when it
        // changes from one strip to the other.
        EXPECT_EQ(idle.width / 9, walk.width / 45) << image << ": idle and walk cels differ";
        ExpectLayout(Load(kData / "media/images/presentation" / (image + ".png")), {image, 1, 140, 140, 150, 150});
    }
}

TEST(Pictures, EveryLogoIsAFullScreen)
{
    const auto rows = ReadRows(kSource / "media/properties/logos.csv");
    if (rows.empty())
        GTEST_SKIP() << "no logo table yet";
    // The first cell of a row is the file name without its extension.
    for (const auto& row : rows)
        ExpectLayout(Load(kData / "media/images/logos" / (row[0] + ".png")), Exact(row[0], 1, 800, 600));
}

// Every compiled map in the data folder has its background and the pictures of its objects, one
// cel per frame of the object's record.
TEST(Pictures, EveryMapHasItsBackgroundAndObjectPictures)
{
    const fs::path maps = kData / "media/maps";
    if (!fs::is_directory(maps))
        GTEST_SKIP() << "no maps yet";
    // Counts the maps that were really opened, because a folder without compiled maps would
    // otherwise pass with nothing checked.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(maps)) {
        if (entry.path().extension() != ".map")
            continue;
        ++count;
        // The background is looked up by the map file's own name; the name stored inside the map
        // is read only to get past it.
        const std::string name = entry.path().stem().string();
        ExpectLayout(Load(kData / "media/backgrounds" / (name + ".png")), Exact(name, 1, 800, 600));
        std::ifstream in(entry.path());
        int w = 0, h = 0, n = 0;
        std::string background;
        in >> w >> h >> background >> n;
        // Steps over two lists, each preceded by its length, to reach the number of objects.
        // Extraction goes by whitespace, so line breaks in the file do not matter.
        for (int i = 0, c; i < n; ++i)
            in >> c;
        in >> n;
        for (int i = 0, c; i < n; ++i)
            in >> c;
        in >> n;
        // A failed stream stays failed, so this one check covers all the reads above it.
        ASSERT_TRUE(in) << name;
        for (int i = 0; i < n; ++i) {
            std::string object;
            int x, y, cell, frames, pause, interval, repeat, type;
            in >> object >> x >> y >> cell >> frames >> pause >> interval >> repeat >> type;
            // Must hold before the record is used: a file cut short would leave frames without a
            // proper value, and ExpectLayout divides by it.
            ASSERT_TRUE(in) << name;
            // The number of cels comes from the record itself; beyond that a cel only has to
            // measure at least 8 by 8 px.
            ExpectLayout(Load(kData / "media/misc" / (object + ".png")), {object, frames, 8, 8});
        }
    }
    EXPECT_GT(count, 0);
}

// Reads each PNG below root into memory as raw bytes. Keys are paths relative to root, so that two
// output folders with different names can be compared entry by entry.
std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        // Binary mode keeps the bytes as they are on disk, which a comparison byte for byte
        // depends on.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), root).string()] = bytes.str();
    }
    return files;
}

TEST(Pictures, GeneratorDrawsTheSameBytesEveryRun)
{
    const fs::path tool = fs::path(QUINDARAVETH_BINARY_DIR) / "imagegen";
    ASSERT_TRUE(fs::exists(tool));
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("imagegen-test-" + std::to_string(::getpid()));
    std::map<std::string, std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        // Each run draws into an empty folder of its own, so the second cannot pass by leaving the
        // first one's files in place.
        const fs::path out = base / std::to_string(i);
        fs::create_directories(out);
        // The quotes keep paths with spaces together when the shell splits the command.
        const std::string command =
            "'" + tool.string() + "' --source '" + kSource.string() + "' --out '" + out.string() + "'";
        // Zero means that the shell ran and the generator reported success. Otherwise the test
        // ends here, before the folder is removed, and what was drawn stays on disk.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[i] = ReadTree(out);
    }
    // Both runs are already in memory, so the folder can go before the comparison, and a
    // difference found below leaves nothing behind.
    fs::remove_all(base);
    // Two empty runs would be equal too, so a minimum number of pictures is demanded first.
    ASSERT_GT(runs[0].size(), 300u);
    // With equal counts, finding each path of the first run in the second proves that both hold
    // the same set; a one-way search is enough.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [path, bytes] : runs[0]) {
        const auto it = runs[1].find(path);
        ASSERT_NE(it, runs[1].end()) << path;
        // Compares inside EXPECT_TRUE so that a failure prints the path alone and not the binary
        // contents of two pictures.
        EXPECT_TRUE(it->second == bytes) << path << " differs between runs";
    }
}

} // namespace
