#include "archive/TextureBmp.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/AtomicFile.h"
#include "base/BmpLayout.h"
#include "base/MemoryStream.h"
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

// Exchanges row r with row h - 1 - r in place. Rows are w bytes without
// padding and the first begins at 1078 whatever bfOffBits says.
void ReverseRows(MemoryStream& stream, std::uint32_t w, std::uint32_t h)
{
    if (h < 2)
        return;
    // The first exchange already reads the last row, so rows that run past the
    // data fail before anything moves. 64-bit: h * w needs up to 32 bits.
    const std::uint64_t pixelBytes = stream.Size() - kFileHeaderBlockSize;
    if (static_cast<std::uint64_t>(h) * w > pixelBytes)
        throw ReadError();
    Bytes upperRow(w);
    Bytes lowerRow(w);
    for (std::uint32_t r = 1; r <= h / 2; ++r) {
        const std::size_t upper = kFileHeaderBlockSize + static_cast<std::size_t>(r - 1) * w;
        const std::size_t lower = kFileHeaderBlockSize + static_cast<std::size_t>(h - r) * w;
        stream.Seek(upper);
        stream.Read(upperRow);
        stream.Seek(lower);
        stream.Read(lowerRow);
        stream.Seek(lower);
        stream.Write(upperRow);
        stream.Seek(upper);
        stream.Write(lowerRow);
    }
}

// The stream holds entry bytes 0..53 followed by entry bytes 64 onwards.
void RewriteTextureStream(MemoryStream& stream)
{
    std::array<std::uint8_t, kFileHeaderBlockSize> header{};
    stream.Seek(0);
    stream.Read(header);  // an entry of 65..1087 bytes ends here
    RewriteHeaderFields(header, stream.Size());
    const MutableByteSpan palette = MutableByteSpan(header).subspan(bmp::kHeadersSize);
    ConvertPaletteColours(palette);
    ReorderPalette(palette);
    stream.Seek(0);
    stream.Write(header);
    ReverseRows(stream, LoadU32(header, bmp::kWidthField) & 0xFFFFu, LoadU32(header, bmp::kHeightField) & 0xFFFFu);
}

// The one assembly of the BMP stream, wherever the entry's bytes come from:
// the entry's bytes 0..53, then its bytes from 64 on (the 10 extra header
// bytes go), rewritten in place. copy(stream, from, count) appends count of
// the entry's bytes, starting at from, to stream. An entry of 64 bytes or
// fewer cannot fill its header block.
template <typename CopyEntryBytes>
Bytes ConvertEntry(std::uint64_t entrySize, const CopyEntryBytes& copy)
{
    if (entrySize <= kEntryHeaderBlockSize)
        throw ReadError();
    MemoryStream stream;
    copy(stream, 0, bmp::kHeadersSize);
    copy(stream, kEntryHeaderBlockSize, static_cast<std::size_t>(entrySize - kEntryHeaderBlockSize));
    RewriteTextureStream(stream);
    return stream.TakeData();
}

}  // namespace

std::filesystem::path TextureFilePath(const std::filesystem::path& textureFolder, const std::string& entryName)
{
    std::filesystem::path path = textureFolder / PathFromUtf8(entryName + ".bmp");
    // An entry name is a file name inside the texture folder, never a way out of it.
    if (entryName.find_first_of("/\\:") != std::string::npos)
        throw FileCreateError(path);
    return path;
}

Bytes ConvertTextureEntry(ByteSpan entry)
{
    return ConvertEntry(entry.size(), [entry](MemoryStream& stream, std::size_t from, std::size_t count) {
        stream.Write(entry.subspan(from, count));
    });
}

Bytes ReadTextureBmp(InputFile& dataStream, const PackEntry& entry)
{
    if (entry.offset < 0 || entry.size < 0)
        throw ReadError();
    const auto offset = static_cast<std::uint64_t>(entry.offset);
    const auto size = static_cast<std::uint64_t>(entry.size);
    const std::uint64_t fileSize = dataStream.Size();
    if (offset > fileSize || fileSize - offset < size)
        throw ReadError();
    return ConvertEntry(size, [&dataStream, offset](MemoryStream& stream, std::size_t from, std::size_t count) {
        dataStream.Seek(offset + from);
        stream.CopyFrom(dataStream, count);
    });
}

TextureBmpSource::TextureBmpSource(InputFile& dataStream, const PackEntry& entry) : dataStream_(dataStream)
{
    // The checks of ReadTextureBmp, in its order.
    if (entry.offset < 0 || entry.size < 0)
        throw ReadError();
    entryOffset_ = static_cast<std::uint64_t>(entry.offset);
    entrySize_ = static_cast<std::uint64_t>(entry.size);
    const std::uint64_t dataSize = dataStream.Size();
    if (entryOffset_ > dataSize || dataSize - entryOffset_ < entrySize_)
        throw ReadError();
    if (entrySize_ <= kEntryHeaderBlockSize)
        throw ReadError();
    fileSize_ = entrySize_ - kDroppedHeaderBytes;
    if (fileSize_ < kFileHeaderBlockSize)
        throw ReadError();  // the header block read of an entry of 65..1087 bytes

    // Read directly, not through the window: a run may look at many entries'
    // headers and at few of their pixels.
    headerBlock_.resize(kFileHeaderBlockSize);
    const MutableByteSpan header(headerBlock_);
    dataStream.Seek(entryOffset_);
    dataStream.Read(header.first(bmp::kHeadersSize));
    dataStream.Seek(entryOffset_ + kEntryHeaderBlockSize);
    dataStream.Read(header.subspan(bmp::kHeadersSize));
    RewriteHeaderFields(header, static_cast<std::size_t>(fileSize_));
    const MutableByteSpan palette = header.subspan(bmp::kHeadersSize);
    ConvertPaletteColours(palette);
    ReorderPalette(palette);

    const std::uint32_t w = LoadU32(header, bmp::kWidthField) & 0xFFFFu;
    const std::uint32_t h = LoadU32(header, bmp::kHeightField) & 0xFFFFu;
    if (h >= 2) {
        if (static_cast<std::uint64_t>(h) * w > fileSize_ - kFileHeaderBlockSize)
            throw ReadError();
        rowLength_ = w;
        reversedBytes_ = static_cast<std::uint64_t>(h) * w;
    }
}

void TextureBmpSource::ReadAt(std::uint64_t offset, MutableByteSpan out)
{
    if (offset > fileSize_ || fileSize_ - offset < out.size())
        throw ReadError();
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
        dataStream_.Seek(entryOffset_ + entryOffset);
        dataStream_.Read(out);
        return;
    }
    const bool inside = entryOffset >= windowStart_ && entryOffset - windowStart_ <= window_.size() &&
                        window_.size() - (entryOffset - windowStart_) >= out.size();
    if (!inside) {
        // Rows are visited from either end: the window reaches both ways.
        windowStart_ = entryOffset > kWindowBytes / 2 ? entryOffset - kWindowBytes / 2 : 0;
        const std::uint64_t length = std::min(kWindowBytes, entrySize_ - windowStart_);
        window_.resize(static_cast<std::size_t>(length));
        dataStream_.Seek(entryOffset_ + windowStart_);
        dataStream_.Read(window_);
    }
    const auto first = window_.begin() + static_cast<std::ptrdiff_t>(entryOffset - windowStart_);
    std::copy(first, first + static_cast<std::ptrdiff_t>(out.size()), out.begin());
}

std::filesystem::path WriteTextureBmp(InputFile& dataStream, const PackEntry& entry,
                                      const std::filesystem::path& textureFolder)
{
    const std::filesystem::path path = TextureFilePath(textureFolder, entry.name);
    const Bytes bmp = ReadTextureBmp(dataStream, entry);
    ReplaceFileAtomically(path, bmp);
    return path;
}

}  // namespace pomvella
