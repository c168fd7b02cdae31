#pragma once

#include <cstddef>
#include <optional>

#include "app/editor-win32/ChildWindow.h"
#include "app/editor-win32/PictureBitmap.h"
#include "editor/EditorDocument.h"
#include "editor/HitTest.h"
#include "editor/PicturePoint.h"

namespace pomvella::win32 {

// The selected row's output picture as the build makes it, at the largest
// whole zoom that fits, with its seeds as numbered crosses and its fill
// rectangle. A click adds a seed, a drag moves one, Delete or a right-click
// removes one; the fill rectangle is dragged and resized as the crop is.
class OutputView : public ChildWindow {
public:
    OutputView(HINSTANCE instance, HWND parent, int id, EditorDocument& document);

    // The row shown and its preview (nothing: not made, e.g. a broken rule).
    void Show(std::optional<std::size_t> row, const Picture* preview);
    void SetDpi(UINT dpi) { dpi_ = dpi; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPress(LPARAM lParam);
    void OnDrag(LPARAM lParam);
    void Paint(HDC target, const RECT& client);
    // Where the picture lies: view = origin + picture x zoom.
    int Zoom() const;
    POINT Origin() const;
    PicturePoint PictureAt(LPARAM lParam) const;
    const TableRow* RowNow() const;

    EditorDocument& document_;
    std::optional<std::size_t> row_;
    PictureBitmap bitmap_;
    UINT dpi_ = 96;
    std::optional<std::size_t> chosenSeed_;  // the one Delete removes
    bool dragging_ = false;
    PicturePoint press_;
    Point seedStart_;
    RectPart fillPart_ = RectPart::Outside;  // the fill's part being dragged
    Rect fillStart_;
    DragId drag_ = kNoDrag;
};

}  // namespace pomvella::win32
