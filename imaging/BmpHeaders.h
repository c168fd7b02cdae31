#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "imaging/Picture.h"

namespace pomvella {

// What the headers of a BMP file the tool reads say, checked against the
// file's size: the one place where both readers (DecodeBmp and BmpRowReader)
// decide whether a file is a bitmap they take.
struct BmpHeaders {
    int width = 0;
    int height = 0;        // rows, whichever way they are stored
    bool topDown = false;  // negative biHeight
    int bitsPerPixel = 0;  // 8 or 24
    std::size_t colourTableOffset = 0;
    std::uint32_t colourCount = 0;  // table entries of an 8-bit file; 0 for 24-bit
    std::uint64_t pixelOffset = 0;
    std::uint64_t rowStride = 0;  // bytes of one stored row, padding included
    std::uint64_t rowBytes = 0;   // bytes of one row's pixels

    PixelFormat Format() const { return bitsPerPixel == 8 ? PixelFormat::Indexed8 : PixelFormat::Bgr24; }
    // File offset of stored row fileRow (0 is the first row in the file).
    std::uint64_t RowOffset(int fileRow) const { return pixelOffset + static_cast<std::uint64_t>(fileRow) * rowStride; }
};

// The check that refused a file: the Reason() of the error ParseBmpHeaders
// raises, so a test or a developer can tell which one failed while the user
// sees the same message for all of them.
namespace bmp_reason {
// With InvalidBitmapError:
inline constexpr std::string_view kHeadersCutShort = "the file ends before the info header's size field";
inline constexpr std::string_view kNotBm = "no \"BM\" signature";
inline constexpr std::string_view kInfoHeaderTooSmall = "info header shorter than 40 bytes";
inline constexpr std::string_view kInfoHeaderPastEnd = "info header reaches past the end of the file";
inline constexpr std::string_view kPlanes = "plane count other than 1";
inline constexpr std::string_view kCompressed = "compressed pixels";
inline constexpr std::string_view kBitCount = "bit count other than 8 or 24";
inline constexpr std::string_view kNegativeWidth = "negative width";
inline constexpr std::string_view kHeightWithoutRows = "height -2^31, which has no row count";
inline constexpr std::string_view kTooManyColours = "colour table of more than 256 entries";
inline constexpr std::string_view kColourTablePastEnd = "colour table reaches past the end of the file";
inline constexpr std::string_view kPixelsInsideHeaders = "pixel offset inside the headers or the colour table";
// With ReadError:
inline constexpr std::string_view kRowsPastEnd = "pixel rows reach past the end of the file";
}  // namespace bmp_reason

// Reads the headers from head, the file's first kHeadersSize bytes (fewer when
// the file is shorter), and checks them against fileSize, the whole file's
// size. Raises "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" for what the tool does not read (no
// "BM", compression, other bit counts or planes, headers or colour table cut
// short, impossible sizes) and "ｽﾄﾘｰﾑからの読み込みｴﾗｰ" when the pixel data
// ends before the last row; the error's Reason() is one of bmp_reason's.
// Once it returns, every row and the colour table lie within the file.
BmpHeaders ParseBmpHeaders(ByteSpan head, std::uint64_t fileSize);

// The palette of an 8-bit file from its colour table's bytes (4 an entry),
// padded with black to 256 entries so that an index past the file's table
// reads as black.
std::vector<Rgb> DecodeBmpPalette(ByteSpan table);

}  // namespace pomvella
