#pragma once

#include "imaging/Picture.h"
#include "imaging/RgbaPicture.h"

namespace pomvella {

// The 24-bit picture that picture makes on a background of one colour. Each
// channel, with c the picture's value, a its alpha and b the background's:
//     out = (c * a + b * (255 - a) + 127) / 255     (integer division)
// Exact integers, so every platform gives the same bytes; alpha 255 keeps c,
// alpha 0 gives exactly b.
Picture ComposeOnBackground(const RgbaPicture& picture, Rgb background);

}  // namespace pomvella
