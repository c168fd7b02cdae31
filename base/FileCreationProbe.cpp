#include "base/FileCreationProbe.h"

#include <random>
#include <string>

#include "base/Platform.h"

namespace pomvella {

std::error_code ProbeFileCreation(const std::filesystem::path& folder)
{
    std::random_device entropy;
    // A name no other run picks: two runs may probe the same folder at once.
    const std::filesystem::path trialName =
        ".pomvella-write-trial-" + std::to_string(entropy()) + "-" + std::to_string(entropy());
    return platform::TryCreatingFileIn(folder, trialName);
}

}  // namespace pomvella
