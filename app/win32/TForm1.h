#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <windows.h>

#include "app/form/FormDialogs.h"
#include "app/run/RunCommand.h"
#include "app/win32-common/GothicFont.h"
#include "app/win32-common/TopWindow.h"

namespace pomvella::win32 {

// The one window as a plain Win32 window: two path boxes with their browse
// buttons and the run button. It carries the state of a run in its fields.
class TForm1 {
public:
    explicit TForm1(HINSTANCE instance, Converter convert);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    // Shows the window centred on the screen with the focus in edSrc.
    void Show(int showCommand);
    HWND Handle() const { return window_; }

    // Keys that the window handles before the controls see them: Tab between
    // the controls, Enter on a button; Enter and Esc elsewhere do nothing.
    // True when the message was used up.
    bool PreTranslate(MSG& message);

    // Fills the two boxes and presses the run button (an elevated restart).
    void RunWith(const std::wstring& indexText, const std::wstring& hostText);

    HWND edSrc = nullptr;
    HWND Label1 = nullptr;
    HWND btSrc = nullptr;
    HWND edDst = nullptr;
    HWND Label2 = nullptr;
    HWND btDst = nullptr;
    HWND btExec = nullptr;
    // The archive's index and data streams belong to the conversion, which
    // opens and closes them within one call; the window holds no streams.
    std::string IndexPath;
    std::filesystem::path DataPath;
    std::filesystem::path OutputDir;
    // The character table the program was started with (empty: the built-in
    // one); an elevated restart is handed it again.
    std::filesystem::path TableFile;
    // False when the table is of picture files alone: the index box is not used.
    bool NeedsArchive = true;

    void btSrcClick();
    void btDstClick();
    void btExecClick();

private:
    friend LRESULT CALLBACK OwnerProcedure<TForm1>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // An error that reached the window's procedure, in the default error box.
    void ShowFailure(const std::string& text);
    void CreateControls();
    // Places the controls and makes their fonts for the window's dpi_.
    void ApplyDpi();
    void Browse(HWND box, const char* fileName);

    HINSTANCE instance_;
    Converter convert_;
    HWND window_ = nullptr;
    HWND focus_ = nullptr;  // restored when the window is activated again
    std::unique_ptr<FormDialogs> dialogs_;
    FontHandle formFont_;
    FontHandle labelFont_;
    FontHandle execFont_;
    std::wstring face_;
    UINT dpi_ = 96;  // the dots per inch of the window's monitor
};

}  // namespace pomvella::win32
