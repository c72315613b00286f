// The draw order table of a block: a listed order given as a whole.
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSortentsTable.h"

namespace {

KvDbObjectId appendLine(KvDbDatabase& db) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    auto* line = new KvDbLine();
    EXPECT_EQ(ms->appendKvDbEntity(id, line), Korv::eOk);
    line->close();
    ms->close();
    return id;
}

} // namespace

TEST(KvDbSortentsTable, AGivenOrderIsListedAndTheOtherEntitiesFollow) {
    KvDbDatabase db;
    std::vector<KvDbObjectId> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(appendLine(db));
    const KvDbObjectId erased = appendLine(db);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, erased, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    KvDbSortentsTable table;
    table.setBlockId(db.modelSpaceId());
    const struct {
        std::vector<KvDbObjectId> given;
        Korv::ErrorStatus status;
        std::vector<KvDbObjectId> order;
    } cases[] = {
        {{lines[2], lines[0]}, Korv::eOk, {lines[2], lines[0], lines[1], lines[3]}},
        {{}, Korv::eOk, lines},
        {{lines[3], lines[2], lines[1], lines[0]}, Korv::eOk, {lines[3], lines[2], lines[1], lines[0]}},
        // Refused, the order kept.
        {{lines[1], lines[1]}, Korv::eBadInput, {lines[3], lines[2], lines[1], lines[0]}},
        {{lines[0], erased}, Korv::eBadInput, {lines[3], lines[2], lines[1], lines[0]}},
        {{lines[0], db.modelSpaceId()}, Korv::eBadInput, {lines[3], lines[2], lines[1], lines[0]}},
    };
    for (size_t c = 0; c < sizeof(cases) / sizeof(cases[0]); ++c) {
        KvDbObjectIdArray given;
        for (const KvDbObjectId& id : cases[c].given) given.append(id);
        EXPECT_EQ(table.setRelativeDrawOrder(given), cases[c].status) << c;
        KvDbObjectIdArray order;
        ASSERT_EQ(table.getFullDrawOrder(order), Korv::eOk);
        EXPECT_EQ(std::vector<KvDbObjectId>(order.begin(), order.end()), cases[c].order) << c;
    }
}
