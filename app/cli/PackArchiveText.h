#pragma once

#include <string>
#include <string_view>

namespace pomvella::cli {

// An entry name for a line of text: bytes outside printable ASCII (0x20 to
// 0x7E) become \xHH with upper-case hex digits.
std::string PrintableEntryName(std::string_view name);

}  // namespace pomvella::cli
