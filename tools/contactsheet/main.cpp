// Renders every generated picture, cel by cel with its number, into one PNG for review.
//   contact_sheet --data <data folder> --list <imagegen list file> --out <file.png> [--only <text>]
//   [--skip <text>] [--zoom <factor>] [--width <pixels>]
//   contact_sheet --data <data folder> --hud <background.png> --out <file.png>
//   contact_sheet --data <data folder> --world <wheel angle> --out <file.png>
//   contact_sheet --data <data folder> --level <map name> --out <file.png>
//   (the HUD laid over a level background; the between-levels world turned to an angle; a level
//   with its monsters, towers, village and HUD)
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string path;
    int frameW = 0, frameH = 0, frames = 1;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
using ContextPtr = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

int gSheetWidth = 2400;
double gZoom = 1.0;          // extra magnification for close looks at small cels
constexpr int kMaxCel = 200; // large cels are shown scaled down to twice this size
constexpr int kLabelHeight = 18;
constexpr int kGap = 6;

double CelScale(const Entry& e)
{
    const int biggest = std::max(e.frameW, e.frameH);
    if (biggest > kMaxCel * 2)
        return double(kMaxCel * 2) / biggest;
    if (biggest < 24)
        return 2.0 * gZoom;
    return gZoom;
}

// Lays the entries out as blocks flowing left to right; when draw is set, paints them too.
// Returns the height used.
int Layout(cairo_t* cr, const std::vector<Entry>& entries, const fs::path& data, bool draw)
{
    int x0 = kGap;
    int y = kGap;
    int lineHeight = 0;
    for (const Entry& e : entries) {
        const double s = CelScale(e);
        const int cw = int(e.frameW * s + 0.5);
        const int ch = int(e.frameH * s + 0.5);
        const int perRow = std::max(1, std::min(e.frames, (gSheetWidth - kGap) / (cw + kGap)));
        const int rows = (e.frames + perRow - 1) / perRow;
        std::ostringstream label;
        label << e.path.substr(e.path.rfind('/') + 1) << " " << e.frameW << "x" << e.frameH;
        if (e.frames > 1)
            label << " " << e.frames << "f";
        const int labelWidth = int(label.str().size() * 7);
        const int blockW = std::max(perRow * (cw + kGap), labelWidth + kGap);
        const int blockH = kLabelHeight + rows * (ch + kGap + 10) + kGap;
        if (x0 + blockW > gSheetWidth && x0 > kGap) {
            x0 = kGap;
            y += lineHeight;
            lineHeight = 0;
        }
        if (draw) {
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 11);
            cairo_move_to(cr, x0, y + 13);
            cairo_show_text(cr, label.str().c_str());
            SurfacePtr img(cairo_image_surface_create_from_png((data / (e.path + ".png")).c_str()),
                           cairo_surface_destroy);
            const bool ok = cairo_surface_status(img.get()) == CAIRO_STATUS_SUCCESS;
            for (int f = 0; f < e.frames; ++f) {
                const int x = x0 + (f % perRow) * (cw + kGap);
                const int top = y + kLabelHeight + (f / perRow) * (ch + kGap + 10);
                // Checker under the cel shows transparency.
                for (int cy = 0; cy < ch; cy += 8)
                    for (int cx = 0; cx < cw; cx += 8) {
                        const bool dark = ((cx / 8) + (cy / 8)) % 2;
                        cairo_set_source_rgb(cr, dark ? 0.72 : 0.86, dark ? 0.72 : 0.86, dark ? 0.76 : 0.9);
                        cairo_rectangle(cr, x + cx, top + cy, std::min(8, cw - cx), std::min(8, ch - cy));
                        cairo_fill(cr);
                    }
                if (ok) {
                    cairo_save(cr);
                    cairo_rectangle(cr, x, top, cw, ch);
                    cairo_clip(cr);
                    cairo_translate(cr, x, top);
                    cairo_scale(cr, s, s);
                    cairo_set_source_surface(cr, img.get(), -f * e.frameW, 0);
                    cairo_pattern_set_filter(cairo_get_source(cr), s >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
                    cairo_paint(cr);
                    cairo_restore(cr);
                } else {
                    cairo_set_source_rgb(cr, 0.9, 0, 0);
                    cairo_rectangle(cr, x, top, cw, ch);
                    cairo_fill(cr);
                }
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.5);
                cairo_set_line_width(cr, 1);
                cairo_rectangle(cr, x - 0.5, top - 0.5, cw + 1, ch + 1);
                cairo_stroke(cr);
                if (e.frames > 1) {
                    cairo_set_font_size(cr, 9);
                    cairo_set_source_rgb(cr, 0.15, 0.15, 0.35);
                    cairo_move_to(cr, x, top + ch + 9);
                    cairo_show_text(cr, std::to_string(f).c_str());
                    cairo_set_font_size(cr, 11);
                }
            }
        }
        x0 += blockW + kGap * 2;
        lineHeight = std::max(lineHeight, blockH);
    }
    return y + lineHeight;
}

struct Placed {
    const char* path; // under media/images, without ".png"
    int x, y;
    int frame;
    int frames;
};

// The battlefield's HUD pieces at the positions the game draws them, over a level background, so
// that their fit can be judged together.
const std::vector<Placed>& HudPieces()
{
    static const std::vector<Placed> pieces = {
        {"res/game/bricks1", 0, 395, 0, 1},
        {"res/game/bricks2", 0, 530, 0, 1},
        {"res/game/bricks3", 64, 532, 0, 1},
        {"border_1", 0, 42, 0, 1},
        {"border_2", 320, 0, 0, 1},
        {"border_3", 435, 0, 0, 1},
        {"border_4", 761, 42, 0, 1},
        {"border_5", 0, 0, 0, 1},
        {"border_5", 794, 0, 0, 1},
        {"border_6", 792, 77, 0, 1},
        {"border_7", 762, 562, 0, 1},
        {"border_8", 374, 592, 0, 1},
        {"border_9", 342, 538, 0, 1},
        {"border_10", 2, 0, 0, 1},
        {"border_10", 474, 0, 0, 1},
        {"border_11", 60, 5, 0, 1},
        {"border_11", 212, 5, 0, 1},
        {"border_11", 686, 5, 0, 1},
        {"border_12", 0, 79, 0, 1},
        {"res/game/icon_barometer_air", 425, 0, 0, 1},
        {"res/game/icon_barometer_ground", 336, 0, 0, 1},
        {"b_1", 348, 25, 0, 1},
        {"b_2", 351, 33, 0, 1},
        {"b_3", 358, 41, 0, 1},
        {"b_4", 368, 47, 0, 1},
        {"b_5", 381, 52, 0, 1},
        {"b_6", 396, 52, 0, 1},
        {"b_7", 405, 47, 0, 1},
        {"b_8", 413, 41, 0, 1},
        {"b_9", 419, 33, 0, 1},
        {"b_10", 422, 25, 0, 1},
        {"res/game/clock", 361, -2, 0, 1},
        {"res/game/barometer_info_boss", 369, 31, 0, 1},
        {"res/game/arrow", 361, -2, 0, 1},
        {"res/game/tower_borders", 67, 541, 0, 1},
        {"res/game/back_ico_builder_tower_simple_active", 75, 550, 0, 1},
        {"res/game/back_ico_builder_tower_ground_active_over", 129, 550, 0, 1},
        {"res/game/back_ico_builder_tower_fly_not_active", 183, 550, 0, 1},
        {"res/game/back_ico_builder_tower_aura_pressed", 237, 550, 0, 1},
        {"res/game/back_ico_builder_tower_break_active", 291, 550, 0, 1},
        {"res/game/back_for_price_build_towers", 101, 541, 0, 1},
        {"res/game/back_for_price_build_towers", 155, 541, 0, 1},
        {"res/game/back_for_price_build_towers", 209, 541, 0, 1},
        {"res/game/back_for_price_build_towers", 263, 541, 0, 1},
        {"res/game/back_for_price_build_towers", 317, 541, 0, 1},
        {"res/game/bonus_border", 469, 0, 0, 1},
        {"res/game/bonus_active", 479, 9, 0, 6},
        {"res/game/bonus_over", 512, 9, 1, 6},
        {"res/game/bonus_not_available", 545, 9, 2, 6},
        {"res/game/bonus_active", 578, 9, 3, 6},
        {"res/game/bonus_pressed", 611, 9, 4, 6},
        {"res/game/bonus_active", 644, 9, 5, 6},
        {"res/game/bonus_count_show", 494, 38, 0, 1},
        {"res/game/bonus_count_empty", 528, 38, 0, 1},
        {"res/game/bonus_count_empty", 562, 38, 0, 1},
        {"res/game/bonus_count_show", 596, 38, 0, 1},
        {"res/game/bonus_count_empty", 630, 38, 0, 1},
        {"res/game/bonus_count_empty", 664, 38, 0, 1},
        {"res/game/menu_rus", 689, 0, 0, 1},
        {"res/game/menu_over_rus", 698, 8, 0, 1},
        {"res/game/back_for_people", 1, 0, 0, 1},
        {"res/game/back_for_wave_monsters", 65, 0, 0, 1},
        {"res/game/level_bar", 78, 29, 0, 1},
        {"res/game/back_for_score", 217, 0, 0, 1},
        {"res/game/upgrade_sell_on", 2, 403, 0, 1},
        {"res/game/arrow_up_over", 14, 412, 0, 1},
    };
    return pieces;
}

void DrawHudPieces(cairo_t* cr, const fs::path& data, const std::vector<Placed>& pieces)
{
    for (const Placed& p : pieces) {
        SurfacePtr img(
            cairo_image_surface_create_from_png((data / "media/images" / (std::string(p.path) + ".png")).c_str()),
            cairo_surface_destroy);
        if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS)
            continue;
        const int w = cairo_image_surface_get_width(img.get()) / p.frames;
        const int h = cairo_image_surface_get_height(img.get());
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, img.get(), p.x - p.frame * w, p.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

struct Unit {
    std::string path; // under media/images, without ".png"
    int frames, frame;
    double x, y; // road point, or a tower site's top-left corner
    bool tower;
};

// Monsters centred on their road point over their shadow, towers standing on their 2 x 2 site,
// at the game's anchors.
void DrawUnits(cairo_t* cr, const fs::path& data, const std::vector<Unit>& units)
{
    SurfacePtr shade(cairo_image_surface_create_from_png((data / "media/images/res/game/shade.png").c_str()),
                     cairo_surface_destroy);
    for (const Unit& u : units) {
        SurfacePtr img(cairo_image_surface_create_from_png((data / "media/images" / (u.path + ".png")).c_str()),
                       cairo_surface_destroy);
        if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS)
            continue;
        const double w = cairo_image_surface_get_width(img.get()) / double(u.frames);
        const double h = cairo_image_surface_get_height(img.get());
        double left = u.x - w / 2;
        double top = u.y - h / 2;
        if (u.tower) {
            left = u.x + 25 - w / 2;
            top = u.y + 37 - h;
        } else if (cairo_surface_status(shade.get()) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_translate(cr, u.x, u.y + 25 / 3.0);
            cairo_scale(cr, 0.7 * w / 32, 0.7 * h / 32);
            cairo_set_source_surface(cr, shade.get(), -16, -16);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_save(cr);
        cairo_rectangle(cr, left, top, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, img.get(), left - u.frame * w, top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void PaintBackground(cairo_t* cr, const std::string& background)
{
    SurfacePtr bg(cairo_image_surface_create_from_png(background.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(bg.get()) == CAIRO_STATUS_SUCCESS) {
        cairo_set_source_surface(cr, bg.get(), 0, 0);
        cairo_paint(cr);
    }
}

// The HUD over a level background, with a few units along the tutorial's road (row 10).
void DrawHudMock(cairo_t* cr, const fs::path& data, const std::string& background)
{
    PaintBackground(cr, background);
    DrawUnits(cr, data,
              {{"mon_goblin", 45, 18, 60, 262.5, false},
               {"mon_wolf", 45, 20, 120, 262.5, false},
               {"mon_orc", 45, 22, 180, 262.5, false},
               {"mon_ogre", 45, 19, 250, 262.5, false},
               {"res/game/simple_tower_3", 1, 0, 225, 175, true},
               {"res/game/ground_tower_2", 6, 5, 375, 175, true},
               {"res/game/fly_tower_1", 6, 0, 275, 300, true},
               {"res/game/aura_tower_4", 8, 0, 125, 300, true},
               {"res/game/brake_tower_5", 6, 0, 475, 300, true}});
    DrawHudPieces(cr, data, HudPieces());
}

// A compiled level as a player would see it in play: its background and objects, every monster
// type somewhere along its road, a tower of each kind on free sites within reach of the road, the
// village people on their spots, and the HUD.
void DrawLevelMock(cairo_t* cr, const fs::path& data, const std::string& mapName)
{
    std::ifstream in(data / "media/maps" / (mapName + ".map"));
    int width = 0, height = 0, count = 0;
    std::string background;
    in >> width >> height >> background >> count;
    std::vector<int> road(std::max(0, count));
    for (int& cell : road)
        in >> cell;
    in >> count;
    std::vector<int> codes(std::max(0, count));
    for (int& code : codes)
        in >> code;
    const int cols = std::max(1, width / 25);
    PaintBackground(cr, (data / "media/backgrounds" / (mapName + ".png")).string());
    in >> count;
    for (int i = 0; i < count && in; ++i) {
        std::string name;
        int x, y, cell, frames, pause, interval, repeat, type;
        in >> name >> x >> y >> cell >> frames >> pause >> interval >> repeat >> type;
        SurfacePtr img(cairo_image_surface_create_from_png((data / "media/misc" / (name + ".png")).c_str()),
                       cairo_surface_destroy);
        if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS || frames < 1)
            continue;
        const int w = cairo_image_surface_get_width(img.get()) / frames;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, cairo_image_surface_get_height(img.get()));
        cairo_clip(cr);
        cairo_set_source_surface(cr, img.get(), x, y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    in >> count;
    SurfacePtr person(cairo_image_surface_create_from_png((data / "media/images/res/game/people.png").c_str()),
                      cairo_surface_destroy);
    for (int i = 0; i < count && in; ++i) {
        int x, y, facing, cell;
        in >> x >> y >> facing >> cell;
        if (cairo_surface_status(person.get()) != CAIRO_STATUS_SUCCESS)
            break;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (facing == 0) {
            cairo_translate(cr, cairo_image_surface_get_width(person.get()), 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_set_source_surface(cr, person.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    std::vector<Unit> units;
    const char* monsters[] = {"mon_goblin", "mon_wolf",   "mon_orc",  "mon_bat",  "mon_crow",
                              "mon_troll",  "mon_wyvern", "mon_ogre", "mon_wyrm", "mon_dragon"};
    const auto centre = [&](int cell, double& x, double& y) {
        x = (cell % cols) * 25 + 12.5;
        y = (cell / cols) * 25 + 12.5;
    };
    for (int i = 0; i < 10 && !road.empty(); ++i) {
        const int at = road[size_t((i + 1) * road.size() / 12)];
        double x, y;
        centre(at, x, y);
        const bool flies = i == 3 || i == 4 || i == 6 || i == 8 || i == 9;
        units.push_back({monsters[i], 45, 18 + (i % 3) * 2, x, flies ? y - 30 : y, false});
    }
    // Sites: free 2 x 2 blocks whose centre lies 40 to 150 px from the road, kept apart.
    const char* towers[] = {"res/game/simple_tower_3", "res/game/ground_tower_4", "res/game/fly_tower_2",
                            "res/game/aura_tower_5", "res/game/brake_tower_5"};
    const int towerFrames[] = {1, 6, 6, 8, 6};
    std::vector<std::pair<int, int>> placed;
    const int rows = int(codes.size()) / cols;
    for (int row = 0; row + 1 < rows && placed.size() < 5; ++row)
        for (int col = 0; col + 1 < cols && placed.size() < 5; ++col) {
            const int c = row * cols + col;
            if (c == 0 || codes[c] != 0 || codes[c + 1] != 0 || codes[c + cols] != 0 || codes[c + cols + 1] != 0)
                continue;
            const double sx = col * 25 + 25, sy = row * 25 + 25;
            double nearest = 1e9;
            for (const int r : road) {
                double x, y;
                centre(r, x, y);
                nearest = std::min(nearest, std::hypot(x - sx, y - sy));
            }
            bool apart = true;
            for (const auto& [px, py] : placed)
                apart = apart && std::hypot(px - sx, py - sy) > 140;
            if (nearest < 40 || nearest > 150 || !apart || sy < 80 || sy > 520)
                continue;
            const size_t k = placed.size();
            units.push_back({towers[k], towerFrames[k], 0, sx - 25, sy - 25, true});
            placed.push_back({int(sx), int(sy)});
        }
    // Drawn top to bottom, as the game orders them by depth.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return (a.tower ? a.y + 37 : a.y) < (b.tower ? b.y + 37 : b.y);
    });
    DrawUnits(cr, data, units);
    DrawHudPieces(cr, data, HudPieces());
}

// The between-levels screen at a wheel angle (degrees): sky, sun, heroes' place and the turned
// world, as the screen composes them; positive angles turn counter-clockwise.
void DrawWorldMock(cairo_t* cr, const fs::path& data, double angle)
{
    SurfacePtr ground(
        cairo_image_surface_create_from_png((data / "media/images/res/betweenlevelsscreen/ground.png").c_str()),
        cairo_surface_destroy);
    if (cairo_surface_status(ground.get()) != CAIRO_STATUS_SUCCESS)
        return;
    const double w = cairo_image_surface_get_width(ground.get());
    const double h = cairo_image_surface_get_height(ground.get());
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 800, 408);
    cairo_clip(cr);
    cairo_set_source_surface(cr, ground.get(), -674, -1219);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 433, -109, 418, 418);
    cairo_clip(cr);
    cairo_set_source_surface(cr, ground.get(), 433 - 584, -109 - 800);
    cairo_paint(cr);
    cairo_restore(cr);
    // Where the heroes' feet are.
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 360, 317, 80, 3);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 400, 1290);
    cairo_rotate(cr, -angle * 3.14159265358979 / 180);
    cairo_set_source_surface(cr, ground.get(), -w / 2, -h / 2);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv)
{
    std::string data, list, out, only, skip, hud, world, level;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--data")
            data = argv[i + 1];
        else if (key == "--list")
            list = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--only")
            only = argv[i + 1];
        else if (key == "--world")
            world = argv[i + 1];
        else if (key == "--hud")
            hud = argv[i + 1];
        else if (key == "--level")
            level = argv[i + 1];
        else if (key == "--skip")
            skip = argv[i + 1];
        else if (key == "--zoom")
            gZoom = std::max(1.0, std::atof(argv[i + 1]));
        else if (key == "--width")
            gSheetWidth = std::clamp(std::atoi(argv[i + 1]), 200, 8000);
    }
    if (!data.empty() && !out.empty() && (!hud.empty() || !world.empty() || !level.empty())) {
        SurfacePtr frame(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600), cairo_surface_destroy);
        ContextPtr cr(cairo_create(frame.get()), cairo_destroy);
        if (!hud.empty())
            DrawHudMock(cr.get(), data, hud);
        else if (!level.empty())
            DrawLevelMock(cr.get(), data, level);
        else
            DrawWorldMock(cr.get(), data, std::atof(world.c_str()));
        const bool ok = cairo_surface_write_to_png(frame.get(), out.c_str()) == CAIRO_STATUS_SUCCESS;
        cr.reset();
        frame.reset();
        cairo_debug_reset_static_data();
        FcFini();
        return ok ? 0 : 1;
    }
    if (data.empty() || list.empty() || out.empty()) {
        std::cerr << "usage: contact_sheet --data <data folder> --list <list file> --out <file.png> [--only <text>]\n";
        return 2;
    }
    std::ifstream in(list);
    if (!in) {
        std::cerr << "contact_sheet: cannot read " << list << "\n";
        return 1;
    }
    std::vector<Entry> entries;
    Entry e;
    while (in >> e.path >> e.frameW >> e.frameH >> e.frames)
        if ((only.empty() || e.path.find(only) != std::string::npos) &&
            (skip.empty() || e.path.find(skip) == std::string::npos))
            entries.push_back(e);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });

    SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy);
    ContextPtr probeCr(cairo_create(probe.get()), cairo_destroy);
    const int height = std::min(32000, Layout(probeCr.get(), entries, data, false));

    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, gSheetWidth, height), cairo_surface_destroy);
    ContextPtr cr(cairo_create(sheet.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.97, 0.96, 0.92);
    cairo_paint(cr.get());
    Layout(cr.get(), entries, data, true);
    if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "contact_sheet: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "contact sheet: " << entries.size() << " pictures in " << out << "\n";
    cr.reset();
    sheet.reset();
    probeCr.reset();
    probe.reset();
    // Frees cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
