// The value-bound grid: what its container hears after edits, insertions,
// deletions, sorts and selections, and what a refused value leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GridTestSupport.h"
#include "ZevaBaseUi/QzUiGridProperty.h"

using gridtest::GridFixture;

namespace {

struct Room {
    CString name;
    double area = 0.0;
};
using Rooms = std::vector<Room>;

// Rooms as rows of (name, area) under one heading row.
class RoomGrid : public QzUiGridProperty<Rooms> {
public:
    explicit RoomGrid(unsigned id) : QzUiGridProperty<Rooms>(CString(), id, 1, 2, 1, 0, CString(), true) {}
    void updateGridFromValue() override {
        const Rooms& rooms = getVal();
        setRowCount(1 + static_cast<int>(rooms.size()), true);
        setItemText(QzCellID(0, 0), L"Raum");
        setItemText(QzCellID(0, 1), L"Fläche");
        for (size_t i = 0; i < rooms.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            setItemText(QzCellID(row, 0), rooms[i].name);
            setItemDoubleValue(QzCellID(row, 1), rooms[i].area, 2);
            setItemEditType(QzCellID(row, 1), editable ? editText : editNone);
        }
    }
    void updateValueFromGrid(CDataExchange* dx) override {
        Rooms rooms;
        for (int row = 1; row < rows(); ++row) {
            Room room;
            room.name = itemText(QzCellID(row, 0));
            if (!itemText(QzCellID(row, 1)).IsEmpty()) {
                QzCellData data;
                data.cell = QzCellID(row, 1);
                data.mask = maskDoubleValue;
                if (!getItemData(&data)) dx->Fail();
                room.area = data.doubleValue;
            }
            rooms.push_back(room);
        }
        setVal(rooms);
    }
    using QzUiGridCtrl::setClickDownCell;
    void notifyOnSelections() { notifyOnSelection = true; }
    bool editable = true;
};

// A window that is the container of the grid and records what it hears.
class Host : public gridtest::Parent, public QzUiCompositeProperty {
public:
    Host() : QzUiCompositeProperty(0) {}
    void DoDataExchange(CDataExchange* dx) override { exchangeData(dx); }
    void childWasChanged(QzUiAbstractProperty*, unsigned code) override { changes.push_back(code); }
    std::vector<unsigned> changes;
};

class GridPropertyTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        mHost.CreateEx(0, L"STATIC", L"Räume", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
        mGrid = new RoomGrid(1200);
        ASSERT_TRUE(mGrid->Create(CRect(0, 0, 400, 300), &mHost, 1200, WS_CHILD | WS_VISIBLE));
        mHost.addProperty(mGrid);
        Rooms rooms;
        for (int i = 1; i <= 5; ++i) rooms.push_back(Room{CString(L"R") + CString(std::to_wstring(i)), 10.0 * i});
        mGrid->setVal(rooms);
        ASSERT_TRUE(mHost.UpdateData(FALSE));
        for (int col = 0; col < 2; ++col) mGrid->setColumnWidth(col, 80);
        for (int row = 0; row < mGrid->rows(); ++row) mGrid->setRowHeight(row, 20);
    }
    void TearDown() override {
        mHost.removeProperty(1200);
        mHost.DestroyWindow();
        kvwin::pumpMessages();
        kvwin::registrySetFolder(std::string());
        UiFixture::TearDown();
    }
    void click(const QzCellID& cell) {
        CRect rect;
        ASSERT_TRUE(mGrid->getCellRect(cell, &rect));
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        mGrid->SendMessage(WM_MOUSEMOVE, 0, at);
        mGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        mGrid->SendMessage(WM_LBUTTONUP, 0, at);
    }
    void edit(const QzCellID& cell, const wchar_t* text) {
        mGrid->setCurrentCell(cell);
        mGrid->beginInPlaceEdit(cell, 1);
        HWND editor = GetDlgItem(mGrid->GetSafeHwnd(), QzUiGridCtrl::kEditorId);
        ASSERT_NE(editor, nullptr);
        SetWindowTextW(editor, text);
        SendMessageW(editor, WM_CHAR, VK_RETURN, 0);
        kvwin::pumpMessages();
    }
    testkit::TempDir mRegistry{"zeva-gridprop-reg"};
    Host mHost;
    RoomGrid* mGrid = nullptr;
};


TEST_F(GridPropertyTest, TheContainerHearsEachKindOfChange) {
    mGrid->setCurrentCell(QzCellID(2, 1));
    mGrid->OnInsertRowBelow();
    EXPECT_EQ(mGrid->getVal().size(), 6u);

    mGrid->setClickDownCell(QzCellID(5, 0));
    mGrid->OnDeleteRow();
    ASSERT_EQ(mGrid->getVal().size(), 5u);
    EXPECT_EQ(mGrid->getVal()[4].name, CString(L"New row"));

    mGrid->setAllowSorting(true);
    click(QzCellID(0, 1));

    edit(QzCellID(1, 1), L"12,5");
    ASSERT_EQ(mHost.changes, (std::vector<unsigned>{1, 0x50002, 4, 0}));
    EXPECT_DOUBLE_EQ(mGrid->getVal()[0].area, 12.5);
}

TEST_F(GridPropertyTest, ARefusedValueIsNotReportedAndTheOldTextReturns) {
    edit(QzCellID(1, 1), L"zwölf");
    EXPECT_TRUE(mHost.changes.empty());
    EXPECT_EQ(mGrid->itemText(QzCellID(1, 1)), CString(L"10.00"));
    EXPECT_DOUBLE_EQ(mGrid->getVal()[0].area, 10.0);
}

TEST_F(GridPropertyTest, OnlyTheFirstClickIntoANewRowIsReported) {
    mGrid->editable = false;
    mHost.UpdateData(FALSE);
    click(QzCellID(2, 0));
    EXPECT_TRUE(mHost.changes.empty()); // not asked to report selections

    mGrid->notifyOnSelections();
    click(QzCellID(3, 0));
    click(QzCellID(3, 1));
    click(QzCellID(4, 1));
    EXPECT_EQ(mHost.changes, (std::vector<unsigned>{0, 0}));
}

TEST_F(GridPropertyTest, WithTheDataChangedFlagAnUneditedGridLeavesTheValue) {
    mGrid->setUseDataChangedFlag(true);
    mGrid->setIsModified(false);
    mGrid->setItemText(QzCellID(1, 0), L"changed behind its back");
    ASSERT_TRUE(mHost.UpdateData(TRUE));
    EXPECT_EQ(mGrid->getVal()[0].name, CString(L"R1"));
}

TEST(QzUiLeafPropertyTest, DisplayPropertyPointersAreNeverOwnedAndTextsRestore) {
    QzDbPropsData first, second;
    {
        uitest::PlainLeaf<QzDbPropsDataPtr> leaf(7);
        leaf.setVal(QzDbPropsDataPtr(&first));
        leaf.setVal(QzDbPropsDataPtr(&second));
        EXPECT_EQ(leaf.getVal().get(), &second);
        EXPECT_EQ(leaf.getOldVal().get(), &first);
    }
    // Both records outlive the leaf; deleting them here would fail twice otherwise.

    uitest::PlainLeaf<CString> text(8);
    text.setVal(L"alt");
    text.setVal(L"neu");
    text.restore();
    EXPECT_EQ(text.getVal(), CString(L"alt"));
}

} // namespace
