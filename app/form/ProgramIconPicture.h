#pragma once

#include <array>
#include <cstdint>

// The program's icon without any window library: the Qt window turns it into
// a QIcon, the Windows build writes it into an .ico file for its resources.
namespace pomvella {

// The picture is designed on a 32 x 32 grid.
inline constexpr int kProgramIconSize = 32;

struct IconRgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The 16 standard colours in their usual order; colour index 16 is clear.
inline constexpr int kIconClear = 16;
inline constexpr std::array<IconRgb, 16> kProgramIconPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Colour index (0 to 16) of pixel (x, y) of the icon drawn size x size pixels.
// At 32 it is the designed picture; larger sizes sample the same shapes, so
// they show the same picture, sharper, in the same 16 colours.
int ProgramIconPixel(int x, int y, int size = kProgramIconSize);

}  // namespace pomvella
