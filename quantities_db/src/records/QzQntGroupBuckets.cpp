// Buckets for grouping equal quantity records.
#include "ZevaQuantitiesDb/QzQntGroupBuckets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

namespace {

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

void mixText(std::size_t& h, const CString& text) {
    std::size_t t = 1469598103934665603ull;
    for (int i = 0; i < text.GetLength(); ++i) t = (t ^ static_cast<std::size_t>(text[i])) * 1099511628211ull;
    mix(h, t);
}

// The fields of the base comparison that must be exactly equal.
void mixQuantities(std::size_t& h, const QzQuantitiesData* q) {
    if (q == nullptr) {
        mix(h, 0);
        return;
    }
    mix(h, typeid(*q).hash_code());
    mixText(h, q->description);
    mixText(h, q->styleName);
    mixText(h, q->story);
}

// Two measures the comparison takes within the tolerance; 0 for kinds without them.
void measuresOf(const QzQuantitiesData* q, double (&m)[2]) {
    m[0] = m[1] = 0.0;
    if (const auto* wall = dynamic_cast<const QzQntWallData*>(q)) {
        m[0] = wall->length;
        m[1] = wall->area;
    } else if (const auto* structure = dynamic_cast<const QzQntStructureData*>(q)) {
        m[0] = structure->area;
        m[1] = structure->volume;
    }
}

} // namespace

QzQntGroupBuckets::Key QzQntGroupBuckets::keyOf(const QzArray<QzQntSubAreaData>& subs, const QzQuantitiesData* whole) {
    Key key;
    std::size_t h = static_cast<std::size_t>(subs.GetSize());
    for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
        const QzQntSubAreaData& sub = subs[s];
        mix(h, static_cast<std::size_t>(sub.type()));
        mix(h, static_cast<std::size_t>(sub.subEntity()));
        mix(h, sub.subtract() ? 1 : 0);
        mix(h, static_cast<std::size_t>(sub.ply()));
        mix(h, sub.isReused() ? 1 : 0);
        mix(h, static_cast<std::size_t>(sub.refType()));
        mixText(h, sub.surface());
        mixQuantities(h, sub.quantities());
    }
    const QzQuantitiesData* measured = subs.GetSize() > 0 ? subs[0].quantities() : whole;
    if (subs.GetSize() == 0) mixQuantities(h, whole);
    key.hash = h;
    // Two measures within the tolerance are at most half a cell apart, so their cells
    // are the same or neighbours; beyond 2^40 cells the neighbours are no longer exact.
    double m[2];
    measuresOf(measured, m);
    for (int i = 0; i < 2; ++i) {
        const double cell = std::floor(m[i] / (2.0 * zq::kQntTolerance));
        key.wide = key.wide || !(std::fabs(cell) < 1099511627776.0);
        key.cell[i] = cell;
    }
    if (key.wide) key.cell[0] = key.cell[1] = 0.0;
    return key;
}

std::size_t QzQntGroupBuckets::CellHash::operator()(const CellKey& k) const noexcept {
    std::size_t h = k.hash;
    mix(h, std::hash<double>()(k.cell[0]));
    mix(h, std::hash<double>()(k.cell[1]));
    return h;
}

const std::vector<int>& QzQntGroupBuckets::candidates(const Key& key) {
    if (key.wide) return mAll;
    mFound = mWide;
    for (double d0 = -1.0; d0 <= 1.0; d0 += 1.0)
        for (double d1 = -1.0; d1 <= 1.0; d1 += 1.0) {
            auto it = mCells.find(CellKey{key.hash, {key.cell[0] + d0, key.cell[1] + d1}});
            if (it != mCells.end()) mFound.insert(mFound.end(), it->second.begin(), it->second.end());
        }
    std::sort(mFound.begin(), mFound.end());
    return mFound;
}

void QzQntGroupBuckets::add(const Key& key, int index) {
    mAll.push_back(index);
    if (key.wide) mWide.push_back(index);
    else mCells[CellKey{key.hash, {key.cell[0], key.cell[1]}}].push_back(index);
}
