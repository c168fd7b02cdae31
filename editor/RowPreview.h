#pragma once

#include <optional>

#include "character/CharacterTable.h"
#include "imaging/Picture.h"

namespace pomvella {

// A row's output as the build makes it, by the build's own steps.
struct RowPreview {
    Picture finished;                // Bgr24: the crop scaled, filled: what a BMP output holds
    std::optional<Picture> reduced;  // the character file's picture: Indexed8, its palette and indices
    // What the output view draws: the reduced colours for the character file.
    Picture Shown() const;
};

// The preview of row over its source picture (Bgr24 or Indexed8, as decoded).
// Nothing when the row's crop, size or fill breaks a rule, so that no
// picture is made of numbers the build would never take.
std::optional<RowPreview> MakeRowPreview(const Picture& source, const TableRow& row);

}  // namespace pomvella
