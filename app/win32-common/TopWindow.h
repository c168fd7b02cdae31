#pragma once

#include <exception>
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

// The error box's text for an exception: its message, or running out of
// memory in the tool's words.
std::string FailureBoxText(const std::exception& error);

// The procedure of a window whose owner, a T, was its creation parameter.
// From WM_NCCREATE to WM_NCDESTROY the owner keeps the window in window_ and
// T::OnMessage handles each message; an exception, which may not cross the
// system's callback, is shown by T::ShowFailure with the error box's text.
// T makes OwnerProcedure<T> its friend.
template <class T> LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        owner->window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return owner->OnMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        owner->ShowFailure(FailureBoxText(error));
        return 0;
    }
}

}  // namespace pomvella::win32
