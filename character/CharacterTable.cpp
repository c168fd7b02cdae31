#include "character/CharacterTable.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "archive/PackArchive.h"
#include "base/AsciiCase.h"
#include "base/Utf8Path.h"

namespace pomvella {
namespace {

CharacterTable MakeBuiltInTable()
{
    CharacterTable table;
    table.rows = {
        {"001.BMP", "C00210020.BM2", {0, 0, 355, 355}, 160, 160, {{0, 0}, {42, 108}, {30, 116}}, std::nullopt},
        {"002.BMP",
         "C00210071.BM2",
         {29, 8, 384, 363},
         160,
         160,
         {{0, 0}, {102, 104}, {54, 108}, {62, 98}, {95, 97}},
         std::nullopt},
        {"003.BMP", "C00210130.BM2", {5, 12, 360, 367}, 160, 160, {{0, 0}, {64, 102}}, std::nullopt},
        // The rectangle reaches one column and one row past the 200 x 186
        // picture on purpose: only its last column changes.
        {"000.NAD",
         "C00200120.BM2",
         {7, 7, 411, 384},
         200,
         186,
         {{0, 0}, {138, 54}, {68, 84}, {121, 80}},
         Rect{199, 0, 201, 187}},
    };
    return table;
}

// A TOML basic string: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is.
std::string TomlString(std::string_view text)
{
    std::string quoted(1, '"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// "[a, b, ...]", appended piece by piece.
std::string NumberList(std::initializer_list<int> numbers)
{
    std::string text = "[";
    for (const int number : numbers) {
        if (text.size() > 1)
            text += ", ";
        text += std::to_string(number);
    }
    text += ']';
    return text;
}

std::string RectText(const Rect& rect) { return NumberList({rect.left, rect.top, rect.right, rect.bottom}); }

}  // namespace

bool TableRow::IsNadPicture() const
{
    return EqualIgnoringAsciiCase(std::string_view(output), table_limits::kNadOutput);
}

const CharacterTable& BuiltInCharacterTable()
{
    static const CharacterTable table = MakeBuiltInTable();
    return table;
}

std::string FormatCharacterTable(const CharacterTable& table)
{
    std::string text;
    auto line = [&text](std::string_view key, const std::string& value) {
        text += key;
        text += " = ";
        text += value;
        text += '\n';
    };
    if (!table.name.empty())
        line("name", TomlString(table.name));
    for (const TableRow& row : table.rows) {
        if (!text.empty())
            text += '\n';
        text += "[[picture]]\n";
        line("output", TomlString(row.output));
        // A row with both is written with both, so that it reads back as the same fault.
        if (!row.IsFileRow() || !row.entry.empty())
            line("entry", TomlString(row.entry));
        if (row.IsFileRow())
            line("file", TomlString(row.file));
        if (!row.wholePicture)
            line("crop", RectText(row.crop));
        line("size", NumberList({row.width, row.height}));
        std::string seeds = "[";
        for (const Point& seed : row.seeds) {
            if (seeds.size() > 1)
                seeds += ", ";
            seeds += NumberList({seed.x, seed.y});
        }
        seeds += ']';
        line("seeds", seeds);
        if (row.fill)
            line("fill", RectText(*row.fill));
        // Black is the default: a table that never names a background reads as it always did.
        if (row.background != kBlack)
            line("background", NumberList({row.background.red, row.background.green, row.background.blue}));
    }
    return text;
}

std::vector<const TableRow*> RowsMadeFrom(const CharacterTable& table, const std::vector<PackEntry>& records)
{
    std::vector<const TableRow*> rows;
    for (const TableRow& row : table.rows) {
        const bool held = !row.IsFileRow() &&
                          std::any_of(records.begin(), records.end(),
                                      [&row](const PackEntry& record) { return NameMatches(record.name, row.entry); });
        if (held)
            rows.push_back(&row);
    }
    return rows;
}

std::vector<std::filesystem::path> OutputsWritten(const CharacterTable& table, const std::vector<PackEntry>& records,
                                                  const std::filesystem::path& outputDir)
{
    const std::vector<const TableRow*> fromRecords = RowsMadeFrom(table, records);
    std::vector<std::filesystem::path> paths;
    for (const TableRow& row : table.rows) {
        // A file row always makes its output; an entry row only when the archive holds its entry.
        if (row.IsFileRow() || std::find(fromRecords.begin(), fromRecords.end(), &row) != fromRecords.end())
            paths.push_back(outputDir / PathFromUtf8(row.output));
    }
    return paths;
}

bool CharacterTable::HasEntryRows() const
{
    return std::any_of(rows.begin(), rows.end(), [](const TableRow& row) { return !row.IsFileRow(); });
}

std::filesystem::path PictureFilePath(const CharacterTable& table, const TableRow& row)
{
    // An absolute file replaces the folder; a relative one is appended to it.
    return table.folder / PathFromUtf8(row.file);
}

}  // namespace pomvella
