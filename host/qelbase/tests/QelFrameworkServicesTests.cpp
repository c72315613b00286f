// Framework dictionaries, unit scaling, the drawing setup, projects, the
// application services for side drawings and the curves stream.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelAppServices.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayout.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelWorkingDatabase.h"
#include "qelbase/QelWorkingDatabase.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

QelDbDictRecord* record(const wchar_t* description) {
    auto* r = new QelDbDictRecord;
    EXPECT_EQ(r->setDescription(description), Korv::eOk);
    return r;
}

} // namespace

TEST(QelDictTest, RecordsAreFiledByNameWithoutRegardToCase) {
    qelbase::initFrameworkClasses();
    KvDbDatabase db;
    QelDict dict(L"QEL_TEST_STYLES", QelDbDictRecord::desc(), &db);
    ASSERT_TRUE(dict.isUsable());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(dict.getNameList(names, ids), Korv::eOk) << "no dictionary yet: empty lists";
    EXPECT_TRUE(names.empty());
    KvDbObjectId dictId;
    EXPECT_EQ(dict.dictionaryId(dictId), Korv::eKeyAbsent);

    KvDbObjectId b, a;
    ASSERT_EQ(dict.addNewRecord(L"Beton", record(L"b"), b), Korv::eOk);
    ASSERT_EQ(dict.addNewRecord(L"Aussen", record(L"a"), a), Korv::eOk);
    QelDbDictRecord* dup = record(L"dup");
    KvDbObjectId none;
    EXPECT_EQ(dict.addNewRecord(L"BETON", dup, none), Korv::eDuplicateKey);
    EXPECT_EQ(dict.addNewRecord(L"", dup, none), Korv::eInvalidKey);
    delete dup; // refused records stay with the caller
    EXPECT_TRUE(dict.has(L"beton"));
    EXPECT_EQ(dict.getAt(L"AUSSEN"), a);
    EXPECT_TRUE(dict.getAt(L"Putz").isNull());
    ASSERT_EQ(dict.getNameList(names, ids), Korv::eOk);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], L"Aussen") << "key order";
    EXPECT_EQ(ids[1], b);
    std::wstring name;
    ASSERT_EQ(dict.nameOf(b, name), Korv::eOk);
    EXPECT_EQ(name, L"Beton");

    QelDict noDrawing(L"QEL_TEST_STYLES", nullptr, nullptr);
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        EXPECT_FALSE(noDrawing.isUsable());
        EXPECT_EQ(noDrawing.getNameList(names, ids), Korv::eNoDrawing);
    }
}

TEST(QelScaleInfoTest, FactorsBetweenLengthUnits) {
    const struct {
        int from, to;
        double factor;
        bool valid;
    } cases[] = {{QelUnit::kMeter, QelUnit::kMillimeter, 1000.0, true},
                 {QelUnit::kMeter, QelUnit::kCentimeter, 100.0, true},
                 {QelUnit::kMillimeter, QelUnit::kMeter, 0.001, true},
                 {QelUnit::kInch, QelUnit::kFoot, 1.0 / 12.0, true},
                 {QelUnit::kMeter, 55, 1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        QelScaleInfo info(nullptr, c.from, c.to);
        EXPECT_EQ(info.isValid(), c.valid);
        EXPECT_NEAR(info.scaleFactor(), c.factor, 1e-12);
        EXPECT_NEAR(info.matrix().scale(), c.factor, 1e-12);
    }
    QelScaleInfo m(nullptr, QelUnit::kMeter, QelUnit::kCentimeter);
    EXPECT_NEAR(2.75 * m.matrix().scale(), 275.0, 1e-9) << "2.75 m in a centimetre drawing";
}


// The steps around the per-object scaling: the collection leaves erased entities
// out, the preparation unlocks only the locked layers of listed objects, the
// finish locks them again, and the end does so for a run that never finished.
TEST(QelScaleRunTest, CollectedObjectsOfLockedLayersAreUnlockedForTheRunOnly) {
    KvDbDatabase db(true, true);
    const KvDbObjectId locked = testkit::addLayer(db, L"Locked", true),
                       other = testkit::addLayer(db, L"Unlisted", true);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId kept, erased;
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(line->setLayer(locked), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(kept, line), Korv::eOk);
    line->close();
    auto* gone = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
    ASSERT_EQ(gone->setLayer(other), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(erased, gone), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();

    QelAppServices::setAvailable(false);
    EXPECT_EQ(qelbase::scaleCollector(), nullptr) << "no collection without the application services";
    QelAppServices::setAvailable(true);
    const qelbase::QelScaleCollector* collector = qelbase::scaleCollector();
    ASSERT_NE(collector, nullptr);
    KvDbObjectIdArray ids;
    ASSERT_EQ(collector->collect(ms, ids), Korv::eOk);
    ms->close();
    ASSERT_EQ(ids.length(), 1) << "the erased line is left out";
    EXPECT_EQ(ids[0], kept);
    EXPECT_EQ(collector->collect(nullptr, ids), Korv::eBadInput);
    // An attached drawing's objects are that drawing's: never collected here.
    testkit::TempDir dir("scalerun");
    {
        KvDbDatabase side(true, true);
        (void)testkit::appendToModelSpace(side, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0)));
        ASSERT_EQ(side.saveAs(dir.file("side.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId xrefBlock;
    ASSERT_EQ(kvdbAttachXref(&db, dir.file("side.dwg").c_str(), L"Side", xrefBlock), Korv::eOk);
    KvDbBlockTableRecord* xref = nullptr;
    ASSERT_EQ(kvdbOpenObject(xref, xrefBlock, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(xref->entityIds().length(), 1) << "resolved";
    EXPECT_EQ(collector->collect(xref, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 0);
    xref->close();

    const QelScaleInfo toMillimetres(&db, QelUnit::kMeter, QelUnit::kMillimeter);
    KvDbObjectIdArray listed;
    listed.append(kept);
    EXPECT_EQ(qelbase::prepareScaleObjects(listed, QelScaleInfo(&db, QelUnit::kMeter, 55), &db), Korv::eBadInput);
    EXPECT_TRUE(testkit::isLayerLocked(locked)) << "an invalid description prepares nothing";
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "stopped early");
        ASSERT_EQ(qelbase::prepareScaleObjects(listed, toMillimetres, &db), Korv::eOk);
        EXPECT_FALSE(testkit::isLayerLocked(locked));
        EXPECT_TRUE(testkit::isLayerLocked(other)) << "a layer of no listed object stays locked";
        KvDbLine* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, kept, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(qelbase::scaleObject(open, toMillimetres), Korv::eOk);
        open->close();
        if (finished) {
            ASSERT_EQ(qelbase::finishScaleObjects(toMillimetres, &db), Korv::eOk);
        }
        ASSERT_EQ(qelbase::endScaleRun(toMillimetres), Korv::eOk);
        EXPECT_TRUE(testkit::isLayerLocked(locked));
    }
    KvDbLine* result = nullptr;
    ASSERT_EQ(kvdbOpenObject(result, kept, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(qelbase::scaleObject(result, toMillimetres), Korv::eNeedsWriteOpen);
    EXPECT_NEAR(result->endPoint().x, 1.0e6, 1e-6) << "scaled in both runs, not by a read open";
    result->close();
}

TEST(QelDbVarsDwgSetupTest, MadeOnDemandAndFiledWithTheDrawing) {
    qelbase::initFrameworkClasses();
    testkit::TempDir dir("qelsetup");
    {
        KvDbDatabase db;
        QelDbVarsDwgSetup* setup = nullptr;
        EXPECT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForRead, false), Korv::eKeyAbsent);
        EXPECT_EQ(setup, nullptr);
        ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
        EXPECT_TRUE(setup->isKindOf(QelDbVars::desc())) << "a framework settings object";
        EXPECT_FALSE(setup->createdByRelease().empty()) << "initialised for the drawing";
        EXPECT_EQ(setup->layerKeyStyleName(), L"AIA(256)");
        EXPECT_EQ(setup->setLinearUnit(QelUnit::kCentimeter), Korv::eOk);
        EXPECT_EQ(setup->setLinearUnit(55), Korv::eBadInput);
        EXPECT_EQ(setup->setMeasurement(0), Korv::eOk);
        EXPECT_EQ(setup->setLayerKeyStyleName(L"Büro"), Korv::eOk);
        EXPECT_EQ(setup->setLayerStandardsFile(L"Std.dwg"), Korv::eOk);
        setup->close();
        EXPECT_EQ(QelUnit::linearUnitOf(&db), QelUnit::kCentimeter) << "the unit is the drawing's";
        EXPECT_EQ(qelbase::linetypeFileFor(&db), std::wstring(L"korv.lin"));
        ASSERT_EQ(db.saveAs(dir.file("setup.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("setup.dwg").c_str()), Korv::eOk);
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(&back, setup, KvDb::kForRead, false), Korv::eOk);
    EXPECT_EQ(setup->linearUnit(), QelUnit::kCentimeter);
    EXPECT_EQ(setup->measurement(), 0);
    EXPECT_EQ(setup->layerKeyStyleName(), L"Büro");
    EXPECT_EQ(setup->layerStandardsFile(), L"Std.dwg");
    setup->close();
    EXPECT_EQ(QelDbVarsDwgSetup::open(nullptr, setup, KvDb::kForRead), Korv::eNoDrawing);
}

TEST(QelDbProjectTest, LevelsElementsAndMembership) {
    QelDbProject project;
    const int ug = project.addLevel(L"UG", -2.8);
    const int eg = project.addLevel(L"EG", 0.0);
    const int og = project.addLevel(L"OG1", 2.8);
    ASSERT_EQ(project.addElement(L"C:\\Proj\\Haus.dwg", L"Elemente\\Haus.dwg", {eg, og, 99}), Korv::eOk);
    project.addDrawing(L"C:\\Proj\\Plan.dwg");
    EXPECT_TRUE(project.isMember(L"c:\\proj\\haus.DWG"));
    EXPECT_TRUE(project.isMember(L"D:\\elsewhere\\Plan.dwg", true));
    EXPECT_FALSE(project.isMember(L"D:\\elsewhere\\Plan.dwg"));
    const QelDbProjectElement* e = project.findElement(L"C:\\Proj\\Haus.dwg");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->levelIds.size(), 2u) << "unknown levels are left out";
    EXPECT_EQ(project.firstLevelOf(e), eg);
    EXPECT_FALSE(project.isOnLevel(e, ug));
    EXPECT_EQ(project.nextLevelId(og), 0);
    EXPECT_EQ(project.levelName(og), L"OG1");
    EXPECT_DOUBLE_EQ(project.levelElevation(ug), -2.8);
    EXPECT_EQ(project.findElement(L"C:\\Proj\\Plan.dwg"), nullptr);

    QelDbProject* open = nullptr;
    EXPECT_EQ(QelProjectServices::openCurrentProject(open), Korv::eDataMissing);
    QelProjectServices::setCurrentProject(&project);
    EXPECT_EQ(QelProjectServices::openCurrentProject(open), Korv::eOk);
    EXPECT_EQ(open, &project);
    QelProjectServices::setAvailable(false);
    EXPECT_EQ(QelProjectServices::openCurrentProject(open), Korv::eDataMissing);
    QelProjectServices::setAvailable(true);
    QelProjectServices::setCurrentProject(nullptr);
}

TEST(QelAppServicesTest, SideDrawingsReadAndSave) {
    qelbase::initFrameworkClasses();
    testkit::TempDir dir("qelapp");
    KvDbDatabase db;
    ASSERT_EQ(QelAppServices::saveDrawing(&db, dir.file("side.dwg").c_str()), Korv::eOk);
    KvDbDatabase* side = nullptr;
    bool reject = true;
    ASSERT_TRUE(QelAppServices::readDrawing(dir.file("side.dwg").c_str(), side, reject, 64));
    EXPECT_FALSE(reject);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->noDocument());
    delete side;
    EXPECT_FALSE(QelAppServices::readDrawing(dir.file("missing.dwg").c_str(), side, reject, 64));
    EXPECT_EQ(side, nullptr);
    QelAppServices::setAvailable(false);
    EXPECT_FALSE(QelAppServices::readDrawing(dir.file("side.dwg").c_str(), side, reject, 64));
    EXPECT_EQ(QelAppServices::saveDrawing(&db, dir.file("other.dwg").c_str()), Korv::eDataMissing);
    QelAppServices::setAvailable(true);
}

TEST(QelAppServicesTest, CustomDisplayBlocksAreTheDrawingsOwnNamedBlocks) {
    KvDbDatabase db;
    for (const wchar_t* name : {L"Sill", L"*U7", L"Frame"}) (void)testkit::addBlock(db, name);
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> names;
    ASSERT_EQ(QelAppServices::listBlocks(&db, 6, ids, names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Sill", L"Frame"})) << "no spaces, layouts or anonymous blocks";
    EXPECT_EQ(ids.size(), 2u);
    ASSERT_EQ(QelAppServices::listBlocks(&db, 0, ids, names), Korv::eOk);
    EXPECT_EQ(names.size(), 4u) << "kind 0 keeps model space and the anonymous block";
    EXPECT_EQ(QelAppServices::listBlocks(&db, 5, ids, names), Korv::eBadInput);
    EXPECT_TRUE(names.empty());
}

TEST(QelAppServicesTest, KindsOneAndFourListTheLayoutsANewDrawingHoldsAndNoneDeleted) {
    KvDbDatabase db;
    (void)testkit::addBlock(db, L"Sill");
    KvDbLayoutManager* layouts = kvdbHostApplicationServices()->layoutManager();
    KvDbObjectId layout, block;
    ASSERT_EQ(layouts->createLayout(L"Sheet", layout, block, &db), Korv::eOk);
    ASSERT_EQ(layouts->deleteLayout(L"Layout2", &db), Korv::eOk);
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> names;
    ASSERT_EQ(QelAppServices::listBlocks(&db, 4, ids, names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"*Paper_Space", L"*Paper_Space1"}));
    EXPECT_EQ(ids.back(), block);
    ASSERT_EQ(QelAppServices::listBlocks(&db, 1, ids, names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"Sill", L"*Paper_Space1"}));
    ASSERT_EQ(QelAppServices::listBlocks(&db, 0, ids, names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"*Model_Space", L"Sill"}));
}

TEST(QelStreamCurvesTest, CollectsLinesAndArcsInDrawOrder) {
    qelbase::initFrameworkClasses();
    QelStreamKorv* made = QelStreamKorv::createStream(L"QelStreamCurves");
    ASSERT_NE(made, nullptr) << "found by class name";
    auto* curves = QelStreamCurves::cast(made);
    ASSERT_NE(curves, nullptr);
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
    KvDbArc arc(KvGePoint3d(0, 0, 0), 1.0, 0.0, 1.5707963267948966);
    KvDbPolyline square;
    for (unsigned i = 0; i < 4; ++i)
        ASSERT_EQ(square.addVertexAt(i, KvGePoint2d(i == 1 || i == 2 ? 1 : 0, i >= 2 ? 1 : 0)), Korv::eOk);
    square.setClosed(true);
    curves->pushTransform(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)));
    curves->stream(&line);
    curves->stream(&arc);
    curves->stream(&square);
    curves->popTransform();
    const std::vector<QelStreamCurve>& got = curves->curves();
    ASSERT_EQ(got.size(), 6u) << "a line, an arc, four polyline sides";
    EXPECT_EQ(got[0].kind, QelStreamCurve::kLine);
    EXPECT_TRUE(got[0].end.isEqualTo(KvGePoint3d(12, 0, 0)));
    EXPECT_EQ(got[1].kind, QelStreamCurve::kArc);
    EXPECT_DOUBLE_EQ(got[1].radius, 1.0);
    EXPECT_TRUE(got[1].end.isEqualTo(KvGePoint3d(10, 1, 0)));
    EXPECT_TRUE(got[5].end.isEqualTo(KvGePoint3d(10, 0, 0))) << "the closing side last";
    delete made;
}

TEST(QelStreamCurvesTest, AnArcThroughThreePointsIsDrawnAsItsArcAndCollinearPointsAsALine) {
    qelbase::initFrameworkClasses();
    QelStreamCurves curves;
    curves.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)));
    // Clockwise in the plan: the arc's normal points down.
    curves.streamArc(KvGePoint3d(-1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(1, 0, 0));
    curves.streamArc(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(3, 0, 0));
    curves.popTransform();
    const std::vector<QelStreamCurve>& got = curves.curves();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, QelStreamCurve::kArc);
    EXPECT_NEAR(got[0].radius, 1.0, 1e-12);
    EXPECT_TRUE(got[0].centre.isEqualTo(KvGePoint3d(10, 0, 0)));
    EXPECT_TRUE(got[0].start.isEqualTo(KvGePoint3d(9, 0, 0)));
    EXPECT_TRUE(got[0].end.isEqualTo(KvGePoint3d(11, 0, 0)));
    EXPECT_LT(got[0].normal.z, 0);
    EXPECT_EQ(got[1].kind, QelStreamCurve::kLine);
    EXPECT_TRUE(got[1].start.isEqualTo(KvGePoint3d(10, 0, 0)));
    EXPECT_TRUE(got[1].end.isEqualTo(KvGePoint3d(13, 0, 0)));
}

namespace {
KvDbObjectId gListedComponent;
std::vector<KvDbObjectId> listOneComponent(KvDbObjectId) { return {gListedComponent, KvDbObjectId()}; }
} // namespace

TEST(QelStreamKorvTest, ComponentsOfTheCurrentRepresentationAndPerEntitySetUp) {
    QelStreamKorv stream;
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    stream.pushComponent(&line);
    EXPECT_EQ(stream.stackDepth(), 1);
    EXPECT_EQ(stream.components().back(), &line);
    stream.popComponent();
    stream.popComponent(); // an empty stack stays empty
    EXPECT_EQ(stream.stackDepth(), 0);
    stream.setupForEntity(&line);
    EXPECT_EQ(stream.setupEntity(), &line);

    // Without a representation, or without a lister, there are no components.
    EXPECT_TRUE(stream.currentRepComponents().empty());
    KvDbDatabase db;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* part = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 1, 0));
    ASSERT_EQ(ms->appendKvDbEntity(gListedComponent, part), Korv::eOk);
    part->close();
    ms->close();
    stream.setCurrentDisplayRep(gListedComponent);
    EXPECT_TRUE(stream.currentRepComponents().empty()) << "no lister installed";
    QelStreamKorv::setRepComponentsHook(&listOneComponent);
    std::vector<KvDbObject*> got = stream.currentRepComponents();
    QelStreamKorv::setRepComponentsHook(nullptr);
    ASSERT_EQ(got.size(), 1u) << "ids that do not open are left out";
    EXPECT_EQ(got[0]->objectId(), gListedComponent);
    got[0]->close();
}

// Records what a reference's contents are drawn under.
class ContentsStream : public QelStreamKorv {
public:
    void streamBlockContents(const KvDbEntity* object, const std::vector<const KvDbEntity*>& entities) override {
        calls.push_back({object, entities.size(), currentScale(), scaleApplies()});
        QelStreamKorv::streamBlockContents(object, entities);
    }
    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override { ends.push_back({a, b}); }
    using QelStreamKorv::streamWcs;
    struct Call {
        const KvDbEntity* object;
        size_t count;
        KvGeScale3d scale;
        bool applies;
    };
    std::vector<Call> calls;
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> ends;
};

TEST(QelStreamKorvTest, FillLinetypeScaleAndScaleStacksAndTheOptionsAStreamKeeps) {
    QelStreamKorv stream;
    EXPECT_TRUE(stream.fillMode());
    stream.pushFillMode(false);
    stream.pushFillMode(true);
    stream.popFillMode();
    EXPECT_FALSE(stream.fillMode()) << "the pop brings the mode before back";
    stream.popFillMode();
    stream.popFillMode(); // an empty stack keeps the current mode
    EXPECT_TRUE(stream.fillMode());

    EXPECT_FALSE(stream.hasTraits());
    EXPECT_DOUBLE_EQ(stream.currentLinetypeScale(), 1.0);
    stream.pushLinetypeScale(2.5);
    EXPECT_TRUE(stream.hasTraits());
    EXPECT_DOUBLE_EQ(stream.currentLinetypeScale(), 2.5);
    EXPECT_EQ(stream.stackDepth(), 1);
    stream.popLinetypeScale();
    stream.pushColor(0);
    stream.pushColor(3);
    EXPECT_EQ(stream.colorStack(), (std::vector<int>{0, 3}));
    stream.popColor();
    stream.popColor();
    EXPECT_FALSE(stream.hasTraits());

    EXPECT_FALSE(stream.scaleApplies());
    stream.pushScale(KvGeScale3d(1, 2, -1));
    EXPECT_TRUE(stream.scaleApplies());
    EXPECT_DOUBLE_EQ(stream.currentScale().sz, -1.0);
    stream.popScale();
    EXPECT_FALSE(stream.scaleApplies());
    EXPECT_EQ(stream.stackDepth(), 0);

    EXPECT_FALSE(stream.cloningEnabled());
    EXPECT_TRUE(stream.drawingOption(0) && stream.drawingOption(1));
    stream.setDrawingOption(1, false);
    stream.setDrawingOption(5, false); // no such option
    EXPECT_TRUE(stream.drawingOption(0));
    EXPECT_FALSE(stream.drawingOption(1));
    EXPECT_FALSE(stream.drawingOption(5));
    stream.pushClipBoundary(nullptr); // the base keeps none
    stream.popClipBoundary();
    EXPECT_EQ(stream.stackDepth(), 0);
}

TEST(QelStreamKorvTest, AReferenceDrawsItsContentsThroughTheBlockContentsWithItsScalePushed) {
    KvDbDatabase db;
    const KvDbObjectId inner = testkit::addBlock(db, L"INNER");
    testkit::addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), inner);
    const KvDbObjectId outer = testkit::addBlock(db, L"OUTER");
    auto* nested = new KvDbBlockReference(KvGePoint3d(0, 0, 0), inner);
    ASSERT_EQ(nested->setScaleFactors(KvGeScale3d(2, 2, 2)), Korv::eOk);
    testkit::addEntity(&db, nested, outer);
    testkit::addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 1, 0)), outer);
    auto* top = new KvDbBlockReference(KvGePoint3d(10, 0, 0), outer);
    ASSERT_EQ(top->setScaleFactors(KvGeScale3d(1, 3, -1)), Korv::eOk);
    const KvDbObjectId topId = testkit::addEntity(&db, top);

    KvDbEntity* reference = nullptr;
    ASSERT_EQ(kvdbOpenObject(reference, topId, KvDb::kForRead), Korv::eOk);
    ContentsStream stream;
    stream.stream(reference);
    reference->close();
    ASSERT_EQ(stream.calls.size(), 2u);
    EXPECT_EQ(stream.calls[0].count, 2u);
    EXPECT_TRUE(stream.calls[0].applies);
    EXPECT_TRUE(stream.calls[0].scale.isEqualTo(KvGeScale3d(1, 3, -1)));
    EXPECT_EQ(stream.calls[1].count, 1u);
    EXPECT_TRUE(stream.calls[1].scale.isEqualTo(KvGeScale3d(2, 6, -2))) << "nested scales multiply";
    ASSERT_EQ(stream.ends.size(), 2u) << "each line once";
    EXPECT_TRUE(stream.ends[0].second.isEqualTo(KvGePoint3d(12, 0, 0)));
    EXPECT_FALSE(stream.scaleApplies());
    EXPECT_EQ(stream.stackDepth(), 0);
}

TEST(QelWorkingDatabaseTest, ASwitchPutsThePreviousDrawingBack) {
    KvDbDatabase first(true, true), second(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&first);
    {
        QelWorkingDatabaseSwitch outer(&second);
        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &second);
        EXPECT_EQ(outer.previous(), &first);
        {
            QelWorkingDatabaseSwitch none(nullptr);
            EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &second) << "a null drawing switches nothing";
        }
        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &second);
    }
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &first);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
