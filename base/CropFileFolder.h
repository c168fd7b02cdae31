#pragma once

#include <filesystem>

namespace pomvella {

// The folder for the crop files (the temporary texture files): beside the
// program when a file can be made there (a portable copy, the build tree);
// otherwise the user's cache folder, made when missing, because an installed
// program's folder belongs to the system. When neither can be written, the
// program's folder all the same: the first crop file then fails there with
// its own error.
std::filesystem::path CropFileFolder();

// The same choice between two given folders; an empty cacheFolder is none.
std::filesystem::path ChooseCropFileFolder(const std::filesystem::path& programFolder,
                                           const std::filesystem::path& cacheFolder);

// True when a new file can be made in folder: permission bits, access lists
// and read-only mounts all answer the same way, by trying with a file that
// never has a name a killed run could leave (ProbeFileCreation).
bool CanCreateFilesIn(const std::filesystem::path& folder);

}  // namespace pomvella
