#include "app/run/Elevation.h"

#include <cerrno>
#include <cstdio>

#include "base/Platform.h"

namespace pomvella {

std::error_code CharacterFolderAccess(const std::filesystem::path& characterFolder)
{
    std::error_code error;
    std::filesystem::create_directories(characterFolder, error);
    if (error)
        return error;
    const std::filesystem::path probe = characterFolder / ".pomvella-access-probe.tmp";
    errno = 0;
    std::FILE* file = platform::CreateNew(probe);
    if (file == nullptr) {
        // A probe left by a run that was killed: removing it proves the same.
        if (errno == EEXIST) {
            std::filesystem::remove(probe, error);
            return error;
        }
        return {errno != 0 ? errno : EIO, std::generic_category()};
    }
    std::fclose(file);
    std::filesystem::remove(probe, error);
    return {};
}

bool ShouldOfferElevation(const std::error_code& error)
{
    return platform::IsSystemLackOfRights(error) || error == std::errc::permission_denied ||
           error == std::errc::operation_not_permitted;
}

}  // namespace pomvella
