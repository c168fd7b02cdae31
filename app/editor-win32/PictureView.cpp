/*
 * Holds what both picture views share: the row shown and its bitmap, the window's creation, and
 * the handling of painting, focus and the left button; every other message goes on to the derived
 * view's OnViewMessage.
 */
#include "app/editor-win32/PictureView.h"

namespace pomvella::win32 {
namespace {

// Around and behind the picture: neither the lime nor the black of a character.
constexpr COLORREF kBackColour = RGB(112, 112, 112);

}  // namespace

void PictureView::CreateView(HINSTANCE instance, const wchar_t* className, HWND parent, int id)
{
    Create(instance, className, parent, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

bool PictureView::SetShown(std::optional<std::size_t> row, const Picture* picture)
{
    const bool rowChanged = row != row_;
    row_ = row;
    // The bitmap is rebuilt on every call, even for the same row, so a new picture for that row
    // replaces the old one.
    bitmap_ = picture != nullptr ? PictureBitmap(*picture) : PictureBitmap();
    return rowChanged;
}

const TableRow* PictureView::ShownRow() const
{
    // The index is checked against the current row count, as removing rows can leave row_ past the
    // end; the result is then null.
    return row_ && *row_ < document_.Table().rows.size() ? &document_.Row(*row_) : nullptr;
}

void PictureView::DrawOutline(HDC target, int penStyle, int penWidth, COLORREF colour, const RECT& outline)
{
    const GdiHandle<HPEN> pen(CreatePen(penStyle, penWidth, colour));
    const HGDIOBJ oldPen = SelectObject(target, pen.get());
    const HGDIOBJ oldBrush = SelectObject(target, GetStockObject(NULL_BRUSH));
    Rectangle(target, outline.left, outline.top, outline.right, outline.bottom);
    SelectObject(target, oldBrush);
    SelectObject(target, oldPen);
}

LRESULT PictureView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Grey first, then the derived view's drawing, then the focus rectangle on top.
        PaintBuffered(window_, [&](HDC target, const RECT& client) {
            const GdiHandle<HBRUSH> back(CreateSolidBrush(kBackColour));
            FillRect(target, &client, back.get());
            Paint(target);
            if (ShownRow() != nullptr && GetFocus() == window_) {
                RECT focus = client;
                DrawFocusRect(target, &focus);
            }
        });
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; the buffered paint covers the whole client, so
        // erasing would only flicker.
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repaints so the focus rectangle appears or goes.
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window_);
        OnPress(lParam);
        return 0;
    case WM_LBUTTONUP:
        // Releasing sends WM_CAPTURECHANGED, where the derived views end their drags.
        if (GetCapture() == window_)
            ReleaseCapture();
        return 0;
    default:
        return OnViewMessage(message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
