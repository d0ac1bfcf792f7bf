// The figures a player watches: towers, people and monsters stand whole inside their cels, and the
// monster types are told apart by their outlines, not only by their colours.

#include "PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace media_test;

struct Figure {
    std::string key; // resource id or fixed path
    int frames;
};

std::vector<std::string> MonsterImages()
{
    std::ifstream in(kSource / "media/properties/monsters.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> images;
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string name, image;
        if (std::getline(cells, name, ';') && std::getline(cells, image, ';') &&
            std::find(images.begin(), images.end(), image) == images.end())
            images.push_back(image);
    }
    return images;
}

std::vector<Figure> Figures()
{
    std::vector<Figure> figures = {
        {"media/images/hero", 171},
        {"media/images/girl", 171},
        {"media/images/knight_run", 99},
        {"media/images/knight_fight", 108},
        {"IMAGE_GIRL_JUMP", 19},
        {"IMAGE_GIRL_TALK1", 19},
        {"IMAGE_GIRL_TALK2", 19},
        {"IMAGE_PEOPLE", 1},
        {"IMAGE_HERO", 9},
        {"IMAGE_ANGEL", 10},
        {"IMAGE_KNIGHT_MONUMENT", 2},
        {"IMAGE_KNIGHT_CRUSH", 8},
    };
    for (const TowerStrip& strip : TowerStrips()) {
        figures.push_back({strip.tower, strip.frames});
        figures.push_back({strip.upgrade, 8});
    }
    for (const std::string& image : MonsterImages()) {
        figures.push_back({"media/images/" + image, 45});
        figures.push_back({"media/images/" + image + "_idle", 9});
    }
    return figures;
}

// A figure stands on the bottom of its cel (its feet, a tower's foundations), but nothing of it
// may run into the top or the sides: the game shows the cel and nothing beyond.
TEST(Figures, StayInsideTheTopAndTheSidesOfTheirCels)
{
    constexpr int kSeen = 32; // alpha from which a pixel shows
    for (const Figure& figure : Figures()) {
        const Png png = LoadKey(figure.key);
        ASSERT_TRUE(png.Ok()) << figure.key;
        ASSERT_EQ(png.width % figure.frames, 0) << figure.key;
        const int w = png.width / figure.frames;
        std::set<std::string> faults;
        for (int f = 0; f < figure.frames; ++f) {
            const int left = f * w;
            for (int x = left; x < left + w; ++x)
                if (png.Alpha(x, 0) > kSeen)
                    faults.insert("top");
            for (int y = 0; y < png.height; ++y) {
                if (png.Alpha(left, y) > kSeen)
                    faults.insert("left");
                if (png.Alpha(left + w - 1, y) > kSeen)
                    faults.insert("right");
            }
            for (const std::string& edge : faults)
                ADD_FAILURE() << figure.key << " cel " << f << " touches the " << edge << " edge";
            if (!faults.empty())
                break;
        }
    }
}

// The outline of one cel: opaque pixels, scaled as a whole so that its larger side spans kGrid
// cells and centred, so that size alone (a boss is drawn larger) does not tell two designs apart.
constexpr int kGrid = 32;
using Outline = std::vector<bool>;

Outline OutlineOf(const Png& png, int frames, int frame)
{
    const int w = png.width / frames;
    const int left = frame * w;
    int x0 = w, y0 = png.height, x1 = -1, y1 = -1;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < w; ++x)
            if (png.Alpha(left + x, y) >= 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Outline outline(kGrid * kGrid, false);
    if (x1 < 0)
        return outline;
    const double side = std::max(x1 - x0 + 1, y1 - y0 + 1);
    const double scale = side / kGrid;
    const double cx = (x0 + x1 + 1) / 2.0;
    const double cy = (y0 + y1 + 1) / 2.0;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            // Four samples per grid cell; the cell is inside when most of them are.
            int inside = 0;
            for (const double oy : {0.25, 0.75})
                for (const double ox : {0.25, 0.75}) {
                    const int x = int(std::floor(cx + (gx + ox - kGrid / 2.0) * scale));
                    const int y = int(std::floor(cy + (gy + oy - kGrid / 2.0) * scale));
                    if (x >= 0 && x < w && y >= 0 && y < png.height && png.Alpha(left + x, y) >= 128)
                        ++inside;
                }
            outline[gy * kGrid + gx] = inside >= 2;
        }
    return outline;
}

// Share of the cells covered by either outline that only one of them covers.
double Difference(const Outline& a, const Outline& b)
{
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        either += (a[i] || b[i]) ? 1 : 0;
        one += (a[i] != b[i]) ? 1 : 0;
    }
    return either == 0 ? 0.0 : double(one) / either;
}

// At playing size a player tells the types apart by their outlines: seen from the side, from the
// front and from behind, each pair of types differs in a good share of its outline.
TEST(Figures, EveryMonsterTypeHasAnOutlineOfItsOwn)
{
    constexpr double kLeast = 0.3;
    const struct {
        const char* name;
        int frame;
    } views[] = {{"walking left", 18}, {"walking down", 36}, {"walking up", 0}};
    const std::vector<std::string> images = MonsterImages();
    ASSERT_GE(images.size(), 2u);
    for (const auto& view : views) {
        std::vector<Outline> outlines;
        for (const std::string& image : images) {
            const Png png = Load(kData / "media/images" / (image + ".png"));
            ASSERT_TRUE(png.Ok()) << image;
            outlines.push_back(OutlineOf(png, 45, view.frame));
        }
        for (std::size_t a = 0; a < images.size(); ++a)
            for (std::size_t b = a + 1; b < images.size(); ++b) {
                const double difference = Difference(outlines[a], outlines[b]);
                EXPECT_GE(difference, kLeast) << images[a] << " and " << images[b] << " " << view.name
                                              << ": outlines differ in only " << int(difference * 100) << " %";
            }
    }
}

} // namespace
