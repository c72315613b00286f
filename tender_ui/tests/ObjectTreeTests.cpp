// The apply page's object trees (building parts and rooms: cells, ticks, expansion,
// context menus and commands) and the apply page's assignment, removal and view switch.
#include <gtest/gtest.h>

#include "TenderUiTestSupport.h"
#include "ZevaGaebExportUi/JnUiGaebApplyPage.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGridRMM.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "kvwin/user.h"

namespace {

using Status = JnDbExtCatalogDataStatus;
using Parts = JnUiGaebObjectsTreeGrid;
using Rooms = JnUiGaebObjectsTreeGridRMM;

JnDbExtCatalogData material(const wchar_t* name, const wchar_t* code, int status = 0) {
    JnDbExtCatalogData m;
    m.setName(name);
    m.setCode(code);
    m.setUICode(code);
    m.getStatus().setNoneModified();
    m.getStatus().setModified(status, true);
    return m;
}

JnDbSelectionDataObject object(const wchar_t* name, int type, std::initializer_list<JnDbExtCatalogData> materials) {
    JnDbSelectionDataObject o;
    o.setName(name);
    o.setType(type);
    JnDbSelectionDataComponent component;
    component.setName(L"Mauerwerk");
    for (const JnDbExtCatalogData& m : materials) component.materialArray.Add(m);
    o.componentArray.Add(component);
    return o;
}

// Object type "Wand" (the kind of walls, 41) › style "Aussenwand" › the given objects.
JnDbSelectionData_ partsTree(std::initializer_list<JnDbSelectionDataObject> objects) {
    JnDbSelectionData_ tree;
    JnDbSelectionDataObjectType type;
    type.setName(L"Wand");
    type.setType(41);
    JnDbSelectionDataStyle style;
    style.setName(L"Aussenwand");
    for (const JnDbSelectionDataObject& o : objects) style.objectArray.Add(o);
    type.styleArray.Add(style);
    tree.objectTypeArray.Add(type);
    return tree;
}

// The four materials of one wall component: newly assigned, assigned and marked for
// removal, plain, ticked.
JnDbSelectionData_ oneWallTree() {
    JnDbExtCatalogData plaster = material(L"Putz", L"P", Status::kApplied);
    plaster.setPrice(1234.5);
    return partsTree({object(L"Wand 1", 1,
                             {plaster, material(L"Farbe", L"F", Status::kApplied | Status::kRemove),
                              material(L"Lack", L"L"), material(L"Kleber", L"K", Status::kSelected)})});
}

// A style entry holding "Putz" and two walls without materials.
JnDbSelectionData_ styleEntryTree() {
    return partsTree(
        {object(L"Aussenwand", 0, {material(L"Putz", L"P")}), object(L"Wand 1", 1, {}), object(L"Wand 2", 1, {})});
}

bool ticked(const JnDbTreeItem& item) { return item.getStatus().isModified(Status::kSelected); }

CString tipOf(const QzUiGridCtrl& grid, int row, int col) {
    QzCellData data;
    data.cell = QzCellID(row, col);
    data.mask = QzUiGridCtrl::maskTipText;
    (void)grid.getItemData(&data);
    return data.item.tipText;
}

CString text(unsigned id) { return CString(gaebuitest::moduleText(L"ZevaGaebExportUi", id).c_str()); }
CString dbText(unsigned id) { return CString(gaebuitest::moduleText(L"ZevaGaebExportDb", id).c_str()); }

class ObjectTreeTest : public gaebuitest::TenderHostTest {
protected:
    template <class Grid, class Value>
    void fillExpanded(Grid& grid, const Value& value) {
        grid.setVal(value);
        grid.fillGrid();
        (void)grid.expandAll();
        grid.fillGrid();
    }
    // Ticks or unticks column 0 of `row` with rows `from`..`to` selected, as the save
    // exchange reads it.
    template <class Grid>
    void tick(Grid& grid, int row, bool on, int from, int to) {
        grid.setSelectedRange(from, 0, to, 3);
        const QzCellID cell(row, 0);
        const UINT state = grid.itemState(cell);
        (void)grid.setItemState(cell, on ? (state | QzUiGridCtrl::cellChecked) : (state & ~QzUiGridCtrl::cellChecked));
        (void)grid.setCurrentCell(cell);
        CDataExchange dx(nullptr, TRUE);
        grid.readGrid(&dx);
    }
    // The menu states of the commands, by id, when the menu opens on rows from..to.
    std::map<UINT, UINT> menuStates(QzUiTreeGridCtrl& grid, int from, int to, std::vector<UINT>* order = nullptr) {
        if (from > 0) grid.setSelectedRange(from, 0, to, 3);
        else grid.resetSelectedRange();
        std::map<UINT, UINT> states;
        ui().expectMenu([&states, order](HMENU menu) {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                const UINT id = GetMenuItemID(menu, i);
                if (order != nullptr) order->push_back(id == static_cast<UINT>(-1) ? 0u : id);
                if (id != 0 && id != static_cast<UINT>(-1)) states[id] = GetMenuState(menu, id, MF_BYCOMMAND);
            }
            return 0u;
        });
        grid.OnContextMenu(&grid, CPoint(5, 5));
        return states;
    }
};

TEST_F(ObjectTreeTest, PartsTreeCellsColoursAndToolTips) {
    Parts grid(1018);
    grid.setVal(JnDbSelectionData_());
    grid.fillGrid();
    EXPECT_EQ(grid.rows(), 1) << "an empty tree has only the header";

    fillExpanded(grid, oneWallTree());
    ASSERT_EQ(grid.rows(), 9);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.itemText(QzCellID(0, 0)), text(5273));
    EXPECT_EQ(grid.itemText(QzCellID(0, 1)), text(5335));
    EXPECT_EQ(grid.itemText(QzCellID(0, 2)), dbText(1016));
    EXPECT_EQ(grid.itemText(QzCellID(0, 3)), dbText(1015));

    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    for (int row = 1; row <= 3; ++row) { // object type, style, object: no tick box
        EXPECT_EQ(grid.itemState(QzCellID(row, 0)) & 0xC0u, 0x40u) << row;
        EXPECT_EQ(grid.itemFgColour(QzCellID(row, 0)), windowText) << row;
        EXPECT_EQ(grid.itemImage(QzCellID(row, 1)), -1) << row;
        EXPECT_TRUE(grid.itemText(QzCellID(row, 3)).IsEmpty()) << row;
    }
    EXPECT_EQ(grid.itemState(QzCellID(4, 0)) & 0xC0u, 0u) << "a component has a tick box";
    const struct {
        int row;
        COLORREF colour;
        bool ticked;
    } materials[] = {{5, 0x0000FF, false}, {6, 0xC0C0C0, false}, {7, 0xFF0000, false}, {8, 0xFF0000, true}};
    for (const auto& m : materials) {
        EXPECT_EQ(grid.itemFgColour(QzCellID(m.row, 0)), m.colour) << m.row;
        EXPECT_EQ((grid.itemState(QzCellID(m.row, 0)) & 0x80u) != 0, m.ticked) << m.row;
        EXPECT_EQ(grid.itemImage(QzCellID(m.row, 1)), 22) << m.row;
        EXPECT_EQ(grid.itemParam(QzCellID(m.row, 1)), 150) << m.row;
        EXPECT_NE(grid.itemState(QzCellID(m.row, 1)) & 0x10000u, 0u) << m.row;
    }
    EXPECT_EQ(grid.itemText(QzCellID(5, 3)), CString(L"P"));
    const CString tip = tipOf(grid, 5, 1);
    const int price = tip.Find(dbText(1005));
    ASSERT_GE(price, 0);
    EXPECT_GT(tip.Find(L"1.234,50"), price);
    const int formula = tip.Find(dbText(1011));
    ASSERT_GE(formula, 0);
    EXPECT_GT(tip.Find(dbText(1030)), formula) << "an empty formula shows the no-formula text";
    int rows = 0;
    for (int p = tip.Find(L"<tr><td width=100"); p >= 0; p = tip.Find(L"<tr><td width=100", p + 1)) ++rows;
    EXPECT_EQ(rows, 9);
}

TEST_F(ObjectTreeTest, PartsTreeTicksEverySelectedComponentAndMaterialOnly) {
    Parts grid(1018);
    fillExpanded(grid, oneWallTree());
    tick(grid, 4, true, 1, 7); // the component, rows 1..7 selected
    const JnDbSelectionDataObjectType& type = grid.getVal().objectTypeArray[0];
    const JnDbSelectionDataComponent& component = type.styleArray[0].objectArray[0].componentArray[0];
    EXPECT_FALSE(ticked(type));
    EXPECT_FALSE(ticked(type.styleArray[0]));
    EXPECT_TRUE(ticked(component));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ticked(component.materialArray[i])) << i;
    EXPECT_TRUE(ticked(component.materialArray[3])) << "outside the selection: ticked before";

    tick(grid, 5, false, 5, 6);
    EXPECT_FALSE(
        ticked(grid.getVal().objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0].materialArray[0]));
    EXPECT_TRUE(ticked(grid.getVal().objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0]));
}

TEST_F(ObjectTreeTest, PartsTreeRemovalMarksTheTickedMaterialsAndTheApplyPageDirty) {
    JnUiGaebApplyPage page(L"ZevaGaebExportUi", 1025);
    auto* grid = dynamic_cast<Parts*>(page.getProperty(JnUiGaebApplyPage::kObjects));
    ASSERT_NE(grid, nullptr);
    fillExpanded(*grid, oneWallTree());
    // Command 13 with the style, object, component and "Putz" rows selected: only the
    // material is marked, and "Kleber", ticked before, with it.
    grid->setSelectedRange(2, 0, 5, 3);
    grid->OnDeleteMaterials();
    const JnDbSelectionDataComponent& component =
        grid->getVal().objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0];
    EXPECT_EQ(component.materialArray[0].getStatus().modified(), Status::kRemove);
    EXPECT_EQ(component.materialArray[3].getStatus().modified(), Status::kRemove) << "ticked elsewhere";
    EXPECT_EQ(component.materialArray[1].getStatus().modified(), Status::kApplied | Status::kRemove);
    EXPECT_EQ(component.materialArray[2].getStatus().modified(), 0);
    EXPECT_TRUE(page.isDirty());
    EXPECT_EQ(grid->itemFgColour(QzCellID(5, 0)), 0xC0C0C0u) << "refilled";
}

TEST_F(ObjectTreeTest, PartsTreeExpandsTickedBranchesAndAgainAfterwards) {
    Parts grid(1018);
    JnDbSelectionData_ tree = oneWallTree();
    tree.objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0].setStatus(Status::kSelected, true, false);
    grid.setVal(tree);
    grid.fillGrid();
    ASSERT_EQ(grid.nodeCount(), 1);
    (void)grid.getVal().calculateSelectedChildNumber(false, false);
    grid.expandToSelected();
    // Type, style and object expanded and remembered, the ticked component remembered.
    EXPECT_EQ(grid.nodeCount(), 4);
    ASSERT_EQ(grid.rememberedRows().GetSize(), 4);
    grid.expandRemembered();
    EXPECT_EQ(grid.nodeCount(), 8) << "only the component's materials were still collapsed";
}

TEST_F(ObjectTreeTest, PartsTreeMenuEnablesByTheSelectedRows) {
    Parts grid(1018);
    fillExpanded(grid, styleEntryTree());
    // Rows: 1 type, 2 style, 3 style entry, 4 its component, 5 Putz, 6 Wand 1, 7 component,
    // 8 Wand 2, 9 component.
    auto greyed = [](const std::map<UINT, UINT>& s, UINT id) { return (s.at(id) & MF_GRAYED) != 0; };
    std::map<UINT, UINT> s = menuStates(grid, 5, 5);
    EXPECT_FALSE(greyed(s, Parts::kShowMaterialObjects)) << "one material row";
    EXPECT_FALSE(greyed(s, Parts::kDeleteMaterials));
    EXPECT_TRUE(greyed(s, Parts::kShowObjects)) << "the material of a style entry";
    EXPECT_FALSE(greyed(s, Parts::kShowObjectsWithMaterial));
    EXPECT_FALSE(greyed(s, Parts::kShowObjectsWithoutMaterial));
    s = menuStates(grid, 4, 5);
    EXPECT_TRUE(greyed(s, Parts::kShowMaterialObjects)) << "two rows";
    s = menuStates(grid, 3, 3);
    EXPECT_FALSE(greyed(s, Parts::kCopyStyleMaterialsToObjects));
    EXPECT_FALSE(greyed(s, Parts::kRemoveStyleMaterialsFromObjects));
    EXPECT_TRUE(greyed(s, Parts::kTakeStyleMaterials));
    s = menuStates(grid, 6, 6);
    EXPECT_TRUE(greyed(s, Parts::kCopyStyleMaterialsToObjects));
    EXPECT_FALSE(greyed(s, Parts::kTakeStyleMaterials));
    EXPECT_FALSE(greyed(s, Parts::kShowObjects));
    s = menuStates(grid, 2, 3); // a style row in the selection
    for (UINT id = 17; id <= 20; ++id) EXPECT_TRUE(greyed(s, id)) << id;
    std::vector<UINT> order; // the style entry with its component, Putz and a wall: mixed
    s = menuStates(grid, 3, 6, &order);
    for (UINT id = 17; id <= 20; ++id) EXPECT_TRUE(greyed(s, id)) << id;
    const std::vector<UINT> tail = {12, 13, 0, 14, 15, 16, 0, 17, 18, 0, 19, 20};
    ASSERT_GE(order.size(), tail.size());
    EXPECT_EQ(std::vector<UINT>(order.end() - static_cast<long>(tail.size()), order.end()), tail);
}

TEST_F(ObjectTreeTest, PartsTreeCopiesAndRemovesTheStyleEntrysMaterials) {
    Parts grid(1018);
    grid.setVal(styleEntryTree());
    grid.fillGrid();
    (void)grid.expandTreeNode(0, false);
    (void)grid.expandTreeNode(1, false);
    grid.fillGrid();
    ASSERT_EQ(grid.nodeCount(), 5); // type, style, entry, Wand 1, Wand 2
    grid.setSelectedRange(3, 0, 3, 3);
    grid.OnCopyStyleMaterialsToObjects();
    const JnDbSelectionDataStyle& style = grid.getVal().objectTypeArray[0].styleArray[0];
    for (int j = 1; j <= 2; ++j) {
        ASSERT_EQ(style.objectArray[j].componentArray[0].materialArray.GetSize(), 1) << j;
        EXPECT_EQ(style.objectArray[j].componentArray[0].materialArray[0].getName(), CString(L"Putz"));
        EXPECT_FALSE(ticked(style.objectArray[j])) << "no tick is left";
    }
    // Both walls are open down to their components (and the components to the material).
    bool wallComponentShown = false;
    for (int i = 0; i < grid.nodeCount(); ++i)
        if (grid.node(i)->level == Parts::kComponentLevel && grid.node(i)->parent->indexInParent == 2)
            wallComponentShown = true;
    EXPECT_TRUE(wallComponentShown);

    // Taking the entry's materials without a style entry changes nothing.
    Parts plain(1018);
    const JnDbSelectionData_ noEntry = partsTree({object(L"Wand 1", 1, {}), object(L"Wand 2", 1, {})});
    fillExpanded(plain, noEntry);
    plain.setSelectedRange(3, 0, 3, 3);
    plain.OnTakeStyleMaterials();
    EXPECT_TRUE(plain.getVal() == noEntry);

    // Removing the entry's materials from the style's objects marks them for removal.
    grid.resetSelectedRange();
    grid.setSelectedRange(3, 0, 3, 3);
    grid.OnRemoveStyleMaterialsFromObjects();
    EXPECT_TRUE(
        grid.getVal().objectTypeArray[0].styleArray[0].objectArray[1].componentArray[0].materialArray.GetSize() == 0 ||
        grid.getVal()
            .objectTypeArray[0]
            .styleArray[0]
            .objectArray[1]
            .componentArray[0]
            .materialArray[0]
            .getStatus()
            .isModified(Status::kRemove));
}

// ---- the room tree

JnDbDataRMMObject roomObject(const wchar_t* name, int type, std::initializer_list<JnDbExtCatalogData> materials) {
    JnDbDataRMMObject o;
    o.setName(name);
    o.setType(type);
    JnDbDataRMMSubArea area;
    area.setName(L"Fläche 1");
    for (const JnDbExtCatalogData& m : materials) area.materialArray.Add(m);
    o.children.Add(area);
    return o;
}

// "Büro" › rooms "R1" (wall area › "Wand" › "Aussenwand" › the objects) and "R2" (not
// detected yet).
JnDbDataRMM roomTree(std::initializer_list<JnDbDataRMMObject> objects) {
    JnDbDataRMMStyle style;
    style.setName(L"Aussenwand");
    for (const JnDbDataRMMObject& o : objects) style.children.Add(o);
    JnDbDataRMMObjectType type;
    type.setName(L"Wand");
    type.children.Add(style);
    JnDbDataRMMQuantityType quantity;
    quantity.setName(L"Wandfläche");
    quantity.children.Add(type);
    JnDbDataRMMRoom r1, r2;
    r1.setName(L"R1");
    r1.children.Add(quantity);
    r2.setName(L"R2");
    JnDbDataRMMRoomDescription office;
    office.setName(L"Büro");
    office.children.Add(r1);
    office.children.Add(r2);
    JnDbDataRMM model;
    model.children.Add(office);
    return model;
}

JnDbDataRMM roomStyleEntryTree() {
    return roomTree({roomObject(L"Aussenwand", 0, {material(L"Putz", L"P")}), roomObject(L"Wand 1", 1, {}),
                     roomObject(L"Wand 2", 1, {material(L"Putz alt", L"P")})});
}

TEST_F(ObjectTreeTest, RoomTreeCellsTicksAndDetection) {
    Rooms grid(1025);
    fillExpanded(grid, roomStyleEntryTree());
    // 1 Büro, 2 R1, 3 Wandfläche, 4 Wand, 5 Aussenwand, 6 entry, 7 its area, 8 Putz,
    // 9 Wand 1, 10 area, 11 Wand 2, 12 area, 13 Putz alt, 14 R2.
    ASSERT_EQ(grid.rows(), 15);
    EXPECT_EQ(grid.columns(), 4);
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(grid.itemState(QzCellID(row, 0)) & 0x40u, 0x40u) << row;
    EXPECT_EQ(grid.itemState(QzCellID(7, 0)) & 0x40u, 0u) << "a sub-area has a tick box";
    EXPECT_EQ(grid.itemImage(QzCellID(7, 1)), -1);
    EXPECT_TRUE(grid.itemText(QzCellID(7, 2)).IsEmpty());
    EXPECT_TRUE(grid.itemText(QzCellID(7, 3)).IsEmpty());
    EXPECT_EQ(grid.itemImage(QzCellID(8, 1)), 22);
    EXPECT_EQ(grid.itemFgColour(QzCellID(8, 0)), 0xFF0000u);
    EXPECT_EQ(grid.itemText(QzCellID(14, 0)), CString(L"R2"));

    tick(grid, 10, true, 5, 13);
    const JnDbDataRMMStyle& style = grid.getVal().children[0].children[0].children[0].children[0].children[0];
    EXPECT_FALSE(ticked(style));
    EXPECT_FALSE(ticked(style.children[0]));
    EXPECT_TRUE(ticked(style.children[0].children[0]));
    EXPECT_TRUE(ticked(style.children[0].children[0].materialArray[0]));
    EXPECT_TRUE(ticked(style.children[2].children[0].materialArray[0]));

    // Detection of the selected rooms with no room selected ticks no room.
    grid.setSelectedRange(3, 0, 5, 3);
    grid.detectRoomObjects(true);
    EXPECT_FALSE(ticked(grid.getVal().children[0].children[0]));
    EXPECT_FALSE(ticked(grid.getVal().children[0].children[1]));
    EXPECT_EQ(grid.getVal().children[0].children[1].children.GetSize(), 0);
}

TEST_F(ObjectTreeTest, RoomTreeMenuOrderAndStates) {
    Rooms grid(1025);
    fillExpanded(grid, roomStyleEntryTree());
    std::vector<UINT> order;
    std::map<UINT, UINT> s = menuStates(grid, 0, 0, &order);
    EXPECT_TRUE(s.find(Rooms::kHighlightObjects) == s.end()) << "no rows: only the framework's items";
    order.clear();
    s = menuStates(grid, 9, 9, &order);
    const std::vector<UINT> tail = {12, 13, 0, 21, 0, 14, 15, 16, 0, 17, 18, 0, 19, 20};
    ASSERT_GE(order.size(), tail.size());
    EXPECT_EQ(std::vector<UINT>(order.end() - static_cast<long>(tail.size()), order.end()), tail);
    auto greyed = [&s](UINT id) { return (s.at(id) & MF_GRAYED) != 0; };
    EXPECT_FALSE(greyed(Rooms::kCopyStyleMaterialsToSelected)) << "a single object of a style with an entry";
    EXPECT_TRUE(greyed(Rooms::kCopyStyleMaterialsToAll));
    EXPECT_TRUE(greyed(Rooms::kDetectObjects));
    s = menuStates(grid, 6, 9); // the entry, its area, Putz and a wall: not objects only
    for (UINT id = 17; id <= 20; ++id) EXPECT_TRUE(greyed(id)) << id;
    s = menuStates(grid, 2, 2);
    EXPECT_FALSE(greyed(Rooms::kDetectObjects));
    s = menuStates(grid, 8, 8);
    EXPECT_FALSE(greyed(Rooms::kShowMaterialObjects));
    EXPECT_FALSE(greyed(Rooms::kRemoveMaterials));
}

// Both trees name their show-objects commands after what the menu says they show: the
// objects without materials (text 5311) and those with materials (5312).
TEST_F(ObjectTreeTest, TheShowObjectsCommandsAreNamedAsTheirMenuTextsSay) {
    Parts parts(1018);
    fillExpanded(parts, styleEntryTree());
    Rooms rooms(1025);
    fillExpanded(rooms, roomStyleEntryTree());
    const struct {
        QzUiTreeGridCtrl* grid;
        int row;
        UINT without, with;
    } cases[] = {{&parts, 5, Parts::kShowObjectsWithoutMaterial, Parts::kShowObjectsWithMaterial},
                 {&rooms, 8, Rooms::kShowObjectsWithoutMaterial, Rooms::kShowObjectsWithMaterial}};
    for (const auto& c : cases) {
        c.grid->setSelectedRange(c.row, 0, c.row, 3);
        std::map<UINT, CString> texts;
        ui().expectMenu([&texts](HMENU menu) {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                wchar_t buffer[256] = {};
                (void)GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
                texts[GetMenuItemID(menu, i)] = buffer;
            }
            return 0u;
        });
        c.grid->OnContextMenu(c.grid, CPoint(5, 5));
        EXPECT_EQ(texts[c.without], text(5311)) << c.row;
        EXPECT_EQ(texts[c.with], text(5312)) << c.row;
    }
}

TEST_F(ObjectTreeTest, RoomTreeCopiesTheStyleEntrysMaterialsWithOneConflictDialog) {
    Rooms grid(1025);
    fillExpanded(grid, roomStyleEntryTree());
    int dialogs = 0;
    ui().expectDialog({L"ZevaGaebExportUi", 10008}, [&dialogs](kvui::DialogDriver& d) {
        ++dialogs;
        d.cancel();
    });
    grid.setSelectedRange(6, 0, 6, 3);
    grid.OnCopyStyleMaterialsToAll();
    EXPECT_EQ(dialogs, 1) << "Wand 2 already holds a material of that code";
    const JnDbDataRMMStyle& style = grid.getVal().children[0].children[0].children[0].children[0].children[0];
    ASSERT_EQ(style.children[1].children[0].materialArray.GetSize(), 1);
    EXPECT_EQ(style.children[1].children[0].materialArray[0].getName(), CString(L"Putz"));
    EXPECT_FALSE(ticked(style.children[1])) << "no tick is left";

    // A style that holds only its entry: nothing copied, no dialog, every tick cleared.
    Rooms lone(1025);
    fillExpanded(lone, roomTree({roomObject(L"Aussenwand", 0, {material(L"Putz", L"P", Status::kSelected)})}));
    lone.setSelectedRange(6, 0, 6, 3);
    lone.OnCopyStyleMaterialsToAll();
    EXPECT_FALSE(ticked(
        lone.getVal().children[0].children[0].children[0].children[0].children[0].children[0].children[0].materialArray
            [0]));
}

// The room tree's style-entry commands act only on the rows they are meant for: the copy to
// and removal from selected objects on drawing objects of a style that starts with its entry,
// the removal from all on the entry itself. Each case starts from its own grid; the tree of
// roomStyleEntryTree() shows 6 the entry (Putz, code P), 9 Wand 1 (no material), 11 Wand 2
// (Putz alt, code P); the tree without an entry shows 6 Wand 1 (Farbe, code F), 9 Wand 2.
TEST_F(ObjectTreeTest, RoomTreeStyleEntryCommandsTakeOnlyTheRowsTheyAreFor) {
    const JnDbDataRMM withEntry = roomStyleEntryTree();
    const JnDbDataRMM noEntry =
        roomTree({roomObject(L"Wand 1", 1, {material(L"Farbe", L"F")}), roomObject(L"Wand 2", 1, {})});
    enum class Expect { kUnchanged, kWand1TakesPutz, kWand2PutzAltRemoved };
    struct Case {
        const char* name;
        const JnDbDataRMM* tree;
        void (Rooms::*command)();
        int row;
        Expect expect;
    };
    const Case cases[] = {
        {"copy to a selected drawing object", &withEntry, &Rooms::OnCopyStyleMaterialsToSelected, 9,
         Expect::kWand1TakesPutz},
        {"copy to the selected entry", &withEntry, &Rooms::OnCopyStyleMaterialsToSelected, 6, Expect::kUnchanged},
        {"copy within a style without entry", &noEntry, &Rooms::OnCopyStyleMaterialsToSelected, 9, Expect::kUnchanged},
        {"removal from a selected drawing object", &withEntry, &Rooms::OnRemoveStyleMaterialsFromSelected, 11,
         Expect::kWand2PutzAltRemoved},
        {"removal from the selected entry", &withEntry, &Rooms::OnRemoveStyleMaterialsFromSelected, 6,
         Expect::kUnchanged},
        {"removal from all through the entry", &withEntry, &Rooms::OnRemoveStyleMaterialsFromAll, 6,
         Expect::kWand2PutzAltRemoved},
        {"removal from all through a drawing object", &withEntry, &Rooms::OnRemoveStyleMaterialsFromAll, 11,
         Expect::kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rooms grid(1025);
        fillExpanded(grid, *c.tree);
        grid.setSelectedRange(c.row, 0, c.row, 3);
        (grid.*c.command)();
        const JnDbDataRMMStyle& style = grid.getVal().children[0].children[0].children[0].children[0].children[0];
        switch (c.expect) {
        case Expect::kUnchanged: EXPECT_TRUE(grid.getVal() == *c.tree); break;
        case Expect::kWand1TakesPutz: {
            const QzArray<JnDbExtCatalogData>& taken = style.children[1].children[0].materialArray;
            ASSERT_EQ(taken.GetSize(), 1);
            EXPECT_EQ(taken[0].getName(), CString(L"Putz"));
            EXPECT_TRUE(taken[0].getStatus().isModified(Status::kApplied));
            EXPECT_TRUE(style.children[2] ==
                        c.tree->children[0].children[0].children[0].children[0].children[0].children[2])
                << "Wand 2 was not selected";
            break;
        }
        case Expect::kWand2PutzAltRemoved: {
            const QzArray<JnDbExtCatalogData>& kept = style.children[2].children[0].materialArray;
            ASSERT_EQ(kept.GetSize(), 1);
            EXPECT_TRUE(kept[0].getStatus().isModified(Status::kRemove));
            EXPECT_FALSE(style.children[0].children[0].materialArray[0].getStatus().isModified(Status::kRemove))
                << "the entry keeps its own material";
            EXPECT_EQ(style.children[1].children[0].materialArray.GetSize(), 0);
            break;
        }
        }
    }
}

// ---- the apply page

class ApplyPageTest : public ObjectTreeTest {
protected:
    ApplyPageTest() : mPage(L"ZevaGaebExportUi", 1025) {}
    Parts& parts() { return *dynamic_cast<Parts*>(mPage.getProperty(JnUiGaebApplyPage::kObjects)); }
    Rooms& rooms() { return *dynamic_cast<Rooms*>(mPage.getProperty(JnUiGaebApplyPage::kRooms)); }
    JnUiGaebMaterialsTreeGrid& materials() {
        return *dynamic_cast<JnUiGaebMaterialsTreeGrid*>(mPage.getProperty(JnUiGaebApplyPage::kMaterials));
    }
    // Group "Putze" with the ticked position "Putz neu" of code `code`.
    void offer(const wchar_t* code) {
        JnDbExtCatalogDataGroup root, group, position;
        root.setType(JnDbExtCatalogDataGroup::kGroup);
        group.setType(JnDbExtCatalogDataGroup::kGroup);
        group.setName(L"Putze");
        position.setType(JnDbExtCatalogDataGroup::kPosition);
        static_cast<JnDbExtCatalogData&>(position) = material(L"Putz neu", code, Status::kSelected);
        group.getChilds().Add(position);
        group.setStatus(Status::kSelected, true, false);
        root.getChilds().Add(group);
        root.setStatus(Status::kSelected, true, false);
        materials().setVal(root);
        materials().fillGrid();
    }
    std::wstring* expectBox(int answer) {
        auto text = std::make_shared<std::wstring>();
        mBoxes.push_back(text);
        ui().expectMessageBox([text, answer](const kvui::MessageBoxRequest& r) {
            *text = r.text;
            return answer;
        });
        return text.get();
    }
    JnDbSelectionDataComponent& wallComponent() {
        return parts().getVal().objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0];
    }
    // A wall "Wand 1" in the working drawing, shown in the parts tree with its component ticked
    // and the material "Putz neu" of code `code` from the catalogue of type `catalogue` assigned
    // to it (not yet written); the page is dirty.
    KvDbObjectId wallWithAssignedMaterial(int catalogue, const wchar_t* code) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId wallId = testkit::addEntity(db, w);
        JnDbSelectionData_ tree = partsTree({object(L"Wand 1", 1, {})});
        tree.objectTypeArray[0].styleArray[0].objectArray[0].setId(wallId);
        fillExpanded(parts(), tree);
        wallComponent().setStatus(Status::kSelected, true, false);
        JnDbExtCatalogData plaster = material(L"Putz neu", code);
        plaster.setCatalogType(catalogue);
        plaster.setInternalCode(code);
        plaster.setQuantityUnit(L"m2");
        plaster.setFormula(L"AREA");
        plaster.setWPSource(L"Mauerwerk\\Wand (Rohbau)");
        QzArray<JnDbExtCatalogData> source;
        source.Add(plaster);
        JnDbMatToEquivalentMatsPairs pairs;
        EXPECT_EQ(parts().getVal().assign(source, pairs), Korv::eOk);
        EXPECT_EQ(wallComponent().materialArray.GetSize(), 1);
        mPage.setDirty(true);
        return wallId;
    }
    JnUiGaebApplyPage mPage;
    std::vector<std::shared_ptr<std::wstring>> mBoxes;
};

TEST_F(ApplyPageTest, AssignNeedsTickedMaterialsAndTickedObjects) {
    fillExpanded(parts(), partsTree({object(L"Wand 1", 1, {material(L"Lack", L"L")})}));
    const JnDbSelectionData_ before = parts().getVal();
    const std::wstring* noMaterial = expectBox(IDOK);
    mPage.assign();
    EXPECT_EQ(*noMaterial, gaebuitest::moduleText(L"ZevaGaebExportUi", 4063));

    offer(L"P");
    const std::wstring* noObject = expectBox(IDOK);
    mPage.assign();
    EXPECT_EQ(*noObject, gaebuitest::moduleText(L"ZevaGaebExportUi", 4064));
    mPage.setObjectFilter(text(5373));
    fillExpanded(rooms(), roomStyleEntryTree());
    const std::wstring* noRoomObject = expectBox(IDOK);
    mPage.assign();
    EXPECT_EQ(*noRoomObject, gaebuitest::moduleText(L"ZevaGaebExportUi", 4065));
    EXPECT_TRUE(parts().getVal() == before);
    EXPECT_FALSE(mPage.isDirty());
}

TEST_F(ApplyPageTest, AssignWritesIntoTheTreeAndCancelledConflictsTickAgain) {
    fillExpanded(parts(), partsTree({object(L"Wand 1", 1, {material(L"Lack", L"L")})}));
    wallComponent().setStatus(Status::kSelected, true, false);
    offer(L"P");
    mPage.assign();
    ASSERT_EQ(wallComponent().materialArray.GetSize(), 2);
    EXPECT_TRUE(mPage.isDirty());
    bool newlyAssigned = false;
    for (int row = 1; row < parts().rows(); ++row)
        if (parts().itemText(QzCellID(row, 0)) == CString(L"Putz neu"))
            newlyAssigned = parts().itemFgColour(QzCellID(row, 0)) == 0x0000FFu;
    EXPECT_TRUE(newlyAssigned) << "shown red";

    // Every collected material conflicts and the dialog is cancelled.
    mPage.setDirty(false);
    fillExpanded(parts(), partsTree({object(L"Wand 1", 1, {material(L"Putz alt", L"P")})}));
    wallComponent().setStatus(Status::kSelected, true, false);
    offer(L"P"); // an assignment takes the ticks of the materials it collects
    int dialogs = 0;
    ui().expectDialog({L"ZevaGaebExportUi", 10008}, [&dialogs](kvui::DialogDriver& d) {
        ++dialogs;
        d.cancel();
    });
    mPage.assign();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(mPage.isDirty());
    EXPECT_TRUE(ticked(wallComponent())) << "the conflicting component is ticked again";
    EXPECT_TRUE(ticked(materials().getVal().getChilds()[0].getChilds()[0])) << "and the material offered";
    ASSERT_EQ(wallComponent().materialArray.GetSize(), 1);
    EXPECT_EQ(wallComponent().materialArray[0].getName(), CString(L"Putz alt"));
}

TEST_F(ApplyPageTest, ASwitchOfTheViewAnsweredCancelKeepsTheView) {
    auto* view = dynamic_cast<QzUiStringComboBox*>(mPage.getProperty(JnUiGaebApplyPage::kView));
    ASSERT_NE(view, nullptr);
    fillExpanded(parts(), oneWallTree());
    const JnDbSelectionData_ before = parts().getVal();
    mPage.setDirty(true);
    const std::wstring* question = expectBox(IDCANCEL);
    view->setVal(text(5373));
    mPage.childWasChanged(view, 0);
    EXPECT_EQ(*question, gaebuitest::moduleText(L"ZevaGaebExportUi", 5366));
    EXPECT_EQ(mPage.getObjectFilter(), text(5372));
    EXPECT_EQ(view->getVal(), text(5372));
    EXPECT_FALSE(mPage.isRoomsView());
    EXPECT_TRUE(mPage.isDirty());
    EXPECT_TRUE(parts().getVal() == before);
}

TEST_F(ApplyPageTest, RemoveMarksTheTickedEntriesOfTheShownTree) {
    fillExpanded(parts(), oneWallTree());
    mPage.remove();
    EXPECT_TRUE(mPage.isDirty());
    EXPECT_EQ(wallComponent().materialArray[3].getStatus().modified(), Status::kRemove);
}

// A write of the apply page that the drawing refuses (a material of a catalogue without name
// cannot name its property set) names the object with the status, counts as refused, and the
// page keeps its edits: still dirty, the material still marked as assigned and still in the
// tree, for the next apply.
TEST_F(ApplyPageTest, AWriteTheDrawingRefusesNamesTheObjectAndThePageKeepsItsEdits) {
    const std::wstring format = gaebuitest::moduleText(L"ZevaGaebExportUi", 4067);
    const std::wstring lead = format.substr(0, format.find(L'%'));
    const struct {
        const wchar_t* how;
        JnUiGaebApplyPage::Control button;
        bool asked; // the refresh asks whether to write the unapplied changes first
    } cases[] = {{L"the apply button", JnUiGaebApplyPage::kApply, false},
                 {L"a refresh answered yes", JnUiGaebApplyPage::kRefresh, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.how));
        (void)wallWithAssignedMaterial(7, L"900.1"); // a catalogue type without a name
        ASSERT_EQ(wallComponent().materialArray.GetSize(), 1);
        const std::wstring name = L"Wand 1";
        const int refusedBefore = kv::refusedCommandCount();
        const std::wstring named = lead + name + L"\"";
        const int linesBefore = count(lead), namedBefore = count(named);
        if (c.asked) (void)expectBox(IDYES);
        mPage.childWasChanged(mPage.getProperty(c.button), 0);
        EXPECT_EQ(count(lead) - linesBefore, 1) << kv::toUtf8(transcript());
        EXPECT_EQ(count(named) - namedBefore, 1) << "the object is named";
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
        EXPECT_TRUE(mPage.isDirty());
        ASSERT_EQ(wallComponent().materialArray.GetSize(), 1) << "the tree was not rebuilt";
        EXPECT_TRUE(wallComponent().materialArray[0].getStatus().isModified(Status::kApplied)) << "still to write";
    }
}

// A write of the apply page that the drawing takes: the material reaches the wall as its
// work-position set (read back from the drawing), the page is clean, no line is printed and
// nothing counts as refused.
TEST_F(ApplyPageTest, AWriteTheDrawingTakesStoresTheMaterialAndLeavesThePageClean) {
    const KvDbObjectId wallId = wallWithAssignedMaterial(0, L"012.345");
    ASSERT_EQ(wallComponent().materialArray.GetSize(), 1);
    const int refusedBefore = kv::refusedCommandCount();
    const std::wstring before = transcript();
    mPage.childWasChanged(mPage.getProperty(JnUiGaebApplyPage::kApply), 0);
    EXPECT_EQ(transcript(), before);
    EXPECT_EQ(kv::refusedCommandCount(), refusedBefore);
    EXPECT_FALSE(mPage.isDirty());
    ASSERT_EQ(wallComponent().materialArray.GetSize(), 1);
    EXPECT_FALSE(wallComponent().materialArray[0].getStatus().isModified(Status::kApplied)) << "written";

    JnDbExtCatalogDataGroup stored;
    KvDbObjectIdArray setIds;
    ASSERT_EQ(JnDbPropertySetManager::instance().getPropertySetDataFromObject(wallId, stored, setIds), Korv::eOk);
    ASSERT_EQ(stored.getChilds().GetSize(), 1);
    EXPECT_EQ(stored.getChilds()[0].getName(), CString(L"Putz neu"));
    EXPECT_EQ(stored.getChilds()[0].getCode(), CString(L"012.345"));
}

} // namespace
