#pragma once

#include <string>

#include <windows.h>

namespace pomvella::win32 {

// A program's main window: its class and its first place.
struct TopWindowKind {
    const wchar_t* className;
    WNDPROC procedure;
    DWORD style;
    DWORD exStyle;
    int clientWidth;   // pixels at 96 dpi
    int clientHeight;  // pixels at 96 dpi
    bool withMenu = false;
};

// Registers the class (the program's icon, resource 1; the arrow; the
// dialog's face colour) and creates the window centred on the screen, its
// client area scaled for the system's dots per inch. A window that opens on a
// monitor of another scale is sized again for that one, still centred. dpi is
// the system's while the window is created and the window's afterwards;
// creationParameter reaches the procedure in WM_NCCREATE. Raises Error when
// no window is made.
HWND CreateTopWindow(HINSTANCE instance, const TopWindowKind& kind, const std::wstring& title, void* creationParameter,
                     UINT& dpi);

}  // namespace pomvella::win32
