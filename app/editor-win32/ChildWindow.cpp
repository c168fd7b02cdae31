/*
 * Gives each derived window a registered class whose procedure routes messages to the C++ object.
 * The object pointer comes in through CreateWindowExW's creation parameter and is stored in
 * GWLP_USERDATA at WM_NCCREATE. It is cleared again at WM_NCDESTROY or in the destructor. Create
 * must run before Handle returns a window.
 */
#include "app/editor-win32/ChildWindow.h"

#include <exception>
#include <utility>

#include "base/Error.h"
#include "base/Platform.h"

namespace pomvella::win32 {

ChildWindow::~ChildWindow()
{
    if (window_ != nullptr) {
        // The pointer is cleared first, so the messages DestroyWindow sends go to DefWindowProcW
        // rather than to an object that is being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(std::exchange(window_, nullptr));
    }
}

void ChildWindow::Create(HINSTANCE instance, const wchar_t* className, HWND parent, int id, DWORD style, DWORD exStyle)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof(known);
    // The class is registered only when it is not yet known for this instance, so several windows
    // share one class name.
    if (!GetClassInfoExW(instance, className, &known)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &ChildWindow::WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    // WindowProcedure sets window_ at WM_NCCREATE and clears it at WM_NCDESTROY, so it is null
    // here whenever creation failed.
    if (window_ == nullptr)
        throw Error("CreateWindowExW");
}

void ChildWindow::OnFailure(const char* text)
{
    MessageBoxW(GetAncestor(window_, GA_ROOT), platform::WideFromUtf8(ErrorBoxText(text)).c_str(), L"",
                MB_OK | MB_ICONERROR);
}

LRESULT CALLBACK ChildWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ChildWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages that arrive before WM_NCCREATE find no pointer and get the default handling.
    auto* self = reinterpret_cast<ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // After WM_NCDESTROY the handle is no longer valid, so the object forgets it and the
    // destructor has nothing left to destroy.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // On an exception, OnFailure shows the error in a box owned by the top-level window, and 0 is
    // returned as the message's result.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        self->OnFailure(error.what());
        return 0;
    }
}

}  // namespace pomvella::win32
