// The graphics stream's vertex-buffer shells and meshes, its colour stacks and
// drawing mode; a corner window's angle; objects anchored to an element and an
// object's own axes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "QelArchTestSupport.h"
#include "kvbase/strings.h"
#include "kvdb/KvCmColor.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "kvdb/KvDbEntity.h"
#include "volumod/Body.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qelarch/QelArchDispReps.h"
#include "kvrx/KvRxDictionary.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

// Records the faces the base hands on from world shells.
class FaceRecorder : public QelStreamKorv {
public:
    using QelStreamKorv::streamWcs;
    void streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int) override {
        faces.push_back(faceList.length());
        for (int i = 0; i < points.length(); ++i) pts.push_back(points[i]);
    }
    std::vector<int> faces; // face-list sizes of the faces handed on
    std::vector<KvGePoint3d> pts;
};

TEST(QelStreamShells, ObjectShellsMeshesAndBadFaceListsReachTheWorldFaces) {
    FaceRecorder s;
    KvGeMatrix3d shift;
    shift.setToTranslation(KvGeVector3d(10, 0, 0));
    s.pushTransform(shift);
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(1, 0, 0));
    pts.append(KvGePoint3d(1, 1, 0));
    KvArray<int> list;
    for (int v : {3, 0, 1, 2}) list.append(v);
    s.streamShell(pts, list);
    ASSERT_EQ(s.faces, std::vector<int>({4}));
    EXPECT_DOUBLE_EQ(s.pts[1].x, 11.0); // transformed before the world shell
    s.popTransform();

    // A 3 x 2 mesh has two cells; a single row or column has none.
    s.faces.clear();
    const KvGePoint3d grid[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
    s.streamMeshWcs(3, 2, grid);
    EXPECT_EQ(s.faces.size(), 2u);
    s.faces.clear();
    s.streamMeshWcs(1, 6, grid);
    s.streamMeshWcs(6, 1, grid);
    s.streamMeshWcs(0, 0, grid);
    EXPECT_TRUE(s.faces.empty());

    // A face list that runs past its size or names a missing vertex ends there.
    const int tooShort[] = {3, 0, 1};
    const int badIndex[] = {3, 0, 1, 7};
    const int holeAfterOuter[] = {3, 0, 1, 2, -3, 3, 4, 5};
    s.streamShellWcs(6, grid, 3, tooShort);
    s.streamShellWcs(6, grid, 4, badIndex);
    EXPECT_TRUE(s.faces.empty());
    s.streamShellWcs(6, grid, 8, holeAfterOuter);
    EXPECT_EQ(s.faces, std::vector<int>({8})); // outer ring and its hole together
}

TEST(QelStreamShells, ColourStacksDrawingModeAndEntityProperties) {
    KvDbDatabase db(true, true);
    QelStreamKorv s;
    EXPECT_TRUE(QelStreamKorv::isForegroundColor(s.currentCmColor())); // by layer 0: colour 7
    s.pushColor(3);
    EXPECT_EQ(s.currentCmColor().colorIndex(), 3);
    s.pushTrueColor(0x102030);
    KvCmColor c = s.currentCmColor();
    EXPECT_FALSE(c.isByACI());
    EXPECT_EQ(c.red(), 0x10);
    EXPECT_EQ(c.blue(), 0x30);
    s.pushColor(5); // a later index hides the true colour
    EXPECT_EQ(s.currentCmColor().colorIndex(), 5);
    s.popColor();
    s.popTrueColor();
    EXPECT_EQ(s.currentCmColor().colorIndex(), 3);
    s.popColor();

    QelStreamColorToPropsMap map;
    QelStreamEntProps props;
    props.colorIndex = 1;
    map.set(42, props);
    QelStreamEntProps got;
    EXPECT_FALSE(map.lookup(41, got));
    ASSERT_TRUE(map.lookup(42, got));
    s.pushEntityProps(got);
    EXPECT_EQ(s.currentColor(), 1);
    EXPECT_TRUE(s.currentLayer().isNull()); // a null layer is not pushed
    s.popEntityProps();
    EXPECT_EQ(s.currentColor(), 256);

    EXPECT_EQ(s.currentDrawingMode(), 0);
    s.pushDrawingMode(1);
    EXPECT_EQ(s.currentDrawingMode(), 1);
    s.popDrawingMode();
    EXPECT_EQ(s.stackDepth(), 0);
    EXPECT_EQ(s.faceColorMode(), 0);
    EXPECT_EQ(s.edgeColorMode(), 0);
}

TEST(QelCornerWindowAngle, LegsFollowTheWallsAndTheirFlips) {
    KvDbDatabase db(true, true);
    const KvDbObjectId a = qelarchtest::addWall(db, 0, 0, 5, 0, 0.3);
    const KvDbObjectId b = qelarchtest::addWall(db, 5, 0, 5, 4, 0.3);
    const KvDbObjectId c = qelarchtest::addWall(db, 5, 0, 9, 4, 0.3); // 45 degrees
    struct Case {
        KvDbObjectId connected;
        bool flipCurrent, flipConnected;
        double angle;
    } cases[] = {{b, true, false, M_PI / 2},
                 {b, false, false, M_PI / 2},
                 {c, true, false, 3 * M_PI / 4},
                 {c, false, false, M_PI / 4}};
    for (const Case& k : cases) {
        QelDbWindow w;
        double angle = -1;
        EXPECT_EQ(w.getCornerAngle(angle), Korv::eBadInput);
        QelCornerWindowRecord r;
        r.currentWallId = a;
        r.connectedWallId = k.connected;
        r.currentWallFlipped = k.flipCurrent;
        r.connectedWallFlipped = k.flipConnected;
        r.currentLegLength = r.connectedLegLength = 1;
        ASSERT_EQ(w.setCornerRecord(r), Korv::eOk);
        ASSERT_EQ(w.getCornerAngle(angle), Korv::eOk);
        EXPECT_NEAR(angle, k.angle, 1e-9);
    }
}

TEST(QelGeoAttached, ObjectsAnchoredToAnElementAndOwnAxes) {
    KvDbDatabase db(true, true);
    const KvDbObjectId wall = qelarchtest::addWall(db, 0, 0, 5, 0, 0.3);
    const KvDbObjectId other = qelarchtest::addWall(db, 0, 3, 5, 3, 0.3);
    std::vector<KvDbObjectId> windows;
    for (KvDbObjectId holder : {wall, other, wall}) {
        auto* w = new QelDbWindow;
        const KvDbObjectId id = qelarchtest::appendOpen(db, w);
        auto* anchor = new QelDbAnchorOpeningToWall;
        anchor->setWallId(holder);
        ASSERT_EQ(w->setAnchor(anchor), Korv::eOk);
        anchor->close();
        w->close();
        windows.push_back(id);
    }
    QelDbWall* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, wall, KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray attached;
    EXPECT_EQ(open->getAttachedObjects(attached), Korv::eOk);
    open->close();
    ASSERT_EQ(attached.length(), 2);
    EXPECT_EQ(attached[0], windows[0]);
    EXPECT_EQ(attached[1], windows[2]);

    QelDbWindow loose; // outside a drawing: nothing attached
    KvDbObjectIdArray none;
    EXPECT_EQ(loose.getAttachedObjects(none), Korv::eOk);
    EXPECT_EQ(none.length(), 0);
    KvGeMatrix3d ecs;
    ecs.setToRotation(M_PI / 2, KvGeVector3d(0, 0, 1));
    ecs(0, 3) = 7;
    ASSERT_EQ(loose.setEcs(ecs * KvGeMatrix3d::scaling(2.0)), Korv::eOk);
    KvGeVector3d x, y, z;
    loose.getAxes(x, y, z);
    EXPECT_NEAR(x.y, 1.0, 1e-12); // unit length although the matrix scales
    EXPECT_NEAR(y.x, -1.0, 1e-12);
    EXPECT_NEAR(z.z, 1.0, 1e-12);
}

} // namespace

namespace {

TEST(QelStreamShells, APictureOfOneObjectShowsAnObjectWithoutRepresentationByItsSolid) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    auto* opening = new QelDbOpening();
    ASSERT_EQ(opening->setSize(0.9, 2.1), Korv::eOk);
    const KvDbObjectId id = qelarchtest::append(db, opening);
    // A 3D view: the set has no representation of plain openings.
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, -1, 1));
    QelDbOpening* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, id, KvDb::kForRead), Korv::eOk);
    QelStreamCollectBodies plain, picture;
    plain.stream(open);
    picture.pushDrawingMode(1);
    picture.stream(open);
    picture.popDrawingMode();
    open->close();
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
    EXPECT_TRUE(plain.bodies().empty());
    ASSERT_EQ(picture.bodies().size(), 1u);
    EXPECT_NEAR(picture.bodies()[0].interval().upper().z, 2.1, 1e-9);
    EXPECT_EQ(picture.stackDepth(), 0);
}

} // namespace

namespace {
// Notes the colour modes and the map's entry for uncoloured faces when a body arrives.
class ModeNotingStream : public QelStreamKorv {
public:
    void streamWcs(const Volumod::Body&, QelStreamColorToPropsMap* map) override {
        ++bodies;
        faceMode = faceColorMode();
        edgeMode = edgeColorMode();
        mapped = map != nullptr && map->lookup(Volumod::kNoColor, props);
    }
    int bodies = 0, faceMode = -1, edgeMode = -1;
    bool mapped = false;
    QelStreamEntProps props;
};
} // namespace

TEST(QelStreamShells, AModelRepresentationColoursFacesThroughTheMapAndRestoresTheModes) {
    KvDbDatabase db(true, true);
    const KvDbObjectId wall = qelarchtest::addWall(db, 0, 0, 5, 0, 0.3);
    KvDbEntity* entity = nullptr;
    ASSERT_EQ(kvdbOpenObject(entity, wall, KvDb::kForRead), Korv::eOk);
    QelDbDispProps props;
    (void)props.appendComponent(new QelDispCompEnt(L"Body", 3));
    ModeNotingStream stream;
    stream.setFaceColorMode(1);
    stream.setEdgeColorMode(2);
    QelDbDispRepWallModel().draw(entity, &stream, &props);
    entity->close();
    ASSERT_EQ(stream.bodies, 1);
    EXPECT_EQ(stream.faceMode, 3);
    EXPECT_EQ(stream.edgeMode, 0);
    ASSERT_TRUE(stream.mapped);
    EXPECT_EQ(stream.props.colorIndex, 3);
    EXPECT_EQ(stream.faceColorMode(), 1);
    EXPECT_EQ(stream.edgeColorMode(), 2);
    EXPECT_EQ(stream.stackDepth(), 0);
}

namespace {
// Notes the elevation of every profile handed on and counts the bodies.
class ProfileNotingStream : public QelStreamKorv {
public:
    void streamProfile(const QelGeProfile& profile, double elevation) override {
        elevations.push_back(elevation);
        areas.push_back(profile.area());
    }
    void streamWcs(const Volumod::Body&, QelStreamColorToPropsMap*) override { ++bodies; }
    std::vector<double> elevations, areas;
    int bodies = 0;
};
} // namespace

// A member draws its body through the model representation and its cut through the plan one:
// at its own cut-plane elevation above its base, or at the configuration's cut plane.
TEST(QelStreamShells, MembersDrawTheirBodyInModelAndTheirCutInPlan) {
    KvDbDatabase db(true, true);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(2, 3, 0.5), KvGePoint3d(2, 3, 3.5), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.2), Korv::eOk);
    const KvDbObjectId id = qelarchtest::append(db, column);
    KvDbEntity* member = nullptr;
    ASSERT_EQ(kvdbOpenObject(member, id, KvDb::kForRead), Korv::eOk);
    QelsDbDispPropsMember modelProps;
    ASSERT_EQ(QelsDbDispRepMemberModel().setOverriddenDispPropsDefaults(&modelProps), Korv::eOk);
    ProfileNotingStream model;
    QelsDbDispRepMemberModel().draw(member, &model, &modelProps);
    EXPECT_EQ(model.bodies, 1);
    EXPECT_TRUE(model.elevations.empty());

    const double configured = QelDispRepManager::cutPlaneHeight(&db);
    struct Case {
        const char* name;
        Korv::Int32 flags;
        double elevation, drawnAt;
    } cases[] = {{"own elevation", 0, 1.4, 0.5 + 1.4},
                 {"the configuration's cut plane", QelsDbDispPropsMemberPlan::kConfigCutPlane, 1.4, 0.5 + configured}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelsDbDispPropsMemberPlan props;
        ASSERT_EQ(QelsDbDispRepMemberPlan().setOverriddenDispPropsDefaults(&props), Korv::eOk);
        ASSERT_EQ(props.setFlags(c.flags), Korv::eOk);
        ASSERT_EQ(props.setCutPlaneElevation(c.elevation), Korv::eOk);
        // The design representation draws as the plan one.
        const QelsDbDispRepMemberPlan plainRep;
        const QelsDbDispRepMemberPlanDesign designRep;
        const QelsDbDispRepMemberPlan* reps[] = {&plainRep, &designRep};
        for (const QelsDbDispRepMemberPlan* rep : reps) {
            SCOPED_TRACE(kv::toUtf8(rep->isA()->name()));
            ProfileNotingStream plan;
            rep->draw(member, &plan, &props);
            ASSERT_EQ(plan.elevations.size(), 1u);
            EXPECT_NEAR(plan.elevations[0], c.drawnAt, 1e-9);
            EXPECT_NEAR(std::fabs(plan.areas[0]), 0.06, 1e-9);
            EXPECT_EQ(plan.bodies, 0);
        }
    }
    ProfileNotingStream designModel;
    QelsDbDispRepMemberModelDesign().draw(member, &designModel, &modelProps);
    EXPECT_EQ(designModel.bodies, 1) << "the model design representation draws the body";
    member->close();

    // Both are in the default sets of a new drawing; the plan sketch and the cross-section are not.
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    auto repIn = [&](const KvGeVector3d& view) {
        KvDbObjectPointer<QelDbDispRepSet> set(QelDispRepManager::displaySetFor(&db, view), KvDb::kForRead);
        KvDbObjectPointer<QelDbDispRep> rep(set->dispRepFor(QelsDbMember::desc()), KvDb::kForRead);
        return rep.object() != nullptr ? rep->isA() : nullptr;
    };
    EXPECT_EQ(repIn(KvGeVector3d(0, 0, 1)), QelsDbDispRepMemberPlan::desc());
    EXPECT_EQ(repIn(KvGeVector3d(-1, -1, 1).normal()), QelsDbDispRepMemberModel::desc());
    EXPECT_FALSE(QelDispRepManager::getDispRep(&db, QelsDbDispRepMemberPlanSketch::desc()).isNull())
        << "held by the drawing for a choice";
    // The design ones too, found by name in the class dictionary, with properties of their kind.
    for (const wchar_t* name : {L"QelsDbDispRepMemberPlanDesign", L"QelsDbDispRepMemberModelDesign"}) {
        SCOPED_TRACE(kv::toUtf8(name));
        const auto* cls = dynamic_cast<const KvRxClass*>(kvrxClassDictionary()->at(name));
        ASSERT_NE(cls, nullptr);
        KvDbObjectPointer<QelDbDispRep> rep(QelDispRepManager::getDispRep(&db, cls), KvDb::kForRead);
        ASSERT_NE(rep.object(), nullptr) << "held by the drawing for a choice";
        EXPECT_EQ(rep->isA(), cls);
        std::unique_ptr<QelDbDispProps> props(rep->createDefaultDispProps());
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->isA(), rep->isA()->myParent() == QelsDbDispRepMemberPlan::desc()
                                    ? QelsDbDispPropsMemberPlan::desc()
                                    : QelsDbDispPropsMember::desc());
    }
}

namespace {
// Records the hatch patterns the base hands on and the material in force meanwhile.
class StreamMaterialHatchRecorder : public QelStreamKorv {
public:
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t* pattern, double scale,
                        double) override {
        hatches.emplace_back(pattern, scale);
        materials.push_back(currentMaterial());
    }
    std::vector<std::pair<std::wstring, double>> hatches;
    std::vector<KvDbObjectId> materials;
};
} // namespace

// Pushed materials answer their display properties; a by-material hatch takes the material's
// hatch where it has one and the given one otherwise, with the material in force meanwhile.
TEST(QelStreamMaterials, PushedMaterialsAnswerTheirPropertiesAndHatchByMaterial) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    auto* props = new QelDbDispPropsMaterial;
    auto* hatch = new QelDispCompHatch(L"Plan Hatch");
    ASSERT_EQ(hatch->setPatternName(L"ANSI31"), Korv::eOk);
    ASSERT_EQ(props->appendComponent(hatch), Korv::eOk);
    KvDbObjectId propsId, brick, bare;
    ASSERT_EQ(db.addKvDbObject(propsId, props), Korv::eOk);
    props->close();
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Brick", L"", brick), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Bare", L"", bare), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMaterialDef> definition(brick, KvDb::kForWrite);
        ASSERT_EQ(definition.openStatus(), Korv::eOk);
        ASSERT_EQ(definition->setDispPropsId(propsId), Korv::eOk);
    }
    StreamMaterialHatchRecorder stream;
    EXPECT_TRUE(stream.materialDisplayProps().isNull()) << "no material pushed";
    stream.pushMaterial(bare);
    stream.pushMaterial(brick);
    EXPECT_EQ(stream.materialDisplayProps(), propsId);
    stream.popMaterials(1);
    EXPECT_TRUE(stream.materialDisplayProps().isNull()) << "a material without display properties";
    stream.popMaterials(5);
    EXPECT_EQ(stream.stackDepth(), 0) << "popping more than pushed pops what there is";

    // An entity pushed as the material owner stands for its own material.
    const KvDbObjectId owner = addWall(db, 0, 0, 4, 0, 0.3), plain = addWall(db, 0, 1, 4, 1, 0.3);
    {
        KvDbObjectPointer<QelDbWall> wall(owner, KvDb::kForWrite);
        ASSERT_EQ(wall.openStatus(), Korv::eOk);
        ASSERT_EQ(wall->setMaterial(brick), Korv::eOk);
    }
    const struct {
        KvDbObjectId pushed;
        KvDbObjectId expected;
        const char* what;
    } owners[] = {{owner, propsId, "an owner of a material with display properties"},
                  {plain, KvDbObjectId(), "an owner without a material"}};
    for (const auto& c : owners) {
        stream.pushMaterial(c.pushed);
        EXPECT_EQ(stream.materialDisplayProps(), c.expected) << c.what;
        stream.popMaterials(1);
    }

    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 1), KvGePoint2d(0, 1)})
        corners.append(p);
    QelGeProfile square;
    ASSERT_EQ(square.appendRing(QelGeRing(corners)), Korv::eOk);
    stream.streamHatchByMaterial(square, brick, L"SOLID", 2.0, 0.0);
    stream.streamHatchByMaterial(square, bare, L"SOLID", 2.0, 0.0);
    ASSERT_EQ(stream.hatches.size(), 2u);
    EXPECT_EQ(stream.hatches[0].first, L"ANSI31");
    EXPECT_EQ(stream.hatches[1].first, L"SOLID") << "the component's hatch where the material has none";
    EXPECT_EQ(stream.hatches[1].second, 2.0);
    EXPECT_EQ(stream.materials[0], brick);
    EXPECT_EQ(stream.stackDepth(), 0);
}

// A representation's component begun with a material draws in that material until it ends.
TEST(QelStreamMaterials, AComponentBegunWithAMaterialDrawsInItUntilItEnds) {
    KvDbDatabase db(true, true);
    KvDbObjectId brick;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Brick", L"", brick), Korv::eOk);
    QelDbDispRepWallPlan rep;
    QelDispCompEnt component(L"Body", 1);
    QelStreamKorv stream;
    ASSERT_TRUE(rep.beginComponent(&stream, &component, brick, 3));
    EXPECT_EQ(stream.currentComponentMaterial(), brick);
    EXPECT_EQ(stream.currentDispComp(), &component);
    rep.endComponent(&stream, &component, brick, 3);
    EXPECT_TRUE(stream.currentComponentMaterial().isNull());
    EXPECT_EQ(stream.stackDepth(), 0);
}
