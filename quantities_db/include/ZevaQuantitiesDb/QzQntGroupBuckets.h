#pragma once
/// \file Buckets for grouping equal quantity records without comparing each record
/// with every group found so far.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

/// Groups found so far, filed by a key of the fields their comparison needs to be equal:
/// the fields compared exactly are hashed, two measures compared within the quantity
/// tolerance are rounded to cells twice the tolerance wide, so two equal records lie in
/// the same cell or in neighbouring ones. The candidates of a record are the groups of
/// its cell and of its eight neighbours, in the order they were found, so the first that
/// compares equal is the one a search through every group would find.
class ZEVA_QNTDB_API QzQntGroupBuckets {
public:
    struct Key {
        std::size_t hash = 0;
        double cell[2] = {0.0, 0.0};
        bool wide = false; ///< a measure too large or not finite: compared with every group
    };
    /// The key of a record with these sub-areas, or of `whole` when there are none.
    static Key keyOf(const QzArray<QzQntSubAreaData>& subs, const QzQuantitiesData* whole);

    /// The indexes of the groups that may equal a record of `key`, ascending.
    const std::vector<int>& candidates(const Key& key);
    /// Files group `index` (larger than every index filed before) under `key`.
    void add(const Key& key, int index);

private:
    struct CellKey {
        std::size_t hash;
        double cell[2];
        bool operator==(const CellKey& o) const {
            return hash == o.hash && cell[0] == o.cell[0] && cell[1] == o.cell[1];
        }
    };
    struct CellHash {
        std::size_t operator()(const CellKey& k) const noexcept;
    };
    std::unordered_map<CellKey, std::vector<int>, CellHash> mCells;
    std::vector<int> mWide;
    std::vector<int> mAll;
    std::vector<int> mFound;
};
