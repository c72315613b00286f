// The last-used room settings: defaults of a fresh profile, limits and
// conversions when loading, and what each dialog mode saves.
#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"

namespace {

class AreasSettingsTest : public areastest::AreasHostTest {
protected:
    JnUiAreasDialogManager& manager() { return JnUiAreasDialogManager::instance(); }
    static void store(const wchar_t* name, const wchar_t* text) {
        QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(name, text));
    }
    static bool stored(const wchar_t* name, CString& text) {
        QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForRead, CString(), false);
        return reg.getString(name, text);
    }
    void setEdition(int edition) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(edition));
        vars->close();
    }
};

TEST_F(AreasSettingsTest, AFreshProfileTakesTheFirstParameterRow) {
    JnDbAreaRoomData data;
    ASSERT_TRUE(manager().loadRoomSettings(data));
    EXPECT_EQ(data.sector(), L'R') << "the default a, adjusted to the 2016 edition";
    EXPECT_FALSE(data.isFixedReduction()) << "proportional is on";
    EXPECT_STREQ(data.description().GetString(), L"STANDARD");
    EXPECT_EQ(data.accountability(), 100);
    EXPECT_TRUE(data.NFADivision().IsEmpty());
    EXPECT_STREQ(data.roomNo().GetString(), L"01");
    EXPECT_FALSE(data.styleId().isNull()) << "the standard style";
}

TEST_F(AreasSettingsTest, LoadingLimitsAndAdjusts) {
    struct Case {
        int edition;
        const wchar_t* accountability;
        const wchar_t* sector;
        unsigned short expectedAccountability;
        wchar_t expectedSector;
    } cases[] = {
        {2, L"150", L"b", 100, L'R'},
        {2, L"-5", L"S", 100, L'S'},
        {1, L"95", L"S", 95, L'a'},
        {1, L"100", L"c", 100, L'c'},
    };
    for (const Case& c : cases) {
        setEdition(c.edition);
        store(L"Accountability", c.accountability);
        store(L"Sector", c.sector);
        JnDbAreaRoomData data;
        ASSERT_TRUE(manager().loadRoomSettings(data));
        EXPECT_EQ(data.accountability(), c.expectedAccountability) << kv::toUtf8(c.accountability);
        EXPECT_EQ(data.sector(), c.expectedSector) << kv::toUtf8(c.sector) << " in edition " << c.edition;
    }
}

TEST_F(AreasSettingsTest, FixedFinishIsStoredInMillimetres) {
    store(L"FixedFinish", L"10");
    JnDbAreaRoomData data;
    ASSERT_TRUE(manager().loadRoomSettings(data));
    EXPECT_NEAR(data.fixedReduction(), 0.01, 1e-12) << "a metre drawing";
    manager().setMode(0);
    ASSERT_TRUE(manager().saveRoomSettings(data));
    CString text;
    ASSERT_TRUE(stored(L"FixedFinish", text));
    EXPECT_NEAR(std::wcstod(text.GetString(), nullptr), 10.0, 1e-9);
}

TEST_F(AreasSettingsTest, EditingModesLeaveNumberAndBoundarySetAlone) {
    JnDbAreaRoomData data;
    ASSERT_TRUE(manager().loadRoomSettings(data));
    data.setRoomNo(L"X9");
    data.setBoundarySet(JnDbAreaRoomData::k2dObjects);
    data.setRoomType(QzUiUtils::getMultipleSelectionString());
    store(L"RoomType", L"Wohnen");
    manager().setMode(1);
    ASSERT_TRUE(manager().saveRoomSettings(data));
    CString text;
    EXPECT_FALSE(stored(L"FilterBoundarySet", text));
    EXPECT_EQ(nextRoomNumber(), L"01");
    ASSERT_TRUE(stored(L"RoomType", text));
    EXPECT_STREQ(text.GetString(), L"Wohnen") << "the multiple-selection text is not saved";

    manager().setMode(0);
    ASSERT_TRUE(manager().saveRoomSettings(data));
    EXPECT_TRUE(stored(L"FilterBoundarySet", text));
    EXPECT_STREQ(text.GetString(), L"1");
    EXPECT_EQ(nextRoomNumber(), L"X9");
}

// The usage columns remembered under one edition and loaded under another: a value the table of
// the edition in force does not offer gives way to its first row (1987: "NF", "HNF1"; 2016: "NUF",
// no division); one it offers, and one typed under the same edition, stay.
TEST_F(AreasSettingsTest, UsagesOfTheOtherEditionGiveWayToTheEditionsFirstRow) {
    struct Case {
        int savedUnder, loadedUnder;
        const wchar_t *usage, *division, *expectedUsage, *expectedDivision;
    } cases[] = {
        {2, 0, L"NUF", L"", L"NF", L"HNF1"},
        {0, 2, L"NF", L"HNF1", L"NUF", L""},
        {2, 0, L"NF", L"", L"NF", L"HNF1"},
        {0, 0, L"Eigene Nutzung", L"HNF 7", L"Eigene Nutzung", L"HNF 7"},
        {2, 2, L"Eigene Nutzung", L"", L"Eigene Nutzung", L""},
    };
    manager().setMode(0);
    for (const Case& c : cases) {
        setEdition(c.savedUnder);
        JnDbAreaRoomData saved;
        ASSERT_TRUE(manager().loadRoomSettings(saved));
        saved.setUsageType(c.usage);
        saved.setNFADivision(c.division);
        ASSERT_TRUE(manager().saveRoomSettings(saved));
        setEdition(c.loadedUnder);
        JnDbAreaRoomData data;
        ASSERT_TRUE(manager().loadRoomSettings(data));
        const std::string label =
            kv::toUtf8(c.usage) + " from " + std::to_string(c.savedUnder) + " in " + std::to_string(c.loadedUnder);
        EXPECT_STREQ(data.usageType().GetString(), c.expectedUsage) << label;
        EXPECT_STREQ(data.NFADivision().GetString(), c.expectedDivision) << label;
        EXPECT_STREQ(data.detailedUsage().GetString(), L"1-Wohnen und Aufenthalt") << label;
    }
}

// The gross-volume, virtual-boundary and evaluation folders' defaults: the height
// in the drawing's units, a stored line-type scale of 0 taken from "LTSCALE", and
// the 2016 gross-floor-area folder when none is stored.
TEST_F(AreasSettingsTest, DefaultsOfTheOtherSectionsFollowTheDrawing) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    JnDbVolumeRoomData volume;
    ASSERT_TRUE(manager().loadGRVSettings(volume));
    EXPECT_NEAR(volume.height(), 2750.0, 1e-9);

    resbuf scale = {};
    scale.restype = RTREAL;
    scale.resval.rreal = 3.5;
    ASSERT_EQ(kvedSetVar(L"LTSCALE", &scale), RTNORM);
    {
        QzRegistry_ reg(CString(L"VRB"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"LineTypeScale", L"0"));
    }
    JnDbVBData boundary;
    ASSERT_TRUE(manager().loadVirtualBoundarySettings(boundary));
    EXPECT_DOUBLE_EQ(boundary.lineTypeScale(), 3.5);

    CString paths[9];
    ASSERT_TRUE(manager().loadOutputPaths(paths[0], paths[1], paths[2], paths[3], paths[4], paths[5], paths[6],
                                          paths[7], paths[8]));
    EXPECT_STREQ(paths[6].GetString(), L"\\Projects\\V+U Veredevozuri\\F DIN277_2016 BGF\\");
}

} // namespace
