#pragma once

#include <cstdint>
#include <filesystem>

#include "base/Bytes.h"
#include "imaging/RgbaPicture.h"

// The decoders behind DecodePictureFile, one per format and platform. Each
// raises the picture errors of imaging/PictureFile.h naming path.
namespace pomvella::picture_decoders {

// PictureTooLargeError unless width × height fits maxPixels (and an int each).
void CheckPictureSize(std::uint64_t width, std::uint64_t height, const std::filesystem::path& path,
                      std::uint64_t maxPixels);

// Rounds a 16-bit sample to 8 bits: (v * 255 + 32767) / 65535.
constexpr std::uint8_t RoundSample16(unsigned value)
{
    return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
}

RgbaPicture DecodeBmpPicture(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels);

#if defined(_WIN32)
// PNG and JPEG through the Windows Imaging Component.
RgbaPicture DecodeBySystem(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels);
#else
RgbaPicture DecodePng(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels);
RgbaPicture DecodeJpeg(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels);
#endif

}  // namespace pomvella::picture_decoders
