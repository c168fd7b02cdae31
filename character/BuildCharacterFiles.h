#pragma once

#include "character/CharacterJob.h"

namespace pomvella {

enum BuildResult : int {
    kBuildDone = 0,
    kBuildNotPackArchive = 1,
};

// Walks the archive and writes the character set; returns kBuildDone or
// kBuildNotPackArchive and raises pomvella::Error on any other failure.
int BuildCharacterFiles(const CharacterJob& job);

}  // namespace pomvella
