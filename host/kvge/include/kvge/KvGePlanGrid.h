#pragma once
/// \file A plan index of boxes: which of many keyed boxes meet a box, at a cost that
/// depends on the boxes near it rather than on all of them.
///
/// The boxes are kept in grids of several cell sizes, powers of two: each box in the
/// grid whose cells are at least as large as the box, in the cell that holds its lower
/// corner. A query looks at the cells of each grid in use that the query box (grown by
/// one cell) covers, or at every box of a grid when that is cheaper. Any unit and any
/// mix of sizes works. The index never leaves out a box that meets the query box; a
/// stored box that is not finite (or inverted) is found by every query and a query box
/// that is not finite finds every key, so that the caller's own test decides for them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <kvbase/export.h>

class KV_EXPORT KvGePlanGrid {
public:
    struct Box {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< lower and upper corners
        /// The boxes meet (touching counts).
        bool meets(const Box& o) const { return !(o.x0 > x1 || x0 > o.x1 || o.y0 > y1 || y0 > o.y1); }
        Box grownBy(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    };

    /// Adds the key with its box, or moves it there when it is present.
    void insert(std::uint64_t key, const Box& box);
    /// False when the key is absent.
    bool erase(std::uint64_t key);
    bool contains(std::uint64_t key) const { return mEntries.count(key) != 0; }
    /// The box the key was stored with; null when absent.
    const Box* boxOf(std::uint64_t key) const;
    std::size_t size() const { return mEntries.size(); }
    void clear();
    /// The keys whose boxes meet the box (touching counts), in no particular order.
    std::vector<std::uint64_t> query(const Box& box) const;

private:
    struct Cell {
        std::int64_t x, y;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return static_cast<std::size_t>(static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL ^
                                            static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL);
        }
    };
    struct Level {
        int exponent = 0; ///< cell size 2^exponent
        std::unordered_map<Cell, std::vector<std::uint64_t>, CellHash> cells;
        std::size_t count = 0;
    };
    struct Entry {
        Box box;
        int level = -1; ///< index into mLevels; -1 for a box that is not finite
        Cell cell{0, 0};
    };
    int levelFor(const Box& box);
    void unlink(std::uint64_t key, const Entry& e);

    std::unordered_map<std::uint64_t, Entry> mEntries;
    std::vector<Level> mLevels;
    std::vector<std::uint64_t> mUnplaced; ///< keys whose boxes are not finite
};
