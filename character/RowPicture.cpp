#include "character/RowPicture.h"

#include "imaging/PictureOps.h"
#include "imaging/ShellThumbnail.h"

namespace pomvella {

Picture CropPicture(const Picture& texture, const TableRow& row)
{
    const int width = row.crop.Width();
    const int height = row.crop.Height();
    Picture crop(PixelFormat::Bgr24, width, height);
    CopyRect(texture, row.crop, crop, Rect{0, 0, width, height});
    return crop;
}

Picture FinishedPicture(const Picture& crop, const TableRow& row)
{
    // A freshly sized picture is white: if scaling fails, the white picture
    // goes on through the fills and is saved all the same.
    Picture scaled(PixelFormat::Bgr24, row.width, row.height);
    FillRect(scaled, Rect{0, 0, row.width, row.height}, kWhite);
    GetShellThumbnail(crop, scaled);

    for (const Point& seed : row.seeds)
        FloodFill(scaled, seed.x, seed.y, kLime);
    if (row.fill)
        FillRect(scaled, *row.fill, kLime);
    return scaled;
}

}  // namespace pomvella
