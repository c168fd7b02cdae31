/*
 * Keeps a picture's pixels in one byte vector with no row padding, rows top to bottom. Row,
 * PixelAt and SetPixel find a pixel at y × RowBytes plus x × bytes per pixel.
 */
#include "imaging/Picture.h"

#include <stdexcept>

namespace pomvella {

Picture::Picture(PixelFormat format, int width, int height) : format_(format), width_(width), height_(height)
{
    if (width < 0 || height < 0)
        throw std::logic_error("picture size must not be negative");
    // RowBytes is width × bytes per pixel, so a Bgr24 picture 4 wide and 2 high gets 24 zero
    // bytes.
    pixels_.assign(RowBytes() * static_cast<std::size_t>(height), 0);
}

std::span<std::uint8_t> Picture::Row(int y)
{
    return std::span<std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) * RowBytes(), RowBytes());
}

std::span<const std::uint8_t> Picture::Row(int y) const
{
    return std::span<const std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) * RowBytes(), RowBytes());
}

Rgb Picture::PixelAt(int x, int y) const
{
    const std::uint8_t* pixel = &pixels_[static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * 3];
    // Bytes are stored blue, green, red, so they are read back reversed into Rgb.
    return Rgb{pixel[2], pixel[1], pixel[0]};
}

void Picture::SetPixel(int x, int y, Rgb colour)
{
    std::uint8_t* pixel = &pixels_[static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * 3];
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
}

void Picture::SetPalette(std::vector<Rgb> palette)
{
    // One Indexed8 byte can name only 256 entries.
    if (palette.size() > 256)
        throw std::logic_error("a palette holds at most 256 colours");
    palette_ = std::move(palette);
}

}  // namespace pomvella
