// Grouping equal wall records by their sub-areas: the groups and their order when
// equal records lie in one bucket, in neighbouring buckets at the tolerance, apart
// beyond it, or carry measures no bucket holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ZevaQuantitiesDb/JnDbQntOutputCalcManagerImp.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {

struct Grouping : JnDbQntOutputCalcManagerImp {
    using JnDbQntOutputCalcManagerImp::groupEqualSubAreaRecords;
};

// A wall record with one sub-area of the given length and style; its main id is `id`.
QzQntEntityData wallRecord(unsigned id, double length, const wchar_t* style = L"W", double area = 0.0) {
    QzQntWallData q;
    q.length = length;
    q.area = area;
    q.styleName = style;
    q.mainIds.Add(id);
    QzQntSubAreaData sub;
    sub.setQuantities(&q);
    QzArray<QzQntSubAreaData> subs;
    subs.Add(sub);
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setSubAreaArray(subs);
    return e;
}

std::vector<std::vector<unsigned>> groupsOf(const QzArray<QzQntEntityData>& merged) {
    std::vector<std::vector<unsigned>> out;
    for (INT_PTR g = 0; g < merged.GetSize(); ++g) {
        const QzQuantitiesData* q = merged[g].subAreaArray()[0].quantities();
        out.emplace_back();
        for (INT_PTR i = 0; q != nullptr && i < q->mainIds.GetSize(); ++i) out.back().push_back(q->mainIds[i]);
    }
    return out;
}

TEST(RecordGrouping, EqualSubAreasJoinTheFirstEqualGroupInTheOrderFound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Record {
        double length;
        const wchar_t* style;
        double area = 0.0;
    };
    struct Case {
        const char* what;
        std::vector<Record> records; // main ids 1, 2, ... in this order
        std::vector<std::vector<unsigned>> groups;
    };
    const Case cases[] = {
        {"equal lengths in one bucket", {{3.0, L"W"}, {4.0, L"W"}, {3.0, L"W"}, {4.0, L"W"}}, {{1, 3}, {2, 4}}},
        // 5.0 lies on a bucket's edge: 4.9999995 is in the bucket below, 5.0000009 in the same.
        {"neighbouring buckets at the tolerance",
         {{5.0, L"W"}, {5.0000009, L"W"}, {5.0000018, L"W"}, {4.9999995, L"W"}, {5.0000030, L"W"}},
         {{1, 2, 4}, {3}, {5}}},
        {"the earlier of two equal groups wins", {{7.0, L"W"}, {7.0000015, L"W"}, {7.0000008, L"W"}}, {{1, 3}, {2}}},
        {"a style apart", {{6.0, L"A"}, {6.0, L"B"}, {6.0, L"A"}}, {{1, 3}, {2}}},
        // Equal lengths, areas across a bucket's edge (10.0) and beyond the tolerance.
        {"areas at the tolerance",
         {{3.0, L"W", 10.0}, {3.0, L"W", 9.9999992}, {3.0, L"W", 10.0000011}, {3.0000004, L"W", 9.9999996}},
         {{1, 2, 4}, {3}}},
        {"measures no bucket holds",
         {{1e300, L"W"}, {2.0, L"W"}, {1e300, L"W"}, {nan, L"W"}, {nan, L"W"}, {2.0, L"W"}},
         {{1, 3}, {2, 6}, {4}, {5}}},
    };
    for (const Case& c : cases) {
        QzArray<QzQntEntityData> records, merged;
        for (size_t i = 0; i < c.records.size(); ++i)
            records.Add(
                wallRecord(static_cast<unsigned>(i + 1), c.records[i].length, c.records[i].style, c.records[i].area));
        Grouping grouping;
        (void)grouping.groupEqualSubAreaRecords(records, QzQntEntityType::kWall, merged);
        EXPECT_EQ(groupsOf(merged), c.groups) << c.what;
    }
}

// Ten thousand walls of a hundred lengths, every other one a hair shorter (in the bucket
// below): the groups
// come in the order of their first wall, each with its walls in order.
TEST(RecordGrouping, ManyRecordsGroupAsInTheOrderFound) {
    QzArray<QzQntEntityData> records, merged;
    for (unsigned i = 0; i < 10000; ++i)
        records.Add(wallRecord(i, 1.0 + 0.25 * ((i * 37) % 100) - ((i / 100) % 2 ? 4e-7 : 0.0)));
    Grouping grouping;
    (void)grouping.groupEqualSubAreaRecords(records, QzQntEntityType::kWall, merged);
    const auto groups = groupsOf(merged);
    ASSERT_EQ(groups.size(), 100u);
    for (size_t g = 0; g < groups.size(); ++g) {
        ASSERT_EQ(groups[g].size(), 100u);
        EXPECT_EQ(groups[g][0], g) << "first met in the order of the records";
        for (size_t k = 1; k < groups[g].size(); ++k) EXPECT_EQ(groups[g][k], groups[g][k - 1] + 100);
    }
}

} // namespace
