#pragma once

#include <cstddef>
#include <optional>

#include "app/editor-win32/ChildWindow.h"
#include "app/editor-win32/PictureBitmap.h"
#include "editor/EditorDocument.h"

namespace pomvella::win32 {

// What the editor's two picture views share: a framed child in the tab order
// that shows one row of the document, painted through a memory bitmap over
// grey, with a focus rectangle while it has the focus and a row; a left press
// takes the focus first, and letting the button go ends the drag it began.
class PictureView : public ChildWindow {
public:
    void SetDpi(UINT dpi) { dpi_ = dpi; }

protected:
    explicit PictureView(EditorDocument& document) : document_(document) { }
    // Called by the view's own constructor: the window's first messages
    // already reach the view's handlers, which need its members made.
    void CreateView(HINSTANCE instance, const wchar_t* className, HWND parent, int id);
    // Takes the row shown and its picture (nothing: none yet); whether the
    // row changed.
    bool SetShown(std::optional<std::size_t> row, const Picture* picture);
    // The row shown while the document still has it.
    const TableRow* ShownRow() const;
    // A rectangle's outline in a pen of style, width and colour, not filled.
    static void DrawOutline(HDC target, int penStyle, int penWidth, COLORREF colour, const RECT& outline);

    // Draws over the grey that fills the whole view.
    virtual void Paint(HDC target) = 0;
    virtual void OnPress(LPARAM lParam) = 0;
    // Every message but painting, the focus and the left button's.
    virtual LRESULT OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    EditorDocument& document_;
    std::optional<std::size_t> row_;
    PictureBitmap bitmap_;
    UINT dpi_ = 96;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) final;
};

}  // namespace pomvella::win32
