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
// Memory ran out, wherever: the text names the memory stream, where the
// tool first ran out of it, and users know it in that form.
Error OutOfMemoryError();    // "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました"
Error InvalidBitmapError();  // "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"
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

// The text of the default error box: the message with "." appended when its
// last byte sorts above "." (so a message already ending in "." or a digit
// keeps its form, and every Japanese message gains one).
std::string ErrorBoxText(std::string_view message);

}  // namespace pomvella
