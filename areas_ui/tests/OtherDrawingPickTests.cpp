// Rooms picked in another drawing file: the file attached for the pick with the
// current drawing's layers off, entries with the file path and the handle, the
// refusals, and the layers as they were afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaEvalPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "testkit/RecordingStream.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"

namespace otherdrawingtest {

class OtherDrawingPickTest : public areastest::AreasHostTest {
protected:
    static JnUiAreasDialogManager& manager() { return JnUiAreasDialogManager::instance(); }
    static kvcore::InputQueue& input() { return kvcore::InputQueue::instance(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    static std::wstring txt(unsigned id) { return zeva::areas::text(id).GetString(); }

    // The 4 x 3 room (of `story` when given; with a room group of it labelled at
    // (4.5, 5) when asked) saved in "other.dwg", then removed with its walls and
    // group from the current drawing, which keeps a line to pick on (the pick is
    // tested by its point).
    void otherDrawingWithRoom(const wchar_t* story = nullptr, bool withGroup = false) {
        const KvDbObjectId room = roomIn4x3();
        ASSERT_FALSE(room.isNull());
        roomHandle = room.handle();
        if (story != nullptr) {
            ZevaDbAreaRoom* open = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(open, room, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(open->setLevel(story), Korv::eOk);
            open->close();
        }
        std::vector<KvDbObjectId> gone(walls);
        gone.push_back(room);
        if (withGroup) {
            run("ZEVA_AREA_GROUP\nAuswahl\n@select class:ZevaDbAreaRoom\n4.5,5\n");
            KvArray<KvDbObjectId> groups;
            QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false,
                                                          groups);
            ASSERT_EQ(groups.length(), 1);
            groupHandle = groups[0].handle();
            gone.push_back(groups[0]);
        }
        ASSERT_EQ(db->saveAs(file("other.dwg").c_str()), Korv::eOk);
        // The current drawing goes on under a name of its own.
        ASSERT_EQ(db->saveAs(file("current.dwg").c_str()), Korv::eOk);
        for (const KvDbObjectId& id : gone) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
        marker = testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, -5, 0), KvGePoint3d(-4, -5, 0)));
    }
    // A layer of the current drawing and whether it is on.
    KvDbObjectId addLayer(const wchar_t* name, bool off) {
        KvDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KvDb::kForWrite), Korv::eOk);
        auto* layer = new KvDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Korv::eOk);
        layer->setIsOff(off);
        KvDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Korv::eOk);
        layer->close();
        table->close();
        return id;
    }
    bool isOn(const KvDbObjectId& layer) {
        KvDbLayerTableRecord* record = nullptr;
        if (kvdbOpenObject(record, layer, KvDb::kForRead) != Korv::eOk) return false;
        const bool on = !record->isOff();
        record->close();
        return on;
    }
    void pickAt(double x, double y) { input().pick(marker, KvGePoint3d(x, y, 0)); }
    size_t count(const std::wstring& text) const {
        const std::wstring said = transcript();
        size_t n = 0;
        for (size_t at = said.find(text); at != std::wstring::npos; at = said.find(text, at + 1)) ++n;
        return n;
    }
    bool referenceAttached() {
        KvDbBlockTable* blocks = nullptr;
        if (db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return false;
        const bool has = blocks->has(L"XRef");
        blocks->close();
        return has;
    }

    // The block reference "XRef" attached for a pick, null when there is none.
    KvDbObjectId attachedReference() {
        KvDbBlockTableRecord* space = nullptr;
        if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectIdArray ids = space->entityIds();
        space->close();
        KvDbObjectId found;
        for (int i = 0; i < ids.length() && found.isNull(); ++i) {
            KvDbBlockReference* insert = nullptr;
            if (kvdbOpenObject(insert, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, insert->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                std::wstring name;
                if (block->getName(name) == Korv::eOk && name == L"XRef") found = ids[i];
                block->close();
            }
            insert->close();
        }
        return found;
    }
    // What the screen shows of the attached drawing: its reference drawn
    // through the display, which keeps the stamp outlines the group hit test finds.
    void showAttachedDrawing() {
        KvDbEntity* reference = nullptr;
        ASSERT_EQ(kvdbOpenObject(reference, attachedReference(), KvDb::kForRead), Korv::eOk);
        testkit::RecordingStream screen;
        screen.stream(reference);
        reference->close();
    }
    // The object of the attached drawing with that handle, picked through the reference.
    void pickInAttached(const KvDbHandle& handle, double x, double y) {
        const KvDbObjectId insert = attachedReference();
        KvDbBlockReference* reference = nullptr;
        ASSERT_EQ(kvdbOpenObject(reference, insert, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead), Korv::eOk);
        KvDbDatabase* attached = block->xrefDatabase();
        block->close();
        reference->close();
        ASSERT_NE(attached, nullptr);
        KvDbObjectId id;
        ASSERT_EQ(attached->getKvDbObjectId(id, false, handle), Korv::eOk);
        input().pickNested(id, {insert}, 2, KvGePoint3d(x, y, 0));
    }

    KvDbHandle roomHandle, groupHandle;
    KvDbObjectId marker;
};

TEST_F(OtherDrawingPickTest, APickedRoomBecomesAnEntryOfTheFileAndTheLayersComeBack) {
    otherDrawingWithRoom();
    const KvDbObjectId on = addLayer(L"SHOWN", false);
    const KvDbObjectId off = addLayer(L"HIDDEN", true);
    std::wstring notice;
    ui().expectMessageBox([&notice](const kvui::MessageBoxRequest& box) {
        notice = box.text;
        return IDOK;
    });
    pickAt(2, 1.5);
    pickAt(2, 1.5); // the same room again: 4008
    pickAt(20, 20); // nothing there: 4006
    input().enter();
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    manager().selectSubRoomsFromDrawing(file("other.dwg").c_str(), members, -1.0);
    EXPECT_NE(notice.find(file("other.dwg")), std::wstring::npos) << kv::toUtf8(notice);
    ASSERT_EQ(members.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(members[0].xrefName.GetString()), file("other.dwg"));
    EXPECT_EQ(members[0].handle, roomHandle);
    EXPECT_EQ(std::wstring(members[0].number.GetString()), L"R1.01") << "filled from the file";
    EXPECT_EQ(count(txt(4008)), 1u);
    EXPECT_EQ(count(txt(4006)), 1u);
    EXPECT_TRUE(isOn(on));
    EXPECT_FALSE(isOn(off)) << "a layer that was off stays off";
    EXPECT_FALSE(referenceAttached()) << "the file is detached again";
    EXPECT_EQ(manager().layerStates.GetSize(), 0);

    // Listed already: 4008 again; cancel ends without entries.
    ui().expectMessageBox(IDOK);
    pickAt(2, 1.5);
    input().escape();
    manager().selectSubRoomsFromDrawing(file("other.dwg").c_str(), members, -1.0);
    EXPECT_EQ(members.GetSize(), 1);
    EXPECT_EQ(count(txt(4008)), 2u);
    EXPECT_TRUE(isOn(on));
}

// A script's pick that takes no room of the file (a point beside it, the same room again, Enter
// before any room) ends the run at its line with the message; before, the next line answered the
// pick asked again.
TEST_F(OtherDrawingPickTest, APickThatTakesNothingEndsAScriptAtItsLine) {
    otherDrawingWithRoom();
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(
                  L"OTHERTEST", L"OTHERTEST", L"OTHERTEST", 0,
                  [this, &members] { manager().selectSubRoomsFromDrawing(file("other.dwg").c_str(), members, -1.0); }),
              Korv::eOk);
    const std::string at = "@pick h:" + kv::toUtf8(marker.handle().ascii()) + " @ ";
    const struct {
        std::string answers;
        int line;
        unsigned message;
    } cases[] = {
        {at + "20,20\n" + at + "2,1.5\n", 2, 4006},
        {at + "2,1.5\n" + at + "2,1.5\n", 3, 4008},
        {"\n" + at + "2,1.5\n", 2, 4006},
    };
    for (const auto& c : cases) {
        ui().expectMessageBox(IDOK); // the notice naming the file
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("OTHERTEST\n" + c.answers + "\n", c.line, L"OTHERTEST", txt(c.message), &said))
            << c.line << ": " << kv::toUtf8(said);
        EXPECT_EQ(members.GetSize(), 0);
        EXPECT_FALSE(referenceAttached()) << "the file is detached again";
    }
    (void)KvEdCommandStack::instance().removeGroup(L"OTHERTEST");
}

TEST_F(OtherDrawingPickTest, AFileInUseOrWithoutRoomsChangesNothing) {
    otherDrawingWithRoom();
    const KvDbObjectId on = addLayer(L"SHOWN", false);
    std::wstring shown;
    {
        // Another database holds the file denying readers.
        KvDbDatabase holder(false, true);
        ASSERT_EQ(holder.readDwgFile(file("other.dwg").c_str(), _SH_DENYRW), Korv::eOk);
        ui().expectMessageBox([&shown](const kvui::MessageBoxRequest& box) {
            shown = box.text;
            return IDOK;
        });
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        manager().selectSubRoomsFromDrawing(file("other.dwg").c_str(), members, -1.0);
        EXPECT_EQ(members.GetSize(), 0);
        EXPECT_EQ(shown, txt(4014));
    }
    // A drawing without rooms: the notice, then 4015, and no prompt.
    KvDbDatabase empty(true, true);
    ASSERT_EQ(empty.saveAs(file("empty.dwg").c_str()), Korv::eOk);
    ui().expectMessageBox(IDOK);
    ui().expectMessageBox([&shown](const kvui::MessageBoxRequest& box) {
        shown = box.text;
        return IDOK;
    });
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    manager().selectSubRoomsFromDrawing(file("empty.dwg").c_str(), members, -1.0);
    EXPECT_EQ(shown, txt(4015));
    EXPECT_EQ(members.GetSize(), 0);
    EXPECT_TRUE(isOn(on));
    EXPECT_FALSE(referenceAttached());
}

// Button 1343 of the evaluation sheet: a cancelled file or story dialog adds
// nothing; one story reads that story's rooms, without their object identifiers
// there; the all-stories choice lets the user pick in that drawing instead;
// volume rooms of a story go to the volumes of other drawings.
TEST_F(OtherDrawingPickTest, TheEvaluationReadsRoomsOfAStoryOrPickedInAnotherDrawing) {
    otherDrawingWithRoom(L"EG");
    const std::wstring other = file("other.dwg");
    QzArray<AreaEvalData> rooms, groups;
    QzArray<VolumeEvalData> own, others;
    const auto runSheet = [&](const std::function<void(kvui::DialogDriver&)>& steps) {
        JnUiAreaEvalPropSheet sheet(nullptr);
        ASSERT_TRUE(sheet.setEvaluationLists(rooms, groups, own, others));
        ui().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
            d.select(1344, 0); // the sheet comes back with the type of its last run
            steps(d);
            d.ok();
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        ASSERT_TRUE(sheet.getEvaluationLists(rooms, groups, own, others));
    };
    // `story` null keeps all stories; volumes show the one-story radio 1214.
    const auto storyDialog = [this](int form, bool ok, const wchar_t* story, int oneStory = 1213) {
        ui().expectDialog({L"ZevaAreasUi", form}, [ok, story, oneStory](kvui::DialogDriver& d) {
            if (story != nullptr) {
                d.click(oneStory);
                d.select(1356, story);
            }
            if (ok) d.ok();
            else d.cancel();
        });
    };
    runSheet([&](kvui::DialogDriver& d) {
        ui().expectFileCancel();
        d.click(1343);
        d.select(1344, 1); // the net floor area asks with the other form
        ui().expectFile(other);
        storyDialog(1514, false, nullptr);
        d.click(1343);
    });
    EXPECT_EQ(rooms.GetSize(), 0);

    runSheet([&](kvui::DialogDriver& d) {
        ui().expectFile(other);
        storyDialog(1512, true, L"EG");
        d.click(1343);
    });
    ASSERT_EQ(rooms.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(rooms[0].xrefName.GetString()), other);
    EXPECT_EQ(rooms[0].handle, roomHandle);
    EXPECT_EQ(std::wstring(rooms[0].level.GetString()), L"EG");
    EXPECT_TRUE(rooms[0].selected);
    EXPECT_TRUE(rooms[0].objectId.isNull());

    // All stories: the user picks in that drawing; ending the pick at once adds nothing.
    rooms.RemoveAll();
    std::wstring notice;
    runSheet([&](kvui::DialogDriver& d) {
        ui().expectFile(other);
        storyDialog(1512, true, nullptr);
        ui().expectMessageBox([&notice](const kvui::MessageBoxRequest& box) {
            notice = box.text;
            return IDOK;
        });
        input().escape();
        d.click(1343);
    });
    EXPECT_NE(notice.find(other), std::wstring::npos) << "the pick shows only that drawing";
    EXPECT_EQ(rooms.GetSize(), 0);
    EXPECT_FALSE(referenceAttached());

    // Volume rooms of one story go to the list of other drawings; an area room
    // of that story gives the drawing its story.
    ASSERT_FALSE(volumeRoom4x3().isNull()); // of story "EG"
    const KvDbObjectId storyRoom = roomIn4x3();
    ZevaDbAreaRoom* open = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(open, storyRoom, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(open->setLevel(L"EG"), Korv::eOk);
    open->close();
    const std::wstring volumes = file("volumes.dwg");
    ASSERT_EQ(db->saveAs(volumes.c_str()), Korv::eOk);
    runSheet([&](kvui::DialogDriver& d) {
        d.select(1344, 4); // gross volumes
        ui().expectFile(volumes);
        storyDialog(1512, true, L"EG", 1214);
        d.click(1343);
    });
    ASSERT_EQ(others.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(others[0].xrefName.GetString()), volumes);
    EXPECT_EQ(std::wstring(others[0].story.GetString()), L"EG");
    EXPECT_TRUE(others[0].selected);
    EXPECT_TRUE(others[0].objectId.isNull()) << "no identifier of the side database it was read from";
    EXPECT_FALSE(others[0].handle.isNull());
    EXPECT_EQ(own.GetSize(), 0);
}

// The evaluation's pick in another drawing with all stories: the room and the
// group are hit at their stamps once the attached drawing is shown; each becomes
// an entry of that file with its handle and story, unticked and without an
// identifier; the drawing is detached again.
TEST_F(OtherDrawingPickTest, TheEvaluationPickTakesTheRoomAndGroupHitInTheOtherDrawing) {
    otherDrawingWithRoom(L"EG", true);
    const std::wstring other = file("other.dwg");
    QzArray<AreaEvalData> rooms, groups;
    QzArray<VolumeEvalData> own, others;
    int asked = 0;
    bool attachedDuringPick = false;
    input().setFeeder([&] {
        // The pick prompt: first at the room's stamp before anything is shown
        // (a miss), then with the drawing shown the room, the group and Enter.
        attachedDuringPick = !attachedReference().isNull();
        switch (asked++) {
        case 0: pickInAttached(roomHandle, 3, 2); break;
        case 1:
            showAttachedDrawing();
            pickInAttached(roomHandle, 3, 2);
            break;
        case 2: pickInAttached(groupHandle, 4.5, 5); break;
        case 3: input().enter(); break;
        default: return false;
        }
        return true;
    });
    JnUiAreaEvalPropSheet sheet(nullptr);
    ASSERT_TRUE(sheet.setEvaluationLists(rooms, groups, own, others));
    ui().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        d.select(1344, 0);
        ui().expectFile(other);
        ui().expectDialog({L"ZevaAreasUi", 1512}, [](kvui::DialogDriver& story) { story.ok(); });
        ui().expectMessageBox(IDOK); // the notice naming the drawing
        d.click(1343);
        d.ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    input().setFeeder(nullptr);
    ASSERT_TRUE(sheet.getEvaluationLists(rooms, groups, own, others));
    EXPECT_EQ(asked, 4) << kv::toUtf8(transcript());
    EXPECT_TRUE(attachedDuringPick);
    EXPECT_EQ(count(txt(4006)), 1u) << "the first pick hit nothing";
    ASSERT_EQ(rooms.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(rooms[0].xrefName.GetString()), other);
    EXPECT_EQ(rooms[0].handle, roomHandle);
    EXPECT_EQ(std::wstring(rooms[0].number.GetString()), L"R1.01");
    EXPECT_EQ(std::wstring(rooms[0].level.GetString()), L"EG");
    // Picked entries come unticked, as a new entry is (the story's reading ticks its own).
    EXPECT_FALSE(rooms[0].selected);
    EXPECT_TRUE(rooms[0].objectId.isNull());
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(std::wstring(groups[0].xrefName.GetString()), other);
    EXPECT_EQ(groups[0].handle, groupHandle);
    EXPECT_FALSE(groups[0].selected);
    EXPECT_TRUE(groups[0].objectId.isNull());
    EXPECT_FALSE(referenceAttached());
    EXPECT_TRUE(attachedReference().isNull());
}

// Volume rooms picked in another drawing: an entry with the file, the handle and
// the volume room's description and story; the same one twice and a miss are
// reported with the volume texts, and the file is detached again.
TEST_F(OtherDrawingPickTest, AVolumeRoomPickedInAnotherDrawingBecomesAnEntryOfTheFile) {
    const KvDbObjectId volume = volumeRoom4x3();
    ASSERT_FALSE(volume.isNull());
    const KvDbHandle handle = volume.handle();
    const std::wstring other = file("volumes.dwg");
    ASSERT_EQ(db->saveAs(other.c_str()), Korv::eOk);
    ASSERT_EQ(db->saveAs(file("current.dwg").c_str()), Korv::eOk);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, volume, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    marker = testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, -5, 0), KvGePoint3d(-4, -5, 0)));
    const KvDbObjectId on = addLayer(L"SHOWN", false);
    ui().expectMessageBox(IDOK);
    pickAt(2, 1.5);
    pickAt(2, 1.5);
    pickAt(20, 20);
    input().enter();
    QzArray<VolumeEvalData> volumes;
    manager().selectVolumesFromDrawing(other.c_str(), volumes);
    ASSERT_EQ(volumes.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(volumes[0].xrefName.GetString()), other);
    EXPECT_EQ(volumes[0].handle, handle);
    EXPECT_EQ(std::wstring(volumes[0].description.GetString()), L"Hall");
    EXPECT_EQ(std::wstring(volumes[0].story.GetString()), L"EG");
    EXPECT_EQ(count(txt(4025)), 1u) << "the same volume room twice";
    EXPECT_EQ(count(txt(4024)), 1u) << "a point outside every volume room";
    EXPECT_TRUE(isOn(on));
    EXPECT_FALSE(referenceAttached());
    EXPECT_TRUE(ui().failures().empty());
}

} // namespace otherdrawingtest
