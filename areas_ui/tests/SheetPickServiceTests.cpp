// Pick and show services of the room-group and floor-area sheets: members
// picked for the edited group (refusals, references, plain blocks) and listed
// objects shown through their reference paths.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXref.h"

namespace sheetpicktest {

class SheetPickServiceTest : public areastest::AreasHostTest {
protected:
    void TearDown() override {
        JnUiAreasDialogManager& m = manager();
        if (m.editedRoomGroup() != nullptr) m.editedRoomGroup()->close();
        m.setEditedRoomGroup(nullptr);
        AreasHostTest::TearDown();
    }
    static JnUiAreasDialogManager& manager() { return JnUiAreasDialogManager::instance(); }
    static kvcore::InputQueue& input() { return kvcore::InputQueue::instance(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    size_t count(const std::wstring& text) const {
        const std::wstring said = transcript();
        size_t n = 0;
        for (size_t at = said.find(text); at != std::wstring::npos; at = said.find(text, at + 1)) ++n;
        return n;
    }
    static std::wstring handleText(const KvDbObjectId& id) {
        wchar_t text[32] = {0};
        (void)id.handle().getIntoAsciiBuffer(text);
        return text;
    }
    // `entity` saved alone in "part.dwg", attached and inserted at (50, 0): its
    // id as the references map knows it (null on failure).
    KvDbObjectId attachPart(KvDbEntity* entity, KvDbObjectId& block, KvDbObjectId& insert) {
        {
            KvDbDatabase part(true, true);
            testkit::addEntity(&part, entity);
            EXPECT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
        }
        EXPECT_EQ(kvdbAttachXref(db, file("part.dwg").c_str(), L"PART", block), Korv::eOk);
        insert = testkit::addEntity(db, new KvDbBlockReference({50, 0, 0}, block));
        ZevaDbApp::updateXRefsData();
        KvDbObjectId referenced;
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) referenced = entry.first;
        return referenced;
    }
    // "4019" as printed for one refused object.
    static std::wstring refusedPrefix() {
        const std::wstring message = zeva::areas::text(4019).GetString();
        return message.substr(message.rfind(L"%s") + 2);
    }
};

TEST_F(SheetPickServiceTest, ListedMembersAndTheHeldGroupAreRefusedAndNewOnesAdded) {
    const std::vector<KvDbObjectId> rooms = twoRooms();
    ASSERT_EQ(rooms.size(), 2u);
    const KvDbObjectId groupId = testkit::addEntity(db, new ZevaDbRoomGroup);
    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(group, groupId, KvDb::kForWrite), Korv::eOk);
    manager().setEditedRoomGroup(group);
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    JnDbAreaRoomGroupData::SubRoom first;
    first.roomId = rooms[0];
    first.handle = rooms[0].handle();
    members.Add(first);
    input().select({rooms[0], groupId, rooms[1]});
    manager().selectSubRooms(members, nullptr);
    EXPECT_EQ(count(refusedPrefix()), 2u) << kv::toUtf8(transcript());
    ASSERT_EQ(members.GetSize(), 2);
    EXPECT_EQ(members[1].roomId, rooms[1]);
    EXPECT_EQ(std::wstring(members[1].number.GetString()), L"R1.02") << "filled from the room";
    EXPECT_EQ(manager().groupRoomsChanged, 1);
    ASSERT_NE(manager().editedRoomGroup(), nullptr) << "the group is held again";
    EXPECT_TRUE(manager().editedRoomGroup()->isWriteEnabled());
    // Cancel adds nothing and still gives the group back.
    input().escape();
    manager().selectSubRooms(members, nullptr);
    EXPECT_EQ(members.GetSize(), 2);
    EXPECT_NE(manager().editedRoomGroup(), nullptr);
}

TEST_F(SheetPickServiceTest, AMemberSeenThroughAReferenceCarriesItsInsertAndAPlainBlockIsIgnored) {
    KvDbObjectId block, insert;
    const KvDbObjectId referenced = attachPart(new ZevaDbRoomGroup, block, insert);
    ASSERT_FALSE(referenced.isNull());
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    input().pickNested(referenced, {insert}, 2, KvGePoint3d(50, 0, 0));
    manager().selectSubRooms(members, nullptr);
    ASSERT_EQ(members.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(members[0].roomId, referenced);
    EXPECT_EQ(members[0].xrefId, block);
    EXPECT_EQ(members[0].xrefHandle, insert.handle());
    EXPECT_EQ(members[0].refPath.GetSize(), 0);
    input().pickNested(referenced, {insert}, 1, KvGePoint3d(50, 0, 0));
    manager().selectSubRooms(members, nullptr);
    EXPECT_EQ(members.GetSize(), 1) << "a pick inside a plain block is no member";
}

TEST_F(SheetPickServiceTest, ShownObjectsLightUpThroughTheirPathAndGoDarkAfterTheAnswer) {
    auto* line = new KvDbPolyline;
    ASSERT_EQ(line->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(line->addVertexAt(1, KvGePoint2d(1, 0)), Korv::eOk);
    KvDbObjectId block, insert;
    const KvDbObjectId referenced = attachPart(line, block, insert);
    ASSERT_FALSE(referenced.isNull());
    QzArray<KvDbHandle> path;
    path.Add(insert.handle());
    input().type(L"x");
    input().enter();
    manager().showFloorAreaObject(referenced, path);
    EXPECT_EQ(count(L"Highlighted: " + handleText(insert) + L" > " + handleText(referenced)), 1u)
        << kv::toUtf8(transcript());
    EXPECT_EQ(count(zeva::areas::text(1024).GetString()), 2u) << "asked until the empty answer";
    EXPECT_TRUE(kvcore::highlightedPaths().empty());
    // A gross contour of walls shows its bounding walls, skipping erased ones.
    wallBox(0, 0, 4, 3);
    KvDbEntity* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, walls[3], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    KvArray<KvDbObjectId> bounding;
    for (const KvDbObjectId& w : walls) bounding.append(w);
    bounding.append(referenced);
    QzArray<QzArray<KvDbHandle>> paths;
    for (size_t i = 0; i < walls.size(); ++i) paths.Add(QzArray<KvDbHandle>());
    paths.Add(path);
    input().escape();
    manager().showGrossFloorContour(bounding, paths, walls[0], QzArray<KvDbHandle>());
    EXPECT_EQ(count(L"Highlighted: " + handleText(insert)), 2u) << "the referenced bounding object";
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());
    EXPECT_TRUE(kvcore::highlightedPaths().empty());
}

TEST_F(SheetPickServiceTest, AHandleIsResolvedInsideTheReferencesBeforeIt) {
    // Handles are unique only within one drawing: an entry of a nested
    // drawing's reference that happens to carry the same handle comes later in
    // the map and must not stand for the outermost reference.
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbObjectId block, insert;
    const KvDbObjectId referenced = attachPart(line, block, insert);
    ASSERT_FALSE(referenced.isNull());
    const KvDbObjectId other = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 5, 0), KvGePoint3d(1, 5, 0)));
    bool planted = false;
    for (auto& drawing : ZevaDbApp::mXRefsMapPerDwg) {
        QzArray<xref>& map = drawing.second;
        for (INT_PTR i = 0, n = map.GetSize(); i < n; ++i) {
            if (map[i].refHandle != insert.handle()) continue;
            xref twin = map[i];
            twin.refId = other;
            twin.path.Add(other.handle());
            map.Add(twin);
            planted = true;
            break;
        }
    }
    ASSERT_TRUE(planted);
    QzArray<KvDbHandle> path;
    path.Add(insert.handle());
    input().enter();
    manager().showFloorAreaObject(referenced, path);
    EXPECT_EQ(count(L"Highlighted: " + handleText(insert) + L" > " + handleText(referenced)), 1u)
        << kv::toUtf8(transcript());
    EXPECT_EQ(count(L"Highlighted: " + handleText(other)), 0u);
}

} // namespace sheetpicktest
