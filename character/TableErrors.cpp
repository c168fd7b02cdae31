#include "character/TableErrors.h"

#include <string>

namespace pomvella {

namespace {

// "キャラクタ表 FILE の LINE 行 COLUMN 桁目: " before every fault of a table
// read from a file; a table held in memory (line 0) gets the rule's text alone.
Error AtTablePlace(const TablePlace& place, const std::string& text)
{
    if (place.line == 0)
        return Error(text);
    return Error("キャラクタ表 " + PathText(place.file) + " の " + std::to_string(place.line) + " 行 " +
                 std::to_string(place.column) + " 桁目: " + text);
}

// Wraps text in double quotes without escaping anything, so a name that holds a quote shows it as
// it is.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// What each key of a table holds, for the message about a value of the wrong form.
std::string TableValueForm(std::string_view key)
{
    // Keys are compared exactly, letter case included; any key not listed here gets the string
    // form at the end.
    if (key == "crop" || key == "fill")
        return "整数4つの配列 [左, 上, 右, 下]";
    if (key == "size")
        return "整数2つの配列 [幅, 高さ]";
    if (key == "seeds")
        return "点 [x, y] の配列 ([[0, 0], [42, 108]] のように)";
    if (key == "background")
        return "整数3つの配列 [赤, 緑, 青]";
    if (key == "picture")
        return "[[picture]] で始まる表の並び";
    return "文字列";  // name, output, entry, file
}

}  // namespace

// parserText is the TOML parser's own message, kept in parentheses after the rule text.
Error TableSyntaxError(const TablePlace& place, std::string_view parserText)
{
    return AtTablePlace(place, "TOML として読めません (" + std::string(parserText) + ")");
}

Error TableUnknownKeyError(const TablePlace& place, std::string_view key)
{
    return AtTablePlace(place, Quoted(key) + " という項目はありません");
}

Error TableMissingKeyError(const TablePlace& place, std::string_view key)
{
    // The key is spliced in unquoted here, whereas TableUnknownKeyError quotes the key it was
    // given.
    return AtTablePlace(place, "[[picture]] に " + std::string(key) + " がありません");
}

Error TableValueFormError(const TablePlace& place, std::string_view key)
{
    // The expected form comes from TableValueForm(key), so for crop the message asks for four
    // integers.
    return AtTablePlace(place, std::string(key) + " は " + TableValueForm(key) + " でなければなりません");
}

Error TableNumberRangeError(const TablePlace& place, std::string_view key, long long value, int low, int high)
{
    // value is a long long, so a number outside int range is still shown as written; low and high
    // are the inclusive bounds the caller compared it with.
    return AtTablePlace(place, std::string(key) + " の値 " + std::to_string(value) + " が範囲 " + std::to_string(low) +
                                   "～" + std::to_string(high) + " の外です");
}

Error TableEmptyRectError(const TablePlace& place, std::string_view key)
{
    return AtTablePlace(place, std::string(key) + " の右は左より、下は上より大きくなければなりません");
}

Error TableCropTooLargeError(const TablePlace& place, int width, int height, long long maxPixels)
{
    // width and height are the crop's own extents, shown beside the pixel bound that their product
    // passes.
    return AtTablePlace(place, "crop の大きさ " + std::to_string(width) + " × " + std::to_string(height) +
                                   " は画素数 " + std::to_string(maxPixels) + " を超えています");
}

Error TableSeedOutsideError(const TablePlace& place, long long x, long long y, int width, int height)
{
    // x and y are shown as read, width and height as the scaled picture's size that the seed had
    // to fall inside.
    return AtTablePlace(place, "種点 [" + std::to_string(x) + ", " + std::to_string(y) + "] が縮小後の画像 (" +
                                   std::to_string(width) + " × " + std::to_string(height) + ") の外です");
}

Error TableOutputNameError(const TablePlace& place, std::string_view name)
{
    return AtTablePlace(place,
                        "出力ファイル名 " + Quoted(name) + " はフォルダを含まない普通のファイル名でなければなりません");
}

Error TableReservedNameError(const TablePlace& place, std::string_view name)
{
    return AtTablePlace(place, "出力ファイル名 " + Quoted(name) + " は Windows が予約している名前です");
}

Error TableDuplicateOutputError(const TablePlace& place, std::string_view name, int firstLine)
{
    // firstLine is the earlier output's line in a file, or its row number from 1 when
    // FirstRowFault calls with an in-memory place.
    return AtTablePlace(place, "出力ファイル名 " + Quoted(name) + " は " + std::to_string(firstLine) +
                                   " 行目の出力と同じです (大文字と小文字は区別しません)");
}

Error TableNadSizeError(const TablePlace& place, int width, int height)
{
    // width and height are the required size, not the row's own values.
    return AtTablePlace(place, "000.NAD の size は [" + std::to_string(width) + ", " + std::to_string(height) +
                                   "] でなければなりません (ヘッダがその大きさを記しています)");
}

Error TableEntryNameError(const TablePlace& place, std::string_view name)
{
    return AtTablePlace(place, "entry の名前 " + Quoted(name) + " は23バイトを超えています");
}

Error TableTwoSourcesError(const TablePlace& place)
{
    return AtTablePlace(place, "[[picture]] には entry と file のどちらか一方だけを書いてください");
}

Error TableNoSourceError(const TablePlace& place)
{
    return AtTablePlace(place, "[[picture]] に entry も file もありません");
}

Error TableEmptyFileError(const TablePlace& place) { return AtTablePlace(place, "file の名前が空です"); }

Error TableNoRowsError(const TablePlace& place) { return AtTablePlace(place, "[[picture]] が一つもありません"); }

Error TableTooManyRowsError(const TablePlace& place, std::size_t maxRows)
{
    return AtTablePlace(place, "[[picture]] は " + std::to_string(maxRows) + " 個までです");
}

Error TableTooManyPixelsError(const TablePlace& place, long long maxPixels)
{
    return AtTablePlace(place,
                        "ここまでの crop と size の画素数の合計が " + std::to_string(maxPixels) + " を超えています");
}

Error TableFileTooLargeError(const std::filesystem::path& file)
{
    // Takes a path alone, so this message never carries a line or column and does not go through
    // AtTablePlace.
    return Error("キャラクタ表 " + PathText(file) + " は 1 MiB を超えています");
}

Error TableUtf16Error(const std::filesystem::path& file)
{
    // Also path-only, like the size error above.
    return Error("キャラクタ表 " + PathText(file) + " は UTF-16 で保存されています。UTF-8 で保存し直してください");
}

Error TableNotUtf8Error(const TablePlace& place)
{
    // Unlike the two path-only errors, this one can carry the line and column where the bad byte
    // was found.
    return AtTablePlace(place, "UTF-8 として読めない文字があります。表のファイルは UTF-8 で保存してください");
}

}  // namespace pomvella
