#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "imaging/Picture.h"
#include "quantize/OctreeRules.h"

namespace pomvella {

// The octree that runs: ColorReducer's engine. TOctree, the plain statement
// of the same rules (nodes on the heap, visitor passes), lives with the tests
// in tests/reference/; this class must give the same nodes, palette and
// indices, which the tests check against it and a step-by-step reference.
//
// Why it may differ in form:
// - Every node is named by its depth and its path (the child slots from the
//   root read as one number), so the nodes of depths 0 to 5 sit in dense
//   arrays, depth after depth, and the depth-6 nodes in a table of the 2^18
//   cells. No pointers, no allocation per node.
// - A node's pixel count is the number of pixels so far whose path starts with
//   the node's: the node caught every pixel on that path since its birth (a
//   node is removed only under a new leaf, and a leaf stays one), and no pixel
//   took the path before it was there. So counts can be kept per path whether
//   the node exists or not, and the sums need only be kept per cell: a leaf's
//   sums are those of the cells below it.
// - A cell whose path ends in a leaf is marked; a pixel there creates no node
//   and costs one cell and six counter increments.
// - The node cap folds every fork with at most t pixels, for the smallest t
//   that brings the tree to kNodeCapTarget nodes (see ForkCensus for why one
//   fold equals the passes at 1, 2, ..., t). The forks wait in buckets by pixel
//   count; a bucket's count can lag behind (counts only grow), and a fork found
//   in too low a bucket moves up. A cap event so touches only the forks with at
//   most t pixels, not the whole tree.
class CellOctree {
public:
    // Forks with more pixels than bucketLimit wait in one unsorted list; the
    // limit only changes the speed (tests set it low to reach that list).
    explicit CellOctree(std::int32_t bucketLimit = 1 << 16);

    // Adds the whole pixels of a Bgr24 row, left to right, each as
    // TOctree::AddColor does (node cap included). The counters hold up to
    // 999,999,998 pixels in all (ColorReducer refuses more).
    void AddRow(std::span<const std::uint8_t> row);

    // TOctree's Reduce and BuildPalette in one: trims the tree to at most
    // colorCount leaves and returns one mean colour per leaf in numbering
    // order. Call once, after the last pixel.
    std::vector<Rgb> Reduce(int colorCount);
    // After Reduce: the low byte of TOctree::GetColorIndex.
    std::uint8_t Lookup(Color color) const { return index_[CellOf(color)]; }
    // After Reduce: one index for each whole pixel of row, at most indices.size().
    void IndexRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> indices) const;

    std::int32_t NodeCount() const { return nodeCount_; }
    std::int32_t LeafCount() const { return nodeCount_ - forkCount_; }
    // Insertions after which the node cap acted.
    std::int64_t CapEvents() const { return capEvents_; }

    static std::uint32_t CellOf(Color color)
    {
        return kSpread[color.red] << 2 | kSpread[color.green] << 1 | kSpread[color.blue];
    }

private:
    // Nodes of depths 0 to 5: depth d starts at kLevelStart[d] and holds 8^d paths.
    static constexpr std::array<std::uint32_t, 7> kLevelStart = {0, 1, 9, 73, 585, 4681, 37449};
    static constexpr std::uint32_t kForkSlots = kLevelStart[6];
    static constexpr std::uint32_t kCells = 1u << 18;
    // In a cell's count: the cell's path ends in a leaf.
    static constexpr std::uint32_t kCovered = 0x80000000u;

    enum State : std::uint8_t { kAbsent, kFork, kLeaf };

    // Bits 7..2 of a channel byte spread three positions apart, bit 7 highest.
    static const std::array<std::uint32_t, 256> kSpread;

    // A depth-6 path: pixel count (and kCovered) and, in ten bits each, the
    // sums of the two low bits of red, green and blue of its latest pixels
    // (the six high bits follow from the path). Eight bytes, so that the
    // table of all cells stays small in the cache; every 256th pixel of a
    // cell moves its ten-bit sums (at most 768) into lowSums_.
    struct Cell {
        std::uint32_t count = 0;
        std::uint32_t low = 0;
    };
    struct LowSums {
        std::uint32_t red = 0;
        std::uint32_t green = 0;
        std::uint32_t blue = 0;
    };

    static int DepthOf(std::uint32_t id);
    void AddPixel(std::uint32_t cell, Color color);
    void AddPathCounts(std::uint32_t cell, std::uint32_t count);
    void MoveLowSums(Cell& cell, LowSums& sums);
    void CreatePath(std::uint32_t cell);
    void ApplyNodeCap();
    void FoldSettledForks(std::uint32_t threshold);
    void MakeLeaf(std::uint32_t id, int depth);
    void PushBucket(std::uint32_t id);

    void Number(std::uint32_t id, int depth, std::int32_t trimmedAt, std::vector<Rgb>& palette);
    void NumberLeaf(int depth, std::uint32_t path, std::vector<Rgb>& palette);

    // The tables of cells and of forks (5.6 MB) come from calloc: a large
    // block comes from the system as zero pages, so a picture pays only for
    // the pages of the cells and forks it reaches, not for clearing all of
    // them first.
    template <typename T> class ZeroedTable {
        static_assert((std::is_arithmetic_v<T> || std::is_aggregate_v<T>)&&std::is_trivially_copyable_v<T>,
                      "calloc's zero bytes must be a valid T: plain counters only");

    public:
        explicit ZeroedTable(std::size_t count) : data_(static_cast<T*>(std::calloc(count, sizeof(T))))
        {
            if (data_ == nullptr)
                throw std::bad_alloc();
        }
        T& operator[](std::size_t index) { return data_.get()[index]; }
        const T& operator[](std::size_t index) const { return data_.get()[index]; }
        T* Data() { return data_.get(); }

    private:
        struct Free {
            void operator()(T* data) const { std::free(data); }
        };
        std::unique_ptr<T, Free> data_;
    };

    std::int32_t bucketLimit_;
    ZeroedTable<std::uint32_t> count_;       // pixel count per path of depths 0..5
    std::vector<std::uint8_t> state_;        // State per path of depths 0..5
    std::vector<std::uint8_t> childCount_;   // children of each fork
    ZeroedTable<std::uint32_t> bucketNext_;  // 1 + the next fork in the same bucket; 0 ends the bucket
    ZeroedTable<Cell> cells_;
    ZeroedTable<LowSums> lowSums_;
    // head_[k]: 1 + the first fork of bucket k (0: none), whose forks had k
    // pixels when they were put there; forks above bucketLimit_ wait in
    // overflow_. Links are one above the fork so that a zeroed table is empty.
    ZeroedTable<std::uint32_t> head_;
    std::vector<std::uint32_t> overflow_;
    std::vector<std::uint32_t> settled_;  // a cap event's forks to fold
    std::vector<std::uint8_t> index_;     // palette index per cell; all 0 before Reduce

    std::int32_t nodeCount_ = 1;
    std::int32_t forkCount_ = 1;
    std::int64_t capEvents_ = 0;
};

}  // namespace pomvella
