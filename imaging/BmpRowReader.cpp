#include "imaging/BmpRowReader.h"

#include <algorithm>

#include "base/BmpLayout.h"

namespace pomvella {

BmpRowReader::BmpRowReader(const std::filesystem::path& path, std::size_t bandBytes)
    : file_(path), bandBytes_(bandBytes)
{
    const std::uint64_t size = file_.Size();
    Bytes head(static_cast<std::size_t>(std::min<std::uint64_t>(size, bmp::kHeadersSize)));
    file_.Read(head);
    headers_ = ParseBmpHeaders(head, size);
    if (headers_.bitsPerPixel == 8) {
        file_.Seek(headers_.colourTableOffset);
        palette_ = DecodeBmpPalette(file_.Read(headers_.colourCount * bmp::kColourEntrySize));
    }
}

void BmpRowReader::ForEachRow(const std::function<void(std::span<const std::uint8_t> row)>& visit)
{
    const int height = headers_.height;
    if (headers_.rowBytes == 0 || height == 0)
        return;
    const auto stride = static_cast<std::size_t>(headers_.rowStride);
    const auto rowBytes = static_cast<std::size_t>(headers_.rowBytes);
    const int bandRows =
        static_cast<int>(std::clamp<std::uint64_t>(bandBytes_ / stride, 1, static_cast<std::uint64_t>(height)));
    Bytes band;
    for (int top = 0; top < height; top += bandRows) {
        const int count = std::min(bandRows, height - top);
        // The band's rows in file order; in a bottom-up file the picture's
        // top row is the file's last, so a band is read from further back.
        const int firstFileRow = headers_.topDown ? top : height - top - count;
        // The file's last row may lack its padding: read only its pixels.
        band.resize(stride * static_cast<std::size_t>(count - 1) + rowBytes);
        file_.Seek(headers_.RowOffset(firstFileRow));
        file_.Read(band);
        for (int i = 0; i < count; ++i) {
            const int bandRow = headers_.topDown ? i : count - 1 - i;
            visit(std::span<const std::uint8_t>(band).subspan(static_cast<std::size_t>(bandRow) * stride, rowBytes));
        }
    }
}

}  // namespace pomvella
