#pragma once

#include <filesystem>

namespace pomvella {

// Everything one conversion reads: the archive's two files, the character
// folder the outputs go to and the folder for the temporary texture files
// (the program's folder or the user's cache folder, see CropFileFolder).
struct CharacterJob {
    std::filesystem::path indexPath;
    std::filesystem::path dataPath;
    std::filesystem::path outputDir;
    std::filesystem::path textureFolder;
};

}  // namespace pomvella
