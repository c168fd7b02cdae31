// pomvella-cli sheet [INDEX] OUT.bmp [--table FILE]: a picture of what a
// character table does to the archive's textures and its picture files, for
// people writing one. A table of picture files alone needs no INDEX.
#include <optional>
#include <ostream>

#include "app/cli/Command.h"
#include "app/cli/StandardStreams.h"
#include "app/cli/TableArguments.h"
#include "app/run/RunCommand.h"
#include "archive/DataPath.h"
#include "base/Utf8Path.h"
#include "character/CharacterSheet.h"
#include "character/CharacterTable.h"
#include "imaging/BmpWriter.h"

namespace pomvella::cli {

int RunSheetCommand(const Invocation& invocation)
{
    const std::optional<TableArguments> arguments = ParseTableArguments(invocation, {});
    if (!arguments || arguments->paths.empty() || arguments->paths.size() > 2)
        return UsageError(invocation);
    const std::vector<std::string>& paths = arguments->paths;
    const CharacterTable table =
        arguments->tableFile ? LoadCharacterTable(PathFromUtf8(*arguments->tableFile)) : BuiltInCharacterTable();
    if (table.HasEntryRows() && paths.size() != 2)
        return UsageError(invocation);
    const std::filesystem::path indexPath = paths.size() == 2 ? PathFromUtf8(paths[0]) : std::filesystem::path();
    const std::optional<Picture> sheet = MakeCharacterSheet(indexPath, DataPathForIndex(indexPath), table);
    if (!sheet) {
        invocation.err << MessageTextOf(RunMessage::NotPackArchive).text << '\n';
        return kNotPackArchive;
    }
    WriteOutput(paths.back(), EncodeBmp24(*sheet));
    return kDone;
}

}  // namespace pomvella::cli
