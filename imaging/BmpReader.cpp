/*
 * Decodes an uncompressed BMP from a ByteSource, reading only the headers, the colour table and
 * each row's pixels at their own offsets. InspectBmp and DecodeBmp both start from ReadHeaders,
 * whose checks bound every later read; the span and file forms wrap their input as a source.
 */
#include "imaging/BmpReader.h"

#include <algorithm>
#include <cstdint>

#include "base/BmpLayout.h"
#include "base/InputFile.h"
#include "imaging/BmpHeaders.h"

namespace pomvella {
namespace {

// Only the headers are read here; ParseBmpHeaders checks them against the
// source's size, so every later read lies within the file.
BmpHeaders ReadHeaders(ByteSource& source)
{
    const std::uint64_t size = source.Size();
    // Capping the head at the file's size keeps this read inside the file; ParseBmpHeaders then
    // judges a short head.
    Bytes head(static_cast<std::size_t>(std::min<std::uint64_t>(size, bmp::kHeadersSize)));
    source.ReadAt(0, head);
    return ParseBmpHeaders(head, size);
}

}  // namespace

BmpShape InspectBmp(ByteSource& source)
{
    const BmpHeaders headers = ReadHeaders(source);
    return BmpShape{headers.width, headers.height, headers.bitsPerPixel};
}

Picture DecodeBmp(ByteSource& source)
{
    const BmpHeaders headers = ReadHeaders(source);
    Picture picture(headers.Format(), headers.width, headers.height);
    if (headers.bitsPerPixel == 8) {
        Bytes table(headers.colourCount * bmp::kColourEntrySize);
        source.ReadAt(headers.colourTableOffset, table);
        picture.SetPalette(DecodeBmpPalette(table));
    }
    // Width 0 has no pixel bytes, so no row is read however many rows the height claims.
    if (headers.rowBytes == 0)
        return picture;
    const auto rowBytes = static_cast<std::size_t>(headers.rowBytes);
    for (int fileRow = 0; fileRow < headers.height; ++fileRow) {
        // A bottom-up file stores the picture's last row first: with height 3, file row 0 goes to
        // y 2.
        const int y = headers.topDown ? fileRow : headers.height - 1 - fileRow;
        source.ReadAt(headers.RowOffset(fileRow), picture.Row(y).first(rowBytes));
    }
    return picture;
}

Picture DecodeBmp(ByteSpan file)
{
    SpanSource source(file);
    return DecodeBmp(source);
}

BmpFileSource::BmpFileSource(const std::filesystem::path& path) : file_(path), size_(file_.Size()) { }

void BmpFileSource::ReadAt(std::uint64_t offset, MutableByteSpan out)
{
    file_.Seek(offset);
    file_.Read(out);
}

Picture LoadBmpFile(const std::filesystem::path& path)
{
    BmpFileSource source(path);
    return DecodeBmp(source);
}

}  // namespace pomvella
