/*
 * Loads the table file a window was started with, names it for the title and builds the converters
 * for a run with or without that table.
 */
#include "app/run/WindowTable.h"

#include <new>

#include "base/Error.h"
#include "base/Utf8Path.h"
#include "character/BuildCharacterFiles.h"

namespace pomvella {

WindowTable LoadWindowTable(const std::filesystem::path& file)
{
    try {
        WindowTable loaded{file, LoadCharacterTable(file), {}};
        // An unnamed table is shown by its file name, converted to UTF-8.
        loaded.shownName = loaded.table.name.empty() ? Utf8FromPath(file.filename()) : loaded.table.name;
        return loaded;
    } catch (const std::bad_alloc&) {
        // Running out of memory while loading becomes one of the tool's own errors, so the error
        // box shows its text.
        throw MemoryStreamFullError();
    }
}

std::string TitleWithTable(std::string_view title, const WindowTable& table)
{
    return std::string(title) + " — " + table.shownName;
}

Converter ConverterFor(CharacterTable table)
{
    return [table = std::move(table)](CharacterJob job) {
        job.table = table;
        Conversion conversion;
        conversion.result = BuildCharacterFiles(job, conversion.rowsWithoutEntry);
        conversion.noRowMade = conversion.rowsWithoutEntry.size() == table.rows.size();
        return conversion;
    };
}

Converter BuiltInConverter()
{
    return [](const CharacterJob& job) { return Conversion{BuildCharacterFiles(job), {}, false}; };
}

}  // namespace pomvella
