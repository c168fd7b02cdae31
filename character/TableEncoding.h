#pragma once

#include <filesystem>
#include <string_view>

namespace pomvella {

// A table file is UTF-8 text. Notepad of old saves Shift-JIS or UTF-16 unless
// told otherwise; the parser would only speak of an invalid byte sequence, so
// this says what to do instead: a UTF-16 byte-order mark (either order) at
// once, any other byte that is not UTF-8 with its line and column. Raises
// pomvella::Error; file is only named in the message.
void CheckTableEncoding(std::string_view text, const std::filesystem::path& file);

}  // namespace pomvella
