#pragma once

#include <windows.h>

namespace pomvella::win32 {

// A window of a class of its own whose messages go to OnMessage: `this` is
// stored at WM_NCCREATE, and no exception crosses the system's callback (an
// exception from a handler is reported by OnFailure).
class ChildWindow {
public:
    ChildWindow() = default;
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;
    virtual ~ChildWindow();

    HWND Handle() const { return window_; }

protected:
    // Registers className once and creates the window as a child of parent.
    void Create(HINSTANCE instance, const wchar_t* className, HWND parent, int id, DWORD style, DWORD exStyle);
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What an exception thrown by OnMessage becomes; its text is UTF-8.
    virtual void OnFailure(const char* text);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(window_, message, wParam, lParam);
    }

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pomvella::win32
