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
        loaded.shownName = loaded.table.name.empty() ? Utf8FromPath(file.filename()) : loaded.table.name;
        return loaded;
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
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
        return BuildCharacterFiles(job);
    };
}

}  // namespace pomvella
