// The list of every picture the generator makes: where it goes, its cel size and count, and how
// each cel is drawn.
#pragma once

#include "tools/imagegen/Paint.h"

#include <map>
#include <string>
#include <vector>

namespace imagegen {

struct Picture {
    std::string id;   // resource id, or empty for fixed-path pictures
    std::string path; // relative to the data folder, without ".png"
    int frameW = 0;
    int frameH = 0;
    int frames = 1;
    FrameFn draw;
};

class Catalog {
public:
    // Manifest paths (id -> path) win over the default "media/images/res/<group>/<name>" paths.
    explicit Catalog(std::map<std::string, std::string> manifestPaths) : manifestPaths_(std::move(manifestPaths)) {}

    void Resource(const std::string& group, const std::string& id, int frameW, int frameH, int frames, FrameFn draw);
    // An `_ENG`, `_RUS` or plain twin drawn by the same code as an earlier id.
    void Variant(const std::string& group, const std::string& id, const std::string& sameAs);
    void Fixed(const std::string& path, int frameW, int frameH, int frames, FrameFn draw);

    const std::vector<Picture>& Pictures() const { return pictures_; }
    const Picture* Find(const std::string& id) const;

private:
    std::map<std::string, std::string> manifestPaths_;
    std::vector<Picture> pictures_;
};

// Renders one picture into a canvas of frames x frameW by frameH.
void Render(const Picture& picture, Canvas& canvas);

} // namespace imagegen
