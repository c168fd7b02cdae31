#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "base/Error.h"

namespace pomvella {

// A character table file that breaks a rule. Every message names the file
// and, where the fault has one, its line and column (from 1). A place of
// line 0 is a table held in memory, not read from a file: the message is the
// rule's text alone.
struct TablePlace {
    std::filesystem::path file;
    int line = 0;
    int column = 0;
};
Error TableSyntaxError(const TablePlace& place, std::string_view parserText);
Error TableUnknownKeyError(const TablePlace& place, std::string_view key);
Error TableMissingKeyError(const TablePlace& place, std::string_view key);
// key's value has the wrong type or the wrong number of elements.
Error TableValueFormError(const TablePlace& place, std::string_view key);
Error TableNumberRangeError(const TablePlace& place, std::string_view key, long long value, int low, int high);
Error TableEmptyRectError(const TablePlace& place, std::string_view key);  // right <= left or bottom <= top
Error TableCropTooLargeError(const TablePlace& place, int width, int height, long long maxPixels);
Error TableSeedOutsideError(const TablePlace& place, long long x, long long y, int width, int height);
Error TableOutputNameError(const TablePlace& place, std::string_view name);    // a folder, "..", a bad character
Error TableReservedNameError(const TablePlace& place, std::string_view name);  // CON, NUL, COM1, ...
Error TableDuplicateOutputError(const TablePlace& place, std::string_view name, int firstLine);
Error TableNadSizeError(const TablePlace& place, int width, int height);
Error TableEntryNameError(const TablePlace& place, std::string_view name);  // over 23 bytes
Error TableTwoSourcesError(const TablePlace& place);                        // both entry and file
Error TableNoSourceError(const TablePlace& place);                          // neither entry nor file
Error TableEmptyFileError(const TablePlace& place);                         // file = ""
Error TableNoRowsError(const TablePlace& place);
Error TableTooManyRowsError(const TablePlace& place, std::size_t maxRows);  // at the first row past the bound
// At the row whose crop and output take the table past maxPixels.
Error TableTooManyPixelsError(const TablePlace& place, long long maxPixels);
Error TableFileTooLargeError(const std::filesystem::path& file);
Error TableUtf16Error(const std::filesystem::path& file);  // a UTF-16 byte-order mark
Error TableNotUtf8Error(const TablePlace& place);          // a byte that is not UTF-8 (Shift-JIS, ...)

}  // namespace pomvella
