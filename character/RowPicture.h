#pragma once

#include "character/CharacterTable.h"
#include "imaging/Picture.h"

namespace pomvella {

// The steps of one table row, shared by the run and the character sheet so
// that the sheet shows what the run makes.

// The row's crop rectangle out of the texture (Bgr24, the rectangle's size);
// pixels outside the texture arrive black.
Picture CropPicture(const Picture& texture, const TableRow& row);

// The crop scaled to the row's size, its black background flood-filled lime
// from the seeds in order and the extra rectangle painted: what the output
// file holds (before the character file's colour reduction).
Picture FinishedPicture(const Picture& crop, const TableRow& row);

}  // namespace pomvella
