#pragma once

#include <vector>

#include "character/CharacterJob.h"

namespace pomvella {

enum BuildResult : int {
    kBuildDone = 0,
    kBuildNotPackArchive = 1,
};

// Walks the archive and writes the character set; returns kBuildDone or
// kBuildNotPackArchive and raises pomvella::Error on any other failure.
int BuildCharacterFiles(const CharacterJob& job);

// The same, also giving the rows of job.table whose entry no record of the
// directory carries: the run wrote nothing for them (when it returns kBuildDone).
int BuildCharacterFiles(const CharacterJob& job, std::vector<TableRow>& rowsWithoutEntry);

}  // namespace pomvella
