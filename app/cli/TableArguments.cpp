/*
 * Splits a command's arguments into paths, at most one table file and the allowed flags, in any
 * order.
 */
#include "app/cli/TableArguments.h"

#include <algorithm>

namespace pomvella::cli {

bool TableArguments::Has(std::string_view flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<TableArguments> ParseTableArguments(const Invocation& invocation,
                                                  std::initializer_list<std::string_view> allowedFlags)
{
    TableArguments parsed;
    const std::vector<std::string>& arguments = invocation.arguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A --table that comes last or a second time is not taken here; it falls through, and
        // because it starts with "--" the whole parse fails.
        if (argument == "--table" && i + 1 < arguments.size() && !parsed.tableFile)
            parsed.tableFile = arguments[++i];
        else if (std::find(allowedFlags.begin(), allowedFlags.end(), argument) != allowedFlags.end())
            parsed.flags.push_back(argument);
        else if (argument.starts_with("--"))
            return std::nullopt;
        else
            parsed.paths.push_back(argument);
    }
    return parsed;
}

}  // namespace pomvella::cli
