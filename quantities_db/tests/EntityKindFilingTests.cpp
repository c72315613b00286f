// The kinds of building part as a drawing files them: a stored room calculation with one
// surface of every kind, written once into tests/data/entity-kinds.dwg, reads back as the
// kind that was filed, and the same calculation built now is written to the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"

namespace {

// The number each kind is filed as, in the order the fixture holds the surfaces.
struct FiledKind {
    short filed;
    QzQntEntityType kind;
};
const FiledKind kKinds[] = {
    {0, QzQntEntityType::kNone},
    {1, QzQntEntityType::kWall},
    {2, QzQntEntityType::kColumn},
    {3, QzQntEntityType::kBeam},
    {4, QzQntEntityType::kSlab},
    {5, QzQntEntityType::kFloorSlab},
    {6, QzQntEntityType::kRoof},
    {7, QzQntEntityType::kCompositeRoof},
    {8, QzQntEntityType::kMassElement},
    {9, QzQntEntityType::kWindow},
    {10, QzQntEntityType::kDoor},
    {11, QzQntEntityType::kOpening},
    {12, QzQntEntityType::kMvBlock},
    {13, QzQntEntityType::kBlock},
    {14, QzQntEntityType::kPolyline},
    {15, QzQntEntityType::kMassGroup},
    {16, QzQntEntityType::kCurtainWall},
    {17, QzQntEntityType::kCurtainWallUnit},
    {18, QzQntEntityType::kWindowAssembly},
    {19, QzQntEntityType::k2dElement},
    {20, QzQntEntityType::kVirtualBoundary},
    {21, QzQntEntityType::kRoofSlab},
    {22, QzQntEntityType::kRailing},
    {23, QzQntEntityType::kStair},
    {24, QzQntEntityType::kNewBreakThrough},
    {25, QzQntEntityType::kClosedBreakThrough},
};

std::string fixturePath() { return std::string(QNT_TEST_DATA) + "/entity-kinds.dwg"; }

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct EntityKindFilingTest : QntTest {
    // One room with a surface of every kind, each its own room-object kind and number, stored
    // as the calculation "Kinds".
    void storeEveryKind() {
        ZevaQntRoom room;
        QzArray<ZevaQntSubEntity> subs;
        for (const FiledKind& k : kKinds) {
            ZevaQntSubEntity sub;
            sub.setEntityType(zq::entityTypeOfFiled(k.filed));
            sub.setRoomObjType(static_cast<short>(1 + k.filed % 5));
            sub.setName(CString(L"Fläche ") + CString(std::to_wstring(k.filed).c_str()));
            subs.Add(sub);
        }
        room.setSubEntityArray(subs);
        QzArray<ZevaQntRoom> rooms;
        rooms.Add(room);
        auto* calculation = new ZevaDbQntRoomCalculation;
        calculation->setRoomsArray(rooms);
        KvDbObjectId id;
        ASSERT_EQ(ZevaDictRoomCalculation(db.get()).addNewRecord(L"Kinds", calculation, id), Korv::eOk);
    }
};

// Each surface of the filed calculation reads back as the kind it was filed as (its room-object
// kind and name alongside, so no field shifted into another); the drawing read is written again
// to the fixture's bytes, and so is the same calculation built afresh.
TEST_F(EntityKindFilingTest, ASurfaceOfEveryKindReadsBackAsItsKindAndIsWrittenToTheSameBytes) {
    const std::string fixture = bytesOf(fixturePath());
    ASSERT_FALSE(fixture.empty()) << fixturePath();
    std::ofstream(tempDir() + "/filed.dwg", std::ios::binary) << fixture;
    std::unique_ptr<KvDbDatabase> filed(new KvDbDatabase(false));
    ASSERT_EQ(filed->readDwgFile(file("filed.dwg").c_str(), _SH_DENYNO), Korv::eOk) << fixturePath();
    ZevaDbQntRoomCalculation* stored = nullptr;
    ASSERT_EQ(
        ZevaDbQntRoomCalculation::open(stored, ZevaDictRoomCalculation(filed.get()).getAt(L"Kinds"), KvDb::kForRead),
        Korv::eOk);
    ASSERT_EQ(stored->roomsArray().GetSize(), 1);
    const QzArray<ZevaQntSubEntity> subs = stored->roomsArray()[0].subEntityArray();
    stored->close();
    ASSERT_EQ(subs.GetSize(), static_cast<INT_PTR>(std::size(kKinds)));
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const FiledKind& k = kKinds[i];
        SCOPED_TRACE(k.filed);
        EXPECT_EQ(subs[i].entityType(), k.kind);
        EXPECT_EQ(zq::filedNumber(subs[i].entityType()), k.filed);
        EXPECT_EQ(subs[i].roomObjType(), 1 + k.filed % 5);
        EXPECT_EQ(subs[i].name(), CString(L"Fläche ") + CString(std::to_wstring(k.filed).c_str()));
    }

    ASSERT_EQ(filed->saveAs(file("again.dwg").c_str()), Korv::eOk);
    EXPECT_TRUE(bytesOf(tempDir() + "/again.dwg") == fixture) << "the drawing read, saved again";
    storeEveryKind();
    ASSERT_EQ(db->saveAs(file("fresh.dwg").c_str()), Korv::eOk);
    EXPECT_TRUE(bytesOf(tempDir() + "/fresh.dwg") == fixture) << "the calculation built afresh";
}

// Every kind against the column of a range's per-type lists it is listed under: the slab
// below a room shares the slabs' column, and the kinds no column lists (polylines, mass
// groups, virtual boundaries, a number no kind has) have none.
TEST(EntityKindColumns, EveryKindHasTheRangeColumnOfItsBuildingPart) {
    using K = QzQntEntityType;
    using R = QzRangeBpType;
    const struct {
        K kind;
        std::optional<R> column;
    } cases[] = {
        {K::kNone, std::nullopt},
        {K::kWall, R::kWall},
        {K::kColumn, R::kColumnMember},
        {K::kBeam, R::kOtherMember},
        {K::kSlab, R::kSlab},
        {K::kFloorSlab, R::kSlab},
        {K::kRoof, R::kRoof},
        {K::kCompositeRoof, R::kCompositeRoof},
        {K::kMassElement, R::kMassElement},
        {K::kWindow, R::kWindow},
        {K::kDoor, R::kDoor},
        {K::kOpening, R::kOpening},
        {K::kMvBlock, R::kMvBlock},
        {K::kBlock, R::kBlockReference},
        {K::kPolyline, std::nullopt},
        {K::kMassGroup, std::nullopt},
        {K::kCurtainWall, R::kCurtainWall},
        {K::kCurtainWallUnit, R::kCurtainWallUnit},
        {K::kWindowAssembly, R::kWindowAssembly},
        {K::k2dElement, R::k2dElement},
        {K::kVirtualBoundary, std::nullopt},
        {K::kRoofSlab, R::kRoofSlab},
        {K::kRailing, R::kRailing},
        {K::kStair, R::kStair},
        {K::kNewBreakThrough, R::kNewBreakThrough},
        {K::kClosedBreakThrough, R::kClosedBreakThrough},
        {zq::entityTypeOfFiled(26), std::nullopt},
        {zq::entityTypeOfFiled(-1), std::nullopt},
    };
    bool listed[kQzRangeBpTypeCount] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(zq::filedNumber(c.kind));
        EXPECT_EQ(zq::rangeBpTypeOf(c.kind), c.column);
        if (c.column) listed[static_cast<int>(*c.column)] = true;
    }
    // Every column but the mass groups' is the column of some kind.
    for (int t = 0; t < kQzRangeBpTypeCount; ++t) EXPECT_EQ(listed[t], t != static_cast<int>(R::kMassGroup)) << t;
}

} // namespace
