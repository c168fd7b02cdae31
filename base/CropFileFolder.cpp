/*
 * Chooses the folder for crop files by trying to make a file in the program's folder first, then
 * in the cache folder.
 */
#include "base/CropFileFolder.h"

#include <system_error>

#include "base/ExecutableFolder.h"
#include "base/FileCreationProbe.h"
#include "base/Platform.h"

namespace pomvella {

bool CanCreateFilesIn(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    // ProbeFileCreation returns an empty error code on success, so negating it gives true when the
    // trial file could be made.
    return !ProbeFileCreation(folder);
}

std::filesystem::path ChooseCropFileFolder(const std::filesystem::path& programFolder,
                                           const std::filesystem::path& cacheFolder)
{
    if (CanCreateFilesIn(programFolder) || cacheFolder.empty())
        return programFolder;
    std::error_code error;
    // Any error is ignored here; the probe that follows decides.
    std::filesystem::create_directories(cacheFolder, error);
    return CanCreateFilesIn(cacheFolder) ? cacheFolder : programFolder;
}

std::filesystem::path CropFileFolder() { return ChooseCropFileFolder(ExecutableFolder(), platform::UserCacheFolder()); }

}  // namespace pomvella
