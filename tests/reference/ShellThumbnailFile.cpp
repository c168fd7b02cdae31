/*
 * Loads the BMP file and scales it into picture, giving false when loading or scaling raises Error
 * or runs out of memory.
 */
#include "tests/reference/ShellThumbnailFile.h"

#include <new>

#include "base/Error.h"
#include "imaging/BmpReader.h"
#include "imaging/ShellThumbnail.h"

namespace pomvella {

bool GetShellThumbnail(const std::filesystem::path& path, Picture& picture)
{
    try {
        return GetShellThumbnail(LoadBmpFile(path), picture);
    } catch (const Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace pomvella
