#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/BmpLayout.h"

namespace pomvella {

inline constexpr std::size_t kNadHeaderSize = 223;
inline constexpr std::size_t kNadTrailerSize = 12;
using NadHeaderBytes = std::array<std::uint8_t, kNadHeaderSize>;
using NadTrailerBytes = std::array<std::uint8_t, kNadTrailerSize>;

namespace nad_layout {
// The file this header describes:
//   offset  size   content
//   0       223    this header
//   223     40     the picture's BMP info header
//   263     1024   its colour table, 256 entries
//   1287    37200  its 186 rows of 200 bytes (200 is a multiple of 4: no padding)
//   38487   12     the trailer
inline constexpr std::uint32_t kPictureWidth = 200;
inline constexpr std::uint32_t kPictureHeight = 186;
inline constexpr std::uint32_t kColourTableSize = 256 * bmp::kColourEntrySize;
inline constexpr std::uint32_t kInfoHeaderOffset = kNadHeaderSize;
inline constexpr std::uint32_t kPixelOffset = kInfoHeaderOffset + bmp::kInfoHeaderSize + kColourTableSize;
inline constexpr std::uint32_t kTrailerOffset = kPixelOffset + kPictureWidth * kPictureHeight;
inline constexpr std::uint32_t kFileSize = kTrailerOffset + kNadTrailerSize;

// The header's own fields.
inline constexpr std::uint32_t kFormatNumber = 11;  // the word at 4
inline constexpr std::size_t kFileSizeField = 8;
inline constexpr std::uint32_t kRecordOffset = 60;  // after 48 zero bytes
inline constexpr std::uint32_t kRecordSize = 32;
inline constexpr std::uint32_t kRecordCount = 5;
// Each record names a 3-byte zero block: record 1 the header's own last three
// bytes, which follow the records, the others the trailer's four pieces.
inline constexpr std::uint32_t kEmptyBlockSize = 3;
inline constexpr std::uint32_t kOwnEmptyBlockOffset = kNadHeaderSize - kEmptyBlockSize;
static_assert(kRecordOffset + kRecordCount * kRecordSize == kOwnEmptyBlockOffset);
static_assert((kRecordCount - 1) * kEmptyBlockSize == kNadTrailerSize);

// Fields of a record, from its start.
inline constexpr std::size_t kRecordInfoHeaderField = 0;
inline constexpr std::size_t kRecordPixelField = 4;
inline constexpr std::size_t kRecordHeightField = 8;
inline constexpr std::size_t kRecordEmptyBlockField = 16;
inline constexpr std::size_t kRecordEmptyBlockSizeField = 20;
}  // namespace nad_layout

// The fixed header of "000.NAD". Layout (little-endian 32-bit words):
//   0  "NANI"          4  11           8  file size 38499      12  48 zero bytes
//   60, 92, 124, 156, 188: five 32-bit-word records
//      +0 info header offset 223   +4 pixel offset 1287   +8 height 186   +12 0
//      +16 offset of a 3-byte zero block: 220 for record 1 (the header's own
//          last three bytes), then the trailer's four 3-byte pieces
//      +20 3                        +24 0                  +28 0
//   220 three zero bytes
constexpr NadHeaderBytes MakeNadHeaderTemplate()
{
    using namespace nad_layout;
    NadHeaderBytes header{};
    auto put = [&header](std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            header[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    header[0] = 'N';
    header[1] = 'A';
    header[2] = 'N';
    header[3] = 'I';
    put(4, kFormatNumber);
    put(kFileSizeField, kFileSize);
    for (std::uint32_t record = 0; record < kRecordCount; ++record) {
        const std::size_t base = kRecordOffset + record * kRecordSize;
        put(base + kRecordInfoHeaderField, kInfoHeaderOffset);
        put(base + kRecordPixelField, kPixelOffset);
        put(base + kRecordHeightField, kPictureHeight);
        put(base + kRecordEmptyBlockField,
            record == 0 ? kOwnEmptyBlockOffset : kTrailerOffset + (record - 1) * kEmptyBlockSize);
        put(base + kRecordEmptyBlockSizeField, kEmptyBlockSize);
    }
    return header;
}

inline constexpr NadHeaderBytes kNadHeaderTemplate = MakeNadHeaderTemplate();
inline constexpr NadTrailerBytes kNadTrailerTemplate{};

}  // namespace pomvella
