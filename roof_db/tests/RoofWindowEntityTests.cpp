// The roof window itself and its value record: the record's masks, the coordinate system the host
// window stands in, filing across class versions, the prototype windows, transformations and the
// bodies it cuts out of its roof. Millimetre drawings: a host roof at 45 degrees rising along +y,
// 200 thick; a rectangular window style with frame depth 100.
#include <any>
#include <cmath>
#include <functional>

#include "RoofTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbXref.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "testkit/RecordingStream.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfile.h"

namespace rwentity {

const double kHalfRoot = std::sqrt(0.5);
constexpr double kRoofSlope = 0.78539816339744831; // 45 degrees
constexpr double kWidth = 780.0, kHeight = 1400.0;

// The window's axes on the roof: x along the eave, z up the slope, y into the roof.
const KvGeVector3d kX(1, 0, 0), kZ(0, kHalfRoot, kHalfRoot), kY(0, kHalfRoot, -kHalfRoot);
const KvGePoint3d kAt(2000, 1000, 3500);

struct Axes {
    KvGePoint3d o;
    KvGeVector3d x, y, z;
};
Axes axesOf(const KvGeMatrix3d& m) {
    Axes a;
    m.getCoordSystem(a.o, a.x, a.y, a.z);
    return a;
}

void expectNear(const KvGePoint3d& p, const KvGePoint3d& q, double tol = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

} // namespace rwentity
using namespace rwentity;

struct RoofWindowEntityTest : RoofTest {
    KvDbObjectId styleId, roofId;

    void SetUp() override {
        RoofTest::SetUp();
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Roof", styleId), Korv::eOk);
        QelDbWindowStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(style->setFrameDepth(100.0), Korv::eOk);
        EXPECT_EQ(style->setShapeType(QelOpenShape::kRectangular), Korv::eOk);
        style->close();
    }
    // A 10 x 5 m roof whose south edge slopes at 45 degrees (the others are gables), 200 thick.
    KvDbObjectId addRoof() {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        edges[0].slope = kRoofSlope;
        for (int i = 1; i < 4; ++i) edges[i].gable = true;
        EXPECT_EQ(roof->set({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}, edges, 2500.0), Korv::eOk);
        EXPECT_EQ(roof->setThickness(200.0), Korv::eOk);
        return roofId = add(roof);
    }
    // A roof window at kAt with the roof's axes (or those given), tied to `master` (none: free).
    KvDbObjectId addWindow(const KvDbObjectId& master, short justify = 0, bool fromParapet = true, short uppSide = 0,
                           const KvGeVector3d& z = kZ) {
        auto* window = new ZevaDbRoofWindow;
        KvGeMatrix3d m;
        m.setCoordSystem(kAt, kX, z.crossProduct(kX), z);
        EXPECT_EQ(window->setEcs(m), Korv::eOk);
        EXPECT_EQ(window->setStyleId(styleId), Korv::eOk);
        EXPECT_EQ(window->setWidth(kWidth), Korv::eOk);
        EXPECT_EQ(window->setHeight(kHeight), Korv::eOk);
        window->setJustify(justify);
        window->setFromParapet(fromParapet);
        window->setOpUppSide(uppSide);
        const KvDbObjectId id = add(window);
        if (master.isNull()) return id;
        EXPECT_EQ(kvdbOpenObject(window, id, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new QelDbAnchorToRef;
        EXPECT_EQ(anchor->setReferenceId(master, QelDbAnchorToRef::kFollowReference), Korv::eOk);
        EXPECT_EQ(window->setAnchor(anchor), Korv::eOk);
        anchor->close();
        window->close();
        return id;
    }
    Axes updatedEcs(const KvDbObjectId& id) {
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
        KvGeMatrix3d m;
        if (window != nullptr) {
            window->getUpdatedEcs(m);
            window->close();
        }
        return axesOf(m);
    }
    KvGePoint3d locationOf(const KvDbObjectId& id) {
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
        const KvGePoint3d at = window != nullptr ? window->location() : KvGePoint3d();
        if (window != nullptr) window->close();
        return at;
    }
    int anonymousBlocks() {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        int n = 0;
        KvDbSymbolTableIterator* it = nullptr;
        EXPECT_EQ(table->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            EXPECT_EQ(it->getRecordId(id), Korv::eOk);
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
            n += block->isAnonymous() ? 1 : 0;
            block->close();
        }
        delete it;
        table->close();
        return n;
    }
};

TEST_F(RoofWindowEntityTest, RecordSettersRaiseTheirBitsAndCompareMarksOnlyComparedFields) {
    JnDbRoofWindowData d;
    EXPECT_TRUE(d.fromParapet());
    d.setJustify(1);
    EXPECT_EQ(d.state(), 0x60u);
    d.resetModifiedFlag();
    d.setFree(true);
    EXPECT_EQ(d.state(), 0x600u) << "a free window is placed by its parapet";
    d.resetModifiedFlag();
    d.setFree(false);
    EXPECT_EQ(d.state(), 0x400u);
    d.resetModifiedFlag();
    d.setOpUppSide(2);
    EXPECT_EQ(d.state(), 0x1020u);

    struct Case {
        const char* what;
        std::function<void(JnDbRoofWindowData&)> change;
        uint64_t bits;
    };
    const Case cases[] = {
        {"nothing", [](JnDbRoofWindowData&) {}, 0},
        {"width within 1e-5", [](JnDbRoofWindowData& r) { r.setWidth(r.width() + 0.00001); }, 0},
        {"width beyond 1e-5", [](JnDbRoofWindowData& r) { r.setWidth(r.width() + 0.00002); }, 0x8},
        {"position", [](JnDbRoofWindowData& r) { r.setPosition(KvGePoint2d(5, 5)); }, 0},
        {"master roof", [&](JnDbRoofWindowData& r) { r.setMasterRoofId(styleId); }, 0},
        {"description", [](JnDbRoofWindowData& r) { r.setDescription(L"b"); }, 0x2},
        {"head and lower side",
         [](JnDbRoofWindowData& r) {
             r.setHeadDist(1.0);
             r.setOpLowSide(1);
         },
         0x2100},
        {"rise and drawn size",
         [](JnDbRoofWindowData& r) {
             r.setRise(0.3);
             r.setUseDrawnSize(true);
         },
         0x4800},
    };
    JnDbRoofWindowData base;
    base.setWidth(0.78);
    base.setDescription(L"a");
    for (const Case& c : cases) {
        JnDbRoofWindowData other = base;
        c.change(other);
        JnDbRoofWindowData mine = base;
        mine.setMultipleSelState(0xFFFF); // left from an earlier comparison
        mine.compare(other);
        EXPECT_EQ(mine.multipleSelState(), c.bits) << c.what;
    }
}

TEST_F(RoofWindowEntityTest, TheHostWindowStandsSetBackJustifiedAndDownFromItsHead) {
    addRoof();
    // Without a master roof: the entity's own system with its location as origin.
    const Axes free = updatedEcs(addWindow(KvDbObjectId()));
    expectNear(free.o, kAt);
    EXPECT_TRUE(free.z.isEqualTo(kZ));

    // A composite roof (a mass element) is as thick as the service measures it: 1 + 1e-6 for a
    // unit box; a master of no roof kind counts as 0 thick.
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    const KvDbObjectId massId = add(mass);
    const KvDbObjectId otherId = add(new QelDbWall);
    enum Master { roof, composite, other };
    struct Case {
        Master master;
        short justify;
        bool fromParapet;
        short uppSide;
        double along, down; // origin moved by -X * along and -Z * down after the set-back
    };
    const double measured = 1.000001;
    const Case cases[] = {
        {roof, 0, true, 0, 0, 0},
        {roof, 1, true, 2, 390, 0},
        {roof, 2, true, 1, 780, 0},
        {roof, 0, false, 0, 0, 1200},
        {roof, 0, false, 1, 0, 1400},
        {roof, 0, false, 2, 0, 1000},
        {composite, 0, false, 0, 0, 1400 - measured},
        {composite, 0, false, 1, 0, 1400},
        {composite, 0, false, 2, 0, 1400 - 2 * measured},
        {other, 0, false, 0, 0, 1400},
        {other, 0, false, 1, 0, 1400},
        {other, 0, false, 2, 0, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.justify << " " << c.fromParapet << " " << c.uppSide);
        const KvDbObjectId master = c.master == roof ? roofId : c.master == composite ? massId : otherId;
        const KvDbObjectId id = addWindow(master, c.justify, c.fromParapet, c.uppSide);
        const KvGePoint3d at = locationOf(id);
        const Axes a = updatedEcs(id);
        expectNear(a.o, at - kY * 100.0 - kX * c.along - kZ * c.down);
        EXPECT_TRUE(a.x.isEqualTo(kX));
    }
}

TEST_F(RoofWindowEntityTest, APlumbOrLevelWindowPlacedByItsHeadMovesDownByItsHeight) {
    // On a flat roof slab the window's z is level (90 degrees: no finite tangent); a window
    // standing upright has no finite cotangent. The term is left out: down by the height.
    addRoof();
    struct Case {
        KvGeVector3d z;
        short uppSide;
    };
    for (const Case& c :
         {Case{KvGeVector3d(0, 1, 0), 0}, Case{KvGeVector3d(0, 1, 0), 2}, Case{KvGeVector3d(0, 0, 1), 2}}) {
        SCOPED_TRACE(c.uppSide);
        const KvDbObjectId id = addWindow(roofId, 0, false, c.uppSide, c.z);
        const KvGePoint3d at = locationOf(id);
        const Axes a = updatedEcs(id);
        expectNear(a.o, at - a.y * 100.0 - c.z * kHeight);
    }
}

TEST_F(RoofWindowEntityTest, FilingKeepsEveryFieldAndReadsEachClassVersion) {
    auto* source = new ZevaDbRoofWindow;
    source->setJustify(2);
    source->setParapetDist(300);
    source->setHeadDist(1700);
    source->setFromParapet(false);
    source->setFree(true);
    source->setOpUppSide(2);
    source->setOpLowSide(1);
    source->setUseDrawnSize(true);
    ASSERT_EQ(source->setStyleId(styleId), Korv::eOk);
    ASSERT_EQ(source->setWidth(kWidth), Korv::eOk);
    ASSERT_EQ(source->setHeight(kHeight), Korv::eOk);
    ASSERT_EQ(source->setRise(120), Korv::eOk);
    source->setFlipX(true);
    source->setFlipY(true);
    const KvDbHandle handle = add(source).handle();
    saveAndReopen("roof-window.dwg");
    KvDbObjectId id;
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    ZevaDbRoofWindow* back = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(back, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(back->justify(), 2);
    EXPECT_EQ(back->parapetDist(), 300);
    EXPECT_EQ(back->headDist(), 1700);
    EXPECT_FALSE(back->fromParapet());
    EXPECT_TRUE(back->free());
    EXPECT_EQ(back->opUppSide(), 2);
    EXPECT_EQ(back->opLowSide(), 1);
    EXPECT_TRUE(back->useDrawnSize());
    EXPECT_FALSE(back->styleId().isNull());
    EXPECT_EQ(back->getClassifyingStyleId(), back->styleId());
    EXPECT_EQ(back->width(), kWidth);
    EXPECT_EQ(back->height(), kHeight);
    EXPECT_EQ(back->rise(), 120);
    EXPECT_TRUE(back->flipX());
    EXPECT_TRUE(back->flipY());

    // Older class versions lack the rise (1) and the flips (1, 2); a newer one or a newer framework
    // is refused; framework version 25 carries a boolean more.
    struct Case {
        short framework, version;
        Korv::ErrorStatus expected;
        double rise;
        bool flips;
    };
    const Case cases[] = {{80, 1, Korv::eOk, 0, false},           {80, 2, Korv::eOk, 120, false},
                          {80, 3, Korv::eOk, 120, true},          {25, 3, Korv::eOk, 120, true},
                          {80, 4, Korv::eNewerVersion, 0, false}, {81, 3, Korv::eNewerVersion, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.framework << "/" << c.version);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(back->dwgOutFields(&tape), Korv::eOk);
        const size_t head = tape.tape.size() - 17;
        tape.tape[head] = Korv::Int16(c.framework);
        tape.tape[head + 1] = Korv::Int16(c.version);
        if (c.version < 3) tape.tape.erase(tape.tape.end() - 2, tape.tape.end());
        if (c.version < 2) tape.tape.erase(tape.tape.begin() + static_cast<long>(head + 6));
        if (c.framework == 25) tape.tape.insert(tape.tape.begin() + static_cast<long>(head + 1), std::any(true));
        ZevaDbRoofWindow read;
        EXPECT_EQ(read.dwgInFields(&tape), c.expected);
        EXPECT_EQ(read.rise(), c.rise);
        EXPECT_EQ(read.flipX(), c.flips);
        EXPECT_EQ(read.flipY(), c.flips);
        EXPECT_EQ(read.width(), c.expected == Korv::eOk ? kWidth : 0.0);
        EXPECT_EQ(read.opLowSide(), c.expected == Korv::eOk ? 1 : 0);
    }
    back->close();
}

namespace {
// A filer of a given drawing.
struct DrawingTape : TapeFiler {
    KvDbDatabase* db;
    explicit DrawingTape(KvDbDatabase* d) : TapeFiler(KvDb::kFileFiler), db(d) {}
    KvDbDatabase* database() const override { return db; }
};
} // namespace

TEST_F(RoofWindowEntityTest, ThePrototypeBlockIsMadeOnceAndFiledOnlyInItsOwnDrawing) {
    addRoof();
    const KvDbObjectId id = addWindow(roofId);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    const int before = anonymousBlocks();
    std::unique_ptr<QelDbWindow> first(window->getQelWindow(false));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(anonymousBlocks(), before + 1);
    const KvDbObjectId block = ZevaDbRoofWindow::getQelWindowsBlockId();
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(record->entityIds().length(), 2);
    record->close();
    std::unique_ptr<QelDbWindow> frame(window->getQelWindowFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(anonymousBlocks(), before + 1) << "the second window reuses the block";
    // The temporary windows stand where the roof window's system puts them, with its style and
    // size; the main window in the middle of the frame's depth (sash depth 50 by default).
    KvGeMatrix3d ecs;
    window->getUpdatedEcs(ecs);
    expectNear(frame->location(), axesOf(ecs).o);
    expectNear(first->location(), axesOf(ecs).o + kY * (25.0 - 50.0));
    EXPECT_EQ(first->width(), kWidth);
    EXPECT_EQ(first->styleId(), styleId);
    EXPECT_FALSE(first->isRealWindow());
    EXPECT_EQ(window->frameDepth(), 100.0);

    // The block id travels with a window of the working drawing only.
    for (KvDbDatabase* drawing : {db.get(), static_cast<KvDbDatabase*>(nullptr)}) {
        DrawingTape tape(drawing);
        ASSERT_EQ(window->dwgOutFields(&tape), Korv::eOk);
        const auto written = std::any_cast<KvDbHardPointerId>(tape.tape[tape.tape.size() - 15]);
        EXPECT_EQ(KvDbObjectId(written), drawing != nullptr ? block : KvDbObjectId());
    }
    window->close();
}

TEST_F(RoofWindowEntityTest, MoveTakesTheTranslationOnlyAndMirrorWithoutARoofTheRightEnd) {
    addRoof();
    const KvDbObjectId id = addWindow(KvDbObjectId());
    const KvGeMatrix3d turnAndShift =
        KvGeMatrix3d::translation(KvGeVector3d(100, 200, 0)) * KvGeMatrix3d::rotation(0.5, KvGeVector3d(0, 0, 1));
    const KvGeMatrix3d mirror = KvGeMatrix3d::mirroring(KvGePlane(KvGePoint3d(5000, 0, 0), KvGeVector3d(1, 0, 0)));
    struct Case {
        const wchar_t* command;
        bool roofSelected;
        const KvGeMatrix3d* m;
        KvGePoint3d expected;
    };
    const Case cases[] = {
        {L"_move", false, &turnAndShift, kAt + KvGeVector3d(100, 200, 0)},
        {L"MIRROR", true, &mirror, kAt},
        {L"MIRROR", false, &mirror, KvGePoint3d(10000 - kAt.x - kWidth, kAt.y, kAt.z)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.command));
        ZevaDbRoofWindow* window = nullptr;
        ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(window->setLocation(kAt), Korv::eOk);
        window->setDoUpdate(false);
        {
            KvEdCommandStack::Scope running(c.command);
            std::vector<KvDbObjectId> selection{id};
            if (c.roofSelected) selection.push_back(roofId);
            kvcore::SelectionScope selected(selection);
            ASSERT_EQ(window->transformBy(*c.m), Korv::eOk);
        }
        expectNear(window->location(), c.expected);
        EXPECT_EQ(window->doUpdate(), !c.roofSelected) << "a held geometry update goes once the window moved";
        EXPECT_TRUE(axesOf(window->getEcs()).z.isEqualTo(kZ)) << "the axes stay";
        window->close();
        if (c.m == &mirror) {
            KvGeMatrix3d kept;
            JnDbRoofWindowManager::instance().placementMatrix(kept);
            EXPECT_TRUE(kept.isEqualTo(mirror));
        }
    }
    JnDbRoofWindowManager::instance().setPlacementMatrix(KvGeMatrix3d());
}

TEST_F(RoofWindowEntityTest, OpeningsAndCopiesTellTheClass) {
    const KvDbObjectId id = addWindow(KvDbObjectId());
    ZevaDbRoofWindow* window = nullptr;
    EXPECT_EQ(ZevaDbRoofWindow::open(window, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(ZevaDbRoofWindow::open(window, styleId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    ZevaDbRoofWindow copy;
    EXPECT_EQ(copy.copyFrom(window), Korv::eOk);
    EXPECT_EQ(copy.width(), kWidth);
    EXPECT_EQ(copy.styleId(), styleId);
    const ZevaDbRoofWindow assigned(copy);
    EXPECT_EQ(assigned.height(), kHeight);
    window->close();
    QelDbWindow other;
    EXPECT_EQ(copy.copyFrom(&other), Korv::eBadInput);
    std::wstring key;
    EXPECT_TRUE(copy.layerKey(key));
    EXPECT_EQ(key, L"ROOFWINDOW");
}

TEST_F(RoofWindowEntityTest, TheCutBodyGoesThroughTheRoofWithItsSlantedSides) {
    addRoof();
    // Square sides: a prism 1.15 x 200 deep from the window's face into the roof.
    const KvDbObjectId square = addWindow(roofId, 1);
    QzArray<Volumod::Body> bodies;
    KvDbObjectIdArray ids;
    ids.append(square);
    ASSERT_TRUE(ZevaDbRoofWindow::getRoofWindowCutBodies(ids, 200.0, bodies));
    ASSERT_EQ(bodies.GetSize(), 1);
    EXPECT_NEAR(bodies[0].volume(), kWidth * kHeight * 230.0, 1.0);
    const KvGePoint3d at = locationOf(square);
    const auto inside = [&](const KvGePoint3d& p) {
        return bodies[0].contains(Volumod::Point3d(p.x, p.y, p.z)) == Volumod::kPointInside;
    };
    // Justified by its centre, the opening runs from -390 to 390 along x.
    EXPECT_TRUE(inside(at + kY * 225.0 + kZ * 700.0 + kX * 380.0));
    EXPECT_FALSE(inside(at - kY * 5.0 + kZ * 700.0));
    EXPECT_FALSE(inside(at + kY * 235.0 + kZ * 700.0));
    EXPECT_FALSE(inside(at + kY * 100.0 + kZ * 700.0 + kX * 400.0));
    // Seen from above, the cut's deepest face is the opening foreshortened by the slope.
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, square, KvDb::kForRead), Korv::eOk);
    QelGeProfile outline;
    EXPECT_EQ(ZevaDbRoofWindow::getRoofWindowPlanOutline(window, outline), Korv::eOk);
    EXPECT_NEAR(std::fabs(outline.area()), kWidth * kHeight * kHalfRoot, 1.0);
    window->close();
    EXPECT_EQ(ZevaDbRoofWindow::getRoofWindowPlanOutline(nullptr, outline), Korv::eWrongClass);

    // The volume is that of a cut exactly as deep as the roof; a plumb lower side and a level
    // upper side each add a triangle of 200 x 200 along the width.
    struct Case {
        short low, upp;
        double volume;
    };
    for (const Case& c :
         {Case{0, 0, 218400000.0}, Case{1, 0, 234000000.0}, Case{0, 2, 234000000.0}, Case{1, 2, 249600000.0}}) {
        SCOPED_TRACE(testing::Message() << c.low << "/" << c.upp);
        const KvDbObjectId id = addWindow(roofId);
        ZevaDbRoofWindow* window = nullptr;
        ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
        window->setOpLowSide(c.low);
        window->setOpUppSide(c.upp);
        ZevaDbRoofWindow* const address = window;
        double volume = 0.0;
        EXPECT_EQ(ZevaDbRoofWindow::getRoofWindowCutVolume(window, volume), Korv::eOk);
        EXPECT_NEAR(volume, c.volume, 1.0);
        ASSERT_EQ(window, address) << "reopened at the same address";
        EXPECT_TRUE(window->isWriteEnabled());
        window->close();
    }
    double volume = 1.0;
    ZevaDbRoofWindow* none = nullptr;
    EXPECT_EQ(ZevaDbRoofWindow::getRoofWindowCutVolume(none, volume), Korv::eDataMissing);
    EXPECT_EQ(volume, 0.0);
}

// A window whose geometry update is held is let go by the cut, which is the same as for a window
// never held.
TEST_F(RoofWindowEntityTest, TheCutLetsAHeldGeometryUpdateGo) {
    addRoof();
    const KvDbObjectId id = addWindow(roofId, 1);
    const auto hold = [&] {
        ZevaDbRoofWindow* window = nullptr;
        ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
        window->setDoUpdate(false);
        window->close();
    };
    const auto released = [&] {
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
        const bool on = window != nullptr && window->doUpdate();
        if (window != nullptr) window->close();
        return on;
    };
    hold();
    ASSERT_FALSE(released());
    QzArray<Volumod::Body> bodies;
    KvDbObjectIdArray ids;
    ids.append(id);
    ASSERT_TRUE(ZevaDbRoofWindow::getRoofWindowCutBodies(ids, 200.0, bodies));
    ASSERT_EQ(bodies.GetSize(), 1);
    EXPECT_NEAR(bodies[0].volume(), kWidth * kHeight * 230.0, 1.0);
    EXPECT_TRUE(released());
}

TEST_F(RoofWindowEntityTest, TheServiceListsTheWindowsOfARoofAndHandsOverTheirCutsAndData) {
    ZevaIfDormex* service = queryIfDormex();
    ASSERT_NE(service, nullptr);
    addRoof();
    const KvDbObjectId onRoof = addWindow(roofId, 1);
    addWindow(KvDbObjectId()); // free: of no roof
    KvDbObjectIdArray ids;
    EXPECT_EQ(service->getRoofWindowsOfRoof(nullptr, ids, false, false, false, false, {}), Korv::eNothingThere);
    {
        KvDbObjectPointer<QelDbRoof> roof(roofId, KvDb::kForRead);
        ASSERT_EQ(roof.openStatus(), Korv::eOk);
        EXPECT_EQ(service->getRoofWindowsOfRoof(roof.object(), ids, false, false, false, false, {}), Korv::eOk);
    }
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], onRoof);
    QzArray<Volumod::Body> bodies;
    ASSERT_TRUE(service->getRoofWindowCutBodies(ids, 200.0, bodies));
    ASSERT_EQ(bodies.GetSize(), 1);
    // The service's cut, for taking away from roofs, reaches 1.15 x 200 into the roof and
    // 0.15 x 200 out of it: 260 long.
    EXPECT_NEAR(bodies[0].volume(), kWidth * kHeight * 260.0, 1.0);

    // The roof window made current by isDormer is the one whose cut volume is asked for.
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, onRoof, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(service->isDormer(window), window);
    double volume = 0.0;
    EXPECT_EQ(service->getRoofWindowCutVolume(volume), Korv::eOk);
    EXPECT_NEAR(volume, kWidth * kHeight * 200.0, 1.0);
    EXPECT_TRUE(window->isWriteEnabled());
    QelGeProfile outline;
    EXPECT_EQ(service->getRoofWindowPlanOutline(window, outline), Korv::eOk);
    EXPECT_NEAR(std::fabs(outline.area()), kWidth * kHeight * kHalfRoot, 1.0);
    EXPECT_EQ(service->getRoofWindowStyleId(window), styleId);
    bool sides = true;
    EXPECT_EQ(service->hasRoofWindowOpeningSides(window, sides), Korv::eOk);
    EXPECT_FALSE(sides);
    EXPECT_EQ(service->setRoofWindowData(window, 2, 10.0, 20.0, false, true, true, styleId, 600.0, 900.0, 0.0, true,
                                         false, 2, 1),
              Korv::eOk);
    window->close();

    ASSERT_EQ(ZevaDbRoofWindow::open(window, onRoof, KvDb::kForRead), Korv::eOk);
    short justify = 0, upp = 0, low = 0;
    double parapet = 0, head = 0, width = 0, height = 0, rise = 1;
    bool fromParapet = true, free = false, drawn = false, flipX = false, flipY = true;
    KvDbObjectId style;
    EXPECT_EQ(service->getRoofWindowData(window, justify, parapet, head, fromParapet, free, drawn, style, width, height,
                                         rise, flipX, flipY, upp, low),
              Korv::eOk);
    EXPECT_EQ(justify, 2);
    EXPECT_EQ(parapet, 10.0);
    EXPECT_EQ(head, 20.0);
    EXPECT_FALSE(fromParapet);
    EXPECT_TRUE(free && drawn && flipX && !flipY);
    EXPECT_EQ(style, styleId);
    EXPECT_EQ(width, 600.0);
    EXPECT_EQ(height, 900.0);
    EXPECT_EQ(upp, 2);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(service->hasRoofWindowOpeningSides(window, sides), Korv::eOk);
    EXPECT_TRUE(sides);
    EXPECT_EQ(service->setRoofWindowData(window, 0, 0, 0, true, false, false, styleId, 1, 1, 0, false, false, 0, 0),
              Korv::eBadInput)
        << "open for read";
    EXPECT_EQ(service->setRoofWindowStyleId(window, KvDbObjectId()), Korv::eNotApplicable);
    window->close();

    // Without a current roof window there is no volume; what is no roof window gets the service's refusals.
    EXPECT_EQ(service->isDormer(nullptr), nullptr);
    volume = 1.0;
    EXPECT_EQ(service->getRoofWindowCutVolume(volume), Korv::eDataMissing);
    EXPECT_EQ(volume, 0.0);
    EXPECT_EQ(service->hasRoofWindowOpeningSides(nullptr, sides), Korv::eNothingThere);
    EXPECT_EQ(service->getRoofWindowData(nullptr, justify, parapet, head, fromParapet, free, drawn, style, width,
                                         height, rise, flipX, flipY, upp, low),
              Korv::eNothingThere);
    std::unique_ptr<KvDbObject> props(service->createRoofWindowDispProps());
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->isA(), ZevaDbDispPropsRoofWindow::desc());
}

TEST_F(RoofWindowEntityTest, TheHeightAboveTheEaveIsStoredOnlyWhenItReallyDiffers) {
    // Location z 3300 over the eave at 2500: the governing height is 800.
    addRoof();
    JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    JnDbRoofWindowData data;
    data.setMasterRoofId(roofId);
    struct Case {
        bool fromParapet;
        double stored, expected;
    };
    for (const Case& c : {Case{true, 800.0 + 5e-7, 800.0 + 5e-7}, Case{true, 800.0 + 2e-6, 800.0},
                          Case{false, 750.0, 800.0}, Case{false, 800.0 - 1e-6, 800.0 - 1e-6}}) {
        SCOPED_TRACE(testing::Message() << c.fromParapet << " " << c.stored);
        const KvDbObjectId id = addWindow(KvDbObjectId(), 0, c.fromParapet);
        ZevaDbRoofWindow* window = nullptr;
        ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(window->setLocation(KvGePoint3d(kAt.x, kAt.y, 3300.0)), Korv::eOk);
        window->setParapetDist(c.fromParapet ? c.stored : 0.0);
        window->setHeadDist(c.fromParapet ? 0.0 : c.stored);
        EXPECT_EQ(manager.updateHeightFromLocation(window, data), Korv::eOk);
        EXPECT_EQ(c.fromParapet ? window->parapetDist() : window->headDist(), c.expected);
        EXPECT_EQ(c.fromParapet ? window->headDist() : window->parapetDist(), 0.0) << "the other height stays";
        window->close();
    }
    // A master of no thickness, a roof that does not open and no window change nothing.
    const KvDbObjectId id = addWindow(KvDbObjectId());
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
    window->setParapetDist(123.0);
    JnDbRoofWindowData flat;
    flat.setMasterRoofId(add(new QelDbWall));
    EXPECT_EQ(manager.updateHeightFromLocation(window, flat), Korv::eNotApplicable);
    EXPECT_EQ(manager.updateHeightFromLocation(window, JnDbRoofWindowData()), Korv::eBadInput);
    EXPECT_EQ(window->parapetDist(), 123.0);
    window->close();
    EXPECT_EQ(manager.updateHeightFromLocation(nullptr, data), Korv::eInvalidDrawing);
}

TEST_F(RoofWindowEntityTest, ListsWithoutWindowsGiveNoBodies) {
    // The list is emptied first: a caller that filled it with a dormer's cut before would take
    // that cut away twice.
    QzArray<Volumod::Body> bodies;
    bodies.Add(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1)));
    EXPECT_FALSE(ZevaDbRoofWindow::getRoofWindowCutBodies(KvDbObjectIdArray(), 200.0, bodies));
    EXPECT_EQ(bodies.GetSize(), 0);
    bodies.Add(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1)));
    KvDbObjectIdArray ids;
    ids.append(styleId);
    ids.append(KvDbObjectId());
    EXPECT_TRUE(ZevaDbRoofWindow::getRoofWindowCutBodies(ids, 200.0, bodies));
    EXPECT_EQ(bodies.GetSize(), 0);
}

namespace rwentity {
// Records the windows a representation streams, with their locations.
struct WindowStream : testkit::RecordingStream {
    std::vector<KvGePoint3d> windows;
    void stream(const KvDbEntity* entity, bool pushEntProps) override {
        if (const QelDbWindow* w = QelDbWindow::cast(entity)) windows.push_back(w->location());
        testkit::RecordingStream::stream(entity, pushEntProps);
    }
    using testkit::RecordingStream::stream;
};
} // namespace rwentity

TEST_F(RoofWindowEntityTest, ARoofWindowInTheWorkingDrawingStreamsTheMainWindowThenTheFrame) {
    addRoof();
    const KvDbObjectId id = addWindow(roofId);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<QelDbWindow> main(window->getQelWindow(false)), frame(window->getQelWindowFrame());
    const ZevaDbDispRepRoofWindowPlan plan;
    const ZevaDbDispRepRoofWindowModel model;
    for (const QelDbDispRep* rep :
         {static_cast<const QelDbDispRep*>(&plan), static_cast<const QelDbDispRep*>(&model)}) {
        WindowStream stream;
        std::unique_ptr<QelDispRepTData> data(rep->createTransientData());
        data->setEntity(window);
        data->setStream(&stream);
        ASSERT_EQ(rep->preDraw(&stream, data.get()), Korv::eOk);
        rep->draw(&stream, data.get());
        rep->postDraw(&stream, data.get());
        ASSERT_EQ(stream.windows.size(), 2u);
        expectNear(stream.windows[0], main->location());
        expectNear(stream.windows[1], frame->location());
    }
    window->close();
}

TEST_F(RoofWindowEntityTest, TheManagerMakesAWindowFromARecordAndReadsItBack) {
    addRoof();
    JnDbRoofWindowData data;
    data.setMasterRoofId(roofId);
    data.setStyleId(styleId);
    data.setWidth(kWidth);
    data.setHeight(kHeight);
    data.setRise(50);
    data.setJustify(1);
    data.setParapetDist(900);
    data.setOpLowSide(1);
    data.setDescription(L"north");
    data.setPosition(KvGePoint2d(2000, 1000));
    ZevaDbRoofWindow* made = nullptr;
    ASSERT_EQ(JnDbRoofWindowManager::instance().createEntity(data, made), Korv::eOk);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(data.state(), 0u) << "the record's marks are used up";
    const KvDbObjectId id = add(made);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(window->masterRoofId(), roofId) << "anchored once in the drawing";
    JnDbRoofWindowData back;
    ASSERT_EQ(JnDbRoofWindowManager::instance().getEntityData(window, back), Korv::eOk);
    EXPECT_EQ(back.state(), 0u);
    EXPECT_EQ(back.masterRoofId(), roofId);
    EXPECT_EQ(back.styleId(), styleId);
    EXPECT_EQ(back.width(), kWidth);
    EXPECT_EQ(back.rise(), 50);
    EXPECT_EQ(back.justify(), 1);
    EXPECT_EQ(back.parapetDist(), 900);
    EXPECT_EQ(back.opLowSide(), 1);
    EXPECT_EQ(back.description(), QelRmCString(L"north"));
    EXPECT_TRUE(back.fromParapet());
    // A record read back and applied unchanged writes nothing.
    TapeFiler before(KvDb::kFileFiler), after(KvDb::kFileFiler);
    ASSERT_EQ(window->dwgOutFields(&before), Korv::eOk);
    back.setWidth(1.0);
    back.resetModifiedFlag();
    ASSERT_EQ(JnDbRoofWindowManager::instance().applyEntityData(window, back), Korv::eOk);
    ASSERT_EQ(window->dwgOutFields(&after), Korv::eOk);
    EXPECT_EQ(window->width(), kWidth);
    EXPECT_EQ(before.tape.size(), after.tape.size());
    window->close();
}

TEST_F(RoofWindowEntityTest, AWindowWithoutItsRoofOrStyleIsLeftAsItIs) {
    // Its master roof erased, the window keeps its own system.
    addRoof();
    const KvDbObjectId id = addWindow(roofId, 2, false);
    const KvGePoint3d at = locationOf(id);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(roof->erase(), Korv::eOk);
    roof->close();
    expectNear(updatedEcs(id).o, at);

    // Its window style gone, it is not drawn.
    QelDbWindowStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(style->erase(), Korv::eOk);
    style->close();
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(window->frameDepth(), 0.0);
    const ZevaDbDispRepRoofWindowPlan plan;
    WindowStream stream;
    std::unique_ptr<QelDispRepTData> data(plan.createTransientData());
    data->setEntity(window);
    data->setStream(&stream);
    EXPECT_EQ(plan.preDraw(&stream, data.get()), Korv::eBadInput);
    window->close();
}

TEST_F(RoofWindowEntityTest, ARoofWindowBecomesAPlainWindowTiedToItsRoof) {
    addRoof();
    JnDbRoofWindowData data;
    data.setMasterRoofId(roofId);
    data.setStyleId(styleId);
    data.setWidth(kWidth);
    data.setHeight(kHeight);
    data.setPosition(KvGePoint2d(2000, 1000));
    ZevaDbRoofWindow* made = nullptr;
    ASSERT_EQ(JnDbRoofWindowManager::instance().createEntity(data, made), Korv::eOk);
    const KvDbObjectId id = add(made);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, id, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<QelDbWindow> host(window->getHostWindow());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->styleId(), styleId);
    EXPECT_EQ(host->width(), kWidth);
    EXPECT_EQ(host->height(), kHeight);
    KvDbObjectId none;
    EXPECT_EQ(window->convertToWindow(nullptr, none), Korv::eBadInput);

    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbObjectId plainId;
    ASSERT_EQ(window->convertToWindow(ms, plainId), Korv::eOk) << "the block is upgraded";
    ms->close();
    KvGeMatrix3d ecs;
    window->getUpdatedEcs(ecs);
    window->close();
    QelDbWindow* plain = nullptr;
    ASSERT_EQ(kvdbOpenObject(plain, plainId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(plain->getEcs().isEqualTo(ecs));
    EXPECT_EQ(plain->styleId(), styleId);
    EXPECT_EQ(plain->width(), kWidth);
    QelDbAnchor* anchor = nullptr;
    ASSERT_EQ(plain->openAnchor(anchor, KvDb::kForRead), Korv::eOk);
    ASSERT_NE(QelDbAnchorToRef::cast(anchor), nullptr);
    EXPECT_EQ(QelDbAnchorToRef::cast(anchor)->referenceId(), roofId);
    plain->closeAnchor(anchor);
    plain->close();
    EXPECT_FALSE(id.isErased()) << "the roof window stays";
}

// A roof seen through an external reference: asked with a selection flag, the roof windows come
// from the working drawing's map of referenced objects, as the referenced drawing's own ids, once
// each however often the drawing is inserted; asked without, from the roof's own block. The free
// window is in neither list.
TEST_F(RoofWindowEntityTest, TheWindowsOfARoofInAnExternalReferenceAreItsDrawingsOwn) {
    ZevaIfDormex* service = queryIfDormex();
    ASSERT_NE(service, nullptr);
    addRoof();
    const KvDbHandle onRoof = addWindow(roofId, 1).handle();
    addWindow(KvDbObjectId());
    const KvDbHandle roofHandle = roofId.handle();
    ASSERT_EQ(db->saveAs(file("roof-part.dwg").c_str()), Korv::eOk);
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("roof-part.dwg").c_str(), L"PART", block), Korv::eOk);
    add(new KvDbBlockReference({0, 0, 0}, block));
    add(new KvDbBlockReference({0, 20000, 0}, block));
    ZevaDbApp::updateXRefsData();
    KvDbObjectId sourceRoof;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
        if (entry.first.handle() == roofHandle && entry.first.database() != db.get()) sourceRoof = entry.first;
    ASSERT_FALSE(sourceRoof.isNull());
    KvDbObjectPointer<QelDbRoof> roof(sourceRoof, KvDb::kForRead);
    ASSERT_EQ(roof.openStatus(), Korv::eOk);
    for (bool byContour : {true, false}) {
        SCOPED_TRACE(byContour);
        KvDbObjectIdArray ids;
        EXPECT_EQ(service->getRoofWindowsOfRoof(roof.object(), ids, byContour, false, false, false, {}), Korv::eOk);
        ASSERT_EQ(ids.length(), 1);
        EXPECT_EQ(ids[0].handle(), onRoof);
        EXPECT_EQ(ids[0].database(), sourceRoof.database()) << "the referenced drawing's own id";
    }
}
