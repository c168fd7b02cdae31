// The Windows half of base/Platform.h: wide-character calls throughout, so
// that paths of any characters work whatever the ANSI code page is.
#if defined(_WIN32)

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <memory>
#include <streambuf>
#include <vector>
#include <windows.h>

#include "base/Platform.h"
#include "base/PlatformCleanup.h"

namespace pomvella::platform {
namespace {

// The full path with the "\\?\" prefix, which lifts the MAX_PATH limit but
// also turns off the system's clean-up of the name, so the full path is made
// first. The rename by handle takes its new name in this form.
std::wstring FullSystemPath(const std::filesystem::path& path)
{
    const std::wstring& text = path.native();
    if (text.starts_with(L"\\\\?\\"))
        return text;
    const std::wstring full = FullPathOnWindows(path).native();
    if (!std::filesystem::path(full).is_absolute())
        return text;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// A path that the wide calls take at any length: a short one as it is, a
// long one in its full "\\?\" form.
std::wstring SystemPath(const std::filesystem::path& path)
{
    if (path.native().size() < MAX_PATH - 12)
        return path.native();
    return FullSystemPath(path);
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

// Hands a system handle to the C runtime as a stream; closes it on failure.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (file == nullptr)
        _close(descriptor);
    return file;
}

}  // namespace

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

}  // namespace

void InstallCleanupHandlers()
{
    static const bool installed = SetConsoleCtrlHandler(&RemoveTemporariesOnClose, TRUE) != 0;
    (void)installed;
}

bool IsExistingNonRegular(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::FILE* OpenForWritingThrough(const std::filesystem::path& path)
{
    const HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return StreamOf(handle, 0, "wb");
}

// Windows has no file without a name: the named temporary file and the
// console handler above stand in.
std::FILE* CreateUnnamedIn(const std::filesystem::path&) { return nullptr; }

bool LinkUnnamedOver(std::FILE*, const std::filesystem::path&, const std::filesystem::path&) { return false; }

std::FILE* OpenForReading(const std::filesystem::path& path)
{
    // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so only a
    // file gets through; other programs may go on reading and writing it.
    const HANDLE handle =
        CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    return StreamOf(handle, _O_RDONLY, "rb");
}

std::FILE* CreateNew(const std::filesystem::path& path)
{
    // CREATE_NEW fails on an existing file in the system itself; the C
    // runtime's "x" mode is not honoured everywhere.
    const HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    return StreamOf(handle, 0, "wb");
}

std::error_code TryCreatingFileIn(const std::filesystem::path& folder, const std::filesystem::path& trialName)
{
    // FILE_FLAG_DELETE_ON_CLOSE is part of the creation itself: no moment
    // exists in which the file is there without the mark.
    const HANDLE handle =
        CreateFileW(SystemPath(folder / trialName).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {ErrnoOf(GetLastError()), std::generic_category()};
    CloseHandle(handle);
    return {};
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

namespace {

// Virus scanners, indexers and another run of the tool open a file for a
// few milliseconds; a running program that has it open holds it for good.
// A refusal is tried again for this long before it counts.
constexpr ULONGLONG kMomentaryHoldMilliseconds = 3000;

// Calls attempt until it succeeds, fails for another reason than a hold, or
// the time is up; the last error is attempt's.
template <typename Attempt> bool RetryWhileHeld(Attempt attempt, bool accessDeniedIsHold)
{
    const ULONGLONG start = GetTickCount64();
    DWORD pause = 2;
    for (;;) {
        if (attempt())
            return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (accessDeniedIsHold && error == ERROR_ACCESS_DENIED);
        if (!held || GetTickCount64() - start >= kMomentaryHoldMilliseconds) {
            SetLastError(error);
            return false;
        }
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 100);
    }
}

bool MarkForDeletion(HANDLE handle, bool deleteOnClose)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Windows 10 (1607) names, which the headers give only to programs that
// require that version; older systems refuse the class, and the caller
// falls back.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;

// Renames the open file with POSIX semantics where the system has them (the
// old file goes even while another process reads it with delete sharing);
// MoveFileExW on systems without FileRenameInfoEx.
bool RenameOpenFile(HANDLE handle, const std::wstring& source, const std::wstring& target)
{
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // Flags shares its place with the older ReplaceIfExists.
    const DWORD flags = kRenamePosixSemantics | kRenameReplaceIfExists;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, target.data(), nameBytes);
    if (SetFileInformationByHandle(handle, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
        error != ERROR_CALL_NOT_IMPLEMENTED) {
        SetLastError(error);
        return false;
    }
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

std::FILE* CreateTemporary(const std::filesystem::path& path)
{
    // Delete sharing lets MoveFileExW open it for the rename on systems
    // without renames by handle.
    const HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                      FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    // A file system that refuses the mark still gets a working temporary
    // file; the console handler and the caller remove it then.
    MarkForDeletion(handle, true);
    return StreamOf(handle, 0, "wb");
}

bool RenameTemporaryOver(std::FILE* file, const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (std::fflush(file) != 0)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const std::wstring source = FullSystemPath(from);
    const std::wstring target = FullSystemPath(to);
    return RetryWhileHeld(
        [&] {
            MarkForDeletion(handle, false);
            if (RenameOpenFile(handle, source, target))
                return true;
            const DWORD error = GetLastError();
            MarkForDeletion(handle, true);
            SetLastError(error);
            return false;
        },
        true);
}

bool CanBeReplaced(const std::filesystem::path& path)
{
    // The rename over it needs it opened for deletion while anyone else has
    // it open: a program that opened it without delete sharing holds it.
    const std::wstring name = SystemPath(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    const bool opened = RetryWhileHeld(
        [&] {
            handle = CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        },
        false);
    if (opened) {
        CloseHandle(handle);
        return true;
    }
    // A missing file or one the user may not replace is the write's to report.
    const DWORD error = GetLastError();
    return error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION;
}

std::filesystem::path PathOfUtf8(std::string_view text) { return std::filesystem::path(WideFromUtf8(text)); }

std::string Utf8OfPath(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

bool IsSystemLackOfRights(const std::error_code& error)
{
    return error.category() == std::system_category() &&
           (error.value() == ERROR_ACCESS_DENIED || error.value() == ERROR_PRIVILEGE_NOT_HELD);
}

bool SeekTo(std::FILE* file, std::uint64_t position)
{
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

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool StartDetached(const std::filesystem::path& program, const std::vector<std::filesystem::path>& arguments)
{
    // The program's path quoted, so that one with spaces stays one name;
    // shown normally, in this process's current folder, not waited for.
    std::wstring commandLine = L"\"" + program.native() + L"\"";
    for (const auto& argument : arguments)
        commandLine += L" " + QuotedArgument(argument.native());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::filesystem::path FullPathOnWindows(const std::filesystem::path& path)
{
    const std::wstring& text = path.native();
    if (text.empty())
        return path;
    const DWORD needed = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(text.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return path;
    full.resize(length);
    return std::filesystem::path(full);
}

std::filesystem::path ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring QuotedArgument(std::wstring_view argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    // Backslashes are literal unless they come before a quote; then each one
    // is doubled, and so are those before the closing quote.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(Utf8FromWide(argv[i]));
    return arguments;
}

namespace {

// The length of text without a UTF-8 sequence cut off at its end.
std::size_t CompleteUtf8Length(const char* text, std::size_t length)
{
    for (std::size_t back = 1; back <= 4 && back <= length; ++back) {
        const auto byte = static_cast<unsigned char>(text[length - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back for its lead
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? length - back : length;
    }
    return length;
}

// Shows the UTF-8 text of a standard stream in a console window as UTF-16
// through WriteConsoleW: a console given the bytes shows each byte of a
// Japanese character as a character of its own code page. A character cut
// by the buffer's end waits for its other bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~ConsoleBuffer() override { Write(static_cast<std::size_t>(pptr() - pbase())); }
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override
    {
        if (!WriteComplete())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return WriteComplete() ? 0 : -1; }

private:
    bool WriteComplete()
    {
        const auto length = static_cast<std::size_t>(pptr() - pbase());
        return Write(CompleteUtf8Length(pbase(), length));
    }

    // Writes the first count bytes and keeps the rest for later.
    bool Write(std::size_t count)
    {
        const std::wstring text = WideFromUtf8(std::string_view(pbase(), count));
        bool written = true;
        for (std::size_t done = 0; done < text.size() && written;) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
            DWORD wrote = 0;
            written = WriteConsoleW(console_, text.data() + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
            done += wrote;
        }
        const auto rest = static_cast<std::size_t>(pptr() - pbase()) - count;
        std::memmove(buffer_, pbase() + count, rest);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(rest));
        return written;
    }

    HANDLE console_;
    char buffer_[4096];
};

}  // namespace

struct StandardStreams::Consoles {
    struct Redirected {
        std::ostream& stream;
        std::streambuf* previous;
        std::unique_ptr<ConsoleBuffer> buffer;
    };
    std::vector<Redirected> redirected;
};

StandardStreams::StandardStreams() : consoles_(std::make_unique<Consoles>())
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Text for a console goes to it as UTF-16; a file or a pipe gets the
    // UTF-8 bytes as they are.
    const std::pair<std::ostream*, DWORD> streams[] = {{&std::cout, STD_OUTPUT_HANDLE}, {&std::cerr, STD_ERROR_HANDLE}};
    for (const auto& [stream, which] : streams) {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
            continue;
        auto buffer = std::make_unique<ConsoleBuffer>(handle);
        std::streambuf* previous = stream->rdbuf(buffer.get());
        consoles_->redirected.push_back({*stream, previous, std::move(buffer)});
    }
    // Bytes written past the streams (a result written to "-") are shown as
    // UTF-8 too; the console's own code page comes back when the program
    // ends, so the console is left as it was found.
    consoleCodePage_ = GetConsoleOutputCP();
    if (consoleCodePage_ != 0 && consoleCodePage_ != CP_UTF8)
        SetConsoleOutputCP(CP_UTF8);
}

StandardStreams::~StandardStreams()
{
    for (auto& redirected : consoles_->redirected) {
        redirected.stream.flush();
        redirected.stream.rdbuf(redirected.previous);
    }
    consoles_.reset();
    if (consoleCodePage_ != 0 && consoleCodePage_ != CP_UTF8)
        SetConsoleOutputCP(consoleCodePage_);
}

std::filesystem::path UserCacheFolder()
{
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring folder(length, L'\0');
    const DWORD written = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), length);
    if (written == 0 || written >= length)
        return {};
    folder.resize(written);
    return std::filesystem::path(folder) / L"Pomvella";
}

}  // namespace pomvella::platform

#endif
