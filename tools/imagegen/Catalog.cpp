/*
 * Collects picture descriptions and later renders them one at a time. Resource settles the path
 * and appends an entry, Variant looks up an earlier entry and registers its twin through Resource,
 * and Fixed appends an entry without an id. Entries keep the order in which they were added, so a
 * variant must follow its base.
 */
#include "tools/imagegen/Catalog.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace imagegen {

namespace {

std::string Lower(std::string s)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Drops a leading IMAGE_ and lowers the case: group Game with id IMAGE_BONUS gives
// media/images/res/game/bonus.
std::string DefaultPath(const std::string& group, const std::string& id)
{
    std::string name = id.rfind("IMAGE_", 0) == 0 ? id.substr(6) : id;
    return "media/images/res/" + Lower(group) + "/" + Lower(name);
}

} // namespace

void Catalog::Resource(const std::string& group, const std::string& id, int frameW, int frameH, int frames,
                       FrameFn draw)
{
    if (Find(id))
        throw std::logic_error("picture declared twice: " + id);
    const auto it = manifestPaths_.find(id);
    const std::string path = it != manifestPaths_.end() ? it->second : DefaultPath(group, id);
    pictures_.push_back({id, path, frameW, frameH, frames, std::move(draw)});
}

void Catalog::Variant(const std::string& group, const std::string& id, const std::string& sameAs)
{
    const Picture* base = Find(sameAs);
    if (!base)
        throw std::logic_error("variant of an unknown picture: " + sameAs);
    // A full copy is taken because Resource appends to the same vector, which can move its
    // elements.
    const Picture copy = *base;
    Resource(group, id, copy.frameW, copy.frameH, copy.frames, copy.draw);
}

void Catalog::Fixed(const std::string& path, int frameW, int frameH, int frames, FrameFn draw)
{
    pictures_.push_back({"", path, frameW, frameH, frames, std::move(draw)});
}

const Picture* Catalog::Find(const std::string& id) const
{
    // Entries with an empty id are skipped. The returned pointer holds until the next picture is
    // added.
    for (const Picture& p : pictures_)
        if (!p.id.empty() && p.id == id)
            return &p;
    return nullptr;
}

void Render(const Picture& picture, Canvas& canvas)
{
    DrawStrip(canvas, picture.frameW, picture.frameH, picture.frames, picture.draw);
}

} // namespace imagegen
