#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/run/RunCommand.h"
#include "character/CharacterTable.h"

namespace pomvella {

// The character table a window program was started with (its one argument;
// on Windows, a file dropped on the program), and what the title shows of it.
struct WindowTable {
    std::filesystem::path file;
    CharacterTable table;
    std::string shownName;  // the table's name, or else the file's name
};

// Reads and checks the table file; raises pomvella::Error (memory running
// out included) with the text the error box shows.
WindowTable LoadWindowTable(const std::filesystem::path& file);

// "TITLE — NAME": the window's title, which says which character a run makes.
std::string TitleWithTable(std::string_view title, const WindowTable& table);

// The conversion over the table's pictures; it names the rows whose entry
// the archive lacks.
Converter ConverterFor(CharacterTable table);

// The conversion over the built-in table, as without a table file.
Converter BuiltInConverter();

}  // namespace pomvella
