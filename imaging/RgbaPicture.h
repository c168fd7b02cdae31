#pragma once

#include <cstdint>
#include <vector>

namespace pomvella {

// What a picture file decodes to: four bytes a pixel (red, green, blue,
// alpha), straight alpha (colours not multiplied by it), rows top to bottom
// with no padding. Opaque pictures carry alpha 255 throughout.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    friend bool operator==(const RgbaPicture&, const RgbaPicture&) = default;
};

}  // namespace pomvella
