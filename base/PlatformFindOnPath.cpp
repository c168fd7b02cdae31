// The search of the program path, written once for both systems: only the
// list separator, the characters of the variable and what counts as a program
// differ.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/Platform.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace pomvella::platform {

namespace {

#if defined(_WIN32)
using PathChar = wchar_t;
constexpr PathChar kPathListSeparator = L';';
const PathChar* PathVariable() { return _wgetenv(L"PATH"); }
bool IsProgram(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}
#else
using PathChar = char;
constexpr PathChar kPathListSeparator = ':';
const PathChar* PathVariable() { return std::getenv("PATH"); }
bool IsProgram(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}
#endif

}  // namespace

std::filesystem::path FindOnPath(const std::filesystem::path& name)
{
    const PathChar* variable = PathVariable();
    if (variable == nullptr)
        return {};
    std::basic_string_view<PathChar> rest(variable);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(kPathListSeparator), rest.size());
        // An empty entry would mean the current folder: never searched.
        if (end > 0) {
            const std::filesystem::path folder(rest.substr(0, end));
            if (IsProgram(folder / name))
                return folder / name;
            if (kSystemIsWindows && IsProgram(folder / (name.native() + std::filesystem::path(".exe").native())))
                return folder / (name.native() + std::filesystem::path(".exe").native());
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return {};
}

}  // namespace pomvella::platform
