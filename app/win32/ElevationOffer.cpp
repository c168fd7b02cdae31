/*
 * Offers a failed run again with administrator rights, restarting the program via runas with the
 * boxes' texts and table file; ProgramArgumentsFromCommandLine reads them back, or a lone table
 * file, in the new process.
 */
#include "app/win32/ElevationOffer.h"

#include <shellapi.h>

#include "app/run/Elevation.h"
#include "app/run/RunCommand.h"
#include "base/Platform.h"

namespace pomvella::win32 {

namespace {

constexpr wchar_t kElevatedRunSwitch[] = L"--elevated-run";

// An elevated process that still lacks the rights would only ask again.
bool IsElevated()
{
    HANDLE token = nullptr;
    // A token that cannot be opened counts as not elevated, so the offer may still be made.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) && elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

// Starts this program again with "runas", asking it to fill its two boxes
// and press the run button. Declining the consent prompt is not an error.
void RestartElevated(HWND owner, const std::string& indexText, const std::string& hostText,
                     const std::filesystem::path& tableFile)
{
    const std::wstring program = platform::ExecutablePath().wstring();
    std::wstring parameters = std::wstring(kElevatedRunSwitch) + L" " +
                              platform::QuotedArgument(platform::WideFromUtf8(indexText)) + L" " +
                              platform::QuotedArgument(platform::WideFromUtf8(hostText));
    // Made absolute so the new process finds the table regardless of its own current folder.
    if (!tableFile.empty())
        parameters += L" " + platform::QuotedArgument(std::filesystem::absolute(tableFile).wstring());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The result is ignored: a declined consent prompt simply leaves the current window as it is.
    ShellExecuteExW(&info);
}

}  // namespace

void OfferElevatedRun(HWND owner, const std::filesystem::path& characterFolder, const std::string& indexText,
                      const std::string& hostText, const std::filesystem::path& tableFile)
{
    // No folder yet: the run failed before it knew where to write.
    if (characterFolder.empty() || IsElevated() || !ShouldOfferElevation(characterFolder))
        return;
    const int answer = MessageBoxW(owner, platform::WideFromUtf8(kElevationOfferText).c_str(),
                                   platform::WideFromUtf8(kRunCaption).c_str(), MB_OKCANCEL | MB_ICONWARNING);
    // Only OK restarts; the current process is left running either way.
    if (answer == IDOK)
        RestartElevated(owner, indexText, hostText, tableFile);
}

ProgramArguments ProgramArgumentsFromCommandLine()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return {};
    ProgramArguments parsed;
    // Four arguments are the program, the switch, the index text and the host text; a fifth is the
    // table file.
    if ((count == 4 || count == 5) && std::wstring_view(arguments[1]) == kElevatedRunSwitch) {
        parsed.run = ElevatedRun{arguments[2], arguments[3]};
        if (count == 5)
            parsed.tableFile = std::filesystem::path(arguments[4]);
    } else if (count >= 2) {
        // Any other command line with an argument takes the first one as the table file, as a
        // dropped file gives.
        parsed.tableFile = std::filesystem::path(arguments[1]);
    }
    // The array from CommandLineToArgvW is one LocalAlloc block and is freed with LocalFree.
    LocalFree(arguments);
    return parsed;
}

}  // namespace pomvella::win32
