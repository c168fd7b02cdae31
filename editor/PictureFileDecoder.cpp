#include "editor/PictureFileDecoder.h"

#include "character/RowPicture.h"

namespace pomvella {

std::optional<Picture> PictureFileDecoder::Decode(const RowSource& source)
{
    if (source.kind != SourceKind::PictureFile)
        return std::nullopt;
    // The build's own reading: a one-row table in the same folder.
    CharacterTable table;
    table.folder = folder_;
    TableRow row;
    row.file = source.name;
    row.background = source.background;
    return ReadRowPicture(table, row);
}

}  // namespace pomvella
