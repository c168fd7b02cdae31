#pragma once

#include <string_view>

#include "imaging/Picture.h"

namespace pomvella {

// A 5 x 7 bitmap font of printable ASCII for labels in pictures made for
// people (the character sheet). Each character takes 6 x 8 pixels at scale
// 1, the extra column and row being the gap; any other byte draws as '?'.
inline constexpr int kTinyFontAdvance = 6;
inline constexpr int kTinyFontLineHeight = 8;

// Draws text with its top-left corner at (x, y), each font pixel a square of
// scale x scale picture pixels; whatever falls outside the picture (Bgr24)
// is left out.
void DrawTinyText(Picture& picture, int x, int y, std::string_view text, Rgb colour, int scale = 1);

inline int TinyTextWidth(std::string_view text, int scale = 1)
{
    return static_cast<int>(text.size()) * kTinyFontAdvance * scale;
}

}  // namespace pomvella
