#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imaging/Picture.h"
#include "quantize/CellOctree.h"

namespace pomvella {

// ReduceColors in steps, for callers that hold a picture's rows one band at
// a time: every row (Bgr24, top row first) goes through AddRow, then Finish
// reduces the tree and returns the palette, then IndexRow maps rows to
// palette indices. The same rows in the same order give the same result as
// ReduceColors.
class ColorReducer {
public:
    // Fails with the assertion of line 171 when colorCount is outside 2 to 256.
    explicit ColorReducer(int colorCount);

    // Fails with the invalid-bitmap error once the rows hold more than
    // 999,999,998 pixels: the tree's 32-bit counters need that headroom.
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
