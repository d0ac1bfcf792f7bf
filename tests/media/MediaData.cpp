/*
 * Turns the authored text tables into rows of cells and collects format faults as text instead of
 * stopping at the first one. ReadTable loads the whole file, checks its line ends, then cuts each
 * line with Split; Column and ReadTexts work on the rows it returns. A caller that cares about the
 * format has to look at the table's faults, because rows are delivered even when some were found.
 */
#include "MediaData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace media_test {

std::string SourcePath(const std::string& relative) { return std::string(QUINDARAVETH_SOURCE_DIR) + "/" + relative; }

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(text);
    while (std::getline(in, cell, separator))
        out.push_back(cell);
    // getline reports nothing after a last separator, so the closing empty cell is added by hand:
    // "a;b;" gives "a", "b" and "".
    if (!text.empty() && text.back() == separator)
        out.push_back("");
    // Empty text still counts as one empty cell, though the loop above delivers none.
    if (text.empty())
        out.push_back("");
    return out;
}

Table ReadTable(const std::string& name)
{
    Table t;
    t.file = name;
    // Binary mode keeps carriage returns in the text on platforms that would translate line ends,
    // so the check below can see them.
    std::ifstream in(SourcePath("media/properties/" + name), std::ios::binary);
    if (!in) {
        t.faults.push_back("cannot open");
        return t;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.find('\r') != std::string::npos)
        t.faults.push_back("carriage return in the file");
    if (text.empty() || text.back() != '\n')
        t.faults.push_back("no final line break");
    if (text.size() >= 2 && text[text.size() - 2] == '\n')
        t.faults.push_back("empty line at the end");
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) {
            t.faults.push_back("empty line " + std::to_string(number));
            continue;
        }
        auto cells = Split(line, ';');
        for (const auto& c : cells)
            if (c.size() > 1023)
                t.faults.push_back("cell longer than 1023 characters on line " + std::to_string(number));
        if (number == 1) {
            t.header = cells;
            continue;
        }
        // A row of the wrong length is reported and still kept, so code that indexes rows must
        // check their size, as Column does by filling in "".
        if (cells.size() != t.header.size())
            t.faults.push_back("line " + std::to_string(number) + " has " + std::to_string(cells.size()) +
                               " cells, the header " + std::to_string(t.header.size()));
        t.rows.push_back(cells);
    }
    if (t.rows.empty())
        t.faults.push_back("no data row");
    return t;
}

std::vector<std::string> Column(const Table& table, int column)
{
    std::vector<std::string> out;
    for (const auto& row : table.rows)
        out.push_back(column < static_cast<int>(row.size()) ? row[column] : "");
    return out;
}

bool IsNumber(const std::string& cell)
{
    if (cell.empty())
        return false;
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    // strtod has to stop exactly at the end of the cell, which refuses "12a". It skips leading
    // blanks by itself, so " 12" is caught by the separate search.
    return end == cell.c_str() + cell.size() && cell.find_first_of(" \t") == std::string::npos;
}

std::map<std::string, std::string> ReadTexts()
{
    std::map<std::string, std::string> texts;
    const auto table = ReadTable("text.csv");
    // With a repeated key the later row wins. The header is not among the rows, and a file that
    // cannot be opened gives an empty map.
    for (const auto& row : table.rows)
        if (row.size() >= 2)
            texts[row[0]] = row[1];
    return texts;
}

} // namespace media_test
