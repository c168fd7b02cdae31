#pragma once

#include <filesystem>

#include "imaging/Picture.h"

namespace pomvella {

// The thumbnail as first described: loads the BMP file at path (8 or 24 bits
// per pixel) and scales it to the width and height that picture has on entry.
// When the file cannot be read (or memory runs out) the result is false and
// picture stays as it was. The product scales the crop in memory instead.
bool GetShellThumbnail(const std::filesystem::path& path, Picture& picture);

}  // namespace pomvella
