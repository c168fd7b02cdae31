#pragma once

#include "base/Bytes.h"

// The program's icon as an .ico file, drawn by ProgramIconPixel. Plain C++:
// it is written on the build machine.
namespace pomvella {

// The designed 32 x 32 picture first, then larger samplings of it, all in the
// 16 standard colours.
inline constexpr int kProgramIconFileSizes[] = {32, 48, 64, 256};

// A 6-byte header, a 16-byte entry per image, then the images: each a 40-byte
// info header of twice the height, 16 palette entries (blue, green, red, 0),
// 4-bit colour rows and 1-bit mask rows (1 = clear), both bottom-up and padded
// to 4 bytes.
Bytes ProgramIconFile();

}  // namespace pomvella
