// pomvella-cli sheet INDEX OUT.bmp [--table FILE]: a picture of what a
// character table does to the archive's textures, for people writing one.
#include <optional>
#include <ostream>

#include "app/cli/Command.h"
#include "app/cli/StandardStreams.h"
#include "app/run/RunCommand.h"
#include "archive/DataPath.h"
#include "base/Utf8Path.h"
#include "character/CharacterSheet.h"
#include "character/CharacterTable.h"
#include "imaging/BmpWriter.h"

namespace pomvella::cli {

int RunSheetCommand(const Invocation& invocation)
{
    std::vector<std::string> paths;
    std::optional<std::string> tableFile;
    for (std::size_t i = 0; i < invocation.arguments.size(); ++i) {
        const std::string& argument = invocation.arguments[i];
        if (argument == "--table" && i + 1 < invocation.arguments.size() && !tableFile)
            tableFile = invocation.arguments[++i];
        else if (argument.starts_with("--"))
            return UsageError(invocation);
        else
            paths.push_back(argument);
    }
    if (paths.size() != 2)
        return UsageError(invocation);
    const CharacterTable table =
        tableFile ? LoadCharacterTable(PathFromUtf8(*tableFile)) : BuiltInCharacterTable();
    const std::filesystem::path indexPath = PathFromUtf8(paths[0]);
    const std::optional<Picture> sheet = MakeCharacterSheet(indexPath, DataPathForIndex(indexPath), table);
    if (!sheet) {
        invocation.err << MessageTextOf(RunMessage::NotPackArchive).text << '\n';
        return kNotPackArchive;
    }
    WriteOutput(paths[1], EncodeBmp24(*sheet));
    return kDone;
}

}  // namespace pomvella::cli
