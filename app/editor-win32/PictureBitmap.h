#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <windows.h>

#include "imaging/Picture.h"

namespace pomvella::win32 {

// A GDI object (pen, brush, bitmap) that is deleted with its owner.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <typename Handle> using GdiHandle = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

// A picture as 32-bit top-down DIB pixels, drawn at any zoom by
// StretchDIBits with COLORONCOLOR: each picture pixel a block of screen
// pixels, never smoothed.
class PictureBitmap {
public:
    PictureBitmap() = default;
    // Bgr24 or Indexed8 (through its palette).
    explicit PictureBitmap(const Picture& picture);

    bool Empty() const { return width_ == 0 || height_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The whole picture into the screen rectangle at (left, top) of
    // width x height.
    void Draw(HDC target, int left, int top, int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Paints a window through a memory bitmap of its client size, so that what
// draw puts there reaches the screen at once (no flicker); for WM_PAINT.
void PaintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw);

}  // namespace pomvella::win32
