/*
 * Builds each user-facing Error from a fixed UTF-8 text plus the file's path or the numbers
 * involved, and adds the final full stop for error boxes.
 */
#include "base/Error.h"

#include "base/Utf8Path.h"

namespace pomvella {

std::string PathText(const std::filesystem::path& path) { return Utf8FromPath(path); }

Error FileOpenError(const std::filesystem::path& path) { return Error("ﾌｧｲﾙ " + PathText(path) + " は開けません"); }

Error FileCreateError(const std::filesystem::path& path)
{
    return Error("ﾌｧｲﾙ " + PathText(path) + " を作成できません");
}

// Takes no arguments, so ByteReader can use its address as the default factory for short reads.
Error ReadError() { return Error("ｽﾄﾘｰﾑからの読み込みｴﾗｰ"); }

Error WriteError() { return Error("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"); }

Error OutOfMemoryError() { return Error("ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました"); }

Error InvalidBitmapError() { return Error("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"); }

Error PictureReadError(const std::filesystem::path& path)
{
    return Error("画像ﾌｧｲﾙ " + PathText(path) + " を読み込めません");
}

Error PictureFormatError(const std::filesystem::path& path, std::string_view kind)
{
    return Error("画像ﾌｧｲﾙ " + PathText(path) + " の形式 (" + std::string(kind) +
                 ") は読めません (読めるのは PNG, JPEG, BMP です)");
}

Error NotAPictureError(const std::filesystem::path& path)
{
    return Error("ﾌｧｲﾙ " + PathText(path) + " は画像ではありません (PNG, JPEG, BMP のどれでもありません)");
}

Error PictureTooLargeError(const std::filesystem::path& path, std::uint64_t width, std::uint64_t height,
                           std::uint64_t maxPixels)
{
    return Error("画像ﾌｧｲﾙ " + PathText(path) + " の大きさ " + std::to_string(width) + " × " + std::to_string(height) +
                 " は画素数 " + std::to_string(maxPixels) + " を超えています");
}

Error PictureBrokenError(const std::filesystem::path& path)
{
    return Error("画像ﾌｧｲﾙ " + PathText(path) + " は途中で切れているか壊れています");
}

Error AssertionFailure(std::string_view sourceFile, int line)
{
    return Error("Assertion failure (" + std::string(sourceFile) + ", " + std::to_string(line) + " 行)");
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // The last byte is compared as unsigned. Every byte of a multi-byte UTF-8 character is 0x80 or
    // more, so a message ending in Japanese gains ".". One ending in ")" (0x29), as
    // PictureFormatError's does, stays as it is. An empty message stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

}  // namespace pomvella
