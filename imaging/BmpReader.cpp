#include "imaging/BmpReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/InputFile.h"
#include "imaging/BmpLayout.h"

namespace pomvella {
namespace {

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
};

// Where the rows are, once every check has passed.
struct BmpLayout {
    BmpHeader header;
    std::vector<Rgb> palette;  // 8-bit files only
    bool topDown = false;
    std::uint64_t rows = 0;
    std::uint64_t rowStride = 0;
    std::uint64_t rowPixels = 0;
};

// Headers that are cut short are an invalid bitmap, not a read error: the
// file is not a bitmap at all until its headers are complete. head holds the
// file's first bytes, up to 54.
BmpHeader ReadHeader(ByteSpan head, std::uint64_t fileSize)
{
    ByteReader reader(head, &InvalidBitmapError);
    BmpHeader header;
    if (reader.U8() != 'B' || reader.U8() != 'M')
        throw InvalidBitmapError();
    reader.Skip(8);  // bfSize and both reserved fields: nothing relies on them
    header.pixelOffset = reader.U32();
    header.infoSize = reader.U32();
    if (header.infoSize < bmp::kInfoHeaderSize || fileSize - bmp::kFileHeaderSize < header.infoSize)
        throw InvalidBitmapError();
    header.width = reader.I32();
    header.height = reader.I32();
    header.planes = reader.U16();
    header.bitCount = reader.U16();
    header.compression = reader.U32();
    reader.Skip(12);  // biSizeImage and the resolution: the rows are sized from width and height
    header.coloursUsed = reader.U32();
    return header;
}

void CheckSupported(const BmpHeader& header)
{
    if (header.planes != 1 || header.compression != bmp::kNoCompression ||
        (header.bitCount != 8 && header.bitCount != 24))
        throw InvalidBitmapError();
    // INT32_MIN has no positive row count.
    if (header.width < 0 || header.height == std::numeric_limits<std::int32_t>::min())
        throw InvalidBitmapError();
}

// The palette of an 8-bit file, padded with black to 256 entries so that an
// index past the file's table reads as black.
std::vector<Rgb> ReadPalette(BmpSource& source, const BmpHeader& header, std::uint64_t tableOffset)
{
    const std::uint32_t count = header.coloursUsed == 0 ? 256 : header.coloursUsed;
    if (count > 256)
        throw InvalidBitmapError();
    const std::uint64_t size = source.Size();
    if (tableOffset > size || size - tableOffset < count * bmp::kColourEntrySize)
        throw InvalidBitmapError();
    Bytes table(count * bmp::kColourEntrySize);
    source.ReadAt(tableOffset, table);
    std::vector<Rgb> palette(256, kBlack);
    ByteReader reader(table, &InvalidBitmapError);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t blue = reader.U8();
        const std::uint8_t green = reader.U8();
        const std::uint8_t red = reader.U8();
        reader.Skip(1);
        palette[i] = Rgb{red, green, blue};
    }
    return palette;
}

BmpLayout ReadLayout(BmpSource& source)
{
    const std::uint64_t size = source.Size();
    Bytes head(static_cast<std::size_t>(std::min<std::uint64_t>(size, bmp::kHeadersSize)));
    source.ReadAt(0, head);
    BmpLayout layout;
    BmpHeader& header = layout.header;
    header = ReadHeader(head, size);
    CheckSupported(header);

    const bool indexed = header.bitCount == 8;
    const std::uint64_t tableOffset = bmp::kFileHeaderSize + header.infoSize;  // within the file: checked above
    std::uint64_t tableEnd = tableOffset;
    if (indexed) {
        layout.palette = ReadPalette(source, header, tableOffset);
        tableEnd += (header.coloursUsed == 0 ? 256 : header.coloursUsed) * bmp::kColourEntrySize;
    }
    // Pixel rows that start inside the headers or the colour table are a broken file.
    if (header.pixelOffset < tableEnd)
        throw InvalidBitmapError();

    layout.topDown = header.height < 0;
    const std::uint64_t width = static_cast<std::uint64_t>(header.width);
    layout.rows = layout.topDown ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(header.height))
                                 : static_cast<std::uint64_t>(header.height);
    layout.rowStride = bmp::StoredRowBytes(width, header.bitCount);
    layout.rowPixels = width * (header.bitCount / 8);

    // Everything the rows need must be in the file before the picture is
    // allocated. The last row's padding may be missing: nothing reads it.
    // width < 2^31 and rows <= 2^31, so rowStride * (rows - 1) stays below 2^64.
    if (layout.rows > 0 && layout.rowPixels > 0) {
        const std::uint64_t needed = layout.rowStride * (layout.rows - 1) + layout.rowPixels;
        if (header.pixelOffset > size || size - header.pixelOffset < needed)
            throw ReadError();
    }
    return layout;
}

class SpanSource : public BmpSource {
public:
    explicit SpanSource(ByteSpan bytes) : bytes_(bytes) {}
    std::uint64_t Size() override { return bytes_.size(); }
    void ReadAt(std::uint64_t offset, MutableByteSpan out) override
    {
        const ByteSpan part = bytes_.subspan(static_cast<std::size_t>(offset), out.size());
        std::copy(part.begin(), part.end(), out.begin());
    }

private:
    ByteSpan bytes_;
};

}  // namespace

BmpShape InspectBmp(BmpSource& source)
{
    const BmpLayout layout = ReadLayout(source);
    return BmpShape{layout.header.width, static_cast<int>(layout.rows), layout.header.bitCount};
}

Picture DecodeBmp(BmpSource& source)
{
    BmpLayout layout = ReadLayout(source);
    const BmpHeader& header = layout.header;
    const bool indexed = header.bitCount == 8;
    const int pictureHeight = static_cast<int>(layout.rows);
    Picture picture(indexed ? PixelFormat::Indexed8 : PixelFormat::Bgr24, header.width, pictureHeight);
    if (indexed)
        picture.SetPalette(std::move(layout.palette));
    if (layout.rowPixels == 0)
        return picture;
    for (int fileRow = 0; fileRow < pictureHeight; ++fileRow) {
        const std::uint64_t offset = header.pixelOffset + static_cast<std::uint64_t>(fileRow) * layout.rowStride;
        const int y = layout.topDown ? fileRow : pictureHeight - 1 - fileRow;
        source.ReadAt(offset, picture.Row(y).first(static_cast<std::size_t>(layout.rowPixels)));
    }
    return picture;
}

Picture DecodeBmp(ByteSpan file)
{
    SpanSource source(file);
    return DecodeBmp(source);
}

BmpFileSource::BmpFileSource(const std::filesystem::path& path) : file_(path), size_(file_.Size()) {}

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
