#pragma once

#include <cstddef>
#include <optional>

#include "app/editor-win32/PictureView.h"
#include "editor/HitTest.h"
#include "editor/PicturePoint.h"

namespace pomvella::win32 {

// The selected row's output picture as the build makes it, at the largest
// whole zoom that fits, with its seeds as numbered crosses and its fill
// rectangle. A click adds a seed, a drag moves one, Delete or a right-click
// removes one; the fill rectangle is dragged and resized as the crop is.
class OutputView : public PictureView {
public:
    OutputView(HINSTANCE instance, HWND parent, int id, EditorDocument& document);

    // The row shown and its preview (nothing: not made, e.g. a broken rule).
    void Show(std::optional<std::size_t> row, const Picture* preview);

private:
    void Paint(HDC target) override;
    void OnPress(LPARAM lParam) override;
    LRESULT OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDrag(LPARAM lParam);
    // Where the picture lies: view = origin + picture x zoom.
    int Zoom() const;
    POINT Origin() const;
    PicturePoint PictureAt(LPARAM lParam) const;

    std::optional<std::size_t> chosenSeed_;  // the one Delete removes
    bool dragging_ = false;
    PicturePoint press_;
    Point seedStart_;
    RectPart fillPart_ = RectPart::Outside;  // the fill's part being dragged
    Rect fillStart_;
    DragId drag_ = kNoDrag;
};

}  // namespace pomvella::win32
