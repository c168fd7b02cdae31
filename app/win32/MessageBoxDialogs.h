#pragma once

#include <windows.h>

#include "app/window/FormDialogs.h"

namespace pomvella::win32 {

// The run command's message boxes and the default error box as MessageBoxW,
// owned by the window; the host is started as a Windows program.
class MessageBoxDialogs : public FormDialogs {
public:
    explicit MessageBoxDialogs(HWND owner) : owner_(owner) {}

    bool ShowMessage(RunMessage message) override;
    void LaunchHost(const std::filesystem::path& host) override;
    void ShowErrorBox(const std::string& text) override;

private:
    HWND owner_;
};

// The MessageBoxW flags of one of the run command's messages: 0x30, 0x31, 0x41.
UINT MessageBoxFlags(const RunMessageText& shown);

}  // namespace pomvella::win32
