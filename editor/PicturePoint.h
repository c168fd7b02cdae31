#pragma once

namespace pomvella {

// A point between pixels: pixel (x, y) covers [x, x + 1) x [y, y + 1), so a
// rectangle's right edge lies at x = right.
struct PicturePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

}  // namespace pomvella
