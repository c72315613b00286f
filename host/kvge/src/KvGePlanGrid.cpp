// The plan index of boxes: grids of power-of-two cells, one box in one cell.
#include "kvge/KvGePlanGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Cell sizes below 2^-40 are not kept apart: points and tiny boxes share that grid.
constexpr int kSmallestGridExponent = -40;

bool finiteBox(const KvGePlanGrid::Box& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1) && b.x0 <= b.x1 &&
           b.y0 <= b.y1;
}

// The smallest exponent e with 2^e >= size.
int gridExponentFor(double size) {
    if (!(size > 0)) return kSmallestGridExponent;
    int e = 0;
    const double m = std::frexp(size, &e); // size = m * 2^e, 0.5 <= m < 1
    if (m == 0.5) --e;
    return std::max(e, kSmallestGridExponent);
}

// Cell numbers beyond this range would not fit the index: such boxes are very large
// against their cells only when the coordinates are, and go to a coarser grid.
constexpr double kMaxGridCells = 4e18;

std::int64_t gridCellOf(double v, double size) { return static_cast<std::int64_t>(std::floor(v / size)); }
} // namespace

int KvGePlanGrid::levelFor(const Box& box) {
    int e = gridExponentFor(std::max(box.x1 - box.x0, box.y1 - box.y0));
    const double far = std::max({std::fabs(box.x0), std::fabs(box.y0), std::fabs(box.x1), std::fabs(box.y1)});
    while (far / std::ldexp(1.0, e) > kMaxGridCells) ++e;
    for (size_t i = 0; i < mLevels.size(); ++i)
        if (mLevels[i].exponent == e) return static_cast<int>(i);
    mLevels.push_back(Level());
    mLevels.back().exponent = e;
    return static_cast<int>(mLevels.size() - 1);
}

void KvGePlanGrid::unlink(std::uint64_t key, const Entry& e) {
    if (e.level < 0) {
        mUnplaced.erase(std::remove(mUnplaced.begin(), mUnplaced.end(), key), mUnplaced.end());
        return;
    }
    Level& level = mLevels[static_cast<size_t>(e.level)];
    auto it = level.cells.find(e.cell);
    if (it == level.cells.end()) return;
    std::vector<std::uint64_t>& keys = it->second;
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    if (keys.empty()) level.cells.erase(it);
    --level.count;
}

void KvGePlanGrid::insert(std::uint64_t key, const Box& box) {
    auto found = mEntries.find(key);
    if (found != mEntries.end()) {
        unlink(key, found->second);
        mEntries.erase(found);
    }
    Entry e;
    e.box = box;
    if (!finiteBox(box)) {
        mUnplaced.push_back(key);
    } else {
        e.level = levelFor(box);
        Level& level = mLevels[static_cast<size_t>(e.level)];
        const double size = std::ldexp(1.0, level.exponent);
        e.cell = {gridCellOf(box.x0, size), gridCellOf(box.y0, size)};
        level.cells[e.cell].push_back(key);
        ++level.count;
    }
    mEntries.emplace(key, e);
}

bool KvGePlanGrid::erase(std::uint64_t key) {
    auto found = mEntries.find(key);
    if (found == mEntries.end()) return false;
    unlink(key, found->second);
    mEntries.erase(found);
    return true;
}

const KvGePlanGrid::Box* KvGePlanGrid::boxOf(std::uint64_t key) const {
    auto found = mEntries.find(key);
    return found == mEntries.end() ? nullptr : &found->second.box;
}

void KvGePlanGrid::clear() {
    mEntries.clear();
    mLevels.clear();
    mUnplaced.clear();
}

std::vector<std::uint64_t> KvGePlanGrid::query(const Box& box) const {
    std::vector<std::uint64_t> out;
    if (!finiteBox(box)) {
        // Nothing can be said of a box that is not finite: every key is a candidate.
        for (const auto& e : mEntries) out.push_back(e.first);
        return out;
    }
    out = mUnplaced;
    auto take = [&](std::uint64_t key) {
        auto e = mEntries.find(key);
        if (e != mEntries.end() && e->second.box.meets(box)) out.push_back(key);
    };
    for (const Level& level : mLevels) {
        if (level.count == 0) continue;
        const double size = std::ldexp(1.0, level.exponent);
        // A stored box starts at most one cell before the query box and reaches at most
        // one cell beyond its own lower corner.
        const double spanX = std::floor(box.x1 / size) - std::floor((box.x0 - size) / size) + 1;
        const double spanY = std::floor(box.y1 / size) - std::floor((box.y0 - size) / size) + 1;
        const double far = std::max({std::fabs(box.x0), std::fabs(box.y0), std::fabs(box.x1), std::fabs(box.y1)});
        if (!(spanX * spanY < static_cast<double>(level.cells.size())) || far / size > kMaxGridCells) {
            for (const auto& cell : level.cells)
                for (std::uint64_t key : cell.second) take(key);
            continue;
        }
        const std::int64_t cx0 = gridCellOf(box.x0 - size, size), cx1 = gridCellOf(box.x1, size);
        const std::int64_t cy0 = gridCellOf(box.y0 - size, size), cy1 = gridCellOf(box.y1, size);
        for (std::int64_t cx = cx0; cx <= cx1; ++cx)
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                auto it = level.cells.find(Cell{cx, cy});
                if (it == level.cells.end()) continue;
                for (std::uint64_t key : it->second) take(key);
            }
    }
    return out;
}
