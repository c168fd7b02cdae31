#include "base/CropFileFolder.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "base/ExecutableFolder.h"
#include "base/Platform.h"

namespace pomvella {

bool CanCreateFilesIn(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    std::random_device entropy;
    // A name no other run picks: two runs may probe the same folder at once.
    const std::filesystem::path trial =
        folder / (".pomvella-write-trial-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
    std::FILE* file = platform::CreateNew(trial);
    if (file == nullptr)
        return false;
    std::fclose(file);
    std::filesystem::remove(trial, error);
    return true;
}

std::filesystem::path ChooseCropFileFolder(const std::filesystem::path& programFolder,
                                           const std::filesystem::path& cacheFolder)
{
    if (CanCreateFilesIn(programFolder) || cacheFolder.empty())
        return programFolder;
    std::error_code error;
    std::filesystem::create_directories(cacheFolder, error);
    return CanCreateFilesIn(cacheFolder) ? cacheFolder : programFolder;
}

std::filesystem::path CropFileFolder() { return ChooseCropFileFolder(ExecutableFolder(), platform::UserCacheFolder()); }

}  // namespace pomvella
