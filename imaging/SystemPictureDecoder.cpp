// PNG and JPEG on Windows: the system's decoder, in base's platform half.
#if defined(_WIN32)

#include "base/Error.h"
#include "base/PlatformPicture.h"
#include "imaging/PictureDecoders.h"

namespace pomvella::picture_decoders {

RgbaPicture DecodeBySystem(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    platform::SystemPicture decoded = platform::DecodePictureBySystem(file, maxPixels);
    // A TooLarge outcome goes through CheckPictureSize first so that the size check can report it;
    // if that check returns, the picture is reported as broken like any other failed decode.
    if (decoded.outcome == platform::SystemPicture::Outcome::TooLarge)
        CheckPictureSize(decoded.width, decoded.height, path, maxPixels);
    if (decoded.outcome != platform::SystemPicture::Outcome::Decoded)
        throw PictureBrokenError(path);
    // A decoded picture is also checked against maxPixels before its size is used.
    CheckPictureSize(decoded.width, decoded.height, path, maxPixels);

    RgbaPicture picture;
    picture.width = static_cast<int>(decoded.width);
    picture.height = static_cast<int>(decoded.height);
    const std::size_t samples = static_cast<std::size_t>(decoded.width) * decoded.height * 4;
    // The buffer must hold exactly width·height·4 samples, at two bytes each when sixteenBits is
    // set: a 2 × 3 picture needs 24 bytes, or 48 with sixteenBits.
    if (decoded.pixels.size() != samples * (decoded.sixteenBits ? 2 : 1))
        throw PictureBrokenError(path);
    if (decoded.sixteenBits) {
        // Little-endian 16-bit samples, rounded as on every platform, in place.
        std::uint8_t* pixels = decoded.pixels.data();
        // Sample i is read from bytes 2i and 2i + 1, low byte first, before byte i is written; i
        // never exceeds 2i, so no byte that is still to be read gets overwritten.
        for (std::size_t i = 0; i < samples; ++i)
            pixels[i] = RoundSample16(static_cast<unsigned>(pixels[2 * i + 1] << 8 | pixels[2 * i]));
        // Only the first half is kept, since it now holds the 8-bit samples.
        decoded.pixels.resize(samples);
        decoded.pixels.shrink_to_fit();
    }
    picture.pixels = std::move(decoded.pixels);
    return picture;
}

}  // namespace pomvella::picture_decoders

#endif
