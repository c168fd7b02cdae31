/*
 * Converts a picture into 32-bit pixels GDI can stretch, and paints a window through an off-screen
 * bitmap. The constructor fills pixels_ row by row in the DIB's top-down order, and Draw hands
 * that same buffer to StretchDIBits on each call.
 */
#include "app/editor-win32/PictureBitmap.h"

namespace pomvella::win32 {

PictureBitmap::PictureBitmap(const Picture& picture)
    : width_(picture.Width()), height_(picture.Height()),
      pixels_(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()))
{
    // Blue goes in the low byte, then green, then red, with the top byte zero: the layout a 32-bit
    // BI_RGB DIB reads.
    const auto pack = [](Rgb colour) {
        return static_cast<std::uint32_t>(colour.blue) | static_cast<std::uint32_t>(colour.green) << 8 |
               static_cast<std::uint32_t>(colour.red) << 16;
    };
    const std::vector<Rgb>& palette = picture.Palette();
    std::size_t at = 0;
    for (int y = 0; y < height_; ++y) {
        const auto row = picture.Row(y);
        for (int x = 0; x < width_; ++x) {
            if (picture.Format() == PixelFormat::Bgr24) {
                const std::size_t i = static_cast<std::size_t>(x) * 3;
                // Bgr24 rows hold blue, green and red per pixel, so pixel x starts at byte 3x.
                pixels_[at++] = pack(Rgb{row[i + 2], row[i + 1], row[i]});
            } else {
                const std::uint8_t index = row[static_cast<std::size_t>(x)];
                // An index past the palette's end becomes black instead of reading outside the
                // vector.
                pixels_[at++] = index < palette.size() ? pack(palette[index]) : 0;
            }
        }
    }
}

void PictureBitmap::Draw(HDC target, int left, int top, int width, int height) const
{
    if (Empty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // A negative height makes the first row the top line, matching the order the constructor
    // wrote.
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // COLORONCOLOR drops or repeats pixels without blending, so zoomed pixels stay sharp blocks;
    // the old mode is restored afterwards.
    const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
    StretchDIBits(target, left, top, width, height, 0, 0, width_, height_, pixels_.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
    SetStretchBltMode(target, oldMode);
}

void PaintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw)
{
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // A zero-size client gets no bitmap, but BeginPaint and EndPaint still run so the update
    // region is validated.
    if (client.right > 0 && client.bottom > 0) {
        HDC memory = CreateCompatibleDC(screen);
        const GdiHandle<HBITMAP> bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
        const HGDIOBJ old = SelectObject(memory, bitmap.get());
        draw(memory, client);
        BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The old bitmap goes back into the memory DC before the DC is deleted and before the
        // handle frees the bitmap at the end of the scope.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

}  // namespace pomvella::win32
