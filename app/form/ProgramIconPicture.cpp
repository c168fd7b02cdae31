#include "app/form/ProgramIconPicture.h"

#include <algorithm>
#include <cmath>

namespace pomvella {

namespace {

enum IconColour : int {
    kBlack,
    kMaroon,
    kGreen,
    kOlive,
    kNavy,
    kPurple,
    kTeal,
    kSilver,
    kGray,
    kRed,
    kLime,
    kYellow,
    kBlue,
    kFuchsia,
    kAqua,
    kWhite,
};

}  // namespace

// The picture is drawn from shapes measured at pixel centres, so it needs no
// antialiasing and stays within the 16 colours.
int ProgramIconPixel(int x, int y, int size)
{
    const double scale = static_cast<double>(kProgramIconSize) / size;
    const double cx = (x + 0.5) * scale;
    const double cy = (y + 0.5) * scale;
    // The cell of the 32 x 32 grid, for the features drawn cell by cell.
    const int gx = static_cast<int>(cx);
    const int gy = static_cast<int>(cy);

    // A tile with rounded corners and a navy rim.
    const double rim = std::hypot(cx - std::clamp(cx, 5.0, 27.0), cy - std::clamp(cy, 5.0, 27.0));
    if (rim > 5.0)
        return kIconClear;
    if (rim > 4.0)
        return kNavy;

    // The head, over the shoulders.
    const double head = std::hypot(cx - 16.0, cy - 13.0);
    if (head <= 7.0) {
        const bool hair = cy < 10.5 || (std::abs(cx - 16.0) > 5.0 && cy < 16.0);
        if (hair)
            return kMaroon;
        if ((gx == 12 || gx == 13 || gx == 18 || gx == 19) && (gy == 12 || gy == 13))
            return kBlack;
        if (gx >= 14 && gx <= 17 && gy == 16)
            return kRed;
        return kWhite;
    }
    if (head <= 8.0)
        return kBlack;

    // Shoulders widening towards the bottom of the tile.
    const double halfWidth = 5.0 + (cy - 21.0) * 0.9;
    const double fromCentre = std::abs(cx - 16.0);
    if (cy > 20.0 && fromCentre < halfWidth + 1.0) {
        if (cy < 21.0 || fromCentre >= halfWidth)
            return kBlack;
        if (fromCentre < 1.5 && cy < 25.0)
            return kWhite;  // the collar
        return kBlue;
    }
    return kLime;
}

}  // namespace pomvella
