#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "app/editor-win32/PictureView.h"
#include "editor/HitTest.h"
#include "editor/ViewZoom.h"

namespace pomvella::win32 {

// The selected row's source picture with its crop rectangle over it, the
// area past the picture's edges shown grey. The rectangle is dragged inside,
// resized by its edges and corners and nudged by the arrow keys; the wheel
// steps the zoom around the mouse.
class SourceView : public PictureView {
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
    // The dropper: the next click on the view hands pick the picture point
    // under it instead of taking the crop; Esc or a right-click gives up.
    void PickOnce(std::function<void(PicturePoint)> pick);

private:
    void Paint(HDC target) override;
    void OnPress(LPARAM lParam) override;
    LRESULT OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetCursorForMouse();
    void OnWheel(WPARAM wParam, LPARAM lParam);
    ViewSize Size() const;
    double FitZoomNow() const;
    Rect CropNow() const;
    PicturePoint PictureAt(LPARAM lParam) const;

    ViewZoom zoom_;
    bool fitting_ = true;
    // The drag in progress: the part pressed, where and the crop then.
    RectPart dragPart_ = RectPart::Outside;
    PicturePoint press_;
    Rect dragStart_;
    DragId drag_ = kNoDrag;
    std::function<void(PicturePoint)> pick_;
};

}  // namespace pomvella::win32
