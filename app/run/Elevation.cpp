#include "app/run/Elevation.h"

#include "base/FileCreationProbe.h"
#include "base/Platform.h"

namespace pomvella {

std::error_code CharacterFolderAccess(const std::filesystem::path& characterFolder)
{
    std::error_code error;
    std::filesystem::create_directories(characterFolder, error);
    if (error)
        return error;
    // Earlier versions probed with this fixed name, which a run killed at the
    // wrong moment left behind.
    std::filesystem::remove(characterFolder / ".pomvella-access-probe.tmp", error);
    return ProbeFileCreation(characterFolder);
}

bool ShouldOfferElevation(const std::error_code& error)
{
    return platform::IsSystemLackOfRights(error) || error == std::errc::permission_denied ||
           error == std::errc::operation_not_permitted;
}

}  // namespace pomvella
