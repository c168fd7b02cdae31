#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "character/CharacterTable.h"
#include "editor/PicturePoint.h"

namespace pomvella {

// How far from an edge or a seed a press still takes it, in screen pixels;
// ToleranceAt turns it into picture pixels at a zoom.
inline constexpr double kGrabDistance = 4;
double ToleranceAt(double zoom);

// The part of a rectangle (the crop, the fill) a point is on.
enum class RectPart {
    Outside,
    Inside,
    Left,
    Top,
    Right,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// An edge takes the points within tolerance of it (and of the rectangle's
// span), two edges make a corner, and of two facing edges closer together
// than that the nearer one wins.
RectPart HitRect(const Rect& rect, PicturePoint at, double tolerance);

// The seed whose pixel's centre is nearest at, within tolerance and half a
// pixel (Chebyshev distance); of seeds as near, the later, drawn on top.
std::optional<std::size_t> HitSeed(const std::vector<Point>& seeds, PicturePoint at, double tolerance);

// The rectangle when part of start, pressed at press, is dragged to current:
// moved whole from the inside, else resized by the edges that part holds,
// each by whole pixels (the nearest). An edge stops one pixel before the
// edge facing it, so the rectangle never empties or turns over, and every
// edge stays within the table's ±65535. Outside leaves start as it is.
Rect DragRect(const Rect& start, RectPart part, PicturePoint press, PicturePoint current);

// A seed dragged by whole pixels, kept inside a width x height picture.
Point DragSeed(Point start, PicturePoint press, PicturePoint current, int width, int height);

// The arrow keys move a rectangle one pixel, ten with Shift; within ±65535.
enum class Arrow { Left, Up, Right, Down };
inline constexpr int kShiftNudge = 10;
Rect NudgeRect(const Rect& rect, Arrow arrow, bool shift);

}  // namespace pomvella
