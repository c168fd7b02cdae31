/*
 * Checks one table value at a time against the rules a character table keeps, and returns the
 * first broken rule as an Error from the TableErrors builders, or nothing. The single-value checks
 * take whatever TablePlace the caller wants in the message. FirstRowFault runs them in a row's
 * written order with an in-memory place and turns the error into a TableFault carrying the row
 * index. FirstTableFault runs FirstRowFault for each row, then checks the whole table's bound on
 * rows and pixels with WorkFault. Every check stops at the first fault, so later values are not
 * looked at.
 */
#include "character/TableRules.h"

#include <algorithm>
#include <array>

#include "base/AsciiCase.h"

namespace pomvella {
namespace {

using namespace std::string_view_literals;

// Only a row whose IsNadPicture is true has to be exactly this size, and SizeFault reports it with
// these two numbers.
constexpr int kNadWidth = 200;  // the character file's header describes this size
constexpr int kNadHeight = 186;

// Windows gives these names (with any extension) to devices, in any letter case.
constexpr std::array kReservedNames{"CON"sv,  "PRN"sv,  "AUX"sv,  "NUL"sv,    "COM1"sv,   "COM2"sv, "COM3"sv,
                                    "COM4"sv, "COM5"sv, "COM6"sv, "COM7"sv,   "COM8"sv,   "COM9"sv, "LPT1"sv,
                                    "LPT2"sv, "LPT3"sv, "LPT4"sv, "LPT5"sv,   "LPT6"sv,   "LPT7"sv, "LPT8"sv,
                                    "LPT9"sv, "COM0"sv, "LPT0"sv, "CONIN$"sv, "CONOUT$"sv};

// A name that stands for one file in the character folder on every system:
// no folder part, no "." or "..", none of the characters Windows refuses,
// no trailing dot or space (which Windows drops).
bool IsPlainFileName(std::string_view name)
{
    // Example: "", "..", "a." and "a " all fail here, before any character is looked at.
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes below 0x20, 0x7F and the nine listed characters are refused; bytes of 0x80
        // and up pass, so UTF-8 names get through.
        return byte < 0x20 || byte == 0x7F || "<>:\"/\\|?*"sv.find(c) != std::string_view::npos;
    });
}

bool IsReservedName(std::string_view name)
{
    // The stem is everything before the first dot, so "con.txt" and "Con.tar.gz" both give a CON
    // stem; a name with no dot keeps all of it, since find gives npos.
    std::string_view stem = name.substr(0, name.find('.'));
    // Trailing spaces of the stem are dropped, so "NUL .txt" is caught as NUL.
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    // Upper-casing the stem makes the match ignore ASCII letter case, because the table holds
    // upper-case names only.
    const std::string upper = UpperAscii(stem);
    return std::find(kReservedNames.begin(), kReservedNames.end(), upper) != kReservedNames.end();
}

std::optional<Error> EdgeFault(std::string_view key, int edge, const TablePlace& place)
{
    // The bounds are inclusive: an edge of exactly plus or minus kMaxEdge passes.
    if (edge < -table_limits::kMaxEdge || edge > table_limits::kMaxEdge)
        return TableNumberRangeError(place, key, edge, -table_limits::kMaxEdge, table_limits::kMaxEdge);
    return std::nullopt;
}

std::optional<Error> SideFault(int side, const TablePlace& place)
{
    if (side < 1 || side > table_limits::kMaxSize)
        return TableNumberRangeError(place, "size", side, 1, table_limits::kMaxSize);
    return std::nullopt;
}

}  // namespace

std::optional<Error> OutputNameFault(std::string_view output, const TablePlace& place)
{
    // The plain-name test runs first, so a name that breaks both rules reports the plain-name
    // error.
    if (!IsPlainFileName(output))
        return TableOutputNameError(place, output);
    if (IsReservedName(output))
        return TableReservedNameError(place, output);
    return std::nullopt;
}

std::optional<Error> SourceFault(bool hasEntry, bool hasFile, const TablePlace& place)
{
    if (hasEntry && hasFile)
        return TableTwoSourcesError(place);
    if (!hasEntry && !hasFile)
        return TableNoSourceError(place);
    return std::nullopt;
}

std::optional<Error> FileNameFault(std::string_view file, const TablePlace& place)
{
    if (file.empty())
        return TableEmptyFileError(place);
    return std::nullopt;
}

std::optional<Error> EntryNameFault(std::string_view entry, const TablePlace& place)
{
    // size() counts bytes, so a UTF-8 name reaches the bound with fewer characters than bytes.
    if (entry.size() > table_limits::kMaxEntryName)
        return TableEntryNameError(place, entry);
    return std::nullopt;
}

std::optional<Error> RectangleFault(std::string_view key, const Rect& rect, const TablePlace& place)
{
    // Edges are range-checked in left, top, right, bottom order, and the first one out of range is
    // reported before the emptiness test runs.
    for (const int edge : {rect.left, rect.top, rect.right, rect.bottom}) {
        if (auto fault = EdgeFault(key, edge, place))
            return fault;
    }
    // Example: {10, 0, 10, 5} has right equal to left and is empty; a rectangle needs right > left
    // and bottom > top.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return TableEmptyRectError(place, key);
    return std::nullopt;
}

std::optional<Error> CropSizeFault(const Rect& crop, const TablePlace& place)
{
    // The product is taken in long long, so the comparison is not limited by int range.
    if (static_cast<long long>(crop.Width()) * crop.Height() > table_limits::kMaxCropPixels)
        return TableCropTooLargeError(place, crop.Width(), crop.Height(), table_limits::kMaxCropPixels);
    return std::nullopt;
}

std::optional<Error> SizeFault(const TableRow& row, const TablePlace& place)
{
    if (auto fault = SideFault(row.width, place))
        return fault;
    if (auto fault = SideFault(row.height, place))
        return fault;
    // The exact-size test runs only after both sides are in range, and its error states the
    // required 200 x 186 rather than the row's values.
    if (row.IsNadPicture() && (row.width != kNadWidth || row.height != kNadHeight))
        return TableNadSizeError(place, kNadWidth, kNadHeight);
    return std::nullopt;
}

std::optional<Error> SeedFault(long long x, long long y, int width, int height, const TablePlace& place)
{
    // Seeds are in scaled-picture coordinates, from 0 to width-1 and height-1. Example: with size
    // 160 x 160, [159, 0] is inside and [160, 0] is outside.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return TableSeedOutsideError(place, x, y, width, height);
    return std::nullopt;
}

std::optional<WorkBoundFault> WorkFault(const std::vector<TableRow>& rows,
                                        const std::function<TablePlace(std::size_t)>& placeOf)
{
    // A running total over the rows so far; the first row that lifts it past kMaxTablePixels is
    // the row reported.
    long long pixels = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // This test runs before the row's pixels are added, so the row at index kMaxRows is
        // reported as too many rows even if its pixels would also pass the bound.
        if (i == table_limits::kMaxRows)
            return WorkBoundFault{i, TableTooManyRowsError(placeOf(i), table_limits::kMaxRows)};
        const TableRow& row = rows[i];
        // A whole picture is bounded by the picture files' own bound, not here.
        if (!row.wholePicture)
            pixels += static_cast<long long>(row.crop.Width()) * row.crop.Height();
        // Every row adds its output size. Example: a crop of 100 x 50 scaled to 40 x 20 adds 5000
        // + 800 = 5800.
        pixels += static_cast<long long>(row.width) * row.height;
        if (pixels > table_limits::kMaxTablePixels)
            return WorkBoundFault{i, TableTooManyPixelsError(placeOf(i), table_limits::kMaxTablePixels)};
    }
    return std::nullopt;
}

std::string FoldedOutput(std::string_view output) { return UpperAscii(output); }

std::optional<TableFault> FirstRowFault(const CharacterTable& table, std::size_t index)
{
    const TableRow& row = table.rows.at(index);
    const TablePlace inMemory;
    // A TableFault keeps only the Error's message text, paired with this row's index.
    auto fault = [index](const Error& error) { return TableFault{index, error.what()}; };

    if (auto error = OutputNameFault(row.output, inMemory))
        return fault(*error);
    const std::string folded = FoldedOutput(row.output);
    // Only earlier rows are compared, so of two rows with the same folded output, the later row is
    // the one at fault; the earlier row's index plus one goes where a file's line would be.
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
        const std::string& other = table.rows[earlier].output;
        // A file's reader remembers only the outputs that passed their own rules.
        if (!OutputNameFault(other, inMemory) && FoldedOutput(other) == folded)
            return fault(TableDuplicateOutputError(inMemory, row.output, static_cast<int>(earlier + 1)));
    }
    // A row without a file is an entry row (whose entry may be empty).
    if (auto error = SourceFault(!row.IsFileRow() || !row.entry.empty(), row.IsFileRow(), inMemory))
        return fault(*error);
    if (auto error = EntryNameFault(row.entry, inMemory))
        return fault(*error);
    // A whole-picture row has no crop to check. An entry row cannot be a whole picture and breaks
    // the missing-crop rule instead.
    if (!row.wholePicture) {
        if (auto error = RectangleFault("crop", row.crop, inMemory))
            return fault(*error);
        if (auto error = CropSizeFault(row.crop, inMemory))
            return fault(*error);
    } else if (!row.IsFileRow()) {
        return fault(TableMissingKeyError(inMemory, "crop"));  // an entry row's crop is needed
    }
    if (auto error = SizeFault(row, inMemory))
        return fault(*error);
    // Seeds are checked against the row's own width and height, which SizeFault has already put in
    // range.
    for (const Point& seed : row.seeds) {
        if (auto error = SeedFault(seed.x, seed.y, row.width, row.height, inMemory))
            return fault(*error);
    }
    // fill is optional; when present, only its edge range and emptiness are checked, with no bound
    // tied to the picture size.
    if (row.fill) {
        if (auto error = RectangleFault("fill", *row.fill, inMemory))
            return fault(*error);
    }
    return std::nullopt;
}

std::optional<TableFault> FirstTableFault(const CharacterTable& table)
{
    // An empty table reports row 0 even though no row exists.
    if (table.rows.empty())
        return TableFault{0, TableNoRowsError(TablePlace{}).what()};
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        if (auto fault = FirstRowFault(table, index))
            return fault;
    }
    // Per-row rules are checked for every row first, so a row's own fault is reported ahead of the
    // table-wide bound, even when that bound is passed at an earlier row.
    if (auto fault = WorkFault(table.rows, [](std::size_t) { return TablePlace{}; }))
        return TableFault{fault->row, fault->error.what()};
    return std::nullopt;
}

}  // namespace pomvella
