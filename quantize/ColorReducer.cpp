/*
 * Wraps a CellOctree and enforces the order of calls: AddRow for every pixel, Finish once, then
 * IndexRow. Calls out of order and pixel totals above kMaxReducedPixels raise std::logic_error.
 */
#include "quantize/ColorReducer.h"

#include <stdexcept>

#include "base/Error.h"

namespace pomvella {

ColorReducer::ColorReducer(int colorCount) : colorCount_(colorCount)
{
    // A colour count outside 2..256 raises AssertionFailure, not std::logic_error.
    if (colorCount < 2 || colorCount > 256)
        throw AssertionFailure(kOctreeSourceFile, kColorCountAssertionLine);
    tree_ = std::make_unique<CellOctree>();
}

void ColorReducer::AddRow(std::span<const std::uint8_t> row)
{
    if (finished_)
        throw std::logic_error("ColorReducer::AddRow after Finish");
    pixels_ += static_cast<std::int64_t>(row.size() / 3);
    // The total is checked before the row reaches the tree, which keeps the tree's counters within
    // their limit; a rejected row adds no pixels to the tree.
    if (pixels_ > kMaxReducedPixels)
        throw std::logic_error("ColorReducer takes at most 999,999,998 pixels");
    tree_->AddRow(row);
}

std::vector<Rgb> ColorReducer::Finish()
{
    if (finished_)
        throw std::logic_error("ColorReducer::Finish called twice");
    finished_ = true;
    return tree_->Reduce(colorCount_);
}

void ColorReducer::IndexRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> indices) const
{
    if (!finished_)
        throw std::logic_error("ColorReducer::IndexRow before Finish");
    tree_->IndexRow(row, indices);
}

}  // namespace pomvella
