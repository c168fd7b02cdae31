#pragma once

#include "app/run/RunCommand.h"
#include "character/CharacterTable.h"

namespace pomvella {

// The conversion over a character table's pictures, for a run that was given
// a table file (a window started with one, pomvella-cli build --table).
Converter ConverterFor(CharacterTable table);

}  // namespace pomvella
