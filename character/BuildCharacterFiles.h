#pragma once

#include <span>

#include "character/CharacterJob.h"
#include "character/WantedEntry.h"

namespace pomvella {

enum BuildResult : int {
    kBuildDone = 0,
    kBuildNotPackArchive = 1,
};

// Walks the archive and writes the character set; returns kBuildDone or
// kBuildNotPackArchive and raises pomvella::Error on any other failure.
int BuildCharacterFiles(const CharacterJob& job);

// The same walk for the entries of another table in place of the game's
// (WantedEntries()). The fuzz harness gives one of small pictures, so that an
// input costs a fraction of a millisecond rather than four full-size
// conversions, and the walk, not the pixel arithmetic, gets the time. (A name
// of its own: the front ends take BuildCharacterFiles by address.)
int BuildCharacterFilesFor(const CharacterJob& job, std::span<const WantedEntry> wanted);

}  // namespace pomvella
