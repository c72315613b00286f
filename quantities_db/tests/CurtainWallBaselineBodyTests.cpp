// Body records of curtain walls on a free-curve baseline: a thin strip along the curve
// over the height of the curtain wall's contour; every other assembly keeps the
// adapter's body.
#include <cmath>

#include "TapeFiler.h"
#include "kvge/KvGeTol.h"
#include "RoomCalcTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "volumod/Body.h"

namespace {

constexpr double kHalf = 0.001; // the strip's half width

/// An S of two half circles of radius 1 from (0, 0) over (2, 0) to (4, 0) at the
/// elevation; `doubled` repeats the middle vertex (a segment without length).
KvDbPolyline* sCurve(double elevation, bool doubled = false) {
    auto* p = new KvDbPolyline;
    unsigned int i = 0;
    EXPECT_EQ(p->addVertexAt(i++, KvGePoint2d(0, 0), 1.0), Korv::eOk);
    if (doubled) {
        EXPECT_EQ(p->addVertexAt(i++, KvGePoint2d(2, 0)), Korv::eOk);
    }
    EXPECT_EQ(p->addVertexAt(i++, KvGePoint2d(2, 0), -1.0), Korv::eOk);
    EXPECT_EQ(p->addVertexAt(i++, KvGePoint2d(4, 0)), Korv::eOk);
    p->setElevation(elevation);
    return p;
}

/// The length of the S as the baseline samples it: 2 x 25 chords of a half circle.
double sampledLength() { return 2.0 * 25.0 * 2.0 * std::sin(KvGe::kPi / 50.0); }

} // namespace

struct CurtainWallBaselineTest : RoomCalcTest {
    KvDbObjectId style;
    void SetUp() override {
        RoomCalcTest::SetUp();
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbCurtainWallLayoutStyle::desc(), L"Fassade", style), Korv::eOk);
    }
    /// A styled curtain wall 2.5 high and 0.1 deep on the curve (null: straight 0..4 on y = 10).
    KvDbObjectId curtainWall(const KvDbObjectId& curve) {
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline({0, 10, 0}, {4, 10, 0}), Korv::eOk);
        if (!curve.isNull()) {
            EXPECT_EQ(cw->setBaselineCurve(curve), Korv::eOk);
        }
        EXPECT_EQ(cw->setHeight(2.5), Korv::eOk);
        EXPECT_EQ(cw->setDepth(0.1), Korv::eOk);
        EXPECT_EQ(cw->setStyleId(style), Korv::eOk);
        return add(cw);
    }
    /// The body record of the object, built by a fresh manager.
    RoomCalcManager::JnBodyRecord recordOf(const KvDbObjectId& id) {
        RoomManagerUnderTest manager;
        const QzDbObjectId object(id, KvDbHandle(), QzArray<KvDbHandle>());
        manager.createBoundingBodyRecord(object);
        EXPECT_EQ(manager.bodyMap().count(object), 1u);
        return manager.bodyMap().count(object) != 0 ? manager.bodyMap().at(object) : RoomCalcManager::JnBodyRecord();
    }
    /// The free-curve body of the object, asked directly.
    Volumod::Body baselineBodyOf(const KvDbObjectId& id) {
        RoomManagerUnderTest manager;
        Volumod::Body body;
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, id, KvDb::kForRead), Korv::eOk);
        if (geo == nullptr) return body;
        manager.createCurtainWallBaselineBody(geo, body);
        geo->close();
        return body;
    }
};

TEST_F(CurtainWallBaselineTest, AFreeCurveCurtainWallIsAThinStripAlongItsCurve) {
    const KvDbObjectId cw = curtainWall(add(sCurve(0.5)));
    const RoomCalcManager::JnBodyRecord record = recordOf(cw);
    EXPECT_EQ(record.shapeClass, 3);
    ASSERT_FALSE(record.body.isNull());
    const double expected = sampledLength() * 2.0 * kHalf * 2.5;
    EXPECT_NEAR(record.body.volume(), expected, expected * 0.002) << "0.001 on each side over the full height";
    // The curve's extents grown by the half width (the chords cut inside the arcs by
    // at most 1 - cos(pi / 50) at the turning points), from the curve's plane up.
    const double chordSag = 1.0 - std::cos(KvGe::kPi / 50.0);
    EXPECT_NEAR(record.lowerCorner.x, -kHalf, 1e-4);
    EXPECT_NEAR(record.upperCorner.x, 4.0 + kHalf, 1e-4);
    EXPECT_NEAR(record.lowerCorner.y, -1.0 - kHalf, chordSag + 1e-6);
    EXPECT_NEAR(record.upperCorner.y, 1.0 + kHalf, chordSag + 1e-6);
    EXPECT_NEAR(record.lowerCorner.z, 0.5, 1e-9);
    EXPECT_NEAR(record.upperCorner.z, 3.0, 1e-9);

    // A segment without length (a repeated vertex) adds nothing and loses nothing.
    const RoomCalcManager::JnBodyRecord doubled = recordOf(curtainWall(add(sCurve(0.5, true))));
    EXPECT_NEAR(doubled.body.volume(), record.body.volume(), 1e-12);

    // The drawing saved and reopened: the curtain wall still runs along its curve.
    const KvDbHandle handle = cw.handle();
    saveAndReopen("free-curve.dwg");
    KvDbObjectId reopened;
    ASSERT_EQ(db->getKvDbObjectId(reopened, false, handle), Korv::eOk);
    EXPECT_NEAR(recordOf(reopened).body.volume(), record.body.volume(), 1e-12);
}

// A closed curve: the strip is a frame around a hole (the corners' overlaps counted once).
TEST_F(CurtainWallBaselineTest, AClosedCurveGivesAFrameAroundAHole) {
    auto* rectangle = new KvDbPolyline;
    unsigned int i = 0;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 2), KvGePoint2d(0, 2)})
        ASSERT_EQ(rectangle->addVertexAt(i++, p), Korv::eOk);
    rectangle->setClosed(true);
    const RoomCalcManager::JnBodyRecord record = recordOf(curtainWall(add(rectangle)));
    const double area = 12.0 * 2.0 * kHalf - 4.0 * kHalf * kHalf;
    EXPECT_NEAR(record.body.volume(), area * 2.5, area * 2.5 * 1e-4) << "within the modeler's hole subtraction";
    EXPECT_NEAR(record.lowerCorner.x, -kHalf, 1e-9);
    EXPECT_NEAR(record.upperCorner.y, 2.0 + kHalf, 1e-9);
}

TEST_F(CurtainWallBaselineTest, OtherAssembliesKeepTheAdaptersBody) {
    auto* assembly = new QelDbWindowAssembly;
    ASSERT_EQ(assembly->setBaseline({0, 20, 0}, {2, 20, 0}), Korv::eOk);
    const KvDbObjectId window = add(assembly);
    // A curtain wall whose curve is gone gets no body and no crash.
    const KvDbObjectId curve = add(sCurve(0.0));
    const KvDbObjectId orphan = curtainWall(curve);
    {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, curve, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
    auto* arc = new QelDbCurtainWallLayout;
    ASSERT_EQ(arc->setBaseline({0, 30, 0}, {4, 30, 0}, 0.3), Korv::eOk);
    ASSERT_EQ(arc->setDepth(0.1), Korv::eOk);
    ASSERT_EQ(arc->setStyleId(style), Korv::eOk);
    const KvDbObjectId arcWall = add(arc);
    struct Case {
        const char* name;
        KvDbObjectId id;
        int shapeClass;
        double volume; // of the record's body; < 0: not empty, any volume
    } cases[] = {
        {"straight curtain wall", curtainWall(KvDbObjectId()), 1, 4.0 * 0.1 * 2.5},
        {"arc curtain wall", arcWall, 2, -1.0},
        {"window assembly", window, 0, -1.0},
        {"curtain wall whose curve was erased", orphan, 3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomCalcManager::JnBodyRecord record = recordOf(c.id);
        EXPECT_EQ(record.shapeClass, c.shapeClass);
        if (c.volume < 0.0) {
            EXPECT_FALSE(record.body.isNull());
        } else if (c.volume == 0.0) {
            EXPECT_TRUE(record.body.isNull());
        } else {
            EXPECT_NEAR(record.body.volume(), c.volume, 1e-9);
        }
        EXPECT_TRUE(baselineBodyOf(c.id).isNull()) << "no free curve, no strip";
    }
}

// A curtain wall filed before free curves (without the curve) reads back on its chord.
TEST_F(CurtainWallBaselineTest, ACurtainWallFiledWithoutACurveReadsBackOnItsChord) {
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, curtainWall(add(sCurve(0.0))), KvDb::kForRead), Korv::eOk);
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(cw->dwgOutFields(&tape), Korv::eOk);
    cw->close();
    // The older form: version word 2 before height and chord, no curve, frame layout and
    // cells at the end.
    for (int count = 0; count < 2; ++count) {
        ASSERT_EQ(tape.tape.back().type(), typeid(Korv::Int32));
        tape.tape.pop_back();
    }
    ASSERT_EQ(tape.tape.back().type(), typeid(KvDbSoftPointerId));
    tape.tape.pop_back();
    bool found = false;
    for (size_t i = 0; i + 2 < tape.tape.size() && !found; ++i) {
        if (tape.tape[i].type() != typeid(Korv::Int16) || tape.tape[i + 1].type() != typeid(double) ||
            std::any_cast<double>(tape.tape[i + 1]) != 2.5 || std::any_cast<double>(tape.tape[i + 2]) != 4.0)
            continue;
        ASSERT_EQ(std::any_cast<Korv::Int16>(tape.tape[i]), 5);
        tape.tape[i] = Korv::Int16(2);
        found = true;
    }
    ASSERT_TRUE(found);
    QelDbCurtainWallLayout back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty());
    EXPECT_EQ(back.baselineType(), 0);
    EXPECT_EQ(back.height(), 2.5);
    EXPECT_TRUE(back.endPoint().isEqualTo(KvGePoint3d(4, 0, 0)));
}

// A curtain wall filed before edges and cell sides could be arcs (version 4) reads its
// frame layout and cells with straight edges and sides.
TEST_F(CurtainWallBaselineTest, AFrameLayoutFiledBeforeArcsReadsStraight) {
    const KvDbObjectId id = curtainWall(KvDbObjectId());
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(cw->setFrameEdges({{{0, 0}, {4, 0}, 1, false}}), Korv::eOk);
    QelGridCell cell;
    cell.upper = KvGePoint2d(4, 2.5);
    cell.panel = true;
    ASSERT_EQ(cw->setCells({cell}), Korv::eOk);
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(cw->dwgOutFields(&tape), Korv::eOk);
    cw->close();
    // The tape ends with the edge (..., its element definition, exclusion, bulge) and the
    // cell (in grid, panel, bounds, infill, outline count 0, side bulge count 0).
    ASSERT_EQ(tape.tape.back().type(), typeid(Korv::Int32));
    tape.tape.pop_back();
    const size_t edgeBulge = tape.tape.size() - 10;
    ASSERT_EQ(tape.tape[edgeBulge].type(), typeid(double));
    ASSERT_EQ(tape.tape[edgeBulge - 1].type(), typeid(bool));
    tape.tape.erase(tape.tape.begin() + static_cast<long>(edgeBulge));
    bool found = false;
    for (size_t i = 0; i + 1 < tape.tape.size() && !found; ++i) {
        if (tape.tape[i].type() != typeid(Korv::Int16) || tape.tape[i + 1].type() != typeid(double) ||
            std::any_cast<double>(tape.tape[i + 1]) != 2.5)
            continue;
        ASSERT_EQ(std::any_cast<Korv::Int16>(tape.tape[i]), 5);
        tape.tape[i] = Korv::Int16(4);
        found = true;
    }
    ASSERT_TRUE(found);
    QelDbCurtainWallLayout back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty());
    ASSERT_EQ(back.frameEdges().size(), 1u);
    EXPECT_EQ(back.frameEdges()[0].elementDef, 1);
    EXPECT_EQ(back.frameEdges()[0].bulge, 0.0);
    ASSERT_EQ(back.cells().size(), 1u);
    EXPECT_TRUE(back.cells()[0].panel);
    EXPECT_TRUE(back.cells()[0].outlineBulges.empty());
    EXPECT_EQ(back.cells()[0].upper, KvGePoint2d(4, 2.5));
}

// A referenced curtain wall is measured on a copy whose curve stays in the reference's
// drawing: the strip is placed with the reference.
TEST_F(CurtainWallBaselineTest, AReferencedFreeCurveCurtainWallIsPlacedWithTheReference) {
    KvDbHandle handle;
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        KvDbObjectId partStyle;
        ASSERT_EQ(QelDbStyle::create(&part, QelDbCurtainWallLayoutStyle::desc(), L"Fassade", partStyle), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId curve, wall;
        KvDbPolyline* s = sCurve(0.0);
        ASSERT_EQ(ms->appendKvDbEntity(curve, s), Korv::eOk);
        s->close();
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaselineCurve(curve), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.5), Korv::eOk);
        ASSERT_EQ(cw->setStyleId(partStyle), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(wall, cw), Korv::eOk);
        cw->close();
        ms->close();
        handle = wall.handle();
        ASSERT_EQ(part.saveAs(file("facade.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("facade.dwg").c_str(), L"FACADE", block), Korv::eOk);
    const KvDbObjectId insert = add(new KvDbBlockReference({20, 10, 0}, block));
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* definition = nullptr;
    ASSERT_EQ(kvdbOpenObject(definition, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* facade = definition->xrefDatabase();
    definition->close();
    ASSERT_NE(facade, nullptr);
    KvDbObjectId wall;
    ASSERT_EQ(facade->getKvDbObjectId(wall, false, handle), Korv::eOk);

    RoomManagerUnderTest manager;
    const QzDbObjectId id(wall, insert.handle(), QzArray<KvDbHandle>());
    manager.createBoundingBodyRecord(id);
    ASSERT_EQ(manager.bodyMap().count(id), 1u);
    const RoomCalcManager::JnBodyRecord& record = manager.bodyMap().at(id);
    EXPECT_EQ(record.shapeClass, 3);
    EXPECT_NEAR(record.body.volume(), sampledLength() * 2.0 * kHalf * 2.5, 1e-4);
    EXPECT_NEAR(record.lowerCorner.x, 20.0 - kHalf, 1e-4);
    EXPECT_NEAR(record.upperCorner.x, 24.0 + kHalf, 1e-4);
    EXPECT_NEAR(record.lowerCorner.z, 0.0, 1e-9);
}
