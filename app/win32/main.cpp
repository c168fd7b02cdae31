// pomvella.exe [TABLE]: the window program on Windows. Its one argument is a
// character table file (a file dropped on the program in Explorer); an
// elevated restart of a run also hands it the two paths.
#include <exception>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "app/form/ApplicationTitle.h"
#include "app/form/WindowStart.h"
#include "app/win32/ElevationOffer.h"
#include "app/win32/TForm1.h"
#include "base/Error.h"
#include "base/Platform.h"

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
        const auto arguments = pomvella::win32::ProgramArgumentsFromCommandLine();
        // A table that does not load ends the program in the error box below.
        const pomvella::WindowStart start = pomvella::StartWindow(arguments.tableFile);
        pomvella::win32::TForm1 Form1(instance, start.convert);
        if (start.tableFile)
            Form1.TableFile = *start.tableFile;
        Form1.NeedsArchive = start.needsArchive;
        SetWindowTextW(Form1.Handle(), pomvella::platform::WideFromUtf8(start.title).c_str());
        Form1.Show(showCommand);
        if (arguments.run)
            Form1.RunWith(arguments.run->indexText, arguments.run->hostText);
        return RunMessageLoop(Form1);
    } catch (const std::exception& error) {
        using pomvella::platform::WideFromUtf8;
        MessageBoxW(nullptr, WideFromUtf8(pomvella::ErrorBoxText(error.what())).c_str(),
                    WideFromUtf8(pomvella::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}
