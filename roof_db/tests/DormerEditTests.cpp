// The dormer in the drawing: its placement on the layout grid, how it follows edit commands,
// scaling and copies, and how it answers its master roof's notifications by regenerating.
#include "DormerFixture.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDrawingState.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
// An edit command with the answers typed after the selection.
struct EditRun {
    const wchar_t* command;
    std::vector<const wchar_t*> answers;
};
} // namespace

namespace {

using DormerEditTest = DormerFixture;

// A free dormer (no anchor) at (1, 0, 0) along x, 2 long and 1 wide.
KvDbObjectId addFreeDormer(DormerEditTest& t) {
    auto* d = new ZevaDbDormer;
    EXPECT_EQ(d->setLength(2.0), Korv::eOk);
    EXPECT_EQ(d->setWidth(1.0), Korv::eOk);
    EXPECT_EQ(d->setStartPoint(KvGePoint3d(1, 0, 0)), Korv::eOk);
    return t.add(d);
}

void expectPoint(const KvGePoint3d& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

} // namespace

TEST_F(DormerEditTest, SizeIsTheGridsSingleCellAndThePointsFollowTheBaseLine) {
    ZevaDbDormer d;
    EXPECT_EQ(d.setLength(3.0), Korv::eOk);
    EXPECT_EQ(d.setWidth(1.5), Korv::eOk);
    EXPECT_DOUBLE_EQ(d.length(), 3.0);
    EXPECT_DOUBLE_EQ(d.width(), 1.5);
    EXPECT_EQ(d.numCells(), 1);
    EXPECT_EQ(d.setLength(-0.1), Korv::eBadInput);
    EXPECT_EQ(d.setWidth(-0.1), Korv::eBadInput);
    EXPECT_DOUBLE_EQ(d.length(), 3.0);
    EXPECT_EQ(d.setLength(5e-7), Korv::eOk);
    EXPECT_EQ(d.length(), 0.0);
    EXPECT_DOUBLE_EQ(d.width(), 1.5);

    // A dormer along y: the ridge lies half its length up the base line, raised by the height.
    EXPECT_EQ(d.setLength(4.0), Korv::eOk);
    EXPECT_EQ(d.setDirection(KvGeVector3d(0, 1, 0)), Korv::eOk);
    EXPECT_EQ(d.setStartPoint(KvGePoint3d(1, 2, 3)), Korv::eOk);
    EXPECT_EQ(d.setHeight(1.2), Korv::eOk);
    expectPoint(d.endPoint(), 1, 6, 3);
    expectPoint(d.ridgePoint(), 1, 4, 4.2);
    EXPECT_TRUE(d.masterRoofId().isNull());
}

TEST_F(DormerEditTest, CopyToGivesALayoutGridTheDormersPlacementAndLayout) {
    ZevaDbDormer d;
    ASSERT_EQ(d.setLength(3.0), Korv::eOk);
    ASSERT_EQ(d.setWidth(1.5), Korv::eOk);
    ASSERT_EQ(d.setDirection(KvGeVector3d(0, 1, 0)), Korv::eOk);
    ASSERT_EQ(d.setStartPoint(KvGePoint3d(1, 2, 3)), Korv::eOk);
    ASSERT_EQ(d.setColorIndex(3), Korv::eOk);
    QelDbLayoutGrid2d target;
    QelDbLayoutGrid2d* grid = &target;
    EXPECT_EQ(d.copyTo(grid), Korv::eOk);
    EXPECT_DOUBLE_EQ(target.extent(QelDbLayoutGrid2d::kXAxis), 3.0);
    EXPECT_DOUBLE_EQ(target.extent(QelDbLayoutGrid2d::kYAxis), 1.5);
    EXPECT_EQ(target.numCells(), 1);
    expectPoint(target.location(), 1, 2, 3);
    EXPECT_NEAR(target.direction().y, 1.0, 1e-9);
    EXPECT_EQ(target.colorIndex(), 3);
    QelDbLayoutGrid2d* none = nullptr;
    EXPECT_EQ(d.copyTo(none), Korv::eBadInput);
}

TEST_F(DormerEditTest, ANewDormerTakesItsInitialSizeOnce) {
    ZevaDbDormer d;
    d.initializeDormer(2.5, 1.25, db.get());
    EXPECT_DOUBLE_EQ(d.length(), 2.5);
    EXPECT_DOUBLE_EQ(d.width(), 1.25);
    EXPECT_EQ(d.setLength(3.0), Korv::eOk);
    d.subSetDatabaseDefaults(db.get());
    EXPECT_DOUBLE_EQ(d.length(), 3.0) << "a later default keeps the size";
}

TEST_F(DormerEditTest, EditCommandsMoveMarkOrLeaveTheDormer) {
    struct Case {
        const wchar_t* command; // null: no command
        bool moves, dirty;
    };
    const Case cases[] = {{nullptr, true, false},         {L"ROTATE", false, false},      {L"_ROTATE", false, false},
                          {L"GRIP_ROTATE", false, false}, {L"GRIP_MIRROR", false, false}, {L"MOVE", true, true},
                          {L"_move", true, true},         {L"DROPGEOM", true, true},      {L"EXPLODE", false, true},
                          {L"_EXPLODE", false, true},     {L"STRETCH", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? kv::toUtf8(c.command) : "no command");
        const KvDbObjectId id = addFreeDormer(*this);
        ZevaDbDormer* d = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
        {
            std::unique_ptr<KvEdCommandStack::Scope> scope;
            if (c.command) scope.reset(new KvEdCommandStack::Scope(c.command));
            EXPECT_EQ(d->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 3, 0))), Korv::eOk);
        }
        expectPoint(d->startPoint(), 1, c.moves ? 3 : 0, 0);
        EXPECT_EQ(d->isDirty(), c.dirty);
        d->close();
    }
}

TEST_F(DormerEditTest, MirroredAloneItKeepsItsShapeAtTheMirroredPlace) {
    const KvDbObjectId id = addFreeDormer(*this);
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    {
        KvEdCommandStack::Scope mirror(L"_MIRROR");
        const KvGePlane yz(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0));
        EXPECT_EQ(d->transformBy(KvGeMatrix3d::mirroring(yz)), Korv::eOk);
    }
    // The base line (1,0,0)-(3,0,0) is mirrored to (-1,0,0)-(-3,0,0): the old end is the new start.
    expectPoint(d->startPoint(), -3, 0, 0);
    expectPoint(d->endPoint(), -1, 0, 0);
    const KvGeVector3d dir = d->direction(), normal = d->normal();
    EXPECT_NEAR(dir.x, 1.0, 1e-9);
    EXPECT_NEAR(normal.z, 1.0, 1e-9) << "not mirrored";
    EXPECT_DOUBLE_EQ(d->length(), 2.0);
    EXPECT_TRUE(d->isDirty());
    d->close();
}

TEST_F(DormerEditTest, ACopyIsDirtyAndACopyIntoAnotherDrawingIsNot) {
    const KvDbObjectId id = addFreeDormer(*this);
    KvDbObjectIdArray ids;
    ids.append(id);
    {
        KvDbIdMapping map;
        ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Korv::eOk);
        KvDbIdPair pair;
        pair.setKey(id);
        ASSERT_TRUE(map.compute(pair));
        ZevaDbDormer* copy = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(copy, pair.value(), KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(copy->isDirty());
        EXPECT_DOUBLE_EQ(copy->length(), 2.0);
        copy->close();
        ZevaDbDormer* original = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(original, id, KvDb::kForRead), Korv::eOk);
        EXPECT_FALSE(original->isDirty());
        original->close();
    }
    KvDbDatabase other;
    KvDbIdMapping map;
    ASSERT_EQ(other.wblockCloneObjects(ids, other.modelSpaceId(), map, KvDb::kDrcIgnore), Korv::eOk);
    KvDbIdPair pair;
    pair.setKey(id);
    ASSERT_TRUE(map.compute(pair));
    ZevaDbDormer* copy = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(copy, pair.value(), KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(copy->isDirty());
    copy->close();
}

TEST_F(DormerEditTest, CopyFromTakesEveryFiledFieldOfADormerOnly) {
    ZevaDbDormer source, target;
    source.setShapeType(ZevaDbDormer::kHip);
    ASSERT_EQ(source.setHeight(1.7), Korv::eOk);
    source.setRoofSegmentsNo(12);
    source.setWallFrontReversed(true);
    ASSERT_EQ(target.copyFrom(&source), Korv::eOk);
    EXPECT_EQ(target.shapeType(), ZevaDbDormer::kHip);
    EXPECT_DOUBLE_EQ(target.height(), 1.7);
    EXPECT_EQ(target.roofSegmentsNo(), 12);
    EXPECT_TRUE(target.wallFrontReversed());
    QelDbWall wall;
    EXPECT_EQ(target.copyFrom(&wall), Korv::eBadInput);
}

TEST_F(DormerEditTest, ScalingKeepingTheSizeScalesHeightsAndDistancesOnly) {
    ZevaDbDormer d;
    ASSERT_EQ(d.setLength(2.0), Korv::eOk);
    ASSERT_EQ(d.setWidth(1.5), Korv::eOk);
    d.setShapeType(ZevaDbDormer::kGable);
    ASSERT_EQ(d.setHeight(1.2), Korv::eOk);
    d.setRoofThickness(0.2);
    d.setRoofGableExt(0.1);
    d.setWallSideElevation(0.4);
    const double angle = d.roofFront1stAngle();
    ASSERT_EQ(d.scaleBy(2.0, true), Korv::eOk);
    for (double v : {d.height(), d.roofSideElevation()}) EXPECT_DOUBLE_EQ(v, 2.4);
    EXPECT_DOUBLE_EQ(d.insertionHeight(), 1.0);
    EXPECT_DOUBLE_EQ(d.roofThickness(), 0.4);
    EXPECT_DOUBLE_EQ(d.roofGableExtention(), 0.2);
    EXPECT_DOUBLE_EQ(d.wallSideElevation(), 0.8);
    for (double v : {d.roofFrontExtention(), d.roofSideExtention()}) EXPECT_DOUBLE_EQ(v, 0.4);
    EXPECT_DOUBLE_EQ(d.roofCuttingHeigth(), 1.0);
    for (double v : {d.windowDistFromTop(), d.windowDistFromBottom(), d.windowDistFromSide()}) EXPECT_DOUBLE_EQ(v, 0.6);
    EXPECT_DOUBLE_EQ(d.length(), 2.0);
    EXPECT_DOUBLE_EQ(d.width(), 1.5);
    EXPECT_DOUBLE_EQ(d.roofFront1stAngle(), angle);
    EXPECT_EQ(d.roofSegmentsNo(), 30);
    ASSERT_EQ(d.scaleBy(0.5, false), Korv::eOk);
    EXPECT_DOUBLE_EQ(d.length(), 1.0);
    EXPECT_DOUBLE_EQ(d.width(), 0.75);
}

// ---- the master roof's notifications ----

namespace {
// Sends the master roof's (or another object's) change notification to the dormer.
void notify(const KvDbObjectId& dormerId, const KvDbObjectId& notifierId) {
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, dormerId, KvDb::kForWrite), Korv::eOk);
    KvDbObject* notifier = nullptr;
    ASSERT_EQ(kvdbOpenObject(notifier, notifierId, KvDb::kForRead), Korv::eOk);
    int result = 0;
    d->message(notifier, 1, 0, result);
    notifier->close();
    d->close();
}
} // namespace

TEST_F(DormerEditTest, TheMasterRoofsChangeRegeneratesTheElements) {
    const KvDbObjectId id = makeGable();
    KvDbObjectId dormerRoof;
    {
        ZevaDbDormer* d = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
        dormerRoof = d->roofId();
        d->close();
    }
    resetCalls();
    notify(id, roofId);
    // All elements there: the second pass (no wall refit; the manager brings the elements up to
    // date, the unchanged roof kept as it is).
    EXPECT_EQ(walls.script.count("fitWallsToDormer"), 0);
    EXPECT_EQ(walls.script.count("applyEntityData"), 1);
    EXPECT_FALSE(dormerRoof.isNull());
    EXPECT_FALSE(dormerRoof.isErased());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    EXPECT_EQ(JnDbDormerWindowAssemblyManager::instance().ownerObject(), nullptr);

    // An erased front wall: the full pass with the wall refit.
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId front = d->wallIds()[0];
    d->close();
    ASSERT_EQ(QzDbEntityUtils::eraseObject(front, true), Korv::eOk);
    resetCalls();
    notify(id, roofId);
    EXPECT_EQ(walls.script.count("fitWallsToDormer"), 1);
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
}

TEST_F(DormerEditTest, ARegenerationOfADormerWithoutItsWallsLeavesNoWallsNothingRefersTo) {
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(d->setWallIds(KvArray<KvDbObjectId>()), Korv::eOk);
    d->close();
    KvDbObjectIdArray before;
    ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbWall::desc(), before), Korv::eOk);
    for (int pass = 0; pass < 2; ++pass) notify(id, roofId);
    KvDbObjectIdArray after;
    ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbWall::desc(), after), Korv::eOk);
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
    const int listed = d->wallIds().length();
    d->close();
    EXPECT_EQ(after.length(), before.length() + listed) << "every wall made is listed in the dormer";
}

TEST_F(DormerEditTest, AnUndoneChangeOfTheMasterRoofRegeneratesNothing) {
    const KvDbObjectId id = makeGable();
    ASSERT_FALSE(id.isNull());
    db->setUndoRecording(true);
    ASSERT_EQ(db->beginUndoGroup(L"TEST"), Korv::eOk);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
    resetCalls();
    ASSERT_EQ(roof->setThickness(0.3), Korv::eOk);
    roof->close();
    ASSERT_EQ(db->endUndoGroup(), Korv::eOk);
    EXPECT_EQ(walls.script.count("applyEntityData"), 1) << "the change itself regenerates";
    auto dormerRoof = [&] {
        ZevaDbDormer* d = nullptr;
        KvDbObjectId roofOfDormer;
        if (ZevaDbDormer::open(d, id, KvDb::kForRead) != Korv::eOk) return roofOfDormer;
        roofOfDormer = d->roofId();
        d->close();
        return roofOfDormer;
    };
    const KvDbObjectId regenerated = dormerRoof();
    resetCalls();
    ASSERT_EQ(db->undo(), Korv::eOk);
    EXPECT_TRUE(walls.script.calls.empty()) << "the undo puts the elements back by itself";
    const KvDbObjectId afterUndo = dormerRoof();
    EXPECT_FALSE(afterUndo.isNull());
    EXPECT_FALSE(afterUndo.isErased()) << "the dormer's roof is back, not built again";
    EXPECT_TRUE(afterUndo == regenerated || regenerated.isErased());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
}

TEST_F(DormerEditTest, NotificationsDuringEditsOrFromOtherObjectsAreIgnored) {
    const KvDbObjectId id = makeGable();
    for (ZevaDbDormer::DormerContext c : {ZevaDbDormer::kContextRegenerating, ZevaDbDormer::kContextEditing}) {
        ZevaDbDormer::setDormerContext(c);
        resetCalls();
        notify(id, roofId);
        EXPECT_TRUE(walls.script.calls.empty()) << c;
        EXPECT_EQ(ZevaDbDormer::dormerContext(), c);
    }
    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
    const KvDbObjectId otherRoof = addRoof(3.0);
    resetCalls();
    notify(id, otherRoof);
    EXPECT_TRUE(walls.script.calls.empty()) << "not the master roof";
}

namespace {
// A roof of a class derived from the host's roof class, counting the refreshes asked of it.
class DerivedRoof : public QelDbRoof {
public:
    static KvRxClass* cls;
    static int refreshes;
    static bool bulkChangeDuringRefresh;
    KvRxClass* isA() const override { return cls; }
    void refresh() const override {
        ++refreshes;
        const QelDrawingState* state = QelDrawingState::of(database());
        bulkChangeDuringRefresh = state != nullptr && state->isBulkChange();
        QelDbRoof::refresh();
    }
};
KvRxClass* DerivedRoof::cls = nullptr;
int DerivedRoof::refreshes = 0;
bool DerivedRoof::bulkChangeDuringRefresh = false;

// The derived roof class registered for the scope, and one such roof in the drawing.
struct DerivedRoofScope {
    KvDbObjectId id;
    explicit DerivedRoofScope(DormerEditTest& test) {
        DerivedRoof::cls = newKvRxClass(
            L"TestDerivedRoof", L"QelDbRoof", 33, 0, 0, [] { return static_cast<KvRxObject*>(new DerivedRoof); },
            nullptr, nullptr);
        kvrxBuildClassHierarchy();
        auto* roof = new DerivedRoof;
        const QelRoofEdge sloped{0.5, false};
        EXPECT_EQ(roof->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {sloped, sloped, sloped, sloped}, 0.0), Korv::eOk);
        id = test.add(roof);
    }
    ~DerivedRoofScope() {
        EXPECT_EQ(QzDbEntityUtils::eraseObject(id, true), Korv::eOk);
        deleteKvRxClass(DerivedRoof::cls);
        kvrxBuildClassHierarchy();
    }
};

// The dormer calculation measures only the host's own roof class: dormers are made on the
// fixture's roof and then tied to another one.
void tieTo(const KvDbObjectId& dormerId, const KvDbObjectId& roofId) {
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, dormerId, KvDb::kForRead), Korv::eOk);
    QelDbAnchorToRef* anchor = nullptr;
    ASSERT_EQ(kvdbOpenObject(anchor, d->anchorId(), KvDb::kForWrite), Korv::eOk);
    d->close();
    ASSERT_EQ(anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference), Korv::eOk);
    anchor->close();
}
} // namespace

TEST_F(DormerEditTest, ANotificationFromADerivedRoofClassIsIgnored) {
    DerivedRoofScope derived(*this);
    const KvDbObjectId id = makeGable();
    ASSERT_NO_FATAL_FAILURE(tieTo(id, derived.id));
    resetCalls();
    notify(id, derived.id);
    EXPECT_TRUE(walls.script.calls.empty());
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(d->masterRoofId(), derived.id) << "it is the master roof";
    d->close();
    EXPECT_EQ(QzDbEntityUtils::eraseObject(id, true), Korv::eOk);
}

TEST_F(DormerEditTest, AFailedRegenerationEndsInContextNoneWithoutOwner) {
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    walls.script.answers["fitWallsToDormer"] = static_cast<Korv::ErrorStatus>(10009);
    kv::Transcript::instance().clear();
    EXPECT_EQ(static_cast<int>(d->updateDormerElements(false)), 10009);
    EXPECT_NE(kv::Transcript::instance().text().find(zr::moduleText(4048)), std::wstring::npos) << "its message";
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    EXPECT_EQ(JnDbDormerWindowAssemblyManager::instance().ownerObject(), nullptr);
    EXPECT_EQ(walls.script.count("applyEntityData"), 1) << "only the finalisation applied the walls";

    walls.script.throwing.insert("getEntityData");
    EXPECT_EQ(d->updateDormerElements2(), Korv::eBadInput);
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    EXPECT_EQ(JnDbDormerWindowAssemblyManager::instance().ownerObject(), nullptr);
    d->close();
}

TEST_F(DormerEditTest, ATrapezoidDormerHandsTheWindowItsStyleModeAndTheFrontWallsProfile) {
    KvDbObjectId own;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Trapez", own), Korv::eOk);
    JnDbDormerData data;
    fillGable(data);
    data.setShape(ZevaDbDormer::kTrapezoid);
    data.windowData().setStyleId(own);
    data.windowData().setAdjustSize(true);
    // Its slab rises less steeply than the roof, so that it meets it.
    data.roofData().setFront1stAngle(0.2);
    data.roofData().setFrontElevation(0.6);
    data.roofData().setSideElevation(0.4);
    const KvDbObjectId id = makeDormer(data);
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(d->windowIds().length(), 1);
    auto windowStyle = [&] {
        QelDbWindow* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, d->windowIds()[0], KvDb::kForRead), Korv::eOk);
        const KvDbObjectId style = window ? window->styleId() : KvDbObjectId();
        if (window) window->close();
        return style;
    };
    const KvDbObjectId copy = windowStyle();
    ASSERT_NE(copy, own) << "a trapezoid dormer's window gets a style copy of its own";
    // The window is sized from the real front wall's face under the trapezoid's roof: as wide
    // as the face less its side distances, its rise the face's slope over that width.
    {
        JnDbDormerData record(data);
        QelDbWall* front = nullptr;
        ASSERT_EQ(kvdbOpenObject(front, d->wallIds()[0], KvDb::kForRead), Korv::eOk);
        const KvGeVector3d along = front->direction();
        front->close();
        QelGeProfile face;
        ASSERT_TRUE(JnDbDormerWallManager::instance().getWallFaceProfile(record, d->wallIds()[0],
                                                                         KvGeVector2d(along.y, -along.x), face));
        KvGePoint2d lo, hi;
        face.getExtents(lo, hi);
        QelDbWindow* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, d->windowIds()[0], KvDb::kForRead), Korv::eOk);
        const double width = window->width(), height = window->height(), rise = window->rise();
        window->close();
        const JnDbDormerWindowAssemblyData& w = data.windowData();
        EXPECT_NEAR(width, (hi.x - lo.x) - 2 * w.distFromSide(), 1e-6) << "the face's width less its sides";
        EXPECT_NEAR(height, (hi.y - lo.y) - w.distFromTop() - w.distFromBottom(), 1e-6);
        EXPECT_GT(width, 0.5);
        EXPECT_GT(rise, 0.0) << "the trapezoid's sloped top";
        EXPECT_LT(rise, height);
    }
    // With the style, the window switch and the front wall's face handed over unchanged, the
    // update keeps that copy instead of making the next one.
    EXPECT_EQ(d->updateDormerElements(true), Korv::eOk);
    EXPECT_EQ(windowStyle(), copy);
    EXPECT_EQ(windows.previousWallProfile(), nullptr);
    EXPECT_EQ(windows.mode(), -1);
    EXPECT_TRUE(windows.previousStyleId().isNull());
    d->close();
}

// A gable dormer whose record names no window style: its window stands on the drawing's standard
// style, and that is the style asked whether it fits. The one copy it gets has the gable's code 10
// at once (no copy of a profile shape first, nor its profile definition, that a later
// regeneration would copy again), and the window the rise of its top: its sloped edges run
// parallel to the gable's 30 degrees, 0.1 in from them, so it rises W / 2 tan 30.
TEST_F(DormerEditTest, AGableDormersFirstWindowTakesTheGablesShapeOnTheStandardStyle) {
    JnDbDormerData data;
    fillGable(data);
    data.windowData().setStyleId(KvDbObjectId());
    data.windowData().setAdjustSize(true);
    data.windowData().setDistFromSide(0.1);
    data.windowData().setDistFromTop(0.1);
    data.windowData().setDistFromBottom(0.1);
    const KvDbObjectId id = makeDormer(data);
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(d->windowIds().length(), 1);
    const KvDbObjectId windowId = d->windowIds()[0];
    d->close();
    QelDbWindow* window = nullptr;
    ASSERT_EQ(kvdbOpenObject(window, windowId, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId style = window->styleId();
    EXPECT_EQ(window->shapeCode(), QelOpenShape::kPeakPentagon);
    EXPECT_GT(window->width(), 1.0);
    EXPECT_NEAR(window->rise(), window->width() / 2 * std::tan(std::atan(1.0) * 2 / 3), 1e-6);
    window->close();
    const KvDbObjectId standard = qelarch::standardStyleId(db.get(), QelDbWindowStyle::desc());
    EXPECT_NE(style, standard);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(QelDict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(), db.get())
                  .getNameList(names, ids),
              Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "the standard style and the dormer's copy";
    ASSERT_EQ(QelDict(qelarch::styleDictionaryName(QelDbProfileDef::desc()), QelDbProfileDef::desc(), db.get())
                  .getNameList(names, ids),
              Korv::eOk);
    EXPECT_EQ(ids.length(), 0) << "no profile definition";

    // A drawing of before kept such a window on a copy of the profile shape, the face's outline:
    // it is stated and cut by that outline (its record's rise 0) until the dormer is next
    // regenerated, which gives it a copy of the gable's code and its rise again.
    QelGeProfile gable;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p :
         {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 1), KvGePoint2d(1, 1.5), KvGePoint2d(0, 1)})
        corners.append(p);
    ASSERT_EQ(gable.appendRing(QelGeRing(corners)), Korv::eOk);
    KvDbObjectId outline;
    ASSERT_EQ(QelDbProfileDef::create(db.get(), L"Giebel vorher", gable, outline), Korv::eOk);
    QelDbWindowStyle* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, style, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(copy->setShapeType(QelOpenShape::kCustom), Korv::eOk);
    copy->setProfileId(outline);
    copy->close();
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(d->updateDormerElements(true), Korv::eOk);
    d->close();
    ASSERT_EQ(kvdbOpenObject(window, windowId, KvDb::kForRead), Korv::eOk);
    EXPECT_NE(window->styleId(), style);
    EXPECT_EQ(window->shapeCode(), QelOpenShape::kPeakPentagon);
    EXPECT_NEAR(window->rise(), window->width() / 2 * std::tan(std::atan(1.0) * 2 / 3), 1e-6);
    window->close();
}

TEST_F(DormerEditTest, RegenerationGivesTheElementsTheRoofRepresentationWhenThePrioritiesModuleIsThere) {
    const KvDbObjectId id = makeGable();
    testkit::PrioritiesDouble priorities;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    notify(id, roofId);
    ASSERT_EQ(priorities.roofRepRequests.size(), 1u);
    EXPECT_EQ(priorities.roofRepRequests[0].masterRoof, roofId);
    EXPECT_EQ(priorities.roofRepRequests[0].walls.length(), 3);
    EXPECT_EQ(priorities.markedModified, std::vector<KvDbObjectId>{roofId});
}

TEST_F(DormerEditTest, ErasingADormerRefreshesItsMasterRoofOutsideEditsAndPreviews) {
    DerivedRoofScope counting(*this);
    QelDrawingState* state = QelDrawingState::of(db.get());
    ASSERT_NE(state, nullptr);
    struct Case {
        ZevaDbDormer::DormerContext context;
        bool preview, bulkChangeBefore, refreshed;
    };
    for (const Case& c :
         {Case{ZevaDbDormer::kContextEditing, false, false, false},
          Case{ZevaDbDormer::kContextNone, true, false, false}, Case{ZevaDbDormer::kContextNone, false, false, true},
          Case{ZevaDbDormer::kContextNone, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.refreshed << c.bulkChangeBefore);
        const KvDbObjectId erased = makeGable();
        const KvDbObjectId stays = makeGable();
        ASSERT_NO_FATAL_FAILURE(tieTo(erased, counting.id));
        ASSERT_NO_FATAL_FAILURE(tieTo(stays, counting.id));
        resetCalls();
        DerivedRoof::refreshes = 0;
        DerivedRoof::bulkChangeDuringRefresh = false;
        state->setBulkChange(c.bulkChangeBefore);
        ZevaDbDormer::setDormerContext(c.context);
        ZevaDbDormer::setIsInPreview(c.preview);
        EXPECT_EQ(QzDbEntityUtils::eraseObject(erased, true), Korv::eOk);
        ZevaDbDormer::setIsInPreview(false);
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
        EXPECT_EQ(DerivedRoof::refreshes, c.refreshed ? 1 : 0);
        // The drawing's update switch is on around the refresh, and as it was afterwards.
        EXPECT_EQ(DerivedRoof::bulkChangeDuringRefresh, c.refreshed);
        EXPECT_EQ(state->isBulkChange(), c.bulkChangeBefore);
        state->setBulkChange(false);
        // A refresh changes nothing filed: the dormer that stays is not regenerated.
        EXPECT_TRUE(walls.script.calls.empty());
        EXPECT_FALSE(stays.isErased());
        EXPECT_EQ(QzDbEntityUtils::eraseObject(stays, true), Korv::eOk);
    }
}

TEST_F(DormerEditTest, ScalingByAScaleDescriptionFollowsTheUnitChangeOrTheScaleCommand) {
    const KvDbObjectId id = addFreeDormer(*this);
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(d->setHeight(1.0), Korv::eOk);
    QelScaleInfo unitOnly(db.get(), QelUnit::kMeter, QelUnit::kCentimeter);
    unitOnly.setUnitOnly(true);
    EXPECT_EQ(d->scaleBy(unitOnly), Korv::eOk);
    EXPECT_DOUBLE_EQ(d->height(), 100.0);
    EXPECT_DOUBLE_EQ(d->length(), 2.0) << "the size is kept";
    {
        KvEdCommandStack::Scope scale(L"SCALE");
        QelScaleInfo byTwo(db.get(), QelUnit::kMeter, QelUnit::kMeter);
        byTwo.setTransform(KvGeMatrix3d::scaling(2.0));
        EXPECT_EQ(d->scaleBy(byTwo), Korv::eOk);
    }
    EXPECT_DOUBLE_EQ(d->height(), 200.0);
    EXPECT_DOUBLE_EQ(d->length(), 4.0);
    EXPECT_DOUBLE_EQ(d->width(), 2.0);
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
    d->close();
}

TEST_F(DormerEditTest, ACopyTakenWithItsMasterRoofHasItsOwnAnchorOnTheCopiedRoof) {
    // COPY, and MIRROR keeping the sources, of the master roof with its dormer: the copied dormer's
    // anchor is its own and sits on the copied roof, the original keeps its anchor and roof, and
    // saving and reopening keeps both.
    const EditRun cases[] = {{L"COPY", {L"0,0", L"0,20", L""}}, {L"MIRROR", {L"0,-1", L"10,-1", L"No"}}};
    for (const EditRun& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.command));
        const KvDbObjectId dormer = gableInNewDrawing();
        ASSERT_FALSE(dormer.isNull());
        KvDbObjectId roofCopy, dormerCopy;
        copyWithCommand(c.command, c.answers, roofId, dormer, roofCopy, dormerCopy);
        const KvDbHandle handles[] = {roofId.handle(), dormer.handle(), roofCopy.handle(), dormerCopy.handle()};
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(reopened);
            KvDbObjectId ids[4];
            for (int i = 0; i < 4; ++i) ASSERT_EQ(db->getKvDbObjectId(ids[i], false, handles[i]), Korv::eOk);
            EXPECT_NE(expectOwnAnchor(ids[1], ids[0]), expectOwnAnchor(ids[3], ids[2]));
            if (!reopened) saveAndReopen("dormer-copy.dwg");
        }
    }
}

namespace {
struct DormerElements {
    KvDbObjectId roof;
    KvArray<KvDbObjectId> walls, windows;
    double roofVolume = 0.0;
};
DormerElements elementsOf(const KvDbObjectId& id) {
    DormerElements e;
    ZevaDbDormer* d = nullptr;
    EXPECT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
    if (d == nullptr) return e;
    e.roof = d->roofId();
    e.walls = d->wallIds();
    e.windows = d->windowIds();
    d->close();
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, e.roof, KvDb::kForRead) == Korv::eOk) {
        Volumod::Body body;
        EXPECT_EQ(roof->bodyWorld(body), Korv::eOk);
        e.roofVolume = body.volume();
        roof->close();
    }
    return e;
}

// The fixture's gable dormer as it is made: its start at x = 3, along +x, 2.0 long.
void startOfGable(const KvDbObjectId& dormer, KvGePoint3d& start) {
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
    start = d->startPoint();
    ASSERT_NEAR(start.x, 3.0, 1e-9);
    ASSERT_LT((d->direction() - KvGeVector3d(1, 0, 0)).length(), 1e-9);
    ASSERT_DOUBLE_EQ(d->length(), 2.0);
    d->close();
}

// A copy's elements are its own: a roof of the original's volume, three walls and a window,
// none of them the original's.
void expectElementsOfItsOwn(const DormerElements& copied, const DormerElements& original) {
    ASSERT_FALSE(copied.roof.isNull());
    EXPECT_NE(copied.roof, original.roof);
    EXPECT_NEAR(copied.roofVolume, original.roofVolume, 1e-6);
    ASSERT_EQ(copied.walls.length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(copied.walls[i].isNull()) << i;
        EXPECT_FALSE(original.walls.contains(copied.walls[i])) << i;
    }
    ASSERT_EQ(copied.windows.length(), 1);
    EXPECT_NE(copied.windows[0], original.windows[0]);
}

// The copy a command made of `original`: the drawing's other dormer of two.
void copyOf(const KvDbObjectId& original, KvDbObjectId& copy) {
    KvDbObjectIdArray dormers;
    ASSERT_EQ(qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), dormers), Korv::eOk);
    ASSERT_EQ(dormers.length(), 2);
    copy = dormers[0] == original ? dormers[1] : dormers[0];
}

// The gable dormer still at `start`, along +x, 2.0 long and up to date.
void expectGableAt(const KvDbObjectId& dormer, const KvGePoint3d& start) {
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
    expectPoint(d->startPoint(), start.x, start.y, start.z);
    EXPECT_LT((d->direction() - KvGeVector3d(1, 0, 0)).length(), 1e-9);
    EXPECT_DOUBLE_EQ(d->length(), 2.0);
    EXPECT_FALSE(d->isDirty());
    d->close();
}
} // namespace

// COPY of the dormer alone 3.0 east, and MIRROR keeping the source about x = 5.5 (the copy from
// 6.0 to 8.0): once the roof service has brought the dirty copy up to date (as the plug-in's
// reactor does after these commands), the copy has a roof, three walls and a window of its own,
// and the original keeps its elements. Both stand on the same plane of the south face at the
// same height, so the copy's roof is the original's moved (or turned end for end): the same
// volume, and the original's roof keeps its volume.
TEST_F(DormerEditTest, ADormerCopiedAloneGetsElementsOfItsOwn) {
    const EditRun cases[] = {{L"COPY", {L"0,0", L"3,0", L""}}, {L"MIRROR", {L"5.5,0", L"5.5,1", L"No"}}};
    for (const EditRun& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.command));
        const KvDbObjectId dormer = gableInNewDrawing();
        ASSERT_FALSE(dormer.isNull());
        const DormerElements before = elementsOf(dormer);
        ASSERT_GT(before.roofVolume, 0.0);
        ASSERT_EQ(before.walls.length(), 3);
        ASSERT_EQ(before.windows.length(), 1);
        runEdit(c.command, {dormer}, c.answers);
        KvDbObjectId copy;
        ASSERT_NO_FATAL_FAILURE(copyOf(dormer, copy));
        ZevaDbDormer* d = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(d, copy, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
        d->close();

        const DormerElements after = elementsOf(dormer), copied = elementsOf(copy);
        EXPECT_EQ(after.roof, before.roof);
        EXPECT_NEAR(after.roofVolume, before.roofVolume, 1e-9);
        ASSERT_NO_FATAL_FAILURE(expectElementsOfItsOwn(copied, before));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after.walls[i], before.walls[i]) << i;
        EXPECT_EQ(after.windows[0], before.windows[0]);
    }
}

// SCALE of the dormer by 1.5 about its start point: the command reaches the dormer's own scaling,
// which takes its sizes along (length 1.5 x 2.0 = 3.0, height 1.5 x 1.2 = 1.8).
TEST_F(DormerEditTest, TheScaleCommandScalesTheDormersSizes) {
    const KvDbObjectId dormer = makeGable();
    ZevaDbDormer* d = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
    const KvGePoint3d start = d->startPoint();
    ASSERT_DOUBLE_EQ(d->length(), 2.0);
    ASSERT_DOUBLE_EQ(d->height(), 1.2);
    d->close();
    const std::wstring base =
        std::to_wstring(start.x) + L"," + std::to_wstring(start.y) + L"," + std::to_wstring(start.z);
    runEdit(L"SCALE", {dormer}, {base.c_str(), L"1.5"});
    ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(d->length(), 3.0, 1e-9);
    EXPECT_NEAR(d->height(), 1.8, 1e-9);
    d->close();
}

// A dormer moved 4.0 north, past the ridge of the 6 deep roof, or mirrored about y = 5 (its front
// from y = 0.5 to 9.5, off the roof), no longer fits: once the roof service brings the dirty
// dormer up to date (as the plug-in's reactor does after MOVE and MIRROR), the refit of its walls
// fails and says so on the command line: on its base line past the ridge (10011, text 4031), and
// off the roof where no face is under it, mirrored or moved 30 east past the roof's east end at 10
// (text 4048, it does not fit there on its roof, not the host's bare "nothing there"). The dormer
// then goes back to where it stood and is regenerated there: its start point and direction are
// those before the command, and its roof is the one it had (the same id and volume). Mirrored to
// a start no face takes, it takes neither that start nor the mirrored direction (before, it was
// turned round at its old start and built there without a word).
TEST_F(DormerEditTest, ADormerMovedWhereItDoesNotFitSaysSoAndStaysWhereItWas) {
    const struct {
        EditRun run;
        std::wstring text;
        bool moved; // by the command, before the dormer is brought up to date
    } cases[] = {{{L"MOVE", {L"0,0", L"0,4"}}, zr::moduleText(4031), true},
                 {{L"MIRROR", {L"0,5", L"10,5", L"Yes"}}, zr::moduleText(4048), false},
                 {{L"MOVE", {L"0,0", L"30,0"}}, zr::moduleText(4048), true}};
    for (const auto& row : cases) {
        const EditRun& c = row.run;
        SCOPED_TRACE(kv::toUtf8(c.command));
        const KvDbObjectId dormer = gableInNewDrawing();
        ASSERT_FALSE(dormer.isNull());
        const DormerElements before = elementsOf(dormer);
        ASSERT_GT(before.roofVolume, 0.0);
        ZevaDbDormer* d = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
        const KvGePoint3d start = d->startPoint();
        const KvGeVector3d direction = d->direction();
        d->close();
        runEdit(c.command, {dormer}, c.answers);
        kv::Transcript::instance().clear();
        ASSERT_EQ(ZevaDbDormer::open(d, dormer, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(d->isDirty());
        EXPECT_EQ(d->startPoint().distanceTo(start) + (d->direction() - direction).length() > 1e-6, row.moved)
            << "the command moved or turned it";
        ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
        EXPECT_LT(d->startPoint().distanceTo(start), 1e-9);
        EXPECT_LT((d->direction() - direction).length(), 1e-9);
        EXPECT_FALSE(d->isDirty());
        d->close();
        ASSERT_FALSE(row.text.empty());
        EXPECT_NE(kv::Transcript::instance().text().find(row.text), std::wstring::npos)
            << kv::toUtf8(kv::Transcript::instance().text());
        const DormerElements after = elementsOf(dormer);
        EXPECT_EQ(after.roof, before.roof);
        EXPECT_NEAR(after.roofVolume, before.roofVolume, 1e-9);
    }
}

// MIRROR keeping the source, about the line x = 7, of a dormer whose roof and walls the user has
// erased (so the copy names no elements of another dormer and its walls are refitted): the
// original runs from its start (3, y0) along +x, 2.0 long, to (5, y0); the copy takes the mirrored
// place, its start the mirrored end (2 x 7 - 5 = 9, y0) and its direction +x (mirrored to -x and
// turned end for end), so it runs from 9 to 11, past the roof's east end at 10. Brought up to date
// (as the plug-in's reactor does after MIRROR), its refit fails and says so, and it stays at 9: a
// copy has no place of its own to go back to, and the place before the command was the
// original's. The original keeps its start, direction and length.
TEST_F(DormerEditTest, AMirroredCopyThatDoesNotFitIsNotSentOntoTheOriginal) {
    const KvDbObjectId dormer = gableInNewDrawing();
    ASSERT_FALSE(dormer.isNull());
    const DormerElements before = elementsOf(dormer);
    ASSERT_EQ(before.walls.length(), 3);
    KvGePoint3d start;
    ASSERT_NO_FATAL_FAILURE(startOfGable(dormer, start));
    ZevaDbDormer* d = nullptr;
    runEdit(L"ERASE", {before.roof, before.walls[0], before.walls[1], before.walls[2]}, {});
    runEdit(L"MIRROR", {dormer}, {L"7,0", L"7,5", L"No"});
    KvDbObjectId copy;
    ASSERT_NO_FATAL_FAILURE(copyOf(dormer, copy));
    kv::Transcript::instance().clear();
    ASSERT_EQ(ZevaDbDormer::open(d, copy, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(d->isDirty());
    ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
    expectPoint(d->startPoint(), 9.0, start.y, start.z);
    EXPECT_LT((d->direction() - KvGeVector3d(1, 0, 0)).length(), 1e-9);
    EXPECT_DOUBLE_EQ(d->length(), 2.0);
    EXPECT_FALSE(d->isDirty());
    d->close();
    EXPECT_NE(kv::Transcript::instance().text().find(zr::moduleText(4048)), std::wstring::npos)
        << kv::toUtf8(kv::Transcript::instance().text());
    expectGableAt(dormer, start);
}

// A copy of the gable dormer with its elements (base line from (3, y0) along +x, 2.0 long, on the
// south face of the 10 x 6 hip roof), taken by COPY 6.0 east or by MIRROR keeping the source about
// x = 7 (start 2 x 7 - 5 = 9, turned end for end to +x), runs from 9 to 11, past the roof's east end
// at 10; by COPY 3.5 west it runs from -0.5 to 1.5, its start past the west end at 0. No roof face
// is under the end past the roof (text 4048: it does not fit there on its roof). Brought up
// to date (as the plug-in's reactor does after these commands), the copy says so on the command
// line and stays where the command put it (start shifted by 6.0 or -3.5 along x, direction +x,
// length 2.0), without a roof, walls or window of its own and naming none of the original's; the
// drawing holds no element made for it. The original keeps its start, direction, length and its
// roof (the same id and volume), walls and window. MOVE then takes the copy where it does not fit
// either: to start at (6, y0 + 4), by (-3, 4) from 9 or by (6.5, 4) from -0.5, on the north face
// past the ridge at y = 3 (text 4031; y0 = (0.5 - 0.2 / cos 30) / tan 30 = 0.466, the start on
// the north face's top 6 - y0 - 4 = 1.534 from its eave, so at
// surfaceHeight(1.534) = 1.534 tan 30 + 0.2 / cos 30 = 1.1166; seen up that face, towards -y,
// left to right is -x, its direction), or to start at x = 8.5, from 8.5 to 10.5 along +x past
// the east end (text 4048). The copy that no face took at -0.5 moves on from there, not from
// the original's place. That is said once, the copy goes back to its start before
// the command and keeps no elements: its old place did not fit either, so nothing is refitted
// there and said again. MOVE then takes the copy to start at x = 6, its base line from 6 to 8 on
// the same plane and height as the original's: it gets a roof, three walls and a window of its
// own there, the roof the original's moved (the same volume).
TEST_F(DormerEditTest, ACopyThatDoesNotFitSaysSoAndKeepsNoElements) {
    const std::wstring text = zr::moduleText(4048);
    const struct {
        EditRun run;
        double dx;          // the copy's start less the original's, along x
        double badX, badDy; // where MOVE then puts the copy's start: x, and y less the original's
        double badDirX;     // and the direction there, along x
        std::wstring badText;
    } cases[] = {{{L"COPY", {L"0,0", L"6,0", L""}}, 6.0, 6.0, 4.0, -1.0, zr::moduleText(4031)},
                 {{L"COPY", {L"0,0", L"-3.5,0", L""}}, -3.5, 8.5, 0.0, 1.0, text},
                 {{L"COPY", {L"0,0", L"-3.5,0", L""}}, -3.5, 6.0, 4.0, -1.0, zr::moduleText(4031)},
                 {{L"MIRROR", {L"7,0", L"7,5", L"No"}}, 6.0, 6.0, 4.0, -1.0, zr::moduleText(4031)}};
    for (const auto& row : cases) {
        const EditRun& c = row.run;
        SCOPED_TRACE(kv::toUtf8(c.command) + " " + std::to_string(row.dx) + " then " + std::to_string(row.badDy));
        const KvDbObjectId dormer = gableInNewDrawing();
        ASSERT_FALSE(dormer.isNull());
        const DormerElements before = elementsOf(dormer);
        ASSERT_GT(before.roofVolume, 0.0);
        ASSERT_EQ(before.walls.length(), 3);
        ASSERT_EQ(before.windows.length(), 1);
        KvGePoint3d start;
        ASSERT_NO_FATAL_FAILURE(startOfGable(dormer, start));
        ZevaDbDormer* d = nullptr;
        KvDbObjectIdArray wallsBefore, massBefore;
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbWall::desc(), wallsBefore), Korv::eOk);
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbMassElem::desc(), massBefore), Korv::eOk);

        runEdit(c.command, {dormer}, c.answers);
        KvDbObjectId copy;
        ASSERT_NO_FATAL_FAILURE(copyOf(dormer, copy));
        kv::Transcript::instance().clear();
        ASSERT_EQ(ZevaDbDormer::open(d, copy, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(d->isDirty());
        ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
        expectPoint(d->startPoint(), start.x + row.dx, start.y, start.z);
        EXPECT_LT((d->direction() - KvGeVector3d(1, 0, 0)).length(), 1e-9);
        EXPECT_DOUBLE_EQ(d->length(), 2.0);
        EXPECT_FALSE(d->isDirty());
        d->close();
        ASSERT_FALSE(text.empty());
        EXPECT_NE(kv::Transcript::instance().text().find(text), std::wstring::npos)
            << kv::toUtf8(kv::Transcript::instance().text());

        const DormerElements copied = elementsOf(copy);
        EXPECT_TRUE(copied.roof.isNull());
        EXPECT_EQ(copied.walls.length(), 0);
        EXPECT_EQ(copied.windows.length(), 0);
        KvDbObjectIdArray wallsAfter, massAfter;
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbWall::desc(), wallsAfter), Korv::eOk);
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbMassElem::desc(), massAfter), Korv::eOk);
        EXPECT_EQ(wallsAfter.length(), wallsBefore.length());
        EXPECT_EQ(massAfter.length(), massBefore.length());

        expectGableAt(dormer, start);
        const DormerElements after = elementsOf(dormer);
        EXPECT_EQ(after.roof, before.roof);
        EXPECT_NEAR(after.roofVolume, before.roofVolume, 1e-9);
        ASSERT_EQ(after.walls.length(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after.walls[i], before.walls[i]) << i;
        ASSERT_EQ(after.windows.length(), 1);
        EXPECT_EQ(after.windows[0], before.windows[0]);

        // MOVE to a place where the copy does not fit either: one message, and the copy is back
        // where it stood, without elements.
        const std::wstring bad = std::to_wstring(row.badX - (start.x + row.dx)) + L"," + std::to_wstring(row.badDy);
        runEdit(L"MOVE", {copy}, {L"0,0", bad.c_str()});
        kv::Transcript::instance().clear();
        ASSERT_EQ(ZevaDbDormer::open(d, copy, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(d->isDirty());
        const double badY = start.y + row.badDy;
        const double badZ = row.badDy == 0.0 ? start.z : surfaceHeight(6.0 - badY);
        expectPoint(d->startPoint(), row.badX, badY, badZ);
        EXPECT_LT((d->direction() - KvGeVector3d(row.badDirX, 0, 0)).length(), 1e-9);
        ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
        expectPoint(d->startPoint(), start.x + row.dx, start.y, start.z);
        EXPECT_LT((d->direction() - KvGeVector3d(1, 0, 0)).length(), 1e-9);
        EXPECT_FALSE(d->isDirty());
        d->close();
        EXPECT_EQ(kv::Transcript::instance().text(), row.badText + L"\n");
        const DormerElements again = elementsOf(copy);
        EXPECT_TRUE(again.roof.isNull());
        EXPECT_EQ(again.walls.length(), 0);
        EXPECT_EQ(again.windows.length(), 0);
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbWall::desc(), wallsAfter), Korv::eOk);
        ASSERT_EQ(qelbase::getAllObjectsOfClass(QelDbMassElem::desc(), massAfter), Korv::eOk);
        EXPECT_EQ(wallsAfter.length(), wallsBefore.length());
        EXPECT_EQ(massAfter.length(), massBefore.length());

        const std::wstring by = std::to_wstring(6.0 - (start.x + row.dx)) + L",0";
        runEdit(L"MOVE", {copy}, {L"0,0", by.c_str()});
        ASSERT_EQ(ZevaDbDormer::open(d, copy, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(d->isDirty());
        ASSERT_TRUE(queryIfDormex()->updateDormerIfDirty(d));
        expectPoint(d->startPoint(), 6.0, start.y, start.z);
        d->close();
        const DormerElements moved = elementsOf(copy);
        ASSERT_NO_FATAL_FAILURE(expectElementsOfItsOwn(moved, before));
        EXPECT_EQ(elementsOf(dormer).roof, before.roof);
    }
}
