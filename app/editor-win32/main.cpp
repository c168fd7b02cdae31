// pomvella-editor.exe [TABLE] [INDEX]: the character editor on Windows. Each
// argument, in either order, is a character table or an archive's index,
// told apart by what the file is; a table dropped on the program in Explorer
// arrives as the one argument.
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "app/editor-form/EditorTexts.h"
#include "app/editor-win32/EditorWindow.h"
#include "base/Error.h"
#include "base/Platform.h"

namespace {

// COM for the shell's file dialog, initialised for the window's thread.
struct ComLibrary {
    ComLibrary() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }
    ~ComLibrary() { CoUninitialize(); }
};

std::vector<std::filesystem::path> PathArguments()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::filesystem::path> paths;
    for (int i = 1; arguments != nullptr && i < count; ++i)
        paths.emplace_back(arguments[i]);
    if (arguments != nullptr)
        LocalFree(arguments);
    return paths;
}

void ShowErrorBox(HWND owner, const char* what)
{
    using pomvella::platform::WideFromUtf8;
    MessageBoxW(owner, WideFromUtf8(pomvella::ErrorBoxText(what)).c_str(),
                WideFromUtf8(pomvella::editor_text::kEditorName).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const ComLibrary com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        pomvella::win32::EditorWindow editor(instance);
        editor.Show(showCommand);
        // A file that does not open is reported; the editor stays with what it has.
        for (const std::filesystem::path& path : PathArguments()) {
            try {
                editor.OpenPath(path);
            } catch (const std::exception& error) {
                ShowErrorBox(editor.Handle(), error.what());
            }
        }
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (editor.PreTranslate(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error.what());
        return 1;
    }
}
