#include "imaging/PictureFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "base/Error.h"
#include "base/InputFile.h"
#include "imaging/PictureDecoders.h"

namespace pomvella {
namespace {

using namespace std::string_view_literals;

enum class PictureKind { Png, Jpeg, Bmp, Other };

bool StartsWith(ByteSpan file, std::string_view signature)
{
    return file.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), file.begin(),
                      [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

PictureKind KindOf(ByteSpan file)
{
    if (StartsWith(file, "\x89PNG\r\n\x1a\n"sv))
        return PictureKind::Png;
    if (StartsWith(file, "\xff\xd8\xff"sv))
        return PictureKind::Jpeg;
    if (StartsWith(file, "BM"sv))
        return PictureKind::Bmp;
    return PictureKind::Other;
}

// Pictures of formats the tool does not read, by their signatures, so that
// the message can say what the file is.
struct OtherFormat {
    std::string_view signature;
    std::string_view name;
};
// Signatures hold zero bytes: string_view literals keep them.
constexpr std::array kOtherFormats{
    OtherFormat{"GIF87a"sv, "GIF"sv},
    OtherFormat{"GIF89a"sv, "GIF"sv},
    OtherFormat{"II*\0"sv, "TIFF"sv},
    OtherFormat{"MM\0*"sv, "TIFF"sv},
    OtherFormat{"8BPS"sv, "PSD"sv},
    OtherFormat{"\0\0\1\0"sv, "ICO"sv},
    OtherFormat{"\x8aMNG\r\n\x1a\n"sv, "MNG"sv},
    OtherFormat{"\xff\x0a"sv, "JPEG XL"sv},
    OtherFormat{"qoif"sv, "QOI"sv},
};

std::uint64_t BigEndian(ByteSpan bytes, std::size_t at, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

// The size a PNG declares in its IHDR chunk, which must come first: signature
// (8), the chunk's length (4), "IHDR", width and height (4 each).
void CheckPngHeaderSize(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    constexpr std::size_t kTypeOffset = 12;
    constexpr std::size_t kWidthOffset = 16;
    if (file.size() < kWidthOffset + 8 || !StartsWith(file.subspan(kTypeOffset), "IHDR"sv))
        return;
    picture_decoders::CheckPictureSize(BigEndian(file, kWidthOffset, 4), BigEndian(file, kWidthOffset + 4, 4), path,
                                       maxPixels);
}

// The size in a JPEG's start-of-frame segment, found by walking the segments
// before the first scan: each marker (0xFF, its code) is followed by a
// two-byte length that counts itself, except for the markers that stand alone.
void CheckJpegHeaderSize(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    std::size_t at = 2;  // after the start-of-image marker
    while (at < file.size() && file[at] == 0xff) {
        while (at < file.size() && file[at] == 0xff)  // fill bytes
            ++at;
        if (at >= file.size())
            return;
        const std::uint8_t code = file[at];
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd7)) {
            ++at;
            continue;
        }
        if (code == 0xd9 || code == 0xda || file.size() - at < 3)
            return;
        const std::size_t length = static_cast<std::size_t>(BigEndian(file, at + 1, 2));
        // Start of frame: C0 to CF except C4 (Huffman tables), C8 (reserved), CC (arithmetic conditioning).
        const bool startOfFrame = code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xc8 && code != 0xcc;
        if (startOfFrame) {
            // length (2), precision (1), height (2), width (2)
            if (length < 7 || file.size() - at < 8)
                return;
            picture_decoders::CheckPictureSize(BigEndian(file, at + 6, 2), BigEndian(file, at + 4, 2), path, maxPixels);
            return;
        }
        if (length < 2 || file.size() - at - 1 < length)
            return;
        at += 1 + length;
    }
}

[[noreturn]] void RaiseNotRead(ByteSpan file, const std::filesystem::path& path)
{
    // RIFF....WEBP
    if (StartsWith(file, "RIFF"sv) && file.size() >= 12 && StartsWith(file.subspan(8), "WEBP"sv))
        throw PictureFormatError(path, "WebP");
    for (const OtherFormat& format : kOtherFormats) {
        if (StartsWith(file, format.signature))
            throw PictureFormatError(path, format.name);
    }
    throw NotAPictureError(path);
}

}  // namespace

namespace picture_decoders {

void CheckPictureSize(std::uint64_t width, std::uint64_t height, const std::filesystem::path& path,
                      std::uint64_t maxPixels)
{
    constexpr auto kMaxSide = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // Each side below 2^32 from every decoder, so the product cannot overflow.
    if (width > kMaxSide || height > kMaxSide || width * height > maxPixels)
        throw PictureTooLargeError(path, width, height, maxPixels);
}

}  // namespace picture_decoders

RgbaPicture DecodePictureFile(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    using namespace picture_decoders;
    // The sizes the headers declare are checked before a decoder starts, the
    // same on every platform: a decoder may allocate the pixels as it opens
    // the file.
    const PictureKind kind = KindOf(file);
    if (kind == PictureKind::Png)
        CheckPngHeaderSize(file, path, maxPixels);
    if (kind == PictureKind::Jpeg)
        CheckJpegHeaderSize(file, path, maxPixels);
    switch (kind) {
    case PictureKind::Bmp:
        return DecodeBmpPicture(file, path, maxPixels);
#if defined(_WIN32)
    case PictureKind::Png:
    case PictureKind::Jpeg:
        return DecodeBySystem(file, path, maxPixels);
#else
    case PictureKind::Png:
        return DecodePng(file, path, maxPixels);
    case PictureKind::Jpeg:
        return DecodeJpeg(file, path, maxPixels);
#endif
    case PictureKind::Other:
        break;
    }
    RaiseNotRead(file, path);
}

RgbaPicture ReadPictureFile(const std::filesystem::path& path, std::uint64_t maxPixels)
{
    Bytes file;
    {
        InputFile input(path);  // FileOpenError names the file
        try {
            const std::uint64_t size = input.Size();
            if (size > std::numeric_limits<std::size_t>::max())
                throw PictureReadError(path);
            file = input.Read(static_cast<std::size_t>(size));
        } catch (const Error&) {
            throw PictureReadError(path);
        }
    }
    return DecodePictureFile(file, path, maxPixels);
}

}  // namespace pomvella
