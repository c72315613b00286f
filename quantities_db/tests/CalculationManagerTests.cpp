// The building-part calculation manager: the service object of the chain, the
// refurbishment filters, the detail-component manager's ownership.
#include <gtest/gtest.h>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/DtlCompManagerDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"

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

TEST_F(CalculationManagerTest, TheDetailComponentManagerIsHeldNotOwned) {
    int deletions = 0;
    auto* first = new testkit::DtlCompManagerDouble(&deletions);
    manager.adoptHelperObject(first);
    EXPECT_EQ(manager.getDtlCompManager(), first);
    manager.adoptHelperObject(nullptr);
    manager.adoptHelperObject(nullptr);
    EXPECT_EQ(deletions, 0) << "null only lets go: the framework still holds the manager";
    EXPECT_EQ(manager.getDtlCompManager(), nullptr);
    manager.adoptHelperObject(first);
    EXPECT_EQ(manager.getDtlCompManager(), first) << "a second load hands the same manager over again";
    manager.adoptHelperObject(nullptr);
    delete first;
    EXPECT_EQ(deletions, 1);
}

TEST_F(CalculationManagerTest, QuantityNumbersComeFromTheDrawingsCountersAndStayWithTheObject) {
    const KvDbObjectId id = add(new QelDbMassElem);
    KvDbEntity* mass = nullptr;
    ASSERT_EQ(kvdbOpenObject(mass, id, KvDb::kForRead), Korv::eOk);
    QzDbObjectId seen;
    seen.setId(id);
    ASSERT_EQ(JnDbQuantityIdManager::instance().createQuantityId(mass, seen, false), Korv::eOk);
    EXPECT_EQ(JnDbQuantityIdManager::instance().createQuantityId(mass, seen, false), Korv::eNullPointer);
    unsigned int number = 0;
    ASSERT_EQ(JnDbQuantityIdManager::instance().readQuantityIdXRecord(mass, seen, number), Korv::eOk);
    EXPECT_EQ(number, 1u) << "a fresh counter hands out 1";
    // Seen through a reference the same object gets a number of its own.
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(L"2A"));
    const QzDbObjectId throughReference(id, KvDbHandle(L"1F"), path);
    ASSERT_EQ(JnDbQuantityIdManager::instance().createQuantityId(mass, throughReference, false), Korv::eOk);
    // A new number for a labelled object: appended, the label stays (26).
    ASSERT_EQ(JnDbQuantityIdManager::instance().createQuantityId(mass, seen, true), Korv::eNullPointer);
    ASSERT_EQ(JnDbQuantityIdManager::instance().readQuantityIdXRecord(mass, seen, number), Korv::eOk);
    EXPECT_EQ(number, 3u);
    ASSERT_EQ(JnDbQuantityIdManager::instance().readQuantityIdXRecord(mass, throughReference, number), Korv::eOk);
    EXPECT_EQ(number, 2u);
    // The record: number (90), reference handle (1000), path length (70), path handles (1000),
    // one entry per numbering, appended.
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, mass->extensionDictionary(), KvDb::kForRead), Korv::eOk);
    KvDbObject* found = nullptr;
    ASSERT_EQ(dict->getAt(L"QUANTITYID_2003", found, KvDb::kForRead), Korv::eOk);
    dict->close();
    resbuf* chain = nullptr;
    ASSERT_EQ(KvDbXrecord::cast(found)->rbChain(chain), Korv::eOk);
    found->close();
    std::vector<int> codes;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
    kvutRelRb(chain);
    EXPECT_EQ(codes, (std::vector<int>{90, 1000, 70, 90, 1000, 70, 1000, 90, 1000, 70}));
    mass->close();
    // Computed records count on a counter of their own.
    unsigned int internal = 0;
    ASSERT_EQ(JnDbQuantityIdManager::instance().allocateInternalQuantityId(db.get(), internal), Korv::eOk);
    EXPECT_EQ(internal, 1u);
    EXPECT_EQ(JnDbQuantityIdManager::instance().allocateQuantityId(nullptr, internal), Korv::eNoDrawing);
}

TEST_F(CalculationManagerTest, ARunCopiesTheThresholdsAndLabelsFromTheSettings) {
    struct Probe : JnDbQntBpCalculationManager {
        using JnDbQntCalculationManagerImp::refurbishPrefix;
        using JnDbQntCalculationManagerImp::refurbishPrefixFirst;
        using JnDbQntCalculationManagerImp::refurbishSuffix;
    } probe;
    // Before the first run the managers hold the standard limits.
    EXPECT_DOUBLE_EQ(probe.getMinWallArea(), 2.5);
    EXPECT_DOUBLE_EQ(probe.getMinWallVolume(), 0.5);
    EXPECT_DOUBLE_EQ(probe.getMinFloorSlabArea(), 0.1);
    EXPECT_DOUBLE_EQ(probe.getMinFloorSlabVolume(), 0.5);
    EXPECT_DOUBLE_EQ(probe.getMinWallWidth(), 0.175);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setMinWallArea(3.0);
    vars->setWallVolume(false);
    vars->setMinWallWidth(0.2);
    vars->setVOB2006(false);
    vars->close();
    testkit::RefurbishDouble refurbish;
    refurbish.labels.prefixFirst[1] = true;
    refurbish.labels.prefix[1] = L"Abbruch ";
    refurbish.labels.suffix[2] = L" (neu)";
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    ASSERT_EQ(probe.bindAdapters(), Korv::eOk);
    ASSERT_EQ(probe.readSettings(), Korv::eOk);
    EXPECT_DOUBLE_EQ(probe.getMinWallArea(), 3.0);
    EXPECT_FALSE(probe.getWallVolume());
    EXPECT_DOUBLE_EQ(probe.getMinWallWidth(), 0.2);
    EXPECT_FALSE(probe.getVob2006());
    EXPECT_TRUE(probe.refurbishPrefixFirst[1]);
    EXPECT_EQ(probe.refurbishPrefix[1], CString(L"Abbruch "));
    EXPECT_EQ(probe.refurbishSuffix[2], CString(L" (neu)"));
}

} // namespace
