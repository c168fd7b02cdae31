/*
 * Works out the zooms a view may take and keeps the mapping view = offset + picture × zoom.
 * FitZoom and ShownExtent decide what a fit shows, ZoomLevels and SteppedZoom move the wheel
 * between the fixed steps and the fit, and Fit, ZoomAround and Scroll change zoom_ and offset_.
 */
#include "editor/ViewZoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pomvella {

double FitZoom(const Rect& extent, ViewSize view)
{
    // In long long: the edges of any two ints are apart by more than an int holds.
    const long long width = static_cast<long long>(extent.right) - extent.left;
    const long long height = static_cast<long long>(extent.bottom) - extent.top;
    if (width <= 0 || height <= 0 || view.width <= 0 || view.height <= 0)
        return 1;
    return std::min(static_cast<double>(view.width) / static_cast<double>(width),
                    static_cast<double>(view.height) / static_cast<double>(height));
}

int WholeFitZoom(int width, int height, ViewSize view)
{
    if (width <= 0 || height <= 0)
        return 1;
    // Integer division floors, so a 100 × 50 picture in a 350 × 120 view gives min(3, 2) = 2, and
    // a view smaller than the picture still gives 1.
    return std::max(1, std::min(view.width / width, view.height / height));
}

Rect ShownExtent(int pictureWidth, int pictureHeight, const Rect& crop, int margin)
{
    // In long long and bounded: a row that breaks a rule may hold any edge.
    auto bounded = [](long long value) { return static_cast<int>(std::clamp(value, -(1ll << 30), 1ll << 30)); };
    return Rect{bounded(std::min(0ll, static_cast<long long>(crop.left)) - margin),
                bounded(std::min(0ll, static_cast<long long>(crop.top)) - margin),
                bounded(std::max<long long>(pictureWidth, crop.right) + margin),
                bounded(std::max<long long>(pictureHeight, crop.bottom) + margin)};
}

std::vector<double> ZoomLevels(double fit)
{
    std::vector<double> levels(std::begin(kZoomSteps), std::end(kZoomSteps));
    // A zero, negative, infinite or NaN fit is left out, so the four steps are always there.
    if (std::isfinite(fit) && fit > 0)
        levels.push_back(fit);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

double SteppedZoom(double current, double fit, int steps)
{
    const std::vector<double> levels = ZoomLevels(fit);
    double zoom = current;
    for (; steps > 0; --steps) {
        // With fit 0.5 the levels are {0.5, 1, 2, 4, 8}, and a zoom of 3 goes up to 4; past the
        // top it stays at 8.
        const auto next = std::upper_bound(levels.begin(), levels.end(), zoom);
        zoom = next == levels.end() ? levels.back() : *next;
    }
    for (; steps < 0; ++steps) {
        // Takes the largest level below zoom: 3 goes to 2, and 1 goes to 0.5.
        const auto next = std::lower_bound(levels.begin(), levels.end(), zoom);
        zoom = next == levels.begin() ? levels.front() : *std::prev(next);
    }
    return zoom;
}

PicturePoint ViewZoom::ToPicture(PicturePoint view) const
{
    return PicturePoint{(view.x - offset_.x) / zoom_, (view.y - offset_.y) / zoom_};
}

PicturePoint ViewZoom::ToView(PicturePoint picture) const
{
    return PicturePoint{offset_.x + picture.x * zoom_, offset_.y + picture.y * zoom_};
}

void ViewZoom::Fit(const Rect& extent, ViewSize view)
{
    zoom_ = FitZoom(extent, view);
    const double middleX = (extent.left + extent.right) / 2.0;
    const double middleY = (extent.top + extent.bottom) / 2.0;
    offset_ = PicturePoint{view.width / 2.0 - middleX * zoom_, view.height / 2.0 - middleY * zoom_};
}

void ViewZoom::ZoomAround(double zoom, PicturePoint anchor)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    // The point under anchor is found at the old zoom, and the new offset is solved so that this
    // point maps back to anchor.
    const PicturePoint under = ToPicture(anchor);
    zoom_ = zoom;
    offset_ = PicturePoint{anchor.x - under.x * zoom_, anchor.y - under.y * zoom_};
}

void ViewZoom::Scroll(double dx, double dy)
{
    offset_.x += dx;
    offset_.y += dy;
}

}  // namespace pomvella
