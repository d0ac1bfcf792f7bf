// Renders every generated picture, cel by cel with its number, into one PNG for review.
//   contact_sheet --data <data folder> --list <imagegen list file> --out <file.png> [--only <text>]
//   [--skip <text>] [--zoom <factor>] [--width <pixels>]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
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
double gZoom = 1.0;   // extra magnification for close looks at small cels
constexpr int kMaxCel = 200;  // large cels are shown scaled down to twice this size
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

}  // namespace

int main(int argc, char** argv)
{
    std::string data, list, out, only, skip;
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
        else if (key == "--skip")
            skip = argv[i + 1];
        else if (key == "--zoom")
            gZoom = std::max(1.0, std::atof(argv[i + 1]));
        else if (key == "--width")
            gSheetWidth = std::clamp(std::atoi(argv[i + 1]), 200, 8000);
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
