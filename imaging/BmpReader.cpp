#include "imaging/BmpReader.h"

#include <algorithm>
#include <cstdint>

#include "base/BmpLayout.h"
#include "base/InputFile.h"
#include "imaging/BmpHeaders.h"

namespace pomvella {

Picture DecodeBmp(ByteSpan file)
{
    const BmpHeaders headers = ParseBmpHeaders(file.first(std::min(file.size(), bmp::kHeadersSize)), file.size());
    Picture picture(headers.Format(), headers.width, headers.height);
    if (headers.bitsPerPixel == 8)
        picture.SetPalette(DecodeBmpPalette(
            file.subspan(headers.colourTableOffset, headers.colourCount * bmp::kColourEntrySize)));
    if (headers.rowBytes == 0)
        return picture;
    const auto rowBytes = static_cast<std::size_t>(headers.rowBytes);
    for (int fileRow = 0; fileRow < headers.height; ++fileRow) {
        const ByteSpan source = file.subspan(static_cast<std::size_t>(headers.RowOffset(fileRow)), rowBytes);
        const int y = headers.topDown ? fileRow : headers.height - 1 - fileRow;
        std::span<std::uint8_t> target = picture.Row(y);
        std::copy(source.begin(), source.end(), target.begin());
    }
    return picture;
}

Picture LoadBmpFile(const std::filesystem::path& path)
{
    const Bytes file = ReadWholeFile(path);
    return DecodeBmp(file);
}

}  // namespace pomvella
