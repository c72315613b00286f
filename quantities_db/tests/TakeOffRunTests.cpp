// The building-part take-off run on the sample house: which calculator takes what
// in which order, quantity numbers, the meter, and what a run leaves behind when it
// fails or is given bad input.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

// Takes the objects of exactly one class per calculator, with a record whose
// common fields the run fills, and notes the order.
struct SpyManager : JnDbQntBpCalculationManager {
    std::vector<std::string> taken;
    bool slabsThrow = false;

    Korv::ErrorStatus take(const char* name, const KvRxClass* cls, QzQntEntityType type, EntityList& entities,
                           QzArray<QzDbObjectId>& ids, QzArray<QzQntEntityData>& records) {
        for (INT_PTR i = 0; i < entities.GetSize();) {
            if (entities[i]->isA() != cls) {
                ++i;
                continue;
            }
            taken.push_back(name);
            QzQuantitiesData q;
            EXPECT_EQ(fillCommonFields(entities[i], ~0ull, ~0ull, &q, ids[i]), Korv::eOk);
            QzQntEntityData e;
            e.setType(type);
            e.setEntityId(ids[i]);
            e.setQuantities(&q);
            records.Add(e);
            entities.RemoveAt(i);
            ids.RemoveAt(i);
        }
        return Korv::eOk;
    }
    Korv::ErrorStatus calculateOpeningQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                                 QzArray<QzQntEntityData>& r) override {
        return take("opening", QelDbOpening::desc(), QzQntEntityType::kOpening, e, ids, r);
    }
    Korv::ErrorStatus calculateWindowQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                                QzArray<QzQntEntityData>& r) override {
        return take("window", QelDbWindow::desc(), QzQntEntityType::kWindow, e, ids, r);
    }
    Korv::ErrorStatus calculateDoorQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                              QzArray<QzQntEntityData>& r) override {
        return take("door", QelDbDoor::desc(), QzQntEntityType::kDoor, e, ids, r);
    }
    Korv::ErrorStatus calculateSlabQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                              QzArray<QzQntEntityData>& r, bool, const Classifications&) override {
        if (slabsThrow) throw std::runtime_error("modeler");
        return take("slab", QelDbSlab::desc(), QzQntEntityType::kSlab, e, ids, r);
    }
    Korv::ErrorStatus calculateMassElementQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                                     QzArray<QzQntEntityData>& r, bool,
                                                     const Classifications&) override {
        return take("mass", QelDbMassElem::desc(), QzQntEntityType::kMassElement, e, ids, r);
    }
    Korv::ErrorStatus calculateCurtainWallQuantities(EntityList& e, QzArray<QzDbObjectId>& ids, uint64_t&, uint64_t&,
                                                     QzArray<QzQntEntityData>& r) override {
        return take("curtainwall", QelDbCurtainWallLayout::desc(), QzQntEntityType::kCurtainWall, e, ids, r);
    }
};

struct Meter : QzProgressMeter {
    int steps = 0;
    void step(int by) override {
        steps += by;
        QzProgressMeter::step(by);
    }
};

struct TakeOffRunTest : QntTest {
    SpyManager manager;
    Meter meter;

    void SetUp() override {
        QntTest::SetUp();
        std::ifstream in(QNT_SAMPLE_SCENES "/house.scene");
        std::stringstream text;
        text << in.rdbuf();
        kvsample::SceneResult built;
        ASSERT_EQ(kvsample::buildScene(db.get(), text.str(), built), Korv::eOk) << built.error;
        manager.setProgressMeter(&meter);
    }
    // Every object of the model space, for checks that a run closed what it opened.
    std::vector<KvDbObjectId> allObjects() const {
        std::vector<KvDbObjectId> ids;
        QzArray<QzDbObjectId> found;
        EXPECT_EQ(JnDbSelectionManager::instance().getAllEntities(found), Korv::eOk);
        for (INT_PTR i = 0; i < found.GetSize(); ++i) ids.push_back(found[i].getId());
        return ids;
    }
    void expectAllClosed() const {
        for (const KvDbObjectId& id : allObjects()) {
            KvDbObject* obj = nullptr;
            ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk) << "left open by the run";
            obj->close();
        }
    }
    // Puts something that is no settings dictionary where the settings live.
    void spoilSettings() {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId old;
        if (nod->getAt(L"QEL_VARS", old) == Korv::eOk) {
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, old, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(o->erase(), Korv::eOk);
            o->close();
            ASSERT_EQ(nod->remove(L"QEL_VARS"), Korv::eOk);
        }
        auto* stranger = new KvDbXrecord;
        ASSERT_EQ(nod->setAt(L"QEL_VARS", stranger), Korv::eOk);
        stranger->close();
        nod->close();
    }
};

TEST_F(TakeOffRunTest, StandardSelectionHandsEachObjectToTheFirstCalculatorThatTakesIt) {
    QzArray<QzQntEntityData> records;
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    // The opening of a wall alone, right after the walls; the windows and the door
    // come back after the walls and go to their calculators in the fixed order.
    const std::vector<std::string> order = {"opening", "slab", "mass", "window", "window", "door", "curtainwall"};
    EXPECT_EQ(manager.taken, order);
    // The walls come from the wall calculator (their record is sub-area 0), the roof from
    // the roof calculator.
    ASSERT_EQ(records.GetSize(), static_cast<INT_PTR>(order.size()) + 6);
    std::set<unsigned int> numbers;
    int walls = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const bool wall = records[i].type() == QzQntEntityType::kWall;
        walls += wall ? 1 : 0;
        const QzQuantitiesData* q = wall ? records[i].subAreaArray()[0].quantities() : records[i].quantities();
        ASSERT_NE(q, nullptr);
        ASSERT_GE(q->mainIds.GetSize(), 1);
        EXPECT_NE(q->mainIds[0], 0u);
        numbers.insert(q->mainIds[0]);
        EXPECT_EQ(q->story, JnDbSelectionManagerImp::noStoryText()) << "no project";
        EXPECT_EQ(q->objectId, records[i].entityId().getId());
        EXPECT_EQ(records[i].state(), QzDbData::kNothingMod);
    }
    EXPECT_EQ(walls, 5);
    EXPECT_EQ(numbers.size(), order.size() + 6) << "every object its own number";
    // The meter ran from 0 to twice the candidates and was stopped; the caches are
    // off again and every object is closed.
    const int candidates = static_cast<int>(allObjects().size());
    EXPECT_EQ(meter.upper(), 2 * candidates);
    EXPECT_GE(meter.steps, candidates);
    EXPECT_FALSE(meter.isRunning());
    EXPECT_FALSE(manager.areCachesActive());
    expectAllClosed();
    // The last wall met is where a contour would be traced from.
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, manager.getContourWallId().getId(), KvDb::kForRead), Korv::eOk);
    wall->close();

    // A second run keeps the numbers the objects have.
    QzArray<QzQntEntityData> again;
    manager.taken.clear();
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(again), Korv::eOk);
    ASSERT_EQ(again.GetSize(), records.GetSize());
    for (INT_PTR i = 0; i < again.GetSize(); ++i) {
        if (again[i].type() == QzQntEntityType::kWall) continue;
        EXPECT_EQ(again[i].quantities()->mainIds[0], records[i].quantities()->mainIds[0]);
    }
}

TEST_F(TakeOffRunTest, CallerCachesStayOnAndCarryTheLabelledObjects) {
    ASSERT_EQ(manager.activateBodyCaches(), Korv::eOk);
    QzArray<QzQntEntityData> records;
    ASSERT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eOk);
    EXPECT_TRUE(manager.areCachesActive());
    EXPECT_EQ(static_cast<size_t>(manager.getLabelledIds().GetSize()), allObjects().size());
    // The priorities module, which the take-off requires, answers the priorities: the slab (80)
    // lies below the walls (their style's 500), so the walls have entries.
    EXPECT_FALSE(manager.getWallRelations().empty()) << "the slab lies below the walls by priority";
    ASSERT_EQ(manager.deactivateBodyCaches(), Korv::eOk);
    EXPECT_EQ(manager.getLabelledIds().GetSize(), 0);
}

TEST_F(TakeOffRunTest, AFailingCalculatorLeavesNothingOpenOrSwitched) {
    manager.slabsThrow = true;
    QzArray<QzQntEntityData> records;
    EXPECT_THROW((void)manager.collectEntitiesByStandardSelection(records), std::runtime_error);
    EXPECT_FALSE(meter.isRunning());
    EXPECT_FALSE(manager.areCachesActive());
    EXPECT_EQ(kvDocManager()->document(db.get()) == nullptr ? KvAp::kNone
                                                            : kvDocManager()->document(db.get())->lockMode(),
              KvAp::kNone)
        << "the document lock is released";
    expectAllClosed();
}

TEST_F(TakeOffRunTest, WithoutSettingsEveryRunAnswers15AndGivesNoRecords) {
    spoilSettings();
    QzArray<QzQntEntityData> records;
    records.Add(QzQntEntityData());
    EXPECT_EQ(manager.collectEntitiesByStandardSelection(records), Korv::eNothingThere);
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_TRUE(manager.taken.empty());
    EXPECT_FALSE(meter.isRunning());
    EXPECT_FALSE(manager.areCachesActive());
    expectAllClosed();
}

TEST_F(TakeOffRunTest, StoredCalculationsThatCannotBeOpenedChangeNothing) {
    QzArray<QzQntEntityData> records;
    EXPECT_EQ(manager.collectEntitiesOfCalculation(KvDbObjectId(), records), Korv::eBadInput);
    // Not a calculation.
    const KvDbObjectId range = ZevaDictBuildPartsRange::getStandardStyle(db.get());
    const KvDbObjectId selection = ZevaDictSelection::getStandardStyle(db.get());
    EXPECT_EQ(manager.collectEntitiesOfCalculation(range, records), Korv::eWrongClass);
    // A calculation whose range, or whose selection, is something else.
    auto calculationWith = [&](const wchar_t* name, const KvDbObjectId& rangeId, const KvDbObjectId& selectionId) {
        JnDbQntBpCalculationData data;
        data.setName(name);
        data.setRangeId(rangeId);
        data.setSelectionId(selectionId);
        EXPECT_EQ(manager.saveBpCalculation(data), Korv::eOk);
        return ZevaDictQntBpCalculation(db.get()).getAt(name);
    };
    ZevaDbSelection* sel = nullptr;
    ASSERT_EQ(ZevaDbSelection::open(sel, selection, KvDb::kForRead), Korv::eOk);
    const int stories = static_cast<int>(sel->storyArray().GetSize());
    sel->close();
    struct Case {
        const wchar_t* name;
        KvDbObjectId range, selection;
        Korv::ErrorStatus expected;
    } cases[] = {{L"OhneBereich", selection, selection, Korv::eWrongClass},
                 {L"OhneAuswahl", range, range, Korv::eWrongClass}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.Add(QzQntEntityData());
        EXPECT_EQ(manager.collectEntitiesOfCalculation(calculationWith(c.name, c.range, c.selection), records),
                  c.expected);
        EXPECT_EQ(records.GetSize(), 0);
        EXPECT_FALSE(manager.areCachesActive()) << "caches switched back";
        EXPECT_FALSE(meter.isRunning());
    }
    ASSERT_EQ(ZevaDbSelection::open(sel, selection, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(static_cast<int>(sel->storyArray().GetSize()), stories) << "the selection is unchanged";
    sel->close();
    expectAllClosed();
}

TEST_F(TakeOffRunTest, AStoredCalculationWithItsOwnPartsTakesOnlyThoseAndMeasuresOnTheOutside) {
    // The calculation lists the slab and the mass element by hand.
    KvArray<KvDbObjectId> parts;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    for (const KvDbObjectId& id : allObjects()) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        const bool wanted = obj->isA() == QelDbSlab::desc() || obj->isA() == QelDbMassElem::desc();
        obj->close();
        if (!wanted) continue;
        parts.append(id);
        handles.Add(KvDbHandle());
        paths.Add(QzArray<KvDbHandle>());
    }
    JnDbQntBpCalculationData data;
    data.setName(L"Handverlesen");
    data.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db.get()));
    data.setBpIdArray(parts);
    data.setBpXRefHandles(handles);
    data.setBpRefPathArray(paths);
    data.setManual(false);
    ASSERT_EQ(manager.saveBpCalculation(data), Korv::eOk);
    manager.setManual(true);
    QzArray<QzQntEntityData> records;
    ASSERT_EQ(manager.collectEntitiesOfCalculation(ZevaDictQntBpCalculation(db.get()).getAt(L"Handverlesen"), records),
              Korv::eOk);
    EXPECT_EQ(manager.taken, (std::vector<std::string>{"slab", "mass"}));
    EXPECT_FALSE(manager.isManual()) << "the calculation's own switch";
}

} // namespace
