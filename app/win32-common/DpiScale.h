#pragma once

#include <windows.h>

#include "app/form/FormLayout.h"

// The form's layout is in pixels at 96 dots per inch. At any other display
// scale every rectangle and font height is scaled by dpi / 96, rounded as
// MulDiv rounds (halves away from zero), so that the window is drawn sharp
// at the monitor's own resolution instead of stretched by the system.
namespace pomvella::win32 {

inline constexpr UINT kLayoutDpi = 96;

inline int ScaleForDpi(int pixels, UINT dpi)
{
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

// A control's place at dpi: each of left, top, width and height scaled.
inline RECT ScaledPlace(const ControlPlace& place, UINT dpi)
{
    const int left = ScaleForDpi(place.left, dpi);
    const int top = ScaleForDpi(place.top, dpi);
    return RECT{left, top, left + ScaleForDpi(place.width, dpi), top + ScaleForDpi(place.height, dpi)};
}

// The dots per inch of the monitor that the window is on (GetDpiForWindow,
// Windows 10 1607 and later), else the screen's.
UINT DpiOfWindow(HWND window);

// The dots per inch that a new window gets before it has a monitor.
UINT DpiOfSystem();

// The window rectangle around a client area of width × height at dpi, with
// room for a menu bar when the window has one.
RECT FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi, bool withMenu = false);

}  // namespace pomvella::win32
