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
    OtherFormat{"GIF87a"sv, "GIF"sv},         OtherFormat{"GIF89a"sv, "GIF"sv},
    OtherFormat{"II*\0"sv, "TIFF"sv},         OtherFormat{"MM\0*"sv, "TIFF"sv},
    OtherFormat{"8BPS"sv, "PSD"sv},           OtherFormat{"\0\0\1\0"sv, "ICO"sv},
    OtherFormat{"\x8aMNG\r\n\x1a\n"sv, "MNG"sv}, OtherFormat{"\xff\x0a"sv, "JPEG XL"sv},
    OtherFormat{"qoif"sv, "QOI"sv},
};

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
    switch (KindOf(file)) {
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
