#pragma once

#include <cstdint>
#include <vector>

#include "base/Bytes.h"

// The system's picture decoder, where the tool uses one (Windows: the Windows
// Imaging Component for PNG and JPEG). Elsewhere imaging/ decodes with
// Debian's libraries and this file declares nothing.
namespace pomvella::platform {

#if defined(_WIN32)
struct SystemPicture {
    enum class Outcome {
        Decoded,
        TooLarge,  // width × height over the bound: no pixel was allocated
        Broken,    // the system could not decode the file
    };
    Outcome outcome = Outcome::Broken;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Straight-alpha RGBA rows, top down: 8 bits a channel, or 16 (little-endian)
    // when the file holds 16-bit samples, so that the caller rounds them itself.
    bool sixteenBits = false;
    std::vector<std::uint8_t> pixels;
};

// The first frame of the file, colour profiles and orientation ignored.
SystemPicture DecodePictureBySystem(ByteSpan file, std::uint64_t maxPixels);
#endif

}  // namespace pomvella::platform
