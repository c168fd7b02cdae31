// The zoom arithmetic: fitting, the steps of the wheel and keys, and view
// and picture coordinates through an offset.
#include <gtest/gtest.h>

#include <vector>

#include "editor/ViewZoom.h"

namespace pomvella {
namespace {

// The fit zoom is the smaller of the two ratios of view to extent. For 100 × 50 in 400 × 100, the
// ratios are 4 and 2, so the zoom is 2. An empty extent or a zero-width view gives 1. A 4e9-wide
// extent in 4000 pixels gives 1e-6.
TEST(ViewZoomTest, FitIsTheLargestZoomThatShowsTheExtent)
{
    struct Fit {
        Rect extent;
        ViewSize view;
        double zoom;
    };
    const Fit fits[] = {
        {{0, 0, 100, 50}, {400, 400}, 4},
        {{0, 0, 100, 50}, {400, 100}, 2},
        {{-10, -10, 630, 522}, {320, 800}, 0.5},
        {{0, 0, 3, 3}, {10, 10}, 10.0 / 3},
        {{0, 0, 0, 5}, {10, 10}, 1},
        {{0, 0, 5, 5}, {0, 10}, 1},
        {{-2000000000, 0, 2000000000, 1}, {4000, 10}, 1e-6},
    };
    for (const Fit& f : fits)
        EXPECT_DOUBLE_EQ(FitZoom(f.extent, f.view), f.zoom);

    // For a whole zoom, the fit is rounded down: 640 / 200 = 3.2 and 600 / 186 ≈ 3.2 give 3, and
    // 399 / 200 gives 1.
    EXPECT_EQ(WholeFitZoom(200, 186, ViewSize{640, 600}), 3);
    EXPECT_EQ(WholeFitZoom(200, 186, ViewSize{399, 1000}), 1);
    EXPECT_EQ(WholeFitZoom(200, 186, ViewSize{100, 100}), 1);  // never below 1:1
    EXPECT_EQ(WholeFitZoom(0, 0, ViewSize{100, 100}), 1);

    // Here the picture joined with the crop is {0, 0, 512, 384}, and a 16-pixel margin on each
    // side gives {−16, −16, 528, 400}.
    EXPECT_EQ(ShownExtent(512, 384, Rect{7, 7, 411, 384}, 16), (Rect{-16, -16, 528, 400}));
    EXPECT_EQ(ShownExtent(200, 186, Rect{-5, 10, 300, 190}, 4), (Rect{-9, -4, 304, 194}));
    // Numbers no table keeps, as a row breaking a rule may hold: bounded, not overflowing.
    const Rect far = ShownExtent(10, 10, Rect{-2147483647, 0, 2147483647, 5}, 100);
    // Far sides are bounded at ±2^30 before the margin is added, and the y range, which is inside
    // that bound, keeps its margin of 100.
    EXPECT_EQ(far, (Rect{-(1 << 30), -100, 1 << 30, 110}));
    EXPECT_GT(FitZoom(far, ViewSize{100, 100}), 0);
}

TEST(ViewZoomTest, TheWheelStepsThroughFitAndTheWholeZooms)
{
    // The levels are 1, 2, 4 and 8, plus the fit zoom in order when it is not one of them.
    EXPECT_EQ(ZoomLevels(0.5), (std::vector<double>{0.5, 1, 2, 4, 8}));
    EXPECT_EQ(ZoomLevels(3), (std::vector<double>{1, 2, 3, 4, 8}));
    EXPECT_EQ(ZoomLevels(2), (std::vector<double>{1, 2, 4, 8}));
    EXPECT_EQ(ZoomLevels(12), (std::vector<double>{1, 2, 4, 8, 12}));

    struct Step {
        double current, fit;
        int steps;
        double zoom;
    };
    // A zoom between levels, such as 2.5, steps to the next level above or below. Steps past
    // either end stop at the first or last level, and zero steps leave the zoom unchanged.
    const Step steps[] = {
        {0.5, 0.5, 1, 1},  {0.5, 0.5, 2, 2}, {0.5, 0.5, 4, 8}, {0.5, 0.5, 9, 8}, {8, 0.5, -1, 4},   {8, 0.5, -9, 0.5},
        {1, 0.5, -1, 0.5}, {3, 3, 1, 4},     {3, 3, -1, 2},    {2.5, 0.5, 1, 4}, {2.5, 0.5, -1, 2}, {4, 0.5, 0, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.current << " by " << s.steps);
        EXPECT_DOUBLE_EQ(SteppedZoom(s.current, s.fit, s.steps), s.zoom);
    }
}

TEST(ViewZoomTest, ViewAndPictureCoordinatesThroughTheOffset)
{
    ViewZoom view;
    view.Fit(Rect{-16, -16, 528, 400}, ViewSize{1088, 832});  // 544 x 416 at 2, centred
    EXPECT_DOUBLE_EQ(view.Zoom(), 2);
    EXPECT_EQ(view.ToView(PicturePoint{-16, -16}), (PicturePoint{0, 0}));
    EXPECT_EQ(view.ToView(PicturePoint{528, 400}), (PicturePoint{1088, 832}));
    // At zoom 2 with view = 2 × (picture + 16), view (33, 65) maps back to picture (0.5, 16.5).
    EXPECT_EQ(view.ToPicture(PicturePoint{33, 65}), (PicturePoint{0.5, 16.5}));

    // 300 / 100 = 3 and 200 / 100 = 2 give a zoom of 2. That leaves 300 − 200 = 100 spare pixels,
    // split 50 per side.
    view.Fit(Rect{0, 0, 100, 100}, ViewSize{300, 200});  // 2, with 50 px either side
    EXPECT_EQ(view.ToView(PicturePoint{0, 0}), (PicturePoint{50, 0}));

    // Zooming keeps the picture point under the mouse.
    const PicturePoint mouse{123, 77};
    const PicturePoint under = view.ToPicture(mouse);
    for (const double zoom : {1.0, 4.0, 8.0, 0.37}) {
        view.ZoomAround(zoom, mouse);
        EXPECT_DOUBLE_EQ(view.Zoom(), zoom);
        EXPECT_NEAR(view.ToPicture(mouse).x, under.x, 1e-9);
        EXPECT_NEAR(view.ToPicture(mouse).y, under.y, 1e-9);
    }
    // A zoom of 0 is ignored, so the last zoom, 0.37, stays.
    view.ZoomAround(0, mouse);  // no zoom of 0
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.37);

    ViewZoom scrolled;
    scrolled.ZoomAround(4, PicturePoint{0, 0});
    scrolled.Scroll(-8, 12);
    EXPECT_EQ(scrolled.Offset(), (PicturePoint{-8, 12}));
    // At zoom 4 with offset (−8, 12): 3.25 × 4 − 8 = 5 and −9 × 4 + 12 = −24.
    EXPECT_EQ(scrolled.ToView(PicturePoint{3.25, -9}), (PicturePoint{5, -24}));
    EXPECT_EQ(scrolled.ToPicture(PicturePoint{5, -24}), (PicturePoint{3.25, -9}));
}

}  // namespace
}  // namespace pomvella
