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

// One picture of a character: where it is cut from (a texture entry of the
// archive or a picture file, one of the two), the crop rectangle in it
// (pixels outside it arrive in the background colour), the size it is scaled
// to, where its background is flood-filled lime (in scaled-picture
// coordinates, in this order), an optional rectangle painted lime afterwards,
// and the file it ends up in.
struct TableRow {
    std::string output;  // a plain file name in the character folder
    std::string entry;   // compared exactly with the directory's names; empty for a file row
    Rect crop;
    int width = 0;
    int height = 0;
    std::vector<Point> seeds;
    std::optional<Rect> fill;
    // A PNG, JPEG or BMP file, UTF-8, as the table writes it: relative to the
    // table's folder unless absolute. Empty for an entry row.
    std::string file = {};
    // A file row may leave out its crop: the whole picture, whatever its size
    // turns out to be. crop is then unused and the table writes none.
    bool wholePicture = false;
    // What the seeds' flood fill turns lime, and what a transparent picture
    // is composed onto and a crop past a picture's edges shows.
    Rgb background = kBlack;

    // "000.NAD" (any letter case) is the character file: its picture goes
    // through WriteNadFile instead of being saved as a BMP file.
    bool IsNadPicture() const;
    bool IsFileRow() const { return !file.empty(); }
    friend bool operator==(const TableRow&, const TableRow&) = default;
};

// The pictures one run makes, in table order.
struct CharacterTable {
    std::string name;  // empty when the table gives none
    std::vector<TableRow> rows;
    // The folder of the table file, which relative picture files are in;
    // empty for a table not read from a file (then the working folder).
    std::filesystem::path folder = {};

    // Two tables are equal when they say the same, as a table file writes
    // them: the folder is where a table lives, not what it says.
    friend bool operator==(const CharacterTable& a, const CharacterTable& b)
    {
        return a.name == b.name && a.rows == b.rows;
    }

    // Whether a run needs the archive: some row names an entry.
    bool HasEntryRows() const;
};

// Where a file row's picture is: its file resolved against the table's folder.
std::filesystem::path PictureFilePath(const CharacterTable& table, const TableRow& row);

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
// what it is about to save); file names it in messages, and its folder is the
// table's folder.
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
