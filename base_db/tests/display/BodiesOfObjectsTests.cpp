// Wall areas and heights, bodies of drawing objects, block references and mass
// groups, displayed geometry without the priorities module.
#include <cmath>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "mfcx/CString.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

// A framework object whose representation throws a modeler error while it draws.
class ThrowingGeo : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(ThrowingGeo);
    ThrowingGeo() = default;
};
KV_DEFINE_MEMBERS_CREATABLE(ThrowingGeo, QelDbGeo, 0, 0, 0, nullptr, nullptr)

class ThrowingRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(ThrowingRep);
    void draw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const override {
        throw Volumod::eBooleanFailed;
    }
};
KV_DEFINE_MEMBERS_CREATABLE(ThrowingRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {

struct BodiesOfObjects : DisplayDrawing {
    KvDbObjectId wallWithOpening() {
        QelDbWall* wall = new QelDbWall();
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        KvDbObjectId id = append(wall, false);
        QelDbOpening* op = new QelDbOpening();
        EXPECT_EQ(op->setSize(1.0, 1.2), Korv::eOk);
        append(op, false);
        EXPECT_EQ(op->anchorTo(wall, 2.0, 0.9), Korv::eOk);
        op->close();
        wall->close();
        return id;
    }
    KvDbObjectId massBox(double x, double y, double z, double w, double d, double h, KvDbObjectId block = {}) {
        QelDbMassElem* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(w, d, h), Korv::eOk);
        EXPECT_EQ(m->setLocation(KvGePoint3d(x, y, z)), Korv::eOk);
        return append(m, true, block);
    }
};


TEST_F(BodiesOfObjects, WallWithOpeningSideAreaAndHeight) {
    KvDbObjectId wallId = wallWithOpening();
    Volumod::Body body;
    ASSERT_TRUE(QzDbBodyUtils::getBody(wallId, body, false));
    EXPECT_NEAR(body.volume(), 5 * 0.3 * 2.5 - 1.0 * 1.2 * 0.3, 1e-9);
    EXPECT_NEAR(QzDbBodyUtils::height(body), 2.5, 1e-12);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    double area = -1;
    // The opening makes the body non-convex; each side is 5 x 2.5 less the 1 x 1.2 hole.
    EXPECT_EQ(QzDbBodyUtils::getWallArea(wall, body, area), Korv::eOk);
    EXPECT_NEAR(area, 5 * 2.5 - 1.0 * 1.2, 1e-9);
    // Without the opening: the convex box.
    Volumod::Body gross;
    EXPECT_EQ(wall->grossBodyLocal(gross), Korv::eOk);
    gross.transform(Volumod::Transf3d(wall->getEcs()));
    EXPECT_EQ(QzDbBodyUtils::getWallArea(wall, gross, area), Korv::eOk);
    EXPECT_NEAR(area, 12.5, 1e-9);
    Volumod::Body empty;
    EXPECT_EQ(QzDbBodyUtils::getWallArea(wall, empty, area), Korv::eBadInput);
    EXPECT_EQ(area, 0.0);
    wall->close();
    EXPECT_EQ(QzDbBodyUtils::getWallArea(nullptr, body, area), Korv::eBadInput);
    EXPECT_NEAR(QzDbBodyUtils::height(boxBody(0, 0, 2, 1, 1, 3)), 3.0, 1e-12);
    EXPECT_EQ(QzDbBodyUtils::height(Volumod::Body()), 0.0);
}

TEST_F(BodiesOfObjects, CurvedWallAreaIsItsOuterSide) {
    QelDbWall* wall = new QelDbWall();
    // Half circle of radius 5, width 0.4, height 3.
    EXPECT_EQ(wall->set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.4, 3.0, 1.0), Korv::eOk);
    KvDbObjectId id = append(wall, false);
    Volumod::Body body;
    EXPECT_EQ(wall->bodyWorld(body), Korv::eOk);
    double area = 0;
    EXPECT_EQ(QzDbBodyUtils::getWallArea(wall, body, area), Korv::eOk);
    // 36 facets of the outer radius 5.2 over the half turn (a curved wall's 71 per full turn).
    EXPECT_NEAR(area, 36 * 2 * 5.2 * std::sin(M_PI / 72) * 3.0, 1e-6);
    wall->close();
    (void)id;
}

TEST_F(BodiesOfObjects, BodiesOfObjectsIdentifiersAndEntities) {
    QelDbSlab* slab = new QelDbSlab();
    KvArray<KvGePoint2d> p;
    for (auto q : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)}) p.append(q);
    QelGeProfile outline;
    EXPECT_EQ(outline.appendRing(new QelGeRing(p)), Korv::eOk);
    EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
    EXPECT_EQ(slab->setThickness(0.25), Korv::eOk);
    EXPECT_EQ(slab->setLocation(KvGePoint3d(0, 0, -0.25)), Korv::eOk);
    KvDbObjectId slabId = append(slab);
    Volumod::Body body;
    ASSERT_TRUE(QzDbBodyUtils::getBody(slabId, body, true));
    EXPECT_NEAR(body.volume(), 3.0, 1e-9);
    EXPECT_NEAR(body.interval().upper().z, 0.0, 1e-12);

    // The entity form: a framework object, a transform applied afterwards.
    KvGeMatrix3d up = KvGeMatrix3d::translation(KvGeVector3d(0, 0, 10));
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &slabId, false, false, false, &up, false), Korv::eOk);
    EXPECT_NEAR(body.interval().lower().z, 9.75, 1e-12);

    // An entity without a body: 335; no entity and no id: 15; an id that is no
    // framework object: false with an empty body.
    KvDbObjectId lineId = append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &lineId, false, false, false, nullptr, false), Korv::eDataMissing);
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, nullptr, false, false, false, nullptr, false), Korv::eNothingThere);
    body = boxBody(0, 0, 0, 1, 1, 1);
    EXPECT_FALSE(QzDbBodyUtils::getBody(lineId, body, false));
    EXPECT_TRUE(body.isNull());

    // No current model set (no working drawing): the pointer form leaves the body.
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, slabId, KvDb::kForRead), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    body = boxBody(0, 0, 0, 1, 1, 1);
    EXPECT_FALSE(QzDbBodyUtils::getBody(geo, body, false));
    EXPECT_NEAR(body.volume(), 1.0, 1e-12);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    geo->close();
}

TEST_F(BodiesOfObjects, ModelerErrorsWhileStreamingAreReported) {
    ThrowingGeo::rxInit();
    ThrowingRep::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(ThrowingRep::desc(), ThrowingGeo::desc(), qeldisplay::kModelView);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    KvDbObjectId id = append(new ThrowingGeo());
    Volumod::Body body;
    // The entity form catches the modeler's error and reports an unusable body.
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &id, false, false, false, nullptr, false), Korv::eDataMissing);
    // The pointer form swallows it and reports what was collected (nothing).
    EXPECT_FALSE(QzDbBodyUtils::getBody(id, body, false));
    qeldisplay::unregisterDispRepClass(ThrowingRep::desc());
}

TEST_F(BodiesOfObjects, BlockReferencesUniteNestedEntities) {
    // Inner block: one box 2 x 2 x 2 at the origin.
    KvDbObjectId inner = newBlock(L"INNER");
    massBox(0, 0, 0, 2, 2, 2, inner);
    // Outer block: a box overlapping the first plus the inner block moved by (10, 0, 0).
    KvDbObjectId outer = newBlock(L"OUTER");
    massBox(1, 0, 0, 2, 2, 2, outer);
    massBox(0, 0, 0, 2, 2, 2, outer);
    append(new KvDbBlockReference(KvGePoint3d(10, 0, 0), inner), true, outer);
    KvDbBlockReference* ref = new KvDbBlockReference(KvGePoint3d(0, 0, 5), outer);
    KvDbObjectId refId = append(ref);

    Volumod::Body body;
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &refId, false, false, false, nullptr, false), Korv::eOk);
    // Union of the two overlapping boxes (3 x 2 x 2) and the nested box (2 x 2 x 2).
    EXPECT_NEAR(body.volume(), 12 + 8, 1e-9);
    Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.upper().x, 12.0, 1e-12); // outer x inner: (0,0,5) + (10,0,0)
    EXPECT_NEAR(box.lower().z, 5.0, 1e-12);
    // The block form needs the reference or its identifier.
    Volumod::Body none;
    EXPECT_EQ(QzDbBodyUtils::getBody(none, static_cast<KvDbBlockReference*>(nullptr), nullptr, KvGeMatrix3d(), false,
                                     false, false),
              Korv::eNothingThere);
    // A definition whose last entity has no body: the status of uniting nothing.
    KvDbObjectId mixed = newBlock(L"MIXED");
    massBox(0, 0, 0, 1, 1, 1, mixed);
    append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)), true, mixed);
    KvDbObjectId mixedRef = append(new KvDbBlockReference(KvGePoint3d(0, 0, 0), mixed));
    body.init(true);
    EXPECT_EQ(QzDbBodyUtils::getBody(body, nullptr, &mixedRef, false, false, false, nullptr, false), Korv::eOk);
    EXPECT_NEAR(body.volume(), 1.0, 1e-9);
}

TEST_F(BodiesOfObjects, MassGroupBodies) {
    KvDbObjectId a = massBox(0, 0, 0, 4, 4, 2);
    KvDbObjectId b = massBox(1, 1, 0, 1, 1, 1);
    KvDbObjectId c = massBox(3, 0, 0, 2, 4, 2);
    KvDbObjectId d = massBox(0, 0, 0, 100, 100, 100);
    QelDbMassGroup* g = new QelDbMassGroup();
    EXPECT_EQ(g->addMember(a, QelDbMassGroup::kSubtract),
              Korv::eOk); // the first member starts the body whatever its operation
    EXPECT_EQ(g->addMember(b, QelDbMassGroup::kSubtract), Korv::eOk);
    EXPECT_EQ(g->addMember(c, QelDbMassGroup::kAdd), Korv::eOk);
    EXPECT_EQ(g->addMember(d, QelDbMassGroup::kIntersect), Korv::eOk); // ignored
    KvDbObjectId gId = append(g, false);
    Volumod::Body body;
    QzDbBodyUtils::getBodyFromMassGroup(g, body);
    EXPECT_NEAR(body.volume(), 32 - 1 + 8, 1e-9);
    // Without the areas module no member is marked: the body stays empty.
    body = boxBody(0, 0, 0, 1, 1, 1);
    QzDbBodyUtils::getGRVBody(g, body);
    EXPECT_TRUE(body.isNull());
    g->close();
    (void)gId;
}

TEST_F(BodiesOfObjects, DisplayedGeometryWithoutPrioritiesLeavesBodies) {
    KvDbObjectId wallId = wallWithOpening();
    QelDbGeo* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    QzArray<Volumod::Body*> bodies;
    bodies.Add(new Volumod::Body(boxBody(0, 0, 0, 1, 1, 1)));
    KvArray<int> indices;
    QzDbBodyUtils::updateDisplayedGeometry(wall, bodies, indices, nullptr);
    QzDbBodyUtils::updateDisplayedGeometry(wall, bodies, indices, QzArray<KvRxClass*>(), nullptr, CString(L"x"));
    QzDbBodyUtils::updateDisplayedGeometry(nullptr, bodies, indices, nullptr);
    ASSERT_EQ(bodies.GetSize(), 1);
    EXPECT_NEAR(bodies[0]->volume(), 1.0, 1e-12);
    QzDbBodyUtils::killBodyArray(bodies);
    wall->close();
}

// Bodies are kept between asks while the drawing stays as it is; each change gives the new body,
// whether of the object itself, of an object its body depends on, or made while it is open for write.
TEST_F(BodiesOfObjects, KeptBodiesFollowEveryChangeOfTheDrawing) {
    auto volumeOf = [](const KvDbObjectId& id) {
        Volumod::Body body;
        return QzDbBodyUtils::getBody(id, body, false) ? body.volume() : -1.0;
    };
    const KvDbObjectId boxId = massBox(0, 0, 0, 2, 2, 1);
    EXPECT_NEAR(volumeOf(boxId), 4.0, 1e-9);
    EXPECT_NEAR(volumeOf(boxId), 4.0, 1e-9);
    {
        QelDbMassElem* box = nullptr;
        ASSERT_EQ(kvdbOpenObject(box, boxId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(box->setBox(3, 2, 1), Korv::eOk);
        Volumod::Body body; // open for write: the body of the moment, twice
        ASSERT_TRUE(QzDbBodyUtils::getBody(box, body, false));
        EXPECT_NEAR(body.volume(), 6.0, 1e-9);
        ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
        ASSERT_TRUE(QzDbBodyUtils::getBody(box, body, false));
        EXPECT_NEAR(body.volume(), 1.0, 1e-9);
        box->close();
    }
    EXPECT_NEAR(volumeOf(boxId), 1.0, 1e-9);

    // The opening changes, not the wall: the wall's body is made again.
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 5, 0), KvGePoint3d(5, 5, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = append(wall, false);
    QelDbOpening* opening = new QelDbOpening();
    ASSERT_EQ(opening->setSize(1.0, 1.2), Korv::eOk);
    const KvDbObjectId openingId = append(opening, false);
    ASSERT_EQ(opening->anchorTo(wall, 2.0, 0.9), Korv::eOk);
    opening->close();
    wall->close();
    EXPECT_NEAR(volumeOf(wallId), 5 * 0.3 * 2.5 - 1.0 * 1.2 * 0.3, 1e-9);
    ASSERT_EQ(kvdbOpenObject(opening, openingId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(opening->erase(), Korv::eOk);
    opening->close();
    EXPECT_NEAR(volumeOf(wallId), 5 * 0.3 * 2.5, 1e-9);
}

} // namespace
