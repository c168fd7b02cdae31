/*
 * Shows the row's output preview centred at the largest whole zoom that fits, and turns mouse and
 * keys into seed and fill edits on the document. Zoom and Origin give view = origin + picture x
 * zoom, and PictureAt inverts it. OnPress starts one of three actions; OnDrag continues a seed or
 * fill drag while this view holds the capture, passing the id from BeginDrag to every edit of that
 * drag; WM_CAPTURECHANGED ends it.
 */
#include "app/editor-win32/OutputView.h"

#include <cmath>
#include <string>

#include <windowsx.h>

#include "app/win32-common/DpiScale.h"
#include "editor/HitTest.h"
#include "editor/ViewZoom.h"

namespace pomvella::win32 {
namespace {

constexpr COLORREF kSeedColour = RGB(255, 0, 0);
constexpr COLORREF kChosenSeedColour = RGB(255, 255, 0);
constexpr COLORREF kFillColour = RGB(0, 128, 255);

}  // namespace

OutputView::OutputView(HINSTANCE instance, HWND parent, int id, EditorDocument& document) : PictureView(document)
{
    CreateView(instance, L"PomvellaOutputView", parent, id);
}

void OutputView::Show(std::optional<std::size_t> row, const Picture* preview)
{
    // A new row drops the chosen seed, whose index belonged to the old row's list.
    if (SetShown(row, preview))
        chosenSeed_.reset();
    // It is also dropped when the row is gone or edits left the index past the end, e.g. seed
    // index 3 chosen while the row now has 2 seeds.
    if (const TableRow* shown = ShownRow(); shown == nullptr || (chosenSeed_ && *chosenSeed_ >= shown->seeds.size()))
        chosenSeed_.reset();
    InvalidateRect(window_, nullptr, FALSE);
}

int OutputView::Zoom() const
{
    const TableRow* row = ShownRow();
    RECT client{};
    GetClientRect(window_, &client);
    // With no row the zoom is 1, so the mapping stays defined.
    return row != nullptr ? WholeFitZoom(row->width, row->height, ViewSize{client.right, client.bottom}) : 1;
}

POINT OutputView::Origin() const
{
    const TableRow* row = ShownRow();
    if (row == nullptr)
        return POINT{0, 0};
    RECT client{};
    GetClientRect(window_, &client);
    const int zoom = Zoom();
    // Half the leftover space when the scaled picture is smaller than the view, else 0, so a
    // larger picture starts at the top left; e.g. a view 300 wide and a picture 40 wide at zoom 7
    // (280) give an origin of 10.
    const auto centred = [](long view, long long picture) {
        return static_cast<LONG>(picture < view ? (view - picture) / 2 : 0);
    };
    return POINT{centred(client.right, static_cast<long long>(row->width) * zoom),
                 centred(client.bottom, static_cast<long long>(row->height) * zoom)};
}

PicturePoint OutputView::PictureAt(LPARAM lParam) const
{
    const POINT origin = Origin();
    const double zoom = Zoom();
    // The inverse kept in doubles, so a point inside a pixel keeps its fraction: x 45, origin 10,
    // zoom 7 gives 5.0.
    return PicturePoint{(GET_X_LPARAM(lParam) - origin.x) / zoom, (GET_Y_LPARAM(lParam) - origin.y) / zoom};
}

void OutputView::Paint(HDC target)
{
    const TableRow* row = ShownRow();
    if (row == nullptr)
        return;
    const int zoom = Zoom();
    const POINT origin = Origin();
    bitmap_.Draw(target, origin.x, origin.y, row->width * zoom, row->height * zoom);
    if (row->fill) {
        // The fill's edges are scaled like the pixels, so they lie on pixel boundaries.
        DrawOutline(target, PS_DOT, 1, kFillColour,
                    RECT{origin.x + row->fill->left * zoom, origin.y + row->fill->top * zoom,
                         origin.x + row->fill->right * zoom, origin.y + row->fill->bottom * zoom});
    }
    // Each seed a cross over its pixel's centre, numbered from 1 as the table lists them.
    const int arm = ScaleForDpi(5, dpi_);
    SetBkMode(target, TRANSPARENT);
    const HGDIOBJ oldFont =
        SelectObject(target, reinterpret_cast<HGDIOBJ>(SendMessageW(GetParent(window_), WM_GETFONT, 0, 0)));
    for (std::size_t i = 0; i < row->seeds.size(); ++i) {
        const COLORREF colour = chosenSeed_ == i ? kChosenSeedColour : kSeedColour;
        const GdiHandle<HPEN> pen(CreatePen(PS_SOLID, ScaleForDpi(1, dpi_), colour));
        const HGDIOBJ oldPen = SelectObject(target, pen.get());
        // Adding zoom / 2 puts the cross on the pixel's centre: seed (5, 2) at zoom 7 with origin
        // (10, 0) is drawn at (48, 17).
        const int x = origin.x + row->seeds[i].x * zoom + zoom / 2;
        const int y = origin.y + row->seeds[i].y * zoom + zoom / 2;
        MoveToEx(target, x - arm, y, nullptr);
        // LineTo leaves out its end point, so the +1 makes both arms equally long.
        LineTo(target, x + arm + 1, y);
        MoveToEx(target, x, y - arm, nullptr);
        LineTo(target, x, y + arm + 1);
        SelectObject(target, oldPen);
        SetTextColor(target, colour);
        const std::wstring number = std::to_wstring(i + 1);
        TextOutW(target, x + arm / 2 + 1, y + arm / 2 + 1, number.c_str(), static_cast<int>(number.size()));
    }
    SelectObject(target, oldFont);
}

// A press on a seed takes it, one on the fill rectangle drags the fill, one
// elsewhere inside the picture adds a seed there.
void OutputView::OnPress(LPARAM lParam)
{
    const TableRow* row = ShownRow();
    if (row == nullptr)
        return;
    press_ = PictureAt(lParam);
    // Seeds are tested first, so a seed lying on the fill rectangle is taken rather than the fill.
    if (const auto hit = HitSeed(row->seeds, press_, ToleranceAt(Zoom()))) {
        chosenSeed_ = *hit;
        seedStart_ = row->seeds[*hit];
        drag_ = document_.BeginDrag();
        dragging_ = true;
        SetCapture(window_);
    } else if (row->fill && HitRect(*row->fill, press_, ToleranceAt(Zoom())) != RectPart::Outside) {
        // The fill rectangle is dragged and resized as the crop is.
        fillPart_ = HitRect(*row->fill, press_, ToleranceAt(Zoom()));
        fillStart_ = *row->fill;
        drag_ = document_.BeginDrag();
        SetCapture(window_);
    } else if (press_.x >= 0 && press_.y >= 0 && press_.x < row->width && press_.y < row->height) {
        // Only inside the picture; floor turns the fractional point into the pixel under the
        // mouse. Adding starts no drag and takes no capture.
        document_.AddSeed(*row_, Point{static_cast<int>(std::floor(press_.x)), static_cast<int>(std::floor(press_.y))});
        // The seed just added is the last in the row's list, so it becomes the one Delete removes.
        chosenSeed_ = document_.Row(*row_).seeds.size() - 1;
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void OutputView::OnDrag(LPARAM lParam)
{
    // Moves count only while this view holds the capture OnPress took, and a row is shown.
    if (GetCapture() != window_ || !row_)
        return;
    if (dragging_ && chosenSeed_) {
        const TableRow& row = document_.Row(*row_);
        // Measured from the seed's place and the point at the press, not from the last move, so
        // each move replaces the previous position.
        document_.MoveSeed(*row_, *chosenSeed_, DragSeed(seedStart_, press_, PictureAt(lParam), row.width, row.height),
                           drag_);
    } else if (fillPart_ != RectPart::Outside) {
        document_.SetFill(*row_, DragRect(fillStart_, fillPart_, press_, PictureAt(lParam)), drag_);
    }
}

LRESULT OutputView::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        OnDrag(lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture, by the button's release or otherwise, ends both kinds of drag, so
        // later moves edit nothing.
        dragging_ = false;
        fillPart_ = RectPart::Outside;
        return 0;
    case WM_RBUTTONDOWN: {
        SetFocus(window_);
        const TableRow* row = ShownRow();
        if (row == nullptr)
            return 0;
        if (const auto hit = HitSeed(row->seeds, PictureAt(lParam), ToleranceAt(Zoom()))) {
            // Clears the choice first, since it holds an index into the list the removal changes.
            chosenSeed_.reset();
            document_.RemoveSeed(*row_, *hit);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && row_ && chosenSeed_) {
            // The index is copied before reset empties the optional.
            const std::size_t seed = *chosenSeed_;
            chosenSeed_.reset();
            document_.RemoveSeed(*row_, seed);
            return 0;
        }
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

}  // namespace pomvella::win32
