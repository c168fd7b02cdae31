#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one conversion between the tool's text (UTF-8) and paths. On Windows a
// path is UTF-16, and a path made from a plain std::string would read the
// ANSI code page instead; on other systems the bytes are kept as they are.
namespace pomvella {

std::filesystem::path PathFromUtf8(std::string_view text);

std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace pomvella
