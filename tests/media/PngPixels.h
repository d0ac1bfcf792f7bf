#pragma once

// Generated pictures read back for the media tests: PNG pixels through cairo, and the path of each
// image id as the manifest declares it.

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace media_test {

namespace fs = std::filesystem;

inline const fs::path kData = QUINDARAVETH_DATA_DIR;
inline const fs::path kSource = QUINDARAVETH_SOURCE_DIR;

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

struct Png {
    SurfacePtr surface{nullptr, cairo_surface_destroy};
    int width = 0;
    int height = 0;

    bool Ok() const { return surface != nullptr; }
    // Unpremultiplied colour and alpha at (x, y), each 0..255.
    void Pixel(int x, int y, int& r, int& g, int& b, int& a) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        uint32_t v = 0;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        a = int(v >> 24);
        const auto un = [a](uint32_t c) { return a == 0 ? 0 : int(std::min<uint32_t>(255, c * 255 / uint32_t(a))); };
        r = un((v >> 16) & 0xFF);
        g = un((v >> 8) & 0xFF);
        b = un(v & 0xFF);
    }
    int Alpha(int x, int y) const
    {
        int r, g, b, a;
        Pixel(x, y, r, g, b, a);
        return a;
    }
};

inline Png Load(const fs::path& file)
{
    Png png;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return png;
    }
    png.surface.reset(s);
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    return png;
}

// Image id -> path without extension, as the manifest declares it.
inline std::map<std::string, std::string> ManifestPaths()
{
    std::map<std::string, std::string> out;
    pugi::xml_document doc;
    if (!doc.load_file((kSource / "media/properties/resources.xml").c_str()))
        return out;
    for (pugi::xml_node group : doc.child("ResourceManifest").children("Resources")) {
        std::string prefix, base;
        for (pugi::xml_node node : group.children()) {
            if (std::string(node.name()) == "SetDefaults") {
                prefix = node.attribute("idprefix").as_string();
                base = node.attribute("path").as_string();
            } else if (std::string(node.name()) == "Image") {
                std::string path = node.attribute("path").as_string();
                out[prefix + node.attribute("id").as_string()] = base.empty() ? path : base + "/" + path;
            }
        }
    }
    return out;
}

inline const std::map<std::string, std::string>& Paths()
{
    static const std::map<std::string, std::string> paths = ManifestPaths();
    return paths;
}

inline Png LoadId(const std::string& id)
{
    const auto it = Paths().find(id);
    return it == Paths().end() ? Png{} : Load(kData / (it->second + ".png"));
}

// A resource id, or a fixed path under the data folder without ".png".
inline Png LoadKey(const std::string& key)
{
    return key.rfind("IMAGE_", 0) == 0 ? LoadId(key) : Load(kData / (key + ".png"));
}

// Each tower picture with its construction strip: kind and upgrade level n (1..5) as the ids spell
// them, and the tower's cel count.
struct TowerStrip {
    std::string tower;   // IMAGE_<kind>_TOWER_<n>
    std::string upgrade; // IMAGE_<kind>_UPGRADE_TOWER_<n>, 8 cels
    int frames;
};

inline std::vector<TowerStrip> TowerStrips()
{
    const struct {
        const char* tower;
        const char* upgrade;
        int frames;
    } kinds[] = {{"SIMPLE", "SIMPLE", 1},
                 {"GROUND", "GROUND", 6},
                 {"FLY", "AIR", 6},
                 {"AURA", "AURA", 8},
                 {"BRAKE", "BRAKE", 6}};
    std::vector<TowerStrip> strips;
    for (const auto& k : kinds)
        for (int n = 1; n <= 5; ++n)
            strips.push_back({std::string("IMAGE_") + k.tower + "_TOWER_" + std::to_string(n),
                              std::string("IMAGE_") + k.upgrade + "_UPGRADE_TOWER_" + std::to_string(n), k.frames});
    return strips;
}

} // namespace media_test
