#include "editor/RowSource.h"

namespace pomvella {

RowSource SourceOf(const TableRow& row)
{
    if (row.IsFileRow())
        return RowSource{SourceKind::PictureFile, row.file, row.background};
    return RowSource{SourceKind::ArchiveEntry, row.entry};
}

void PutSource(TableRow& row, const RowSource& source)
{
    switch (source.kind) {
    case SourceKind::ArchiveEntry:
        row.entry = source.name;
        row.file.clear();
        // An entry row needs its crop: a whole picture becomes the crop it showed last.
        row.wholePicture = false;
        break;
    case SourceKind::PictureFile:
        row.file = source.name;
        row.entry.clear();
        break;
    }
}

std::optional<Picture> SourceDecoders::Decode(const RowSource& source)
{
    for (SourceDecoder* decoder : decoders_) {
        if (auto picture = decoder->Decode(source))
            return picture;
    }
    return std::nullopt;
}

}  // namespace pomvella
