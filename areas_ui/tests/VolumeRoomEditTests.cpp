// A selected gross volume edited through the framework's modify command: the
// gross-volume sheet's values written back on OK and nothing on Cancel, and a
// gross volume with bodies on a locked layer refused before any sheet.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelResMgr.h"

namespace {

class VolumeRoomEditTest : public areastest::AreasHostTest {
protected:
    static std::wstring description(const KvDbObjectId& id) {
        QelDbMassGroup* group = nullptr;
        if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return L"<not open>";
        JnDbVolumeRoomData data;
        (void)JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data);
        group->close();
        return data.description().GetString();
    }
    static bool modify(const KvDbObjectId& id) {
        KvDbObjectIdArray selection;
        selection.append(id);
        int result = 0;
        auto* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
        return cmd != nullptr && cmd->modifyObjects(nullptr, selection, false, result);
    }
    // The modify command run on `room` opens no sheet, says message `id`, and leaves the gross
    // volume's description "Hall" and no volume room current.
    void modifyOpensNoSheetAndSays(const KvDbObjectId& room, unsigned id) {
        bool shown = false;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
            shown = true;
            d.ok();
        });
        const size_t said = transcript().size();
        modify(room);
        EXPECT_FALSE(shown);
        EXPECT_NE(transcript().find(zeva::areas::text(id).GetString(), said), std::wstring::npos)
            << kv::toUtf8(transcript());
        // The group's own description: a record whose main body is gone cannot be read.
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, room, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(group->description(), L"Hall");
        group->close();
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->currentVolumeRoom(), nullptr);
        kvui::UiDriver::instance().clearHandlers();
    }
    // Every body of the gross volume moved onto a new locked layer `name`.
    void lockMembers(const KvDbObjectId& room, const wchar_t* name) {
        KvDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
        auto* layer = new KvDbLayerTableRecord();
        ASSERT_EQ(layer->setName(name), Korv::eOk);
        KvDbObjectId layerId;
        ASSERT_EQ(table->add(layerId, layer), Korv::eOk);
        layer->close();
        table->close();
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, room, KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray members = group->memberIds();
        group->close();
        ASSERT_GE(members.length(), 1);
        for (int i = 0; i < members.length(); ++i) {
            KvDbEntity* member = nullptr;
            ASSERT_EQ(kvdbOpenObject(member, members[i], KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(member->setLayer(layerId), Korv::eOk);
            member->close();
        }
        KvDbLayerTableRecord* locked = nullptr;
        ASSERT_EQ(kvdbOpenObject(locked, layerId, KvDb::kForWrite), Korv::eOk);
        locked->setIsLocked(true);
        locked->close();
    }
    int count(const std::wstring& text) {
        int n = 0;
        for (size_t at = transcript().find(text); at != std::wstring::npos; at = transcript().find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(VolumeRoomEditTest, TheSheetsValuesAreWrittenOnOkAndCancelKeepsTheGrossVolume) {
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    const struct {
        bool ok;
        const wchar_t* expected;
    } rows[] = {{false, L"Hall"}, {true, L"Foyer"}};
    for (const auto& row : rows) {
        bool shown = false;
        std::wstring shownName;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
            shown = true;
            shownName = d.text(2136);
            d.edit(2136).type(L"Foyer");
            if (row.ok) d.ok();
            else d.cancel();
        });
        EXPECT_TRUE(modify(room)) << row.ok;
        EXPECT_TRUE(shown) << row.ok;
        EXPECT_EQ(shownName, L"Hall") << "the sheet opens on the gross volume's record";
        EXPECT_EQ(description(room), row.expected) << row.ok << kv::toUtf8(transcript());
        EXPECT_EQ(JnUiAreasDialogManager::instance().currentVolumeRoom(), nullptr) << "set back after the sheet";
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->currentVolumeRoom(), nullptr);
    }
    EXPECT_TRUE(kvui::UiDriver::instance().pending().empty());
}

// The sheet confirmed with OK while a reader holds the gross volume, so that its write open is
// refused (94): the description typed stays unwritten, the command says so with the status, is
// refused and counts as such; with nothing held "Foyer" is written, silently.
TEST_F(VolumeRoomEditTest, SheetValuesTheDrawingDoesNotTakeAreNamedAndCountedAsFailed) {
    CString refused;
    refused.Format(zeva::areas::text(4053).GetString(), 94, QelResMgr::statusText(Korv::eCannotRead));
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "held by a reader" : "written");
        const KvDbObjectId room = volumeRoom4x3();
        ASSERT_FALSE(room.isNull());
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        QelDbMassGroup* reader = nullptr;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
            d.edit(2136).type(L"Foyer");
            if (refuse) {
                ASSERT_EQ(kvdbOpenObject(reader, room, KvDb::kForRead), Korv::eOk);
            }
            d.ok();
        });
        EXPECT_EQ(modify(room), !refuse);
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(refused.GetString()) != std::wstring::npos, refuse) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, refuse ? 1 : 0);
        EXPECT_EQ(description(room), refuse ? L"Hall" : L"Foyer");
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->currentVolumeRoom(), nullptr);
    }
}

TEST_F(VolumeRoomEditTest, BodiesOnALockedLayerAreNamedOnceAndNoSheetOpens) {
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    lockMembers(room, L"GRV-Locked");
    bool shown = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
        shown = true;
        d.cancel();
    });
    EXPECT_FALSE(modify(room)) << "refused";
    EXPECT_FALSE(shown);
    const std::wstring message = std::wstring(zeva::areas::baseUiText(4039).GetString()) + L" GRV-Locked\n";
    EXPECT_EQ(count(message), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(description(room), L"Hall");
    EXPECT_EQ(JnDbVolumeRoomManager::instance()->currentVolumeRoom(), nullptr);
    kvui::UiDriver::instance().clearHandlers();
}

// The gross volume's main body erased by other means while the group still lists it, so that its
// record cannot be read (80): no sheet opens on defaults (an empty description, height 0) that OK
// would write over the gross volume; the command names the status, is refused and counts as such,
// and the group keeps its description.
TEST_F(VolumeRoomEditTest, AGrossVolumeWhoseOnlyBodyIsErasedOpensNoSheetAndSaysSo) {
    // Its record cannot be read either (the main body is gone), but the group's own message
    // says why: no body left.
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(kvdbOpenObject(group, room, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray members = group->memberIds();
    group->close();
    ASSERT_EQ(members.length(), 1);
    KvDbObject* body = nullptr;
    ASSERT_EQ(kvdbOpenObject(body, members[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(body->erase(), Korv::eOk);
    body->close();
    modifyOpensNoSheetAndSays(room, 4041);
}

// A gross volume whose group also holds a mass element that is none of its bodies (no command of
// the product puts one there; a drawing from elsewhere can): no sheet opens, the group's message
// is said (a failed command, which ends a script's run), and the group keeps its description.
TEST_F(VolumeRoomEditTest, AGrossVolumeHoldingAnotherMassElementOpensNoSheetAndSaysSo) {
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    auto* other = new QelDbMassElem;
    ASSERT_EQ(other->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId otherId = testkit::addEntity(db, other);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(kvdbOpenObject(group, room, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(group->addMember(otherId, 0), Korv::eOk);
    group->close();
    modifyOpensNoSheetAndSays(room, 4042);
}

// The planes service counting the objects connected to a story.
class CountingPlanes : public testkit::PlanesDouble {
public:
    int connected = 0;
    bool connectEntity(KvDbEntity* entity, bool connect) override {
        if (connect && QelDbMassGroup::cast(entity) != nullptr) ++connected;
        return PlanesDouble::connectEntity(entity, connect);
    }
};

// A story changed in the sheet connects the gross volume to that story only while
// the planes plug-in is loaded; without it the story stays the record's text.
TEST_F(VolumeRoomEditTest, AChangedStoryIsConnectedOnlyWithThePlanesPlugIn) {
    const KvDbObjectId room = volumeRoom4x3();
    ASSERT_FALSE(room.isNull());
    CountingPlanes counting;
    attachedPlanes.reset();
    attachedPlanes = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &counting);
    const QzArray<CString> before = ZevaDbApp::loadedUiModules();
    for (const bool withPlanes : {false, true}) {
        SCOPED_TRACE(withPlanes);
        ZevaDbApp::setLoadedUiModules(areastest::withPlanesUi(before, withPlanes));
        counting.connected = 0;
        std::wstring chosen;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
            d.select(2137, 0);
            chosen = d.text(2137);
            d.ok();
        });
        EXPECT_TRUE(modify(room));
        ASSERT_FALSE(chosen.empty());
        ASSERT_NE(chosen, L"EG") << "the test needs another story than the volume room's";
        EXPECT_EQ(counting.connected, withPlanes ? 1 : 0) << kv::toUtf8(transcript());
        // The next run changes it back.
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, room, KvDb::kForWrite), Korv::eOk);
        JnDbVolumeRoomData data;
        (void)JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data);
        data.setStory(L"EG");
        (void)JnDbVolumeRoomManager::instance()->setVolumeRoomData(group, data);
        group->close();
    }
    ZevaDbApp::setLoadedUiModules(before);
    EXPECT_TRUE(kvui::UiDriver::instance().failures().empty());
}

} // namespace
