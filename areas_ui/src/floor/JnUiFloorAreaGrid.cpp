/// \file The current drawing's floor-area grid.
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"

#include <algorithm>
#include <vector>

#include "../core/JnUiGridCells.h"
#include "../rooms/JnUiAreaCellText.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaAreasUi/JnUiFloorPlanPage.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"

namespace {

std::vector<std::wstring> drawingStories() {
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(names, false);
    return names;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiFloorAreaGrid, QzUiGridCtrl)
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONUP()
ON_COMMAND_RANGE(10, 110, OnStoryCommand)
END_MESSAGE_MAP()

JnUiFloorAreaGrid::JnUiFloorAreaGrid(unsigned int id, int signColumn)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, signColumn != 0 ? 7 : 6, 1, 1, CString(), false),
      mSignColumn(signColumn) {
    JnUiAreasDialogManager::instance().getPrecisions(mLengthPrecision, mAreaPrecision, mVolumePrecision,
                                                     &mRoundingType);
    const bool din2016 = collectionType() == 2;
    zeva::areas::setGridTextCell(*this, 0, 0, zeva::areas::text(1850), editNone);
    zeva::areas::setGridTextCell(*this, 0, columnOf(kStory), zeva::areas::text(1858), editNone);
    zeva::areas::setGridTextCell(*this, 0, columnOf(kName), zeva::areas::text(1852), editNone);
    if (hasSignColumn()) zeva::areas::setGridTextCell(*this, 0, columnOf(kSign), L"+/-", editNone);
    zeva::areas::setGridTextCell(*this, 0, columnOf(kDescription), zeva::areas::text(1853), editNone);
    zeva::areas::setGridTextCell(*this, 0, columnOf(kArea),
                                 zeva::areas::text(1860) + L" " + zeva::areas::areaUnitText(), editNone);
    zeva::areas::setGridTextCell(*this, 0, columnOf(kCategory), zeva::areas::text(din2016 ? 1873 : 1872), editNone);
    setEditable(true);
    // In the list mode a new row is how the user asks for more floor plans.
    setAllowAddRows(true);
    setAllowAddColumns(false);
    // The grid's own code only builds the row menu; the story items are added here before it is shown.
    disableTrack();
}

JnUiFloorAreaGrid::~JnUiFloorAreaGrid() = default;

int JnUiFloorAreaGrid::columnOf(Field field) const {
    const int s = hasSignColumn() ? 1 : 0;
    switch (field) {
    case kStory: return 1;
    case kName: return 2;
    case kSign: return s != 0 ? 3 : -1;
    case kDescription: return 3 + s;
    case kArea: return 4 + s;
    case kCategory: return 5 + s;
    }
    return -1;
}

int JnUiFloorAreaGrid::collectionType() const {
    if (JnUiFloorAreasPropertySheet* sheet = JnUiFloorAreasPropertySheet::sheetOf(this)) return sheet->collectionType();
    return static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
}

bool JnUiFloorAreaGrid::computedMode() const {
    JnUiFloorPlanPage* page = JnUiFloorPlanPage::pageOf(this);
    if (page == nullptr) return false;
    auto* radio = dynamic_cast<QzUiButton*>(page->getProperty(getId() == 1308 ? 1074 : 1072));
    return radio != nullptr && radio->getVal() != 0;
}

CString JnUiFloorAreaGrid::areaText(double area) const {
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (QelUnit::areaScalingMode(db) == 1) {
        const double f = QelUnit::lengthFactor(db, 2, 0, 0);
        area *= f * f;
    }
    double decimals = mAreaPrecision;
    if (mRoundingType > 0)
        JnUiAreasDialogManager::instance().roundArea(mRoundingType, mAreaPrecision, area, area, &decimals);
    CString text;
    if (QzDbUtils::shownText(static_cast<int>(decimals), area, text, false) != Korv::eOk) text.Empty();
    return text;
}

void JnUiFloorAreaGrid::updateGridFromValue() {
    QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    setRowCount(static_cast<int>(list.GetSize()) + 1, false);
    setMultiSelect();
    for (INT_PTR i = mRowStories.GetSize(); i < list.GetSize(); ++i) mRowStories.Add(list[i].story);
    const bool computed = computedMode();
    const std::vector<std::wstring> stories = drawingStories();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        JnDbFloorPlanAreaDwgData& e = list[i];
        const int row = static_cast<int>(i) + 1;
        CString number;
        number.Format(L"%d", row);
        zeva::areas::setGridTextCell(*this, row, 0, number, editNone);
        e.story.Trim();
        if (e.story.IsEmpty()) {
            // An outline picked on an upper storey belongs to that storey's rooms.
            const JnDbAreaStoryManager& manager = JnDbAreaStoryManager::instance();
            const std::wstring own = manager.storyOfRoomsAt(JnDbAreaStoryManager::baseElevationOf(e.objectId));
            if (!own.empty()) e.story = own.c_str();
            else if (!stories.empty()) e.story = stories.front().c_str();
        }
        zeva::areas::setGridTextCell(*this, row, columnOf(kStory), computed ? CString() : e.story,
                                     computed ? editNone : editComboBox);
        zeva::areas::setGridTextCell(*this, row, columnOf(kName), e.name, editText);
        if (hasSignColumn())
            zeva::areas::setGridTextCell(*this, row, columnOf(kSign),
                                         CString(std::wstring(1, e.sign == '-' ? L'-' : L'+').c_str()), editComboBox);
        zeva::areas::setGridTextCell(*this, row, columnOf(kDescription), e.remark, editText);
        zeva::areas::setGridTextCell(*this, row, columnOf(kArea), areaText(e.area), editNone);
        zeva::areas::setGridTextCell(*this, row, columnOf(kCategory), CString(std::wstring(1, e.areaClass).c_str()),
                                     editComboBox);
    }
    setVal(list);
}

bool JnUiFloorAreaGrid::storeCell(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    const INT_PTR index = cell.row - 1;
    // The blank row the grid shows for an insertion stands for no record.
    if (rows() <= 1 || cell.row < 1 || cell.col < 1 || index >= list.GetSize()) return true;
    JnDbFloorPlanAreaDwgData& e = list[index];
    const CString text = itemText(cell);
    if (cell.col == columnOf(kStory)) {
        e.story = text;
        if (JnDbAreaStoryManager::instance().getUseVmrStory() && !computedMode()) {
            const std::vector<std::wstring> stories = drawingStories();
            bool known = false;
            for (const std::wstring& s : stories) known = known || text == s.c_str();
            if (!known) e.story = stories.empty() ? CString() : CString(stories.front().c_str());
        }
    } else if (cell.col == columnOf(kName)) {
        e.name = text;
    } else if (cell.col == columnOf(kSign)) {
        if (text.IsEmpty() || (text[0] != L'+' && text[0] != L'-')) {
            invalidValueMessage(pDX, text); // refused, and said: the cell kept its sign without a word
            return false;
        }
        e.sign = static_cast<char>(text[0]);
    } else if (cell.col == columnOf(kDescription)) {
        e.remark = text;
    } else if (cell.col == columnOf(kCategory)) {
        const wchar_t c = text.IsEmpty() ? L'\0' : text[0];
        const bool valid = collectionType() == 2 ? (c == L'R' || c == L'S') : (c == L'a' || c == L'b' || c == L'c');
        if (!valid) {
            invalidValueMessage(pDX, text);
            return false;
        }
        e.areaClass = c;
    } else {
        // The area is shown converted and rounded: it is never read back.
        return true;
    }
    setVal(list);
    return true;
}

void JnUiFloorAreaGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!storeCell(pDX) && pDX != nullptr) pDX->Fail();
}

bool JnUiFloorAreaGrid::afterInsertRowCol(const QzCellID& cell) {
    auto* sheet = JnUiFloorAreasPropertySheet::sheetOf(this);
    if (sheet == nullptr) return false;
    sheet->displayDialog(false);
    // The gross floor area picks outer contours, the construction floor area
    // building parts and outlines; the pick appends to the listed plans, whose
    // names the new ones number on from.
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    const INT_PTR listed = list.GetSize();
    manager.initNameCounters(list);
    if (getId() == 1098) manager.selectGrossFloorContours(list);
    else if (getId() == 1308) manager.selectFloorAreaObjects(list, false);
    if (list.GetSize() > listed) setVal(list);
    sheet->displayDialog(true);
    return QzUiGridProperty::afterInsertRowCol(cell);
}

bool JnUiFloorAreaGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    const INT_PTR index = cell.row - 1;
    if (index >= 0 && index < list.GetSize()) {
        list.RemoveAt(index);
        setVal(list);
    }
    if (index >= 0 && index < mRowStories.GetSize()) mRowStories.RemoveAt(index);
    if (list.IsEmpty()) {
        JnUiFloorPlanPage* page = JnUiFloorPlanPage::pageOf(this);
        if (page == nullptr) return false;
        page->enableShowButton(false, cell.row - 1);
    }
    return QzUiGridProperty::afterDeleteRowCol(cell);
}

void JnUiFloorAreaGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    const QzCellRange range = selectedCellRange();
    // Only a plan written into the floor area has an object to show.
    const INT_PTR index = range.minRow - 1;
    const QzArray<JnDbFloorPlanAreaDwgData>& list = getVal();
    const bool stored = range.maxRow >= range.minRow && index >= 0 && index < list.GetSize() && list[index].isSummed;
    if (JnUiFloorPlanPage* page = JnUiFloorPlanPage::pageOf(this))
        page->gridSelectionChanged(range.minRow, range.maxRow, range.minCol, range.maxCol, stored);
}

void JnUiFloorAreaGrid::getComboBoxItems(CStringArray& items) const {
    if (JnUiFloorAreasPropertySheet::sheetOf(this) == nullptr) return;
    const QzCellID cell = currentCell();
    if (cell.col == columnOf(kStory)) {
        const std::vector<std::wstring> stories = drawingStories();
        // A row past the remembered stories (a blank inserted row) has no story of its own.
        const INT_PTR index = cell.row - 1;
        if (index >= 0 && index < mRowStories.GetSize() && !mRowStories[index].IsEmpty()) {
            bool known = false;
            for (const std::wstring& s : stories) known = known || mRowStories[index] == s.c_str();
            if (!known) items.Add(mRowStories[index]);
        }
        for (const std::wstring& s : stories) items.Add(CString(s.c_str()));
    } else if (cell.col == columnOf(kSign)) {
        items.Add(L"-");
        items.Add(L"+");
    } else if (cell.col == columnOf(kCategory)) {
        if (collectionType() == 2) {
            items.Add(L"R");
            items.Add(L"S");
        } else {
            items.Add(L"a");
            items.Add(L"b");
            items.Add(L"c");
        }
    }
}

void JnUiFloorAreaGrid::OnContextMenu(CWnd*, CPoint point) {
    const QzCellRange range = selectedCellRange();
    const QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    CMenu* menu = buildContextMenu();
    // Without row commands (the computed mode) the story items still need a menu.
    if (menu == nullptr) {
        menu = new CMenu;
        menu->CreatePopupMenu();
        replaceContextMenu(menu);
    }
    // Rebuilt for every menu, so that a single-row menu never offers the stories of an earlier one.
    mMenuStories.RemoveAll();
    if (range.minRow >= 1 && range.minRow < range.maxRow) {
        for (int row = range.minRow; row <= range.maxRow; ++row) {
            // A blank inserted row stands for no record.
            if (row - 1 >= list.GetSize()) break;
            const CString& story = list[row - 1].story;
            bool listed = false;
            for (INT_PTR k = 0; k < mMenuStories.GetSize() && !listed; ++k) listed = mMenuStories[k] == story;
            if (!listed) mMenuStories.Add(story);
        }
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (INT_PTR k = 0; k + 1 < mMenuStories.GetSize(); ++k)
                if (mMenuStories[k].Compare(mMenuStories[k + 1]) > 0) {
                    const CString first = mMenuStories[k];
                    mMenuStories[k] = mMenuStories[k + 1];
                    mMenuStories[k + 1] = first;
                    swapped = true;
                }
        }
    }
    if (mMenuStories.GetSize() > 1) {
        menu->AppendMenu(MF_SEPARATOR);
        const CString caption = zeva::areas::text(1886);
        for (INT_PTR k = 0; k < mMenuStories.GetSize() && k <= 100; ++k)
            menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(10 + k), caption + mMenuStories[k]);
    }
    if (menu->GetMenuItemCount() > 0) menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void JnUiFloorAreaGrid::OnStoryCommand(UINT id) {
    const INT_PTR index = static_cast<INT_PTR>(id) - 10;
    if (index < 0 || index >= mMenuStories.GetSize()) return;
    const CString story = mMenuStories[index];
    const QzCellRange range = selectedCellRange();
    QzArray<JnDbFloorPlanAreaDwgData> list = getVal();
    for (int row = std::max(range.minRow, 1); row <= range.maxRow && row - 1 < list.GetSize(); ++row)
        list[row - 1].story = story;
    setVal(list);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}
