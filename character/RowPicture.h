#pragma once

#include "character/CharacterTable.h"
#include "imaging/Picture.h"

namespace pomvella {

// The steps of one table row, shared by the run and the character sheet so
// that the sheet shows what the run makes.

// A file row's picture: its file read and composed onto the row's background
// (24 bits, Bgr24). Raises the picture file's errors, naming the file.
Picture ReadRowPicture(const CharacterTable& table, const TableRow& row);

// Reads every file row's picture, raising the first one's error: what a run
// checks before it changes anything.
void CheckRowPictures(const CharacterTable& table);

// The rectangle a row takes out of a picture of this size: its crop, or the
// whole picture for a file row without one.
Rect CropRectOf(const TableRow& row, int width, int height);

// The row's crop out of the texture or picture (Bgr24, the rectangle's size);
// pixels outside the picture arrive black for an entry row and in the row's
// background colour for a file row.
Picture CropPicture(const Picture& texture, const TableRow& row);

// The crop scaled to the row's size, its background colour flood-filled lime
// from the seeds in order and the extra rectangle painted: what the output
// file holds (before the character file's colour reduction).
Picture FinishedPicture(const Picture& crop, const TableRow& row);

}  // namespace pomvella
