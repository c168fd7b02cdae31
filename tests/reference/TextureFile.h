#pragma once

#include <filesystem>

#include "archive/PackEntry.h"
#include "base/Bytes.h"
#include "base/InputFile.h"

namespace pomvella {

// Converts the bytes of one BM2 entry held in memory into the bytes of the
// 8-bit BMP file, through the product's TextureBmpSource over a data file
// holding just the entry (entries of less than 2 GiB). Entries shorter than
// 1088 bytes and pixel data shorter than its rows (with two rows or more)
// raise the read error.
Bytes ConvertTextureEntry(ByteSpan entry);

// The temporary texture file as first described: converts the entry and
// writes textureFolder / (entry name + ".bmp"), so "C00200120.BM2" becomes
// "C00200120.BM2.bmp", replacing any file of that name atomically. Returns
// that path. The product keeps the crop in memory instead.
std::filesystem::path WriteTextureBmp(InputFile& dataStream, const PackEntry& entry,
                                      const std::filesystem::path& textureFolder);

}  // namespace pomvella
