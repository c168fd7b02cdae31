#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

// The only calls that differ between Windows, Linux and macOS. Everything
// else in the tool uses the C++ standard library alone.
namespace pomvella::platform {

// Opens an existing regular file for binary reading; nullptr if it cannot or
// if path names anything else (a folder, a FIFO, a device). The open never
// blocks: a FIFO without a writer is refused at once.
std::FILE* OpenForReading(const std::filesystem::path& path);

// True when path names an existing folder, device, FIFO or socket: such a
// target is written through, never replaced by a new file.
bool IsExistingNonRegular(const std::filesystem::path& path);

// Opens an existing non-regular target for binary writing, as it is.
std::FILE* OpenForWritingThrough(const std::filesystem::path& path);

// A file in folder that has no name until LinkUnnamedOver gives it one
// (Linux O_TMPFILE), so that nothing is left if the process dies first;
// nullptr where the system or the file system has none.
std::FILE* CreateUnnamedIn(const std::filesystem::path& folder);

// Gives the unnamed file the name target, replacing what target held, in one
// step that SIGINT, SIGTERM and SIGHUP cannot interrupt. linkName is a free
// name in the same folder used on the way.
bool LinkUnnamedOver(std::FILE* file, const std::filesystem::path& linkName, const std::filesystem::path& target);

// While registered, path is removed when SIGINT, SIGTERM or SIGHUP (Windows:
// a console close or interrupt) ends the process; the process then dies of
// that signal as it would have. Returns false when no slot is free.
bool RemoveOnSignal(const std::filesystem::path& path);
void KeepOnSignal(const std::filesystem::path& path);

// Creates a file that must not exist yet, for binary writing; nullptr if it cannot.
std::FILE* CreateNew(const std::filesystem::path& path);

// 64-bit seek from the start of the file and 64-bit size of an open file.
bool SeekTo(std::FILE* file, std::uint64_t position);
std::optional<std::uint64_t> SizeOf(std::FILE* file);

// Pushes written data to the disk before a rename makes it visible.
bool FlushToDisk(std::FILE* file);

// The full path of the running program.
std::filesystem::path ExecutablePath();

// Starts program with arguments and does not wait for it. False when it
// could not be started.
bool StartDetached(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments);

}  // namespace pomvella::platform
