// The kinds of building part as a drawing files them: a stored room calculation with one
// surface of every kind, written once into tests/data/entity-kinds.dwg, reads back as the
// kind that was filed, and the same calculation built now is written to the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"

namespace {

// The number each kind is filed as, in the order the fixture holds the surfaces.
struct FiledKind {
    short filed;
    short kind;
};
const FiledKind kKinds[] = {
    {0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},
    {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17},
    {18, 18}, {19, 19}, {20, 20}, {21, 21}, {22, 22}, {23, 23}, {24, 24}, {25, 25},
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
            sub.setEntityType(k.kind);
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
        EXPECT_EQ(subs[i].roomObjType(), 1 + k.filed % 5);
        EXPECT_EQ(subs[i].name(), CString(L"Fläche ") + CString(std::to_wstring(k.filed).c_str()));
    }

    ASSERT_EQ(filed->saveAs(file("again.dwg").c_str()), Korv::eOk);
    EXPECT_TRUE(bytesOf(tempDir() + "/again.dwg") == fixture) << "the drawing read, saved again";
    storeEveryKind();
    ASSERT_EQ(db->saveAs(file("fresh.dwg").c_str()), Korv::eOk);
    EXPECT_TRUE(bytesOf(tempDir() + "/fresh.dwg") == fixture) << "the calculation built afresh";
}

} // namespace
