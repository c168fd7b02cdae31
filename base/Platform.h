#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The only calls that differ between Windows, Linux and macOS. Everything
// else in the tool uses the C++ standard library alone.
namespace pomvella::platform {

#if defined(_WIN32)
inline constexpr bool kSystemIsWindows = true;
#else
inline constexpr bool kSystemIsWindows = false;
#endif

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

// Tries to make a new file in folder without leaving one that a kill could
// leave behind: Linux an unnamed file (O_TMPFILE), and where the file system
// refuses those the kernel's access check of the folder, which makes nothing;
// Windows folder / trialName, marked for deletion from its creation, so that
// the system removes it when its handle closes, even when the process is
// killed. Empty on success, else the reason (generic codes as errno has them).
std::error_code TryCreatingFileIn(const std::filesystem::path& folder, const std::filesystem::path& trialName);

// Creates a file that must not exist yet, for binary writing; nullptr (and
// errno set, EEXIST for an existing file, EACCES for lack of rights) if it cannot.
std::FILE* CreateNew(const std::filesystem::path& path);

// CreateNew for a temporary file that RenameTemporaryOver puts in place. On
// Windows the file is marked for deletion from its creation, so that the
// system removes it when its last handle closes, even when the process is
// killed; elsewhere it is a plain new file.
std::FILE* CreateTemporary(const std::filesystem::path& path);

// Renames the temporary file from (still open as file) to to, replacing an
// existing file to; on Windows the deletion mark is cleared as it is renamed
// (and set again if the rename fails), with POSIX rename semantics where the
// system has them. A rename refused for a moment because another process has
// the target open (a sharing violation, access denied) is retried for a
// bounded time.
bool RenameTemporaryOver(std::FILE* file, const std::filesystem::path& from, const std::filesystem::path& to);

// False when the existing file path is held open by another process so that
// it cannot be replaced (Windows: opened without FILE_SHARE_DELETE); a hold
// that ends within the bounded time of RenameTemporaryOver does not count.
// True for a missing file and always on systems where an open file can be
// replaced.
bool CanBeReplaced(const std::filesystem::path& path);

// Renames from to to in one step, replacing an existing file to, with the
// rename itself on the disk before it returns where the system allows.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The conversion behind base/Utf8Path.h. Windows: through the system's
// converter to UTF-16, so that a malformed sequence becomes U+FFFD instead of
// an exception and any text still names some file. Elsewhere: the bytes as
// they are.
std::filesystem::path PathOfUtf8(std::string_view text);
std::string Utf8OfPath(const std::filesystem::path& path);

// True for the system's own codes for a lack of rights that a library may
// pass on unmapped (Windows: ERROR_ACCESS_DENIED, ERROR_PRIVILEGE_NOT_HELD);
// the portable codes are the caller's to test.
bool IsSystemLackOfRights(const std::error_code& error);

// 64-bit seek from the start of the file and 64-bit size of an open file.
bool SeekTo(std::FILE* file, std::uint64_t position);
std::optional<std::uint64_t> SizeOf(std::FILE* file);

// Pushes written data to the disk before a rename makes it visible.
bool FlushToDisk(std::FILE* file);

// Windows: the full path of path (GetFullPathNameW), so that a drive-relative
// path ("Z:Ruvelle.exe") or a relative one keeps naming the same file when a
// drive's current folder changes; path as it is if it has none. Elsewhere
// path as it is: a relative path there depends on the one current folder.
std::filesystem::path FullPathOnWindows(const std::filesystem::path& path);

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

#if defined(_WIN32)
// UTF-8 and UTF-16 text: a malformed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// One argument of a command line, quoted so that the C runtime's parsing (and
// CommandLineToArgvW) gives it back unchanged: spaces, quotes, backslashes.
std::wstring QuotedArgument(std::wstring_view argument);

// The arguments of wmain after the program's name, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// While it lives: standard input, output and error in binary mode (no "\r\n"
// rewriting), and std::cout and std::cerr, when they go to a console, shown
// there as text (UTF-16 through the console's own calls); to a file or a
// pipe they write UTF-8 bytes.
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

private:
    struct Consoles;
    std::unique_ptr<Consoles> consoles_;
    unsigned int consoleCodePage_ = 0;
};
#endif

}  // namespace pomvella::platform
