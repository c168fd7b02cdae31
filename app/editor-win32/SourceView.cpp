/*
 * Shows the row's source picture with its crop outlined, at a zoom that fits or that the user
 * sets, and edits the crop by mouse drags and arrow keys. fitting_ records whether the zoom
 * follows the view: Show and WM_SIZE refit while it is set, and ZoomTo or the wheel clear it. A
 * one-shot callback set by PickOnce takes the next left press instead of a crop drag; Esc or a
 * right press drops it.
 */
#include "app/editor-win32/SourceView.h"

#include <cmath>
#include <utility>

#include <windowsx.h>

#include "app/win32-common/DpiScale.h"
#include "character/RowPicture.h"

namespace pomvella::win32 {
namespace {

// The arrow a key stands for, if any.
std::optional<Arrow> ArrowOf(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
        return Arrow::Left;
    case VK_UP:
        return Arrow::Up;
    case VK_RIGHT:
        return Arrow::Right;
    case VK_DOWN:
        return Arrow::Down;
    default:
        return std::nullopt;
    }
}

// Picture pixels of margin around the picture and the crop when fitting.
constexpr int kFitMargin = 8;
// The crop rectangle's colour: seen on any picture, and told apart from it.
constexpr COLORREF kCropColour = RGB(255, 0, 255);

LPCWSTR CursorFor(RectPart part)
{
    switch (part) {
    case RectPart::Inside:
        return MAKEINTRESOURCEW(32646);  // IDC_SIZEALL
    case RectPart::Left:
    case RectPart::Right:
        return MAKEINTRESOURCEW(32644);  // IDC_SIZEWE
    case RectPart::Top:
    case RectPart::Bottom:
        return MAKEINTRESOURCEW(32645);  // IDC_SIZENS
    case RectPart::TopLeft:
    case RectPart::BottomRight:
        return MAKEINTRESOURCEW(32642);  // IDC_SIZENWSE
    case RectPart::TopRight:
    case RectPart::BottomLeft:
        return MAKEINTRESOURCEW(32643);  // IDC_SIZENESW
    case RectPart::Outside:
        break;
    }
    return MAKEINTRESOURCEW(32512);  // IDC_ARROW
}

}  // namespace

SourceView::SourceView(HINSTANCE instance, HWND parent, int id, EditorDocument& document) : PictureView(document)
{
    CreateView(instance, L"PomvellaSourceView", parent, id);
}

void SourceView::Show(std::optional<std::size_t> row, const Picture* picture)
{
    // Refits on a new row, or on any new picture while still fitting, so a zoom the user chose
    // stays as long as the row does.
    if (SetShown(row, picture) || fitting_)
        Fit();
    InvalidateRect(window_, nullptr, FALSE);
}

void SourceView::Refresh() { InvalidateRect(window_, nullptr, FALSE); }

ViewSize SourceView::Size() const
{
    RECT client{};
    GetClientRect(window_, &client);
    return ViewSize{client.right, client.bottom};
}

Rect SourceView::CropNow() const
{
    // A picture file's row without a crop takes the whole picture.
    const TableRow* row = ShownRow();
    // With no row the crop is an empty rectangle.
    return row != nullptr ? CropRectOf(*row, bitmap_.Width(), bitmap_.Height()) : Rect{};
}

double SourceView::FitZoomNow() const
{
    // The zoom Fit would use; the wheel steps relative to it.
    return FitZoom(ShownExtent(bitmap_.Width(), bitmap_.Height(), CropNow(), kFitMargin), Size());
}

void SourceView::Fit()
{
    fitting_ = true;
    zoom_.Fit(ShownExtent(bitmap_.Width(), bitmap_.Height(), CropNow(), kFitMargin), Size());
    InvalidateRect(window_, nullptr, FALSE);
}

void SourceView::ZoomTo(double zoom)
{
    fitting_ = false;
    const ViewSize size = Size();
    // The view's centre is kept in place while zooming.
    zoom_.ZoomAround(zoom, PicturePoint{size.width / 2.0, size.height / 2.0});
    InvalidateRect(window_, nullptr, FALSE);
}

void SourceView::PickOnce(std::function<void(PicturePoint)> pick)
{
    pick_ = std::move(pick);
    // Focus lets Esc reach the view, and the cursor changes now rather than at the next mouse
    // move.
    SetFocus(window_);
    SetCursorForMouse();
}

PicturePoint SourceView::PictureAt(LPARAM lParam) const
{
    return zoom_.ToPicture(
        PicturePoint{static_cast<double>(GET_X_LPARAM(lParam)), static_cast<double>(GET_Y_LPARAM(lParam))});
}

void SourceView::Paint(HDC target)
{
    const auto at = [&](double x, double y) {
        const PicturePoint view = zoom_.ToView(PicturePoint{x, y});
        // Rounded to whole pixels, so the bitmap and the crop outline share the same edges.
        return POINT{static_cast<LONG>(std::lround(view.x)), static_cast<LONG>(std::lround(view.y))};
    };
    if (!bitmap_.Empty()) {
        const POINT topLeft = at(0, 0);
        // The far corner is mapped at width and height, the edge after the last pixel, so the
        // stretched size covers every pixel.
        const POINT bottomRight = at(bitmap_.Width(), bitmap_.Height());
        bitmap_.Draw(target, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }
    // Without a shown row there is no crop to outline, even if a picture was drawn.
    if (ShownRow() == nullptr)
        return;
    const Rect crop = CropNow();
    const POINT topLeft = at(crop.left, crop.top);
    const POINT bottomRight = at(crop.right, crop.bottom);
    DrawOutline(target, PS_SOLID, ScaleForDpi(1, dpi_), kCropColour,
                RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void SourceView::OnPress(LPARAM lParam)
{
    if (pick_) {
        // Cleared first: the pick may change the row and show another picture.
        const auto pick = std::exchange(pick_, nullptr);
        pick(PictureAt(lParam));
        SetCursorForMouse();
        return;
    }
    if (!row_)
        return;
    // The press point and the crop at the press are kept so every move measures from them; the
    // grab tolerance follows the current zoom.
    press_ = PictureAt(lParam);
    dragStart_ = CropNow();
    dragPart_ = HitRect(dragStart_, press_, ToleranceAt(zoom_.Zoom()));
    // A press outside the crop starts no drag and takes no capture.
    if (dragPart_ != RectPart::Outside) {
        drag_ = document_.BeginDrag();
        SetCapture(window_);
    }
}

// The cursor says what a press would take: the part being dragged, else the
// part under the mouse.
void SourceView::SetCursorForMouse()
{
    if (pick_) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32515)));  // IDC_CROSS
        return;
    }
    POINT mouse{};
    GetCursorPos(&mouse);
    ScreenToClient(window_, &mouse);
    // While dragging, the dragged part decides the cursor even when the mouse has left that part.
    const RectPart part =
        GetCapture() == window_
            ? dragPart_
            : HitRect(CropNow(),
                      zoom_.ToPicture(PicturePoint{static_cast<double>(mouse.x), static_cast<double>(mouse.y)}),
                      ToleranceAt(zoom_.Zoom()));
    SetCursor(LoadCursorW(nullptr, CursorFor(part)));
}

void SourceView::OnWheel(WPARAM wParam, LPARAM lParam)
{
    // Whole notches only: a delta of 240 is 2 steps, a smaller partial delta gives 0, and
    // scrolling down is negative.
    const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    // WM_MOUSEWHEEL gives screen coordinates, unlike the other mouse messages, hence the
    // conversion.
    POINT mouse{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window_, &mouse);
    fitting_ = false;
    zoom_.ZoomAround(SteppedZoom(zoom_.Zoom(), FitZoomNow(), steps),
                     PicturePoint{static_cast<double>(mouse.x), static_cast<double>(mouse.y)});
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT SourceView::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (fitting_)
            Fit();
        return 0;
    case WM_GETDLGCODE: {
        // While the dropper waits, Esc is the view's, not the dialog manager's.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (pick_ && key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE)
            return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
        return DLGC_WANTARROWS;
    }
    case WM_RBUTTONDOWN:
        // A right press cancels a waiting pick.
        pick_ = nullptr;
        SetCursorForMouse();
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window_ && row_ && dragPart_ != RectPart::Outside)
            document_.SetCrop(*row_, DragRect(dragStart_, dragPart_, press_, PictureAt(lParam)), drag_);
        return 0;
    case WM_CAPTURECHANGED:
        dragPart_ = RectPart::Outside;
        return 0;
    case WM_SETCURSOR:
        // Only over the client area while a row is shown; elsewhere the default cursor applies.
        if (LOWORD(lParam) == HTCLIENT && row_) {
            SetCursorForMouse();
            return TRUE;
        }
        return Default(message, wParam, lParam);
    case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        return 0;
    case WM_KEYDOWN: {
        if (pick_ && wParam == VK_ESCAPE) {
            pick_ = nullptr;
            SetCursorForMouse();
            return 0;
        }
        if (!row_)
            return 0;
        const std::optional<Arrow> arrow = ArrowOf(wParam);
        if (!arrow)
            return Default(message, wParam, lParam);
        // GetKeyState is negative while Shift is held, which is passed to NudgeRect as the shifted
        // nudge; with no drag id the nudge is its own edit.
        document_.SetCrop(*row_, NudgeRect(CropNow(), *arrow, GetKeyState(VK_SHIFT) < 0));
        return 0;
    }
    default:
        return Default(message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
