/*
 * Writes the fuzz input to a scratch table file and loads it as a character table. A load that
 * fails must raise an error whose text begins with the table's path; a load that succeeds must
 * keep every limit CheckTableRules restates, and must load back equal after being printed with
 * FormatCharacterTable and written over the same file.
 */
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "base/AsciiCase.h"
#include "base/Error.h"
#include "character/CharacterTable.h"
#include "fuzz/harness/Harness.h"

namespace pomvella::fuzz {
namespace {

// Edges lie within plus or minus kMaxEdge and the rectangle is not empty: left 5 with right 5
// fails.
bool InsideEdges(const Rect& rect)
{
    const auto edge = [](int value) { return value >= -table_limits::kMaxEdge && value <= table_limits::kMaxEdge; };
    return edge(rect.left) && edge(rect.top) && edge(rect.right) && edge(rect.bottom) && rect.right > rect.left &&
           rect.bottom > rect.top;
}

// The rules a table that loads keeps, stated once more from the outside:
// what a run may take from it without checking again.
void CheckTableRules(const CharacterTable& table)
{
    POMVELLA_FUZZ_CHECK(!table.rows.empty() && table.rows.size() <= table_limits::kMaxRows);
    std::set<std::string> outputs;
    long long pixels = 0;
    for (const TableRow& row : table.rows) {
        // Outputs are compared after UpperAscii, so two names that differ only in ASCII letter
        // case count as a duplicate.
        POMVELLA_FUZZ_CHECK(outputs.insert(UpperAscii(row.output)).second);
        // No slash, backslash or colon, and neither dot name, so each output is a single plain
        // path part.
        POMVELLA_FUZZ_CHECK(!row.output.empty() && row.output.find_first_of("/\\:") == std::string::npos);
        POMVELLA_FUZZ_CHECK(row.output != "." && row.output != "..");
        POMVELLA_FUZZ_CHECK(row.entry.size() <= table_limits::kMaxEntryName);
        POMVELLA_FUZZ_CHECK(InsideEdges(row.crop));
        POMVELLA_FUZZ_CHECK(!row.fill || InsideEdges(*row.fill));
        // Computed in long long so that the product of two int sides cannot overflow.
        const long long cropPixels = static_cast<long long>(row.crop.Width()) * row.crop.Height();
        POMVELLA_FUZZ_CHECK(cropPixels <= table_limits::kMaxCropPixels);
        POMVELLA_FUZZ_CHECK(row.width >= 1 && row.width <= table_limits::kMaxSize);
        POMVELLA_FUZZ_CHECK(row.height >= 1 && row.height <= table_limits::kMaxSize);
        POMVELLA_FUZZ_CHECK(!row.IsNadPicture() || (row.width == 200 && row.height == 186));
        for (const Point& seed : row.seeds)
            POMVELLA_FUZZ_CHECK(seed.x >= 0 && seed.y >= 0 && seed.x < row.width && seed.y < row.height);
        // The table-wide total adds each row's crop area and its width by height area.
        pixels += cropPixels + static_cast<long long>(row.width) * row.height;
    }
    POMVELLA_FUZZ_CHECK(pixels <= table_limits::kMaxTablePixels);
}

ByteSpan TextBytes(std::string_view text)
{
    // The span borrows the text's bytes; at the caller the formatted temporary lives until
    // WriteInputFile returns.
    return ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

void FuzzTableFile(ByteSpan input)
{
    const std::filesystem::path file = ScratchFolder() / "table.toml";
    WriteInputFile(file, input);
    CharacterTable table;
    try {
        table = LoadCharacterTable(file);
    } catch (const Error& error) {
        // Every fault of a table names the file it is in.
        POMVELLA_FUZZ_CHECK(std::string_view(error.what()).starts_with("キャラクタ表 " + PathText(file) + " "));
        return;
    }
    CheckTableRules(table);
    // What a table loads as, printed, loads as the same table.
    WriteInputFile(file, TextBytes(FormatCharacterTable(table)));
    POMVELLA_FUZZ_CHECK(LoadCharacterTable(file) == table);
}

}  // namespace pomvella::fuzz
