/*
 * Turns presses and drags in picture coordinates into what they hit and what they make of a crop,
 * fill or seed. HitRect and HitSeed compare distances with a tolerance that ToleranceAt derives
 * from the zoom. DragRect and DragSeed round the press-to-current offset to whole pixels through
 * PixelDelta and clamp the result. Moved keeps a rectangle within ±kMaxEdge both when its inside
 * is dragged and when it is nudged. Sums that could exceed an int are done in long long, so any
 * int coordinate a view passes is handled.
 */
#include "editor/HitTest.h"

#include <algorithm>
#include <cmath>

namespace pomvella {
namespace {

constexpr int kMaxEdge = table_limits::kMaxEdge;

// Whole pixels between two coordinates, nearest first; bounded so that no
// drag, however far, overflows, and nothing for a point that is no number.
int PixelDelta(double from, double to)
{
    const double delta = to - from;
    // A NaN or infinite offset means no movement.
    if (!std::isfinite(delta))
        return 0;
    constexpr double kReach = 4.0 * kMaxEdge;
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The clamp keeps the
    // value near kMaxEdge, so the later int cast and additions stay small.
    return static_cast<int>(std::lround(std::clamp(delta, -kReach, kReach)));
}

// Which of two facing edges at low and high a coordinate is on: -1, +1 or 0.
int NearEdge(double at, int low, int high, double tolerance)
{
    const double toLow = std::abs(at - low);
    const double toHigh = std::abs(at - high);
    const bool nearLow = toLow <= tolerance;
    const bool nearHigh = toHigh <= tolerance;
    // Example: edges 10 and 12 with tolerance 2. At 10.8 both are near, and the low edge wins at
    // 0.8 against 1.2. At exactly 11 the tie goes to the high edge.
    if (nearLow && nearHigh)
        return toLow < toHigh ? -1 : 1;
    return nearLow ? -1 : nearHigh ? 1 : 0;
}

// low when high < low: no precondition to break, whatever a view hands in.
long long Bounded(long long value, long long low, long long high) { return std::max(low, std::min(value, high)); }

// A rectangle moved by (dx, dy), kept whole within ±kMaxEdge; one too wide
// for that range stays where it is.
Rect Moved(const Rect& rect, int dx, int dy)
{
    // These are the shifts that keep left + dx at or above -kMaxEdge and right + dx at or below
    // kMaxEdge. For left 0 and right 10 that gives dx from -kMaxEdge to kMaxEdge - 10.
    const long long lowX = -kMaxEdge - static_cast<long long>(rect.left);
    const long long highX = kMaxEdge - static_cast<long long>(rect.right);
    const long long lowY = -kMaxEdge - static_cast<long long>(rect.top);
    const long long highY = kMaxEdge - static_cast<long long>(rect.bottom);
    if (lowX > highX || lowY > highY)
        return rect;
    // The clamped shift lies inside that range, so it fits an int and every moved coordinate stays
    // within ±kMaxEdge.
    const auto x = static_cast<int>(Bounded(dx, lowX, highX));
    const auto y = static_cast<int>(Bounded(dy, lowY, highY));
    return Rect{rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
}

}  // namespace

// At zoom 2, four screen pixels become 2 picture pixels. A zoom of zero, a negative zoom or NaN
// fails the test and keeps the screen distance.
double ToleranceAt(double zoom) { return zoom > 0 ? kGrabDistance / zoom : kGrabDistance; }

RectPart HitRect(const Rect& rect, PicturePoint at, double tolerance)
{
    // The span is widened by tolerance on both sides, so a press just outside an edge still takes
    // it.
    const bool inSpanX = at.x >= rect.left - tolerance && at.x <= rect.right + tolerance;
    const bool inSpanY = at.y >= rect.top - tolerance && at.y <= rect.bottom + tolerance;
    if (!inSpanX || !inSpanY)
        return RectPart::Outside;
    const int horizontal = NearEdge(at.x, rect.left, rect.right, tolerance);
    const int vertical = NearEdge(at.y, rect.top, rect.bottom, tolerance);
    if (horizontal < 0)
        return vertical < 0 ? RectPart::TopLeft : vertical > 0 ? RectPart::BottomLeft : RectPart::Left;
    if (horizontal > 0)
        return vertical < 0 ? RectPart::TopRight : vertical > 0 ? RectPart::BottomRight : RectPart::Right;
    if (vertical != 0)
        return vertical < 0 ? RectPart::Top : RectPart::Bottom;
    return RectPart::Inside;
}

std::optional<std::size_t> HitSeed(const std::vector<Point>& seeds, PicturePoint at, double tolerance)
{
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Measured from the pixel's centre at x + 0.5. With no tolerance, the +0.5 below makes the
        // whole pixel square count.
        const double distance = std::max(std::abs(at.x - (seeds[i].x + 0.5)), std::abs(at.y - (seeds[i].y + 0.5)));
        // Using <= on ties means a later seed replaces an earlier one at the same distance.
        // Example: seed (3, 3), tolerance 2, press (5.5, 4) gives distance 2.0 against 2.5, so it
        // hits.
        if (distance <= tolerance + 0.5 && (!nearest || distance <= nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Rect DragRect(const Rect& start, RectPart part, PicturePoint press, PicturePoint current)
{
    const int dx = PixelDelta(press.x, current.x);
    const int dy = PixelDelta(press.y, current.y);
    if (part == RectPart::Inside)
        return Moved(start, dx, dy);
    Rect rect = start;
    const bool left = part == RectPart::Left || part == RectPart::TopLeft || part == RectPart::BottomLeft;
    const bool right = part == RectPart::Right || part == RectPart::TopRight || part == RectPart::BottomRight;
    const bool top = part == RectPart::Top || part == RectPart::TopLeft || part == RectPart::TopRight;
    const bool bottom = part == RectPart::Bottom || part == RectPart::BottomLeft || part == RectPart::BottomRight;
    // In long long: a rectangle a view hands in may hold any int.
    auto edge = [](int from, int delta, long long low, long long high) {
        return static_cast<int>(Bounded(static_cast<long long>(from) + delta, low, high));
    };
    if (left)
        rect.left = edge(start.left, dx, -kMaxEdge, static_cast<long long>(start.right) - 1);
    if (right)
        rect.right = edge(start.right, dx, static_cast<long long>(start.left) + 1, kMaxEdge);
    if (top)
        rect.top = edge(start.top, dy, -kMaxEdge, static_cast<long long>(start.bottom) - 1);
    if (bottom)
        rect.bottom = edge(start.bottom, dy, static_cast<long long>(start.top) + 1, kMaxEdge);
    return rect;
}

Point DragSeed(Point start, PicturePoint press, PicturePoint current, int width, int height)
{
    const long long x = static_cast<long long>(start.x) + PixelDelta(press.x, current.x);
    const long long y = static_cast<long long>(start.y) + PixelDelta(press.y, current.y);
    // A width or height of zero or less clamps that coordinate to 0.
    return Point{static_cast<int>(std::clamp<long long>(x, 0, std::max(width - 1, 0))),
                 static_cast<int>(std::clamp<long long>(y, 0, std::max(height - 1, 0)))};
}

Rect NudgeRect(const Rect& rect, Arrow arrow, bool shift)
{
    const int step = shift ? kShiftNudge : 1;
    switch (arrow) {
    case Arrow::Left:
        return Moved(rect, -step, 0);
    case Arrow::Right:
        return Moved(rect, step, 0);
    case Arrow::Up:
        return Moved(rect, 0, -step);
    case Arrow::Down:
        return Moved(rect, 0, step);
    }
    // Reached only for an Arrow value outside its four enumerators; the rectangle stays where it
    // is.
    return rect;
}

}  // namespace pomvella
