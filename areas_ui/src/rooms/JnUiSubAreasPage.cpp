/// \file The sub-areas page of the room sheet and its grid: the main area and
/// the sub-areas with their recomputed areas, edits of name, sign, percentage
/// and height class, and the main area kept when its row is deleted.
#include "ZevaAreasUi/JnUiSubAreasPage.h"

#include <cwchar>

#include "../core/JnUiGridCells.h"
#include "JnUiAreaCellText.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "JnUiBoundControl.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"

namespace {

const wchar_t* const kBelow150 = L"<1.5 m";
const wchar_t* const kAbove150 = L">=1.5 m";
const unsigned kSubAreasGridId = 1114;

// Sub-areas defined by the user in the drawing appended to the grid's list:
// each takes away in full, carries the room's uniform fixed reduction on every
// edge and, from the button, the height class by its name (a roof zone below
// 1.5 m), from an inserted row always the upper one. True when one was defined.
bool defineSubAreas(JnUiSubAreasGrid& grid, JnUiAreaRoomPropSheet* sheet, bool fromInsertedRow) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    dialogs.workingSubAreas.RemoveAll();
    if (sheet == nullptr) return false;
    sheet->displayDialog(false);
    QzArray<JnDbAreaRoomData::SubAreaData>& list = grid.getVal().subAreas();
    dialogs.initSubAreaCounters(QzArray<JnDbAreaRoomData::SubAreaData>(list));
    bool considerBoundSpaces = true;
    if (auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*sheet, 1055))
        considerBoundSpaces = combo->getVal() == zeva::areas::baseUiText(10614);
    dialogs.defineSubAreas(list, considerBoundSpaces);
    const QzArray<JnDbAreaRoomData::SubAreaData>& added = dialogs.workingSubAreas;
    if (!added.IsEmpty()) {
        double reduction = sheet->fixedReductionData.value;
        double rounded = reduction;
        if (QzDbUtils::round(3.0, reduction, rounded) == Korv::eOk) reduction = rounded;
        reduction = JnUiAreaRoomPropSheet::shownToStoredLength(reduction);
        const CString roofZone = zeva::areas::text(5054);
        for (INT_PTR i = 0; i < added.GetSize(); ++i) {
            JnDbAreaRoomData::SubAreaData subArea = added[i];
            subArea.sign = '-';
            subArea.accountability = 100;
            subArea.heightLimit = !fromInsertedRow && subArea.name.Find(roofZone) == 0
                                      ? JnDbAreaRoomData::SubAreaData::kBelow150
                                      : JnDbAreaRoomData::SubAreaData::kAbove150;
            for (int r = 0; r < subArea.profile.numRings(); ++r)
                for (int v = 0; v < subArea.profile.ringAt(r)->numSegments(); ++v)
                    subArea.fixedReductionByEdgesArray.Add(reduction);
            list.Add(subArea);
        }
    }
    sheet->displayDialog(true);
    return !added.IsEmpty();
}

} // namespace

JnUiSubAreasGrid::JnUiSubAreasGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 7, 1, 1, CString(), true) {
    double length = 2, area = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &mRoundingType);
    mPrecision = area;
    const CString unit = zeva::areas::areaUnitText();
    const CString headers[7] = {zeva::areas::text(1850),       zeva::areas::text(1852), CString(L"+/-"),
                                zeva::areas::text(1854),       zeva::areas::text(1855), zeva::areas::text(1874) + unit,
                                zeva::areas::text(1887) + unit};
    for (int c = 0; c < 7; ++c) zeva::areas::setGridTextCell(*this, 0, c, headers[c], editNone);
    setEditable(true);
    setAllowAddRows(true);
    setAllowAddColumns(false);
}

JnUiSubAreasGrid::~JnUiSubAreasGrid() = default;

CString JnUiSubAreasGrid::areaText(double value) const {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (QelUnit::unitMode(db) == 1) {
        const double f = QelUnit::lengthFactor(db, 2, 0, 0);
        value *= f * f;
    } else {
        // Otherwise in the area unit of the drawing setup.
        QelDbVarsDwgSetup* setup = nullptr;
        if (db != nullptr && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk && setup != nullptr) {
            value = setup->convertArea(value);
            setup->close();
        }
    }
    return zeva::areas::areaCellText(mRoundingType, mPrecision, value);
}

void JnUiSubAreasGrid::valueToGrid() {
    JnDbAreaRoomData copy = getVal();
    setRowCount(static_cast<int>(copy.subAreas().GetSize()) + 1, false);
    JnDbAreaRoomManager::instance().calculateRoomData(copy);
    const QzArray<JnDbAreaRoomData::SubAreaData>& list = copy.subAreas();
    for (int i = 0; i < list.GetSize(); ++i) {
        const JnDbAreaRoomData::SubAreaData& e = list[i];
        const int row = i + 1;
        CString number, sign, percent;
        number.Format(L"%d", row);
        sign.Format(L"%c", static_cast<wchar_t>(e.sign));
        percent.Format(L"%d", static_cast<int>(e.accountability));
        const CString height = e.heightLimit == JnDbAreaRoomData::SubAreaData::kBelow150   ? CString(kBelow150)
                               : e.heightLimit == JnDbAreaRoomData::SubAreaData::kAbove150 ? CString(kAbove150)
                                                                                           : CString();
        zeva::areas::setGridTextCell(*this, row, 0, number, editNone);
        zeva::areas::setGridTextCell(*this, row, 1, e.name, editText);
        // The main area always adds.
        zeva::areas::setGridTextCell(*this, row, 2, sign, row == 1 ? editNone : editComboBox);
        zeva::areas::setGridTextCell(*this, row, 3, percent, editText);
        zeva::areas::setGridTextCell(*this, row, 4, height, editComboBox);
        zeva::areas::setGridTextCell(*this, row, 5, areaText(e.livingAreaValue), editNone);
        zeva::areas::setGridTextCell(*this, row, 6, areaText(e.areaValue), editNone);
    }
}

void JnUiSubAreasGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!gridToValue(pDX) && pDX != nullptr) pDX->Fail();
}

bool JnUiSubAreasGrid::gridToValue(CDataExchange* pDX) {
    QzArray<JnDbAreaRoomData::SubAreaData>& list = getVal().subAreas();
    const QzCellID cell = currentCell();
    const int index = cell.row - 1;
    // Header, number column and rows that stand for no entry (the placeholder row) store nothing.
    if (rows() <= 1 || cell.row < 1 || cell.col < 1 || index >= static_cast<int>(list.GetSize())) return true;
    CString text = itemText(cell);
    JnDbAreaRoomData::SubAreaData& e = list[index];
    switch (cell.col) {
    case 1: e.name = text; break;
    case 2:
        text.Trim();
        if (text == L"+" || text == L"-") {
            e.sign = static_cast<char>(text[0]);
        } else {
            invalidFormatMessage(pDX);
            e.sign = '+';
        }
        break;
    case 3: {
        // A percentage is a whole number: "abc" or "50%" was read as 0 and 50 without a word.
        text.Trim();
        wchar_t* end = nullptr;
        const long value = std::wcstol(text.GetString(), &end, 10);
        if (text.IsEmpty()) {
            invalidFormatMessage(pDX);
            return false;
        }
        if (end == nullptr || *end != L'\0') {
            invalidValueMessage(pDX, text);
            return false;
        }
        if (value < 0 || value > 100) {
            rangeMessage(pDX, CString(L"0"), CString(L"100"));
            return false;
        }
        e.accountability = static_cast<unsigned short>(value);
        if (index == 0) getVal().setAccountability(e.accountability);
        break;
    }
    case 4:
        e.heightLimit =
            text == kAbove150 ? JnDbAreaRoomData::SubAreaData::kAbove150 : JnDbAreaRoomData::SubAreaData::kBelow150;
        break;
    default: break;
    }
    return true;
}

bool JnUiSubAreasGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<JnDbAreaRoomData::SubAreaData>& list = getVal().subAreas();
    const int index = cell.row - 1;
    // The main area is never removed; it comes back at the next refill.
    if (index >= 1 && index < static_cast<int>(list.GetSize())) {
        list.RemoveAt(index);
        if (list.GetSize() == 1) {
            auto* page = dynamic_cast<JnUiSubAreasPage*>(getContainer());
            if (page == nullptr) return false;
            page->enableProperty(1112, false);
            page->selectedRow = index;
        }
    }
    (void)QzUiGridProperty::afterDeleteRowCol(cell);
    valueToGrid();
    return true;
}

bool JnUiSubAreasGrid::afterInsertRowCol(const QzCellID& cell) {
    QzUiCompositeProperty* page = getContainer();
    auto* sheet = page != nullptr ? dynamic_cast<JnUiAreaRoomPropSheet*>(page->getContainer()) : nullptr;
    const bool defined = defineSubAreas(*this, sheet, true);
    (void)QzUiGridProperty::afterInsertRowCol(cell);
    valueToGrid();
    return defined;
}

BEGIN_MESSAGE_MAP(JnUiSubAreasGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void JnUiSubAreasGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    (void)applySelectionRule();
}

bool JnUiSubAreasGrid::applySelectionRule() {
    const QzCellRange range = selectedCellRange();
    const QzArray<JnDbAreaRoomData::SubAreaData>& list = getVal().subAreas();
    bool offered = false;
    // Only a stored sub-area is dissected; the main area never is.
    if (range.minRow >= 1 && range.minRow - 1 < static_cast<int>(list.GetSize()))
        offered = range.minRow == range.maxRow && range.maxCol > range.minCol &&
                  list[range.minRow - 1].dissectProfile.numRings() > 0;
    auto* page = dynamic_cast<JnUiSubAreasPage*>(getContainer());
    if (page == nullptr) return offered;
    page->enableProperty(1112, offered);
    page->selectedRow = range.minRow;
    if (page->GetSafeHwnd() != nullptr) page->UpdateData(FALSE);
    return offered;
}

void JnUiSubAreasGrid::getComboBoxItems(CStringArray& items) const {
    const int col = currentCell().col;
    if (col == 2) {
        items.Add(L"-");
        items.Add(L"+");
    } else if (col == 4) {
        items.Add(kBelow150);
        items.Add(kAbove150);
    }
}

JnUiSubAreasPage::JnUiSubAreasPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new QzUiBitmapButton(1301, moduleName), kSingleObjectOnly);
    addProperty(new QzUiBitmapButton(1112, moduleName), kSingleObjectOnly);
    addProperty(new JnUiSubAreasGrid(kSubAreasGridId), kSingleObjectOnly);
    addProperty(new QzUiButton(1313, false), kSingleObjectOnly);
}

JnUiSubAreasPage::~JnUiSubAreasPage() = default;

bool JnUiSubAreasPage::initialize() {
    for (unsigned id : {1301u, 1112u, 1313u, kSubAreasGridId}) enableProperty(id, true);
    enableProperty(1112, false);
    selectedRow = -1;
    return true;
}

BOOL JnUiSubAreasPage::OnSetActive() {
    // A new room has no contour yet: only its skip-columns switch can be set.
    const int mode = JnUiAreasDialogManager::instance().editMode;
    if (mode == 0) enablePage(false);
    enableProperty(1313, mode == 0);
    if (GetSafeHwnd()) UpdateData(FALSE);
    return QzUiPropertyPage::OnSetActive();
}

BOOL JnUiSubAreasPage::OnKillActive() {
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(getProperty(kSubAreasGridId));
    if (grid != nullptr && grid->isEditControlCreated() && !grid->endInPlaceEdit(grid->currentCell(), 13)) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiSubAreasPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0u;
    auto* grid = dynamic_cast<JnUiSubAreasGrid*>(getProperty(kSubAreasGridId));
    if (id == 1301 && grid != nullptr) {
        // True when a sub-area was defined; the grid shows what was added either way.
        (void)defineSubAreas(*grid, dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer()), false);
    } else if (id == 1112) {
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer())) {
            sheet->displayDialog(false);
            JnUiAreasDialogManager::instance().showSubArea(selectedRow);
            sheet->displayDialog(true);
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer())) sheet->childWasChanged(child, code);
}

bool JnUiSubAreasPage::saveDialogSettings() {
    // The room-group section, where the column widths have always been kept.
    const CString section(L"Areas_RoomGroup\\Dialog");
    if (auto* grid = dynamic_cast<JnUiSubAreasGrid*>(getProperty(kSubAreasGridId))) {
        grid->saveColumnSizesToReg(kSubAreasGridId, section);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kSubAreasGridId, section);
    }
    return true;
}

bool JnUiSubAreasPage::restoreDialogSettings() {
    const CString section(L"Areas_RoomGroup\\Dialog");
    if (auto* grid = dynamic_cast<JnUiSubAreasGrid*>(getProperty(kSubAreasGridId))) {
        grid->restoreColumnSizesFromReg(kSubAreasGridId, section);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kSubAreasGridId, section);
    }
    return true;
}
