/*
 * Finds a window's or the system's dots per inch and the frame around a client area, using
 * per-monitor user32 calls when present and older calls otherwise.
 */
#include "app/win32-common/DpiScale.h"

namespace pomvella::win32 {
namespace {

// Looked up at run time: the per-monitor calls exist from Windows 10 1607 on.
template <typename Function> Function User32Function(const char* name)
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // Casting through void* turns the generic result into the wanted function type; a missing name
    // gives null.
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

UINT ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    // Falls back to 96 when no screen device context is available or it reports no resolution.
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

}  // namespace

UINT DpiOfWindow(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up once; a zero result falls back to the screen's.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : ScreenDpi();
}

UINT DpiOfSystem()
{
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
    const UINT dpi = getDpiForSystem != nullptr ? getDpiForSystem() : 0;
    return dpi != 0 ? dpi : ScreenDpi();
}

RECT FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi, bool withMenu)
{
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<AdjustFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    const BOOL menu = withMenu ? TRUE : FALSE;
    // Without the per-DPI call, or if it fails, the older call sizes the frame without dpi.
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, menu, exStyle, dpi))
        AdjustWindowRectEx(&frame, style, menu, exStyle);
    return frame;
}

}  // namespace pomvella::win32
