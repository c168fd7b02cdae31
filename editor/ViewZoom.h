#pragma once

#include <vector>

#include "character/CharacterTable.h"
#include "editor/PicturePoint.h"

namespace pomvella {

struct ViewSize {
    int width = 0;
    int height = 0;
};

// The zooms a view steps through besides fitting: 1:1, 2:1, 4:1, 8:1.
inline constexpr double kZoomSteps[] = {1, 2, 4, 8};

// The largest zoom at which extent (in picture pixels) fits view; 1 for an
// empty extent or view.
double FitZoom(const Rect& extent, ViewSize view);
// The same, in whole steps of 1 and at least 1: the output view's zoom.
int WholeFitZoom(int width, int height, ViewSize view);

// What the source view shows when fitting: the picture, the crop (which may
// reach past it) and margin picture pixels around both.
Rect ShownExtent(int pictureWidth, int pictureHeight, const Rect& crop, int margin);

// The fit zoom and the steps, smallest first, without repeats.
std::vector<double> ZoomLevels(double fit);
// The level steps wheel steps (positive: in) from current, within the levels.
// A zoom between two levels goes to the next one in that direction.
double SteppedZoom(double current, double fit, int steps);

// Where a picture lies in a view: view = offset + picture x zoom.
class ViewZoom {
public:
    double Zoom() const { return zoom_; }
    PicturePoint Offset() const { return offset_; }

    PicturePoint ToPicture(PicturePoint view) const;
    PicturePoint ToView(PicturePoint picture) const;

    // extent fitted and centred in view.
    void Fit(const Rect& extent, ViewSize view);
    // The zoom changes; the picture point under anchor (a view point, as the
    // mouse) stays where it is.
    void ZoomAround(double zoom, PicturePoint anchor);
    // The view scrolled by (dx, dy) view pixels.
    void Scroll(double dx, double dy);

private:
    double zoom_ = 1;
    PicturePoint offset_;
};

}  // namespace pomvella
