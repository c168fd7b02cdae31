#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "app/editor-win32/ChildWindow.h"
#include "app/editor-win32/PictureBitmap.h"
#include "editor/EditorDocument.h"
#include "editor/HitTest.h"
#include "editor/ViewZoom.h"

namespace pomvella::win32 {

// The selected row's source picture with its crop rectangle over it, the
// area past the picture's edges shown grey. The rectangle is dragged inside,
// resized by its edges and corners and nudged by the arrow keys; the wheel
// steps the zoom around the mouse.
class SourceView : public ChildWindow {
public:
    SourceView(HINSTANCE instance, HWND parent, int id, EditorDocument& document);

    // The row shown (nothing: none) and its decoded picture (nothing while
    // it is decoding or when it cannot be); fits the view when the row changes.
    void Show(std::optional<std::size_t> row, const Picture* picture);
    // The document changed: redraw.
    void Refresh();
    void Fit();
    // One of kZoomSteps, around the view's centre.
    void ZoomTo(double zoom);
    void SetDpi(UINT dpi);
    // The dropper: the next click on the view hands pick the picture point
    // under it instead of taking the crop; Esc or a right-click gives up.
    void PickOnce(std::function<void(PicturePoint)> pick);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPress(LPARAM lParam);
    void SetCursorForMouse();
    void OnWheel(WPARAM wParam, LPARAM lParam);
    void Paint(HDC target, const RECT& client);
    ViewSize Size() const;
    double FitZoomNow() const;
    Rect CropNow() const;
    PicturePoint PictureAt(LPARAM lParam) const;

    EditorDocument& document_;
    std::optional<std::size_t> row_;
    PictureBitmap bitmap_;
    ViewZoom zoom_;
    bool fitting_ = true;
    UINT dpi_ = 96;
    // The drag in progress: the part pressed, where and the crop then.
    RectPart dragPart_ = RectPart::Outside;
    PicturePoint press_;
    Rect dragStart_;
    DragId drag_ = kNoDrag;
    std::function<void(PicturePoint)> pick_;
};

}  // namespace pomvella::win32
