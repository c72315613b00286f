// The applied-materials page's building-part materials grid: cells by state and kind,
// the override check, typed values and their refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TenderUiTestSupport.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPageRMM.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"

namespace {

using Status = JnDbExtCatalogDataStatus;
using MaterialsGrid = JnUiGaebObjectMaterialsTreeGrid;

JnDbExtCatalogData priced(const wchar_t* name, int state, double price = 100.0) {
    JnDbExtCatalogData m;
    m.setName(name);
    m.setCode(name);
    m.setState(state);
    m.setPrice(price);
    m.setCurrency(L"EUR");
    m.getStatus().setNoneModified();
    return m;
}

JnDbSelectionDataObject wall(const wchar_t* name, int kind, std::initializer_list<JnDbExtCatalogData> materials) {
    JnDbSelectionDataObject o;
    o.setName(name);
    o.setType(kind);
    JnDbSelectionDataComponent component;
    component.setName(L"Mauerwerk");
    component.setIndex(0);
    for (const JnDbExtCatalogData& m : materials) component.materialArray.Add(m);
    o.componentArray.Add(component);
    return o;
}

JnDbSelectionDataStyle wallStyle(const wchar_t* name, std::initializer_list<JnDbSelectionDataObject> objects) {
    JnDbSelectionDataStyle s;
    s.setName(name);
    for (const JnDbSelectionDataObject& o : objects) s.objectArray.Add(o);
    return s;
}

JnDbSelectionDataObjectType wallType(std::initializer_list<JnDbSelectionDataStyle> styles) {
    JnDbSelectionDataObjectType type;
    type.setName(L"Wand");
    for (const JnDbSelectionDataStyle& s : styles) type.styleArray.Add(s);
    (void)type.calculateChildNumber(false);
    (void)type.checkAndSetOverride();
    return type;
}

// Style "Aussenwand": the style entry with "Putz" (overridden on the style entry) and
// "Kalk" (created by the user), the wall "Wand 1" with "Farbe" (overridden on a style
// entry, so automatic here), "Lack" (created) and "Kleber" (as delivered).
// Rows: 1 style, 2 entry, 3 component, 4 Putz, 5 Kalk, 6 Wand 1, 7 component, 8 Farbe,
// 9 Lack, 10 Kleber.
JnDbSelectionDataObjectType sampleType() {
    return wallType({wallStyle(L"Aussenwand",
                               {wall(L"Aussenwand", 0, {priced(L"Putz", 5), priced(L"Kalk", 2)}),
                                wall(L"Wand 1", 1, {priced(L"Farbe", 5), priced(L"Lack", 2), priced(L"Kleber", 0)})})});
}

// The stand-in host reads the user locale from KORVEX_LOCALE at every call: the given one
// (German by default) for the scope, so that prices show "4,00".
class UiLocale {
public:
    explicit UiLocale(const char* name = "de-DE") {
        if (const char* old = std::getenv("KORVEX_LOCALE")) mOld = old;
        setenv("KORVEX_LOCALE", name, 1);
    }
    ~UiLocale() {
        if (mOld.empty()) unsetenv("KORVEX_LOCALE");
        else setenv("KORVEX_LOCALE", mOld.c_str(), 1);
    }
    UiLocale(const UiLocale&) = delete;
    UiLocale& operator=(const UiLocale&) = delete;

private:
    std::string mOld;
};

const JnDbExtCatalogData& materialOf(MaterialsGrid& grid, int object, int index) {
    return grid.getVal().styleArray[0].objectArray[object].componentArray[0].materialArray[index];
}

class AppliedMaterialsTest : public gaebuitest::TenderHostTest {
protected:
    void fillExpanded(MaterialsGrid& grid, const JnDbSelectionDataObjectType& type) {
        grid.setVal(type);
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
    }
    // Clicks the override check of `row` with rows from..to selected.
    void clickCheck(MaterialsGrid& grid, int row, int from, int to) {
        grid.setSelectedRange(from, 0, to, 3);
        const QzCellID cell(row, grid.columns().override_);
        (void)grid.setCurrentCell(cell);
        (void)grid.afterEndInPlaceEdit(cell, 0);
    }
    // Types `text` into the focus cell of `row` and lets the page's save exchange read it;
    // false when the exchange failed.
    bool type(MaterialsGrid& grid, int row, int col, const CString& text) {
        grid.setSelectedRange(row, 0, row, 3);
        const QzCellID cell(row, col);
        (void)grid.setItemText(cell, text);
        (void)grid.setCurrentCell(cell);
        CDataExchange dx(nullptr, TRUE);
        try {
            grid.readGrid(&dx);
        } catch (CUserException&) {
            return false;
        }
        return true;
    }
};

TEST_F(AppliedMaterialsTest, CellsFollowStateKindAndLayout) {
    MaterialsGrid grid(1033);
    fillExpanded(grid, sampleType());
    ASSERT_EQ(grid.rows(), 11);
    EXPECT_EQ(grid.columns().din, 9);
    EXPECT_EQ(grid.columns().state, 10);
    EXPECT_EQ(grid.itemText(QzCellID(0, 9)), CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 1029).c_str()));
    EXPECT_EQ(grid.itemText(QzCellID(0, 10)), CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 1001).c_str()));
    const int check = grid.columns().override_;
    EXPECT_EQ(grid.itemImage(QzCellID(4, check)), 24) << "state 5 on the style entry: by hand";
    EXPECT_EQ(grid.itemImage(QzCellID(8, check)), 25) << "state 5 on a drawing object: automatic";
    EXPECT_EQ(grid.itemEditType(QzCellID(4, grid.columns().price)), static_cast<UINT>(QzUiGridCtrl::editText));
    EXPECT_EQ(grid.itemEditType(QzCellID(8, grid.columns().price)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(grid.itemText(QzCellID(4, grid.columns().formula)),
              CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 1030).c_str()));
    EXPECT_EQ(grid.itemText(QzCellID(6, grid.columns().count)), CString(L"3"));
    EXPECT_EQ(grid.itemImage(QzCellID(4, grid.columns().description)), 23);
}

TEST_F(AppliedMaterialsTest, TheOverrideCheckTakesMaterialsOverByKind) {
    MaterialsGrid grid(1033);
    fillExpanded(grid, sampleType());
    clickCheck(grid, 5, 5, 5); // "Kalk", created on the style entry
    EXPECT_EQ(materialOf(grid, 0, 1).getState(), 5);
    grid.fillGrid();
    clickCheck(grid, 8, 8, 9); // "Farbe" (5) and "Lack" (2) on the wall
    EXPECT_EQ(materialOf(grid, 1, 0).getState(), 6);
    EXPECT_EQ(materialOf(grid, 1, 1).getState(), 6);
    EXPECT_EQ(materialOf(grid, 1, 2).getState(), 0) << "not selected";

    // A whole component of the drawing object: 4, or 6 from 2 or 5.
    MaterialsGrid component(1033);
    fillExpanded(component, sampleType());
    clickCheck(component, 7, 7, 7);
    EXPECT_EQ(materialOf(component, 1, 0).getState(), 6);
    EXPECT_EQ(materialOf(component, 1, 1).getState(), 6);
    EXPECT_EQ(materialOf(component, 1, 2).getState(), 4);
    // The style entry's component: 3, or 5 from 2.
    JnDbSelectionDataObjectType automaticEntry =
        wallType({wallStyle(L"Aussenwand", {wall(L"Aussenwand", 0, {priced(L"Putz", 0), priced(L"Kalk", 2)})})});
    fillExpanded(component, automaticEntry);
    clickCheck(component, 3, 3, 3);
    EXPECT_EQ(materialOf(component, 0, 0).getState(), 3);
    EXPECT_EQ(materialOf(component, 0, 1).getState(), 5);
}

TEST_F(AppliedMaterialsTest, GivingBackAsksOnceForAllSelectedRows) {
    MaterialsGrid grid(1033);
    auto overriddenStyle = [](const wchar_t* name) { return wallStyle(name, {wall(name, 0, {priced(L"Putz", 3)})}); };
    grid.setVal(wallType({overriddenStyle(L"A"), overriddenStyle(L"B"), overriddenStyle(L"C")}));
    grid.fillGrid();
    for (int row = 1; row <= 3; ++row) ASSERT_EQ(grid.itemImage(QzCellID(row, grid.columns().override_)), 24) << row;
    int asked = 0;
    ui().expectMessageBox([&asked](const kvui::MessageBoxRequest&) {
        ++asked;
        return IDNO;
    });
    clickCheck(grid, 1, 1, 3);
    EXPECT_EQ(asked, 1);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(grid.getVal().styleArray[s].getStatus().isModified(Status::kOverridden)) << s;
}

TEST_F(AppliedMaterialsTest, TypedValuesAreCheckedAndStored) {
    MaterialsGrid grid(1033);
    fillExpanded(grid, sampleType());
    const int price = grid.columns().price;
    EXPECT_FALSE(type(grid, 4, price, L"-1")) << "refused: the exchange fails";
    EXPECT_FALSE(type(grid, 4, price, L"abc"));
    EXPECT_DOUBLE_EQ(materialOf(grid, 0, 0).getPrice(), 100.0);

    EXPECT_TRUE(type(grid, 4, grid.columns().din, L"12345678901"));
    EXPECT_EQ(materialOf(grid, 0, 0).getDINCode(), 45678901);

    JnDbExtMaterialStyleManager::instance().readDefaults();
    double expected = 100.0;
    ASSERT_TRUE(JnDbExtMaterialStyleManager::instance().convertCurrency(L"EUR", L"CHF", expected));
    EXPECT_TRUE(type(grid, 4, grid.columns().currency, L"CHF Schweizer Franken"));
    EXPECT_EQ(materialOf(grid, 0, 0).getCurrency(), CString(L"CHF"));
    EXPECT_DOUBLE_EQ(materialOf(grid, 0, 0).getPrice(), expected) << "converted and stored";

    EXPECT_TRUE(type(grid, 8, price, L"5")) << "an automatic material is not edited";
    EXPECT_DOUBLE_EQ(materialOf(grid, 1, 0).getPrice(), 100.0);
}

// A currency the rates do not hold is refused with a message naming both codes: the price
// would otherwise keep its number under the other currency's name.
TEST_F(AppliedMaterialsTest, ACurrencyWithoutARateIsRefusedAndTheMaterialKeepsItsPrice) {
    MaterialsGrid grid(1033);
    fillExpanded(grid, sampleType());
    JnDbExtMaterialStyleManager::instance().readDefaults();
    double unconverted = 100.0;
    ASSERT_FALSE(JnDbExtMaterialStyleManager::instance().convertCurrency(L"EUR", L"XYZ", unconverted));
    std::wstring said;
    ui().expectMessageBox([&said](const kvui::MessageBoxRequest& r) {
        said = r.text;
        return IDOK;
    });
    EXPECT_FALSE(type(grid, 4, grid.columns().currency, L"XYZ Unbekannt")) << "refused: the exchange fails";
    const std::wstring format = gaebuitest::moduleText(L"ZevaGaebExportUi", 4068);
    EXPECT_EQ(said.substr(0, format.find(L'%')), format.substr(0, format.find(L'%')));
    EXPECT_NE(said.find(L"EUR"), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(L"XYZ"), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_EQ(materialOf(grid, 0, 0).getCurrency(), CString(L"EUR"));
    EXPECT_DOUBLE_EQ(materialOf(grid, 0, 0).getPrice(), 100.0);
}

// ---- quantity mode (the page embedded in a building-part quantities sheet)

class QuantityModeTest : public AppliedMaterialsTest {
protected:
    void SetUp() override {
        AppliedMaterialsTest::SetUp();
        JnUiGaebDialogManager::instance()->setMode(JnUiGaebDialogManager::kBuildingParts);
        JnUiGaebDialogManager::instance()->setData(&mParts);
    }
    void TearDown() override {
        JnUiGaebDialogManager::instance()->setData(nullptr);
        JnUiGaebDialogManager::instance()->setMode(-1);
        AppliedMaterialsTest::TearDown();
    }
    static double number(const MaterialsGrid& grid, int row, int col) {
        QzCellData data;
        data.cell = QzCellID(row, col);
        data.mask = QzUiGridCtrl::maskDoubleValue;
        (void)grid.getItemData(&data);
        return data.doubleValue;
    }
    QzArray<QzQntEntityData> mParts;
};

// A material without a formula shows the quantity it holds and that quantity times its
// price; a formula on the style entry has no object to be worked out for, so its quantity
// and total stay empty. Rows: 4 Putz (12 at 4.00: total 12 x 4.00 = 48.00), 5 Kalk (formula,
// on the entry), 8 Farbe (3 at 10.00 on the wall: total 3 x 10.00 = 30.00).
TEST_F(QuantityModeTest, AMaterialShowsItsQuantityAndTotalAndAFormulaOnTheStyleEntryNone) {
    JnDbExtCatalogData putz = priced(L"Putz", 5, 4.0), kalk = priced(L"Kalk", 2), farbe = priced(L"Farbe", 5, 10.0);
    putz.setQuantity(12.0);
    kalk.setQuantity(7.0);
    kalk.setFormula(L"L*H");
    farbe.setQuantity(3.0);
    MaterialsGrid grid(1033);
    ASSERT_TRUE(grid.quantityMode());
    fillExpanded(grid, wallType({wallStyle(L"Aussenwand",
                                           {wall(L"Aussenwand", 0, {putz, kalk}), wall(L"Wand 1", 1, {farbe})})}));
    ASSERT_EQ(grid.rows(), 9);
    const int quantity = grid.columns().quantity, total = grid.columns().total;
    ASSERT_EQ(quantity, 6);
    ASSERT_EQ(total, 8);
    const struct {
        int row;
        double quantity, total;
    } shown[] = {{4, 12.0, 48.0}, {8, 3.0, 30.0}};
    for (const auto& c : shown) {
        EXPECT_DOUBLE_EQ(number(grid, c.row, quantity), c.quantity) << c.row;
        EXPECT_DOUBLE_EQ(number(grid, c.row, total), c.total) << c.row;
    }
    EXPECT_TRUE(grid.itemText(QzCellID(5, quantity)).IsEmpty());
    EXPECT_TRUE(grid.itemText(QzCellID(5, total)).IsEmpty());
}

// A quantity shows three decimals, as the bills state it, and its price and total the
// currency's two, all in the separators and grouping of the user's locale. Each material
// sits on the wall "Wand 1":
//   12.5 at 4.00:      "12,500",     total 12.5 x 4.00 = 50.00             -> "50,00";
//   0.125 at 8.00:     "0,125",      total 0.125 x 8.00 = 1.00             -> "1,00";
//   3 at 10.00:        "3,000",      total 3 x 10.00 = 30.00               -> "30,00";
//   1234.567 at 2.50:  "1.234,567",  total 1234.567 x 2.50 = 3086.4175     -> "3.086,42";
//   12500 at 1.00:     "12.500,000", total 12500 x 1.00 = 12500.00         -> "12.500,00";
// and in English the last two "1,234.567" / "2.50" / "3,086.42", "12,500.000" / "12,500.00".
// The grid takes no negative quantity (typed "-2,5" is refused below), so none is shown.
TEST_F(QuantityModeTest, AQuantityShowsThreeDecimalsAndItsPriceAndTotalTwo) {
    const struct {
        const wchar_t* name;
        double quantity, price;
        const char* locale;
        const wchar_t *shownQuantity, *shownPrice, *shownTotal;
    } cases[] = {{L"Putz", 12.5, 4.0, "de-DE", L"12,500", L"4,00", L"50,00"},
                 {L"Kalk", 0.125, 8.0, "de-DE", L"0,125", L"8,00", L"1,00"},
                 {L"Farbe", 3.0, 10.0, "de-DE", L"3,000", L"10,00", L"30,00"},
                 {L"Lack", 1234.567, 2.5, "de-DE", L"1.234,567", L"2,50", L"3.086,42"},
                 {L"Kleber", 12500.0, 1.0, "de-DE", L"12.500,000", L"1,00", L"12.500,00"},
                 {L"Lack", 1234.567, 2.5, "en-US", L"1,234.567", L"2.50", L"3,086.42"},
                 {L"Kleber", 12500.0, 1.0, "en-US", L"12,500.000", L"1.00", L"12,500.00"}};
    JnDbSelectionDataObject object = wall(L"Wand 1", 1, {});
    for (const wchar_t* name : {L"Putz", L"Kalk", L"Farbe", L"Lack", L"Kleber"}) {
        for (const auto& c : cases) {
            if (CString(c.name) != name) continue;
            JnDbExtCatalogData m = priced(c.name, 4, c.price); // overridden on the wall: editable
            m.setQuantity(c.quantity);
            object.componentArray[0].materialArray.Add(m);
            break;
        }
    }
    MaterialsGrid grid(1033);
    const auto& col = grid.columns();
    auto rowOf = [&grid, &col](const wchar_t* name) {
        for (int row = 1; row < grid.rows(); ++row)
            if (grid.itemText(QzCellID(row, col.name)) == name) return row;
        return -1;
    };
    for (const auto& c : cases) {
        const UiLocale locale(c.locale);
        fillExpanded(grid, wallType({wallStyle(L"Innenwand", {object})}));
        const int row = rowOf(c.name);
        const std::string label = kv::toUtf8(c.name) + " " + c.locale;
        ASSERT_GT(row, 0) << label;
        EXPECT_EQ(grid.itemText(QzCellID(row, col.quantity)), CString(c.shownQuantity)) << label;
        EXPECT_EQ(grid.itemText(QzCellID(row, col.price)), CString(c.shownPrice)) << label;
        EXPECT_EQ(grid.itemText(QzCellID(row, col.total)), CString(c.shownTotal)) << label;
    }
}

// A typed quantity is read in the user's locale and shown again in it. Material 0 of the
// wall is set to `before` and the text typed into its quantity cell through the grid's save:
// grouped thousands are read as thousands, a German "7.25" (no group of three after the
// point) as the decimal point it was always read as, and a sign or a stray separator is
// refused with the figure kept. A text left as shown keeps the stored, uncut figure.
TEST_F(QuantityModeTest, ATypedQuantityIsReadInTheUsersLocale) {
    const struct {
        const char* locale;
        double before;
        const wchar_t* typed;
        bool taken;
        double stored;
        const wchar_t* shown;
    } cases[] = {{"de-DE", 1.0, L"7,25", true, 7.25, L"7,250"},
                 {"de-DE", 1.0, L"1.234,5", true, 1234.5, L"1.234,500"},
                 {"de-DE", 1.0, L"12.500", true, 12500.0, L"12.500,000"},
                 {"de-DE", 1.0, L"7.25", true, 7.25, L"7,250"},
                 {"de-DE", 1.0, L"-2,5", false, 1.0, L"1,000"},
                 {"de-DE", 1.0, L"1.23,4", false, 1.0, L"1,000"},
                 // 0.1254 shows cut to "0,125"; saved untouched it stays 0.1254.
                 {"de-DE", 0.1254, L"0,125", true, 0.1254, L"0,125"},
                 {"en-US", 1.0, L"1,234.5", true, 1234.5, L"1,234.500"},
                 {"en-US", 1.0, L"7,25", false, 1.0, L"1.000"},
                 {"en-US", 0.1254, L"0.125", true, 0.1254, L"0.125"}};
    for (const auto& c : cases) {
        const UiLocale locale(c.locale);
        const std::string label = std::string(c.locale) + " " + kv::toUtf8(c.typed);
        JnDbExtCatalogData putz = priced(L"Putz", 4, 4.0);
        putz.setQuantity(c.before);
        MaterialsGrid grid(1033);
        fillExpanded(grid, wallType({wallStyle(L"Innenwand", {wall(L"Wand 1", 1, {putz})})}));
        const auto& col = grid.columns();
        int row = -1;
        for (int r = 1; r < grid.rows() && row < 0; ++r)
            if (grid.itemText(QzCellID(r, col.name)) == L"Putz") row = r;
        ASSERT_GT(row, 0) << label;
        EXPECT_EQ(type(grid, row, col.quantity, c.typed), c.taken) << label;
        EXPECT_DOUBLE_EQ(materialOf(grid, 0, 0).getQuantity(), c.stored) << label;
        grid.fillGrid();
        EXPECT_EQ(grid.itemText(QzCellID(row, col.quantity)), CString(c.shown)) << label;
    }
}

class RoomQuantityModeTest : public AppliedMaterialsTest {
protected:
    void SetUp() override {
        AppliedMaterialsTest::SetUp();
        JnUiGaebDialogManager::instance()->setMode(JnUiGaebDialogManager::kRooms);
        JnUiGaebDialogManager::instance()->setData(&mRooms);
    }
    void TearDown() override {
        JnUiGaebDialogManager::instance()->setData(nullptr);
        JnUiGaebDialogManager::instance()->setMode(-1);
        AppliedMaterialsTest::TearDown();
    }
    JnDbQntRoomCalculationData mRooms;
};

// The room page's materials grid writes its rows through the same cells. In quantity mode
// 12.5 at 4.00 shows "12,500", total 12.5 x 4.00 = 50.00 -> "50,00"; 1234.567 at 2.50 shows
// "1.234,567", total 1234.567 x 2.50 = 3086.4175 -> "3.086,42".
TEST_F(RoomQuantityModeTest, AQuantityShowsThreeDecimalsToo) {
    const UiLocale german;
    JnDbExtCatalogData putz = priced(L"Putz", 4, 4.0), lack = priced(L"Lack", 4, 2.5);
    putz.setQuantity(12.5);
    lack.setQuantity(1234.567);
    JnDbDataRMMSubArea area;
    area.setName(L"Fläche 1");
    area.materialArray.Add(putz);
    area.materialArray.Add(lack);
    JnDbDataRMMObject object;
    object.setName(L"Wand 1");
    object.setType(1);
    object.children.Add(area);
    JnDbDataRMMStyle style;
    style.setName(L"Innenwand");
    style.children.Add(object);
    JnDbDataRMMObjectType type;
    type.setName(L"Wand");
    type.children.Add(style);
    JnDbDataRMMQuantityType quantityType;
    quantityType.setName(L"Wandfläche");
    quantityType.children.Add(type);
    JnDbDataRMMRoom room;
    room.setName(L"R1");
    room.children.Add(quantityType);
    JnDbDataRMMRoomDescription office;
    office.setName(L"Büro");
    office.children.Add(room);
    JnDbDataRMM model;
    model.children.Add(office);
    JnUiGaebObjectMaterialsRmmTreeGrid grid(1034);
    ASSERT_TRUE(grid.quantityMode());
    grid.setVal(model);
    grid.fillGrid();
    (void)grid.expandAll();
    grid.fillGrid();
    const auto& col = grid.columns();
    const struct {
        const wchar_t *name, *quantity, *total;
    } cases[] = {{L"Putz", L"12,500", L"50,00"}, {L"Lack", L"1.234,567", L"3.086,42"}};
    for (const auto& c : cases) {
        int row = -1;
        for (int r = 1; r < grid.rows() && row < 0; ++r)
            if (grid.itemText(QzCellID(r, col.name)) == c.name) row = r;
        ASSERT_GT(row, 0) << kv::toUtf8(c.name);
        EXPECT_EQ(grid.itemText(QzCellID(row, col.quantity)), CString(c.quantity)) << kv::toUtf8(c.name);
        EXPECT_EQ(grid.itemText(QzCellID(row, col.total)), CString(c.total)) << kv::toUtf8(c.name);
    }
}

// ---- the page

class AppliedPageTest : public AppliedMaterialsTest {
protected:
    void TearDown() override {
        JnUiGaebDialogManager::instance()->setMode(-1);
        AppliedMaterialsTest::TearDown();
    }
    static MaterialsGrid& partsGrid(JnUiGaebAppliedMaterialsPage& page) {
        return *dynamic_cast<MaterialsGrid*>(page.getProperty(JnUiGaebAppliedMaterialsPage::kObjectsGrid));
    }
};

TEST_F(AppliedPageTest, EmbeddedWithoutRecordsTheControlsAreEmptyAndLeavingAsksNothing) {
    JnUiGaebDialogManager::instance()->setMode(JnUiGaebDialogManager::kBuildingParts);
    {
        JnUiGaebAppliedMaterialsPage page(L"ZevaGaebExportUi", 10005, 10014);
        EXPECT_EQ(page.getProperty(JnUiGaebAppliedMaterialsPage::kView), nullptr) << "no view combo in mode 2";
        EXPECT_EQ(page.getProperty(JnUiGaebAppliedMaterialsPage::kRoomsGrid), nullptr);
        (void)page.OnSetActive();
        EXPECT_TRUE(page.noData());
        EXPECT_EQ(partsGrid(page).getVal().styleArray.GetSize(), 0);
    }
    EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), -1) << "the page resets the mode";
}

TEST_F(AppliedPageTest, TheRoomPageWithoutRecordsListsNoRoomAndNamesTheQuantityTypes) {
    JnUiGaebDialogManager::instance()->setMode(JnUiGaebDialogManager::kRooms);
    {
        JnUiGaebAppliedMaterialsPageRMM page(L"ZevaGaebExportUi", 10007, 10015);
        EXPECT_EQ(page.getProperty(JnUiGaebAppliedMaterialsPage::kObjectsGrid), nullptr) << "rooms only in mode 3";
        ASSERT_NE(page.getProperty(JnUiGaebAppliedMaterialsPageRMM::kQuantityType), nullptr);
        (void)page.OnSetActive();
        EXPECT_TRUE(page.noData());
        EXPECT_TRUE(page.rooms().IsEmpty());
        EXPECT_FALSE(page.hasRoomChanges());
    }
    for (int type = 1; type <= 5; ++type)
        EXPECT_EQ(JnUiGaebAppliedMaterialsPageRMM::quantityTypeName(type),
                  CString(gaebuitest::moduleText(L"ZevaGaebExportDb", 5366 + type).c_str()));
    EXPECT_TRUE(JnUiGaebAppliedMaterialsPageRMM::quantityTypeName(6).IsEmpty());
    EXPECT_EQ(JnUiGaebDialogManager::instance()->getMode(), -1);
}

} // namespace
