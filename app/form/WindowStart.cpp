#include "app/form/WindowStart.h"

#include <new>

#include "app/form/ApplicationTitle.h"
#include "app/run/TableConversion.h"
#include "base/Error.h"
#include "base/Utf8Path.h"

namespace pomvella {

WindowStart StartWindow(const std::optional<std::filesystem::path>& tableFile)
{
    if (!tableFile)
        return WindowStart{BuiltInConverter(), kApplicationTitle, std::nullopt};
    try {
        CharacterTable table = LoadCharacterTable(*tableFile);
        const std::string shownName = table.name.empty() ? Utf8FromPath(tableFile->filename()) : table.name;
        return WindowStart{ConverterFor(std::move(table)), std::string(kApplicationTitle) + " — " + shownName,
                           tableFile};
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
}

}  // namespace pomvella
