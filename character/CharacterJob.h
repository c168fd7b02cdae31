#pragma once

#include <filesystem>

namespace pomvella {

// Everything one conversion reads: the archive's two files, the character
// folder the outputs go to and the folder for the temporary texture files
// (the executable's folder in the tool itself).
struct CharacterJob {
    std::filesystem::path indexPath;
    std::filesystem::path dataPath;
    std::filesystem::path outputDir;
    std::filesystem::path textureFolder;
};

}  // namespace pomvella
