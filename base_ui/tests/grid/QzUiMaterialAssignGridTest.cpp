// The material assignment grid: columns by mask, the shown numbers, which
// cells edit, the context-menu commands with the selection dialog, the
// modified mark of style-sourced edits and column widths by title.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GridTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiMaterialSelectionDialog.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

// The page the grid belongs to: it records the codes it hears.
class MaterialHost : public gridtest::Parent, public QzUiCompositeProperty {
public:
    MaterialHost() : QzUiCompositeProperty(0) {}
    void DoDataExchange(CDataExchange* dx) override { exchangeData(dx); }
    void childWasChanged(QzUiAbstractProperty*, unsigned code) override { changes.push_back(code); }
    std::vector<unsigned> changes;
};

class MaterialAssignGridTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        mDb = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
        for (const wchar_t* name : {L"Beton", L"Holz", L"Ziegel"}) {
            KvDbObjectId id;
            ASSERT_EQ(QelDbMaterialDef::create(mDb.get(), name, L"", id), Korv::eOk);
        }
        mHost.CreateEx(0, L"STATIC", L"Material", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
        mGrid = new QzUiMaterialAssignGrid();
        ASSERT_TRUE(
            mGrid->Create(CRect(0, 0, 500, 300), &mHost, QzUiMaterialAssignGrid::kGridId, WS_CHILD | WS_VISIBLE));
        mHost.addProperty(mGrid);
        const QzDbMaterialCompData::Source sources[3] = {QzDbMaterialCompData::kStyle, QzDbMaterialCompData::kObject,
                                                         QzDbMaterialCompData::kStyle};
        const wchar_t* comps[3] = {L"Kern", L"Putz", L"Daemmung"};
        for (int k = 0; k < 3; ++k) {
            mData.compNames.Add(comps[k]);
            mData.materialNames.Add(L"Beton");
            mData.compIndices.append(7 + k);
            mData.sources.Add(sources[k]);
        }
    }
    void TearDown() override {
        mHost.removeProperty(QzUiMaterialAssignGrid::kGridId);
        mHost.DestroyWindow();
        kvwin::pumpMessages();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mDb.reset();
        kvwin::registrySetFolder(std::string());
        UiFixture::TearDown();
    }
    QzUiMaterialAssignGrid& load(int mask, bool objectAllowed = true) {
        mData.sourceEditable = objectAllowed;
        mGrid->setColumnMask(mask);
        mGrid->setVal(mData);
        mGrid->setObjectSourceAllowed(objectAllowed);
        mGrid->updateGridFromValue();
        return *mGrid;
    }
    // The commands of the context menu over the given rows; the menu answers `answer`.
    std::vector<UINT> menu(int firstRow, int lastRow, UINT answer, bool shown = true) {
        mGrid->setSelectedRange(firstRow, 0, lastRow, mGrid->columns() - 1);
        std::vector<UINT> ids;
        if (shown)
            ui().expectMenu([&](HMENU m) -> UINT {
                for (int i = 0; i < ::GetMenuItemCount(m); ++i) ids.push_back(::GetMenuItemID(m, i));
                return answer;
            });
        mGrid->OnContextMenu(mGrid, CPoint(10, 10));
        return ids;
    }
    testkit::TempDir mRegistry{"zeva-material-grid-reg"};
    std::unique_ptr<KvDbDatabase> mDb;
    MaterialHost mHost;
    QzUiMaterialAssignGrid* mGrid = nullptr;
    QzDbMaterialData mData;
};

TEST_F(MaterialAssignGridTest, ColumnsByMaskNumbersAndEditableCells) {
    QzUiMaterialAssignGrid& grid = load(14);
    ASSERT_EQ(grid.columns(), 3);
    EXPECT_EQ(grid.rows(), 4);
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid.itemText(QzCellID(0, col)), zeva::ui::text(10302 + static_cast<unsigned>(col)));
    EXPECT_EQ(grid.itemText(QzCellID(2, 0)), CString(L"Putz"));
    EXPECT_EQ(grid.itemText(QzCellID(1, 2)), zeva::ui::text(10305));
    EXPECT_EQ(grid.itemText(QzCellID(2, 2)), zeva::ui::text(10306));
    EXPECT_EQ(grid.itemEditType(QzCellID(1, 1)), static_cast<UINT>(QzUiGridCtrl::editComboBox));
    EXPECT_EQ(grid.itemEditType(QzCellID(1, 2)), static_cast<UINT>(QzUiGridCtrl::editComboBox));

    load(15, false);
    ASSERT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.fixedColumns(), 1);
    EXPECT_EQ(grid.itemText(QzCellID(0, 0)), zeva::ui::text(10301));
    const wchar_t* numbers[3] = {L"1", L"2", L"0"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.itemText(QzCellID(row, 0)), CString(numbers[row - 1])) << row;
        EXPECT_EQ(grid.itemEditType(QzCellID(row, 0)), static_cast<UINT>(QzUiGridCtrl::editNone));
        EXPECT_EQ(grid.itemEditType(QzCellID(row, 3)), static_cast<UINT>(QzUiGridCtrl::editNone))
            << "no object sources: the source is read-only";
    }
    // The lists: the drawing's material definitions and the two sources.
    CStringArray items;
    grid.setCurrentCell(QzCellID(1, 2));
    grid.getComboBoxItems(items);
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[1], CString(L"Holz"));
    items.RemoveAll();
    grid.setCurrentCell(QzCellID(1, 3));
    grid.getComboBoxItems(items);
    ASSERT_EQ(items.GetSize(), 2);
    EXPECT_EQ(items[0], zeva::ui::text(10305));

    // A value without components leaves the grid as it was.
    mGrid->setVal(QzDbMaterialData());
    mGrid->updateGridFromValue();
    EXPECT_EQ(grid.rows(), 4);
}

TEST_F(MaterialAssignGridTest, ContextMenuCommandsChangeTheSelectedRows) {
    load(14);
    EXPECT_TRUE(menu(2, 2, 0, false).empty());
    ASSERT_NE(mGrid->contextMenu(), nullptr);
    EXPECT_EQ(mGrid->contextMenu()->GetMenuItemCount(), 0) << "one row: no entries, nothing shown";
    EXPECT_TRUE(mHost.changes.empty());

    const std::vector<UINT> ids = menu(1, 3, QzUiMaterialAssignGrid::cmdSourceStyle);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 11u);
    EXPECT_EQ(ids[1], 12u);
    EXPECT_EQ(ids[3], 14u);
    for (INT_PTR k = 0; k < 3; ++k) EXPECT_EQ(mGrid->getVal().sources[k], QzDbMaterialCompData::kStyle) << k;
    EXPECT_EQ(mHost.changes, std::vector<unsigned>{0u}) << "reported once";

    load(14, false);
    EXPECT_EQ(menu(1, 3, 0).size(), 3u) << "no object source offered";

    // Choosing a material: the second tick replaces the first, every selected row takes it.
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiMaterialSelectionDialog::kTemplate)},
                      [](kvui::DialogDriver& d) {
                          d.select(QzUiMaterialSelectionDialog::kNameList, L"Holz");
                          d.chars(L" ");
                          d.select(QzUiMaterialSelectionDialog::kNameList, L"Ziegel");
                          d.chars(L" ");
                          auto* box = dynamic_cast<CCheckListBox*>(
                              CWnd::FromHandlePermanent(d.control(QzUiMaterialSelectionDialog::kNameList)));
                          ASSERT_NE(box, nullptr);
                          EXPECT_EQ(box->GetCheck(1), 0) << "the first tick gave way";
                          EXPECT_EQ(box->GetCheck(2), 1);
                          d.ok();
                      });
    mHost.changes.clear();
    menu(2, 3, QzUiMaterialAssignGrid::cmdChooseMaterial);
    EXPECT_EQ(mGrid->getVal().materialNames[0], CString(L"Beton"));
    EXPECT_EQ(mGrid->getVal().materialNames[1], CString(L"Ziegel"));
    EXPECT_EQ(mGrid->getVal().materialNames[2], CString(L"Ziegel"));
    EXPECT_EQ(mHost.changes, std::vector<unsigned>{0u});

    // Nothing ticked: no change and nothing reported.
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiMaterialSelectionDialog::kTemplate)},
                      [](kvui::DialogDriver& d) { d.ok(); });
    mHost.changes.clear();
    menu(1, 3, QzUiMaterialAssignGrid::cmdChooseMaterial);
    EXPECT_EQ(mGrid->getVal().materialNames[0], CString(L"Beton"));
    EXPECT_TRUE(mHost.changes.empty());
}

TEST_F(MaterialAssignGridTest, EditsOfStyleMaterialsMarkThePage) {
    const struct {
        int row, col;
        const wchar_t* text;
        bool marks;
    } cases[] = {
        {1, 1, L"Holz", true},  // source 2: the style changes
        {2, 1, L"Holz", false}, // source 1: only the object
        {2, 2, nullptr, false}, // the source cell from 1 to 2 is judged by its old source
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.col);
        QzUiMaterialAssignGrid& grid = load(14);
        mHost.setModified(false);
        const QzCellID cell(c.row, c.col);
        grid.setItemText(cell, c.text ? CString(c.text) : zeva::ui::text(10305));
        grid.setModified(cell, true);
        grid.setCurrentCell(cell);
        CDataExchange saving(&mHost, TRUE);
        grid.updateValueFromGrid(&saving);
        EXPECT_EQ(mHost.isModified(), c.marks);
        const QzDbMaterialData& value = grid.getVal();
        if (c.col == 1) {
            EXPECT_EQ(value.materialNames[c.row - 1], CString(c.text));
        } else {
            EXPECT_EQ(value.sources[c.row - 1], QzDbMaterialCompData::kStyle);
        }
        EXPECT_EQ(value.compIndices[c.row - 1], 7 + c.row - 1) << "the stored number is not the shown one";
    }
}

TEST_F(MaterialAssignGridTest, WidthsByTitleFirstStoredThenApplied) {
    QzUiMaterialAssignGrid& grid = load(14);
    grid.restoreColumnSizesFromReg(QzUiMaterialAssignGrid::kGridId, L"RoofWindow\\Dialog");
    QzArray<CString> stored;
    {
        QzRegistry_ reg(L"RoofWindow\\Dialog", KvDb::kForRead, CString(), false);
        ASSERT_TRUE(reg.getStringArray(L"12170", stored)) << "the first restore after a fill stores";
    }
    EXPECT_EQ(stored.GetSize(), 6);
    EXPECT_EQ(stored[0], zeva::ui::text(10302));
    grid.setColumnWidth(1, 111);
    grid.saveColumnSizesToReg(QzUiMaterialAssignGrid::kGridId, L"RoofWindow\\Dialog");
    load(15); // the material column moves to index 2 and keeps its width
    EXPECT_EQ(grid.columnWidth(2), 111);

    // A stored list that ends in a head text is put back in pairs, never read past its end.
    {
        QzRegistry_ reg(L"StructuralMembers\\Dialog", KvDb::kForWrite, CString(), false);
        QzArray<CString> cut;
        cut.Add(zeva::ui::text(10303));
        ASSERT_TRUE(reg.setStringArray(L"12170", cut));
    }
    grid.saveColumnSizesToReg(QzUiMaterialAssignGrid::kGridId, L"StructuralMembers\\Dialog");
    QzRegistry_ reg(L"StructuralMembers\\Dialog", KvDb::kForRead, CString(), false);
    stored.RemoveAll();
    ASSERT_TRUE(reg.getStringArray(L"12170", stored));
    ASSERT_EQ(stored.GetSize(), 2 * grid.columns());
    const INT_PTR at = stored.find(zeva::ui::text(10303));
    ASSERT_EQ(at % 2, 0) << "titles and widths stay in pairs";
    EXPECT_EQ(stored[at + 1], CString(L"111"));
}

} // namespace
