/*
 * Builds the text of a level map from default parts that a test can overwrite one at a time. Each
 * list is written after its own size, so adding or dropping an entry keeps the count right, while
 * width and height go out as they stand and do not resize the 12 cells.
 */
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A level-map file put together from its parts; a test changes one part and writes it.
struct MapText {
    int width = 100; // 4 x 3 cells of 25 pixels
    int height = 75;
    std::string background = "field";
    std::vector<int> road = {4, 5, 6, 7};
    std::vector<int> cells = {1, 1, 1, 1, 3, 3, 3, 3, 8, 0, 18, 8};
    std::vector<std::string> objects = {"tree 10 20 0 3 500 100 2 0", "gun 30 5 1 2 0 80 0 20"};
    std::vector<std::string> spots = {"60 50 1 10"};
    std::vector<std::string> markers = {"9 25 50 4"};
    std::optional<std::string> dragon;

    std::string Text() const
    {
        std::ostringstream out;
        out << width << ' ' << height << '\n' << background << '\n' << road.size();
        for (int cell : road)
            out << ' ' << cell;
        out << '\n' << cells.size() << '\n';
        for (int code : cells)
            out << code << ' ';
        out << '\n' << objects.size() << '\n';
        for (const std::string& object : objects)
            out << object << '\n';
        out << spots.size() << '\n';
        for (const std::string& spot : spots)
            out << spot << '\n';
        out << markers.size() << '\n';
        for (const std::string& marker : markers)
            out << marker << '\n';
        // Without a dragon no line or placeholder is written, so the text ends with the markers.
        if (dragon)
            out << *dragon << '\n';
        return out.str();
    }
};
