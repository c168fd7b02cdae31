#pragma once

#include <cstddef>
#include <cstdint>

namespace pomvella::bmp {

// The layout of a BMP file, shared by the reader and writers in imaging/ and
// the texture conversion in archive/. All fields little-endian.
// File header (14 bytes):
inline constexpr std::size_t kTypeField = 0;          // 2  bfType       "BM"
inline constexpr std::size_t kFileSizeField = 2;      // 4  bfSize       size of the whole file
inline constexpr std::size_t kReserved1Field = 6;     // 2  bfReserved1
inline constexpr std::size_t kReserved2Field = 8;     // 2  bfReserved2
inline constexpr std::size_t kPixelOffsetField = 10;  // 4  bfOffBits    offset of the first pixel row
// Info header (40 bytes or more, from offset 14):
inline constexpr std::size_t kInfoSizeField = 14;     // 4  biSize       length of the info header
inline constexpr std::size_t kWidthField = 18;        // 4  biWidth
inline constexpr std::size_t kHeightField = 22;       // 4  biHeight     positive: rows bottom-up; negative: top-down
inline constexpr std::size_t kPlanesField = 26;       // 2  biPlanes     1
inline constexpr std::size_t kBitCountField = 28;     // 2  biBitCount   8 or 24
inline constexpr std::size_t kCompressionField = 30;  // 4  biCompression 0 (none)
inline constexpr std::size_t kImageSizeField = 34;    // 4  biSizeImage
inline constexpr std::size_t kXResolutionField = 38;  // 4  biXPelsPerMeter
inline constexpr std::size_t kYResolutionField = 42;  // 4  biYPelsPerMeter
inline constexpr std::size_t kColoursUsedField = 46;  // 4  biClrUsed    colour-table entries (8-bit: 0 means 256)
inline constexpr std::size_t kColoursImportantField = 50;  // 4  biClrImportant
// Then the colour table (4 bytes an entry: blue, green, red, 0) and the rows.
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
inline constexpr std::size_t kColourEntrySize = 4;
inline constexpr std::uint32_t kNoCompression = 0;

// Bytes of one stored row: width × bits rounded up to whole 32-bit words.
// Exact for every width an int can hold.
inline constexpr std::uint64_t StoredRowBytes(std::uint64_t width, std::uint64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

}  // namespace pomvella::bmp
