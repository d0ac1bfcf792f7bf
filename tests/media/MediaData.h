#pragma once

// Small readers the media tests share: the authored tables as rows of text cells, read strictly.

#include <map>
#include <string>
#include <vector>

namespace media_test {

struct Table {
    std::string file;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> faults; // format faults found while reading
};

// Reads media/properties/<name> from the source tree: one header line, ";" between cells, LF line
// ends, exactly one final line break, every line with the header's number of cells.
Table ReadTable(const std::string& name);

// Column `column` of every row.
std::vector<std::string> Column(const Table& table, int column);

// The whole cell is a decimal number (what the game's reader turns into a number without loss).
bool IsNumber(const std::string& cell);

std::vector<std::string> Split(const std::string& text, char separator);

std::map<std::string, std::string> ReadTexts();

std::string SourcePath(const std::string& relative);

} // namespace media_test
