// pomvella.exe: the window program on Windows. It reads no arguments of its
// own; only an elevated restart of a run hands it the two paths.
#include <exception>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/win32/ElevationOffer.h"
#include "app/win32/TForm1.h"
#include "app/form/ApplicationTitle.h"
#include "base/Error.h"
#include "base/Platform.h"
#include "character/BuildCharacterFiles.h"

namespace {

// COM for the shell's file dialog, initialised for the program's one thread.
struct ComLibrary {
    ComLibrary() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }
    ~ComLibrary() { CoUninitialize(); }
};

int RunMessageLoop(pomvella::win32::TForm1& Form1)
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (Form1.PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const ComLibrary com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        pomvella::win32::TForm1 Form1(instance, &pomvella::BuildCharacterFiles);
        Form1.Show(showCommand);
        if (const auto run = pomvella::win32::ElevatedRunFromCommandLine())
            Form1.RunWith(run->indexText, run->hostText);
        return RunMessageLoop(Form1);
    } catch (const std::exception& error) {
        using pomvella::platform::WideFromUtf8;
        MessageBoxW(nullptr, WideFromUtf8(pomvella::ErrorBoxText(error.what())).c_str(),
                    WideFromUtf8(pomvella::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}
