/*
 * Turns the window's UTF-8 text into paths, takes a path's folder and tests for a regular file.
 */
#include "app/run/PathRules.h"

#include <system_error>

#include "base/Platform.h"
#include "base/Utf8Path.h"

namespace pomvella {

std::filesystem::path PathFromText(std::string_view text) { return PathFromUtf8(text); }

std::filesystem::path RunPathFromText(std::string_view text) { return platform::FullPathOnWindows(PathFromText(text)); }

std::filesystem::path FolderOf(const std::filesystem::path& path) { return path.parent_path(); }

bool FileExists(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace pomvella
