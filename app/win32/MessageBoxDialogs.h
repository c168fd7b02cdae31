#pragma once

#include <windows.h>

#include "app/form/FormDialogs.h"

namespace pomvella::win32 {

// The run command's message boxes and the default error box as MessageBoxW,
// owned by the window; the host is started as a Windows program.
class MessageBoxDialogs : public FormDialogs {
public:
    explicit MessageBoxDialogs(HWND owner) : owner_(owner) { }

    bool ShowMessage(RunMessage message, const std::vector<std::string>& notes) override;
    void LaunchHost(const std::filesystem::path& host) override;
    void ShowErrorBox(const std::string& text) override;

private:
    HWND owner_;
};

// The MessageBoxW flags of one of the run command's messages; OK, the first
// button, is the default.
constexpr UINT MessageBoxFlags(RunButtons buttons, RunIcon icon)
{
    return (buttons == RunButtons::OkCancel ? MB_OKCANCEL : MB_OK) |
           (icon == RunIcon::Information ? MB_ICONINFORMATION : MB_ICONWARNING);
}
static_assert(MessageBoxFlags(RunButtons::Ok, RunIcon::Warning) == 0x30);            // messages 1, 2, 3, 5, 7
static_assert(MessageBoxFlags(RunButtons::OkCancel, RunIcon::Warning) == 0x31);      // the confirmation
static_assert(MessageBoxFlags(RunButtons::OkCancel, RunIcon::Information) == 0x41);  // success

}  // namespace pomvella::win32
