/*
 * Builds a colour octree from Bgr24 rows and reduces it to a palette and a table of palette
 * indices per cell. Each pixel maps to one of 2^18 cells by interleaving the six high bits of its
 * channels. AddPixel adds the pixel to the cell's count and low-bit sums and to the counts of the
 * six paths above it, and it creates the missing path nodes when the cell is not yet under a leaf.
 * When the node count passes kNodeCap, ApplyNodeCap folds whole buckets of small forks. Reduce
 * then lists the forks for ForkCensus, numbers the leaves into the palette and fills index_, which
 * Lookup and IndexRow read.
 */
#include "quantize/CellOctree.h"

#include <algorithm>

#include "quantize/ForkCensus.h"

namespace pomvella {

namespace {

// Bit 7−d of a channel byte goes to bit 3·(5−d), so the byte's six high bits land one per 3-bit
// slot and bits 1..0 are dropped; 0x80 gives 1 << 15 and 0xFF gives 0x9249. CellOf shifts red by 2
// and green by 1, so each slot reads red·4 + green·2 + blue.
constexpr std::array<std::uint32_t, 256> SpreadBits()
{
    std::array<std::uint32_t, 256> spread{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        for (int depth = 0; depth < kOctreeLeafDepth; ++depth) {
            if (value & (0x80u >> depth))
                spread[value] |= 1u << (3 * (kOctreeLeafDepth - 1 - depth));
        }
    }
    return spread;
}

// The channel bits that three slots of a path stand for, in place in each
// byte; bits 8..6 of slots are the shallowest of the three. shift 5: the
// slots of depths 0 to 2 (bits 7..5), shift 2: depths 3 to 5 (bits 4..2).
constexpr std::array<Rgb, 512> UnspreadSlots(int shift)
{
    std::array<Rgb, 512> channels{};
    for (std::uint32_t slots = 0; slots < 512; ++slots) {
        Rgb rgb{};
        for (int i = 0; i < 3; ++i) {
            // For shift 5 and slots 0b100000000, the first slot is 4, so red gets bit 7 and the
            // result is red 0x80 with green and blue at 0.
            const std::uint32_t slot = (slots >> (3 * (2 - i))) & 7;
            const auto bit = static_cast<std::uint8_t>(1u << (shift + 2 - i));
            if (slot & 4)
                rgb.red |= bit;
            if (slot & 2)
                rgb.green |= bit;
            if (slot & 1)
                rgb.blue |= bit;
        }
        channels[slots] = rgb;
    }
    return channels;
}

// kHighSlots is indexed by cell >> 9 and kLowSlots by cell & 511; OR-ing the two entries rebuilds
// bits 7..2 of each channel of a cell.
constexpr std::array<Rgb, 512> kHighSlots = UnspreadSlots(5);
constexpr std::array<Rgb, 512> kLowSlots = UnspreadSlots(2);

}  // namespace

const std::array<std::uint32_t, 256> CellOctree::kSpread = SpreadBits();

// Linear search of kLevelStart that stops at depth 5, the deepest level held in these arrays; for
// example id 100 lies in [73, 585) and gives depth 3.
int CellOctree::DepthOf(std::uint32_t id)
{
    int depth = 0;
    while (depth < kOctreeLeafDepth - 1 && id >= kLevelStart[static_cast<std::size_t>(depth) + 1])
        ++depth;
    return depth;
}

// The limit is raised to at least 1, and head_ gets one slot per bucket 1..limit plus slot 0,
// which goes unused. The zeroed tables start with no counts, no sums and empty buckets. Only the
// root exists at first, as a fork filed in bucket 1.
CellOctree::CellOctree(std::int32_t bucketLimit)
    : bucketLimit_(std::max(bucketLimit, 1)), count_(kForkSlots), state_(kForkSlots, kAbsent),
      childCount_(kForkSlots, 0), bucketNext_(kForkSlots), cells_(kCells), lowSums_(kCells),
      head_(static_cast<std::size_t>(bucketLimit_) + 1), index_(kCells, 0)
{
    state_[0] = kFork;
    PushBucket(0);
}

namespace {

constexpr std::uint32_t kLowMask = 0x3FF;

std::uint32_t PackedLowBits(Color color)
{
    // Bits 1..0 of each channel go to a ten-bit field of their own at bit 0, 10 or 20. At most 256
    // additions of 3 (768) build up before AddPixel drains them, which stays below 1024, so no
    // field carries into the next.
    return (color.red & 3u) | (color.green & 3u) << 10 | (color.blue & 3u) << 20;
}

}  // namespace

inline void CellOctree::AddPathCounts(std::uint32_t cell, std::uint32_t count)
{
    // cell >> 3 is the depth-5 path, and each further 3-bit shift moves one level up, ending at
    // the root at index 0; the counts grow whether or not those nodes exist.
    std::uint32_t* counts = count_.Data();
    counts[kLevelStart[5] + (cell >> 3)] += count;
    counts[kLevelStart[4] + (cell >> 6)] += count;
    counts[kLevelStart[3] + (cell >> 9)] += count;
    counts[kLevelStart[2] + (cell >> 12)] += count;
    counts[kLevelStart[1] + (cell >> 15)] += count;
    counts[0] += count;
}

void CellOctree::MoveLowSums(Cell& cell, LowSums& sums)
{
    sums.red += cell.low & kLowMask;
    sums.green += cell.low >> 10 & kLowMask;
    sums.blue += cell.low >> 20 & kLowMask;
    cell.low = 0;
}

inline void CellOctree::AddPixel(std::uint32_t cell, Color color)
{
    Cell& target = cells_[cell];
    const std::uint32_t before = target.count;
    target.count = before + 1;
    target.low += PackedLowBits(color);
    // kCovered sits above the count's low byte, so every 256th pixel of a cell drains the ten-bit
    // fields into lowSums_ before they can overflow.
    if (((before + 1) & 0xFF) == 0)
        MoveLowSums(target, lowSums_[cell]);
    // Counts are raised before CreatePath, so new forks are filed in a bucket that already
    // includes this pixel; a covered cell is only counted.
    AddPathCounts(cell, 1);
    if ((before & kCovered) == 0)
        CreatePath(cell);
}

void CellOctree::AddRow(std::span<const std::uint8_t> row)
{
    // A trailing partial pixel is ignored, so 10 bytes give three pixels.
    const std::size_t end = row.size() - row.size() % 3;
    const std::uint8_t* pixel = row.data();
    for (std::size_t x = 0; x < end; x += 3) {
        const Color color{pixel[x], pixel[x + 1], pixel[x + 2]};
        AddPixel(CellOf(color), color);
    }
}

// The cell's path holds no leaf: every missing node on it is born, forks down
// to depth 5 and a leaf at depth 6.
void CellOctree::CreatePath(std::uint32_t cell)
{
    // Any node already on the path is a fork, because a leaf above would have covered the cell.
    // Each new fork counts as a child of the node one level up and is filed by the pixels its path
    // already has.
    for (int depth = 1; depth < kOctreeLeafDepth; ++depth) {
        const std::uint32_t path = cell >> (3 * (kOctreeLeafDepth - depth));
        const std::uint32_t id = kLevelStart[static_cast<std::size_t>(depth)] + path;
        if (state_[id] != kAbsent)
            continue;
        state_[id] = kFork;
        ++childCount_[kLevelStart[static_cast<std::size_t>(depth) - 1] + (path >> 3)];
        ++nodeCount_;
        ++forkCount_;
        PushBucket(id);
    }
    // The cell itself becomes the depth-6 leaf, so the node count grows for it but the fork count
    // does not.
    cells_[cell].count |= kCovered;
    ++childCount_[kLevelStart[5] + (cell >> 3)];
    ++nodeCount_;
    if (nodeCount_ > kNodeCap)
        ApplyNodeCap();
}

void CellOctree::PushBucket(std::uint32_t id)
{
    // A count of 0, as the root has at construction, is filed in bucket 1. Buckets are singly
    // linked stacks of id + 1, newest first; the root, id 0, makes head_[1] = 1.
    const std::uint32_t pixels = std::max(count_[id], 1u);
    if (pixels > static_cast<std::uint32_t>(bucketLimit_)) {
        overflow_.push_back(id);
        return;
    }
    bucketNext_[id] = head_[pixels];
    head_[pixels] = id + 1;
}

// Finds the smallest t >= 1 for which folding the forks with at most t pixels
// leaves at most kNodeCapTarget nodes: folding them removes exactly their
// children, so buckets are settled in ascending order until their forks'
// children are enough.
void CellOctree::ApplyNodeCap()
{
    ++capEvents_;
    // need is how many nodes must go; removed adds up the children of the settled forks, since
    // folding removes exactly those children.
    const std::int64_t need = std::int64_t{nodeCount_} - kNodeCapTarget;
    std::int64_t removed = 0;
    settled_.clear();
    std::uint32_t threshold = 0;
    // Each bucket is drained whole before removed is tested, so afterwards every fork with at most
    // threshold pixels is settled. A stale fork that is re-filed higher is met again if the loop
    // reaches its new bucket.
    for (std::uint32_t bucket = 1; bucket <= static_cast<std::uint32_t>(bucketLimit_) && removed < need; ++bucket) {
        std::uint32_t link = head_[bucket];
        head_[bucket] = 0;
        while (link != 0) {
            const std::uint32_t id = link - 1;
            const std::uint32_t next = bucketNext_[id];
            if (count_[id] <= bucket) {
                settled_.push_back(id);
                removed += childCount_[id];
            } else {
                PushBucket(id);  // it has grown since it was put here
            }
            link = next;
        }
        threshold = bucket;
    }
    if (removed < need) {
        // Every fork left has more than bucketLimit_ pixels.
        std::sort(overflow_.begin(), overflow_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return count_[a] < count_[b]; });
        // Overflow forks are taken in ascending count, a whole group of equal count at a time, so
        // threshold again covers every fork with at most that many pixels; the forks taken leave
        // the list.
        std::size_t taken = 0;
        while (taken < overflow_.size() && removed < need) {
            threshold = count_[overflow_[taken]];
            while (taken < overflow_.size() && count_[overflow_[taken]] == threshold) {
                settled_.push_back(overflow_[taken]);
                removed += childCount_[overflow_[taken]];
                ++taken;
            }
        }
        overflow_.erase(overflow_.begin(), overflow_.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    FoldSettledForks(threshold);
    // Settled forks that become leaves stay as nodes but stop being forks; the ones that go were
    // counted among their settled parent's children.
    nodeCount_ -= static_cast<std::int32_t>(removed);
    forkCount_ -= static_cast<std::int32_t>(settled_.size());
}

// The settled forks are all forks with at most threshold pixels. Those whose
// parent has more become leaves; the others lie below one and go.
void CellOctree::FoldSettledForks(std::uint32_t threshold)
{
    for (const std::uint32_t id : settled_) {
        const int depth = DepthOf(id);
        // The root has no parent, so when it is settled it can only become a leaf.
        if (depth == 0) {
            MakeLeaf(id, 0);
            continue;
        }
        const std::uint32_t path = id - kLevelStart[static_cast<std::size_t>(depth)];
        const std::uint32_t parent = kLevelStart[static_cast<std::size_t>(depth) - 1] + (path >> 3);
        // A parent of a fork is a fork with at least as many pixels; when it is at or under
        // threshold it was settled in this same event, and the leaf formed above already covers
        // this fork's cells.
        if (count_[parent] <= threshold)
            state_[id] = kAbsent;
        else
            MakeLeaf(id, depth);
    }
}

void CellOctree::MakeLeaf(std::uint32_t id, int depth)
{
    state_[id] = kLeaf;
    // Cells are marked covered but keep their counts and sums for NumberLeaf; a depth-5 leaf
    // covers 8 cells and a depth-0 leaf all 2^18.
    const int shift = 3 * (kOctreeLeafDepth - depth);
    const std::uint32_t first = (id - kLevelStart[static_cast<std::size_t>(depth)]) << shift;
    for (std::uint32_t cell = first; cell < first + (1u << shift); ++cell)
        cells_[cell].count |= kCovered;
}

std::vector<Rgb> CellOctree::Reduce(int colorCount)
{
    // Each fork gives its pixel count, its child count and the largest pixel count among its fork
    // children; leaves and cells add no entry.
    std::vector<ForkCensus::Fork> forks;
    forks.reserve(static_cast<std::size_t>(forkCount_));
    // Depth first from the root; a fork's children follow from its path.
    struct Frame {
        std::uint32_t id;
        int depth;
    };
    std::vector<Frame> stack;
    // A root that was folded into a leaf leaves the list empty.
    if (state_[0] == kFork)
        stack.push_back({0, 0});
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        ForkCensus::Fork fork{static_cast<std::int32_t>(count_[frame.id]), childCount_[frame.id], 0};
        // The children of a depth-5 fork are cells, never forks, so its largestForkChild stays 0.
        if (frame.depth < kOctreeLeafDepth - 1) {
            const std::size_t below = static_cast<std::size_t>(frame.depth) + 1;
            // For example, id 3 at depth 1 (path 2) has its children at ids 9 + 16 through 9 + 23.
            const std::uint32_t firstChild = kLevelStart[below] + ((frame.id - kLevelStart[below - 1]) << 3);
            for (std::uint32_t child = firstChild; child < firstChild + 8; ++child) {
                if (state_[child] != kFork)
                    continue;
                fork.largestForkChild = std::max(fork.largestForkChild, static_cast<std::int32_t>(count_[child]));
                stack.push_back({child, frame.depth + 1});
            }
        }
        forks.push_back(fork);
    }
    ForkCensus census(std::move(forks));
    const ForkCensus::Reduction rounds = census.Reduce(colorCount, LeafCount());

    std::vector<Rgb> palette;
    // Cells that no leaf reaches keep index 0; no pixel fell in them.
    std::fill(index_.begin(), index_.end(), 0);
    Number(0, 0, rounds.trimmedAt, palette);
    return palette;
}

// Leaves in visiting order (post-order, slots ascending); a fork with at most
// trimmedAt pixels is a leaf after the last trim pass.
void CellOctree::Number(std::uint32_t id, int depth, std::int32_t trimmedAt, std::vector<Rgb>& palette)
{
    const std::size_t level = static_cast<std::size_t>(depth);
    const std::uint32_t path = id - kLevelStart[level];
    // This is reached only below a fork, so an absent node means no pixel took its path.
    if (state_[id] == kAbsent)
        return;
    // With trimmedAt 0 no fork counts as trimmed.
    if (state_[id] == kLeaf || (trimmedAt > 0 && count_[id] <= static_cast<std::uint32_t>(trimmedAt))) {
        NumberLeaf(depth, path, palette);
        return;
    }
    // Below a depth-5 fork the leaves are its covered cells, and each one is a palette entry of
    // its own.
    if (depth == kOctreeLeafDepth - 1) {
        for (std::uint32_t cell = path << 3; cell < (path << 3) + 8; ++cell) {
            if (cells_[cell].count & kCovered)
                NumberLeaf(kOctreeLeafDepth, cell, palette);
        }
        return;
    }
    for (std::uint32_t slot = 0; slot < 8; ++slot)
        Number(kLevelStart[level + 1] + ((path << 3) | slot), depth + 1, trimmedAt, palette);
}

// The leaf's index goes to every cell below it; its colour is the mean of
// their pixels, rounded down.
void CellOctree::NumberLeaf(int depth, std::uint32_t path, std::vector<Rgb>& palette)
{
    const int shift = 3 * (kOctreeLeafDepth - depth);
    const std::uint32_t first = path << shift;
    const std::uint32_t end = first + (1u << shift);
    std::int64_t pixels = 0;
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
    for (std::uint32_t cell = first; cell < end; ++cell) {
        const Cell& c = cells_[cell];
        const LowSums& sums = lowSums_[cell];
        const std::int64_t n = c.count & ~kCovered;
        if (n == 0)
            continue;
        // Each cell rebuilds its channel bits 7..2 from its path, multiplies them by its count and
        // adds the drained and pending low-bit sums. For example, two red values 0x81 and 0x83 in
        // one cell give 0x80·2 + 1 + 3 = 260, and 260 / 2 = 130 = 0x82.
        const Rgb high = kHighSlots[cell >> 9];
        const Rgb low = kLowSlots[cell & 511];
        pixels += n;
        red += (high.red | low.red) * n + sums.red + (c.low & kLowMask);
        green += (high.green | low.green) * n + sums.green + (c.low >> 10 & kLowMask);
        blue += (high.blue | low.blue) * n + sums.blue + (c.low >> 20 & kLowMask);
    }
    // The index is taken before the colour is pushed, so it equals the entry's position; a leaf
    // whose cells hold no pixels still gets an entry, in black.
    const auto index = static_cast<std::uint8_t>(palette.size());
    std::fill(index_.begin() + first, index_.begin() + end, index);
    if (pixels <= 0)
        palette.push_back(kBlack);
    else
        palette.push_back(Rgb{static_cast<std::uint8_t>(red / pixels), static_cast<std::uint8_t>(green / pixels),
                              static_cast<std::uint8_t>(blue / pixels)});
}

void CellOctree::IndexRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> indices) const
{
    // Pixels beyond indices.size(), and entries of indices beyond the row's whole pixels, are left
    // out.
    const std::size_t count = std::min(indices.size(), row.size() / 3);
    const std::uint8_t* pixel = row.data();
    const std::uint8_t* table = index_.data();
    for (std::size_t x = 0; x < count; ++x) {
        const Color color{pixel[3 * x], pixel[3 * x + 1], pixel[3 * x + 2]};
        indices[x] = table[CellOf(color)];
    }
}

}  // namespace pomvella
