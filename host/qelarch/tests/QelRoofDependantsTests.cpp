// What objects that depend on roofs, roof slabs and walls ask of them: the
// roof's mode, pieces, representation name and points, the roof slab's edge
// lists and rotation, the wall's clean-up radius.
#include <cmath>

#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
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
        ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(&db, L"QelDbDispRepRoof"), KvDb::kForRead), Korv::eOk);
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
        ASSERT_EQ(db.saveAs(dir.file("roof.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("roof.dwg").c_str()), Korv::eOk);
    QelDbRoof* roof = reopen<QelDbRoof>(db, handle);
    EXPECT_EQ(roof->mode(), 3) << "the mode is filed";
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
        {2, 0, 1, Korv::eOk, KvGePoint3d(0, -0.5, 0), KvGePoint3d(4, -0.5, 0)},  // the eave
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
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    (void)qelarchtest::appendOpen(db, box);
    ASSERT_EQ(box->setAnchor(anchor), Korv::eOk);
    anchor->close();
    box->close();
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
