// The table reader with both read flags, then every cell through the checked conversions.
#include "FuzzInput.h"
#include "services/DataTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInput("table.csv", data, size);
    Sexy::DataTable table;
    if (!table.Open(path, Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING))
        return 0;
    for (int column = 0; column < static_cast<int>(table.headers.size()); ++column) {
        // The row count is asked for column by column, so the loop does not assume that columns
        // are equally long.
        for (int row = 0; row < table.GetRowCount(column); ++row) {
            int value = 0;
            table.GetInt(column, row, value);
            std::string text;
            // A negative result means no text was fetched, and the conversion is then skipped.
            if (table.GetString(text, column, row) >= 0)
                Sexy::ParseTableInt(text, value);
        }
        // Header names come from the input too, so this lookup meets odd and repeated names.
        table.GetDataByName(table.headers[column], 0);
    }
    return 0;
}
