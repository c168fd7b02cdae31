/*
 * Builds a row's preview only if the row passes the table's own crop, size and fill rules. It then
 * crops, finishes and, for a row whose IsNadPicture holds, reduces the picture.
 */
#include "editor/RowPreview.h"

#include "character/NadFile.h"
#include "character/RowPicture.h"
#include "character/TableRules.h"
#include "imaging/PictureOps.h"

namespace pomvella {

Picture RowPreview::Shown() const { return reduced ? ConvertTo24(*reduced) : finished; }

std::optional<RowPreview> MakeRowPreview(const Picture& source, const TableRow& row)
{
    // Only whether a fault comes back matters here, not its text. The crop checks are skipped for
    // a row that uses its whole picture.
    const TablePlace inMemory;
    const bool cropBroken =
        !row.wholePicture && (RectangleFault("crop", row.crop, inMemory) || CropSizeFault(row.crop, inMemory));
    if (cropBroken || SizeFault(row, inMemory))
        return std::nullopt;
    if (row.fill && RectangleFault("fill", *row.fill, inMemory))
        return std::nullopt;
    RowPreview preview;
    preview.finished = FinishedPicture(CropPicture(source, row), row);
    if (row.IsNadPicture())
        preview.reduced = ReduceNadPicture(preview.finished);
    return preview;
}

}  // namespace pomvella
