// The dialog manager's remembered values of dormers and roof windows in a millimetre
// drawing: the built-in defaults with nothing stored, the per-shape roof sections (the
// compass's rise above its side elevation), end caps, building parts and styles stored by
// name, the shipped roof-window defaults, and the edit mode the two sheets leave behind.
#include <cmath>
#include <fstream>
#include <string>

#include "RoofUiTestSupport.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdSysVars.h"
#include "kvui/UiDriver.h"
#include "kvwin/modules.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "testkit/TempDir.h"

namespace {

double radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }

class DormexDefaultsTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    }
    void TearDown() override {
        if (!mOldModuleName.empty())
            if (HMODULE base = GetModuleHandleW(L"ZevaBaseDb.mox"))
                kvwin::setModuleFileName(base, mOldModuleName.c_str());
        RoofUiHostTest::TearDown();
    }
    // The defaults files are read beside the framework module: an empty folder has none.
    void withoutDefaultsFiles() {
        HMODULE base = GetModuleHandleW(L"ZevaBaseDb.mox");
        ASSERT_NE(base, nullptr);
        wchar_t name[1024] = {};
        GetModuleFileNameW(base, name, 1024);
        mOldModuleName = name;
        ASSERT_TRUE(kvwin::setModuleFileName(base, kv::WinPath::toWindows(mFolder.native("ZevaBaseDb.mox")).c_str()));
    }
    static JnUiDormexDialogManager& manager() { return JnUiDormexDialogManager::instance(); }
    static CString stored(const wchar_t* section, const wchar_t* name) {
        QzRegistry_ s(section, KvDb::kForRead, CString(), false);
        CString v;
        if (!s.getString(name, v)) v = L"<missing>";
        return v;
    }
    static void store(const wchar_t* section, const wchar_t* name, const wchar_t* value) {
        QzRegistry_ s(section, KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(s.setString(name, value));
    }
    KvDbObjectId standardWindowStyle() {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), qelarch::standardStyleName(), id), Korv::eOk);
        return id;
    }

    testkit::TempDir mFolder{"roofini"};
    std::wstring mOldModuleName;
};

TEST_F(DormexDefaultsTest, ADormerWithNothingStoredGetsTheBuiltInValues) {
    resbuf elevation = {};
    elevation.restype = RTREAL;
    elevation.resval.rreal = 250.0;
    ASSERT_EQ(kvedSetVar(L"ELEVATION", &elevation), RTNORM);

    JnDbDormerData d;
    ASSERT_TRUE(manager().loadDormerSettings(d));
    EXPECT_EQ(static_cast<int>(d.shape()), 0);
    EXPECT_TRUE(d.createWalls());
    EXPECT_TRUE(d.createWindows());
    EXPECT_FALSE(d.interruptEave());
    EXPECT_FALSE(d.wallsOnTop());
    EXPECT_DOUBLE_EQ(d.insertionHeight(), 500);
    const JnDbDormerRoofData& r = d.roofData();
    EXPECT_EQ(r.segmentsNo(), 30);
    EXPECT_EQ(static_cast<int>(r.eaveType()), 1);
    EXPECT_DOUBLE_EQ(r.frontElevation(), 1000);
    EXPECT_DOUBLE_EQ(r.sideElevation(), 1000);
    EXPECT_DOUBLE_EQ(r.frontExtention(), 100);
    EXPECT_DOUBLE_EQ(r.sideExtention(), 100);
    EXPECT_DOUBLE_EQ(r.thickness(), 100);
    EXPECT_NEAR(r.front1stAngle(), 0.349066, 1e-6);
    EXPECT_DOUBLE_EQ(d.height(), 1000);

    const JnDbDormerWindowAssemblyData& w = d.windowData();
    EXPECT_DOUBLE_EQ(w.parapetHeight(), 885);
    EXPECT_DOUBLE_EQ(w.length(), 1010);
    EXPECT_DOUBLE_EQ(w.height(), 1250);
    EXPECT_DOUBLE_EQ(w.rise(), 750);
    EXPECT_DOUBLE_EQ(w.frameDistance(), 125);
    EXPECT_DOUBLE_EQ(w.distFromTop(), 100);
    EXPECT_DOUBLE_EQ(w.distFromSide(), 100);
    EXPECT_DOUBLE_EQ(w.distFromBottom(), 100);
    EXPECT_EQ(w.buildingPart(), JnDbDormerWindowAssemblyData::kWindow);
    EXPECT_TRUE(w.endcapStyleId().isNull()) << "no end cap";

    const JnDbRevealsData& rv = w.revealsData();
    const double distances[] = {rv.distance1, rv.distance2, rv.distance3, rv.distance4, rv.distance5, rv.distance6};
    const double expected[] = {50, 65, 115, 65, 115, 10};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(distances[i], expected[i]) << "distance " << i + 1;
    EXPECT_DOUBLE_EQ(rv.angle, 45) << "kept in degrees";
    EXPECT_EQ(rv.side, JnDbRevealsData::kSide0);

    for (const JnDbDormerWallData* wall : {&d.sideWalls(), &d.frontWall()}) {
        EXPECT_DOUBLE_EQ(wall->baseWidth(), 240);
        EXPECT_DOUBLE_EQ(wall->cleanupRadius(), 100);
        EXPECT_EQ(static_cast<int>(wall->justifyType()), 2);
        EXPECT_TRUE(wall->doCleanup());
        EXPECT_DOUBLE_EQ(wall->wallElevation(), 250) << "the elevation in drawing units, as it stands";
    }
}

TEST_F(DormexDefaultsTest, EachShapeKeepsItsRoofAndTheCompassStoresItsRiseAboveTheSide) {
    store(L"Dormer\\Roof\\Compass", L"Elevation", L"1000");
    store(L"Dormer\\Roof\\Compass", L"Rise", L"500");
    JnDbDormerRoofData compass;
    ASSERT_TRUE(manager().loadDormerRoofSettings(7, compass));
    EXPECT_DOUBLE_EQ(compass.sideElevation(), 1000);
    EXPECT_DOUBLE_EQ(compass.frontElevation(), 1500);
    compass.setSideElevation(1200);
    compass.setFrontElevation(1700);
    ASSERT_TRUE(manager().saveDormerRoofSettings(7, compass));
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Roof\\Compass", L"Rise").GetString()), L"500");
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Roof\\Compass", L"Elevation").GetString()), L"1200");

    // The hip's values go under its own section, angles in degrees; the compass's stay.
    JnDbDormerRoofData hip;
    hip.setFrontElevation(800);
    hip.setSideElevation(900);
    hip.setFront1stAngle(radians(30));
    ASSERT_TRUE(manager().saveDormerRoofSettings(4, hip));
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Roof\\Hip", L"SideElevation").GetString()), L"900");
    EXPECT_NEAR(std::stod(std::wstring(stored(L"Dormer\\Roof\\Hip", L"Angle").GetString())), 30.0, 1e-9);
    JnDbDormerRoofData back;
    ASSERT_TRUE(manager().loadDormerRoofSettings(4, back));
    EXPECT_DOUBLE_EQ(back.frontElevation(), 800);
    EXPECT_NEAR(back.front1stAngle(), radians(30), 1e-12);
    ASSERT_TRUE(manager().loadDormerRoofSettings(7, back));
    EXPECT_DOUBLE_EQ(back.sideElevation(), 1200);
    EXPECT_DOUBLE_EQ(back.frontElevation(), 1700);

    // A shape outside the eight reads nothing.
    JnDbDormerRoofData untouched;
    untouched.setThickness(7);
    ASSERT_TRUE(manager().loadDormerRoofSettings(9, untouched));
    EXPECT_DOUBLE_EQ(untouched.thickness(), 7);
}

TEST_F(DormexDefaultsTest, TheNoEndCapTextReadsBackAsNoEndCapAndADormerRoundTrips) {
    JnDbDormerData d;
    ASSERT_TRUE(manager().loadDormerSettings(d));
    d.setShape(ZevaDbDormer::kHip);
    d.setInsertionHeight(750);
    d.setWallsOnTop(true);
    JnDbDormerWindowAssemblyData w(d.windowData());
    w.setLength(900);
    JnDbRevealsData rv = w.revealsData();
    rv.distance6 = 20;
    rv.angle = 30;
    w.setRevealsData(rv);
    d.setWindowData(w);
    JnDbDormerWallData wall(d.frontWall());
    wall.setBaseWidth(300);
    d.setFrontWall(wall);
    ASSERT_TRUE(manager().saveDormerSettings(d));
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Window", L"OpeningEndcapStyle").GetString()),
              roofuitest::moduleText(L"ZevaRoofUi", 5010));

    JnDbDormerData back;
    ASSERT_TRUE(manager().loadDormerSettings(back));
    EXPECT_EQ(static_cast<int>(back.shape()), 4);
    EXPECT_DOUBLE_EQ(back.insertionHeight(), 750);
    EXPECT_TRUE(back.wallsOnTop());
    EXPECT_DOUBLE_EQ(back.windowData().length(), 900);
    EXPECT_DOUBLE_EQ(back.windowData().revealsData().distance6, 20);
    EXPECT_DOUBLE_EQ(back.windowData().revealsData().angle, 30);
    EXPECT_TRUE(back.windowData().endcapStyleId().isNull());
    EXPECT_DOUBLE_EQ(back.frontWall().baseWidth(), 300) << "the front wall has its own section";
    EXPECT_DOUBLE_EQ(back.sideWalls().baseWidth(), 240);
    EXPECT_DOUBLE_EQ(back.height(), back.roofData().sideElevation()) << "a hip's height is its side elevation";
}

// An assembly chosen in the sheet is building part 2; it comes back as 2, so the window page
// still sizes it by the style's outline. Any other value but 1 is an assembly as well.
TEST_F(DormexDefaultsTest, AStoredBuildingPartComesBackAsItWasStored) {
    KvDbObjectId bay;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowAssemblyStyle::desc(), L"Bay", bay), Korv::eOk);
    JnDbDormerData d;
    ASSERT_TRUE(manager().loadDormerSettings(d));
    JnDbDormerWindowAssemblyData w(d.windowData());
    w.setBuildingPart(static_cast<JnDbDormerWindowAssemblyData::BuildingType>(2));
    w.setStyleId(bay);
    d.setWindowData(w);
    ASSERT_TRUE(manager().saveDormerSettings(d));
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Window", L"BuildingPart").GetString()), L"2");
    EXPECT_EQ(std::wstring(stored(L"Dormer\\Window", L"Style").GetString()), L"Bay");

    const struct {
        const wchar_t* stored;
        int part;
    } cases[] = {{L"2", 2}, {L"0", 0}, {L"1", 1}};
    for (const auto& c : cases) {
        store(L"Dormer\\Window", L"BuildingPart", c.stored);
        store(L"Dormer\\Window", L"Style", L"Bay");
        JnDbDormerData back;
        ASSERT_TRUE(manager().loadDormerSettings(back));
        EXPECT_EQ(static_cast<int>(back.windowData().buildingPart()), c.part) << c.stored;
        // "Bay" is an assembly style: a window looks it up in vain and takes the standard one.
        EXPECT_EQ(back.windowData().styleId() == bay, c.part != 1) << c.stored;
    }
}

TEST_F(DormexDefaultsTest, ARoofWindowWithoutDefaultsFilesGetsTheBuiltInTexts) {
    const KvDbObjectId standard = standardWindowStyle();
    withoutDefaultsFiles();
    JnDbRoofWindowData d;
    ASSERT_TRUE(manager().loadRoofWindowSettings(d));
    // The built-in texts are metres read into a millimetre drawing: kept as they stand.
    EXPECT_DOUBLE_EQ(d.height(), 1.1);
    EXPECT_DOUBLE_EQ(d.width(), 1.1);
    EXPECT_DOUBLE_EQ(d.parapetDist(), 1.0);
    EXPECT_DOUBLE_EQ(d.headDist(), 2.1);
    EXPECT_DOUBLE_EQ(d.rise(), 0.0);
    EXPECT_TRUE(d.fromParapet());
    EXPECT_FALSE(d.useDrawnSize());
    EXPECT_EQ(d.justify(), 0);
    EXPECT_EQ(d.opUppSide(), 0);
    EXPECT_EQ(d.opLowSide(), 0);
    EXPECT_EQ(d.styleId(), standard);
}

TEST_F(DormexDefaultsTest, TheShippedDefaultsGiveAFullSizeWindowAndASaveRestoresEveryField) {
    const KvDbObjectId standard = standardWindowStyle();
    JnDbRoofWindowData d;
    ASSERT_TRUE(manager().loadRoofWindowSettings(d));
    EXPECT_DOUBLE_EQ(d.height(), 1100);
    EXPECT_DOUBLE_EQ(d.width(), 1100);
    EXPECT_DOUBLE_EQ(d.parapetDist(), 1000);
    EXPECT_DOUBLE_EQ(d.headDist(), 2100);

    // A missing style is the standard one, stored by its name.
    ASSERT_TRUE(manager().saveRoofWindowSettings(d));
    EXPECT_EQ(std::wstring(stored(L"RoofWindow", L"Style").GetString()), qelarch::standardStyleName());

    KvDbObjectId skylight;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Skylight", skylight), Korv::eOk);
    d.setStyleId(skylight);
    d.setUseDrawnSize(true);
    d.setHeight(1180);
    d.setWidth(780);
    d.setJustify(2);
    d.setParapetDist(950);
    d.setHeadDist(1900);
    d.setFromParapet(false);
    d.setRise(120);
    d.setOpUppSide(1);
    d.setOpLowSide(2);
    ASSERT_TRUE(manager().saveRoofWindowSettings(d));
    JnDbRoofWindowData back;
    ASSERT_TRUE(manager().loadRoofWindowSettings(back));
    EXPECT_EQ(back.styleId(), skylight);
    EXPECT_TRUE(back.useDrawnSize());
    EXPECT_DOUBLE_EQ(back.height(), 1180);
    EXPECT_DOUBLE_EQ(back.width(), 780);
    EXPECT_EQ(back.justify(), 2);
    EXPECT_DOUBLE_EQ(back.parapetDist(), 950);
    EXPECT_DOUBLE_EQ(back.headDist(), 1900);
    EXPECT_FALSE(back.fromParapet());
    EXPECT_DOUBLE_EQ(back.rise(), 120);
    EXPECT_EQ(back.opUppSide(), 1);
    EXPECT_EQ(back.opLowSide(), 2);

    // A stored name the drawing lacks gives the standard style.
    store(L"RoofWindow", L"Style", L"Gone");
    ASSERT_TRUE(manager().loadRoofWindowSettings(back));
    EXPECT_EQ(back.styleId(), standard);
}

// In a drawing without the standard window style the remembered values leave it unmade: the
// record's style is null (the standard style the palette shows), and storing such a record keeps
// the standard style's name, as where the drawing has it.
TEST_F(DormexDefaultsTest, ARoofWindowsSettingsFileNoStyleAndStoreTheStandardName) {
    for (const wchar_t* remembered : {L"", L"Gone"}) {
        SCOPED_TRACE(kv::toUtf8(remembered));
        store(L"RoofWindow", L"Style", remembered);
        JnDbRoofWindowData d;
        ASSERT_TRUE(manager().loadRoofWindowSettings(d));
        EXPECT_TRUE(d.styleId().isNull());
        EXPECT_FALSE(QelDictWindowStyle(db).isPresent()) << "no style dictionary filed";
        ASSERT_TRUE(manager().saveRoofWindowSettings(d));
        EXPECT_EQ(std::wstring(stored(L"RoofWindow", L"Style").GetString()), qelarch::standardStyleName());
    }
}

TEST_F(DormexDefaultsTest, TheSheetsLeaveTheirEditModeBehind) {
    ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
    JnDbDormerData dormer;
    EXPECT_FALSE(manager().editDormer(0, dormer));
    EXPECT_EQ(manager().editMode(), 0);
    ui().expectDialog({L"ZevaRoofUi", 1022}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
    JnDbRoofWindowData window;
    QzDbMaterialData material;
    EXPECT_FALSE(manager().editRoofWindow(1, window, material));
    EXPECT_EQ(manager().editMode(), 1) << "kept after the sheet closed";
}

} // namespace
