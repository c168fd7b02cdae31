#pragma once

#include <filesystem>

namespace pomvella {

// The folder of the running program: where the temporary texture files go.
std::filesystem::path ExecutableFolder();

// The folder the crop files (temporary texture files) of a run go to. Both
// front ends ask this one function.
std::filesystem::path CropFileFolder();

}  // namespace pomvella
