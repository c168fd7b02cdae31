#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/run/RunCommand.h"

namespace pomvella {

// What a window opens with, whichever toolkit draws it.
struct WindowStart {
    Converter convert;
    std::string title;  // UTF-8
    // The table file the window was started with, which a run started again
    // (as administrator) is handed on.
    std::optional<std::filesystem::path> tableFile;
    // False for a table of picture files alone: the run skips the archive's checks.
    bool needsArchive = true;
};

// The start for the window program's one argument: none gives the built-in
// character and the plain title; a table file gives its pictures and a title
// ending in " — " and the table's name (or else the file's name). A table
// that does not load raises pomvella::Error (memory running out included)
// with the text the error box shows, and the program ends without a window.
WindowStart StartWindow(const std::optional<std::filesystem::path>& tableFile);

}  // namespace pomvella
