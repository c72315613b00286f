// The room text style and the draw order of rooms in their block.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaRoomTextStyle.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSortentsTable.h"
#include "qelarch/QelDbWall.h"

namespace {

struct RoomTextStyleTest : QntTest {
    int styleCount() {
        KvDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KvDb::kForRead), Korv::eOk);
        KvDbSymbolTableIterator* it = nullptr;
        EXPECT_EQ(table->newIterator(it), Korv::eOk);
        int n = 0;
        for (; !it->done(); it->step()) ++n;
        delete it;
        table->close();
        return n;
    }
    std::pair<std::wstring, double> style(const KvDbObjectId& id) {
        KvDbTextStyleTableRecord* rec = nullptr;
        EXPECT_EQ(kvdbOpenObject(rec, id, KvDb::kForRead), Korv::eOk);
        const wchar_t* font = nullptr;
        EXPECT_EQ(rec->fileName(font), Korv::eOk);
        std::pair<std::wstring, double> out{font, rec->textSize()};
        rec->close();
        return out;
    }
};

TEST_F(RoomTextStyleTest, MadeOnceWithArialAndHeight200) {
    const int before = styleCount();
    KvDbObjectId first, second;
    ensureRoomTextStyle(first);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(styleCount(), before + 1);
    EXPECT_EQ(style(first), std::make_pair(std::wstring(L"Arial.ttf"), 200.0));
    ensureRoomTextStyle(second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(styleCount(), before + 1);
}

TEST_F(RoomTextStyleTest, ARefusedFontBecomesTxtAndIsRemembered) {
    {
        QzRegistry_ s(L"AreaRoom\\TextStyles\\TrelvoAR", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(s.setString(L"FileName", L"NoSuchFont.ttf"));
    }
    KvDbObjectId id;
    ensureRoomTextStyle(id);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(style(id).first, L"txt.shx");
    QzRegistry_ s(L"AreaRoom\\TextStyles\\TrelvoAR", KvDb::kForWrite, L"", false);
    CString stored;
    ASSERT_TRUE(s.getString(L"FileName", stored));
    EXPECT_EQ(stored, CString(L"txt.shx"));
}

TEST_F(RoomTextStyleTest, AnExistingStyleIsTakenAsItIs) {
    {
        QzRegistry_ s(L"AreaRoom\\Text", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(s.setString(L"TextStyle", L"Stamps"));
    }
    KvDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbTextStyleTableRecord();
    ASSERT_EQ(rec->setName(L"Stamps"), Korv::eOk);
    ASSERT_EQ(rec->setFileName(L"simplex.shx"), Korv::eOk);
    rec->setTextSize(35);
    KvDbObjectId stampsId;
    ASSERT_EQ(table->add(stampsId, rec), Korv::eOk);
    rec->close();
    table->close();

    KvDbObjectId id;
    ensureRoomTextStyle(id);
    EXPECT_EQ(id, stampsId);
    makeRoomTextStyle(L"Stamps", 200, L"Arial.ttf");
    EXPECT_EQ(style(id), std::make_pair(std::wstring(L"simplex.shx"), 35.0));
    QzRegistry_ s(L"AreaRoom\\TextStyles\\Stamps", KvDb::kForWrite, L"", false);
    CString font;
    ASSERT_TRUE(s.getString(L"FileName", font));
    EXPECT_EQ(font, CString(L"simplex.shx"));
}

struct DrawOrderTest : QntTest {
    KvDbObjectIdArray drawOrder() {
        KvDbObjectIdArray order;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbObjectId dictId = ms->extensionDictionary();
        ms->close();
        KvDbDictionary* dict = nullptr;
        EXPECT_EQ(kvdbOpenObject(dict, dictId, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(dict->getAt(L"KORV_SORTENTS", obj, KvDb::kForRead), Korv::eOk);
        dict->close();
        auto* table = KvDbSortentsTable::cast(obj);
        EXPECT_NE(table, nullptr);
        if (table) {
            EXPECT_EQ(table->getFullDrawOrder(order), Korv::eOk);
        }
        obj->close();
        return order;
    }
    bool moveToBottom(const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const bool done = JnDbAreaRoomManager::instance().moveToBottom(e);
        e->close();
        return done;
    }
};

TEST_F(DrawOrderTest, RoomGoesBelowTheFrameworkObjectsOfItsBlock) {
    KvDbObjectId w1 = add(new QelDbWall()), w2 = add(new QelDbWall());
    KvDbObjectId line = add(new KvDbLine());
    KvDbObjectId room = add(new ZevaDbAreaRoom());
    KvDbObjectId w3 = add(new QelDbWall());
    ASSERT_TRUE(moveToBottom(room)); // creates dictionary and table
    const KvDbObjectIdArray order = drawOrder();
    ASSERT_EQ(order.length(), 5);
    // The plain line is not a framework object and keeps its place below the room.
    EXPECT_EQ(order[0], line);
    EXPECT_EQ(order[1], room);
    EXPECT_EQ(order[2], w1);
    EXPECT_EQ(order[3], w2);
    EXPECT_EQ(order[4], w3);
    // Again: nothing changes, the table is reused.
    ASSERT_TRUE(moveToBottom(room));
    EXPECT_EQ(drawOrder().length(), 5);
}

TEST_F(DrawOrderTest, TheOnlyFrameworkObjectChangesNothing) {
    KvDbObjectId line = add(new KvDbLine());
    KvDbObjectId room = add(new ZevaDbAreaRoom());
    ASSERT_TRUE(moveToBottom(room));
    const KvDbObjectIdArray order = drawOrder();
    ASSERT_EQ(order.length(), 2);
    EXPECT_EQ(order[0], line);
    EXPECT_EQ(order[1], room);
    EXPECT_FALSE(JnDbAreaRoomManager::instance().moveToBottom(nullptr));
}

// The moves of rooms appended one after the other, held back and done as one, leave the
// same drawing as a move after each room. W a wall, L a line, T a line appended and
// erased again, R a room (moved), | the held moves done (a command's end).
TEST_F(DrawOrderTest, HeldBackMovesLeaveTheSameDrawingAsOneMovePerRoom) {
    auto build = [this](const std::string& steps, bool held, const std::string& name) {
        KvDbDatabase drawing;
        kvdbHostApplicationServices()->setWorkingDatabase(&drawing);
        JnDbBottomMoves moves;
        for (const char step : steps) {
            if (step == '|') {
                EXPECT_TRUE(moves.flush());
                continue;
            }
            KvDbEntity* e = step == 'W'   ? static_cast<KvDbEntity*>(new QelDbWall())
                            : step == 'R' ? static_cast<KvDbEntity*>(new ZevaDbAreaRoom())
                                          : static_cast<KvDbEntity*>(new KvDbLine());
            KvDbBlockTableRecord* ms = nullptr;
            EXPECT_EQ(kvdbOpenObject(ms, drawing.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
            KvDbObjectId id;
            EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
            ms->close();
            if (step == 'R') {
                EXPECT_TRUE(held ? moves.add(e) : JnDbAreaRoomManager::instance().moveToBottom(e));
            } else if (step == 'T') {
                EXPECT_EQ(e->erase(), Korv::eOk);
            }
            e->close();
        }
        EXPECT_TRUE(moves.flush());
        EXPECT_EQ(drawing.saveAs(file(name).c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        std::ifstream in(tempDir() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const std::string steps :
         {"R", "RRR", "LR", "WWLRRR", "WRLRWR", "WRTRTR", "WRRL", "WR|RR", "WRR|LWRR", "RLW|R"}) {
        const std::string byOne = build(steps, false, "one.dwg");
        const std::string asOne = build(steps, true, "held.dwg");
        EXPECT_FALSE(byOne.empty()) << steps;
        EXPECT_TRUE(byOne == asOne) << steps;
    }
}

TEST_F(DrawOrderTest, RoomsMovedAsOneLieNewestFirstBelowTheWalls) {
    const KvDbObjectId wall = add(new QelDbWall());
    JnDbBottomMoves moves;
    std::vector<KvDbObjectId> rooms;
    for (int i = 0; i < 3; ++i) {
        auto* room = new ZevaDbAreaRoom();
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, room), Korv::eOk);
        ms->close();
        ASSERT_TRUE(moves.add(room));
        room->close();
        rooms.push_back(id);
    }
    EXPECT_EQ(moves.held().size(), 3u);
    ASSERT_TRUE(moves.flush());
    EXPECT_TRUE(moves.held().empty());
    const KvDbObjectIdArray order = drawOrder();
    EXPECT_EQ(std::vector<KvDbObjectId>(order.begin(), order.end()),
              (std::vector<KvDbObjectId>{rooms[2], rooms[1], rooms[0], wall}));
    // A room something was appended after moves at once.
    auto* late = new ZevaDbAreaRoom();
    const KvDbObjectId lateId = add(late);
    const KvDbObjectId line = add(new KvDbLine());
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, lateId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(moves.add(e));
    e->close();
    EXPECT_TRUE(moves.held().empty());
    const KvDbObjectIdArray after = drawOrder();
    EXPECT_EQ(std::vector<KvDbObjectId>(after.begin(), after.end()),
              (std::vector<KvDbObjectId>{lateId, rooms[2], rooms[1], rooms[0], wall, line}));
}

} // namespace
