// The selection of dimensioned objects: the measured objects of the picked dimensions become the
// pick-first selection, each once and without the dimensions; a cancel changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "ZevaUtilUi/QzUiDimObjSelector.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace dim_selector_tests {

class DimObjSelectorTest : public utilui_testing::UtilUiDrawingTest {
protected:
    KvDbObjectId wall(double y) {
        auto* l = new KvDbLine(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0));
        l->setDatabaseDefaults(db);
        return testkit::addEntity(db, l);
    }
    KvDbObjectId dimension(std::initializer_list<KvDbObjectId> measured) {
        auto* d = new QelDbDimensionGroup();
        d->setDatabaseDefaults(db);
        for (const KvDbObjectId& id : measured) EXPECT_EQ(d->addMeasuredObject(0, id), Korv::eOk);
        EXPECT_EQ(d->finishChains(), Korv::eOk);
        return testkit::addEntity(db, d);
    }
    static std::vector<KvDbObjectId> pickFirst() {
        std::vector<KvDbObjectId> out;
        resbuf* set = nullptr;
        if (kvedSSGetFirst(nullptr, &set) != RTNORM || set == nullptr) return out;
        int32_t n = 0;
        if (kvedSSLength(set->resval.rlname, &n) == RTNORM)
            for (int32_t i = 0; i < n; ++i) {
                ads_name e = {0, 0};
                KvDbObjectId id;
                if (kvedSSName(set->resval.rlname, i, e) == RTNORM && kvdbGetObjectId(id, e) == Korv::eOk)
                    out.push_back(id);
            }
        kvedSSFree(set->resval.rlname);
        kvutRelRb(set);
        return out;
    }
    static void run() {
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_SELDIMOBJ"), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
    }
};

TEST_F(DimObjSelectorTest, TheMeasuredObjectsReplaceThePickedDimensions) {
    const KvDbObjectId w1 = wall(0), w2 = wall(1), w3 = wall(2);
    const KvDbObjectId d1 = dimension({w1, w2}), d2 = dimension({w2, w3});
    kvcore::InputQueue::instance().select({d1, d2});
    run();
    const std::vector<KvDbObjectId> selected = pickFirst();
    ASSERT_EQ(selected.size(), 3u);
    for (const KvDbObjectId& w : {w1, w2, w3})
        EXPECT_NE(std::find(selected.begin(), selected.end(), w), selected.end());

    (void)kvedSSSetFirst(nullptr, nullptr);
    kvcore::InputQueue::instance().escape();
    run();
    EXPECT_TRUE(pickFirst().empty()) << "a cancel selects nothing";
    EXPECT_TRUE(kvcore::InputQueue::instance().empty());

    const KvDbObjectId empty = dimension({});
    kvcore::InputQueue::instance().select({empty});
    run();
    EXPECT_TRUE(pickFirst().empty()) << "a dimension measuring nothing leaves an empty selection";
}

} // namespace dim_selector_tests
