// pomvella-cli table: prints the built-in character table as a table file,
// the starting point for a table of another character.
#include <ostream>

#include "app/cli/Command.h"
#include "character/CharacterTable.h"

namespace pomvella::cli {

int RunTableCommand(const Invocation& invocation)
{
    if (!invocation.arguments.empty())
        return UsageError(invocation);
    invocation.out << FormatCharacterTable(BuiltInCharacterTable());
    return kDone;
}

}  // namespace pomvella::cli
