/*
 * Finds the folder holding the running program, and gives that same folder for crop files.
 */
#include "base/ExecutableFolder.h"

#include "base/Platform.h"

namespace pomvella {

std::filesystem::path ExecutableFolder() { return platform::ExecutablePath().parent_path(); }

std::filesystem::path CropFileFolder() { return ExecutableFolder(); }

}  // namespace pomvella
