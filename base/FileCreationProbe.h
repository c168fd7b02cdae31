#pragma once

#include <filesystem>
#include <system_error>

namespace pomvella {

// Finds out whether folder takes a new file by making one that a killed run
// cannot leave behind (see platform::TryCreatingFileIn). Empty on success,
// else why not: EACCES, EROFS and the system's own codes for a lack of rights
// (platform::IsSystemLackOfRights) among them.
std::error_code ProbeFileCreation(const std::filesystem::path& folder);

}  // namespace pomvella
