// The roof-representation commands: what "ZEVA_ROOFREP" stores on roofs and the objects under
// them through the priorities service, and what "ZEVA_UNDOROOFREP" switches or removes.
#include <memory>

#include "RoofCommandTestSupport.h"
#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofRepDlg.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbWall.h"

namespace {

// The priorities service as far as the roof representation goes: the drawing's switch and
// what was marked, freed and written.
struct RoofRepPriorities : testkit::PrioritiesDouble {
    bool germanOn = false;
    int toggles = 0;
    KvDbObjectIdArray marked, freed, written;
    double writtenCut = -1.0;
    bool isGermanRepOn() override { return germanOn; }
    void toggleGermanRep() override {
        germanOn = !germanOn;
        ++toggles;
    }
    Korv::ErrorStatus setRepAccToGermanStd(const KvDbObjectIdArray& ids) override {
        marked.append(ids);
        return Korv::eOk;
    }
    Korv::ErrorStatus removeRepAccToGermanStd(const KvDbObjectIdArray& ids) override {
        freed.append(ids);
        return Korv::eOk;
    }
    Korv::ErrorStatus writeRoofRepData(const KvDbObjectIdArray& ids, double cut, const QelDbDispProps*) override {
        written.append(ids);
        writtenCut = cut;
        return Korv::eOk;
    }
};

// The roof service, noting the roofs whose dormers are asked for without any filter.
struct DormerListingRoofService : roofuitest::CountingRoofService {
    KvDbObjectIdArray askedRoofs;
    bool getDormersOfRoof(const KvDbObject* roof, KvDbObjectIdArray&, bool byContour, bool byRoomMaterial,
                          bool byStates, bool allStates, QzArray<unsigned short> states) override {
        // The roof module asks too, with its own filters; only the unfiltered asks count.
        if (!byContour && !byRoomMaterial && !byStates && allStates && states.GetSize() == 0)
            askedRoofs.append(roof->objectId());
        return true;
    }
};

class RoofRepCommandTest : public roofuitest::RoofCommandTest {
protected:
    RoofRepPriorities priorities;
    std::unique_ptr<testkit::AttachedService<ZevaIfPriorities>> attached;

    void attachPriorities() {
        attached = std::make_unique<testkit::AttachedService<ZevaIfPriorities>>(L"ZevaDbVarsPriorities", &priorities);
    }
    void TearDown() override {
        attached.reset();
        roofuitest::clearRoofRepSettings();
        roofuitest::RoofCommandTest::TearDown();
    }
    KvDbObjectId addWall() { return testkit::addEntity(db, new QelDbWall); }

    // The elevation flag stored on the object; false with `found` false when there is none.
    static bool storedElevationFlag(const KvDbObjectId& id, bool& found) {
        KvDbObject* object = nullptr;
        found = false;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
        QelVoDRecordFiller filler(L"GERMAN_ROOF_REP_DATA_EX", false, 1);
        bool flag = false;
        found = filler.readDataFromObj(object) == Korv::eOk && filler.readBool(flag) == Korv::eOk;
        object->close();
        return flag;
    }
};

TEST_F(RoofRepCommandTest, WithoutThePrioritiesModuleBothCommandsEndSilently) {
    // The loaded priorities module's service is taken away for the test.
    KvRxClass* vars = kvrxFindKvRxClass(L"ZevaDbVarsPriorities");
    KvRxObject* saved = vars != nullptr ? vars->delX(ZevaIfPriorities::desc()) : nullptr;
    run("ZEVA_ROOFREP\n");
    run("ZEVA_UNDOROOFREP\n");
    if (saved != nullptr) (void)vars->addX(ZevaIfPriorities::desc(), saved);
    EXPECT_EQ(count(roofText(1029)), 0) << kv::toUtf8(transcript());
}

TEST_F(RoofRepCommandTest, TheDialogShowsTheStoredSettingsAndOnlyOkKeepsTheNewOnes) {
    attachPriorities();
    {
        JnUiRoofRepSettings stored(priorities);
        stored.cutPlaneHeight = 1.5;
        stored.elevationFromSlab = true;
        (void)JnUiDormexDialogManager::instance().saveRoofRepSettings(stored);
    }
    std::wstring shown;
    int shownFlag = -1;
    ui().expectDialog({L"ZevaRoofUi", 1018}, [&](kvui::DialogDriver& d) {
        shown = d.text(JnUiRoofRepDlg::kCutPlaneHeight);
        shownFlag = d.checked(JnUiRoofRepDlg::kElevationFromSlab);
        d.setText(JnUiRoofRepDlg::kCutPlaneHeight, L"2.25");
        d.setCheck(JnUiRoofRepDlg::kElevationFromSlab, false);
        d.ok();
    });
    run("ZEVA_ROOFREP\n");
    EXPECT_EQ(shownFlag, 1);
    EXPECT_NE(shown.find(L"1.5"), std::wstring::npos) << kv::toUtf8(shown);
    JnUiRoofRepSettings after(priorities);
    (void)JnUiDormexDialogManager::instance().loadRoofRepSettings(after);
    EXPECT_NEAR(after.cutPlaneHeight, 2.25, 1e-9);
    EXPECT_FALSE(after.elevationFromSlab);
    // The dialog chose no objects: nothing is written and the drawing's switch stays off.
    EXPECT_EQ(priorities.written.length(), 0);
    EXPECT_EQ(priorities.toggles, 0);

    ui().expectDialog({L"ZevaRoofUi", 1018}, [&](kvui::DialogDriver& d) {
        d.setText(JnUiRoofRepDlg::kCutPlaneHeight, L"9");
        d.cancel();
    });
    run("ZEVA_ROOFREP\n");
    (void)JnUiDormexDialogManager::instance().loadRoofRepSettings(after);
    EXPECT_NEAR(after.cutPlaneHeight, 2.25, 1e-9) << "Cancel keeps the settings";
}

// From the command through the dialog's pick button: the roof and the wall picked there take the
// representation when OK closes the dialog.
TEST_F(RoofRepCommandTest, ObjectsPickedInTheDialogTakeTheRepresentationAtOk) {
    attachPriorities();
    const KvDbObjectId roof = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId wall = addWall();
    ui().expectDialog({L"ZevaRoofUi", 1018}, [](kvui::DialogDriver& d) {
        d.click(JnUiRoofRepDlg::kSelect);
        d.ok();
    });
    run("ZEVA_ROOFREP\n@select h:" + handle(roof) + "\n\n@select h:" + handle(wall) + "\n\n");
    EXPECT_TRUE(ui().pending().empty());
    ASSERT_FALSE(priorities.written.isEmpty()) << kv::toUtf8(transcript());
    EXPECT_TRUE(priorities.written.contains(roof));
    ASSERT_EQ(priorities.marked.length(), 1);
    EXPECT_EQ(priorities.marked[0], wall);
    EXPECT_TRUE(priorities.germanOn);
    bool found = false;
    (void)storedElevationFlag(roof, found);
    EXPECT_TRUE(found);
}

TEST_F(RoofRepCommandTest, OnlyRoofsWithObjectsUnderThemTakeTheRepresentation) {
    attachPriorities();
    const KvDbObjectId roof = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId wall = addWall();
    struct Case {
        bool withRoof, withWall;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        JnUiRoofRepSettings record(priorities);
        if (c.withRoof) record.roofs.append(roof);
        if (c.withWall) record.objects.append(wall);
        EXPECT_FALSE(zeva::roofui::applyRoofRep(priorities, record)) << c.withRoof;
    }
    bool found = true;
    (void)storedElevationFlag(roof, found);
    EXPECT_FALSE(found) << "a roof without objects under it is left alone";
    EXPECT_EQ(priorities.written.length() + priorities.marked.length() + priorities.toggles, 0);
}

TEST_F(RoofRepCommandTest, ChosenRoofsAndTheirDormersTakeItAndTheDrawingSwitchEndsOn) {
    attachPriorities();
    DormerListingRoofService roofService;
    KvRxClass* vars = ZevaDbVarsRoof::desc();
    ASSERT_NE(vars, nullptr);
    KvRxObject* saved = vars->delX(ZevaIfDormex::desc());
    (void)vars->addX(ZevaIfDormex::desc(), &roofService);

    const KvDbObjectId roofA = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId roofB = addGable(KvGePoint3d(20, 0, 3));
    const KvDbObjectId wall = addWall();
    // Whatever the switch was before, it ends on; it is switched only when it was off.
    for (const bool wasOn : {false, true}) {
        priorities.germanOn = wasOn;
        priorities.toggles = 0;
        roofService.askedRoofs.setLogicalLength(0);
        JnUiRoofRepSettings record(priorities);
        record.roofs.append(roofA);
        record.roofs.append(roofB);
        record.objects.append(wall);
        record.cutPlaneHeight = 1.1;
        record.elevationFromSlab = !wasOn;
        EXPECT_TRUE(zeva::roofui::applyRoofRep(priorities, record));
        EXPECT_TRUE(priorities.germanOn) << wasOn;
        EXPECT_EQ(priorities.toggles, wasOn ? 0 : 1);
        EXPECT_EQ(roofService.askedRoofs.length(), 2) << "the dormers of each roof";
        for (const KvDbObjectId& roof : {roofA, roofB}) {
            bool found = false;
            EXPECT_EQ(storedElevationFlag(roof, found), !wasOn);
            EXPECT_TRUE(found);
        }
    }
    (void)vars->delX(ZevaIfDormex::desc());
    if (saved != nullptr) (void)vars->addX(ZevaIfDormex::desc(), saved);

    EXPECT_NEAR(priorities.writtenCut, 1.1, 1e-9);
    ASSERT_EQ(priorities.written.length(), 4);
    EXPECT_EQ(priorities.written[0], roofA);
    ASSERT_EQ(priorities.marked.length(), 2);
    EXPECT_EQ(priorities.marked[0], wall);
}

TEST_F(RoofRepCommandTest, TheKeywordSwitchesTheDrawingAndEnterFreesChosenObjects) {
    attachPriorities();
    run("ZEVA_UNDOROOFREP\n_ZEVA_RRRP_KW\n");
    EXPECT_TRUE(priorities.germanOn);
    run("ZEVA_UNDOROOFREP\n_ZEVA_RRRP_KW\n");
    EXPECT_FALSE(priorities.germanOn) << "twice restores the state before";
    EXPECT_EQ(count(roofText(1029)), 2) << kv::toUtf8(transcript());

    const KvDbObjectId roof = addGable(KvGePoint3d(0, 0, 3));
    const KvDbObjectId wall = addWall();
    {
        JnUiRoofRepSettings record(priorities);
        record.roofs.append(roof);
        record.objects.append(wall);
        ASSERT_TRUE(zeva::roofui::applyRoofRep(priorities, record));
    }
    // Cancelled at the selection: the data stays.
    run("ZEVA_UNDOROOFREP\n\n^C\n");
    bool found = false;
    (void)storedElevationFlag(roof, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(priorities.freed.length(), 0);

    // The wall never had the record; removing it from both leaves only the service's flag to drop.
    run("ZEVA_UNDOROOFREP\n\n@select h:" + handle(roof) + ",h:" + handle(wall) + "\n\n");
    (void)storedElevationFlag(roof, found);
    EXPECT_FALSE(found);
    (void)storedElevationFlag(wall, found);
    EXPECT_FALSE(found);
    ASSERT_EQ(priorities.freed.length(), 2);
    EXPECT_EQ(priorities.freed[0], roof);
    EXPECT_EQ(priorities.freed[1], wall);
    EXPECT_EQ(priorities.toggles, 3) << "freeing objects does not switch the drawing";
}

} // namespace
