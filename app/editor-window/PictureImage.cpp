/*
 * Copies a Picture into an opaque Format_RGB32 QImage line by line. Indexed8 rows are read as
 * indices through the palette, and any other format goes through PixelAt.
 */
#include "app/editor-window/PictureImage.h"

namespace pomvella {

QImage ImageOfPicture(const Picture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (picture.Format() == PixelFormat::Indexed8) {
            // PixelAt reads three bytes a pixel: an index goes through the palette.
            const std::span<const std::uint8_t> indices = picture.Row(y);
            const std::vector<Rgb>& palette = picture.Palette();
            for (int x = 0; x < picture.Width(); ++x) {
                const std::uint8_t index = indices[static_cast<std::size_t>(x)];
                // An index at or past the palette's end is drawn black rather than read out of
                // range.
                const Rgb colour = index < palette.size() ? palette[index] : kBlack;
                line[x] = qRgb(colour.red, colour.green, colour.blue);
            }
            continue;
        }
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb colour = picture.PixelAt(x, y);
            line[x] = qRgb(colour.red, colour.green, colour.blue);
        }
    }
    return image;
}

}  // namespace pomvella
