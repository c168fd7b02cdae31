#pragma once

#include <algorithm>

#include <windows.h>

#include "app/win32-common/DpiScale.h"

// The editor window's layout, from its client size and its monitor's dots
// per inch: the sources on the left, the rows above the two views, the
// fields and the rule's text along the bottom. Sizes are pixels at 96 dpi.
namespace pomvella::win32::editor_layout {

inline constexpr int kClientWidth = 1000;
inline constexpr int kClientHeight = 680;
inline constexpr int kMargin = 6;
inline constexpr int kSourcesWidth = 240;
inline constexpr int kLabelHeight = 18;
inline constexpr int kEditHeight = 24;
inline constexpr int kRowsHeight = 140;
inline constexpr int kFieldLabelWidth = 64;
inline constexpr int kNumberWidth = 60;
inline constexpr int kGap = 4;
inline constexpr int kTextPixels = 15;

struct Places {
    RECT filterLabel, filter, sources, rows, sourceView, outputView;
    RECT cropLabel, cropFields[4], sizeLabel, sizeFields[2], seeds, rule;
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
    const int fieldsTop = p.rule.top - m - s(kEditHeight);
    const int middle = right + (width - m - right) / 2;
    p.sourceView = box(right, p.rows.bottom + m, middle - m / 2, fieldsTop - m);
    p.outputView = box(middle + m / 2, p.rows.bottom + m, width - m, fieldsTop - m);
    const int labelTop = fieldsTop + (s(kEditHeight) - s(kLabelHeight)) / 2;
    int x = right;
    p.cropLabel = box(x, labelTop, x + s(kFieldLabelWidth), labelTop + s(kLabelHeight));
    x = p.cropLabel.right;
    for (RECT& field : p.cropFields) {
        field = box(x, fieldsTop, x + s(kNumberWidth), fieldsTop + s(kEditHeight));
        x = field.right + s(kGap);
    }
    x += m;
    p.sizeLabel = box(x, labelTop, x + s(kFieldLabelWidth), labelTop + s(kLabelHeight));
    x = p.sizeLabel.right;
    for (RECT& field : p.sizeFields) {
        field = box(x, fieldsTop, x + s(kNumberWidth), fieldsTop + s(kEditHeight));
        x = field.right + s(kGap);
    }
    x += m;
    p.seeds = box(x, labelTop, width - m, labelTop + s(kLabelHeight));
    return p;
}

}  // namespace pomvella::win32::editor_layout
