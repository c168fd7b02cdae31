/*
 * Builds the command that starts the host and starts it detached. The host is made absolute, and
 * on a system other than Windows a ".exe" host is handed to wine when wine is on the PATH.
 */
#include "app/run/HostLauncher.h"

#include <system_error>

#include "base/AsciiCase.h"
#include "base/Platform.h"

namespace pomvella {

namespace {

bool EndsInExe(const std::filesystem::path& host)
{
    // Compares the native string's last four characters, in any letter case, so "RUVELLE.EXE"
    // matches ".exe".
    const std::basic_string_view<std::filesystem::path::value_type> text = host.native();
    return text.size() >= 4 && EqualIgnoringAsciiCase(text.substr(text.size() - 4), ".exe");
}

}  // namespace

bool NeedsWine(const std::filesystem::path& host, bool systemIsWindows) { return !systemIsWindows && EndsInExe(host); }

HostCommand HostLaunchCommand(const std::filesystem::path& host, bool systemIsWindows,
                              const std::filesystem::path& winePath)
{
    // A bare name would be looked up on the PATH; the user named a file.
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(host, error);
    // When absolute fails, the path is used as it was given.
    if (error)
        file = host;
    if (NeedsWine(file, systemIsWindows) && !winePath.empty())
        return {winePath, {file}};
    return {file, {}};
}

HostCommand HostLaunchCommandHere(const std::filesystem::path& host)
{
    return HostLaunchCommand(host, platform::kSystemIsWindows, platform::FindOnPath("wine"));
}

void StartHost(const std::filesystem::path& host)
{
    const HostCommand command = HostLaunchCommandHere(host);
    platform::StartDetached(command.program, command.arguments);
}

}  // namespace pomvella
