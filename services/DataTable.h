#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

enum DataTableReadFlags : int32_t {
    RF_READ_AS_DOUBLE = 1,
    READ_AS_STRING = 2,
    RF_KEEP_CONTENTS = 4,
};

// What the number accessors return on any error; callers compare cells against it.
inline constexpr double DATATABLE_BAD_NUMBER = 1234567890987654400.0;

inline constexpr const char* DATATABLE_ERROR_TEXTS[] = {
    "ERROR 0000: UNKNOWN ERROR",
    "ERROR 0001: An unknown error occurred in GetString()!",
    "ERROR 0002: An unknown error occurred in GetData()!",
    "ERROR 0003: GetString() was called while the dwReadFlags was not READ_AS_STRING.",
    "ERROR 0004: GetData() was called while the dwReadFlags was not RF_READ_AS_DOUBLE.",
    "ERROR 0005: Variable name not found!",
    "ERROR 0006: Filename name not found!",
    "ERROR 0007: File not found!",
    "ERROR 0008: The Number of Headers is different than the Number of Data Columns!",
};

// Reads the game's ";"-delimited tables (one header row) into columns. Read errors never throw:
// they are left in lastError and signalled by the result.
class DataTable {
public:
    // Longest cell the format allows; a longer one ends the read with an error.
    static constexpr std::size_t kMaxCellLength = 1023;

    DataTable() = default;

    bool Open(const std::string& name, int32_t flags);
    double GetData(int column, int row);
    // Copies the cell (up to its first NUL byte) and returns its length; -1 on error.
    int GetString(std::string& out, int column, int row);
    double GetDataByName(const std::string& header, int row);
    // The cell as a whole number through TableNumberToInt; false, with lastError set, when it
    // cannot be read or does not fit: a bad cell.
    bool GetInt(int column, int row, int& out);
    int FindColumn(const std::string& header) const;
    // Throws std::out_of_range for a column the table does not have.
    int GetRowCount(int column) const;
    void Clear();

    std::string delimiter = ";";
    int32_t dwReadFlags = RF_READ_AS_DOUBLE;
    int32_t columnReserve = 65535;
    std::string fileName;
    std::string lastError;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> stringColumns;
    std::vector<std::vector<double>> numberColumns;

private:
    void Parse(const std::string& text);
};

// atof without its locale and hexadecimal forms: the longest decimal prefix, 0 when there is none.
double ParseTableNumber(const std::string& text);

// The one conversion of a table's number to int: truncated toward zero, false when the value
// does not fit.
bool TableNumberToInt(double value, int& out);
// A whole number written inside a cell's text ("3,m1,2,m2"), read as atoi reads it (blanks and a
// sign, then digits; none gives 0); false when it does not fit an int.
bool ParseTableInt(const std::string& text, int& out);

} // namespace Sexy
