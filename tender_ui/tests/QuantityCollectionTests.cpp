// Quantity collection and grouping: merging of equal building parts by their materials,
// the records the tender drops, the range fall-backs without the areas service and the
// room walls cut at the room's height value.
#include <string>
#include <vector>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbEntity.h"
#include "testkit/ModelSpace.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "kvrx/KvRxDictionary.h"

namespace {

class TenderCollectionTest : public gaebuitest::TenderHostTest {
protected:
    void TearDown() override {
        JnDbExtCatalogsManager::instance().objects().clear();
        TenderHostTest::TearDown();
    }
    KvDbObjectId newObject() {
        return testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    }

    // A wall record of the object with one entry; `materials` are cached on the object under their codes.
    QzQntEntityData wall(const KvDbObjectId& id, const wchar_t* description, double area,
                         std::initializer_list<const wchar_t*> materials) {
        QzQntEntityData e;
        e.setType(QzQntEntityType::kWall);
        QzDbObjectId objectId;
        objectId.getId() = id;
        e.setEntityId(objectId);
        e.setDescription(description);
        QzQntWallData q;
        q.area = area;
        q.height = 2.5;
        q.mainIds.Add(static_cast<unsigned>(id.handle().low()));
        e.setQuantities(&q);
        JnDbDataCacheObject* cached = JnDbExtCatalogsManager::instance().objects().getObject(id);
        EXPECT_NE(cached, nullptr);
        for (const wchar_t* code : materials) {
            JnDbExtCatalogData data;
            JnDbMatId key;
            key.setApplySrc(1);
            key.setObjectType(1);
            key.setCode(code);
            data.setMatId(key);
            (void)cached->addMaterial(data, KvDbObjectId());
        }
        return e;
    }
    static QzQntEntityData ofKind(QzQntEntityType kind) {
        QzQntEntityData e;
        e.setType(kind);
        return e;
    }
    JnUiGaebOutputManager& output() { return *JnUiGaebOutputManager::instance(); }
};

TEST_F(TenderCollectionTest, EqualWallsWithEqualMaterialsMergeIntoTheEarlierOne) {
    QzArray<QzQntEntityData> records;
    records.Add(wall(newObject(), L"Wand A", 10.0, {L"M1"}));
    records.Add(wall(newObject(), L"Wand B", 10.0, {L"M1"}));
    records.Add(wall(newObject(), L"Wand C", 12.0, {L"M1"}));
    output().collectEntityMaterials(records);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(records[0].description(), CString(L"Wand A, Wand B"));
    EXPECT_EQ(records[0].quantities()->mainIds.GetSize(), 2);
    EXPECT_EQ(records[1].description(), CString(L"Wand C"));
}

// A group of many walls takes each one's identifiers, in its sub-area too, and its description
// in the order the walls came, however the walls of other groups lie between them.
TEST_F(TenderCollectionTest, MergedWallsAddTheirIdentifiersAndDescriptionsInTheirOrder) {
    QzArray<QzQntEntityData> records;
    const struct {
        const wchar_t* name;
        double area;
        unsigned id;
    } walls[] = {{L"A", 10.0, 1}, {L"B", 10.0, 2}, {L"X", 12.0, 3}, {L"C", 10.0, 4}, {L"Y", 12.0, 5}, {L"D", 10.0, 6}};
    for (const auto& w : walls) {
        QzQntEntityData e = wall(newObject(), w.name, w.area, {L"M1"});
        QzQntSubAreaData sub;
        ASSERT_EQ(sub.init(1), Korv::eOk);
        ASSERT_NE(sub.quantities(), nullptr);
        sub.quantities()->mainIds.Add(100 + w.id);
        // With sub-areas the parts are compared by them: X and Y face the other side.
        sub.setSurface(w.area > 11.0 ? L"aussen" : L"innen");
        e.addSubArea(sub);
        records.Add(e);
    }
    output().collectEntityMaterials(records);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(records[0].description(), CString(L"A, B, C, D"));
    EXPECT_EQ(records[1].description(), CString(L"X, Y"));
    const auto ids = [](const QzQuantitiesData* q) {
        std::vector<unsigned> out;
        for (INT_PTR i = 0; q != nullptr && i < q->mainIds.GetSize(); ++i) out.push_back(q->mainIds[i]);
        return out;
    };
    ASSERT_EQ(records[0].subAreaArray().GetSize(), 1);
    EXPECT_EQ(ids(records[0].subAreaArray()[0].quantities()), (std::vector<unsigned>{101, 102, 104, 106}));
    EXPECT_EQ(ids(records[1].subAreaArray()[0].quantities()), (std::vector<unsigned>{103, 105}));
    EXPECT_EQ(records[0].quantities()->mainIds.GetSize(), 4);
}

// Walls equal within the quantity tolerance merge into the first equal one found, also
// across the edge of the buckets the merging files them in; materials still decide.
TEST_F(TenderCollectionTest, WallsEqualWithinTheToleranceMergeIntoTheFirstFound) {
    struct Wall {
        const wchar_t* name;
        double length;
        const wchar_t* material;
    };
    const Wall walls[] = {{L"A", 5.0, L"M1"},       {L"B", 5.0000009, L"M1"}, {L"C", 5.0000018, L"M1"},
                          {L"D", 4.9999995, L"M1"}, {L"E", 4.9999995, L"M2"}, {L"F", 5.0000012, L"M1"}};
    QzArray<QzQntEntityData> records;
    for (const Wall& w : walls) {
        QzQntEntityData e = wall(newObject(), w.name, 10.0, {w.material});
        QzQntWallData q = *dynamic_cast<const QzQntWallData*>(e.quantities());
        q.length = w.length;
        e.setQuantities(&q);
        records.Add(e);
    }
    output().collectEntityMaterials(records);
    ASSERT_EQ(records.GetSize(), 3);
    EXPECT_EQ(records[0].description(), CString(L"A, B, D"));
    EXPECT_EQ(records[1].description(), CString(L"C, F")) << "F is nearer C than A";
    EXPECT_EQ(records[2].description(), CString(L"E")) << "another material";
}

TEST_F(TenderCollectionTest, OnlyTheLaterWallsMaterialsAreChecked) {
    const KvDbObjectId full = newObject(), subset = newObject();
    QzArray<QzQntEntityData> fullFirst;
    fullFirst.Add(wall(full, L"voll", 10.0, {L"M1", L"M2"}));
    fullFirst.Add(wall(subset, L"teil", 10.0, {L"M1"}));
    output().collectEntityMaterials(fullFirst);
    ASSERT_EQ(fullFirst.GetSize(), 1) << "a subset merges into the earlier wall";
    EXPECT_EQ(fullFirst[0].description(), CString(L"voll, teil"));

    QzArray<QzQntEntityData> subsetFirst;
    subsetFirst.Add(wall(subset, L"teil", 10.0, {}));
    subsetFirst.Add(wall(full, L"voll", 10.0, {}));
    output().collectEntityMaterials(subsetFirst);
    EXPECT_EQ(subsetFirst.GetSize(), 2) << "the reverse order does not merge";
}

TEST_F(TenderCollectionTest, RecordsWithoutQuantitiesAndKindsTheTenderDrops) {
    QzArray<QzQntEntityData> records;
    records.Add(ofKind(QzQntEntityType::kWindow));
    records.Add(ofKind(QzQntEntityType::kMassGroup));
    records.Add(ofKind(QzQntEntityType::kWindow)); // both without quantities: equal, nothing to append
    records.Add(ofKind(QzQntEntityType::kVirtualBoundary));
    QzQntEntityData withQuantities = ofKind(QzQntEntityType::kWindow);
    QzQntWindowData window;
    window.mainIds.Add(7);
    withQuantities.setQuantities(&window);
    records.Add(withQuantities); // one record missing: different
    records.Add(ofKind(QzQntEntityType::kMassGroup));
    output().collectEntityMaterials(records);
    ASSERT_EQ(records.GetSize(), 2);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        EXPECT_NE(records[i].type(), QzQntEntityType::kMassGroup);
        EXPECT_NE(records[i].type(), QzQntEntityType::kVirtualBoundary);
    }
    EXPECT_EQ(records[0].quantities(), nullptr);
    ASSERT_NE(records[1].quantities(), nullptr);
    EXPECT_EQ(records[1].quantities()->mainIds.GetSize(), 1);
}

// Records the tender drops between the kept ones, dropped in one pass: the kept groups stay in
// the order of their first record, each with the walls merged into it.
TEST_F(TenderCollectionTest, DroppedKindsBetweenMergedWallsLeaveTheGroupsInOrder) {
    struct Case {
        const char* name;
        std::vector<int> kinds; // 1 a wall (area 10 + the next wall number % 3), else a bare record
        std::vector<const wchar_t*> kept;
    };
    // Walls W0..: area 10 + i % 3, so W3 merges into W0, W4 into W1; bare kind-9 records merge too.
    const Case cases[] = {
        {"dropped kinds first and last", {15, 1, 1, 20, 1, 1, 15}, {L"W0, W3", L"W1", L"W2"}},
        {"only dropped kinds", {15, 20, 20, 15}, {}},
        {"every other record dropped", {1, 20, 1, 15, 1, 20, 1, 15, 1}, {L"W0, W3", L"W1, W4", L"W2"}},
        {"bare records between", {9, 15, 1, 9, 20, 1}, {L", ", L"W0", L"W1"}},
    };
    for (const Case& c : cases) {
        QzArray<QzQntEntityData> records;
        int walls = 0;
        for (int kind : c.kinds) {
            if (kind != 1) {
                records.Add(ofKind(zq::entityTypeOfFiled(kind)));
                continue;
            }
            const std::wstring name = L"W" + std::to_wstring(walls);
            records.Add(wall(newObject(), name.c_str(), 10.0 + walls % 3, {L"M1"}));
            ++walls;
        }
        output().collectEntityMaterials(records);
        ASSERT_EQ(records.GetSize(), static_cast<INT_PTR>(c.kept.size())) << c.name;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            EXPECT_EQ(records[i].description(), CString(c.kept[static_cast<size_t>(i)])) << c.name << " " << i;
            EXPECT_NE(records[i].type(), QzQntEntityType::kMassGroup) << c.name;
            EXPECT_NE(records[i].type(), QzQntEntityType::kVirtualBoundary) << c.name;
        }
        JnDbExtCatalogsManager::instance().objects().clear();
    }
}

// The areas service taken off its settings class, as when ZevaQuantitiesDb is not loaded.
class WithoutAreasService {
public:
    WithoutAreasService() {
        KvRxDictionary* classes = kvrxClassDictionary();
        mSettings = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsAreasQuantities")) : nullptr;
        if (mSettings != nullptr) mService = mSettings->delX(ZevaIfAreas::desc());
    }
    ~WithoutAreasService() {
        if (mSettings != nullptr && mService != nullptr) (void)mSettings->addX(ZevaIfAreas::desc(), mService);
    }
    WithoutAreasService(const WithoutAreasService&) = delete;
    WithoutAreasService& operator=(const WithoutAreasService&) = delete;

private:
    KvRxClass* mSettings = nullptr;
    KvRxObject* mService = nullptr;
};

TEST_F(TenderCollectionTest, RangesFallBackToEverythingWithoutTheAreasService) {
    WithoutAreasService without;
    ASSERT_EQ(queryIfAreas(), nullptr);
    unsigned short roomFlags = 7;
    output().getRoomRangeFlags(KvDbObjectId(), roomFlags);
    EXPECT_EQ(roomFlags, 0x1F);
    QzArray<unsigned int> first, second;
    first.Add(1);
    output().getBuildPartsRangeFlags(output().getBuildPartsRangeId(true), first, second);
    ASSERT_EQ(first.GetSize(), 22);
    ASSERT_EQ(second.GetSize(), 22);
    EXPECT_EQ(first[0], 0xFFFFFBFFu);
    EXPECT_EQ(second[0], 0xFFFFFBFFu);
    for (int row = 1; row < 22; ++row) {
        EXPECT_EQ(first[row], 0xFFFFFFFFu) << row;
        EXPECT_EQ(second[row], 0xFFFFFFFFu) << row;
    }
    QzArray<QzQntEntityData> records;
    JnDbQntRoomCalculationData rooms;
    EXPECT_EQ(output().collectBuildingPartQuantities(records), 2);
    EXPECT_EQ(output().collectRoomQuantities(rooms), 2);
    EXPECT_EQ(records.GetSize(), 0);
}

// A room with one wall surface (wall record height 2.5, area 10) whose first sub-area is a window.
JnDbQntRoomCalculationData roomWithWall(double heightValue, double windowHeight) {
    QzQntSubEntityData face;
    face.setType(QzQntEntityType::kWall);
    face.setRoomObjType(zeva::kRoomWalls);
    QzQntWallData wallRecord;
    wallRecord.height = 2.5;
    wallRecord.length = 4.0;
    wallRecord.area = 10.0;
    face.setQuantities(&wallRecord);
    QzQntSubAreaData opening;
    QzQntWindowData window;
    window.width = 1.0;
    window.height = windowHeight;
    window.area = windowHeight;
    opening.setQuantities(&window);
    face.addSubArea(opening);
    QzQntSubEntityData other;
    other.setType(QzQntEntityType::kVirtualBoundary);
    QzQntRoomData room;
    room.reduction = heightValue;
    room.faces.Add(face);
    room.faces.Add(other);
    JnDbQntRoomCalculationData rooms;
    rooms.setRoomAt(0, room);
    return rooms;
}

TEST_F(TenderCollectionTest, RoomSurfacesOfKind20GoEvenWithoutTheService) {
    WithoutAreasService without;
    JnDbQntRoomCalculationData rooms = roomWithWall(0.1, 1.0);
    output().collectRoomMaterials(rooms);
    ASSERT_EQ(rooms.rooms()[0].faces.GetSize(), 1);
    const auto* wallRecord = dynamic_cast<const QzQntWallData*>(rooms.rooms()[0].faces[0].quantities());
    ASSERT_NE(wallRecord, nullptr);
    EXPECT_DOUBLE_EQ(wallRecord->height, 2.5) << "without the areas service the wall stays";
}

TEST_F(TenderCollectionTest, RoomWallsAreCutAtTheHeightValueAndNeverBelowZero) {
    JnDbQntRoomCalculationData kept = roomWithWall(0.0, 1.0);
    output().collectRoomMaterials(kept);
    EXPECT_DOUBLE_EQ(dynamic_cast<const QzQntWallData*>(kept.rooms()[0].faces[0].quantities())->height, 2.5);

    JnDbQntRoomCalculationData cut = roomWithWall(0.1, 1.0);
    output().collectRoomMaterials(cut);
    const QzQntSubEntityData& face = cut.rooms()[0].faces[0];
    const auto* wallRecord = dynamic_cast<const QzQntWallData*>(face.quantities());
    ASSERT_NE(wallRecord, nullptr);
    EXPECT_NEAR(wallRecord->height, 2.4, 1e-12);
    EXPECT_LT(wallRecord->area, 10.0);
    EXPECT_GE(wallRecord->area, 0.0);
    const auto* window = dynamic_cast<const QzQntFilingData*>(face.subAreaArray()[0].quantities());
    ASSERT_NE(window, nullptr);
    EXPECT_NEAR(window->height, 0.9, 1e-12);
    EXPECT_NEAR(window->area, 0.9, 1e-12);

    JnDbQntRoomCalculationData deep = roomWithWall(3.0, 1.0);
    output().collectRoomMaterials(deep);
    const QzQntSubEntityData& deepFace = deep.rooms()[0].faces[0];
    EXPECT_EQ(dynamic_cast<const QzQntWallData*>(deepFace.quantities())->height, 0.0);
    EXPECT_GE(dynamic_cast<const QzQntWallData*>(deepFace.quantities())->area, 0.0);
    EXPECT_EQ(dynamic_cast<const QzQntFilingData*>(deepFace.subAreaArray()[0].quantities())->height, 0.0);
    EXPECT_EQ(dynamic_cast<const QzQntFilingData*>(deepFace.subAreaArray()[0].quantities())->area, 0.0);
}

} // namespace
