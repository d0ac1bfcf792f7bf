#pragma once

#include <cstdint>
#include <vector>

namespace Sexy {

class DataTable;
class Graphics;
class Image;

struct OrbitItem {
    int32_t imageIndex = 0; // the "@Image" number linking the item to its rectangle row
    double angle = 0.0;     // radians; 0 points right, growing clockwise on screen
    double speed = 0.0;     // radians per unit of elapsed time
    int32_t radius = 0;
    int32_t sourceLeft = 0;
    int32_t sourceTop = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;

    // Past a full turn either way the angle starts again at 0.
    void Advance(double elapsed);
};

// A ring of pictures cut from one image, each circling the centre at its own radius and speed.
class OrbitDecoration {
public:
    // The headers each table must have; a table lacking one gets "ERROR 0005" and its name in
    // its lastError, so that the loader's usual test of the error text catches it. A whole-number
    // cell that no int holds is a bad cell in the same way.
    static bool CheckItemTable(DataTable& table);
    static bool CheckRectangleTable(DataTable& table);

    // The first call reads the item table, later calls rectangle tables. A table without the
    // headers it needs changes nothing (and is marked as CheckItemTable says).
    OrbitDecoration& LoadFromTable(DataTable& table);
    void Advance(double elapsed);
    void Draw(Graphics& g, bool rotated) const;

    int32_t centreX = 0;
    int32_t centreY = 0;
    const Image* image = nullptr; // not owned; none draws nothing
    std::vector<OrbitItem> items;
};

// The clouds and the trees of the between-levels screen.
extern OrbitDecoration gGroundOrbit1;
extern OrbitDecoration gGroundOrbit2;

} // namespace Sexy
