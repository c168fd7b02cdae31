/*
 * Scales source into the size picture already has, and reports running out of memory as false
 * instead of letting it propagate.
 */
#include "imaging/ShellThumbnail.h"

#include <new>

#include "imaging/Scaler.h"

namespace pomvella {

bool GetShellThumbnail(const Picture& source, Picture& picture)
{
    try {
        Picture scaled = ScaleAreaAverage(source, picture.Width(), picture.Height());
        picture = std::move(scaled);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace pomvella
