/*
 * Builds the window's start: without a table file, the built-in converter and the plain title;
 * with one, the loaded table, checked for its row pictures, becomes the converter, and the title
 * gains the table's name or, when that is empty, the file's name.
 */
#include "app/form/WindowStart.h"

#include <new>

#include "app/form/ApplicationTitle.h"
#include "app/run/TableConversion.h"
#include "base/Error.h"
#include "base/Utf8Path.h"
#include "character/BuildCharacterFiles.h"
#include "character/RowPicture.h"

namespace pomvella {

WindowStart StartWindow(const std::optional<std::filesystem::path>& tableFile)
{
    if (!tableFile)
        return WindowStart{BuiltInConverter(), kApplicationTitle, std::nullopt};
    try {
        CharacterTable table = LoadCharacterTable(*tableFile);
        CheckRowPictures(table);
        const std::string shownName = table.name.empty() ? Utf8FromPath(tableFile->filename()) : table.name;
        const bool needsArchive = table.HasEntryRows();
        return WindowStart{ConverterFor(std::move(table)), std::string(kApplicationTitle) + " — " + shownName,
                           tableFile, needsArchive};
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
}

}  // namespace pomvella
