#pragma once

#include "imaging/Picture.h"

namespace pomvella {

// Scales source with ScaleAreaAverage to the width and height that picture
// has on entry; picture then holds the result as a Bgr24 picture. When memory
// runs out the result is false and picture stays as it was: the caller goes
// on with what it holds, so no error leaves this function. The run scales the
// crop it has just made, so what a file holds when read back plays no part.
bool GetShellThumbnail(const Picture& source, Picture& picture);

}  // namespace pomvella
