/// \file The selection page of the room sheet: the rooms and room groups to
/// take off, chosen by check box, by group, by picking or all at once.
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionPage.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomGroupQntSelectionGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"

namespace room = zeva::quantities::room;
using room::kDialogSection;
using room::roomCalculations;


JnUiRoomQntSelectionPage::JnUiRoomQntSelectionPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1418) {
    addProperty(new QzUiBitmapButton(room::kPickRooms, moduleName));
    for (unsigned id : {unsigned(room::kSelectedRooms), unsigned(room::kSelectedGroups)}) {
        auto* count = new QzUiDistPrecStatic(id);
        count->setUnits(2);
        count->setPrecision(0);
        addProperty(count);
    }
    addProperty(new QzUiButton(room::kAllRooms, false));
    addProperty(new JnUiRoomQntSelectionGrid(room::kRoomGrid));
    addProperty(new JnUiRoomGroupQntSelectionGrid(room::kGroupGrid));
    addProperty(new QzUiBitmapButton(room::kClearSelection, moduleName));
}

JnUiRoomQntSelectionPage::~JnUiRoomQntSelectionPage() = default;

JnUiRoomQntSelectionGrid* JnUiRoomQntSelectionPage::roomsGrid() const {
    return dynamic_cast<JnUiRoomQntSelectionGrid*>(getProperty(room::kRoomGrid));
}

JnUiRoomGroupQntSelectionGrid* JnUiRoomQntSelectionPage::groupsGrid() const {
    return dynamic_cast<JnUiRoomGroupQntSelectionGrid*>(getProperty(room::kGroupGrid));
}

QzArray<JnUiRoomQntSelectionPage::Entry>& JnUiRoomQntSelectionPage::rooms() {
    mNone.RemoveAll();
    JnUiRoomQntSelectionGrid* grid = roomsGrid();
    return grid != nullptr ? grid->getVal() : mNone;
}

QzArray<JnUiRoomQntSelectionPage::Entry>& JnUiRoomQntSelectionPage::groups() {
    mNone.RemoveAll();
    JnUiRoomGroupQntSelectionGrid* grid = groupsGrid();
    return grid != nullptr ? grid->getVal() : mNone;
}

bool JnUiRoomQntSelectionPage::allRoomsSwitch() const {
    auto* all = dynamic_cast<QzUiButton*>(getProperty(room::kAllRooms));
    return all != nullptr && all->getVal() == 1;
}

void JnUiRoomQntSelectionPage::setAllRooms(bool on) {
    QzArray<Entry>& entries = rooms();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) entries[i].selected = on;
    if (JnUiRoomQntSelectionGrid* grid = roomsGrid()) grid->fillGrid();
    if (auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer())) sheet->setAllRoomsSelected(on);
}

void JnUiRoomQntSelectionPage::updateCounts() {
    JnUiRoomQntSelectionGrid* roomGrid = roomsGrid();
    JnUiRoomQntSelectionGrid* groupGrid = groupsGrid();
    if (auto* n = dynamic_cast<QzUiDistPrecStatic*>(getProperty(room::kSelectedRooms)))
        n->setVal(roomGrid != nullptr ? roomGrid->selectedCount() : 0);
    if (auto* n = dynamic_cast<QzUiDistPrecStatic*>(getProperty(room::kSelectedGroups)))
        n->setVal(groupGrid != nullptr ? groupGrid->selectedCount() : 0);
}

void JnUiRoomQntSelectionPage::clearSelection() {
    for (JnUiRoomQntSelectionGrid* grid : {roomsGrid(), static_cast<JnUiRoomQntSelectionGrid*>(groupsGrid())})
        if (grid != nullptr) {
            for (INT_PTR i = 0; i < grid->getVal().GetSize(); ++i) grid->getVal()[i].selected = false;
            grid->fillGrid();
        }
    if (auto* all = dynamic_cast<QzUiButton*>(getProperty(room::kAllRooms))) all->setVal(0);
    updateCounts();
}

void JnUiRoomQntSelectionPage::loadAllRoomsFlag(const CString& name) {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr)) return;
    bool all = false;
    if (JnDbQntCalculationManager::instance().getAllRoomsSelected(id, all) != Korv::eOk) return;
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(room::kAllRooms))) button->setVal(all ? 1 : 0);
}

bool JnUiRoomQntSelectionPage::initialize() {
    updateCounts();
    auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer());
    auto* all = dynamic_cast<QzUiButton*>(getProperty(room::kAllRooms));
    const bool allSelected = sheet == nullptr || sheet->allRoomsSelected();
    if (all != nullptr) all->setVal(allSelected ? 1 : 0);
    JnUiRoomQntSelectionGrid* roomGrid = roomsGrid();
    JnUiRoomQntSelectionGrid* groupGrid = groupsGrid();
    const bool hasRooms = roomGrid != nullptr && roomGrid->getVal().GetSize() > 0;
    const bool hasGroups = groupGrid != nullptr && groupGrid->getVal().GetSize() > 0;
    if (hasRooms && allSelected) setAllRooms(allRoomsSwitch());
    auto enable = [this](unsigned id, bool on) {
        if (auto* window = dynamic_cast<CWnd*>(getProperty(id)))
            if (window->GetSafeHwnd()) window->EnableWindow(on ? TRUE : FALSE);
    };
    enable(room::kAllRooms, hasRooms);
    for (unsigned id : {unsigned(room::kPickRooms), unsigned(room::kClearSelection), unsigned(room::kRoomGrid),
                        unsigned(room::kGroupGrid)})
        enable(id, hasRooms || hasGroups);
    updateCounts();
    if (sheet != nullptr) sheet->saveMainPageCalculation();
    return true;
}

void JnUiRoomQntSelectionPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    JnUiRoomQntSelectionGrid* roomGrid = roomsGrid();
    JnUiRoomGroupQntSelectionGrid* groupGrid = groupsGrid();
    if (roomGrid == nullptr || groupGrid == nullptr) return;
    QzArray<Entry>& roomEntries = roomGrid->getVal();
    QzArray<Entry>& groupEntries = groupGrid->getVal();
    JnDbQntRoomCalculationManager* calculations = roomCalculations();
    switch (child != nullptr ? child->getId() : 0u) {
    case room::kPickRooms: {
        auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
        if (sheet != nullptr) sheet->displayDialog(false);
        QzArray<QzDbObjectId> pickedRooms, pickedGroups;
        JnUiQuantitiesDialogManager::instance().pickRooms(pickedRooms, pickedGroups);
        if (sheet != nullptr) sheet->displayDialog(true);
        auto selectPicked = [](QzArray<Entry>& entries, const QzArray<QzDbObjectId>& picked) {
            for (INT_PTR i = 0; i < entries.GetSize(); ++i)
                for (INT_PTR p = 0; p < picked.GetSize(); ++p)
                    if (entries[i].id == picked[p]) entries[i].selected = true;
        };
        selectPicked(roomEntries, pickedRooms);
        selectPicked(groupEntries, pickedGroups);
        for (INT_PTR p = 0; calculations != nullptr && p < pickedGroups.GetSize(); ++p)
            (void)calculations->selectRoomsOfGroup(pickedGroups[p], roomEntries, true);
        roomGrid->fillGrid();
        groupGrid->fillGrid();
        break;
    }
    case room::kClearSelection: clearSelection(); break;
    case room::kGroupGrid: {
        const int row = groupGrid->lastToggledRow;
        if (row >= 0 && row < groupEntries.GetSize() && calculations != nullptr) {
            (void)calculations->selectRoomsOfGroup(groupEntries[row].id, roomEntries, groupEntries[row].selected);
            roomGrid->fillGrid();
        }
        break;
    }
    case room::kAllRooms: setAllRooms(allRoomsSwitch()); break;
    default: break;
    }
    setModified(true);
    updateCounts();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, code);
}

bool JnUiRoomQntSelectionPage::askSaveChanges() {
    auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(getContainer());
    if (!isModified()) {
        if (sheet != nullptr) sheet->loadMainPageCalculation();
        return true;
    }
    setModified(false);
    const int answer = ::MessageBoxW(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr,
                                     zeva::quantities::baseUiText(10429).GetString(),
                                     zeva::quantities::text(5001).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    if (answer == IDYES && sheet != nullptr) {
        sheet->setAllRoomsSelected(allRoomsSwitch());
        sheet->saveMainPageCalculation();
        sheet->clearResults();
    }
    if (sheet != nullptr) sheet->loadMainPageCalculation();
    if (GetSafeHwnd()) UpdateData(FALSE);
    return true;
}

BOOL JnUiRoomQntSelectionPage::OnKillActive() {
    if (isModified() && !askSaveChanges()) return 0;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiRoomQntSelectionPage::saveDialogSettings() {
    for (JnUiRoomQntSelectionGrid* grid : {roomsGrid(), static_cast<JnUiRoomQntSelectionGrid*>(groupsGrid())})
        if (grid != nullptr) grid->saveColumnSizesToReg(grid->getId(), kDialogSection);
    return true;
}

bool JnUiRoomQntSelectionPage::restoreDialogSettings() {
    for (JnUiRoomQntSelectionGrid* grid : {roomsGrid(), static_cast<JnUiRoomQntSelectionGrid*>(groupsGrid())})
        if (grid != nullptr) grid->restoreColumnSizesFromReg(grid->getId(), kDialogSection);
    return true;
}
