#pragma once

#include <filesystem>

#include "character/CharacterTable.h"

namespace pomvella {

// Everything one conversion reads: the archive's two files, the character
// folder the outputs go to, the folder for the temporary texture files
// (the program's folder or the user's cache folder, see CropFileFolder) and
// the table of pictures to make.
struct CharacterJob {
    std::filesystem::path indexPath;
    std::filesystem::path dataPath;
    std::filesystem::path outputDir;
    std::filesystem::path textureFolder;
    CharacterTable table = BuiltInCharacterTable();
};

}  // namespace pomvella
