// The tender dialog manager: the sheet settings in the registry, the drawing's currency
// settings and the data handed in by mode.
#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace {

class TenderDialogManagerTest : public gaebuitest::TenderHostTest {
protected:
    static void writeGeneral(const wchar_t* name, const wchar_t* value) {
        QzRegistry_ general(L"General", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(general.setString(name, value));
    }
    static void setGaebInfo(std::initializer_list<const wchar_t*> texts) {
        ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        QzArray<CString> info;
        for (const wchar_t* t : texts) info.Add(t);
        vars->setGAOgaebInfo(info);
        vars->close();
    }
    static QzArray<CString> gaebInfo() {
        ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
        if (vars == nullptr) return {};
        QzArray<CString> info = vars->getGAOgaebInfo();
        vars->close();
        return info;
    }
    JnUiGaebDialogManager& manager() { return *JnUiGaebDialogManager::instance(); }
};

TEST_F(TenderDialogManagerTest, CatalogueSettingsFromTheRegistry) {
    const CString folder = ZevaUiAppGaebExport::getApp()->appFolder().c_str();
    ASSERT_EQ(folder.Right(1), CString(L"\\"));
    const CString dbd = JnDbExtCatalogsManager::getExtCatalogName(0, false);
    const CString hbo = JnDbExtCatalogsManager::getExtCatalogName(2, false);
    CString lowerDbd = dbd;
    lowerDbd.MakeLower();
    struct Case {
        const wchar_t* path;
        CString name;
        CString expectedPath;
        CString expectedName;
    } cases[] = {
        {L"Mein.dwg", hbo, folder + L"Catalog\\Mein.dwg", hbo},
        {L"D:\\Kataloge\\Mein.dwg", JnDbExtCatalogsManager::getExtCatalogName(1, false), L"D:\\Kataloge\\Mein.dwg",
         dbd},
        {L"\\\\srv\\k\\Mein.dwg", lowerDbd, L"\\\\srv\\k\\Mein.dwg", dbd},
    };
    for (const Case& c : cases) {
        writeGeneral(L"GAEBExtCatalogPath", c.path);
        writeGeneral(L"ExtCatalogName", c.name);
        JnUiGaebSheetSettings settings;
        EXPECT_TRUE(manager().loadSettings(settings));
        EXPECT_EQ(settings.catalogPath, c.expectedPath) << c.path;
        EXPECT_EQ(settings.catalogName, c.expectedName) << c.path;
        EXPECT_EQ(settings.objectsSelStyle, CString(L"Standard"));
        EXPECT_EQ(settings.appliedObjectFilter, CString(gaebuitest::moduleText(L"ZevaGaebExportUi", 5372).c_str()));
    }
}

TEST_F(TenderDialogManagerTest, SavedSettingsLoadBack) {
    JnUiGaebSheetSettings written;
    written.catalogPath = L"E:\\Kat\\Materialien.dwg";
    written.catalogName = JnDbExtCatalogsManager::getExtCatalogName(2, false);
    written.materialSelStyle = L"Putz";
    written.objectsSelStyle = L"Wände";
    written.objectsSelStyleApply = L"Decken";
    written.applyObjectFilter = L"A";
    written.appliedObjectFilter = L"B";
    ASSERT_TRUE(manager().saveSettings(written));
    JnUiGaebSheetSettings read;
    ASSERT_TRUE(manager().loadSettings(read));
    EXPECT_EQ(read.catalogPath, written.catalogPath);
    EXPECT_EQ(read.catalogName, written.catalogName);
    EXPECT_EQ(read.materialSelStyle, written.materialSelStyle);
    EXPECT_EQ(read.objectsSelStyle, written.objectsSelStyle);
    EXPECT_EQ(read.objectsSelStyleApply, written.objectsSelStyleApply);
    EXPECT_EQ(read.applyObjectFilter, written.applyObjectFilter);
    EXPECT_EQ(read.appliedObjectFilter, written.appliedObjectFilter);
}

TEST_F(TenderDialogManagerTest, CurrencySettingsOfTheDrawing) {
    setGaebInfo({L"D81", L"Haus", L"EUR Euro"});
    manager().setAutoConvertCurrency(true);
    QzArray<CString> info = gaebInfo();
    ASSERT_EQ(info.GetSize(), 6);
    EXPECT_EQ(info[3], CString());
    EXPECT_EQ(info[4], CString());
    EXPECT_EQ(info[5], CString(L"1"));
    EXPECT_TRUE(manager().getAutoConvertCurrency());
    manager().setAutoConvertCurrency(false);
    EXPECT_FALSE(manager().getAutoConvertCurrency());

    manager().setDrawingCurrency(L"CHF Franken");
    EXPECT_EQ(manager().getDrawingCurrency(), CString(L"CHF Franken"));
    setGaebInfo({L"D81", L"Haus"});
    manager().setDrawingCurrency(L"USD Dollar");
    ASSERT_EQ(gaebInfo().GetSize(), 2) << "a list of two entries is not padded";
    EXPECT_EQ(manager().getDrawingCurrency(), CString());
}

TEST_F(TenderDialogManagerTest, HandedInDataIsKeptByMode) {
    QzArray<QzQntEntityData> parts;
    JnDbQntRoomCalculationData rooms;
    for (int mode : {-1, 0, 1}) {
        manager().setMode(mode);
        manager().setData(&parts);
        EXPECT_EQ(manager().getBuildingPartData(), nullptr) << mode;
        EXPECT_EQ(manager().getRoomData(), nullptr) << mode;
    }
    manager().setMode(2);
    manager().setData(&parts);
    manager().setMode(3);
    manager().setData(&rooms);
    EXPECT_EQ(manager().getBuildingPartData(), &parts);
    EXPECT_EQ(manager().getRoomData(), &rooms);
    manager().setData(nullptr);
    EXPECT_EQ(manager().getBuildingPartData(), nullptr);
    EXPECT_EQ(manager().getRoomData(), nullptr);
    manager().setMode(-1);
}

} // namespace
