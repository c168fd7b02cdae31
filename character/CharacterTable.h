#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/PackEntry.h"
#include "imaging/Picture.h"

namespace pomvella {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// One picture of a character: the texture entry it is cut from, the crop
// rectangle in the texture (pixels outside it arrive black), the size it is
// scaled to, where its black background is flood-filled lime (in
// scaled-picture coordinates, in this order), an optional rectangle painted
// lime afterwards, and the file it ends up in.
struct TableRow {
    std::string output;  // a plain file name in the character folder
    std::string entry;   // compared exactly with the directory's names
    Rect crop;
    int width = 0;
    int height = 0;
    std::vector<Point> seeds;
    std::optional<Rect> fill;

    // "000.NAD" (any letter case) is the character file: its picture goes
    // through WriteNadFile instead of being saved as a BMP file.
    bool IsNadPicture() const;
    friend bool operator==(const TableRow&, const TableRow&) = default;
};

// The pictures one run makes, in table order.
struct CharacterTable {
    std::string name;  // empty when the table gives none
    std::vector<TableRow> rows;
    friend bool operator==(const CharacterTable&, const CharacterTable&) = default;
};

// Limits of a table's numbers and names.
namespace table_limits {
inline constexpr int kMaxSize = 4096;             // scaled width and height: 1 to this
inline constexpr int kMaxEdge = 65535;            // crop and fill edges: -this to this
inline constexpr std::size_t kMaxEntryName = 23;  // bytes: the 24-byte name field with its NUL
inline constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;
// The crop is a picture in memory and a file beside the program: edges of
// ±65,535 alone would allow 51 GB. 64 Mi pixels (192 MiB) hold any texture
// of the game many times over.
inline constexpr long long kMaxCropPixels = 64ll * 1024 * 1024;
// What one table may ask a run to do: a table file is shared between users,
// and 20 rows of the largest crops scaled to the largest size already take
// half a minute and 1 GB of files. The built-in table takes 0.6 Mi pixels.
inline constexpr std::size_t kMaxRows = 64;
inline constexpr long long kMaxTablePixels = 256ll * 1024 * 1024;  // crops and outputs of all rows together
inline constexpr std::string_view kNadOutput = "000.NAD";
}  // namespace table_limits

// The four pictures of the default character: three 160 x 160 poses and the
// face of the character file.
const CharacterTable& BuiltInCharacterTable();

// Reads and checks a table file; a file that breaks any rule raises
// pomvella::Error with a message that names the file, line and column.
CharacterTable LoadCharacterTable(const std::filesystem::path& file);

// The same for a table file's text already in memory (the editor reads back
// what it is about to save); file is only named in messages.
CharacterTable ParseCharacterTable(std::string_view text, const std::filesystem::path& file);

// The table as a file LoadCharacterTable reads back as the same table.
std::string FormatCharacterTable(const CharacterTable& table);

// The rows whose entry names one of records, in table order: what a run over
// that directory makes.
std::vector<const TableRow*> RowsMadeFrom(const CharacterTable& table, const std::vector<PackEntry>& records);

// The files in outputDir that a run over records writes, in table order.
std::vector<std::filesystem::path> OutputsWritten(const CharacterTable& table, const std::vector<PackEntry>& records,
                                                  const std::filesystem::path& outputDir);

}  // namespace pomvella
