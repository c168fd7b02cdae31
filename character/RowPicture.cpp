/*
 * Turns one table row into its picture. A file row's picture is read and composed onto the row's
 * background, and CheckRowPictures reads them all up front so that a bad file raises before
 * anything is written. CropPicture takes the rectangle chosen by CropRectOf out of that picture or
 * a texture. FinishedPicture then scales the crop to the row's size, flood-fills from each seed
 * and paints the optional rectangle lime.
 */
#include "character/RowPicture.h"

#include <algorithm>

#include "imaging/ComposeOnBackground.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureOps.h"
#include "imaging/ShellThumbnail.h"

namespace pomvella {

Picture ReadRowPicture(const CharacterTable& table, const TableRow& row)
{
    return ComposeOnBackground(ReadPictureFile(PictureFilePath(table, row)), row.background);
}

void CheckRowPictures(const CharacterTable& table)
{
    for (const TableRow& row : table.rows) {
        if (row.IsFileRow())
            static_cast<void>(ReadPictureFile(PictureFilePath(table, row)));
    }
}

Rect CropRectOf(const TableRow& row, int width, int height)
{
    // A file row without a crop on a 300 x 200 picture gives {0, 0, 300, 200}.
    return row.wholePicture ? Rect{0, 0, width, height} : row.crop;
}

Picture CropPicture(const Picture& texture, const TableRow& row)
{
    const Rect rect = CropRectOf(row, texture.Width(), texture.Height());
    const int width = rect.Width();
    const int height = rect.Height();
    Picture crop(PixelFormat::Bgr24, width, height);
    if (!row.IsFileRow() || row.background == kBlack) {
        CopyRect(texture, rect, crop, Rect{0, 0, width, height});
        return crop;
    }
    // Past a picture's edges is its background: only the part inside is copied.
    FillRect(crop, Rect{0, 0, width, height}, row.background);
    // For a rect of {-10, -5, 90, 95} on a 50 x 50 picture, inside is {0, 0, 50, 50}, which lands
    // at {10, 5, 60, 55} in the crop.
    const Rect inside{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, texture.Width()),
                      std::min(rect.bottom, texture.Height())};
    if (inside.right > inside.left && inside.bottom > inside.top)
        CopyRect(
            texture, inside, crop,
            Rect{inside.left - rect.left, inside.top - rect.top, inside.right - rect.left, inside.bottom - rect.top});
    return crop;
}

Picture FinishedPicture(const Picture& crop, const TableRow& row)
{
    // A freshly sized picture is white: if scaling fails, the white picture
    // goes on through the fills and is saved all the same.
    Picture scaled(PixelFormat::Bgr24, row.width, row.height);
    FillRect(scaled, Rect{0, 0, row.width, row.height}, kWhite);
    GetShellThumbnail(crop, scaled);

    // Seeds run in table order, each filling the picture that the earlier fills left.
    for (const Point& seed : row.seeds)
        FloodFill(scaled, seed.x, seed.y, kLime, row.background);
    if (row.fill)
        FillRect(scaled, *row.fill, kLime);
    return scaled;
}

}  // namespace pomvella
