/*
 * Draws the program icon into an indexed 32 x 32 QImage, one ProgramIconPixel colour index per
 * pixel, and wraps that image in a QIcon.
 */
#include "app/qt/ProgramIcon.h"

#include "app/form/ProgramIconPicture.h"

namespace pomvella {

QImage MakeProgramIconImage()
{
    QList<QRgb> colours;
    for (const IconRgb& colour : kProgramIconPalette)
        colours.append(qRgb(colour.red, colour.green, colour.blue));
    // Appended after the 16 palette colours, so index 16 (kIconClear) is fully transparent.
    colours.append(qRgba(0, 0, 0, 0));  // kIconClear
    // An indexed format lets each pixel store ProgramIconPixel's index directly.
    QImage image(kProgramIconSize, kProgramIconSize, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < kProgramIconSize; ++y) {
        for (int x = 0; x < kProgramIconSize; ++x)
            image.setPixel(x, y, static_cast<uint>(ProgramIconPixel(x, y)));
    }
    return image;
}

QIcon MakeProgramIcon() { return QIcon(QPixmap::fromImage(MakeProgramIconImage())); }

}  // namespace pomvella
