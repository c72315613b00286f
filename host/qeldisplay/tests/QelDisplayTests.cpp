// Display system: default configurations, sets, overrides and component lists
// survive save and reopen; the base stream's traits and routing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"
#include "testkit/TempDir.h"

// A representation class of the tests: draws lines (its own registration).
class TestRepLine : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(TestRepLine);
};
KV_DEFINE_MEMBERS_CREATABLE(TestRepLine, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
// A second one, for a smaller plan view of the same objects.
class TestRepLineSmall : public TestRepLine {
public:
    KV_DECLARE_MEMBERS(TestRepLineSmall);
};
KV_DEFINE_MEMBERS_CREATABLE(TestRepLineSmall, TestRepLine, 0, 0, 0, nullptr, nullptr)

namespace {

using testkit::TempDir;


KvDbObjectId appendToModel(KvDbDatabase& db, KvDbEntity* e) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
    e->close();
    ms->close();
    return id;
}

std::wstring setName(KvDbObjectId id) {
    QelDbDispRepSet* s = nullptr;
    if (kvdbOpenObject(s, id, KvDb::kForRead) != Korv::eOk) return L"";
    std::wstring n = s->name();
    s->close();
    return n;
}

} // namespace

TEST(QelDisplaySystem, DefaultConfigurationsSurviveSaveAndReopen) {
    TempDir dir;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        KvDbObjectId standard = QelDispRepManager::getConfiguration(&db, L"Standard");
        ASSERT_FALSE(standard.isNull());
        EXPECT_EQ(QelDispRepManager::currentConfiguration(&db), standard);
        for (const wchar_t* n : {L"Plan", L"Model"})
            EXPECT_FALSE(QelDispRepManager::getConfiguration(&db, n).isNull()) << kv::toUtf8(n);
        // Standard: plan set for the top view, model set for any other direction.
        EXPECT_EQ(setName(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1))), L"Plan");
        EXPECT_EQ(setName(QelDispRepManager::displaySetFor(&db, KvGeVector3d(1, 1, 1))), L"Model");
        EXPECT_EQ(setName(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, -1, 0))), L"Model");
        EXPECT_DOUBLE_EQ(QelDispRepManager::cutPlaneHeight(&db), 1.0);
        // A second call changes nothing.
        EXPECT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);

        QelDbDispRepConfig* cfg = nullptr;
        ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Model"), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(cfg->setCutPlaneHeight(1.35), Korv::eOk);
        KvDbObjectId model = cfg->objectId();
        cfg->close();
        ASSERT_EQ(QelDispRepManager::setCurrentConfiguration(&db, model), Korv::eOk);
        ASSERT_EQ(db.saveAs(dir.file("display.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("display.dwg").c_str()), Korv::eOk);
    KvDbObjectId model = QelDispRepManager::getConfiguration(&db, L"Model");
    ASSERT_FALSE(model.isNull());
    EXPECT_EQ(QelDispRepManager::currentConfiguration(&db), model);
    EXPECT_DOUBLE_EQ(QelDispRepManager::cutPlaneHeight(&db), 1.35);
    EXPECT_EQ(setName(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1))), L"Model");
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Standard"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(setName(cfg->viewSet(0)), L"Plan");
    EXPECT_EQ(setName(cfg->defaultSet()), L"Model");
    cfg->close();
}

TEST(QelDisplaySystem, RepresentationsFollowRegistrationAndSets) {
    TestRepLine::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(TestRepLine::desc(), KvDbEntity::desc(), qeldisplay::kModelView);
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    KvDbObjectId rep = QelDispRepManager::getDispRep(&db, L"TestRepLine");
    ASSERT_FALSE(rep.isNull());
    QelDbDispRepSet* model = nullptr;
    ASSERT_EQ(kvdbOpenObject(model, QelDispRepManager::getDisplaySet(&db, L"Model"), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(model->isDisplayed(rep));
    // The representation for a class derived from the one it works with.
    EXPECT_EQ(model->dispRepFor(KvDbLine::desc()), rep);
    EXPECT_TRUE(model->dispRepFor(KvDbDictionary::desc()).isNull());
    model->close();
    QelDbDispRep* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rep, KvDb::kForRead), Korv::eOk);
    EXPECT_STREQ(r->viewTypeDisplayName(), L"Model");
    EXPECT_FALSE(r->defaultDispPropsId().isNull());
    r->close();
    qeldisplay::unregisterDispRepClass(TestRepLine::desc());
}

TEST(QelDisplaySystem, OverrideWithOrderedComponentsRoundTrip) {
    TempDir dir;
    KvDbHandle lineHandle, repHandle;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        QelDbDispRep* rep = new QelDbDispRep();
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId repId;
        ASSERT_EQ(nod->setAt(L"TEST_REP", rep, repId), Korv::eOk);
        rep->close();
        nod->close();
        KvDbObjectId lineId = appendToModel(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));

        QelDbDispProps props;
        QelDispCompEnt* ent = new QelDispCompEnt(L"Outline", 3);
        ASSERT_EQ(ent->setIsByMaterial(true), Korv::eOk);
        EXPECT_EQ(props.appendComponent(ent), Korv::eOk);
        QelDispCompHatch* hatch = new QelDispCompHatch(L"Hatch", 5);
        ASSERT_EQ(hatch->setPatternName(L"ANSI31"), Korv::eOk);
        ASSERT_EQ(hatch->setPatternScale(2.5), Korv::eOk);
        ASSERT_EQ(hatch->setPatternAngle(0.5), Korv::eOk);
        EXPECT_EQ(props.appendComponent(hatch), Korv::eOk);
        EXPECT_EQ(props.insertComponentAt(0, new QelDispComp(L"First", 1)), Korv::eOk);

        KvDbEntity* line = nullptr;
        ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(qeldisplay::setOverride(line, repId, props), Korv::eOk);
        EXPECT_EQ(QelDispRepManager::dispPropsFor(line, repId).isNull(), false);
        line->close();
        lineHandle = lineId.handle();
        repHandle = repId.handle();
        ASSERT_EQ(db.saveAs(dir.file("override.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("override.dwg").c_str()), Korv::eOk);
    KvDbObjectId lineId, repId;
    ASSERT_EQ(db.getKvDbObjectId(lineId, false, lineHandle), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(repId, false, repHandle), Korv::eOk);
    KvDbEntity* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForRead), Korv::eOk);
    KvDbObjectId propsId;
    ASSERT_EQ(qeldisplay::getOverride(line, repId, propsId), Korv::eOk);
    line->close();
    QelDbDispProps* props = nullptr;
    ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(props->numComponents(), 3);
    EXPECT_STREQ(props->componentAt(0)->kindName(), L"QelDispComp");
    EXPECT_EQ(props->componentAt(0)->name(), L"First");
    const QelDispCompEnt* ent = dynamic_cast<const QelDispCompEnt*>(props->componentAt(1));
    ASSERT_NE(ent, nullptr);
    EXPECT_TRUE(ent->isByMaterial());
    EXPECT_EQ(ent->colorIndex(), 3);
    const QelDispCompHatch* hatch = dynamic_cast<const QelDispCompHatch*>(props->findComponent(L"Hatch"));
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->patternName(), L"ANSI31");
    EXPECT_DOUBLE_EQ(hatch->patternScale(), 2.5);
    EXPECT_DOUBLE_EQ(hatch->patternAngle(), 0.5);
    props->close();

    ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(qeldisplay::removeOverride(line, repId), Korv::eOk);
    EXPECT_EQ(qeldisplay::getOverride(line, repId, propsId), Korv::eKeyAbsent);
    EXPECT_EQ(qeldisplay::removeOverride(line, repId), Korv::eKeyAbsent);
    line->close();
    EXPECT_EQ(qeldisplay::setOverride(nullptr, repId, QelDbDispProps()), Korv::eBadInput);
}

TEST(QelStream, TraitsAndLocalPrimitivesReachTheWorldPrimitives) {
    testkit::RecordingStream s;
    s.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)));
    s.pushTransform(KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1)));
    s.pushColor(3);
    s.pushDisplayComponent(2);
    s.pushSelectionMarker(7);
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(1, 0, 0));
    pts.append(KvGePoint3d(1, 1, 0));
    s.streamPolyline(pts, true);
    // The closed polyline decomposes into three lines; rotation first, then translation.
    auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].points[1].x, 10.0, 1e-12);
    EXPECT_NEAR(lines[0].points[1].y, 1.0, 1e-12);
    EXPECT_EQ(lines[0].color, 3);
    EXPECT_EQ(lines[0].component, 2);
    EXPECT_EQ(lines[0].marker, 7);
    EXPECT_NEAR(lines[2].points[1].x, 10.0, 1e-12);
    EXPECT_NEAR(lines[2].points[1].y, 0.0, 1e-12);
    s.popSelectionMarker();
    s.popDisplayComponent();
    s.popColor();
    s.popTransform();
    s.popTransform();
    EXPECT_EQ(s.stackDepth(), 0);
    EXPECT_EQ(s.currentColor(), 256);

    // A body is handed on in world coordinates.
    s.clear();
    s.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 5)));
    s.stream(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 2, 3)), nullptr);
    s.popTransform();
    auto bodies = s.ofKind("body");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(bodies[0].volume, 6.0, 1e-9);
    double minZ = 1e9;
    for (const auto& p : bodies[0].points) minZ = std::min(minZ, p.z);
    EXPECT_NEAR(minZ, 5.0, 1e-12);
}

TEST(QelStream, ProfileShellsAndHatchesAndBlockReferences) {
    testkit::RecordingStream s;
    QelGeProfile profile;
    KvArray<KvGePoint2d> outer, hole;
    for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 4), KvGePoint2d(0, 4)}) outer.append(p);
    for (auto p : {KvGePoint2d(1, 1), KvGePoint2d(1, 2), KvGePoint2d(2, 2), KvGePoint2d(2, 1)}) hole.append(p);
    EXPECT_EQ(profile.appendRing(new QelGeRing(outer)), Korv::eOk);
    EXPECT_EQ(profile.appendRing(new QelGeRing(hole)), Korv::eOk);
    s.streamProfileShell(profile, kKvGiVisible, 1.0);
    auto faces = s.ofKind("face");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].loops, 2);
    EXPECT_EQ(faces[0].points.size(), 8u);
    EXPECT_DOUBLE_EQ(faces[0].points[0].z, 1.0);
    s.streamHatch(profile, L"SOLID", 1.0, 0.0);
    auto hatches = s.ofKind("hatch");
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0].loops, 2);
    EXPECT_EQ(hatches[0].text, L"SOLID");

    // A block reference draws its entities under the block transform.
    KvDbDatabase db(true, true);
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    KvDbBlockTableRecord* block = new KvDbBlockTableRecord();
    EXPECT_EQ(block->setName(L"B"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(bt->add(blockId, block), Korv::eOk);
    bt->close();
    KvDbLine* inBlock = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(block->appendKvDbEntity(inBlock), Korv::eOk);
    inBlock->close();
    block->close();
    KvDbBlockReference ref(KvGePoint3d(5, 5, 0), blockId);
    s.clear();
    s.stream(&ref);
    auto lines = s.ofKind("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].points[0].x, 5.0, 1e-12);
    EXPECT_NEAR(lines[0].points[1].x, 6.0, 1e-12);
    EXPECT_EQ(s.stackDepth(), 0);

    EXPECT_TRUE(s.isStreamClass(L"QelStreamKorv"));
    EXPECT_FALSE(s.isStreamClass(L"QelStreamExtent"));
    QelStreamKorv* ext = QelStreamKorv::createStream(L"QelStreamExtent");
    ASSERT_NE(ext, nullptr);
    EXPECT_TRUE(ext->isStreamClass(L"QelStreamExtent"));
    ext->stream(&ref);
    QelStreamExtent* e = QelStreamExtent::cast(ext);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->maxPoint().x, 6.0);
    delete ext;
    EXPECT_EQ(QelStreamKorv::createStream(L"KvDbLine"), nullptr);
    for (const wchar_t* name : {L"QelStreamIntersect", L"QelStreamOSnap", L"QelStreamOSnapCache", L"QelStreamCurves",
                                L"QelStreamCollectBodies"}) {
        std::unique_ptr<QelStreamKorv> special(QelStreamKorv::createStream(name));
        ASSERT_TRUE(special) << kv::toUtf8(name);
        EXPECT_TRUE(special->isStreamClass(name));
        EXPECT_TRUE(special->isCollectingStream());
    }
}

TEST(QelDisplaySystem, ClassesRegisteredLaterJoinADrawingThatHasItsDisplaySystem) {
    TestRepLine::rxInit();
    TestRepLineSmall::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase made(true, true), bare(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&made), Korv::eOk);
    KvDbObjectId plan = QelDispRepManager::getDisplaySet(&made, L"Plan");
    QelDbDispRepSet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, plan, KvDb::kForWrite), Korv::eOk);
    const int before = set->numDispReps();
    set->close();

    qeldisplay::registerDispRepClass(TestRepLine::desc(), KvDbEntity::desc(), qeldisplay::kPlanView);
    qeldisplay::registerDispRepClassOutsideSets(TestRepLineSmall::desc(), KvDbEntity::desc(), qeldisplay::kPlanView);
    EXPECT_TRUE(qeldisplay::isOutsideDefaultSets(TestRepLineSmall::desc()));
    EXPECT_FALSE(qeldisplay::isOutsideDefaultSets(TestRepLine::desc()));
    ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(&made), Korv::eOk);
    const KvDbObjectId line = QelDispRepManager::getDispRep(&made, L"TestRepLine");
    const KvDbObjectId small = QelDispRepManager::getDispRep(&made, L"TestRepLineSmall");
    ASSERT_FALSE(line.isNull());
    ASSERT_FALSE(small.isNull()) << "held for the configurations that name it";
    ASSERT_EQ(kvdbOpenObject(set, plan, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(set->isDisplayed(line));
    EXPECT_FALSE(set->isDisplayed(small));
    EXPECT_EQ(set->numDispReps(), before + 1);
    // A representation taken out of the set stays out on the next call.
    ASSERT_EQ(set->removeDispRep(line), Korv::eOk);
    set->close();
    ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(&made), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(set, plan, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(set->isDisplayed(line));
    set->close();

    // A drawing without a display system is left alone; a new display system
    // holds both, the set shows the ordinary one only.
    ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(&bare), Korv::eOk);
    EXPECT_TRUE(QelDispRepManager::getDispRep(&bare, L"TestRepLine").isNull());
    EXPECT_TRUE(QelDispRepManager::getDisplaySet(&bare, L"Plan").isNull());
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&bare), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(&bare, L"Plan"), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(set->isDisplayed(QelDispRepManager::getDispRep(&bare, L"TestRepLine")));
    EXPECT_FALSE(set->isDisplayed(QelDispRepManager::getDispRep(&bare, L"TestRepLineSmall")));
    set->close();
    EXPECT_EQ(QelDispRepManager::addRegisteredDispReps(nullptr), Korv::eNoDrawing);

    // Two representations of one class in a set: the one the set took up last draws.
    const KvDbObjectId bareLine = QelDispRepManager::getDispRep(&bare, L"TestRepLine"),
                       bareSmall = QelDispRepManager::getDispRep(&bare, L"TestRepLineSmall");
    ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(&bare, L"Plan"), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(set->dispRepFor(KvDbLine::desc()), bareLine);
    ASSERT_EQ(set->addDispRep(bareSmall), Korv::eOk);
    EXPECT_EQ(set->dispRepFor(KvDbLine::desc()), bareSmall);
    ASSERT_EQ(set->removeDispRep(bareLine), Korv::eOk);
    ASSERT_EQ(set->addDispRep(bareLine), Korv::eOk);
    EXPECT_EQ(set->dispRepFor(KvDbLine::desc()), bareLine);
    set->close();

    // Registered again as an ordinary class; unregistered, no longer kept out.
    qeldisplay::registerDispRepClass(TestRepLineSmall::desc(), KvDbEntity::desc(), qeldisplay::kPlanView);
    EXPECT_FALSE(qeldisplay::isOutsideDefaultSets(TestRepLineSmall::desc()));
    qeldisplay::registerDispRepClassOutsideSets(TestRepLineSmall::desc(), KvDbEntity::desc(), qeldisplay::kPlanView);
    qeldisplay::unregisterDispRepClass(TestRepLineSmall::desc());
    EXPECT_FALSE(qeldisplay::isOutsideDefaultSets(TestRepLineSmall::desc()));
    qeldisplay::unregisterDispRepClass(TestRepLine::desc());
}

TEST(QelDisplaySystem, TheFixedViewOfAConfigurationAndItsFiling) {
    TempDir dir;
    KvDbObjectId planSet;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        QelDbDispRepConfig* cfg = nullptr;
        ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Standard"), KvDb::kForWrite),
                  Korv::eOk);
        planSet = cfg->viewSet(0);
        KvDbObjectId set;
        KvGeVector3d entry;
        ASSERT_EQ(cfg->getDisplayRepSetOfView(KvGeVector3d(0, 0, 1), set, entry), Korv::eOk);
        EXPECT_EQ(setName(set), L"Plan");
        EXPECT_EQ(entry, KvGeVector3d(0, 0, 1)) << "the top entry named it";
        ASSERT_EQ(cfg->getDisplayRepSetOfView(KvGeVector3d(1, 1, 1), set, entry), Korv::eOk);
        EXPECT_EQ(setName(set), L"Model");
        EXPECT_EQ(entry, KvGeVector3d(0, 0, 0)) << "the default answered";
        // Switched on, every direction shows the fixed code's set.
        ASSERT_EQ(cfg->setFixedView(true), Korv::eOk);
        EXPECT_EQ(cfg->setFixedViewCode(7), Korv::eOutOfRange);
        EXPECT_EQ(setName(cfg->getDisplayRepSet(KvGeVector3d(1, 1, 1), KvGeVector3d(0, 0, 1))), L"Plan");
        // Code 6 shows the fixed display set whatever the switch.
        ASSERT_EQ(cfg->setFixedView(false), Korv::eOk);
        ASSERT_EQ(cfg->setFixedViewCode(QelDbDispRepConfig::kAnyView), Korv::eOk);
        ASSERT_EQ(cfg->setFixedDisplaySet(planSet), Korv::eOk);
        EXPECT_EQ(setName(cfg->getDisplayRepSet(KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1))), L"Plan");
        cfg->close();
        ASSERT_EQ(db.saveAs(dir.file("fixed.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("fixed.dwg").c_str()), Korv::eOk);
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::getConfiguration(&db, L"Standard"), KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(cfg->isFixedView());
    EXPECT_EQ(cfg->fixedViewCode(), QelDbDispRepConfig::kAnyView);
    EXPECT_EQ(setName(cfg->fixedDisplaySet()), L"Plan");
    cfg->close();
}

// What pictures and outputs of area rooms ask the display system: the set of
// the current view and of the direction (1, 1, 1), the representations of a
// class and what each works with, new default properties of a representation,
// and a set's representations taken out and put back.
TEST(QelDisplaySystem, TheQueriesOfViewsSetsAndRepresentations) {
    TestRepLine::rxInit();
    TestRepLineSmall::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(TestRepLine::desc(), KvDbEntity::desc(), qeldisplay::kPlanView);
    qeldisplay::registerDispRepClass(TestRepLineSmall::desc(), KvDbLine::desc(), qeldisplay::kPlanView);
    struct Unregister {
        ~Unregister() {
            qeldisplay::unregisterDispRepClass(TestRepLineSmall::desc());
            qeldisplay::unregisterDispRepClass(TestRepLine::desc());
            QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        }
    } unregister;
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);

    // The current view's set follows the view direction; (1, 1, 1) has no entry of
    // its own and takes the configuration's default set, also with a zero second vector.
    const struct {
        KvGeVector3d view;
        const wchar_t* set;
    } views[] = {{KvGeVector3d(0, 0, 1), L"Plan"},
                 {KvGeVector3d(0, 0, 5), L"Plan"},
                 {KvGeVector3d(1, 1, 1), L"Model"},
                 {KvGeVector3d(0, -1, 0), L"Model"},
                 {KvGeVector3d(1, 0, 0), L"Model"}};
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::currentConfiguration(&db), KvDb::kForRead), Korv::eOk);
    for (const auto& v : views) {
        QelDispRepManager::setCurrentViewDirection(v.view);
        EXPECT_EQ(setName(QelDispRepManager::displaySetFor(&db, QelDispRepManager::currentViewDirection())), v.set);
        KvDbObjectId set;
        ASSERT_EQ(cfg->getDisplayRepSet(v.view, KvGeVector3d(0, 0, 0), set), Korv::eOk);
        EXPECT_EQ(setName(set), v.set);
    }
    cfg->close();

    // A class's representations: those registered for it or a parent class, in
    // registration order; each works with the class it was registered for.
    const KvDbObjectId line = QelDispRepManager::getDispRep(&db, TestRepLine::desc()),
                       small = QelDispRepManager::getDispRep(&db, TestRepLineSmall::desc());
    ASSERT_FALSE(line.isNull());
    ASSERT_FALSE(small.isNull());
    const struct {
        const KvRxClass* objectClass;
        std::vector<KvDbObjectId> reps;
    } classes[] = {{KvDbLine::desc(), {line, small}}, {KvDbCircle::desc(), {line}}, {KvDbDictionary::desc(), {}}};
    for (const auto& c : classes) {
        KvDbObjectIdArray reps;
        ASSERT_EQ(QelDispRepManager::getDispReps(&db, c.objectClass, reps), Korv::eOk);
        std::vector<KvDbObjectId> got;
        for (int i = 0; i < reps.length(); ++i)
            if (reps[i] == line || reps[i] == small) got.push_back(reps[i]);
        EXPECT_EQ(got, c.reps) << kv::toUtf8(c.objectClass->name());
    }
    const struct {
        KvDbObjectId rep;
        const KvRxClass* works;
    } works[] = {{line, KvDbEntity::desc()}, {small, KvDbLine::desc()}};
    for (const auto& w : works) {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, w.rep, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(rep->worksWith(), w.works);
        // New default properties: the caller's, in no drawing, a new object each time.
        std::unique_ptr<QelDbDispProps> a(rep->createNewDispProps()), b(rep->createNewDispProps());
        rep->close();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_TRUE(a->objectId().isNull());
        EXPECT_EQ(a->database(), nullptr);
        ASSERT_EQ(a->numComponents(), 1);
        EXPECT_EQ(a->componentAt(0)->name(), L"Outline");
    }
    QelDbDispRep unregistered;
    EXPECT_EQ(unregistered.worksWith(), nullptr) << "a class registered for nothing works with nothing";

    // Taken out of a set and put back: the order changes, so does which one draws.
    QelDbDispRepSet* plan = nullptr;
    ASSERT_EQ(kvdbOpenObject(plan, QelDispRepManager::getDisplaySet(&db, L"Plan"), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(plan->dispRepFor(KvDbLine::desc()), small) << "the nearer class draws";
    const int count = plan->numDispReps();
    const struct {
        bool add;
        KvDbObjectId rep;
        Korv::ErrorStatus status;
        int count;
        KvDbObjectId drawsLines, drawsCircles;
    } steps[] = {
        {false, small, Korv::eOk, count - 1, line, line},
        {false, small, Korv::eKeyAbsent, count - 1, line, line},
        {false, line, Korv::eOk, count - 2, KvDbObjectId(), KvDbObjectId()},
        {true, small, Korv::eOk, count - 1, small, KvDbObjectId()},
        {true, small, Korv::eOk, count - 1, small, KvDbObjectId()},
        {true, KvDbObjectId(), Korv::eNullId, count - 1, small, KvDbObjectId()},
        {true, line, Korv::eOk, count, small, line},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        EXPECT_EQ(s.add ? plan->addDispRep(s.rep) : plan->removeDispRep(s.rep), s.status) << i;
        EXPECT_EQ(plan->numDispReps(), s.count) << i;
        EXPECT_EQ(plan->dispRepFor(KvDbLine::desc()), s.drawsLines) << i;
        EXPECT_EQ(plan->dispRepFor(KvDbCircle::desc()), s.drawsCircles) << i;
    }
    EXPECT_EQ(plan->dispRepAt(count - 1), line) << "put back last";
    plan->close();
}

TEST(QelDisplaySystem, SectionSetsShowModelThenSectionRepresentationsAndAddsByNameAreIdempotent) {
    TestRepLine::rxInit();
    TestRepLineSmall::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(TestRepLine::desc(), KvDbEntity::desc(), qeldisplay::kModelView);
    qeldisplay::registerDispRepClass(TestRepLineSmall::desc(), KvDbEntity::desc(), qeldisplay::kSectionView);
    struct Unregister {
        ~Unregister() {
            qeldisplay::unregisterDispRepClass(TestRepLineSmall::desc());
            qeldisplay::unregisterDispRepClass(TestRepLine::desc());
        }
    } unregister;
    const struct {
        qeldisplay::ViewType view;
        const wchar_t* name;
    } names[] = {{qeldisplay::kPlanView, L"Plan"},
                 {qeldisplay::kModelView, L"Model"},
                 {qeldisplay::kSectionView, L"Section"},
                 {static_cast<qeldisplay::ViewType>(3), L""}}; // a value no view type has
    for (const auto& n : names) EXPECT_STREQ(qeldisplay::viewTypeName(n.view), n.name);

    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId model = QelDispRepManager::getDispRep(&db, TestRepLine::desc()),
                       section = QelDispRepManager::getDispRep(&db, TestRepLineSmall::desc());
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, section, KvDb::kForRead), Korv::eOk);
    EXPECT_STREQ(rep->viewTypeDisplayName(), L"Section");
    rep->close();
    const struct {
        const wchar_t* set;
        bool model, section;
    } sets[] = {
        {L"Plan", false, false}, {L"Model", true, false}, {L"Section", true, true}, {L"Model Section", true, true}};
    for (const auto& s : sets) {
        QelDbDispRepSet* set = nullptr;
        ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(&db, s.set), KvDb::kForRead), Korv::eOk)
            << kv::toUtf8(s.set);
        EXPECT_EQ(set->isDisplayed(model), s.model) << kv::toUtf8(s.set);
        EXPECT_EQ(set->isDisplayed(section), s.section) << kv::toUtf8(s.set);
        // Where both are shown the section representation draws: it comes later.
        if (s.section) {
            EXPECT_EQ(set->dispRepFor(KvDbLine::desc()), section) << kv::toUtf8(s.set);
        }
        set->close();
    }

    // Adding by set name: once, whatever the number of calls; the errors leave the set as it is.
    const KvDbObjectId planSet = QelDispRepManager::getDisplaySet(&db, L"Plan");
    QelDbDispRepSet* plan = nullptr;
    ASSERT_EQ(kvdbOpenObject(plan, planSet, KvDb::kForRead), Korv::eOk);
    const int before = plan->numDispReps();
    plan->close();
    const struct {
        const wchar_t* set;
        KvDbObjectId rep;
        Korv::ErrorStatus es;
    } adds[] = {{L"Plan", model, Korv::eOk},
                {L"plan", model, Korv::eOk},
                {L"Plan", KvDbObjectId(), Korv::eNullId},
                {L"", model, Korv::eBadInput},
                {L"Elevation", model, Korv::eKeyAbsent},
                {L"Plan", planSet, Korv::eWrongClass}};
    for (const auto& a : adds)
        EXPECT_EQ(QelDispRepManager::addDispRepToSet(&db, a.set, a.rep), a.es) << kv::toUtf8(a.set);
    ASSERT_EQ(kvdbOpenObject(plan, planSet, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(plan->numDispReps(), before + 1);
    EXPECT_EQ(plan->dispRepAt(before), model);
    plan->close();

    // A drawing from before the section sets gets them on the next call, with what they show.
    KvDbObjectId sectionSet = QelDispRepManager::getDisplaySet(&db, L"Section");
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForWrite), Korv::eOk);
    nod->close();
    ASSERT_EQ(KvDbDictionary::cast(obj)->remove(L"Section"), Korv::eOk);
    obj->close();
    KvDbObject* old = nullptr;
    ASSERT_EQ(kvdbOpenObject(old, sectionSet, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(old->erase(), Korv::eOk);
    old->close();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    sectionSet = QelDispRepManager::getDisplaySet(&db, L"Section");
    QelDbDispRepSet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, sectionSet, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(set->isDisplayed(model));
    EXPECT_TRUE(set->isDisplayed(section));
    set->close();
}

// Member display properties keep the custom-blocks switch, the plan's flag word and cut-plane
// elevation and the plan sketch's switch and values through save and reopen; bad values are
// refused.
TEST(QelMemberDispProps, FieldsAreFiledAndBadValuesRefused) {
    TempDir dir;
    KvDbHandle planH, sketchH;
    {
        KvDbDatabase db(true, true);
        auto* plan = new QelsDbDispPropsMemberPlan;
        EXPECT_EQ(plan->setFlags(QelsDbDispPropsMemberPlan::kTrueCutBody), Korv::eOk);
        EXPECT_EQ(plan->setFlags(4), Korv::eBadInput);
        EXPECT_EQ(plan->setCutPlaneElevation(1.25), Korv::eOk);
        EXPECT_EQ(plan->setCutPlaneElevation(std::nan("")), Korv::eBadInput);
        EXPECT_EQ(plan->setCustomBlocksDisabled(true), Korv::eOk);
        auto* sketch = new QelsDbDispPropsMemberPlanSketch;
        EXPECT_EQ(sketch->setSketchFlag(true), Korv::eOk);
        EXPECT_EQ(sketch->setSketchValue(2, 0.75), Korv::eOk);
        EXPECT_EQ(sketch->setFlags(QelsDbDispPropsMemberPlan::kConfigCutPlane), Korv::eOk);
        EXPECT_EQ(plan->componentHatch(3)->setIsVisible(true), Korv::eOk);
        EXPECT_EQ(plan->memberLine(2)->setColorIndex(5), Korv::eOk);
        EXPECT_EQ(sketch->componentEnt(0)->setIsVisible(false), Korv::eOk);
        KvDbObjectId planId, sketchId;
        ASSERT_EQ(db.addKvDbObject(planId, plan), Korv::eOk);
        ASSERT_EQ(db.addKvDbObject(sketchId, sketch), Korv::eOk);
        planH = planId.handle();
        sketchH = sketchId.handle();
        plan->close();
        sketch->close();
        ASSERT_EQ(db.saveAs(dir.file("memberprops.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("memberprops.dwg").c_str()), Korv::eOk);
    KvDbObjectId planId, sketchId;
    ASSERT_EQ(db.getKvDbObjectId(planId, false, planH), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(sketchId, false, sketchH), Korv::eOk);
    QelsDbDispPropsMemberPlan* plan = nullptr;
    ASSERT_EQ(kvdbOpenObject(plan, planId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(plan->flags(), QelsDbDispPropsMemberPlan::kTrueCutBody);
    EXPECT_DOUBLE_EQ(plan->cutPlaneElevation(), 1.25);
    EXPECT_TRUE(plan->customBlocksDisabled());
    EXPECT_TRUE(plan->componentHatch(3)->isVisible());
    EXPECT_FALSE(plan->componentHatch(2)->isVisible());
    EXPECT_EQ(plan->memberLine(2)->colorIndex(), 5);
    plan->close();
    QelsDbDispPropsMemberPlanSketch* sketch = nullptr;
    ASSERT_EQ(kvdbOpenObject(sketch, sketchId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(sketch->sketchFlag());
    EXPECT_DOUBLE_EQ(sketch->sketchValue(2), 0.75);
    EXPECT_EQ(sketch->flags(), QelsDbDispPropsMemberPlan::kConfigCutPlane);
    EXPECT_FALSE(sketch->customBlocksDisabled());
    EXPECT_FALSE(sketch->componentEnt(0)->isVisible()) << "the sketch's own fields follow the plan's components";
    EXPECT_TRUE(sketch->componentEnt(1)->isVisible());
    sketch->close();
}

// The member plan's components: a line and a hatch per member component and four whole-member
// lines, listed after the base's components, copied with the properties, and the
// configuration cut-plane bit as a switch of its own.
TEST(QelMemberDispProps, PlanComponentsAreMadeListedAndCopied) {
    QelsDbDispPropsMemberPlan plan;
    const int n = QelsDbDispPropsMemberPlan::kMaxMemberComponents;
    ASSERT_NE(plan.componentEnt(n - 1), nullptr);
    EXPECT_EQ(plan.componentEnt(n), nullptr);
    EXPECT_EQ(plan.componentHatch(n), nullptr);
    EXPECT_EQ(plan.componentHatch(-1), nullptr);
    EXPECT_EQ(plan.memberLine(QelsDbDispPropsMemberPlan::kMemberLines), nullptr);
    EXPECT_TRUE(plan.componentEnt(0)->isVisible());
    EXPECT_FALSE(plan.componentHatch(0)->isVisible());
    EXPECT_FALSE(plan.memberLine(0)->isVisible());
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    plan.getDisplayComponents(names, comps);
    EXPECT_EQ(comps.size(), static_cast<size_t>(2 * n + QelsDbDispPropsMemberPlan::kMemberLines));

    EXPECT_EQ(plan.setFlags(QelsDbDispPropsMemberPlan::kTrueCutBody), Korv::eOk);
    EXPECT_EQ(plan.setUsesConfigCutPlane(true), Korv::eOk);
    EXPECT_EQ(plan.flags(), QelsDbDispPropsMemberPlan::kTrueCutBody | QelsDbDispPropsMemberPlan::kConfigCutPlane);
    EXPECT_EQ(plan.componentHatch(1)->setIsVisible(true), Korv::eOk);
    QelsDbDispPropsMemberPlanSketch copy;
    ASSERT_EQ(copy.copyFrom(&plan), Korv::eOk);
    EXPECT_TRUE(copy.usesConfigCutPlane());
    EXPECT_TRUE(copy.componentHatch(1)->isVisible());
    EXPECT_NE(copy.componentHatch(1), plan.componentHatch(1)) << "a copy of its own";
    EXPECT_EQ(plan.setUsesConfigCutPlane(false), Korv::eOk);
    EXPECT_EQ(plan.flags(), QelsDbDispPropsMemberPlan::kTrueCutBody) << "the other bit stays";
}
