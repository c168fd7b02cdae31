#pragma once

#include <cstdint>

namespace pomvella {

// The source file named by the octree's assertion failures.
inline constexpr char kOctreeSourceFile[] = "Octree.cpp";
inline constexpr int kColorCountAssertionLine = 171;
inline constexpr int kPixelFormatAssertionLine = 172;

// Leaves made by insertion sit at this depth: they tell colours apart by the
// top six bits of each channel.
inline constexpr int kOctreeLeafDepth = 6;
// The node cap: an insertion that leaves more than kNodeCap nodes trims the
// tree back to kNodeCapTarget nodes or fewer.
inline constexpr std::int32_t kNodeCap = 100000;
inline constexpr std::int32_t kNodeCapTarget = 99000;
// What GetMinForkPixels leaves in TrimThreshold when no fork is prunable.
inline constexpr std::int32_t kNoPrunableFork = 999999999;

// One 24-bit pixel in scan-line byte order.
struct Color {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// The child slot of a colour at depth 0 to 5: bit 7 - depth of red, green and
// blue gives 4, 2 and 1.
inline int ChildSlot(Color color, int depth)
{
    const unsigned mask = 0x80u >> depth;
    return ((color.red & mask) ? 4 : 0) | ((color.green & mask) ? 2 : 0) | ((color.blue & mask) ? 1 : 0);
}

}  // namespace pomvella
