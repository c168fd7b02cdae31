/*
 * Wraps the system calls the tool needs, in one version for Windows and one for POSIX systems.
 * These cover opening, creating and sizing files with 64-bit offsets, flushing to disk, starting a
 * detached process and finding the program's path. A fixed table of temporary-file paths is shared
 * with the signal or console handlers, which delete whatever is registered when the run is
 * interrupted. RemoveOnSignal fills a slot and KeepOnSignal clears it. On Linux a file can also be
 * made without a name and linked over its target later.
 */
#include "base/Platform.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

// posix_spawn is handed this process's own environment for the child.
extern char** environ;
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif
#endif

namespace pomvella::platform {
namespace {

// The temporary files that a signal must remove. A signal handler can reach
// nothing but static storage, so this is the one piece of process-wide state:
// slots are filled and cleared outside the handler, which only reads them.
constexpr std::size_t kCleanupSlots = 8;
// A path this long or longer is not registered, since each slot holds a zero-terminated copy.
constexpr std::size_t kCleanupPathLength = 4096;
struct CleanupSlot {
    volatile std::sig_atomic_t used = 0;
    std::filesystem::path::value_type path[kCleanupPathLength] = {};
};
std::array<CleanupSlot, kCleanupSlots> cleanupSlots;

void InstallCleanupHandlers();

// Copies the path into the first free slot and installs the handlers on first use. It returns
// false when the path is too long or all eight slots are taken, and a signal then leaves that file
// behind.
bool RegisterCleanup(const std::filesystem::path& path)
{
    const auto& native = path.native();
    if (native.size() >= kCleanupPathLength)
        return false;
    InstallCleanupHandlers();
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used)
            continue;
        std::copy(native.begin(), native.end(), slot.path);
        slot.path[native.size()] = 0;
        // Orders the path writes before the flag, so a handler that sees used set reads a whole
        // path.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot.used = 1;
        return true;
    }
    return false;
}

// Clears every slot holding this exact path, duplicates included.
void UnregisterCleanup(const std::filesystem::path& path)
{
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used && path.native() == slot.path)
            slot.used = 0;
    }
}

}  // namespace

bool RemoveOnSignal(const std::filesystem::path& path) { return RegisterCleanup(path); }

void KeepOnSignal(const std::filesystem::path& path) { UnregisterCleanup(path); }

#if defined(_WIN32)

namespace {

// A console interrupt or close ends the process after this returns FALSE.
BOOL WINAPI RemoveTemporariesOnClose(DWORD)
{
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used)
            DeleteFileW(slot.path);
    }
    return FALSE;
}

void InstallCleanupHandlers()
{
    // The static runs the registration once per process; if it fails, only the cleanup is lost.
    static const bool installed = SetConsoleCtrlHandler(&RemoveTemporariesOnClose, TRUE) != 0;
    (void)installed;
}

}  // namespace

bool IsExistingNonRegular(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // True only for something that exists and is not a regular file, such as a folder; an error
    // gives false.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::FILE* OpenForWritingThrough(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"wb"); }

// Windows has no file without a name: the named temporary file and the
// console handler above stand in.
std::FILE* CreateUnnamedIn(const std::filesystem::path&) { return nullptr; }

bool LinkUnnamedOver(std::FILE*, const std::filesystem::path&, const std::filesystem::path&) { return false; }

std::FILE* OpenForReading(const std::filesystem::path& path)
{
    std::error_code error;
    // A folder or device is refused before it is opened.
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    return _wfopen(path.c_str(), L"rb");
}

// "x" makes the open fail when the file already exists, so nothing is overwritten.
std::FILE* CreateNew(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"wbx"); }

bool SeekTo(std::FILE* file, std::uint64_t position)
{
    // Positions above INT64_MAX would turn negative as a signed offset, so they fail instead.
    return position <= static_cast<std::uint64_t>(INT64_MAX) &&
           _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> SizeOf(std::FILE* file)
{
    const __int64 size = _filelengthi64(_fileno(file));
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// fflush hands the C buffer to the system, then _commit writes it to disk; both must succeed.
bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool StartDetached(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments)
{
    // Each part is quoted so that a path with spaces stays one argument.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    for (const auto& argument : arguments)
        commandLine += L" \"" + argument.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS gives the child no console, and FALSE stops it inheriting handles.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return false;
    // The child is never waited on, so both handles are closed at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::filesystem::path ExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A length equal to the buffer size means the path was cut short: 260 doubles to 520, then
        // 1040, until it fits.
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

#else

namespace {

constexpr std::array<int, 3> kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

// Removes the registered temporary files, then lets the signal do what it
// would have done: the default action runs once the handler returns.
extern "C" void RemoveTemporariesAndDie(int signalNumber)
{
    // Only async-signal-safe calls follow: unlink, sigaction and raise.
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used)
            unlink(slot.path);
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);  // blocked until the handler returns
}

void InstallCleanupHandlers()
{
    // Runs once per process; each handler masks all three signals, so a second one cannot
    // interrupt the cleanup.
    static const bool installed = [] {
        for (const int signalNumber : kCleanupSignals) {
            struct sigaction current {};
            // A signal the caller chose to ignore (nohup) stays ignored.
            if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = &RemoveTemporariesAndDie;
            sigemptyset(&action.sa_mask);
            for (const int other : kCleanupSignals)
                sigaddset(&action.sa_mask, other);
            sigaction(signalNumber, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// Closes the descriptor when fdopen fails so it never leaks; the negative result of a failed open
// comes back as nullptr.
std::FILE* OpenDescriptor(int fd, const char* mode)
{
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr)
        close(fd);
    return file;
}

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    // Blocking mode is restored only after fstat has shown a regular file.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return OpenDescriptor(fd, "rb");
}

bool IsExistingNonRegular(const std::filesystem::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::FILE* OpenForWritingThrough(const std::filesystem::path& path)
{
    // No O_CREAT or O_TRUNC: only an existing file opens, and its contents are kept.
    return OpenDescriptor(open(path.c_str(), O_WRONLY | O_CLOEXEC), "wb");
}

std::FILE* CreateUnnamedIn(const std::filesystem::path& folder)
{
#if defined(O_TMPFILE)
    // O_TMPFILE takes the folder the file will live in, so an empty folder means the current one.
    // The file has no name until LinkUnnamedOver gives it one.
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    return OpenDescriptor(open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666), "wb");
#else
    (void)folder;
    return nullptr;
#endif
}

bool LinkUnnamedOver(std::FILE* file, const std::filesystem::path& linkName, const std::filesystem::path& target)
{
    // Between the link and the rename the file has a name: the signals that
    // would clean up wait until it has its final one.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (const int signalNumber : kCleanupSignals)
        sigaddset(&blocked, signalNumber);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    const int fd = fileno(file);
    bool linked = false;
#if defined(AT_EMPTY_PATH)
    linked = linkat(fd, "", AT_FDCWD, linkName.c_str(), AT_EMPTY_PATH) == 0;
#endif
    if (!linked) {
        // Without CAP_DAC_READ_SEARCH the empty path is refused; /proc is not.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, linkName.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // rename replaces target in one step, so target holds either the old file or the whole new
    // one.
    const bool placed = linked && rename(linkName.c_str(), target.c_str()) == 0;
    // After a failed rename, the extra name is removed so no stray file stays under linkName.
    if (linked && !placed)
        unlink(linkName.c_str());
    // Restores the caller's mask, releasing any cleanup signal that arrived in the meantime.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return placed;
}

std::FILE* CreateNew(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool SeekTo(std::FILE* file, std::uint64_t position)
{
    if (position > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> SizeOf(std::FILE* file)
{
    struct stat status {};
    // A negative st_size cannot be an unsigned size, so it counts as a failure.
    if (fstat(fileno(file), &status) != 0 || status.st_size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool StartDetached(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments)
{
    std::vector<std::string> parts{program.string()};
    for (const auto& argument : arguments)
        parts.push_back(argument.string());
    std::vector<char*> argv;
    for (auto& part : parts)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn searches no PATH, so program must be a path that works as it stands.
    return posix_spawn(&child, parts.front().c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

std::filesystem::path ExecutablePath()
{
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // The first call, with size 0, fails but reports the length needed; one byte more holds the
    // terminator.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(buffer.data(), error);
    // weakly_canonical resolves links; if it fails, the path as reported is used.
    return error ? std::filesystem::path(buffer.data()) : resolved;
#else
    std::error_code error;
    // /proc/self/exe links to the running program; without it the result is empty.
    const auto resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : resolved;
#endif
}

#endif

}  // namespace pomvella::platform
