/// \file The walls and window pages of the dormer property sheet.
#include "ZevaRoofUi/JnUiDormerElementPages.h"

#include "DormerDialogSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "kvwin/windows.h"
#include "qelbase/QelRmCString.h"

namespace {

using zeva::roofui::dlg::failExchange;
using zeva::roofui::dlg::kEditBox;
using zeva::roofui::dlg::kEditNone;

// One labelled distance row per value; the header row stays empty.
template <class Grid>
void fillDistanceRows(Grid& grid, const std::initializer_list<std::pair<unsigned, double>>& rows,
                      bool editable) {
    (void)grid.setRowCount(1 + static_cast<int>(rows.size()), true);
    int row = 1;
    for (const auto& [label, value] : rows) {
        (void)grid.setItemText(QzCellID(row, 0), zeva::roofui::text(label));
        (void)grid.setItemEditType(QzCellID(row, 0), kEditNone);
        (void)grid.setItemDistValue(QzCellID(row, 1), value);
        (void)grid.setItemEditType(QzCellID(row, 1), editable ? kEditBox : kEditNone);
        ++row;
    }
}

} // namespace

// ---- walls ------------------------------------------------------------------------------------

JnUiDormerWallGrid::JnUiDormerWallGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerWallData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}
JnUiDormerWallGrid::~JnUiDormerWallGrid() = default;

void JnUiDormerWallGrid::updateGridFromValue() {
    const JnDbDormerWallData& w = getVal();
    fillDistanceRows(*this, {{1832u, w.wallElevation()}, {1833u, w.baseWidth()}}, mEditable);
}

void JnUiDormerWallGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!mEditable) return;
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.row > 2 || cell.col < 1) return;
    double value = 0.0;
    if (!QzUiUtils::stringToDist(itemText(QzCellID(cell.row, 1)), value)) failFormat(pDX);
    JnDbDormerWallData w(getVal());
    if (cell.row == 1) {
        const JnUiDormerPropertySheet* sheet = zeva::roofui::dlg::sheetOf(this);
        if (sheet != nullptr && value - sheet->wallElevationLimit() > 0.00001) {
            zeva::roofui::dlg::warn(pDX, zeva::roofui::text(4017));
            failExchange(pDX);
        }
        w.setWallElevation(value);
    } else {
        if (value < 0.0) {
            noNegativeMessage(pDX);
            failExchange(pDX);
        }
        w.setBaseWidth(value);
    }
    setVal(w);
}

JnUiDormerWallPage::JnUiDormerWallPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, pageId, 0, resizeLayoutId) {
    addProperty(new QzUiButton(kCreateWalls, false));
    addProperty(new QzUiButton(kFrontDifferent, false));
    addProperty(new JnUiDormerWallGrid(kSideWalls));
    addProperty(new JnUiDormerWallGrid(kFrontWall));
}
JnUiDormerWallPage::~JnUiDormerWallPage() = default;

void JnUiDormerWallPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer())
        sheet->childWasChanged(this, child != nullptr ? child->getId() : 0);
}

// ---- window -----------------------------------------------------------------------------------

JnUiDormerWindowGrid::JnUiDormerWindowGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerWindowAssemblyData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}
JnUiDormerWindowGrid::~JnUiDormerWindowGrid() = default;

void JnUiDormerWindowGrid::updateGridFromValue() {
    const JnDbDormerWindowAssemblyData& w = getVal();
    fillDistanceRows(*this, {{1834u, w.height()}, {1835u, w.length()}, {1836u, w.parapetHeight()}}, true);
}

void JnUiDormerWindowGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.row > 3 || cell.col < 1) return;
    double value = 0.0;
    if (!QzUiUtils::stringToDist(itemText(QzCellID(cell.row, 1)), value)) failFormat(pDX);
    if (value < 0.0) {
        noNegativeMessage(pDX);
        failExchange(pDX);
    }
    JnDbDormerWindowAssemblyData w(getVal());
    if (cell.row == 1) w.setHeight(value);
    if (cell.row == 2) w.setLength(value);
    if (cell.row == 3) w.setParapetHeight(value);
    setVal(w);
}

JnUiDormerWindowPage::JnUiDormerWindowPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, pageId, 0, resizeLayoutId) {
    addProperty(new QzUiButton(kCreateWindows, false));
    addProperty(new JnUiDormerWindowGrid(kGrid));
}
JnUiDormerWindowPage::~JnUiDormerWindowPage() = default;

void JnUiDormerWindowPage::updateControls() {
    auto* box = dynamic_cast<QzUiButton*>(getProperty(kCreateWindows));
    auto* grid = dynamic_cast<JnUiDormerWindowGrid*>(getProperty(kGrid));
    if (box != nullptr && grid != nullptr && grid->GetSafeHwnd())
        grid->EnableWindow(box->getVal() == 1 ? TRUE : FALSE);
}

void JnUiDormerWindowPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child != nullptr && child->getId() == kCreateWindows) updateControls();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer())
        sheet->childWasChanged(this, child != nullptr ? child->getId() : 0);
}
