#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterTable.h"
#include "character/TableErrors.h"

namespace pomvella {

// The rules a table's values keep, wherever the table comes from: the file
// reader places a fault at its key's line and column, an editor shows the
// rule's text alone (a TablePlace of line 0). Each gives the broken rule's
// error, or nothing.

// A plain file name in the character folder, not one Windows reserves.
std::optional<Error> OutputNameFault(std::string_view output, const TablePlace& place);
// A row names an entry or a picture file, exactly one of the two; a file
// row's file is not empty.
std::optional<Error> SourceFault(bool hasEntry, bool hasFile, const TablePlace& place);
std::optional<Error> FileNameFault(std::string_view file, const TablePlace& place);
// At most 23 bytes: the name field of a directory record with its NUL.
std::optional<Error> EntryNameFault(std::string_view entry, const TablePlace& place);
// key ("crop" or "fill"): every edge within ±kMaxEdge, in order, then not empty.
std::optional<Error> RectangleFault(std::string_view key, const Rect& rect, const TablePlace& place);
// A crop of at most kMaxCropPixels pixels.
std::optional<Error> CropSizeFault(const Rect& crop, const TablePlace& place);
// Width and height 1 to kMaxSize; the character file's picture is 200 x 186.
std::optional<Error> SizeFault(const TableRow& row, const TablePlace& place);
// A seed inside the scaled picture.
std::optional<Error> SeedFault(long long x, long long y, int width, int height, const TablePlace& place);

// The work a table asks for is bounded as a whole: a shared table of many
// large rows would otherwise make a run scale and write for hours. The first
// row past kMaxRows, or the row whose crop and output take the pixels of all
// rows so far past kMaxTablePixels, with its error at placeOf(row).
struct WorkBoundFault {
    std::size_t row = 0;
    Error error;
};
std::optional<WorkBoundFault> WorkFault(const std::vector<TableRow>& rows,
                                        const std::function<TablePlace(std::size_t)>& placeOf);

// Outputs are compared without regard to ASCII letter case: two name the
// same file when their folded forms are equal.
std::string FoldedOutput(std::string_view output);

// A rule that a table held in memory breaks: the row it is in (from 0) and
// the message without a place.
struct TableFault {
    std::size_t row = 0;
    std::string text;
};

// The first rule that row index of table breaks, its values taken in the
// order a table file writes them (output, entry or file, crop, size, seeds,
// fill).
// An output that an earlier row already names gives that row's number (from
// 1) where a file's message gives its line.
std::optional<TableFault> FirstRowFault(const CharacterTable& table, std::size_t index);

// The first rule the table breaks, row by row; a table without rows breaks
// the rule of having one (row 0).
std::optional<TableFault> FirstTableFault(const CharacterTable& table);

}  // namespace pomvella
