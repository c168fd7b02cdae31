// The POSIX half of base/Platform.h (the Windows half is base/PlatformWin32.cpp).
#if !defined(_WIN32)

#include "base/Platform.h"
#include "base/PlatformCleanup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace pomvella::platform {

namespace {

constexpr std::array<int, 3> kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

// Removes the registered temporary files, then lets the signal do what it
// would have done: the default action runs once the handler returns.
extern "C" void RemoveTemporariesAndDie(int signalNumber)
{
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.used)
            unlink(slot.path);
    }
    struct sigaction defaultAction { };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);  // blocked until the handler returns
}

}  // namespace

void InstallCleanupHandlers()
{
    static const bool installed = [] {
        for (const int signalNumber : kCleanupSignals) {
            struct sigaction current { };
            // A signal the caller chose to ignore (nohup) stays ignored.
            if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action { };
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

namespace {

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
    struct stat status { };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return OpenDescriptor(fd, "rb");
}

bool IsExistingNonRegular(const std::filesystem::path& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::FILE* OpenForWritingThrough(const std::filesystem::path& path)
{
    return OpenDescriptor(open(path.c_str(), O_WRONLY | O_CLOEXEC), "wb");
}

std::FILE* CreateUnnamedIn(const std::filesystem::path& folder)
{
#if defined(O_TMPFILE)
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
    const bool placed = linked && rename(linkName.c_str(), target.c_str()) == 0;
    if (linked && !placed)
        unlink(linkName.c_str());
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return placed;
}

std::error_code TryCreatingFileIn(const std::filesystem::path& folder, const std::filesystem::path&)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
#if defined(O_TMPFILE)
    const int fd = open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return {};
    }
    // EOPNOTSUPP: a file system without unnamed files; EISDIR: a kernel
    // without them. Any other answer is the folder's own.
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return {errno, std::generic_category()};
#endif
    // The kernel's own check (permission bits, access lists, read-only
    // mounts, immutable folders) with the rights a creation would use.
    if (faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return {errno, std::generic_category()};
    return {};
}

std::FILE* CreateNew(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

// A named file cannot be marked for removal by the system here; the signal
// handlers above remove it instead.
std::FILE* CreateTemporary(const std::filesystem::path& path) { return CreateNew(path); }

bool RenameTemporaryOver(std::FILE*, const std::filesystem::path& from, const std::filesystem::path& to)
{
    return RenameOver(from, to);
}

std::filesystem::path FullPathOnWindows(const std::filesystem::path& path) { return path; }

// A rename replaces a file whoever has it open.
bool CanBeReplaced(const std::filesystem::path&) { return true; }

std::filesystem::path PathOfUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool IsSystemLackOfRights(const std::error_code&) { return false; }

bool SeekTo(std::FILE* file, std::uint64_t position)
{
    if (position > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::optional<std::uint64_t> SizeOf(std::FILE* file)
{
    struct stat status { };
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
    return posix_spawn(&child, parts.front().c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

std::filesystem::path ExecutablePath()
{
#if defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(buffer.data(), error);
    return error ? std::filesystem::path(buffer.data()) : resolved;
#else
    std::error_code error;
    const auto resolved = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : resolved;
#endif
}

std::filesystem::path UserCacheFolder()
{
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base
    // directory rules say.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && std::filesystem::path(cache).is_absolute())
        return std::filesystem::path(cache) / "pomvella";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".cache" / "pomvella";
    return {};
}

}  // namespace pomvella::platform

#endif
