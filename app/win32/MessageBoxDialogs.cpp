/*
 * Implements the dialog seam with MessageBoxW boxes owned by the handle given at construction; run
 * messages take their buttons and icon from their message text, and the error box always has OK
 * with the error icon.
 */
#include "app/win32/MessageBoxDialogs.h"

#include "app/form/ApplicationTitle.h"
#include "app/run/HostLauncher.h"
#include "base/Platform.h"

namespace pomvella::win32 {

// True only for IDOK, so Cancel or Esc on an OK and Cancel box gives false.
bool MessageBoxDialogs::ShowMessage(RunMessage message, const std::vector<std::string>& notes)
{
    const RunMessageText shown = MessageTextOf(message);
    // The texts break their lines with CR LF, as MessageBoxW expects.
    return MessageBoxW(owner_, platform::WideFromUtf8(MessageBoxText(message, notes)).c_str(),
                       platform::WideFromUtf8(kRunCaption).c_str(), MessageBoxFlags(shown.buttons, shown.icon)) == IDOK;
}

void MessageBoxDialogs::LaunchHost(const std::filesystem::path& host) { StartHost(host); }

void MessageBoxDialogs::ShowErrorBox(const std::string& text)
{
    MessageBoxW(owner_, platform::WideFromUtf8(text).c_str(), platform::WideFromUtf8(kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace pomvella::win32
