/*
 * Loads a delimited text file into columns, as numbers, strings or both, and hands out cells by
 * column and row. Open reads the whole file and Parse walks it with a CellReader: it counts the
 * cells of the first two lines, rewinds, then reads the headers and the rows. The accessors test
 * the flags Open stored, so a table has to be opened in the form it is read in. Exceptions raised
 * while parsing end in Open, which turns them into lastError.
 */
#include "services/DataTable.h"

#include "framework/FileUtil.h"
#include "framework/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Sexy {

namespace {

// Reads the file as text mode on Windows would: a carriage return before a line feed is dropped.
bool ReadTextFile(const std::string& path, std::string& text)
{
    if (ReadRegularFile(ResolvePath(path), text) != RegularFileResult::Ok)
        return false;
    // The text is compacted in place, since `write` never overtakes `read`. Nothing before the
    // first carriage return has to move, and one without a line feed after it is kept.
    std::size_t write = text.find('\r');
    if (write == std::string::npos)
        return true;
    const std::size_t size = text.size();
    for (std::size_t read = write; read < size; ++read) {
        if (text[read] == '\r' && read + 1 < size && text[read + 1] == '\n')
            continue;
        text[write++] = text[read];
    }
    text.resize(write);
    return true;
}

// The cell-by-cell reading of a text stream: a cell ends at its terminator or at the end of the
// file; once the end was hit (or a cell overflowed) every further read yields an empty cell.
class CellReader {
public:
    explicit CellReader(const std::string& text) : text(text) {}

    // Counts the cells of a line: two delimiters give 3. Running into the end of the text marks
    // the reader as failed, and Rewind then does nothing, so the second line must end in a line
    // feed for the table to be read from its start.
    int CountDelimiters(char delimiter)
    {
        int n = 1;
        for (;;) {
            if (failed || pos >= text.size()) {
                atEnd = failed = true;
                return n;
            }
            const char c = text[pos++];
            if (c == '\n')
                return n;
            if (c == delimiter)
                ++n;
        }
    }

    // A stream that has failed cannot seek back.
    void Rewind()
    {
        if (!failed)
            pos = 0;
    }

    std::string ReadCell(char terminator)
    {
        if (atEnd || failed) {
            failed = true;
            return {};
        }
        // The search looks only for the terminator, so a cell wanted up to a delimiter can run
        // across a line feed.
        const std::size_t found = text.find(terminator, pos);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        // A cell of exactly 1023 characters still passes.
        if (end - pos > DataTable::kMaxCellLength) {
            // The cell buffer is full before the terminator: the stream fails where it stands.
            std::string cell = text.substr(pos, DataTable::kMaxCellLength);
            pos += DataTable::kMaxCellLength;
            failed = overflowed = true;
            return cell;
        }
        std::string cell = text.substr(pos, end - pos);
        // A last cell without its terminator is still returned as good; only an empty one counts
        // as a failed read.
        if (end == text.size()) {
            pos = end;
            atEnd = true;
            failed = cell.empty();
        } else {
            pos = end + 1;
        }
        return cell;
    }

    bool AtEnd() const { return atEnd; }
    bool Overflowed() const { return overflowed; }
    int Line() const { return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n')); }

private:
    // Only a reference is held, so the text must outlive the reader.
    const std::string& text;
    std::size_t pos = 0;
    bool atEnd = false;
    bool failed = false;
    bool overflowed = false;
};

std::string ReadCheckedCell(CellReader& reader, char terminator, const std::string& fileName)
{
    std::string cell = reader.ReadCell(terminator);
    if (reader.Overflowed())
        throw std::runtime_error("A cell is longer than 1023 characters!\nDetails: " + fileName + ", line " +
                                 std::to_string(reader.Line()));
    return cell;
}

} // namespace

// Measures the number by hand and lets from_chars convert just that stretch. " -12.5e2x" skips the
// blank and the sign, counts three mantissa digits, takes in the exponent and gives -1250.
double ParseTableNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t start = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    // A lone "." or plain words have no digits and end here, so from_chars never sees "inf" or
    // "nan".
    if (mantissaDigits == 0)
        return 0.0;
    // The end moves past the exponent only if that has digits: "3e" and "3e+" both read as 3.
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    double value = 0.0;
    // from_chars takes neither leading blanks nor a plus sign, which is why the stretch starts
    // behind them.
    std::from_chars(text.data() + start, text.data() + end, value);
    return negative ? -value : value;
}

bool TableNumberToInt(double value, int& out)
{
    // Every int converts exactly, so the open bounds one past each end keep all that truncate
    // into range, and NaN fails both tests.
    constexpr double kBelowMin = static_cast<double>(std::numeric_limits<int>::min()) - 1.0;
    constexpr double kAboveMax = static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    // Tested before the cast, which is undefined for a value out of range. 2147483647.9 passes and
    // becomes 2147483647; 2147483648.0 is refused.
    if (!(value > kBelowMin && value < kAboveMax))
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseTableInt(const std::string& text, int& out)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit is one above the largest int so that -2147483648 can get through; the same
        // digits without the minus are refused further down. Testing after each digit also keeps
        // the 64-bit value from overflowing.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool DataTable::Open(const std::string& name, int32_t flags)
{
    fileName = name;
    dwReadFlags = flags;
    std::string text;
    // The old contents are still there when the file cannot be read, because only Parse clears
    // them, but fileName and dwReadFlags are already the new ones.
    if (!ReadTextFile(name, text)) {
        lastError = std::string(DATATABLE_ERROR_TEXTS[7]) + "\nDetails: " + name;
        return false;
    }
    try {
        Parse(text);
    } catch (const std::exception& e) {
        lastError = e.what();
        return false;
    } catch (...) {
        lastError = DATATABLE_ERROR_TEXTS[0];
        return false;
    }
    return true;
}

void DataTable::Parse(const std::string& text)
{
    // With RF_KEEP_CONTENTS the new columns are added behind those already held.
    if (!(dwReadFlags & RF_KEEP_CONTENTS))
        Clear();
    // Only the first character of `delimiter` counts.
    const char delim = delimiter.empty() ? ';' : delimiter[0];
    const bool asNumber = dwReadFlags & RF_READ_AS_DOUBLE;
    const bool asString = dwReadFlags & READ_AS_STRING;

    CellReader reader(text);
    const int headerCount = reader.CountDelimiters(delim);
    // Compares the header line with the first data line; later rows are not counted.
    if (reader.CountDelimiters(delim) != headerCount) {
        lastError = DATATABLE_ERROR_TEXTS[8];
        throw std::runtime_error(lastError);
    }
    reader.Rewind();

    // Reserving for every line of the file is enough for a column never to reallocate.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // columnReserve caps the reservation, and a negative value reserves nothing.
    const std::size_t reserve = std::min(lines, static_cast<std::size_t>(std::max(columnReserve, 0)));

    // Index of this file's first column: with three columns kept, it is 3. Each form asked for now
    // must also have been used for the kept columns, or the at() calls below throw and Open fails.
    const std::size_t base = headers.size();
    for (int c = 0; c < headerCount; ++c) {
        headers.push_back(ReadCheckedCell(reader, c == headerCount - 1 ? '\n' : delim, fileName));
        if (asNumber)
            numberColumns.emplace_back().reserve(reserve);
        if (asString)
            stringColumns.emplace_back().reserve(reserve);
    }

    // The end is noticed only by a read that reaches it. A file whose last row ends in a line feed
    // therefore gets one more row of empty cells, which are 0 as numbers.
    do {
        for (int c = 0; c < headerCount; ++c) {
            std::string cell = ReadCheckedCell(reader, c == headerCount - 1 ? '\n' : delim, fileName);
            // Such a cell began on an empty line. It goes into no column, so columns can differ in
            // length and rows are counted per column.
            if (!cell.empty() && cell.front() == '\n')
                continue;
            // The number is taken first, because the string column moves the cell away.
            if (asNumber)
                numberColumns.at(base + c).push_back(ParseTableNumber(cell));
            if (asString)
                stringColumns.at(base + c).push_back(std::move(cell));
        }
    } while (!reader.AtEnd());
}

double DataTable::GetData(int column, int row)
{
    if (!(dwReadFlags & RF_READ_AS_DOUBLE)) {
        lastError = DATATABLE_ERROR_TEXTS[4];
        return DATATABLE_BAD_NUMBER;
    }
    try {
        // A negative index becomes a huge one in the cast, so at() throws for it as for any other
        // index out of range.
        return numberColumns.at(static_cast<std::size_t>(column)).at(static_cast<std::size_t>(row));
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = DATATABLE_ERROR_TEXTS[2];
    }
    return DATATABLE_BAD_NUMBER;
}

// An empty cell returns 0, so only a negative result means an error.
int DataTable::GetString(std::string& out, int column, int row)
{
    if (!(dwReadFlags & READ_AS_STRING)) {
        lastError = DATATABLE_ERROR_TEXTS[3];
        return -1;
    }
    try {
        const std::string& cell = stringColumns.at(static_cast<std::size_t>(column)).at(static_cast<std::size_t>(row));
        out.assign(cell.c_str());
        return static_cast<int>(out.size());
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = DATATABLE_ERROR_TEXTS[1];
    }
    return -1;
}

double DataTable::GetDataByName(const std::string& header, int row)
{
    const int column = FindColumn(header);
    if (column < 0) {
        lastError = DATATABLE_ERROR_TEXTS[5];
        return DATATABLE_BAD_NUMBER;
    }
    return GetData(column, row);
}

bool DataTable::GetInt(int column, int row, int& out)
{
    const double value = GetData(column, row);
    // An exact comparison works because GetData returns the constant itself; lastError then
    // already holds its reason.
    if (value == DATATABLE_BAD_NUMBER)
        return false;
    if (!TableNumberToInt(value, out)) {
        lastError = "A number does not fit a whole number cell!\nDetails: " + fileName + ", column " +
                    std::to_string(column) + ", row " + std::to_string(row);
        return false;
    }
    return true;
}

// The match is exact, including case, and the first of several equal headers wins, which after
// RF_KEEP_CONTENTS is the older column.
int DataTable::FindColumn(const std::string& header) const
{
    const auto it = std::find(headers.begin(), headers.end(), header);
    return it == headers.end() ? -1 : static_cast<int>(it - headers.begin());
}

int DataTable::GetRowCount(int column) const
{
    const auto index = static_cast<std::size_t>(column);
    // When both forms are loaded, the number columns are the ones counted.
    if (dwReadFlags & RF_READ_AS_DOUBLE)
        return static_cast<int>(numberColumns.at(index).size());
    return static_cast<int>(stringColumns.at(index).size());
}

// fileName and dwReadFlags must survive this, since Open sets them before Parse calls it.
void DataTable::Clear()
{
    lastError.clear();
    headers.clear();
    stringColumns.clear();
    numberColumns.clear();
}

} // namespace Sexy
