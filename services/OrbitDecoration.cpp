/*
 * Sets up a ring of pictures from data tables, turns them about a common centre and draws them.
 * The item table must be loaded first, as it creates the items; rectangle tables then fill in the
 * part of the image each item shows, matched by image number. Each table is checked as a whole
 * before any item changes. Advance moves the angles, from which Draw works out the positions
 * afresh.
 */
#include "services/OrbitDecoration.h"

#include "framework/Geometry.h"
#include "framework/Graphics.h"
#include "services/DataTable.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace Sexy {

OrbitDecoration gGroundOrbit1;
OrbitDecoration gGroundOrbit2;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFullTurn = 6.283185307179586;

// The headers are there, and the cells of those that hold whole numbers all fit an int.
bool HasHeaders(DataTable& table, std::initializer_list<const char*> headers,
                std::initializer_list<const char*> wholeNumbers)
{
    for (const char* header : headers) {
        if (table.FindColumn(header) < 0) {
            table.lastError = std::string(DATATABLE_ERROR_TEXTS[5]) + "\nDetails: " + header + " in " + table.fileName;
            return false;
        }
    }
    // The row count less one is the number of data rows, numbered from 0; LoadFromTable counts the
    // same way.
    const int rows = table.GetRowCount(0) - 1;
    for (const char* header : wholeNumbers) {
        int value = 0;
        for (int row = 0; row < rows; ++row)
            if (!table.GetInt(table.FindColumn(header), row, value))
                return false;
    }
    return true;
}

// The result of GetInt is not tested, because LoadFromTable asks only for columns whose cells
// HasHeaders has already read as ints. A new column read through here belongs in that list too.
int Cell(DataTable& table, const char* header, int row)
{
    int value = 0;
    table.GetInt(table.FindColumn(header), row, value);
    return value;
}

} // namespace

void OrbitItem::Advance(double elapsed)
{
    // The excess over a full turn is dropped, not carried over: 6.30 becomes 0, not 0.017.
    angle += elapsed * speed;
    if (std::fabs(angle) >= kFullTurn)
        angle = 0.0;
}

bool OrbitDecoration::CheckItemTable(DataTable& table)
{
    return HasHeaders(table, {"@Image", "Axis", "Speed", "Radius"}, {"@Image", "Radius"});
}

bool OrbitDecoration::CheckRectangleTable(DataTable& table)
{
    const auto headers = {"@Image", "Left", "Top", "Width", "Height"};
    return HasHeaders(table, headers, headers);
}

OrbitDecoration& OrbitDecoration::LoadFromTable(DataTable& table)
{
    // Having no items is what marks the first call. An item table without rows leaves it so, and
    // the next table is again taken for an item table.
    const bool itemTable = items.empty();
    if (!(itemTable ? CheckItemTable(table) : CheckRectangleTable(table)))
        return *this;
    const int rows = table.GetRowCount(0) - 1;
    for (int row = 0; row < rows; ++row) {
        if (itemTable) {
            OrbitItem item;
            item.imageIndex = Cell(table, "@Image", row);
            item.angle = table.GetDataByName("Axis", row) * kPi / 180.0;
            // Speed is given in hundredths of a degree: 100 in the table is one degree, about
            // 0.01745 radians, per unit of elapsed time.
            item.speed = table.GetDataByName("Speed", row) * kPi / 180.0 / 100.0;
            item.radius = Cell(table, "Radius", row);
            items.push_back(item);
            continue;
        }
        const int index = Cell(table, "@Image", row);
        // The search goes on after a match, so items sharing an image number all get the
        // rectangle. If two rows have the same number, the later one stays.
        for (OrbitItem& item : items) {
            if (item.imageIndex != index)
                continue;
            item.sourceLeft = Cell(table, "Left", row);
            item.sourceTop = Cell(table, "Top", row);
            item.sourceWidth = Cell(table, "Width", row);
            item.sourceHeight = Cell(table, "Height", row);
        }
    }
    return *this;
}

void OrbitDecoration::Advance(double elapsed)
{
    for (OrbitItem& item : items)
        item.Advance(elapsed);
}

void OrbitDecoration::Draw(Graphics& g, bool rotated) const
{
    if (!image)
        return;
    for (const OrbitItem& item : items) {
        const Rect source(item.sourceLeft, item.sourceTop, item.sourceWidth, item.sourceHeight);
        // Half the size is taken off so that the picture's middle lies on the circle: centre 400,
        // radius 100, angle 0 and width 40 give a left edge of 480.
        const double x = std::cos(item.angle) * item.radius + centreX - item.sourceWidth * 0.5;
        const double y = std::sin(item.angle) * item.radius + centreY - item.sourceHeight * 0.5;
        if (rotated)
            g.DrawRotatedImage(image, static_cast<float>(x), static_cast<float>(y), -(item.angle + kPi / 2), source);
        else
            g.DrawImagePartAtFloat(image, static_cast<float>(x), static_cast<float>(y), source);
    }
}

} // namespace Sexy
