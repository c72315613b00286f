// The building-part calculation manager: the service object of the chain, the
// refurbishment filters, the detail-component manager's ownership.
#include <gtest/gtest.h>

#include "../calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "qelarch/QelDbMassElem.h"
#include "testkit/DtlCompManagerDouble.h"
#include "testkit/ServiceDoubles.h"

namespace {

QzDbObjectId qid(const KvDbObjectId& id) {
    QzDbObjectId q;
    q.setId(id);
    return q;
}

struct CalculationManagerTest : QntTest {
    JnDbQntBpCalculationManager manager;
};

TEST_F(CalculationManagerTest, TheServiceObjectIsTheDeepestClassOfTheChain) {
    JnDbQntCalculationManager::setFactory(nullptr);
    EXPECT_NE(dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance()), nullptr);
    EXPECT_EQ(JnDbQntCalculationManager::instance().reservedOperation2(), Korv::eNotImplemented);
}

TEST_F(CalculationManagerTest, ClassificationFiltersMapStatesOneZeroTwoAndOthers) {
    // States 1, 0, 2 and 7 are the classifications 0, 1, 2 and 3.
    const int states[] = {1, 0, 2, 7};
    KvDbObjectId ids[4];
    testkit::RefurbishDouble refurbish;
    for (int k = 0; k < 4; ++k) {
        ids[k] = add(new QelDbMassElem);
        refurbish.states[ids[k]] = static_cast<unsigned short>(states[k]);
    }
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    for (int classification = 0; classification < 4; ++classification) {
        SCOPED_TRACE(classification);
        JnDbQntCalculationManagerImp::Classifications selected;
        selected.Add(static_cast<uint16_t>(classification));
        QzArray<QzDbObjectId> list;
        for (const KvDbObjectId& id : ids) list.Add(qid(id));
        ASSERT_EQ(manager.filterIdsAndTypesByRefurbishState(selected, list), Korv::eOk);
        ASSERT_EQ(list.GetSize(), 1);
        EXPECT_EQ(list[0].getId(), ids[classification]);
    }
    // An empty selection removes every object whose state could be asked.
    QzArray<QzDbObjectId> list;
    for (const KvDbObjectId& id : ids) list.Add(qid(id));
    ASSERT_EQ(manager.filterIdsAndTypesByRefurbishState({}, list), Korv::eOk);
    EXPECT_EQ(list.GetSize(), 0);
    // Ignoring demolished objects drops state 0 only; otherwise state 2 goes.
    for (bool ignore : {true, false}) {
        for (const KvDbObjectId& id : ids) list.Add(qid(id));
        ASSERT_EQ(manager.filterIdsByRefurbishState(ignore, list), Korv::eOk);
        ASSERT_EQ(list.GetSize(), 3);
        for (INT_PTR k = 0; k < list.GetSize(); ++k) EXPECT_NE(list[k].getId(), ids[ignore ? 1 : 2]);
        list.RemoveAll();
    }
}

TEST_F(CalculationManagerTest, WithoutTheRefurbishmentServiceFiltersKeepEverything) {
    QzArray<QzDbObjectId> list;
    list.Add(qid(add(new QelDbMassElem)));
    ASSERT_EQ(manager.filterIdsAndTypesByRefurbishState({}, list), Korv::eOk);
    ASSERT_EQ(manager.filterIdsByRefurbishState(true, list), Korv::eOk);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST_F(CalculationManagerTest, TheDetailComponentManagerIsDeletedOnceWhenHandedNull) {
    int deletions = 0;
    auto* first = new testkit::DtlCompManagerDouble(&deletions);
    manager.adoptHelperObject(first);
    EXPECT_EQ(manager.getDtlCompManager(), first);
    manager.adoptHelperObject(nullptr);
    manager.adoptHelperObject(nullptr);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(manager.getDtlCompManager(), nullptr);
}

} // namespace
