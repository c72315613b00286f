// Quantity formulas in a millimetre drawing: keywords by kind in output units, merged
// records counting every object, plies, columns substituted keyword by keyword as whole
// names, negative values and the room surfaces.
#include <iterator>

#include "TenderUiTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"

namespace {

class TenderFormulaTest : public gaebuitest::TenderHostTest {
protected:
    void SetUp() override {
        TenderHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk);
        output().initOutputData();
        ASSERT_DOUBLE_EQ(output().lengthFactor(), 0.001);
    }
    static JnUiGaebOutputManager& output() { return *JnUiGaebOutputManager::instance(); }
    // The object kind of row `row` of the building-part object list.
    static int objectKind(int row) {
        const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
        EXPECT_NE(kinds, nullptr);
        if (kinds == nullptr || static_cast<int>(kinds->size()) <= row) return -1;
        return *std::next(kinds->begin(), row);
    }
    // A building-part material of the object kind with the formula and its parameters.
    static JnDbExtCatalogData material(int objectKindRow, const wchar_t* formula) {
        JnDbExtCatalogData m;
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(objectKind(objectKindRow));
        m.setMatId(key);
        m.setFormula(formula);
        JnDbExtMaterialStyleManager::instance().getUnknownParams(&m, false);
        return m;
    }
    static JnDbExtCatalogData roomMaterial(int roomType, const wchar_t* formula) {
        JnDbExtCatalogData m;
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kRoom);
        key.setRoomQntType(roomType);
        m.setMatId(key);
        m.setFormula(formula);
        JnDbExtMaterialStyleManager::instance().getUnknownParams(&m, false);
        return m;
    }
    static void entries(QzQuantitiesData& record, int n) {
        for (int i = 0; i < n; ++i) record.mainIds.Add(static_cast<unsigned>(100 + i));
    }
};

enum : int { kWallRow = 0, kSlabRow = 1, kRoofSlabRow = 2, kColumnRow = 3, kWindowRow = 5 };

TEST_F(TenderFormulaTest, WallKeywordsInOutputUnitsAndMergedRecords) {
    QzQntWallData wall;
    wall.length = 5000;
    wall.area = 12500000;
    wall.volume = 3e9;
    JnDbExtCatalogData twice = material(kWallRow, L"LENGTH*2");
    EXPECT_NEAR(output().computeMaterialQuantity(&twice, &wall, QzQntEntityType::kWall, -1), 10.0, 1e-9);
    JnDbExtCatalogData area = material(kWallRow, L"area"); // the formula counts in upper case
    EXPECT_NEAR(output().computeMaterialQuantity(&area, &wall, QzQntEntityType::kWall, -1), 12.5, 1e-9);

    entries(wall, 3); // a record standing for three walls
    JnDbExtCatalogData volume = material(kWallRow, L"VOLUME");
    EXPECT_NEAR(output().computeMaterialQuantity(&volume, &wall, QzQntEntityType::kWall, -1), 9.0, 1e-9);

    QzQntWindowData windows;
    entries(windows, 5);
    JnDbExtCatalogData number = material(kWindowRow, L"NUMBER");
    EXPECT_NEAR(output().computeMaterialQuantity(&number, &windows, QzQntEntityType::kWindow, -1), 5.0, 1e-9);
    EXPECT_EQ(output().computeMaterialQuantity(nullptr, &windows, QzQntEntityType::kWindow, -1), 0.0);
    EXPECT_EQ(output().computeMaterialQuantity(&number, nullptr, QzQntEntityType::kWindow, -1), 0.0);
}

TEST_F(TenderFormulaTest, SlabSurfaceAndPlies) {
    QzQntSlabData slab;
    slab.area = 2e6;
    QzQntSlabPlyData ply;
    ply.surface = 4e6;
    ply.volume = 1e9;
    slab.plies.Add(ply);
    JnDbExtCatalogData surface = material(kSlabRow, L"SURFACE");
    EXPECT_NEAR(output().computeMaterialQuantity(&surface, &slab, QzQntEntityType::kSlab, -1), 2.0, 1e-9);
    EXPECT_NEAR(output().computeMaterialQuantity(&surface, &slab, QzQntEntityType::kSlab, 0), 4.0, 1e-9);
    EXPECT_EQ(output().computeMaterialQuantity(&surface, &slab, QzQntEntityType::kSlab, 1), 0.0)
        << "ply index equal to the ply count";
}

TEST_F(TenderFormulaTest, ColumnKeywordsAreWholeNames) {
    QzQntColumnData column;
    column.width = 300;      // A
    column.thickness = 1500; // C
    column.height = 2750;    // length and height
    column.footingArea = 90000;
    column.circumference = 1200;
    struct Case {
        const wchar_t* formula;
        double expected;
    } cases[] = {
        {L"HEIGHT", 2.75},
        {L"LENGTH", 2.75},
        {L"FREESURFACE", 0.0},
        {L"A*FOOTINGAREA", 0.3 * 0.09},
        {L"C+CIRCUMFERENCE", 1.5 + 1.2},
        {L"CEIL(C)", 2.0},
    };
    for (const Case& c : cases) {
        JnDbExtCatalogData m = material(kColumnRow, c.formula);
        EXPECT_NEAR(output().computeMaterialQuantity(&m, &column, QzQntEntityType::kColumn, -1), c.expected, 1e-9)
            << c.formula;
    }
}

TEST_F(TenderFormulaTest, NegativeValuesKeepTheirSign) {
    QzQntRoofSlabData roofSlab;
    roofSlab.angle = -30;
    JnDbExtCatalogData m = material(kRoofSlabRow, L"2-ANGLE");
    EXPECT_NEAR(output().computeMaterialQuantity(&m, &roofSlab, QzQntEntityType::kRoofSlab, -1), 32.0, 1e-9);
    JnDbExtCatalogData times = material(kRoofSlabRow, L"ANGLE*-1");
    EXPECT_NEAR(output().computeMaterialQuantity(&times, &roofSlab, QzQntEntityType::kRoofSlab, -1), 30.0, 1e-9);
}

TEST_F(TenderFormulaTest, RoomSurfacesLessTheirVobSubAreas) {
    QzQntWallData wall;
    wall.area = 10e6;
    QzQntSubEntityData surface;
    surface.setRoomObjType(zeva::kRoomWalls);
    QzQntSubAreaData counted, automatic;
    QzQntPLineData hole;
    hole.area = 2e6;
    hole.intQntId = 5;
    counted.setQuantities(&hole);
    counted.setType(2);
    counted.setVobArea(true, 0);
    automatic = counted;
    automatic.setType(1); // automatic sub-areas are not taken off
    surface.addSubArea(counted);
    surface.addSubArea(automatic);
    JnDbExtCatalogData m = roomMaterial(1, L"AREA");
    EXPECT_NEAR(output().computeRoomMaterialQuantity(&m, &wall, &surface), 8.0, 1e-9);
    EXPECT_NEAR(output().computeRoomMaterialQuantity(&m, &wall, nullptr), 10.0, 1e-9);
    QzQntPLineData line;
    line.length = 4000;
    JnDbExtCatalogData length = roomMaterial(4, L"LENGTH");
    EXPECT_NEAR(output().computeRoomMaterialQuantity(&length, &line, nullptr), 4.0, 1e-9);
}

} // namespace
