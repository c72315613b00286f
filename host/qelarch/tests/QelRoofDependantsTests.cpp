// What objects that depend on roofs, roof slabs and walls ask of them: the
// roof's mode, pieces, representation name and points, the roof slab's edge
// lists, rotation, normal and lift, the wall's clean-up radius; and what anchors
// learn of the editor command that transforms their objects.
#include <cmath>

#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

/// An anchor that notes the running command whenever it places its object.
class TestCommandAnchor : public QelDbAnchorToRef {
public:
    KV_DECLARE_MEMBERS(TestCommandAnchor);
    void updateEcs(QelEcsData&) override {
        std::wstring name;
        (void)kvcore::runningCommandName(name);
        seen.push_back(name);
    }
    static std::vector<std::wstring> seen;
};
std::vector<std::wstring> TestCommandAnchor::seen;
KV_DEFINE_MEMBERS(TestCommandAnchor, QelDbAnchorToRef)

/// An anchor that notes what the editor tells of the running command whenever its object is
/// transformed, and then lets the base transform it.
class TestTransformAnchor : public QelDbAnchorToRef {
public:
    KV_DECLARE_MEMBERS(TestTransformAnchor);
    struct Seen {
        std::wstring command;
        bool grip;
        size_t selected;
    };
    Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) override {
        std::wstring name;
        (void)kvcore::runningCommandName(name);
        seen.push_back({name, kvcore::isGripDragInProgress(), kvcore::selectedObjects().size()});
        return QelDbAnchorToRef::transformBy(m, ecs);
    }
    static std::vector<Seen> seen;
};
std::vector<TestTransformAnchor::Seen> TestTransformAnchor::seen;
KV_DEFINE_MEMBERS(TestTransformAnchor, QelDbAnchorToRef)

namespace {
using qelarchtest::append;

// A hip roof over 8 x 4 at plate height 2.5, 30 degrees on every edge.
QelDbRoof* hipRoof() {
    auto* roof = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = M_PI / 6;
    EXPECT_EQ(roof->set({{0, 0}, {8, 0}, {8, 4}, {0, 4}}, edges, 2.5), Korv::eOk);
    return roof;
}

template <class T>
T* reopen(KvDbDatabase& db, KvDbHandle handle) {
    KvDbObjectId id;
    EXPECT_EQ(db.getKvDbObjectId(id, false, handle), Korv::eOk);
    T* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    return obj;
}
} // namespace

TEST(QelRoofDependants, RoofModePiecesRepresentationAndPoints) {
    testkit::TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db;
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        QelDbRoof* roof = hipRoof();
        std::wstring name;
        EXPECT_EQ(roof->currentDispRepName(2, name), Korv::eNoDrawing);
        EXPECT_EQ(roof->mode(), 0);
        roof->setMode(3);
        EXPECT_EQ(roof->setThicknessMode(2), Korv::eBadInput);
        ASSERT_EQ(roof->setThicknessMode(1), Korv::eOk);
        QelRoofFaceGeometry over;
        ASSERT_TRUE(roof->getRoofFaceOverEdge(2, true, over));
        EXPECT_EQ(over.edgeIndex(), 2);
        EXPECT_FALSE(roof->getRoofFaceOverEdge(4, false, over));
        std::vector<Volumod::Body> pieces;
        KvArray<int> indices;
        ASSERT_EQ(roof->getPieceBodies(pieces, indices), Korv::eOk);
        ASSERT_EQ(pieces.size(), 4u);
        ASSERT_EQ(indices.length(), 4);
        Volumod::Body whole;
        ASSERT_EQ(roof->bodyLocal(whole), Korv::eOk);
        double sum = 0.0;
        for (const Volumod::Body& b : pieces) sum += b.volume();
        EXPECT_GT(sum, 0.0);
        EXPECT_EQ(indices[0], 0);
        EXPECT_EQ(indices[3], 3);
        handle = append(db, roof).handle();

        QelDbRoof* open = reopen<QelDbRoof>(db, handle);
        struct Case {
            int selector;
            KvGeVector3d view;
            Korv::ErrorStatus status;
            bool model;
        } cases[] = {{1, KvGeVector3d(1, 1, 1), Korv::eOk, false},
                     {2, KvGeVector3d(0, 0, 1), Korv::eOk, false},
                     {2, KvGeVector3d(1, 1, 1), Korv::eOk, true},
                     {3, KvGeVector3d(0, 0, 1), Korv::eBadInput, false}};
        std::wstring planName, modelName;
        for (const Case& c : cases) {
            QelDispRepManager::setCurrentViewDirection(c.view);
            EXPECT_EQ(open->currentDispRepName(c.selector, name), c.status) << c.selector;
            if (c.status != Korv::eOk) continue;
            EXPECT_FALSE(name.empty());
            (c.model ? modelName : planName) = name;
        }
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        EXPECT_NE(planName, modelName) << "the plan and the model set draw it differently";

        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(&db, L"QelDbDispRepRoof"), KvDb::kForRead),
                  Korv::eOk);
        std::vector<KvGePoint3d> points;
        ASSERT_EQ(open->getDispRepPoints(rep, points), Korv::eOk);
        rep->close();
        EXPECT_EQ(points.size(), 6u) << "four eave corners and the two ridge ends, each once";
        int ridge = 0;
        for (const KvGePoint3d& p : points) ridge += std::fabs(p.z - (2.5 + 2.0 * std::tan(M_PI / 6))) < 1e-9;
        EXPECT_EQ(ridge, 2);
        ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(&db, L"QelDbDispRepRoofSlabPlan"), KvDb::kForRead),
                  Korv::eOk);
        EXPECT_EQ(open->getDispRepPoints(rep, points), Korv::eWrongClass);
        rep->close();
        EXPECT_EQ(open->getDispRepPoints(nullptr, points), Korv::eBadInput);
        open->refresh();
        EXPECT_EQ(open->numRoofFaces(), 4) << "worked out anew";
        open->close();
        // A read open is enough, for the roof and for the other objects things are placed on.
        QelDbGeo* read = nullptr;
        ASSERT_EQ(kvdbOpenObject(read, open->objectId(), KvDb::kForRead), Korv::eOk);
        read->refresh();
        EXPECT_EQ(QelDbRoof::cast(read)->numRoofFaces(), 4);
        read->close();
        auto* box = new QelDbMassElem;
        ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
        const KvDbObjectId boxId = append(db, box);
        ASSERT_EQ(kvdbOpenObject(read, boxId, KvDb::kForRead), Korv::eOk);
        read->refresh();
        read->close();
        ASSERT_EQ(db.saveAs(dir.file("roof.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("roof.dwg").c_str()), Korv::eOk);
    QelDbRoof* roof = reopen<QelDbRoof>(db, handle);
    EXPECT_EQ(roof->mode(), 3) << "the mode is filed";
    EXPECT_EQ(roof->thicknessMode(), 1) << "the thickness-measurement mode is filed";
    roof->close();
}

TEST(QelRoofDependants, RoofSlabEdgeListsAndRotation) {
    KvDbDatabase db;
    auto* rs = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(qelarchtest::rectRing(0, 0, 4, 3)), Korv::eOk);
    ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
    ASSERT_EQ(rs->setThickness(0.3), Korv::eOk);
    ASSERT_EQ(rs->setEdgeOverhangs({0.5}), Korv::eOk);
    KvGeMatrix3d m;
    const double a = M_PI / 6;
    m.setCoordSystem(KvGePoint3d(1, 2, 3), KvGeVector3d(std::cos(a), std::sin(a), 0),
                     KvGeVector3d(-std::sin(a), std::cos(a), 0), KvGeVector3d::kZAxis);
    ASSERT_EQ(rs->setEcs(m), Korv::eOk);
    EXPECT_NEAR(rs->rotation(), a, 1e-12);
    EXPECT_EQ(rs->numEdges(1), 4);
    EXPECT_EQ(rs->numEdges(2), 4);
    EXPECT_EQ(rs->numEdges(3), 0);
    struct Case {
        int list, index, selector;
        Korv::ErrorStatus status;
        KvGePoint3d start, end;
    } cases[] = {
        {1, 0, 1, Korv::eOk, KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)},
        {1, 0, 2, Korv::eOk, KvGePoint3d(0, 0, 0.3), KvGePoint3d(4, 0, 0.3)},
        {2, 0, 1, Korv::eOk, KvGePoint3d(0, -0.5, 0), KvGePoint3d(4, -0.5, 0)}, // the eave
        {2, 1, 1, Korv::eOk, KvGePoint3d(4, -0.5, 0), KvGePoint3d(4, 3, 0)},
        {1, 4, 1, Korv::eInvalidIndex, {}, {}},
        {1, 0, 3, Korv::eBadInput, {}, {}},
        {0, 0, 1, Korv::eBadInput, {}, {}},
    };
    for (const Case& c : cases) {
        KvGePoint3d s, e;
        ASSERT_EQ(rs->getEdgePoints(c.list, c.index, c.selector, s, e), c.status) << c.list << c.index << c.selector;
        if (c.status != Korv::eOk) continue;
        EXPECT_TRUE(s.isEqualTo(c.start)) << c.list << " " << c.index << ": " << s.x << "," << s.y << "," << s.z;
        EXPECT_TRUE(e.isEqualTo(c.end)) << c.list << " " << c.index << ": " << e.x << "," << e.y << "," << e.z;
    }

    // Tilted by 30 degrees about its first edge: the normal is the slab's z axis, and the
    // vertical lift overallThickness(thickness()) / cos(slope()) takes the edge's midpoint at
    // the underside into the upper plane, components included.
    const double tilt = M_PI / 6;
    m.setCoordSystem(KvGePoint3d(1, 2, 3), KvGeVector3d::kXAxis, KvGeVector3d(0, std::cos(tilt), std::sin(tilt)),
                     KvGeVector3d(0, -std::sin(tilt), std::cos(tilt)));
    ASSERT_EQ(rs->setEcs(m), Korv::eOk);
    ASSERT_EQ(rs->setSlabComponents({{L"Boards", 0.1, 0, L""}, {L"Rafters", 0.25, 0, L""}}), Korv::eOk);
    EXPECT_TRUE(rs->normal().isEqualTo(KvGeVector3d(0, -std::sin(tilt), std::cos(tilt))));
    EXPECT_NEAR(rs->slope(), tilt, 1e-12);
    const double whole = rs->overallThickness(rs->thickness());
    EXPECT_NEAR(whole, 0.35, 1e-12) << "the components, not the base thickness";
    KvGePoint3d s, e;
    ASSERT_EQ(rs->getEdgePoints(1, 0, 1, s, e), Korv::eOk);
    KvGePoint3d mid = (s + (e - s) / 2).transformBy(m);
    mid.z += whole / std::cos(rs->slope());
    const KvGePlane top(KvGePoint3d(1, 2, 3) + rs->normal() * whole, rs->normal());
    EXPECT_NEAR(top.distanceTo(mid), 0.0, 1e-12);
    delete rs;
}

TEST(QelRoofDependants, WallCleanupRadiusIsCheckedFiledAndScaled) {
    testkit::TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db;
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.2, 2.5), Korv::eOk);
        EXPECT_DOUBLE_EQ(w->cleanupRadius(), 0.0);
        EXPECT_EQ(w->setCleanupRadius(-0.1), Korv::eBadInput);
        EXPECT_EQ(w->setCleanupRadius(NAN), Korv::eBadInput);
        ASSERT_EQ(w->setCleanupRadius(0.1), Korv::eOk);
        handle = append(db, w).handle();
        ASSERT_EQ(db.saveAs(dir.file("wall.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("wall.dwg").c_str()), Korv::eOk);
    QelDbWall* w = reopen<QelDbWall>(db, handle);
    EXPECT_DOUBLE_EQ(w->cleanupRadius(), 0.1);
    ASSERT_EQ(w->scaleBy(QelScaleInfo(&db, QelUnit::kMeter, QelUnit::kCentimeter)), Korv::eOk);
    EXPECT_NEAR(w->cleanupRadius(), 10.0, 1e-12);
    w->close();
}

TEST(QelRoofDependants, RoofEdgeEditSlopesTheEdgesAndItsFollowersSeeTheCommand) {
    kv::setAbortThrows(true);
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    q.clear();
    TestCommandAnchor::rxInit();
    kvrxBuildClassHierarchy();
    TestCommandAnchor::seen.clear();
    KvDbDatabase& db = *doc->database();
    const KvDbObjectId roofId = append(db, hipRoof());
    auto* anchor = new TestCommandAnchor;
    ASSERT_EQ(anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference), Korv::eOk);
    (void)qelarchtest::anchoredBox(db, anchor);
    const KvDbObjectId wall = qelarchtest::addWall(db, 0, 10, 4, 10, 0.2);

    q.select({roofId, wall});
    q.enter();
    q.type(L"45");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"_QELROOFEDITEDGES"), Korv::eOk);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    for (const QelRoofEdge& e : roof->edges()) EXPECT_NEAR(e.slope, M_PI / 4, 1e-12);
    roof->close();
    ASSERT_EQ(TestCommandAnchor::seen.size(), 1u) << "the roof's follower is placed anew once";
    EXPECT_EQ(TestCommandAnchor::seen[0], L"QELROOFEDITEDGES");

    q.select({roofId});
    q.enter();
    q.type(L"90");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"QELROOFEDITEDGES"), Korv::eOk);
    EXPECT_NE(kv::Transcript::instance().text().find(L"1 roofs could not take that slope."), std::wstring::npos);
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(roof->edges()[0].slope, M_PI / 4, 1e-12) << "a refused roof keeps its edges";
    roof->close();
    q.clear();
    kvDocManagerPtr()->closeAll();
    TestCommandAnchor::rxUninit();
}

TEST(QelRoofDependants, AnchorsSeeTheRunningCommandItsSelectionAndGripDragWhileTransformed) {
    kv::setAbortThrows(true);
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    q.clear();
    TestTransformAnchor::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase& db = *doc->database();
    const KvDbObjectId roofId = append(db, hipRoof());
    struct Case {
        const wchar_t* typed;
        const wchar_t* running;
        std::vector<const wchar_t*> answers; // after the selection ("" = Enter)
        bool grip;
    } cases[] = {
        {L"MOVE", L"MOVE", {L"0,0", L"1,0"}, false},
        {L"_MOVE", L"MOVE", {L"0,0", L"1,0"}, false},
        {L"_COPY", L"COPY", {L"0,0", L"1,0", L""}, false},
        {L"MIRROR", L"MIRROR", {L"0,0", L"0,1", L"Yes"}, false},
        {L"_ROTATE", L"ROTATE", {L"0,0", L"90"}, false},
        {L"SCALE", L"SCALE", {L"0,0", L"2"}, false},
        {L"DROPGEOM", L"DROPGEOM", {L"0,0", L"0,3"}, false},
        {L"_PASTECLIP", L"PASTECLIP", {L"0,0", L"1,0"}, false},
        {L"_-ARRAY", L"-ARRAY", {L"", L"2", L"", L"4"}, false},
        {L"GRIP_MOVE", L"GRIP_MOVE", {L"0,0", L"3,0"}, true},
        {L"_GRIP_ROTATE", L"GRIP_ROTATE", {L"0,0", L"90"}, true},
        {L"GRIP_MIRROR", L"GRIP_MIRROR", {L"0,0", L"0,1"}, true},
    };
    for (const Case& c : cases) {
        auto* anchor = new TestTransformAnchor;
        ASSERT_EQ(anchor->setReferenceId(roofId), Korv::eOk);
        const KvDbObjectId box = qelarchtest::anchoredBox(db, anchor);
        TestTransformAnchor::seen.clear();
        q.select({box});
        q.enter();
        for (const wchar_t* answer : c.answers) {
            if (*answer) q.type(answer);
            else q.enter();
        }
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(c.typed), Korv::eOk) << kv::toUtf8(c.typed);
        ASSERT_FALSE(TestTransformAnchor::seen.empty()) << kv::toUtf8(c.typed);
        for (const TestTransformAnchor::Seen& seen : TestTransformAnchor::seen) {
            EXPECT_EQ(seen.command, c.running) << kv::toUtf8(c.typed);
            EXPECT_EQ(seen.grip, c.grip) << kv::toUtf8(c.typed);
            EXPECT_EQ(seen.selected, 1u) << kv::toUtf8(c.typed);
        }
        std::wstring after;
        EXPECT_NE(kvcore::runningCommandName(after), Korv::eOk) << "no command runs afterwards";
        EXPECT_FALSE(kvcore::isGripDragInProgress());
    }

    // EXPLODE of a block reference places the block's objects by the reference: an anchored
    // one is transformed while the command runs.
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbBlockTableRecord();
    ASSERT_EQ(rec->setName(L"B"), Korv::eOk);
    KvDbObjectId blockId, inBlock;
    ASSERT_EQ(bt->add(blockId, rec), Korv::eOk);
    bt->close();
    auto* anchor = new TestTransformAnchor;
    ASSERT_EQ(anchor->setReferenceId(roofId), Korv::eOk);
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    ASSERT_EQ(rec->appendKvDbEntity(inBlock, box), Korv::eOk);
    ASSERT_EQ(box->setAnchor(anchor), Korv::eOk);
    anchor->close();
    box->close();
    rec->close();
    const KvDbObjectId ref = append(db, new KvDbBlockReference(KvGePoint3d(5, 0, 0), blockId));
    TestTransformAnchor::seen.clear();
    q.select({ref});
    q.enter();
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"_EXPLODE"), Korv::eOk);
    ASSERT_FALSE(TestTransformAnchor::seen.empty());
    EXPECT_EQ(TestTransformAnchor::seen[0].command, L"EXPLODE");
    EXPECT_FALSE(TestTransformAnchor::seen[0].grip);
    EXPECT_EQ(TestTransformAnchor::seen[0].selected, 1u);
    q.clear();
    kvDocManagerPtr()->closeAll();
    TestTransformAnchor::rxUninit();
}

TEST(QelRoofDependants, EdgePiecesInOwnCoordinatesAndTheShedDirection) {
    std::unique_ptr<QelDbRoof> roof(hipRoof());
    KvGeMatrix3d placed;
    placed.setToTranslation(KvGeVector3d(100, 0, 0));
    ASSERT_EQ(roof->setEcs(placed), Korv::eOk);
    std::vector<Volumod::Body> world;
    KvArray<int> indices;
    ASSERT_EQ(roof->getPieceBodies(world, indices), Korv::eOk);
    for (int i = 0; i < indices.length(); ++i) {
        Volumod::Body own;
        ASSERT_TRUE(roof->getEdgePieceBody(indices[i], own));
        EXPECT_NEAR(own.volume(), world[i].volume(), 1e-9);
        EXPECT_NEAR(own.interval().lower().x + 100, world[i].interval().lower().x, 1e-9);
    }
    Volumod::Body none;
    EXPECT_FALSE(roof->getEdgePieceBody(4, none));
    EXPECT_FALSE(roof->getEdgePieceBody(-1, none));

    // A shed: one sloped edge (the north one), the others gables: empty pieces, and the roof
    // rises southwards.
    auto* shed = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (int i = 0; i < 4; ++i) {
        edges[i].slope = M_PI / 6;
        edges[i].gable = i != 2;
    }
    ASSERT_EQ(shed->set({{0, 0}, {8, 0}, {8, 4}, {0, 4}}, edges, 0.0), Korv::eOk);
    std::unique_ptr<QelDbRoof> owned(shed);
    EXPECT_EQ(shed->shapeCode(), 4);
    Volumod::Body gable;
    ASSERT_TRUE(shed->getEdgePieceBody(0, gable));
    EXPECT_TRUE(gable.isNull());
    Volumod::Body sloped;
    ASSERT_TRUE(shed->getEdgePieceBody(2, sloped));
    EXPECT_GT(sloped.volume(), 0.0);
    EXPECT_TRUE(shed->direction().isEqualTo(KvGeVector3d(0, -1, 0)));
}
