#include "archive/TextureBmp.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/BmpLayout.h"
#include "base/Utf8Path.h"

namespace pomvella {
namespace {

constexpr std::size_t kEntryHeaderBlockSize = 64;  // the 54 BMP header bytes and 10 more
constexpr std::size_t kDroppedHeaderBytes = kEntryHeaderBlockSize - bmp::kHeadersSize;
constexpr std::size_t kPaletteEntries = 256;
constexpr std::size_t kFileHeaderBlockSize = bmp::kHeadersSize + bmp::kColourEntrySize * kPaletteEntries;  // 1078
constexpr std::uint64_t kEntryMinimumSizeForRows = kTextureEntryMinimumSize;  // rows begin at 1088

void RewriteHeaderFields(MutableByteSpan header, std::size_t streamSize)
{
    StoreU16(header, bmp::kReserved1Field, 0);
    StoreU16(header, bmp::kReserved2Field, 0);
    // Only the low half of bfOffBits loses the dropped bytes; the high half
    // is kept as it stands.
    StoreU16(header, bmp::kPixelOffsetField,
             static_cast<std::uint16_t>(LoadU16(header, bmp::kPixelOffsetField) - kDroppedHeaderBytes));
    StoreU32(header, bmp::kInfoSizeField, bmp::kInfoHeaderSize);
    StoreU32(header, bmp::kImageSizeField, static_cast<std::uint32_t>(streamSize - kFileHeaderBlockSize));
}

// (red, green, blue, alpha) becomes (blue, green, red, 0). Alpha 128 is fully
// opaque; below it the colours are premultiplied, rounding halves upwards.
void ConvertPaletteColours(MutableByteSpan palette)
{
    for (std::size_t index = 0; index < kPaletteEntries; ++index) {
        const MutableByteSpan colour = palette.subspan(4 * index, 4);
        std::swap(colour[0], colour[2]);
        const unsigned alpha = colour[3];
        if (alpha < 128) {
            for (std::size_t c = 0; c < 3; ++c)
                colour[c] = static_cast<std::uint8_t>((colour[c] * alpha + 64) / 128);
        }
        colour[3] = 0;
    }
}

// The texture stores its palette block-interleaved: in each block of 32
// entries, entries 8..15 and 16..23 stand in each other's places.
void ReorderPalette(MutableByteSpan palette)
{
    for (std::size_t block = 0; block < kPaletteEntries; block += 32) {
        const auto first = palette.begin() + static_cast<std::ptrdiff_t>(4 * (block + 8));
        const auto second = palette.begin() + static_cast<std::ptrdiff_t>(4 * (block + 16));
        std::swap_ranges(first, first + 4 * 8, second);
    }
}

// The entry's bytes in the data file, checked against the file before
// anything is allocated for them.
FileRangeSource CheckedEntryRange(InputFile& dataStream, const PackEntry& entry)
{
    if (entry.offset < 0 || entry.size < 0)
        throw ReadError().WithReason(texture_reason::kNegativeOffsetOrSize);
    const auto offset = static_cast<std::uint64_t>(entry.offset);
    const auto size = static_cast<std::uint64_t>(entry.size);
    const std::uint64_t dataSize = dataStream.Size();
    if (offset > dataSize || dataSize - offset < size)
        throw ReadError().WithReason(texture_reason::kPastDataFile);
    return FileRangeSource(dataStream, offset, size);
}

}  // namespace

std::filesystem::path TextureFilePath(const std::filesystem::path& textureFolder, const std::string& entryName)
{
    CheckTextureFileName(textureFolder, entryName);
    return textureFolder / PathFromUtf8(entryName + ".bmp");
}

void CheckTextureFileName(const std::filesystem::path& textureFolder, const std::string& entryName)
{
    // An entry name is a file name inside the texture folder, never a way out of it.
    if (entryName.find_first_of("/\\:") != std::string::npos)
        throw FileCreateError(textureFolder / PathFromUtf8(entryName + ".bmp"));
}

Bytes ReadTextureBmp(InputFile& dataStream, const PackEntry& entry)
{
    TextureBmpSource source(dataStream, entry);
    return source.ReadAll();
}

TextureBmpSource::TextureBmpSource(InputFile& dataStream, const PackEntry& entry)
    : entry_(CheckedEntryRange(dataStream, entry)), entrySize_(entry_.Size())
{
    ReadHeaderBlock();
}

void TextureBmpSource::ReadHeaderBlock()
{
    if (entrySize_ <= kEntryHeaderBlockSize)
        throw ReadError().WithReason(texture_reason::kNoHeaderBlock);
    fileSize_ = entrySize_ - kDroppedHeaderBytes;
    if (fileSize_ < kFileHeaderBlockSize)
        throw ReadError().WithReason(texture_reason::kShortHeaderBlock);

    // The entry's bytes 0..53 and 64..1087: the 10 extra header bytes go.
    headerBlock_.resize(kFileHeaderBlockSize);
    const MutableByteSpan header(headerBlock_);
    entry_.ReadAt(0, header.first(bmp::kHeadersSize));
    entry_.ReadAt(kEntryHeaderBlockSize, header.subspan(bmp::kHeadersSize));
    RewriteHeaderFields(header, static_cast<std::size_t>(fileSize_));
    const MutableByteSpan palette = header.subspan(bmp::kHeadersSize);
    ConvertPaletteColours(palette);
    ReorderPalette(palette);

    // Rows are w bytes without padding and the first begins at 1078 whatever
    // bfOffBits says; with two rows or more they all must be there, since row
    // r and row h - 1 - r exchange places. 64-bit: h * w needs up to 32 bits.
    const std::uint32_t w = LoadU32(header, bmp::kWidthField) & 0xFFFFu;
    const std::uint32_t h = LoadU32(header, bmp::kHeightField) & 0xFFFFu;
    if (h >= 2) {
        if (static_cast<std::uint64_t>(h) * w > fileSize_ - kFileHeaderBlockSize)
            throw ReadError().WithReason(texture_reason::kRowsPastEnd);
        rowLength_ = w;
        reversedBytes_ = static_cast<std::uint64_t>(h) * w;
    }
}

Bytes TextureBmpSource::ReadAll()
{
    Bytes file(static_cast<std::size_t>(fileSize_));
    ReadAt(0, file);
    return file;
}

void TextureBmpSource::ReadAt(std::uint64_t offset, MutableByteSpan out)
{
    if (offset > fileSize_ || fileSize_ - offset < out.size())
        throw ReadError().WithReason(texture_reason::kReadPastFile);
    while (!out.empty()) {
        if (offset < kFileHeaderBlockSize) {
            const std::size_t count = std::min<std::size_t>(out.size(), kFileHeaderBlockSize - offset);
            std::copy_n(headerBlock_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
            offset += count;
            out = out.subspan(count);
            continue;
        }
        // Pixel byte q of the file is entry byte 1088 + q, except inside the
        // exchanged rows, where row r comes from row h - 1 - r.
        const std::uint64_t q = offset - kFileHeaderBlockSize;
        std::uint64_t from = kEntryMinimumSizeForRows + q;
        std::size_t count = out.size();
        if (q < reversedBytes_) {
            const std::uint64_t row = q / rowLength_;
            const std::uint64_t column = q % rowLength_;
            const std::uint64_t rows = reversedBytes_ / rowLength_;
            from = kEntryMinimumSizeForRows + (rows - 1 - row) * rowLength_ + column;
            count = static_cast<std::size_t>(std::min<std::uint64_t>(count, rowLength_ - column));
        }
        ReadEntry(from, out.first(count));
        offset += count;
        out = out.subspan(count);
    }
}

void TextureBmpSource::ReadEntry(std::uint64_t entryOffset, MutableByteSpan out)
{
    constexpr std::uint64_t kWindowBytes = 64 * 1024;
    if (out.size() >= kWindowBytes / 2) {
        entry_.ReadAt(entryOffset, out);
        return;
    }
    const bool inside = entryOffset >= windowStart_ && entryOffset - windowStart_ <= window_.size() &&
                        window_.size() - (entryOffset - windowStart_) >= out.size();
    if (!inside) {
        // Rows are visited from either end: the window reaches both ways.
        windowStart_ = entryOffset > kWindowBytes / 2 ? entryOffset - kWindowBytes / 2 : 0;
        const std::uint64_t length = std::min(kWindowBytes, entrySize_ - windowStart_);
        window_.resize(static_cast<std::size_t>(length));
        entry_.ReadAt(windowStart_, window_);
    }
    const auto first = window_.begin() + static_cast<std::ptrdiff_t>(entryOffset - windowStart_);
    std::copy(first, first + static_cast<std::ptrdiff_t>(out.size()), out.begin());
}

}  // namespace pomvella
