#pragma once

#include <QImage>

#include "imaging/Picture.h"

namespace pomvella {

// The picture's pixels as an opaque QImage, colour for colour (an Indexed8
// picture through its palette).
QImage ImageOfPicture(const Picture& picture);

}  // namespace pomvella
