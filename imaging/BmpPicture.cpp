#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/BmpLayout.h"
#include "base/Error.h"
#include "imaging/BmpHeaders.h"
#include "imaging/BmpReader.h"
#include "imaging/PictureDecoders.h"

namespace pomvella::picture_decoders {
namespace {

// 32-bit pixels: compression 0 stores blue, green, red, alpha; 3 and 6 name
// where each channel lies through masks.
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
// The masks (red, green, blue, then alpha) follow the first 40 bytes of the
// info header, inside a longer one or after a 40-byte one.
constexpr std::size_t kMasksField = bmp::kFileHeaderSize + bmp::kInfoHeaderSize;  // red, green, blue, alpha
constexpr std::uint32_t kInfoHeaderWithAlphaMask = 56;

// The byte of a 32-bit little-endian pixel that a mask selects; the tool
// reads only masks of one whole byte each.
std::optional<int> MaskByte(std::uint32_t mask)
{
    for (int byte = 0; byte < 4; ++byte) {
        if (mask == 0xffu << (8 * byte))
            return byte;
    }
    return std::nullopt;
}

struct Layout32 {
    int red = 2;
    int green = 1;
    int blue = 0;
    std::optional<int> alpha = 3;
    // Compression 0: the fourth byte is alpha unless it is 0 in every pixel;
    // writers that leave it as padding write zeros, and those pictures are opaque.
    bool alphaOnlyIfAnyNonZero = true;
};

// Every check of the 32-bit form before its pixels are read. Fields as in base/BmpLayout.h.
Layout32 ReadLayout32(ByteSpan file, std::uint32_t infoSize, std::uint32_t compression,
                      const std::filesystem::path& path)
{
    Layout32 layout;
    if (compression == bmp::kNoCompression)
        return layout;
    if (compression != kBitFields && compression != kAlphaBitFields)
        throw PictureFormatError(path, "圧縮された BMP");
    // A V2 or later header holds the masks at the same offset as a 40-byte
    // header followed by them; from V3 on with alpha's.
    const bool hasAlpha = compression == kAlphaBitFields || infoSize >= kInfoHeaderWithAlphaMask;
    const std::size_t maskCount = hasAlpha ? 4 : 3;
    if (file.size() < kMasksField || file.size() - kMasksField < maskCount * 4)
        throw PictureBrokenError(path);
    const std::optional<int> red = MaskByte(LoadU32(file, kMasksField));
    const std::optional<int> green = MaskByte(LoadU32(file, kMasksField + 4));
    const std::optional<int> blue = MaskByte(LoadU32(file, kMasksField + 8));
    const std::uint32_t alphaMask = hasAlpha ? LoadU32(file, kMasksField + 12) : 0;
    const std::optional<int> alpha = MaskByte(alphaMask);
    if (!red || !green || !blue || (alphaMask != 0 && !alpha))
        throw PictureFormatError(path, "ﾋﾞｯﾄﾌｨｰﾙﾄﾞの BMP");
    layout.red = *red;
    layout.green = *green;
    layout.blue = *blue;
    layout.alpha = alpha;
    layout.alphaOnlyIfAnyNonZero = false;
    return layout;
}

RgbaPicture DecodeBmp32(ByteSpan file, const std::filesystem::path& path)
{
    // The signature, the info header's size, the width and the height were
    // checked by the caller.
    const std::uint32_t pixelOffset = LoadU32(file, bmp::kPixelOffsetField);
    const std::uint32_t infoSize = LoadU32(file, bmp::kInfoSizeField);
    const std::int32_t width = LoadI32(file, bmp::kWidthField);
    const std::int32_t height = LoadI32(file, bmp::kHeightField);
    if (LoadU16(file, bmp::kPlanesField) != 1)
        throw PictureBrokenError(path);
    const Layout32 layout = ReadLayout32(file, infoSize, LoadU32(file, bmp::kCompressionField), path);

    const bool topDown = height < 0;
    const std::uint64_t rows =
        topDown ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height)) : static_cast<std::uint64_t>(height);
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 4;  // no padding at 32 bits
    if (pixelOffset < bmp::kFileHeaderSize + std::uint64_t{infoSize} || pixelOffset > file.size() ||
        (rows > 0 && rowBytes > 0 && (file.size() - pixelOffset) / rowBytes < rows))
        throw PictureBrokenError(path);

    RgbaPicture picture;
    picture.width = width;
    picture.height = static_cast<int>(rows);
    picture.pixels.resize(static_cast<std::size_t>(rowBytes * rows));
    bool anyAlpha = false;
    // A picture without columns may claim a billion rows: nothing to visit.
    for (std::uint64_t fileRow = 0; rowBytes > 0 && fileRow < rows; ++fileRow) {
        const std::uint64_t y = topDown ? fileRow : rows - 1 - fileRow;
        const std::uint8_t* in = file.data() + pixelOffset + fileRow * rowBytes;
        std::uint8_t* out = picture.pixels.data() + y * rowBytes;
        for (std::int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[layout.red];
            out[1] = in[layout.green];
            out[2] = in[layout.blue];
            out[3] = layout.alpha ? in[*layout.alpha] : 255;
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    if (layout.alphaOnlyIfAnyNonZero && !anyAlpha) {
        for (std::size_t i = 3; i < picture.pixels.size(); i += 4)
            picture.pixels[i] = 255;
    }
    return picture;
}

// DecodeBmp's errors, told apart by their reason, as the picture errors.
[[noreturn]] void RaiseAsPictureError(const Error& error, const std::filesystem::path& path, unsigned bitCount)
{
    const std::string_view reason = error.Reason();
    if (reason == bmp_reason::kCompressed)
        throw PictureFormatError(path, "圧縮された BMP");
    if (reason == bmp_reason::kBitCount)
        throw PictureFormatError(path, std::to_string(bitCount) + " ﾋﾞｯﾄの BMP");
    if (reason == bmp_reason::kInfoHeaderTooSmall)
        throw PictureFormatError(path, "OS/2 BMP");
    throw PictureBrokenError(path);
}

RgbaPicture ToRgba(const Picture& picture)
{
    RgbaPicture rgba;
    rgba.width = picture.Width();
    rgba.height = picture.Height();
    rgba.pixels.resize(static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height) * 4);
    std::uint8_t* out = rgba.pixels.data();
    const std::uint8_t* in = picture.Pixels().data();
    const std::size_t count = static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height);
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        Rgb colour;
        if (picture.Format() == PixelFormat::Indexed8) {
            colour = picture.Palette()[in[i]];
        } else {
            colour = Rgb{in[3 * i + 2], in[3 * i + 1], in[3 * i]};
        }
        out[0] = colour.red;
        out[1] = colour.green;
        out[2] = colour.blue;
        out[3] = 255;
    }
    return rgba;
}

}  // namespace

RgbaPicture DecodeBmpPicture(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    // The size first, from the info header, so that a picture too large is
    // refused before anything else of it is read.
    constexpr std::size_t kSizeFieldsEnd = bmp::kCompressionField;
    std::uint32_t infoSize = 0;
    unsigned bitCount = 0;
    if (file.size() >= kSizeFieldsEnd) {
        infoSize = LoadU32(file, bmp::kInfoSizeField);
        bitCount = LoadU16(file, bmp::kBitCountField);
        const std::int32_t width = LoadI32(file, bmp::kWidthField);
        const std::int32_t height = LoadI32(file, bmp::kHeightField);
        if (infoSize >= bmp::kInfoHeaderSize && width >= 0 && height != std::numeric_limits<std::int32_t>::min()) {
            const std::uint64_t rows = height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                                                  : static_cast<std::uint64_t>(height);
            CheckPictureSize(static_cast<std::uint64_t>(width), rows, path, maxPixels);
        }
    }
    if (bitCount == 32 && infoSize >= bmp::kInfoHeaderSize && file.size() >= bmp::kHeadersSize &&
        file.size() - bmp::kFileHeaderSize >= infoSize && LoadI32(file, bmp::kWidthField) >= 0 &&
        LoadI32(file, bmp::kHeightField) != std::numeric_limits<std::int32_t>::min())
        return DecodeBmp32(file, path);

    Picture picture;
    try {
        picture = DecodeBmp(file);
    } catch (const Error& error) {
        RaiseAsPictureError(error, path, bitCount);
    }
    return ToRgba(picture);
}

}  // namespace pomvella::picture_decoders
