#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imaging/Picture.h"
#include "quantize/CellOctree.h"

namespace pomvella {

// Pixel counts are 32-bit and the smallest-fork search uses 999999999 as its
// "none" marker, so a picture must hold fewer pixels than that.
inline constexpr std::int64_t kMaxReducedPixels = kNoPrunableFork - 1;

// ReduceColors in steps, for callers that hold a picture's rows one band at
// a time: every row (Bgr24, top row first) goes through AddRow, then Finish
// reduces the tree and returns the palette, then IndexRow maps rows to
// palette indices. The same rows in the same order give the same result as
// ReduceColors.
class ColorReducer {
public:
    // Fails with the assertion of line 171 when colorCount is outside 2 to 256.
    explicit ColorReducer(int colorCount);

    // The rows may hold at most kMaxReducedPixels pixels in all; callers
    // check a picture's size first (std::logic_error past it).
    void AddRow(std::span<const std::uint8_t> row);
    std::vector<Rgb> Finish();
    // After Finish; indices holds one byte for each pixel of row.
    void IndexRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> indices) const;

    // How often the node cap has acted so far.
    std::int64_t CapEvents() const { return tree_->CapEvents(); }

private:
    int colorCount_;
    std::int64_t pixels_ = 0;
    bool finished_ = false;
    std::unique_ptr<CellOctree> tree_;
};

}  // namespace pomvella
