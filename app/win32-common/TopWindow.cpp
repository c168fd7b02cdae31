/*
 * Creates a program's main window: registers its class with the program's icon, centres it for the
 * system's dpi, and places it again if its own monitor has another dpi. FailureBoxText turns an
 * exception into the error box's text.
 */
#include "app/win32-common/TopWindow.h"

#include <algorithm>
#include <new>

#include "app/win32-common/DpiScale.h"
#include "base/Error.h"

namespace pomvella::win32 {
namespace {

HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    // Loads icon resource 1 at the size the system uses for that metric, so the large and small
    // icons each get a fitting image.
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

// Left, top, width and height of the window centred on the screen. One that
// can be resized lays itself out again, so it is made no larger than the
// screen; a fixed layout keeps its size.
RECT CentredPlace(const TopWindowKind& kind, UINT dpi)
{
    const RECT frame = FrameForClient(ScaleForDpi(kind.clientWidth, dpi), ScaleForDpi(kind.clientHeight, dpi),
                                      kind.style, kind.exStyle, dpi, kind.withMenu);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    if ((kind.style & WS_THICKFRAME) != 0) {
        width = std::min<int>(width, GetSystemMetrics(SM_CXSCREEN));
        height = std::min<int>(height, GetSystemMetrics(SM_CYSCREEN));
    }
    // right and bottom carry width and height here, as CreateWindowExW takes them. Example: a
    // 620-pixel-wide frame on a 1920-pixel screen starts at x 650.
    return RECT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                height};
}

}  // namespace

HWND CreateTopWindow(HINSTANCE instance, const TopWindowKind& kind, const std::wstring& title, void* creationParameter,
                     UINT& dpi)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = kind.procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A system colour index plus one is the brush Windows uses for that colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kind.className;
    RegisterClassExW(&windowClass);

    // Set before creation so dpi is the system's while the window is being created, as the caller
    // expects.
    dpi = DpiOfSystem();
    const RECT first = CentredPlace(kind, dpi);
    HWND window = CreateWindowExW(kind.exStyle, kind.className, title.c_str(), kind.style, first.left, first.top,
                                  first.right, first.bottom, nullptr, nullptr, instance, creationParameter);
    if (window == nullptr)
        throw Error("CreateWindowExW");
    // A window that opened on a monitor of another scale is centred again at that monitor's dpi.
    if (const UINT shown = DpiOfWindow(window); shown != dpi) {
        dpi = shown;
        const RECT again = CentredPlace(kind, dpi);
        SetWindowPos(window, nullptr, again.left, again.top, again.right, again.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return window;
}

std::string FailureBoxText(const std::exception& error)
{
    // The standard library's out-of-memory exception is shown in the tool's words instead.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return ErrorBoxText(OutOfMemoryError().what());
    return ErrorBoxText(error.what());
}

}  // namespace pomvella::win32
