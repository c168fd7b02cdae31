#pragma once

#include <filesystem>
#include <optional>

#include "character/CharacterTable.h"
#include "imaging/Picture.h"

namespace pomvella {

// Colours of the character sheet's marks.
namespace sheet_colours {
inline constexpr Rgb kBackground{48, 48, 48};
inline constexpr Rgb kOutsideTexture{96, 96, 96};  // the crop reaches past the texture here
inline constexpr Rgb kCropOutline{255, 255, 0};
inline constexpr Rgb kSeedMark{255, 0, 255};
inline constexpr Rgb kText{255, 255, 255};
inline constexpr Rgb kMissingText{255, 128, 0};
}  // namespace sheet_colours

// A picture for people who write a table: for each row, in table order, a
// label (output, entry or file, crop, size), the texture or picture file
// (composed onto the row's background) with the crop rectangle
// outlined just outside it and, beside it, the finished picture at twice its
// size with each seed marked by a cross centred on it and its number. A row
// whose entry the archive lacks gets a note instead. Large textures and
// pictures are shown reduced by a whole factor. Reads the archive like the
// run (the last record of a name counts); nothing when the index is not a
// pack archive. A table of picture files alone does not open the archive.
// A sheet of more than 64 Mi pixels raises the memory error.
std::optional<Picture> MakeCharacterSheet(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath,
                                          const CharacterTable& table);

}  // namespace pomvella
