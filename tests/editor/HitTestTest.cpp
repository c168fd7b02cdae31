// Hit testing and dragging in picture coordinates, with presses given in
// view pixels at each zoom, as a window hands them over.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/HitTest.h"
#include "editor/ViewZoom.h"

namespace pomvella {
namespace {

// A view at zoom with the picture's origin at view (13, 7).
ViewZoom ViewAt(double zoom)
{
    // A fresh view is zoomed about the picture origin, then scrolled, so that view = picture ×
    // zoom + (13, 7). At zoom 2, picture x 10 lands on view x 33.
    ViewZoom view;
    view.ZoomAround(zoom, PicturePoint{0, 0});
    view.Scroll(13, 7);
    return view;
}

TEST(HitTestTest, TheCropsPartsAtEachZoom)
{
    // Left, top, right, bottom.
    const Rect crop{10, 20, 50, 80};
    struct Press {
        const char* what;
        double x, y;    // picture coordinates of an edge or corner
        double dx, dy;  // then this many view pixels off
        RectPart part;
    };
    // "beside the span of an edge" lies on the left edge's line but 6 view pixels below the
    // bottom. It is past both the bottom edge's tolerance and the left edge's span, so nothing is
    // hit.
    const Press presses[] = {
        {"inside", 30, 50, 0, 0, RectPart::Inside},
        {"left edge", 10, 50, 0, 0, RectPart::Left},
        {"left edge, 3.5 px out", 10, 50, -3.5, 0, RectPart::Left},
        {"left edge, 3.5 px in", 10, 50, 3.5, 0, RectPart::Left},
        {"left edge, 4.5 px out", 10, 50, -4.5, 0, RectPart::Outside},
        {"right edge", 50, 50, 3, 0, RectPart::Right},
        {"top edge", 30, 20, 0, -2, RectPart::Top},
        {"bottom edge", 30, 80, 0, 3.5, RectPart::Bottom},
        {"bottom, 4.5 px out", 30, 80, 0, 4.5, RectPart::Outside},
        {"top left", 10, 20, -3, -3, RectPart::TopLeft},
        {"top right", 50, 20, 2, 1, RectPart::TopRight},
        {"bottom left", 10, 80, 1, 2, RectPart::BottomLeft},
        {"bottom right", 50, 80, 3.5, 3.5, RectPart::BottomRight},
        {"past a corner", 50, 80, 4.5, 3.5, RectPart::Outside},
        {"beside the span of an edge", 10, 80, 0, 6, RectPart::Outside},
    };
    // Fractional zooms such as 0.25 and 1.5 check that the round trip through view pixels still
    // lands on the same side of the tolerance.
    for (const double zoom : {0.25, 0.5, 1.0, 1.5, 2.0, 4.0, 8.0}) {
        const ViewZoom view = ViewAt(zoom);
        for (const Press& press : presses) {
            SCOPED_TRACE(::testing::Message() << press.what << " at zoom " << zoom);
            const PicturePoint onView = view.ToView(PicturePoint{press.x, press.y});
            // At zoom 2 on the left edge, view x 33 − 3.5 = 29.5 maps back to picture x (29.5 −
            // 13) / 2 = 8.25. That is 1.75 picture pixels out, which is still Left.
            const PicturePoint at = view.ToPicture(PicturePoint{onView.x + press.dx, onView.y + press.dy});
            EXPECT_EQ(HitRect(crop, at, ToleranceAt(zoom)), press.part);
        }
    }
}

// The rectangle is 2 picture pixels wide, less than the tolerance, so a press inside is near both
// sides and the nearer edge wins. At x 10.9 the press is 0.9 from the left and 1.1 from the right,
// so it hits Left. At (11.1, 10.2) the top edge (0.2 away) and the right edge (0.9 away) are both
// near, which gives TopRight.
TEST(HitTestTest, EdgesCloserThanTheToleranceTakeTheNearerOne)
{
    const Rect narrow{10, 10, 12, 40};
    const double tolerance = ToleranceAt(1);  // 4 picture pixels
    EXPECT_EQ(HitRect(narrow, PicturePoint{10.9, 25}, tolerance), RectPart::Left);
    EXPECT_EQ(HitRect(narrow, PicturePoint{11.1, 25}, tolerance), RectPart::Right);
    EXPECT_EQ(HitRect(narrow, PicturePoint{11.1, 10.2}, tolerance), RectPart::TopRight);
    // Zoomed in, the same rectangle has an inside.
    EXPECT_EQ(HitRect(narrow, PicturePoint{11, 25}, ToleranceAt(8)), RectPart::Inside);
}

TEST(HitTestTest, TheSeedUnderAPress)
{
    const std::vector<Point> seeds{{0, 0}, {20, 30}, {22, 30}};
    struct Press {
        double x, y, zoom;
        std::optional<std::size_t> seed;
    };
    const Press presses[] = {
        {0.5, 0.5, 1, 0},
        {4.9, 0.5, 1, 0},
        {5.1, 0.5, 1, std::nullopt},
        {1.2, 1.2, 8, 0},
        {1.6, 1.6, 8, std::nullopt},
        {20.5, 30.5, 2, 1},
        {21.4, 30.5, 2, 1},
        {21.6, 30.5, 2, 2},
        // Exactly between two seeds: the later one, drawn on top.
        {21.5, 30.5, 4, 2},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y << " at " << p.zoom);
        EXPECT_EQ(HitSeed(seeds, PicturePoint{p.x, p.y}, ToleranceAt(p.zoom)), p.seed);
    }
    // With no seeds there is nothing to hit, whatever the tolerance.
    EXPECT_EQ(HitSeed({}, PicturePoint{0, 0}, 4), std::nullopt);
}

// A move adds the press-to-release difference rounded to the nearest pixel, so 0.6 becomes 1 and
// −0.4 becomes 0. An edge drag uses only its own axis. A side dragged over its opposite stops one
// pixel short, keeping width and height at least 1. Coordinates stay within ±65535, and a move
// keeps the size: the limit case is 40 × 60 with its left at −65535 and its bottom at 65535.
// Outside and NaN leave the rectangle unchanged.
TEST(HitTestTest, DraggingMovesOrResizesByWholePixelsAndNeverTurnsTheRectangleOver)
{
    const Rect start{10, 20, 50, 80};
    struct Drag {
        const char* what;
        RectPart part;
        double dx, dy;  // picture pixels from the press
        Rect expected;
    };
    const Drag drags[] = {
        {"move", RectPart::Inside, 5, -3, {15, 17, 55, 77}},
        {"move by the nearest pixel", RectPart::Inside, 0.6, -0.4, {11, 20, 51, 80}},
        {"right edge", RectPart::Right, 7, 100, {10, 20, 57, 80}},
        {"left edge", RectPart::Left, -12, 5, {-2, 20, 50, 80}},
        {"top edge", RectPart::Top, 3, 10, {10, 30, 50, 80}},
        {"bottom edge", RectPart::Bottom, 3, -10, {10, 20, 50, 70}},
        {"top left corner", RectPart::TopLeft, 2, 3, {12, 23, 50, 80}},
        {"bottom right corner", RectPart::BottomRight, -2, -3, {10, 20, 48, 77}},
        {"top right corner", RectPart::TopRight, 1, -1, {10, 19, 51, 80}},
        {"bottom left corner", RectPart::BottomLeft, 1, 1, {11, 20, 50, 81}},
        {"right edge past the left", RectPart::Right, -100, 0, {10, 20, 11, 80}},
        {"left edge past the right", RectPart::Left, 100, 0, {49, 20, 50, 80}},
        {"top past the bottom", RectPart::Top, 0, 500, {10, 79, 50, 80}},
        {"bottom past the top", RectPart::Bottom, 0, -500, {10, 20, 50, 21}},
        {"corner over both", RectPart::BottomRight, -1000, -1000, {10, 20, 11, 21}},
        {"right edge to the limit", RectPart::Right, 1e9, 0, {10, 20, 65535, 80}},
        {"moved to the limit", RectPart::Inside, -1e9, 1e9, {-65535, 65475, -65495, 65535}},
        {"outside", RectPart::Outside, 5, 5, start},
        {"no number", RectPart::Inside, std::numeric_limits<double>::quiet_NaN(), 0, start},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        // The press sits off the pixel grid, so each result depends only on the rounded
        // difference.
        const PicturePoint press{30.2, 40.7};
        EXPECT_EQ(DragRect(start, d.part, press, PicturePoint{press.x + d.dx, press.y + d.dy}), d.expected);
    }
    // A rectangle too wide for the range stays where it is.
    const Rect huge{-70000, 0, 70000, 10};
    // 140000 wide is more than the 131070 between −65535 and 65535, so no position fits and the
    // drag is dropped.
    EXPECT_EQ(DragRect(huge, RectPart::Inside, PicturePoint{0, 0}, PicturePoint{5, 5}), huge);
}

TEST(HitTestTest, SeedsDragInsideThePictureAndArrowsNudge)
{
    const PicturePoint press{10.5, 10.5};
    // 13.4 − 10.5 = 2.9 rounds to 3, and 8.6 − 10.5 = −1.9 rounds to −2, giving (13, 8).
    EXPECT_EQ(DragSeed(Point{10, 10}, press, PicturePoint{13.4, 8.6}, 160, 160), (Point{13, 8}));
    // A seed is clamped to the picture's pixels, 0..width−1 by 0..height−1, so a 160 × 120 picture
    // gives 119 at most for y.
    EXPECT_EQ(DragSeed(Point{10, 10}, press, PicturePoint{-50, 500}, 160, 120), (Point{0, 119}));
    EXPECT_EQ(DragSeed(Point{10, 10}, press, PicturePoint{1e12, -1e12}, 160, 120), (Point{159, 0}));

    const Rect rect{10, 20, 50, 80};
    struct Nudge {
        Arrow arrow;
        bool shift;
        Rect expected;
    };
    // A plain arrow moves the whole rectangle one pixel and Shift moves it ten, always keeping its
    // size.
    const Nudge nudges[] = {
        {Arrow::Left, false, {9, 20, 49, 80}}, {Arrow::Right, false, {11, 20, 51, 80}},
        {Arrow::Up, false, {10, 19, 50, 79}},  {Arrow::Down, false, {10, 21, 50, 81}},
        {Arrow::Left, true, {0, 20, 40, 80}},  {Arrow::Down, true, {10, 30, 50, 90}},
    };
    for (const Nudge& n : nudges)
        EXPECT_EQ(NudgeRect(rect, n.arrow, n.shift), n.expected);
    // A Shift-right from 65530 can only go 5 to reach the 65535 limit, and the left side moves the
    // same 5.
    EXPECT_EQ(NudgeRect(Rect{0, 0, 65530, 1}, Arrow::Right, true), (Rect{5, 0, 65535, 1}));
}

}  // namespace
}  // namespace pomvella
