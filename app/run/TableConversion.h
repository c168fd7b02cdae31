#pragma once

#include "app/run/RunCommand.h"
#include "character/CharacterTable.h"

namespace pomvella {

// The conversion over a character table's pictures, for a run that was given
// a table file (a window started with one, pomvella-cli build --table); it
// names the rows whose entry the archive lacks.
Converter ConverterFor(CharacterTable table);

// The conversion over the built-in table, as without a table file: it names
// no row, so such a run behaves as the window always has.
Conversion ConvertWithBuiltInTable(const CharacterJob& job);
Converter BuiltInConverter();  // ConvertWithBuiltInTable

}  // namespace pomvella
