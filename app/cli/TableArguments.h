#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Command.h"

namespace pomvella::cli {

// The arguments of a command that takes paths, an optional "--table FILE" and
// some flags, in any order.
struct TableArguments {
    std::vector<std::string> paths;
    std::optional<std::string> tableFile;
    std::vector<std::string> flags;  // those of the allowed flags given

    bool Has(std::string_view flag) const;
};

// Nothing for an option not allowed, a --table without its file or a second
// --table: the caller answers with its usage.
std::optional<TableArguments> ParseTableArguments(const Invocation& invocation,
                                                  std::initializer_list<std::string_view> allowedFlags);

}  // namespace pomvella::cli
