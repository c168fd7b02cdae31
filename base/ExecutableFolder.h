#pragma once

#include <filesystem>

namespace pomvella {

// The folder of the running program: where the crop files go when it can
// be written (CropFileFolder).
std::filesystem::path ExecutableFolder();

}  // namespace pomvella
