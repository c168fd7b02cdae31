#include "app/win32-common/IconFile.h"

#include <cstdint>
#include <vector>

#include "app/form/ProgramIconPicture.h"
#include "base/BmpLayout.h"

namespace pomvella {

namespace {

constexpr int kColours = 16;

// An icon's rows are stored as a BMP file's are.
std::size_t RowBytes(int width, int bitsPerPixel)
{
    return static_cast<std::size_t>(bmp::StoredRowBytes(static_cast<std::uint64_t>(width), bitsPerPixel));
}

// One icon image: a 40-byte info header of twice the height (colour bits and
// mask), 16 palette entries (blue, green, red, 0), 4-bit colour rows and 1-bit
// mask rows (1 = clear), both bottom-up and padded to 4 bytes.
Bytes IconImage(int size)
{
    const std::size_t colourRow = RowBytes(size, 4);
    const std::size_t maskRow = RowBytes(size, 1);
    Bytes bytes;
    ByteWriter out(bytes);
    out.U32(40);
    out.I32(size);
    out.I32(size * 2);
    out.U16(1);
    out.U16(4);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>((colourRow + maskRow) * size));
    out.U32(0);
    out.U32(0);
    out.U32(kColours);
    out.U32(0);
    for (const IconRgb& colour : kProgramIconPalette) {
        out.U8(colour.blue);
        out.U8(colour.green);
        out.U8(colour.red);
        out.U8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            int index = ProgramIconPixel(x, y, size);
            if (index == kIconClear)
                index = 0;
            row[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.Append(row);
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (ProgramIconPixel(x, y, size) == kIconClear)
                row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.Append(row);
    }
    return bytes;
}

}  // namespace

Bytes ProgramIconFile()
{
    std::vector<Bytes> images;
    for (const int size : kProgramIconFileSizes)
        images.push_back(IconImage(size));
    Bytes bytes;
    ByteWriter out(bytes);
    out.U16(0);
    out.U16(1);  // an icon, not a cursor
    out.U16(static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = kProgramIconFileSizes[i];
        out.U8(static_cast<std::uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
        out.U8(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        out.U8(kColours);
        out.U8(0);
        out.U16(1);
        out.U16(4);
        out.U32(static_cast<std::uint32_t>(images[i].size()));
        out.U32(offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        out.Append(image);
    return bytes;
}

}  // namespace pomvella
