#pragma once

#include <cstdint>
#include <filesystem>

#include "base/Bytes.h"
#include "imaging/RgbaPicture.h"

namespace pomvella {

// The most pixels a picture file may hold (8192 × 8192), the bound of a crop.
inline constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// Reads a PNG, JPEG or BMP file into straight-alpha RGBA, whatever kind of
// either it is:
// - PNG: every colour type and bit depth, palettes with transparent entries,
//   colour keys, interlaced; 16-bit samples become 8 bits by rounding,
//   (v * 255 + 32767) / 65535.
// - JPEG: baseline and progressive, grey and colour (not CMYK).
// - BMP: what DecodeBmp reads (opaque), and 32 bits a pixel with alpha.
// Colour profiles, gamma and orientation tags are ignored. The format is
// told by the file's first bytes, not by its name. The width and height are
// checked against maxPixels from the header, before any pixel is allocated.
//
// Raises, each naming path: FileOpenError when the file cannot be opened,
// PictureReadError when it cannot be read, NotAPictureError, PictureFormatError
// for a kind of picture the tool does not read, PictureTooLargeError and
// PictureBrokenError for a file that is cut short or corrupt.
//
// PNG and JPEG go to Debian's libpng and libjpeg-turbo, on Windows to the
// Windows Imaging Component; BMP is read by the tool itself everywhere.
RgbaPicture ReadPictureFile(const std::filesystem::path& path, std::uint64_t maxPixels = kMaxPicturePixels);

// The same for a file's bytes already in memory; path only names it in messages.
RgbaPicture DecodePictureFile(ByteSpan file, const std::filesystem::path& path,
                              std::uint64_t maxPixels = kMaxPicturePixels);

}  // namespace pomvella
