// A fresh room run takes over what the user set in the stored calculation: which pieces
// are combined or grouped, the merge of stored sub-areas and room objects into the fresh
// ones, the ring that starts at a change of building part, and the object cache reset.
#include "RoomCalcTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "qelarch/QelDbWall.h"

namespace {

/// A room manager whose room take-off steps answer from the test: a sub-area without a
/// record gets a filling record of area 1 (status `subAreaStatus`), measuring a room
/// object gives it one sub-area (status `measureStatus`), and grouping keeps the first
/// of every set of equal room objects.
class ReconcileManager : public RoomManagerUnderTest {
public:
    Korv::ErrorStatus subAreaStatus = Korv::eOk;
    Korv::ErrorStatus measureStatus = Korv::eOk;
    int subAreaCalls = 0, combined = 0, completed = 0;

    void attachRefurbish(ZevaIfRefurbish* service) { refurbishService = service; }
    Korv::ErrorStatus calculateSubArea(QzQntSubAreaData& record, const CString&, bool, bool) override {
        ++subAreaCalls;
        if (subAreaStatus != Korv::eOk) return subAreaStatus;
        if (record.quantities() == nullptr) {
            QzQntFilingData q;
            q.area = 1.0;
            record.setQuantities(&q);
        }
        return Korv::eOk;
    }
    Korv::ErrorStatus prepareSubEntitySubAreas(QzQntSubEntityData&) override { return Korv::eOk; }
    Korv::ErrorStatus combineEqualSubAreas(QzQntSubEntityData&) override {
        ++combined;
        return Korv::eOk;
    }
    void completeSubEntity(QzQntSubEntityData&) override { ++completed; }
    Korv::ErrorStatus calculateBoundingObject(QzQntSubEntityData& record, const QelGeProfile&, const QzDbObjectId&,
                                              bool) override {
        if (measureStatus != Korv::eOk) return measureStatus;
        QzQntSubAreaData sub;
        sub.setEntityId(record.entityId());
        sub.setType(2);
        QzArray<QzQntSubAreaData> subs;
        subs.Add(sub);
        record.setSubAreaArray(subs);
        return Korv::eOk;
    }
    Korv::ErrorStatus groupSubEntities(const QzArray<QzQntSubEntityData>& records,
                                       QzArray<QzQntSubEntityData>& groups) override {
        groups.RemoveAll();
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            bool grouped = false;
            for (INT_PTR g = 0; g < groups.GetSize() && !grouped; ++g)
                grouped = isSameQntSubEntityGroup(groups[g], records[i]);
            if (!grouped) groups.Add(records[i]);
        }
        return Korv::eOk;
    }
};

QzDbObjectId reconcileOwn(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }

/// A filling sub-area (kind 1 door, 3 window) of the part with its area and one VOB flag.
QzQntSubAreaData reconcileFilling(int kind, double area, const QzDbObjectId& part = QzDbObjectId()) {
    QzQntSubAreaData sub;
    sub.setSubEntity(kind);
    sub.setType(2);
    sub.setEntityId(part);
    QzQntFilingData q;
    q.area = area;
    q.width = 1.0;
    sub.setQuantities(&q);
    EXPECT_TRUE(sub.setVobAreaLength(1));
    return sub;
}

QzQntSubEntityData reconcileRoomObject(QzQntEntityType type, const QzArray<QzQntSubAreaData>& subs,
                                       const QzDbObjectId& part = {}) {
    QzQntSubEntityData record;
    record.setType(type);
    record.setEntityId(part);
    record.setSubAreaArray(subs);
    return record;
}

QzQntSubEntityData reconcileWall(const CString& subSurface) {
    QzQntSubAreaData sub;
    sub.setSurface(subSurface);
    QzArray<QzQntSubAreaData> subs;
    subs.Add(sub);
    QzQntSubEntityData record = reconcileRoomObject(QzQntEntityType::kWall, subs);
    QzQntWallData q;
    q.area = 12.5;
    q.height = 2.5;
    record.setQuantities(&q);
    return record;
}

TEST(RoomReconcile, GroupsFollowEveryPieceOfBothObjects) {
    ReconcileManager m;
    // Walls whose only sub-areas differ in their surface are two groups.
    EXPECT_FALSE(m.isSameQntSubEntityGroup(reconcileWall(L"Putz"), reconcileWall(L"Fliesen")));
    EXPECT_TRUE(m.isSameQntSubEntityGroup(reconcileWall(L"Putz"), reconcileWall(L"Putz")));

    // A window and a door on each side: the window does not match the door, so every
    // pair, not index by index, decides.
    QzArray<QzQntSubAreaData> mixed;
    mixed.Add(reconcileFilling(3, 2.0));
    mixed.Add(reconcileFilling(1, 2.0));
    EXPECT_FALSE(m.isSameQntSubEntityGroup(reconcileRoomObject(QzQntEntityType::kNone, mixed),
                                           reconcileRoomObject(QzQntEntityType::kNone, mixed)));
    QzArray<QzQntSubAreaData> windows;
    windows.Add(reconcileFilling(3, 2.0));
    windows.Add(reconcileFilling(3, 2.0));
    EXPECT_TRUE(m.isSameQntSubEntityGroup(reconcileRoomObject(QzQntEntityType::kNone, windows),
                                          reconcileRoomObject(QzQntEntityType::kNone, windows)));

    // Multi-view blocks group whatever their sub-areas; the counts must still agree.
    EXPECT_TRUE(m.isSameQntSubEntityGroup(reconcileRoomObject(QzQntEntityType::kMvBlock, mixed),
                                          reconcileRoomObject(QzQntEntityType::kMvBlock, windows)));
    QzArray<QzQntSubAreaData> one;
    one.Add(reconcileFilling(3, 2.0));
    EXPECT_FALSE(m.isSameQntSubEntityGroup(reconcileRoomObject(QzQntEntityType::kMvBlock, mixed),
                                           reconcileRoomObject(QzQntEntityType::kMvBlock, one)));
}

TEST(RoomReconcile, SubAreasCombineByKindAndRecord) {
    ReconcileManager m;
    EXPECT_TRUE(m.isSameQntSubArea(reconcileFilling(3, 2.0), reconcileFilling(3, 2.0)));
    EXPECT_FALSE(m.isSameQntSubArea(reconcileFilling(3, 2.0), reconcileFilling(3, 2.0 + 2e-6)));
    EXPECT_TRUE(m.isSameQntSubArea(reconcileFilling(3, 2.0), reconcileFilling(3, 2.0 + 5e-7)));
    // Area rooms never combine, even with themselves (kept as the rule reads).
    QzQntSubAreaData room = reconcileFilling(12, 2.0);
    EXPECT_FALSE(m.isSameQntSubArea(room, room));
    // Kinds with a record comparison but no record (or a foreign one) do not combine.
    QzQntSubAreaData bare;
    bare.setSubEntity(zeva::kSubAreaBeam);
    EXPECT_FALSE(m.isSameQntSubArea(bare, bare));
    bare.setSubEntity(zeva::kSubAreaNone);
    EXPECT_TRUE(m.isSameQntSubArea(bare, bare));
    QzQntSubAreaData flagged = reconcileFilling(3, 2.0);
    flagged.setVobArea(true, 0);
    EXPECT_FALSE(m.isSameQntSubArea(flagged, reconcileFilling(3, 2.0)));
    // An empty VOB list reads as an unset flag rather than failing.
    QzQntSubAreaData empty;
    EXPECT_TRUE(m.isSameQntSubArea(empty, bare));

    EXPECT_FALSE(RoomCalcManager::isSameWallGroup(nullptr, nullptr));
    EXPECT_FALSE(RoomCalcManager::isSameSlabGroup(nullptr, nullptr));
    EXPECT_FALSE(RoomCalcManager::isSameColumnGroup(nullptr, nullptr));
    QzQntColumnData a, b;
    b.material = L"Beton";
    EXPECT_TRUE(RoomCalcManager::isSameColumnGroup(&a, &a));
    EXPECT_FALSE(RoomCalcManager::isSameColumnGroup(&a, &b));
}

TEST(RoomReconcile, RingStartsAtAChangeOfBuildingPart) {
    KvDbObjectId a, b;
    a.setFromOldId(0x1001);
    b.setFromOldId(0x1002);
    auto ringOf = [](const std::vector<KvDbObjectId>& creators) {
        auto ring = std::make_unique<QelGeRing>();
        for (size_t i = 0; i < creators.size(); ++i) {
            auto* seg = new ZevaGeSegment2d(2.5, creators[i]);
            QelGeSegment2d shape(KvGePoint2d(double(i), 0.0), KvGePoint2d(double(i) + 1.0, 0.0), 0.0);
            seg->setCurve(shape.releaseCurve());
            EXPECT_EQ(ring->appendSegment(seg), Korv::eOk);
        }
        QelGeProfile profile;
        EXPECT_EQ(profile.appendRing(ring.release()), Korv::eOk);
        return profile;
    };
    auto creatorsOf = [](const QelGeProfile& profile) {
        std::vector<KvDbObjectId> out;
        const QelGeRing* ring = profile.ringAt(0);
        for (int i = 0; i < ring->numSegments(); ++i)
            out.push_back(dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i))->crtId());
        return out;
    };
    QelGeProfile turned = ringOf({a, a, b, b, a});
    RoomCalcManager::rotateRingToPartBoundary(turned);
    EXPECT_EQ(creatorsOf(turned), (std::vector<KvDbObjectId>{b, b, a, a, a}));
    QelGeProfile single = ringOf({a, a, a});
    RoomCalcManager::rotateRingToPartBoundary(single);
    EXPECT_EQ(single.ringAt(0)->segmentAt(0)->startPoint(), KvGePoint2d(0.0, 0.0));
    QelGeProfile none;
    RoomCalcManager::rotateRingToPartBoundary(none);
}

TEST(RoomReconcile, ObjectCacheIsKeptOnRequest) {
    ReconcileManager m;
    KvDbObjectId a;
    a.setFromOldId(0x1001);
    m.objectCache()[reconcileOwn(a)] = reconcileOwn(a);
    m.setKeepObjectCache(true);
    m.resetObjectCache();
    EXPECT_EQ(m.objectCache().size(), 1u);
    m.setKeepObjectCache(false);
    m.resetObjectCache();
    EXPECT_TRUE(m.objectCache().empty());
}

struct RoomReconcileMerge : RoomCalcTest {
    ReconcileManager m;
    QzDbObjectId wallA, wallB, gone;
    KvDbObjectId roomId;
    void SetUp() override {
        RoomCalcTest::SetUp();
        buildHouse();
        roomId = addRoom(5, 4); // while the house is closed
        const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
        ASSERT_GE(walls.length(), 3);
        wallA = reconcileOwn(walls[0]);
        wallB = reconcileOwn(walls[1]);
        gone = reconcileOwn(walls[2]);
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, walls[2], KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(object->erase(), Korv::eOk);
        object->close();
    }
};

TEST_F(RoomReconcileMerge, StoredPiecesOfErasedPartsOnlyWhenFixed) {
    QzArray<QzQntSubAreaData> stored, fresh;
    QzQntSubAreaData fixed = reconcileFilling(3, 2.0, gone);
    fixed.setType(3);
    fixed.setName(L"fixed");
    QzQntSubAreaData calculated = reconcileFilling(3, 2.0, gone);
    stored.Add(fixed);
    stored.Add(calculated);
    QzQntSubAreaData freshFixed = reconcileFilling(3, 1.0, wallA);
    freshFixed.setType(3);
    fresh.Add(freshFixed); // fixed pieces of the run itself are dropped
    fresh.Add(reconcileFilling(3, 1.0, wallA));
    EXPECT_EQ(m.mergeStoredSubAreas(stored, fresh, true), Korv::eOk);
    ASSERT_EQ(fresh.GetSize(), 2);
    EXPECT_EQ(fresh[0].entityId(), wallA);
    EXPECT_EQ(fresh[1].name(), CString(L"fixed"));
    EXPECT_EQ(fresh[1].type(), 3);
}

TEST_F(RoomReconcileMerge, RenamedWindowKeepsUserSettings) {
    QzQntSubAreaData stored = reconcileFilling(3, 2.0, wallA);
    stored.setName(L"Fenster Bad");
    stored.setSubtract(true);
    stored.setSurface(L"Putz");
    stored.setVobArea(true, 0);
    stored.setIntQntId(7);
    QzArray<QzQntSubAreaData> storedList;
    storedList.Add(stored);

    struct Case {
        double freshArea;
        bool vobCopied;
    };
    for (const Case& c : {Case{2.0, true}, Case{2.5, false}, Case{0.0, true}}) {
        QzArray<QzQntSubAreaData> fresh;
        fresh.Add(reconcileFilling(3, c.freshArea, wallA));
        EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, true), Korv::eOk);
        ASSERT_EQ(fresh.GetSize(), 1);
        EXPECT_EQ(fresh[0].name(), CString(L"Fenster Bad"));
        EXPECT_TRUE(fresh[0].subtract());
        EXPECT_EQ(fresh[0].surface(), CString(L"Putz"));
        EXPECT_EQ(fresh[0].quantities()->intQntId, 7u);
        EXPECT_EQ(fresh[0].vobArea(0), c.vobCopied) << c.freshArea;
    }
    // With the switch already off the flag stays as the run set it.
    QzArray<QzQntSubAreaData> fresh;
    fresh.Add(reconcileFilling(3, 2.0, wallA));
    EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, false), Korv::eOk);
    EXPECT_FALSE(fresh[0].vobArea(0));
}

TEST_F(RoomReconcileMerge, UserChangedVobFlagsBeyondTheFreshListAreSkipped) {
    QzQntSubAreaData stored = reconcileFilling(3, 2.0, wallA);
    ASSERT_TRUE(stored.setVobAreaUCLength(3));
    stored.setVobAreaUC(true, 0);
    stored.setVobAreaUC(true, 2);
    stored.setVobArea(true, 0);
    QzArray<QzQntSubAreaData> storedList, fresh;
    storedList.Add(stored);
    QzQntSubAreaData bare; // no VOB lists at all
    bare.setSubEntity(zeva::kSubAreaWindow);
    bare.setEntityId(wallA);
    fresh.Add(bare);
    fresh.Add(reconcileFilling(3, 2.5, wallA));
    EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, true), Korv::eOk);
    ASSERT_EQ(fresh.GetSize(), 2);
    EXPECT_EQ(fresh[1].vobAreaUCArray().GetSize(), 3);
    EXPECT_TRUE(fresh[1].vobArea(0)); // the user's own flag is copied despite the area change
    EXPECT_EQ(fresh[1].vobAreaArray().GetSize(), 1);
}

TEST_F(RoomReconcileMerge, MissingStoredPiecesAreRecalculatedOrSkipped) {
    QzQntSubAreaData stored = reconcileFilling(3, 2.0, wallB);
    stored.setIntQntId(9);
    stored.setRefType(0);
    QzArray<QzQntSubAreaData> storedList;
    storedList.Add(stored);

    QzArray<QzQntSubAreaData> fresh;
    fresh.Add(reconcileFilling(3, 1.0, wallA));
    EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, true), Korv::eOk);
    ASSERT_EQ(fresh.GetSize(), 2);
    EXPECT_EQ(fresh[1].type(), 2);
    EXPECT_EQ(fresh[1].quantities()->intQntId, 9u);

    // A failed recalculation adds nothing; the refurbishment filter leaves type 0 out.
    m.subAreaStatus = Korv::eBadInput;
    fresh.RemoveAll();
    EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, true), Korv::eOk);
    EXPECT_EQ(fresh.GetSize(), 0);
    m.subAreaStatus = Korv::eOk;
    testkit::RefurbishDouble refurbish;
    m.attachRefurbish(&refurbish);
    m.setRoomRefurbishFilter(true, true);
    EXPECT_EQ(m.mergeStoredSubAreas(storedList, fresh, true), Korv::eOk);
    EXPECT_EQ(fresh.GetSize(), 0);
    m.attachRefurbish(nullptr);
}

TEST_F(RoomReconcileMerge, HoleSubAreasAreKeyedByTheirReferenceType) {
    testkit::RefurbishDouble refurbish;
    refurbish.states[wallA.getId()] = 1;
    refurbish.states[wallB.getId()] = 2;
    m.attachRefurbish(&refurbish);
    QzQntSubAreaData a, b;
    a.setEntityId(wallA);
    b.setEntityId(wallB);
    EXPECT_FALSE(m.isSameQntSubArea(a, b));
    const CString hole = roomtest::moduleText(8150) + L" 1";
    a.setName(hole);
    b.setName(hole);
    EXPECT_TRUE(m.isSameQntSubArea(a, b));
    b.setRefType(1);
    EXPECT_FALSE(m.isSameQntSubArea(a, b));
    m.attachRefurbish(nullptr);
}

TEST_F(RoomReconcileMerge, RoomObjectsMergeAndMissingOnesAreMeasuredAgain) {
    QzArray<QzQntSubEntityData> stored, fresh;
    QzQntSubEntityData matched = reconcileRoomObject(QzQntEntityType::kSlab, {}, wallA);
    matched.setSurface(L"Estrich");
    matched.setDescription(L"Boden Bad");
    matched.setDescriptionState(1);
    matched.setSubtract(true);
    QzQntSubEntityData missing = reconcileRoomObject(QzQntEntityType::kFloorSlab, {}, wallB);
    missing.setCalculationType(2);
    QzQntSubEntityData erased = reconcileRoomObject(QzQntEntityType::kFloorSlab, {}, gone);
    erased.setCalculationType(2);
    stored.Add(matched);
    stored.Add(missing);
    stored.Add(erased);
    QzQntSubAreaData freshSub = reconcileFilling(3, 1.0, wallA);
    QzArray<QzQntSubAreaData> freshSubs;
    freshSubs.Add(freshSub);
    fresh.Add(reconcileRoomObject(QzQntEntityType::kFloorSlab, freshSubs, wallA));
    fresh.Add(reconcileRoomObject(QzQntEntityType::kWall, {}, reconcileOwn(KvDbObjectId())));
    m.runningNumbers().RemoveAll();
    for (int i = 0; i < 3; ++i) m.runningNumbers().Add(1);

    EXPECT_EQ(m.mergeStoredSubEntities(stored, fresh, QelGeProfile(), QzDbObjectId()), Korv::eOk);
    ASSERT_EQ(fresh.GetSize(), 3);
    EXPECT_EQ(fresh[0].type(), QzQntEntityType::kSlab);
    EXPECT_EQ(fresh[0].surface(), CString(L"Estrich"));
    EXPECT_EQ(fresh[0].description(), CString(L"Boden Bad"));
    EXPECT_TRUE(fresh[0].subtract());
    EXPECT_EQ(fresh[0].subAreaArray()[0].surface(), CString(L"Estrich"));
    EXPECT_EQ(fresh[2].entityId(), wallB); // behind the fresh ones
    EXPECT_EQ(fresh[2].calculationType(), 2);
    EXPECT_EQ(m.runningNumbers()[1], 2);
    EXPECT_EQ(m.runningNumbers()[2], 2);
    EXPECT_EQ(m.completed, 2);

    // Left out, measured in vain, or a counter list too short: nothing added, no crash.
    fresh.RemoveAll();
    m.partsLeftOut().Add(wallB);
    EXPECT_EQ(m.mergeStoredSubEntities(stored, fresh, QelGeProfile(), QzDbObjectId()), Korv::eOk);
    m.partsLeftOut().RemoveAll();
    m.measureStatus = Korv::eBadInput;
    EXPECT_EQ(m.mergeStoredSubEntities(stored, fresh, QelGeProfile(), QzDbObjectId()), Korv::eOk);
    EXPECT_EQ(fresh.GetSize(), 0);
    m.measureStatus = Korv::eOk;
    m.runningNumbers().RemoveAll();
    EXPECT_EQ(m.mergeStoredSubEntities(stored, fresh, QelGeProfile(), QzDbObjectId()), Korv::eOk);
    EXPECT_EQ(fresh.GetSize(), 1);
}

TEST_F(RoomReconcileMerge, RoomTakesOverAndGroups) {
    ASSERT_FALSE(roomId.isNull());
    QzQntRoomData stored, fresh;
    stored.room = reconcileOwn(roomId);
    stored.reduction = 3.5;
    fresh.room = stored.room;
    fresh.faces.Add(reconcileWall(L"Putz"));
    fresh.faces.Add(reconcileWall(L"Putz"));
    fresh.faces.Add(reconcileWall(L"Fliesen"));
    EXPECT_EQ(m.updateRoomFromStored(stored, fresh), Korv::eOk);
    EXPECT_DOUBLE_EQ(fresh.reduction, 3.5);
    EXPECT_EQ(fresh.faces.GetSize(), 2);

    // A room that does not open: only the reduction is taken.
    QzQntRoomData lost;
    lost.room = gone;
    lost.reduction = 1.5;
    QzQntRoomData target;
    target.faces.Add(reconcileWall(L"Putz"));
    target.faces.Add(reconcileWall(L"Putz"));
    EXPECT_EQ(m.updateRoomFromStored(lost, target), Korv::eNothingThere);
    EXPECT_DOUBLE_EQ(target.reduction, 1.5);
    EXPECT_EQ(target.faces.GetSize(), 2);

    // Without a grouping step the merged list stays.
    RoomManagerUnderTest plain;
    QzQntRoomData kept = fresh;
    kept.faces.Add(reconcileWall(L"Putz"));
    EXPECT_EQ(plain.updateRoomFromStored(stored, kept), Korv::eOk);
    EXPECT_EQ(kept.faces.GetSize(), 3);
}

} // namespace
