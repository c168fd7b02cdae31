#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

// The only calls that differ between Windows, Linux and macOS. Everything
// else in the tool uses the C++ standard library alone.
namespace pomvella::platform {

#if defined(_WIN32)
inline constexpr bool kSystemIsWindows = true;
#else
inline constexpr bool kSystemIsWindows = false;
#endif

// Opens an existing file (not a folder) for binary reading; nullptr if it cannot.
std::FILE* OpenForReading(const std::filesystem::path& path);

// Creates a file that must not exist yet, for binary writing; nullptr if it cannot.
std::FILE* CreateNew(const std::filesystem::path& path);

// 64-bit seek from the start of the file and 64-bit size of an open file.
bool SeekTo(std::FILE* file, std::uint64_t position);
std::optional<std::uint64_t> SizeOf(std::FILE* file);

// Pushes written data to the disk before a rename makes it visible.
bool FlushToDisk(std::FILE* file);

// The full path of the running program.
std::filesystem::path ExecutablePath();

// The user's folder for files that can be made again at will, with the
// program's own folder in it: $XDG_CACHE_HOME/pomvella when that variable
// holds an absolute path, else $HOME/.cache/pomvella; on Windows
// %LOCALAPPDATA%\Pomvella. Empty when the environment names none. Not made here.
std::filesystem::path UserCacheFolder();

// Starts program with arguments and does not wait for it. False when it
// could not be started.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments);

// The first program called name in the folders of the PATH variable (on
// Windows also name + ".exe"), or an empty path when there is none. Only a
// file the user may run counts.
std::filesystem::path FindOnPath(const std::filesystem::path& name);

}  // namespace pomvella::platform
