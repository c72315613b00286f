/// \file The room-group sheet: its main page, the members page and the style
/// page, and the mapping of the group record onto their controls and back.
#include "ZevaAreasUi/JnUiRoomGroupPropSheet.h"

#include <memory>

#include "../core/JnUiGridCells.h"
#include "../rooms/JnUiAreaCellText.h"
#include "../rooms/JnUiBoundControl.h"
#include "../styles/JnUiStampRows.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomGroupStyleManager.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbDatabase.h"
#include "mfcx/controls.h"

namespace {

enum : unsigned {
    kIdGroupNumber = 1181,
    kIdGroupDescription = 1106,
    kIdGlobalSwitch = 1070,
    kIdGlobalPercent = 1197,
    kIdOwnStories = 1358,
    kIdHostStories = 1359,
    kIdGroupAttributes = 1115,
    kIdMembers = 1113,
    kIdPickMembers = 1075,
    kIdMembersFromFile = 1084,
    kIdShowMember = 1091,
    kIdGroupStyle = 1182,
    kIdMainPage = 1028,
    kIdDisplayPage = 1035
};

void passOn(QzUiCompositeProperty& page, QzUiAbstractProperty* child, unsigned int code) {
    if (auto* sheet = dynamic_cast<JnUiRoomGroupPropSheet*>(page.getContainer())) sheet->childWasChanged(child, code);
}

} // namespace

// ---- main page -------------------------------------------------------------------

JnUiRoomGroupMainPage::JnUiRoomGroupMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId),
      storyControlId(JnDbAreaStoryManager::instance().getUseVmrStory() ? kIdHostStories : kIdOwnStories) {
    addProperty(new QzUiStringEdit(kIdGroupNumber));
    addProperty(new QzUiStringEdit(kIdGroupDescription));
    addProperty(new QzUiButton(kIdGlobalSwitch, false));
    auto* percent = new QzUiDistPrecEdit(kIdGlobalPercent);
    percent->setRangeLimits(0.0, 100.0);
    percent->setIntervalType(QzUiMessenger::kClosed);
    percent->setPrecision(3);
    addProperty(percent);
    addProperty(new QzUiComboBox(storyControlId));
    addProperty(new JnUiRGFreeAtribGrid(kIdGroupAttributes));
}

JnUiRoomGroupMainPage::~JnUiRoomGroupMainPage() = default;

bool JnUiRoomGroupMainPage::initialize() {
    if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId); story && story->GetSafeHwnd()) {
        std::vector<std::wstring> stories;
        // The answer tells host stories from the stories file's, no failure: the names are the answer.
        (void)JnDbAreaStoryManager::instance().getStories(stories, false);
        const unsigned hidden = storyControlId == kIdHostStories ? kIdOwnStories : kIdHostStories;
        if (CWnd* other = GetDlgItem(static_cast<int>(hidden))) other->ShowWindow(SW_HIDE);
        for (const std::wstring& name : stories) story->AddString(name.c_str());
        CString trimmed = level;
        trimmed.Trim();
        int found = trimmed.IsEmpty() ? -1 : story->FindStringExact(-1, trimmed.GetString());
        if (found < 0 && !trimmed.IsEmpty()) found = story->AddString(trimmed.GetString());
        JnUiAreasDialogManager::instance().setCurrentLevel(level);
        story->setVal(found);
        story->SetCurSel(found);
        if (found < 0) story->SetWindowText(trimmed.GetString());
        QzUiUtils::setComboBoxDropDownSize(*story, 7);
    }
    if (auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobalSwitch))
        enableProperty(kIdGlobalPercent, global->getVal() == 1);
    return true;
}

void JnUiRoomGroupMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0u;
    auto applyNumberRule = [this] {
        if (auto* number = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdGroupNumber))
            if (!containsDigit(number->getVal())) number->setVal(number->getVal() + L"1");
    };
    if (id == kIdGlobalSwitch) {
        if (auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobalSwitch))
            enableProperty(kIdGlobalPercent, global->getVal() == 1);
    } else if (id == kIdGroupAttributes) {
        if (auto* grid = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*this, kIdGroupAttributes)) {
            const QzCellID cell = grid->currentCell();
            const int index = cell.row - 1;
            const QzArray<JnDbAreaRoomData::FreeAttr>& list = grid->getVal();
            // Attributes that come from the style make the style's data change.
            if (cell.row >= 0 && cell.col >= 0 && index >= 0 && index < static_cast<int>(list.GetSize()) &&
                (list[index].kind == JnDbAreaRoomData::FreeAttr::kStyleValue ||
                 list[index].kind == JnDbAreaRoomData::FreeAttr::kStyleAttribute) &&
                getContainer() != nullptr)
                getContainer()->setModified(true);
        }
    } else if (id == storyControlId) {
        if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId);
            story && story->GetSafeHwnd()) {
            CString text;
            (void)zeva::areas::takeStoryText(*story, text);
            JnUiAreasDialogManager::instance().setCurrentLevel(text);
        }
        applyNumberRule();
    } else if (id == kIdGroupNumber) {
        applyNumberRule();
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    passOn(*this, child, code);
}

bool JnUiRoomGroupMainPage::saveDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*this, kIdGroupAttributes)) {
        grid->saveColumnSizesToReg(kIdGroupAttributes, L"Areas_RoomGroup\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kIdGroupAttributes, L"Areas_RoomGroup\\Dialog");
    }
    return true;
}

bool JnUiRoomGroupMainPage::restoreDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*this, kIdGroupAttributes)) {
        grid->restoreColumnSizesFromReg(kIdGroupAttributes, L"Areas_RoomGroup\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kIdGroupAttributes, L"Areas_RoomGroup\\Dialog");
    }
    return true;
}

// ---- members page ------------------------------------------------------------------

namespace {

// The living area of a member as shown: in unit mode 1 of the member's drawing
// (the current one for an empty path, else the file read for this and let go)
// the stored square drawing units become square shown units. False when the
// member's drawing cannot be read.
bool shownLivingArea(const JnDbAreaRoomGroupData::SubRoom& member, double& value) {
    value = member.area;
    std::unique_ptr<KvDbDatabase> side;
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!member.xrefName.IsEmpty()) {
        side = std::make_unique<KvDbDatabase>(false, true);
        if (side->readDwgFile(member.xrefName.GetString()) != Korv::eOk) return false;
        db = side.get();
    }
    if (QelUnit::unitMode(db) == 1) {
        const double f = QelUnit::lengthFactor(db, 2, 0, 0);
        value *= f * f;
    }
    return true;
}

// A member that could not be found: its texts white on red.
void setNotFoundCell(QzUiGridCtrl& grid, int row, int col, const CString& text) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat | QzUiGridCtrl::maskEditType |
                QzUiGridCtrl::maskBkColour | QzUiGridCtrl::maskFgColour;
    cell.item.text = text;
    cell.item.format = 0;
    cell.item.editType = QzUiGridCtrl::editNone;
    cell.item.bkColour = RGB(150, 0, 0);
    cell.item.fgColour = RGB(255, 255, 255);
    grid.fillItemData(&cell);
}

} // namespace

JnUiSubRoomGrid::JnUiSubRoomGrid(unsigned int id) : QzUiGridProperty(L"ZevaAreasUi", id, 1, 6, 1, 1, CString(), true) {
    double length = 2, area = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &mRoundingType);
    mPrecision = area;
    const CString headers[6] = {zeva::areas::text(1850), zeva::areas::text(1813),
                                zeva::areas::text(1851), zeva::areas::text(1856) + L" " + zeva::areas::areaUnitText(),
                                zeva::areas::text(1858), zeva::areas::text(1857)};
    for (int c = 0; c < 6; ++c) zeva::areas::setGridTextCell(*this, 0, c, headers[c]);
    setEditable(true);
    setAllowAddRows(true);
    setAllowAddColumns(false);
}

JnUiSubRoomGrid::~JnUiSubRoomGrid() = default;

BEGIN_MESSAGE_MAP(JnUiSubRoomGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void JnUiSubRoomGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    (void)applySelectionRule();
}

bool JnUiSubRoomGrid::applySelectionRule() {
    auto* page = dynamic_cast<JnUiSubRoomPage*>(getContainer());
    const QzCellRange range = selectedCellRange();
    bool offered = false;
    if (range.minRow >= 1 && range.minRow - 1 < static_cast<int>(getVal().GetSize())) {
        const JnDbAreaRoomGroupData::SubRoom& m = getVal()[range.minRow - 1];
        offered = range.minRow == range.maxRow && range.maxCol > range.minCol && m.xrefName.IsEmpty() && m.isAreaRoom;
    }
    if (page == nullptr) return offered;
    if (auto* show = dynamic_cast<CWnd*>(page->getProperty(kIdShowMember)); show != nullptr && show->GetSafeHwnd())
        show->EnableWindow(offered ? TRUE : FALSE);
    page->selectedRow = range.minRow;
    if (page->GetSafeHwnd() != nullptr) page->UpdateData(FALSE);
    return offered;
}

bool JnUiSubRoomGrid::afterInsertRowCol(const QzCellID& cell) {
    QzUiCompositeProperty* page = getContainer();
    auto* sheet = page != nullptr ? dynamic_cast<QzUiPropertySheet*>(page->getContainer()) : nullptr;
    if (sheet == nullptr) return false;
    sheet->displayDialog(false);
    QzArray<JnDbAreaRoomGroupData::SubRoom> members = getVal();
    JnUiAreasDialogManager::instance().selectSubRooms(members, nullptr);
    setVal(members);
    (void)QzUiGridProperty::afterInsertRowCol(cell);
    updateGridFromValue();
    sheet->displayDialog(true);
    return getVal().GetSize() > 0;
}

void JnUiSubRoomGrid::updateGridFromValue() {
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = getVal();
    setRowCount(static_cast<int>(members.GetSize()) + 1, false);
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& m = members[i];
        const int row = static_cast<int>(i) + 1;
        CString number;
        number.Format(L"%d", row);
        zeva::areas::setGridTextCell(*this, row, 0, number);
        zeva::areas::setGridTextCell(*this, row, 1, m.number);
        double living = 0.0;
        // A drawing unreadable now counts as not found as well; the member stays.
        if (m.xrefMissing || !shownLivingArea(m, living)) {
            setNotFoundCell(*this, row, 2, zeva::areas::text(5059));
            setNotFoundCell(*this, row, 3, L"?");
            setNotFoundCell(*this, row, 4, L"?");
            setNotFoundCell(*this, row, 5, m.xrefName);
            continue;
        }
        zeva::areas::setGridTextCell(*this, row, 2, m.description);
        zeva::areas::setGridTextCell(*this, row, 3, zeva::areas::areaCellText(mRoundingType, mPrecision, living));
        zeva::areas::setGridTextCell(*this, row, 4, m.level);
        zeva::areas::setGridTextCell(*this, row, 5, m.xrefName);
    }
}

bool JnUiSubRoomGrid::afterDeleteRowCol(const QzCellID& cell) {
    // Rows that stand for no member are left alone.
    const int index = cell.row - 1;
    if (index >= 0 && index < static_cast<int>(getVal().GetSize())) {
        getVal().RemoveAt(index);
        JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
        dialogs.groupRoomsChanged = 1;
        dialogs.setRoomAdded(true);
    }
    auto* page = dynamic_cast<JnUiSubRoomPage*>(getContainer());
    if (page == nullptr) {
        updateGridFromValue();
        return false;
    }
    if (auto* show = dynamic_cast<CWnd*>(page->getProperty(kIdShowMember)); show != nullptr && show->GetSafeHwnd())
        show->EnableWindow(FALSE);
    page->selectedRow = index;
    (void)QzUiGridProperty::afterDeleteRowCol(cell);
    updateGridFromValue();
    return true;
}

JnUiSubRoomPage::JnUiSubRoomPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId) {
    addProperty(new QzUiBitmapButton(kIdPickMembers, moduleName));
    addProperty(new QzUiButton(kIdMembersFromFile, false));
    addProperty(new QzUiBitmapButton(kIdShowMember, moduleName));
    addProperty(new JnUiSubRoomGrid(kIdMembers));
}

bool JnUiSubRoomPage::initialize() {
    if (auto* show = dynamic_cast<CWnd*>(getProperty(kIdShowMember)); show != nullptr && show->GetSafeHwnd())
        show->EnableWindow(FALSE);
    selectedRow = -1;
    return true;
}

BOOL JnUiSubRoomPage::OnSetActive() {
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    return QzUiPropertyPage::OnSetActive();
}

// The member list's layout is kept in the room section: settings stored by
// earlier versions are found there.
bool JnUiSubRoomPage::saveDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiSubRoomGrid>(*this, kIdMembers)) {
        grid->saveColumnSizesToReg(kIdMembers, L"Areas_Room\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kIdMembers, L"Areas_Room\\Dialog");
    }
    return true;
}

bool JnUiSubRoomPage::restoreDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiSubRoomGrid>(*this, kIdMembers)) {
        grid->restoreColumnSizesFromReg(kIdMembers, L"Areas_Room\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kIdMembers, L"Areas_Room\\Dialog");
    }
    return true;
}

JnUiSubRoomPage::~JnUiSubRoomPage() = default;

void JnUiSubRoomPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* grid = zeva::areas::boundControl<JnUiSubRoomGrid>(*this, kIdMembers);
    const unsigned id = child != nullptr ? child->getId() : 0u;
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    if (grid != nullptr && id == kIdPickMembers) {
        if (auto* sheet = dynamic_cast<JnUiRoomGroupPropSheet*>(getContainer())) {
            sheet->displayDialog(false);
            QzArray<JnDbAreaRoomGroupData::SubRoom> members = grid->getVal();
            const double reduction = sheet->globalReductionPercent();
            dialogs.selectSubRooms(members, &reduction);
            grid->setVal(members);
            sheet->displayDialog(true);
        }
    } else if (grid != nullptr && id == kIdMembersFromFile) {
        CString path;
        const bool chosen = zeva::areas::askDrawingFile(this, path);
        auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
        if (chosen && sheet != nullptr) {
            sheet->displayDialog(false);
            QzArray<JnDbAreaRoomGroupData::SubRoom> members = grid->getVal();
            dialogs.selectSubRoomsFromDrawing(path, members, -1.0);
            grid->setVal(members);
            sheet->displayDialog(true);
        }
    } else if (grid != nullptr && id == kIdShowMember) {
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer())) {
            sheet->displayDialog(false);
            // The row belongs to the sheet's list, not to the stored group.
            dialogs.showSubRoom(selectedRow, grid->getVal());
            sheet->displayDialog(true);
        }
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    passOn(*this, child, code);
}

// ---- style page --------------------------------------------------------------------

JnUiRoomGroupDispProps::JnUiRoomGroupDispProps(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : JnUiAreaRoomDispProps(moduleName, templateId, resizeLayoutId, ZevaDictAreaRoomGroupStyle::desc()) {}

JnUiRoomGroupDispProps::~JnUiRoomGroupDispProps() = default;

bool JnUiRoomGroupDispProps::saveDialogSettings() {
    zeva::areas::storeGridSettings(*this, L"Areas_RoomGroup\\Dialog", true);
    return true;
}

bool JnUiRoomGroupDispProps::restoreDialogSettings() {
    zeva::areas::storeGridSettings(*this, L"Areas_RoomGroup\\Dialog", false);
    return true;
}

bool JnUiRoomGroupDispProps::getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) {
    rows.RemoveAll();
    zeva::areas::addStampHeadRows(rows);
    zeva::areas::addStampAttributeRows(rows);
    for (unsigned id : {1829u, 1893u, 1890u}) zeva::areas::addStampRow(rows, zeva::areas::text(id));
    return true;
}

CString JnUiRoomGroupDispProps::saveStyle() {
    CString name, description;
    zeva::areas::styleNameAndDescription(catalogGroup(), styleChanging, name, description);
    JnDbAreaRoomGroupStyleData style;
    style.name = name;
    style.description = description;
    auto* sheet = dynamic_cast<JnUiRoomGroupPropSheet*>(getContainer());
    if (sheet == nullptr) return name;
    // The attributes grid is on the sheet's main page.
    if (auto* attributes = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*sheet, kIdGroupAttributes))
        zeva::areas::appendStyleAttributes(attributes->getVal(), style.freeAttributes);
    JnDbAreaRoomGroupManager& groups = JnDbAreaRoomGroupManager::instance();
    ZevaDbRoomGroup* group = groups.currentRoomGroup();
    const bool existing = JnUiAreasDialogManager::instance().editMode == 1 && group != nullptr;
    // The edited group stays open while its style is written; it is writable meanwhile.
    if (existing) (void)group->upgradeOpen();
    (void)JnUiRoomGroupStyleManager::instance().setStyleData(style);
    if (existing) {
        (void)group->downgradeOpen();
        groups.setCurrentRoomGroup(group);
    }
    return name;
}

void JnUiRoomGroupDispProps::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    JnUiAreaRoomDispProps::childWasChanged(child, code);
    auto* sheet = dynamic_cast<JnUiRoomGroupPropSheet*>(getContainer());
    if (child == nullptr || child->getId() != kCatalogGroup || sheet == nullptr) return;
    if (code == QzUiCatalogGroup::kSelectionChanged) {
        styleChanging = true;
        QzUiCatalogGroup* group = catalogGroup();
        // False when the change is declined (the chooser goes back to the style before) or the grid cannot show the
        // style; the page shows what it holds either way.
        (void)changeStyle(group != nullptr ? group->getSelectedName() : CString());
        // The chosen style's attributes replace the old style's in the sheet at once.
        JnDbAreaRoomGroupData record;
        (void)sheet->getGroupData(record); // a control the sheet lacks leaves the record's value
        QzArray<JnDbAreaRoomGroupData::FreeAttr> styleAttributes;
        (void)JnDbAreaRoomGroupManager::instance().mergeStyleFreeAttributes(record, styleAttributes);
        (void)sheet->setGroupData(record);
    } else if (code == QzUiCatalogGroup::kSavedAs) {
        sheet->setModified(false);
    } else if (code == QzUiCatalogGroup::kImportExport) {
        zeva::areas::renumberImportedStyleAttributes<ZevaDbAreaRoomGroupStyle>(ZevaDictAreaRoomGroupStyle::desc(),
                                                                               false);
    }
    UpdateData(FALSE);
    sheet->childWasChanged(this, code);
    styleChanging = false;
}

// ---- the sheet ---------------------------------------------------------------------

JnUiRoomGroupPropSheet::JnUiRoomGroupPropSheet(CWnd* parent, UINT selectPage, UINT bindingId)
    : QzUiPropertySheet(parent, selectPage, bindingId, 3, CString(), 12051) {
    const CString module(L"ZevaAreasUi");
    addPage(new JnUiRoomGroupMainPage(module, kIdMainPage, 1524));
    addPage(new JnUiSubRoomPage(module, 1033, 1526));
    addPage(new JnUiRoomGroupDispProps(module, kIdDisplayPage, 1523));
}

JnUiRoomGroupPropSheet::~JnUiRoomGroupPropSheet() = default;

void JnUiRoomGroupPropSheet::addPage(QzUiPropertyPage* page) {
    if (addProperty(page)) AddPage(page);
}

JnUiRoomGroupMainPage* JnUiRoomGroupPropSheet::mainPage() const {
    return zeva::areas::boundControl<JnUiRoomGroupMainPage>(*this, kIdMainPage);
}

bool JnUiRoomGroupPropSheet::setGroupData(JnDbAreaRoomGroupData& data) {
    bool complete = true;
    if (auto* style = zeva::areas::boundControl<QzUiLeafProperty<CString>>(*this, kIdGroupStyle)) {
        CString name;
        if (data.styleId().isValid() && !data.styleId().isNull() &&
            QzUiStyleManager::instance().getStyleName(ZevaDictAreaRoomGroupStyle::desc(), data.styleId(), name,
                                                      nullptr))
            style->setVal(name);
    } else {
        complete = false;
    }
    auto text = [&](unsigned id, const CString& value) {
        if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, id)) c->setVal(value);
        else complete = false;
    };
    text(kIdGroupNumber, data.roomGroupNo());
    text(kIdGroupDescription, data.description());
    if (auto* c = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobalSwitch))
        c->setVal(data.isGlobalReduction() ? 1 : 0);
    else complete = false;
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, kIdGlobalPercent)) c->setVal(data.globalReduction());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*this, kIdGroupAttributes))
        c->setVal(data.freeAttributes());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<JnUiSubRoomGrid>(*this, kIdMembers)) c->setVal(data.subRooms());
    else complete = false;
    if (JnUiRoomGroupMainPage* page = mainPage()) page->level = data.level();
    else complete = false;
    if (auto* display = zeva::areas::boundControl<JnUiRoomGroupDispProps>(*this, kIdDisplayPage))
        display->setLayerData(data);
    return complete;
}

bool JnUiRoomGroupPropSheet::getGroupData(JnDbAreaRoomGroupData& data) {
    bool complete = true;
    if (auto* style = zeva::areas::boundControl<QzUiLeafProperty<CString>>(*this, kIdGroupStyle)) {
        KvDbObjectId id;
        if (QzUiStyleManager::instance().getStyleId(ZevaDictAreaRoomGroupStyle::desc(), style->getVal(), id, nullptr) &&
            id.isValid() && !id.isNull())
            data.setStyleId(id);
    } else {
        complete = false;
    }
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdGroupNumber)) data.setRoomGroupNo(c->getVal());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdGroupDescription))
        data.setDescription(c->getVal());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobalSwitch))
        data.setIsGlobalReduction(c->getVal() == 1);
    else complete = false;
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, kIdGlobalPercent))
        data.setGlobalReduction(c->getVal());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<JnUiRGFreeAtribGrid>(*this, kIdGroupAttributes))
        data.setFreeAttributes(c->getVal());
    else complete = false;
    if (auto* c = zeva::areas::boundControl<JnUiSubRoomGrid>(*this, kIdMembers)) data.setSubRooms(c->getVal());
    else complete = false;
    if (auto* display = zeva::areas::boundControl<JnUiRoomGroupDispProps>(*this, kIdDisplayPage))
        display->getLayerData(data);
    const JnUiRoomGroupMainPage* page = mainPage();
    if (getProperty(page != nullptr ? page->storyControlId : kIdOwnStories) != nullptr)
        data.setLevel(JnUiAreasDialogManager::instance().currentLevel());
    return complete;
}

double JnUiRoomGroupPropSheet::globalReductionPercent() const {
    auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobalSwitch);
    if (global != nullptr && global->getVal() != 1) return -1.0;
    auto* percent = zeva::areas::boundControl<QzUiDistEdit>(*this, kIdGlobalPercent);
    return percent != nullptr ? static_cast<double>(static_cast<long long>(percent->getVal())) : -1.0;
}

bool JnUiRoomGroupPropSheet::initialize() {
    if (GetSafeHwnd()) SetWindowText(zeva::areas::text(5038).GetString());
    return true;
}

void JnUiRoomGroupPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    if (GetSafeHwnd()) UpdateData(FALSE);
}

BOOL JnUiRoomGroupPropSheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"RoomGroupPropSheet Position", 0);
    return TRUE;
}

QelRmCString JnUiRoomGroupPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

// ---- the dialog manager's part -----------------------------------------------------

bool JnUiAreasDialogManager::editRoomGroup(int mode, JnDbAreaRoomGroupData& data) {
    setMode(mode);
    editMode = mode;
    JnUiRoomGroupPropSheet sheet(nullptr, 0, 10008);
    (void)sheet.setGroupData(data);
    sheet.enableMruAndPreview(false);
    auto* attributes = dynamic_cast<JnUiRGFreeAtribGrid*>(sheet.getProperty(1115));
    if (sheet.DoModal() != IDOK) {
        // Indexes handed out for attributes added in the cancelled sheet go back.
        if (attributes != nullptr) attributes->rollbackIndexes();
        return false;
    }
    (void)sheet.getGroupData(data); // a control the sheet lacks leaves the record's value
    if (attributes != nullptr) attributes->commitIndexes();
    return true;
}
