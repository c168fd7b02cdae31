#include "imaging/BmpHeaders.h"

#include <limits>
#include <string_view>

#include "base/BmpLayout.h"
#include "base/Error.h"

namespace pomvella {
namespace {

struct HeaderFields {
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
};

Error Invalid(std::string_view reason) { return InvalidBitmapError().WithReason(reason); }

// Headers that are cut short are an invalid bitmap, not a read error: the
// file is not a bitmap at all until its headers are complete.
Error HeadersCutShort() { return Invalid(bmp_reason::kHeadersCutShort); }

HeaderFields ReadFields(ByteSpan head, std::uint64_t fileSize)
{
    ByteReader reader(head, &HeadersCutShort);
    HeaderFields fields;
    if (reader.U8() != 'B' || reader.U8() != 'M')
        throw Invalid(bmp_reason::kNotBm);
    reader.Seek(bmp::kPixelOffsetField);  // bfSize and both reserved fields: nothing relies on them
    fields.pixelOffset = reader.U32();
    fields.infoSize = reader.U32();
    if (fields.infoSize < bmp::kInfoHeaderSize)
        throw Invalid(bmp_reason::kInfoHeaderTooSmall);
    if (fileSize - bmp::kFileHeaderSize < fields.infoSize)
        throw Invalid(bmp_reason::kInfoHeaderPastEnd);
    fields.width = reader.I32();
    fields.height = reader.I32();
    fields.planes = reader.U16();
    fields.bitCount = reader.U16();
    fields.compression = reader.U32();
    reader.Seek(bmp::kColoursUsedField);  // biSizeImage and the resolution: the rows are sized from width and height
    fields.coloursUsed = reader.U32();
    return fields;
}

void CheckSupported(const HeaderFields& fields)
{
    if (fields.planes != 1)
        throw Invalid(bmp_reason::kPlanes);
    if (fields.compression != bmp::kNoCompression)
        throw Invalid(bmp_reason::kCompressed);
    if (fields.bitCount != 8 && fields.bitCount != 24)
        throw Invalid(bmp_reason::kBitCount);
    if (fields.width < 0)
        throw Invalid(bmp_reason::kNegativeWidth);
    // INT32_MIN has no positive row count.
    if (fields.height == std::numeric_limits<std::int32_t>::min())
        throw Invalid(bmp_reason::kHeightWithoutRows);
}

}  // namespace

BmpHeaders ParseBmpHeaders(ByteSpan head, std::uint64_t fileSize)
{
    if (head.size() > fileSize)
        head = head.first(static_cast<std::size_t>(fileSize));
    // A file shorter than the headers fails on the info header's length below.
    const HeaderFields fields = ReadFields(head, fileSize);
    CheckSupported(fields);

    BmpHeaders headers;
    headers.bitsPerPixel = fields.bitCount;
    headers.colourTableOffset = bmp::kFileHeaderSize + fields.infoSize;  // within the file: checked above
    std::uint64_t tableEnd = headers.colourTableOffset;
    if (fields.bitCount == 8) {
        headers.colourCount = fields.coloursUsed == 0 ? 256 : fields.coloursUsed;
        if (headers.colourCount > 256)
            throw Invalid(bmp_reason::kTooManyColours);
        const std::uint64_t tableSize = headers.colourCount * bmp::kColourEntrySize;
        if (fileSize - headers.colourTableOffset < tableSize)
            throw Invalid(bmp_reason::kColourTablePastEnd);
        tableEnd += tableSize;
    }
    // Pixel rows that start inside the headers or the colour table are a broken file.
    if (fields.pixelOffset < tableEnd)
        throw Invalid(bmp_reason::kPixelsInsideHeaders);

    headers.topDown = fields.height < 0;
    const std::uint64_t rows = headers.topDown ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(fields.height))
                                               : static_cast<std::uint64_t>(fields.height);
    const std::uint64_t width = static_cast<std::uint64_t>(fields.width);
    headers.width = fields.width;
    headers.height = static_cast<int>(rows);
    headers.pixelOffset = fields.pixelOffset;
    headers.rowStride = bmp::StoredRowBytes(width, fields.bitCount);
    headers.rowBytes = width * (fields.bitCount / 8u);

    // Everything the rows need must be in the file before a picture is
    // allocated. The last row's padding may be missing: nothing reads it.
    // width < 2^31 and rows <= 2^31, so rowStride * (rows - 1) stays below 2^64.
    if (rows > 0 && headers.rowBytes > 0) {
        const std::uint64_t needed = headers.rowStride * (rows - 1) + headers.rowBytes;
        if (headers.pixelOffset > fileSize || fileSize - headers.pixelOffset < needed)
            throw ReadError().WithReason(bmp_reason::kRowsPastEnd);
    }
    return headers;
}

std::vector<Rgb> DecodeBmpPalette(ByteSpan table)
{
    std::vector<Rgb> palette(256, kBlack);
    ByteReader reader(table, &InvalidBitmapError);
    for (std::size_t i = 0; i < palette.size() && reader.Remaining() >= bmp::kColourEntrySize; ++i) {
        const std::uint8_t blue = reader.U8();
        const std::uint8_t green = reader.U8();
        const std::uint8_t red = reader.U8();
        reader.Skip(1);
        palette[i] = Rgb{red, green, blue};
    }
    return palette;
}

}  // namespace pomvella
