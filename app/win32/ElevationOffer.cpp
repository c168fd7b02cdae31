#include "app/win32/ElevationOffer.h"

#include <system_error>

#include <shellapi.h>

#include "app/win32/WideText.h"
#include "base/Platform.h"

namespace pomvella::win32 {

namespace {

constexpr wchar_t kElevatedRunSwitch[] = L"--elevated-run";

bool IsElevated()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) && elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged:
// backslashes before a quote, and at the end, are doubled.
std::wstring QuoteArgument(const std::wstring& text)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

}  // namespace

bool ElevationWouldHelp(const std::filesystem::path& outputDir)
{
    if (outputDir.empty() || IsElevated())
        return false;
    std::error_code error;
    if (!std::filesystem::is_directory(outputDir, error)) {
        std::filesystem::create_directories(outputDir, error);
        return error == std::errc::permission_denied;
    }
    // The folder exists: can a new file be made in it? The probe goes away
    // when its handle closes.
    const std::filesystem::path probe = outputDir / L"pomvella-write-check.tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return false;
}

bool RestartElevated(HWND owner, const std::string& indexText, const std::string& hostText)
{
    const std::wstring program = platform::ExecutablePath().wstring();
    const std::wstring parameters = std::wstring(kElevatedRunSwitch) + L" " + QuoteArgument(WideFromUtf8(indexText)) +
                                    L" " + QuoteArgument(WideFromUtf8(hostText));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

std::optional<ElevatedRun> ElevatedRunFromCommandLine()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return std::nullopt;
    std::optional<ElevatedRun> run;
    if (count == 4 && std::wstring_view(arguments[1]) == kElevatedRunSwitch)
        run = ElevatedRun{arguments[2], arguments[3]};
    LocalFree(arguments);
    return run;
}

}  // namespace pomvella::win32
