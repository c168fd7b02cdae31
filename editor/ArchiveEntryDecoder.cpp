/*
 * Turns archive records into pictures for the editor: a decoder for table rows, plus two free
 * functions for the record list that read a record's shape and make a small preview. All three
 * reach a record through a TextureBmpSource over an open data file. The decoder opens that file
 * itself on first use and keeps it; the free functions use the handle the caller passes.
 */
#include "editor/ArchiveEntryDecoder.h"

#include <algorithm>

#include "archive/TextureBmp.h"
#include "character/CharacterTable.h"
#include "imaging/PictureOps.h"
#include "imaging/Scaler.h"

namespace pomvella {

ArchiveEntryDecoder::ArchiveEntryDecoder(const ArchiveCatalog& catalog) : catalog_(catalog) { }

ArchiveEntryDecoder::~ArchiveEntryDecoder() = default;

std::optional<Picture> ArchiveEntryDecoder::Decode(const RowSource& source)
{
    // Sources that are not archive entries, and names no record carries, yield nothing rather than
    // an error.
    if (source.kind != SourceKind::ArchiveEntry)
        return std::nullopt;
    const std::optional<std::size_t> record = catalog_.RecordFor(source.name);
    if (!record)
        return std::nullopt;
    // The data file is opened only once a record has been found, and kept for later calls.
    if (!data_)
        data_.emplace(catalog_.DataPath());
    TextureBmpSource texture(*data_, catalog_.Records()[*record]);
    return ConvertTo24(DecodeBmp(texture));
}

std::optional<BmpShape> InspectRecord(InputFile& data, const PackEntry& record)
{
    try {
        TextureBmpSource texture(data, record);
        return InspectBmp(texture);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<Picture> MakeRecordThumbnail(InputFile& data, const PackEntry& record, int side)
{
    const std::optional<BmpShape> shape = InspectRecord(data, record);
    if (!shape || side < 1)
        return std::nullopt;
    const long long pixels = static_cast<long long>(shape->width) * shape->height;
    // Tested on the header's shape before any decoding, so a record that is too large costs no
    // decoding.
    if (pixels > table_limits::kMaxCropPixels)
        return std::nullopt;
    try {
        TextureBmpSource texture(data, record);
        const Picture picture = DecodeBmp(texture);
        const int longer = std::max({picture.Width(), picture.Height(), 1});
        // Each side scales by side / longer in long long, so neither side exceeds side. Example:
        // 355 x 200 with side 64 becomes 64 x 36; a side that rounds to 0 becomes 1.
        const int width = static_cast<int>(std::max(1ll, static_cast<long long>(picture.Width()) * side / longer));
        const int height = static_cast<int>(std::max(1ll, static_cast<long long>(picture.Height()) * side / longer));
        return ScaleAreaAverage(picture, width, height);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace pomvella
