/*
 * Lays an RGBA picture over one solid colour, producing a Bgr24 Picture pixel by pixel with
 * Compose's exact integer blend.
 */
#include "imaging/ComposeOnBackground.h"

#include <cstddef>
#include <stdexcept>

namespace pomvella {
namespace {

// The +127 rounds to nearest: colour 200 at alpha 128 over background 255 gives (25600 + 32385 +
// 127) / 255 = 227.
std::uint8_t Compose(unsigned colour, unsigned alpha, unsigned background)
{
    // At most 255 * 255 + 127: no overflow, and the quotient stays below 256.
    return static_cast<std::uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

Picture ComposeOnBackground(const RgbaPicture& picture, Rgb background)
{
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.width < 0 || picture.height < 0 || picture.pixels.size() != count * 4)
        throw std::logic_error("ComposeOnBackground: pixels do not match the picture's size");
    Picture composed(PixelFormat::Bgr24, picture.width, picture.height);
    const std::uint8_t* in = picture.pixels.data();
    std::uint8_t* out = composed.Pixels().data();
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 3) {
        const unsigned alpha = in[3];
        // Input bytes are red, green, blue, alpha and output bytes blue, green, red, so red and
        // blue swap places.
        out[0] = Compose(in[2], alpha, background.blue);
        out[1] = Compose(in[1], alpha, background.green);
        out[2] = Compose(in[0], alpha, background.red);
    }
    return composed;
}

}  // namespace pomvella
