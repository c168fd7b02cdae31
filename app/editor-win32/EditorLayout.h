#pragma once

#include <algorithm>

#include <windows.h>

#include "app/win32-common/DpiScale.h"

// The editor window's layout, from its client size and its monitor's dots
// per inch: the sources on the left, the rows above the two views, the
// fields in two lines and the rule's text along the bottom. Sizes are pixels
// at 96 dpi.
namespace pomvella::win32::editor_layout {

inline constexpr int kClientWidth = 1000;
inline constexpr int kClientHeight = 710;
inline constexpr int kMargin = 6;
inline constexpr int kSourcesWidth = 240;
inline constexpr int kLabelHeight = 18;
inline constexpr int kEditHeight = 24;
inline constexpr int kRowsHeight = 140;
inline constexpr int kFieldLabelWidth = 64;
inline constexpr int kNumberWidth = 60;
inline constexpr int kColourWidth = 44;
inline constexpr int kButtonWidth = 150;
inline constexpr int kGap = 4;
inline constexpr int kTextPixels = 15;

struct Places {
    RECT filterLabel, filter, sources, rows, sourceView, outputView;
    RECT cropLabel, cropFields[4], sizeLabel, sizeFields[2], seeds;
    RECT fillBox, fillFields[4], backgroundLabel, backgroundFields[3], pickBackground;
    RECT rule;
};

inline Places PlacesFor(int width, int height, UINT dpi)
{
    const auto s = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
    const auto box = [](int left, int top, int right, int bottom) {
        return RECT{left, top, std::max(left, right), std::max(top, bottom)};
    };
    Places p{};
    const int m = s(kMargin);
    const int left = s(kSourcesWidth);
    p.filterLabel = box(m, m, left, m + s(kLabelHeight));
    p.filter = box(m, p.filterLabel.bottom, left, p.filterLabel.bottom + s(kEditHeight));
    p.sources = box(m, p.filter.bottom + m, left, height - m);
    const int right = left + m;
    p.rows = box(right, m, width - m, m + s(kRowsHeight));
    p.rule = box(right, height - m - s(kLabelHeight), width - m, height - m);
    const int secondTop = p.rule.top - m - s(kEditHeight);
    const int fieldsTop = secondTop - s(kGap) - s(kEditHeight);
    const int middle = right + (width - m - right) / 2;
    p.sourceView = box(right, p.rows.bottom + m, middle - m / 2, fieldsTop - m);
    p.outputView = box(middle + m / 2, p.rows.bottom + m, width - m, fieldsTop - m);
    // A line of fields from x: a label, then numbers of one width.
    const auto line = [&](int x, int top, RECT& label, RECT* fields, int count, int fieldWidth) {
        const int labelTop = top + (s(kEditHeight) - s(kLabelHeight)) / 2;
        label = box(x, labelTop, x + s(kFieldLabelWidth), labelTop + s(kLabelHeight));
        x = label.right;
        for (int i = 0; i < count; ++i) {
            fields[i] = box(x, top, x + fieldWidth, top + s(kEditHeight));
            x = fields[i].right + s(kGap);
        }
        return x + m;
    };
    int x = line(right, fieldsTop, p.cropLabel, p.cropFields, 4, s(kNumberWidth));
    x = line(x, fieldsTop, p.sizeLabel, p.sizeFields, 2, s(kNumberWidth));
    const int labelTop = fieldsTop + (s(kEditHeight) - s(kLabelHeight)) / 2;
    p.seeds = box(x, labelTop, width - m, labelTop + s(kLabelHeight));
    // The fill's check box stands where the crop's label does.
    x = line(right, secondTop, p.fillBox, p.fillFields, 4, s(kNumberWidth));
    p.fillBox.top = secondTop;
    p.fillBox.bottom = secondTop + s(kEditHeight);
    x = line(x, secondTop, p.backgroundLabel, p.backgroundFields, 3, s(kColourWidth));
    p.pickBackground = box(x, secondTop, std::min(width - m, x + s(kButtonWidth)), secondTop + s(kEditHeight));
    return p;
}

}  // namespace pomvella::win32::editor_layout
