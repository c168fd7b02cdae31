#pragma once

#include <QFont>

namespace pomvella {

// The pixel height of the window's own text, also used by its message boxes.
inline constexpr int kWindowTextPixels = 15;

// A proportional Japanese Gothic face: the first one installed.
QFont GothicFont(int pixelHeight, bool bold = false);

}  // namespace pomvella
