// The calculation-options sheet: the option table read into the controls and
// stored back (unit factors, rounding texts, change flags, the registry switch),
// the confirmation of a new collection type, and the pages' enabling rules and
// precisions through the UI driver.
#include <gtest/gtest.h>

#include <functional>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "qelprofile/QelGeProfile.h"
#include "testkit/TempDir.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;

class CalcOptionsTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        change([](Vars& v) {
            v.setCollectionType(Vars::kDin277_2005);
            v.setLengthPrecision(2);
            v.setAreaPrecision(2);
            v.setVolumePrecision(3);
            v.setNegligibleArea(0.5);
            v.setMinWallVolume(0.1);
            v.setMinWallWidth(0.1);
            v.setMinWallArea(2.0);
            v.setMinFloorSlabArea(0.1);
            v.setMinFloorSlabVolume(0.5);
            v.setWallAreaChanged(false);
            v.setSlabAreaChanged(false);
        });
    }
    static void change(const std::function<void(Vars&)>& edit) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        edit(*vars);
        vars->close();
    }
    template <class T>
    static T read(const std::function<T(const Vars&)>& get) {
        Vars* vars = Vars::get(KvDb::kForRead);
        EXPECT_NE(vars, nullptr);
        if (vars == nullptr) return T();
        const T value = get(*vars);
        vars->close();
        return value;
    }
    template <class C>
    static C& control(JnUiCalcOptPropSheet& sheet, unsigned id) {
        auto* c = dynamic_cast<C*>(sheet.getProperty(id));
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    static double value(JnUiCalcOptPropSheet& s, unsigned id) { return control<QzUiDistPreciseEdit>(s, id).getVal(); }
    // A control of the sheet's current page.
    static std::wstring text(kvui::DialogDriver& d, int id) {
        wchar_t buffer[128] = {0};
        GetWindowTextW(d.control(id), buffer, 128);
        return buffer;
    }
    static bool enabled(kvui::DialogDriver& d, int id) { return IsWindowEnabled(d.control(id)) != FALSE; }
};

TEST_F(CalcOptionsTest, ValuesAreShownInDrawingUnitsAndStoredBackInMetres) {
    ASSERT_EQ(db->setInsunits(14), Korv::eOk) << "a decimetre drawing: f = 10";
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    EXPECT_TRUE(sheet.readOptions());
    EXPECT_NEAR(value(sheet, 11053), 50.0, 1e-9);
    EXPECT_NEAR(value(sheet, 11091), 100.0, 1e-9);
    EXPECT_NEAR(value(sheet, 11095), 1.0, 1e-9);
    EXPECT_NEAR(value(sheet, 11089), 200.0, 1e-9);
    EXPECT_EQ(control<QzUiIntEdit>(sheet, 11109).getVal(), 3);
    EXPECT_TRUE(sheet.writeOptions()) << "nothing changed, the collection type included";
    EXPECT_NEAR(read<double>([](const Vars& v) { return v.negligibleArea(); }), 0.5, 1e-12);
    EXPECT_NEAR(read<double>([](const Vars& v) { return v.minWallVolume(); }), 0.1, 1e-12);
    EXPECT_NEAR(read<double>([](const Vars& v) { return v.minWallWidth(); }), 0.1, 1e-12);
    EXPECT_FALSE(read<bool>([](const Vars& v) { return v.wallAreaChanged(); }));
}

TEST_F(CalcOptionsTest, RoundingValuesShowWithoutTrailingZerosAndTypedOnesAreStored) {
    const struct {
        double stored;
        const wchar_t* shown;
    } cases[] = {{0.25, L"0.25"}, {2.0, L"2"}, {0.5, L"0.5"}, {0.05, L"0.05"}};
    for (const auto& c : cases) {
        change([&](Vars& v) { v.setAreaRoundingValue(c.stored); });
        JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
        (void)sheet.readOptions();
        EXPECT_EQ(std::wstring(control<QzUiStringComboBoxValidate>(sheet, 1001).getVal().GetString()), c.shown);
    }
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    (void)sheet.readOptions();
    control<QzUiStringComboBoxValidate>(sheet, 1001).setVal(L"0,75");
    (void)sheet.writeOptions();
    EXPECT_NEAR(read<double>([](const Vars& v) { return v.areaRoundingValue(); }), 0.75, 1e-12);
}

TEST_F(CalcOptionsTest, ThresholdsMarkTheirChangeOnlyBeyondTheTolerance) {
    const struct {
        double typed;
        bool changed;
        double stored;
    } cases[] = {{2.0 + 1e-6, false, 2.0}, {2.1, true, 2.1}};
    for (const auto& c : cases) {
        change([](Vars& v) {
            v.setMinWallArea(2.0);
            v.setWallAreaChanged(false);
        });
        JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
        (void)sheet.readOptions();
        control<QzUiDistPreciseEdit>(sheet, 11089).setVal(c.typed);
        (void)sheet.writeOptions();
        EXPECT_EQ(read<bool>([](const Vars& v) { return v.wallAreaChanged(); }), c.changed) << c.typed;
        EXPECT_NEAR(read<double>([](const Vars& v) { return v.minWallArea(); }), c.stored, 1e-12) << c.typed;
    }
    // A switched wall-area take-off is a change too; a slab threshold left alone is not.
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    (void)sheet.readOptions();
    QzUiButton& walls = control<QzUiButton>(sheet, 11055);
    walls.setVal(walls.getVal() == 1 ? 0 : 1);
    change([](Vars& v) { v.setWallAreaChanged(false); });
    (void)sheet.writeOptions();
    EXPECT_TRUE(read<bool>([](const Vars& v) { return v.wallAreaChanged(); }));
    EXPECT_FALSE(read<bool>([](const Vars& v) { return v.slabAreaChanged(); }));
}

TEST_F(CalcOptionsTest, TheConflictSwitchReadsAsOnWhenAbsentAndIsStored) {
    {
        JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
        (void)sheet.readOptions();
        EXPECT_EQ(control<QzUiButton>(sheet, 11340).getVal(), 1) << "no value in the store";
        control<QzUiButton>(sheet, 11340).setVal(0);
        (void)sheet.writeOptions();
    }
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
    bool on = true;
    ASSERT_TRUE(reg.getBool(L"Display DIN 277 conflict", on, CString(L"1")));
    EXPECT_FALSE(on);
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    (void)sheet.readOptions();
    EXPECT_EQ(control<QzUiButton>(sheet, 11340).getVal(), 0);
}

TEST_F(CalcOptionsTest, ANewCollectionTypeIsStoredOnlyAfterYes) {
    // No: everything else is stored, the type stays; Cancel in the alert keeps the
    // sheet open and OK asks again.
    {
        JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
        (void)sheet.readOptions();
        sheet.enableMruAndPreview(false);
        int alerts = 0;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11067}, [&](kvui::DialogDriver& d) {
            EXPECT_TRUE(d.page(1));
            d.select(1002, 2);
            d.check(11051, true);
            kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11074}, [&](kvui::DialogDriver& a) {
                ++alerts;
                a.cancel();
            });
            d.ok();
            EXPECT_NE(IsWindow(d.window()), FALSE) << "the sheet stays open";
            kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11074}, [&](kvui::DialogDriver& a) {
                ++alerts;
                a.click(IDNO);
            });
            d.ok();
        });
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(alerts, 2);
        EXPECT_FALSE(sheet.writeOptions()) << "the new type was not confirmed";
        EXPECT_EQ(read<Vars::CollectionType>([](const Vars& v) { return v.collectionType(); }), Vars::kDin277_2005);
        EXPECT_TRUE(read<bool>([](const Vars& v) { return v.neglectBelowFlag(); }));
    }
    // Yes through the options command; a type left as it was asks nothing.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11067}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        d.select(1002, 2);
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11074}, [](kvui::DialogDriver& a) { a.click(IDYES); });
        d.ok();
    });
    EXPECT_TRUE(JnUiCalcOptPropSheet::editOptions());
    EXPECT_EQ(read<Vars::CollectionType>([](const Vars& v) { return v.collectionType(); }), Vars::kDin277_2016);
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11067}, [](kvui::DialogDriver& d) { d.ok(); });
    EXPECT_TRUE(JnUiCalcOptPropSheet::editOptions());
}

// OK in the options command with a record of the drawing held open elsewhere: what the drawing
// did not take is said (with the status where there is one) and the command counts as refused;
// with the switches' record held, the options themselves are stored all the same.
TEST_F(CalcOptionsTest, AnOptionWriteTheDrawingRefusesIsSaidAndCountsAsRefused) {
    ZevaDbGlobalAreasRecord* created = nullptr;
    ASSERT_EQ(zq::openGlobalAreasRecord(created, KvDb::kForRead), Korv::eOk);
    const bool autoUpdate = created->roomAutoUpdate();
    created->close();
    const std::wstring options = zeva::areas::text(4062).GetString();
    const std::wstring switches = zeva::areas::text(4063).GetString();
    const std::wstring switchesLead = switches.substr(0, switches.find(L'%'));
    const auto count = [this](const std::wstring& what) {
        const std::wstring t = transcript();
        int n = 0;
        for (size_t at = t.find(what); at != std::wstring::npos; at = t.find(what, at + what.size())) ++n;
        return n;
    };
    const struct {
        const wchar_t* held;
        bool optionsHeld, switchesHeld;
    } cases[] = {{L"nothing", false, false}, {L"the switches' record", false, true}, {L"the options", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.held));
        change([](Vars& v) { v.setNeglectBelowFlag(false); });
        Vars* heldVars = c.optionsHeld ? Vars::get(KvDb::kForWrite) : nullptr;
        ZevaDbGlobalAreasRecord* heldSwitches = nullptr;
        if (c.switchesHeld) {
            ASSERT_EQ(zq::openGlobalAreasRecord(heldSwitches, KvDb::kForWrite), Korv::eOk);
        }
        const int refusedBefore = kv::refusedCommandCount();
        const int optionLines = count(options), switchLines = count(switchesLead);
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11067}, [](kvui::DialogDriver& d) {
            EXPECT_TRUE(d.page(1));
            d.check(11051, true);
            d.ok();
        });
        EXPECT_TRUE(JnUiCalcOptPropSheet::editOptions());
        if (heldVars != nullptr) heldVars->close();
        if (heldSwitches != nullptr) heldSwitches->close();
        EXPECT_EQ(count(options) - optionLines, c.optionsHeld ? 1 : 0) << kv::toUtf8(transcript());
        EXPECT_EQ(count(switchesLead) - switchLines, c.switchesHeld ? 1 : 0);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.optionsHeld || c.switchesHeld ? 1 : 0);
        EXPECT_EQ(read<bool>([](const Vars& v) { return v.neglectBelowFlag(); }), !c.optionsHeld);
        ZevaDbGlobalAreasRecord* record = nullptr;
        ASSERT_EQ(zq::openGlobalAreasRecord(record, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(record->roomAutoUpdate(), autoUpdate);
        record->close();
    }
}

TEST_F(CalcOptionsTest, PagesEnableByTheirSwitchesAndFollowTheTypedPrecisions) {
    change([](Vars& v) {
        v.setUseAreaRounding(false);
        v.setAreaRoundingValue(0.05);
        v.setNeglectBelowFlag(false);
        v.setVOB2006(true);
        v.setConsiderRFBToContour(true);
        v.setConsiderRFBToRMM(true);
    });
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    (void)sheet.readOptions();
    sheet.enableMruAndPreview(false);
    std::wstring caption, volume, width;
    std::vector<std::wstring> roundingList;
    bool typeOff = false, valueOff = false, typeOn = false, negligibleOff = false, widthOff = false;
    bool contourOff = true, quantitiesOn = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11067}, [&](kvui::DialogDriver& d) {
        caption = d.caption();
        d.type(11109, L"4");
        EXPECT_TRUE(d.page(1));
        typeOff = !enabled(d, 1000);
        valueOff = !enabled(d, 1001);
        negligibleOff = !enabled(d, 11053);
        HWND list = d.control(1001);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[32] = {0};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            roundingList.emplace_back(item);
        }
        d.check(11317, true);
        typeOn = enabled(d, 1000) && enabled(d, 1001);
        EXPECT_TRUE(d.page(2));
        volume = text(d, 11091);
        width = text(d, 11095);
        widthOff = !enabled(d, 11095);
        EXPECT_TRUE(d.page(3));
        d.check(1123, false);
        contourOff = !enabled(d, 1124) && !enabled(d, 1125);
        quantitiesOn = enabled(d, 1127) && enabled(d, 1128);
        d.cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, std::wstring(zeva::areas::text(15004).GetString()));
    EXPECT_TRUE(typeOff && valueOff) << "area rounding off";
    EXPECT_TRUE(typeOn) << "switching rounding on enables both";
    EXPECT_TRUE(negligibleOff);
    EXPECT_EQ(roundingList, (std::vector<std::wstring>{L"0.1", L"0.25", L"0.5", L"0.05"}));
    EXPECT_EQ(volume.size() - volume.find_first_of(L".,") - 1, 4u) << volume;
    EXPECT_EQ(width.size() - width.find_first_of(L".,") - 1, 3u) << width;
    EXPECT_TRUE(widthOff) << "the wall width follows the VOB 2006 rules";
    EXPECT_TRUE(contourOff);
    EXPECT_TRUE(quantitiesOn);
    EXPECT_FALSE(read<bool>([](const Vars& v) { return v.useAreaRounding(); })) << "Cancel stores nothing";
}

TEST_F(CalcOptionsTest, RoomsOfAnotherCollectionTypeAreToldOncePerCheck) {
    for (int k = 0; k < 2; ++k) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(QelGeProfile());
        room->setCollectionType(ZevaDbAreaRoom::CollectionType(0));
        testkit::addEntity(db, room);
    }
    int notices = 0;
    const auto expectNotice = [&] {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1513}, [&](kvui::DialogDriver& d) {
            ++notices;
            d.ok();
        });
    };
    expectNotice();
    EXPECT_TRUE(JnUiAreasDialogManager::instance().checkCollectionTypeConflict()) << "the switch is absent: on";
    EXPECT_EQ(notices, 1) << "two differing rooms, one notice";
    // Another drawing by its path; an empty or unreadable path ends the check.
    testkit::TempDir dir("collection-check");
    KvDbDatabase side(true, true);
    auto* other = new ZevaDbAreaRoom;
    other->setCollectionType(ZevaDbAreaRoom::CollectionType(2));
    testkit::addEntity(&side, other);
    const std::wstring path = kv::WinPath::toWindows(dir.native("other.dwg"));
    ASSERT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    expectNotice();
    EXPECT_TRUE(JnUiAreasDialogManager::instance().checkXRefCollectionTypeConflict(nullptr, path.c_str()));
    EXPECT_FALSE(JnUiAreasDialogManager::instance().checkXRefCollectionTypeConflict(nullptr, CString()));
    EXPECT_FALSE(JnUiAreasDialogManager::instance().checkXRefCollectionTypeConflict(nullptr, L"C:\\missing.dwg"));
    EXPECT_EQ(notices, 2);
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setBool(L"Display DIN 277 conflict", false));
    }
    EXPECT_FALSE(JnUiAreasDialogManager::instance().checkCollectionTypeConflict()) << "switched off";
    EXPECT_EQ(notices, 2);
}

// Rooms of another edition that the drawing reaches only through other drawing
// files: a room group's member, the net floor area of the floor area there,
// and an evaluation entry. Each alone brings the notice; the evaluation sheet
// checks before it opens.
TEST_F(CalcOptionsTest, RoomsOfAnotherEditionReachedThroughOtherDrawingsAreTold) {
    {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(Vars::kDin277_2016);
        vars->close();
    }
    auto* own = new ZevaDbAreaRoom;
    own->setCollectionType(ZevaDbAreaRoom::CollectionType(2));
    testkit::addEntity(db, own);
    testkit::TempDir dir("collection-reach");
    const std::wstring path = kv::WinPath::toWindows(dir.native("other.dwg"));
    KvDbHandle roomHandle, floorHandle;
    {
        KvDbDatabase side(true, true);
        auto* other = new ZevaDbAreaRoom;
        other->setCollectionType(ZevaDbAreaRoom::CollectionType(1));
        roomHandle = testkit::addEntity(&side, other).handle();
        auto* floor = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorAreaNFA nfa;
        JnDbFloorPlanAreaDwgDataNFA entry;
        entry.roomHandle = roomHandle;
        nfa.dwgData.Add(entry);
        floor->setNFA(nfa);
        floorHandle = testkit::addEntity(&side, floor).handle();
        ASSERT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    }
    int notices = 0;
    const auto expectNotice = [&] {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1513}, [&](kvui::DialogDriver& d) {
            ++notices;
            d.ok();
        });
    };
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    EXPECT_FALSE(manager.checkCollectionTypeConflict()) << "only rooms of the drawing's own edition so far";

    // A room group whose member lies in the other drawing; the evaluation sheet
    // tells of it before it opens.
    auto* group = new ZevaDbRoomGroup;
    JnDbAreaRoomGroupData::SubRoom member;
    member.xrefName = path.c_str();
    member.handle = roomHandle;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Add(member);
    group->setSubRooms(members);
    const KvDbObjectId groupId = testkit::addEntity(db, group);
    std::vector<std::string> order;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1513}, [&](kvui::DialogDriver& d) {
        order.push_back("notice");
        d.ok();
    });
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        order.push_back("sheet");
        d.cancel();
    });
    (void)manager.editAreaEvaluation();
    EXPECT_EQ(order, (std::vector<std::string>{"notice", "sheet"}));
    KvDbEntity* erased = nullptr;
    ASSERT_EQ(kvdbOpenObject(erased, groupId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();
    EXPECT_FALSE(manager.checkCollectionTypeConflict());

    // A floor area naming the other drawing's floor area among its net floor areas.
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorAreaNFA nfa;
    JnDbFloorPlanAreaExtData ext;
    ext.path = path.c_str();
    ext.floorAreaHandle = floorHandle;
    nfa.extData.Add(ext);
    floor->setNFA(nfa);
    const KvDbObjectId floorId = testkit::addEntity(db, floor);
    expectNotice();
    EXPECT_TRUE(manager.checkCollectionTypeConflict());
    ASSERT_EQ(kvdbOpenObject(erased, floorId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();

    // The other drawing's room among the evaluated ones.
    {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        ZevaDbVarsAreasQuantities::areaEval evaluated;
        evaluated.xrefName = path.c_str();
        evaluated.handle = roomHandle;
        QzArray<ZevaDbVarsAreasQuantities::areaEval> list;
        list.Add(evaluated);
        vars->setExtRoomsForAreaEval(list);
        vars->close();
    }
    expectNotice();
    EXPECT_TRUE(manager.checkCollectionTypeConflict());
    EXPECT_EQ(notices, 2);
}

} // namespace
