// The service doubles: found through their settings classes while attached,
// gone afterwards; the drawing manager reads and saves for real.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

TEST(ServiceDoublesTest, ServicesAreFoundOnlyWhileAttached) {
    testkit::RoofDouble roof;
    testkit::PrioritiesDouble priorities;
    testkit::RefurbishDouble refurbish;
    testkit::AreasDouble areas;
    KvDbDatabase db(true, true);
    {
        testkit::AttachedService<ZevaIfDormex> a(L"ZevaDbVarsRoof", &roof);
        testkit::AttachedService<ZevaIfPriorities> b(L"ZevaDbVarsPriorities", &priorities);
        testkit::AttachedService<ZevaIfRefurbish> c(L"ZevaDbVarsRenovation", &refurbish);
        testkit::AttachedService<ZevaIfAreas> d(L"ZevaDbVarsAreasQuantities", &areas);
        EXPECT_EQ(zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"), &roof);
        EXPECT_EQ(zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"), &priorities);
        EXPECT_FALSE(priorities.hideQELReps());
        ZevaIfPriorities absent; // the answers of a drawing without the priorities module
        EXPECT_EQ(absent.setObjPriority(nullptr, 7), Korv::eOk);
        EXPECT_FALSE(absent.hideQELReps());
        priorities.hideReps = true;
        EXPECT_TRUE(zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities")->hideQELReps());
        EXPECT_EQ(queryIfRefurbish(), &refurbish);
        EXPECT_EQ(zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"), &areas);

        roof.roofWindowBlocks[&db] = db.modelSpaceId();
        EXPECT_EQ(roof.getRoofWindowBlockId(&db), db.modelSpaceId());
        KvDbDatabase other(true, true);
        EXPECT_TRUE(roof.getRoofWindowBlockId(&other).isNull());

        QzArray<QzVarsVersionData> history;
        priorities.history.Add(QzVarsVersionData::current());
        priorities.getVersionHistory(history);
        EXPECT_EQ(history.GetSize(), 0) << "no settings object (version -1): unchanged";
        priorities.version = 28;
        priorities.getVersionHistory(history);
        EXPECT_EQ(history.GetSize(), 1);
        EXPECT_EQ(priorities.renameDictEntries(&db), Korv::eOk);
        EXPECT_EQ(priorities.renamed.size(), 1u);

        QelDispCompEnt field(L"Field");
        QelDispCompEnt plain(L"Plain");
        areas.fieldClasses.insert(L"QelDispCompEnt");
        int applied = 0;
        areas.applyFieldData = [&](QelDispComp*, QzDispCompData*) { ++applied; };
        QzDispCompData* data = new QzDispCompData(L"Field");
        areas.setDispCompData(&field, data);
        EXPECT_EQ(data, nullptr) << "a field's data is taken (and freed)";
        EXPECT_EQ(applied, 1);
        QelDispComp base(L"Base");
        data = new QzDispCompData(L"Base");
        areas.setDispCompData(&base, data);
        EXPECT_NE(data, nullptr) << "other components leave the data";
        delete data;
        CString text;
        EXPECT_EQ(areas.getDescription(db.modelSpaceId(), text, true), Korv::eKeyAbsent);
        areas.descriptions[db.modelSpaceId()] = L"Küche";
        areas.stories[db.modelSpaceId()] = L"EG";
        ASSERT_EQ(areas.getDescription(db.modelSpaceId(), text, true), Korv::eOk);
        EXPECT_EQ(std::wstring(text.GetString()), L"Küche / EG");
    }
    EXPECT_EQ(zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"), nullptr);
    EXPECT_EQ(queryIfRefurbish(), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaDbVarsRenovation"), nullptr) << "a settings class the double made is removed";
}

TEST(ServiceDoublesTest, DrawingManagerReadsAndSavesAndRestoresTheOneBefore) {
    testkit::TempDir dir("doubles");
    JnDbDwgManager* before = ZevaDbApp::getDwgManager();
    {
        testkit::DwgManagerDouble manager;
        EXPECT_EQ(ZevaDbApp::getDwgManager(), &manager);
        KvDbDatabase db(true, true);
        const std::wstring path = dir.file("side.dwg");
        EXPECT_FALSE(manager.saveDrawingAs(path.c_str(), nullptr));
        ASSERT_TRUE(manager.saveDrawingAs(path.c_str(), &db));
        KvDbDatabase* side = nullptr;
        ASSERT_TRUE(manager.readDrawing(path.c_str(), side, 2));
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(side->noDocument());
        KvDbDatabase* second = nullptr;
        EXPECT_FALSE(manager.readDrawing(path.c_str(), second, 1)) << "mode 2 read it exclusively";
        EXPECT_EQ(second, nullptr);
        delete side;
        EXPECT_FALSE(manager.readDrawing(dir.file("missing.dwg").c_str(), second, 1));
        EXPECT_EQ(manager.messageBox(L"Hallo", L"", 0), 1);
        EXPECT_EQ(manager.messages.size(), 1u);
    }
    EXPECT_EQ(ZevaDbApp::getDwgManager(), before);
}

TEST(ServiceDoublesTest, QuantityQuestionsAnswerWhatTheTestScripted) {
    KvDbDatabase db(true, true);
    // A wall, a roof-like mass element at the origin and two opening bodies.
    auto append = [&](KvDbEntity* e) { return testkit::appendToModelSpace(db, e); };
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set({0, 0, 0}, {4, 0, 0}, 0.2, 3.0), Korv::eOk);
    const KvDbObjectId wallId = append(wall);
    auto* roof = new QelDbMassElem;
    ASSERT_EQ(roof->setBox(4, 4, 1), Korv::eOk);
    ASSERT_EQ(roof->setLocation({10, 0, 0}), Korv::eOk);
    const KvDbObjectId roofId = append(roof);
    const KvDbObjectId dormer = db.modelSpaceId(), window = db.blockTableId();

    testkit::RoofDouble service;
    service.dormersOfRoof[roofId] = {dormer};
    service.windowsOfRoof[roofId] = {window};
    service.states[window] = 2;
    service.cutBodies[dormer] = Volumod::Body::box({11, 1, 0}, {1, 1, 1});
    service.cutBodies[window] = Volumod::Body::box({12, 2, 0.5}, {1, 1, 1});
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray ids;
    QzArray<unsigned short> wanted;
    wanted.Add(0);
    EXPECT_EQ(service.getRoofWindowsOfRoof(roof, ids, false, false, true, false, wanted), Korv::eOk);
    EXPECT_EQ(ids.length(), 0) << "the window's state 2 is not asked for";
    EXPECT_EQ(service.getRoofWindowsOfRoof(roof, ids, false, false, true, true, wanted), Korv::eOk);
    EXPECT_EQ(ids.length(), 1);
    QzArray<Volumod::Body> cut;
    QzArray<bool> flags;
    EXPECT_TRUE(service.getDormersOfRoof(roof, ids, false, false, false, false, wanted));
    EXPECT_TRUE(service.getDormerBodiesForObject(roof, ids, cut, flags, false, true, true));
    ASSERT_EQ(cut.GetSize(), 1);
    EXPECT_NEAR(cut[0].volume(), 1.0, 1e-12);
    // The face body in the roof's coordinates loses both bodies' overlaps (1 and 0.5).
    QzArray<Volumod::Body*> faces;
    faces.Add(new Volumod::Body(Volumod::Body::box({0, 0, 0}, {4, 4, 1})));
    service.subtractOpeningBodies(roof, 0.25, faces, true, wanted);
    EXPECT_NEAR(faces[0]->volume(), 16 - 1 - 0.5, 1e-9);
    delete faces[0];
    EXPECT_FALSE(service.getDormersOfRoof(nullptr, ids, false, false, false, false, wanted));
    roof->close();

    testkit::PrioritiesDouble priorities;
    priorities.priorities[wallId] = 300;
    priorities.roofCuttingBodies[wallId] = Volumod::Body::box({0, -1, 2}, {4, 2, 2});
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(priorities.objPriority(w), 300);
    EXPECT_EQ(priorities.objPriority(roofId), 0);
    QzArray<Volumod::Body*> bodies;
    Volumod::Body body;
    ASSERT_EQ(w->bodyWorld(body), Korv::eOk);
    bodies.Add(&body);
    bodies.Add(nullptr);
    priorities.subtractRoofsCuttingBody(w, bodies);
    EXPECT_NEAR(body.volume(), 4 * 0.2 * 2, 1e-9);
    priorities.setCuttingBodyCache(true, true);
    EXPECT_EQ(priorities.cacheSwitches.size(), 1u);

    testkit::RefurbishDouble refurbish;
    refurbish.componentLists[db.modelSpaceId()] = {1};
    refurbish.modes[wallId] = 1;
    refurbish.states[wallId] = 2;
    KvArray<int> first, second;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(refurbish.getComponentLists(ms, first, second), Korv::eOk);
    ms->close();
    ASSERT_EQ(first.length(), 1);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(refurbish.getRefurbishMode(w, 0), 1);
    EXPECT_EQ(refurbish.getRefurbishState(w), 2);
    EXPECT_FALSE(refurbish.excludesObject(w));
    w->close();
}

TEST(ServiceDoublesTest, RefurbishmentAnswersTheCalculationsQuestionsFromTheSameTables) {
    KvDbDatabase db(true, true);
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set({0, 0, 0}, {4, 0, 0}, 0.2, 3.0), Korv::eOk);
    const KvDbObjectId wallId = testkit::appendToModelSpace(db, wall);
    testkit::RefurbishDouble refurbish;
    refurbish.states[wallId] = 1;
    refurbish.reused.insert(wallId);
    refurbish.componentLists[db.modelSpaceId()] = {2};
    refurbish.ringMarkers[wallId] = {db.modelSpaceId(), 3};
    refurbish.labels.prefixFirst[0] = true;
    refurbish.labels.prefix[0] = L"B ";
    // The state by id and by open object, its classification and the reused marks.
    EXPECT_EQ(refurbish.getRefurbishState(wallId, 0), 1);
    EXPECT_EQ(refurbish.getRefurbishClassification(wallId, 0), 0);
    EXPECT_EQ(refurbish.getRefurbishState(KvDbObjectId(), 0), -1) << "an id that does not open";
    EXPECT_TRUE(refurbish.isReusedObject(wallId));
    EXPECT_TRUE(refurbish.isElementReused(wallId));
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(refurbish.getObjectRefurbishState(w, 0), 1);
    EXPECT_TRUE(refurbish.isReused(w));
    w->close();
    // Component states and refurbished plies of a style come from the component lists.
    KvDbBlockTableRecord* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvArray<int> first, second;
    EXPECT_EQ(refurbish.getComponentStates(style, first, second), Korv::eOk);
    KvArray<short> plies, others;
    refurbish.getWallStyleRefurbishPlies(style, plies, others);
    style->close();
    ASSERT_EQ(first.length(), 1);
    EXPECT_EQ(first[0], 2);
    ASSERT_EQ(plies.length(), 1);
    EXPECT_EQ(plies[0], 2);
    // Ring markers and the labels under both names.
    KvDbObjectId target;
    int ring = -1;
    EXPECT_TRUE(refurbish.isRingMarker(wallId));
    EXPECT_EQ(refurbish.getRingMarkerTarget(wallId, target, ring, nullptr, nullptr, nullptr), Korv::eOk);
    EXPECT_EQ(target, db.modelSpaceId());
    EXPECT_EQ(ring, 3);
    bool f1 = false, f0 = true, f2 = true;
    CString p1, p0, p2, s1, s0, s2;
    refurbish.getRefurbishAffixes(f1, f0, f2, p1, p0, p2, s1, s0, s2, 0);
    EXPECT_TRUE(f1);
    EXPECT_FALSE(f0);
    EXPECT_EQ(p1, CString(L"B "));
}

// The German roof plan's components through the priorities service: without the module
// nothing answers; the double serves nine components of its own display properties, hands
// out copies and takes them back.
TEST(ServiceDoublesTest, GermanRoofPlanComponentsComeAsCopies) {
    ZevaIfPriorities absent;
    QelDbDispProps plain;
    QelDispComp* comp = nullptr;
    EXPECT_FALSE(absent.getDataAt(&plain, 0, comp));
    EXPECT_FALSE(absent.setDataAt(&plain, 0, comp));
    EXPECT_TRUE(absent.getCompNameAt(&plain, 0).empty());

    testkit::PrioritiesDouble priorities;
    std::unique_ptr<QelDbDispProps> plan(priorities.createGermanRoofPlanDispProps());
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(priorities.getDataAt(plan.get(), i, comp)) << i;
        std::unique_ptr<QelDispComp> copy(comp);
        EXPECT_EQ(QelDispCompHatch::cast(copy.get()) != nullptr, i == 1 || i == 3 || i == 6) << i;
        EXPECT_NE(copy.get(), plan->componentAt(i)) << "a copy the caller owns";
        EXPECT_FALSE(priorities.getCompNameAt(plan.get(), i).empty());
    }
    EXPECT_FALSE(priorities.getDataAt(plan.get(), 9, comp));
    EXPECT_FALSE(priorities.getDataAt(&plain, 0, comp)) << "another object";
    EXPECT_TRUE(priorities.getCompNameAt(plan.get(), -1).empty());

    ASSERT_TRUE(priorities.getDataAt(plan.get(), 4, comp));
    std::unique_ptr<QelDispComp> edited(comp);
    ASSERT_EQ(edited->setIsVisible(false), Korv::eOk);
    EXPECT_TRUE(plan->componentAt(4)->isVisible()) << "the copy is not the component";
    ASSERT_TRUE(priorities.setDataAt(plan.get(), 4, edited.get()));
    EXPECT_FALSE(plan->componentAt(4)->isVisible());
}
