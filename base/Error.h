#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pomvella {

// The one error type of the tool. Its message is the text the user sees, in
// UTF-8, exactly as the front ends show it (before ErrorBoxText adds its ".").
// It stands for the user's faults and the system's: a file that cannot be
// opened, read or written, or that is not what it should be. Code called the
// wrong way (a size, format or order its callers must not give) is a
// programming error instead: std::logic_error with a text for the developer,
// never one of these.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) { }

    // Which check raised the error, for tests and developers; the user never
    // sees it, only the message. Empty when the raiser names none. A string
    // of static storage (a literal or a constexpr constant), so copying the
    // error never allocates.
    std::string_view Reason() const noexcept { return reason_; }
    Error WithReason(std::string_view reason) const
    {
        Error error(*this);
        error.reason_ = reason;
        return error;
    }

private:
    std::string_view reason_;
};

// Paths in messages are shown as the user gave them, in UTF-8.
std::string PathText(const std::filesystem::path& path);

Error FileOpenError(const std::filesystem::path& path);    // "ﾌｧｲﾙ %s は開けません"
Error FileCreateError(const std::filesystem::path& path);  // "ﾌｧｲﾙ %s を作成できません"
Error ReadError();                                         // "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"
Error WriteError();                                        // "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"
Error MemoryStreamFullError();  // "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました"
Error InvalidBitmapError();     // "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"
// A picture file (PNG, JPEG, BMP) that cannot be used; each names the file.
// One that cannot be opened at all is FileOpenError's.
Error PictureReadError(const std::filesystem::path& path);  // it opened but reading it failed
// A picture format the tool does not read (GIF, a 16-bit BMP, a CMYK JPEG...); kind names it.
Error PictureFormatError(const std::filesystem::path& path, std::string_view kind);
Error NotAPictureError(const std::filesystem::path& path);  // no PNG, JPEG or BMP signature
Error PictureTooLargeError(const std::filesystem::path& path, std::uint64_t width, std::uint64_t height,
                           std::uint64_t maxPixels);
Error PictureBrokenError(const std::filesystem::path& path);  // cut short or corrupt
// "Assertion failure (FILE, LINE 行)"
Error AssertionFailure(std::string_view sourceFile, int line);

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
Error TableNoRowsError(const TablePlace& place);
Error TableFileTooLargeError(const std::filesystem::path& file);
Error TableUtf16Error(const std::filesystem::path& file);  // a UTF-16 byte-order mark
Error TableNotUtf8Error(const TablePlace& place);          // a byte that is not UTF-8 (Shift-JIS, ...)

// The text of the default error box: the message with "." appended when its
// last byte sorts above "." (so a message already ending in "." or a digit
// keeps its form, and every Japanese message gains one).
std::string ErrorBoxText(std::string_view message);

}  // namespace pomvella
