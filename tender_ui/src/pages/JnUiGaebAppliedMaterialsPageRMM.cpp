/// \file The applied-materials page of the room quantities sheet.
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPageRMM.h"

#include "../materials/GaebMaterialDialogs.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"

namespace {
using Status = JnDbExtCatalogDataStatus;
using zeva::gaebui::childControl;
using zeva::gaebui::kDialogSection;

// The first entry that begins with `text`, ignoring case (the combo boxes' string search).
int prefixSearch(const QzArray<CString>& entries, const CString& text) {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].Left(text.GetLength()).CompareNoCase(text) == 0) return static_cast<int>(i);
    return -1;
}

void fillCombo(QzUiStringComboBox* combo, QzArray<CString>& entries) {
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    combo->ResetContent();
    (void)combo->AddStrings(entries);
}

void enable(QzUiCompositeProperty& page, unsigned id, bool on) {
    if (auto* window = dynamic_cast<CWnd*>(page.getProperty(id)))
        if (window->GetSafeHwnd() != nullptr) window->EnableWindow(on ? TRUE : FALSE);
}
} // namespace

JnUiGaebAppliedMaterialsPageRMM::JnUiGaebAppliedMaterialsPageRMM(const CString& moduleName, UINT templateId,
                                                                 UINT resizeLayoutId, UINT captionId)
    : JnUiGaebAppliedMaterialsPage(moduleName, templateId, resizeLayoutId, captionId) {
    auto* number = new QzUiStringComboBox(kRoomNumber);
    number->setCheckOldVal(false);
    addProperty(number);
    addProperty(new QzUiStringComboBox(kRoomDescription));
    addProperty(new QzUiStringComboBox(kQuantityType));
}

JnUiGaebAppliedMaterialsPageRMM::~JnUiGaebAppliedMaterialsPageRMM() {
    JnDbExtMatSelectionManager::instance().clearRoomsCache();
}

CString JnUiGaebAppliedMaterialsPageRMM::quantityTypeName(int type) {
    static CString names[6];
    static bool loaded = false;
    if (!loaded) {
        for (int t = 1; t <= 5; ++t) names[t] = zeva::gaebui::dbText(5366 + t);
        loaded = true;
    }
    return type >= 1 && type <= 5 ? names[type] : CString();
}

void JnUiGaebAppliedMaterialsPageRMM::buildRooms() {
    auto* numbers = childControl<QzUiStringComboBox>(*this, kRoomNumber);
    auto* descriptions = childControl<QzUiStringComboBox>(*this, kRoomDescription);
    if (numbers == nullptr || descriptions == nullptr || roomIds().length() == 0) return;
    mRooms.RemoveAll();
    const CString rememberedNumber = numbers->getVal();
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    for (int i = 0; i < roomIds().length(); ++i) {
        // A room whose record cannot be read is listed with empty texts, never with
        // another room's.
        QzRoomQntData record;
        roomData room;
        room.id = roomIds()[i];
        if (engine.getRoomData(roomIds()[i], record) == Korv::eOk) {
            room.number = record.roomNumber;
            room.description = record.roomDescription;
        }
        mRooms.Add(room);
    }
    QzArray<CString> numberEntries, descriptionEntries;
    for (INT_PTR r = 0; r < mRooms.GetSize();) {
        roomData& room = mRooms[r];
        JnDbDataRMM model;
        model.setContext(0);
        KvDbObjectIdArray one;
        one.append(room.id);
        model.init(one);
        (void)model.calculateChildNumber(false);
        if (model.children.GetSize() != 1 || model.children[0].children.GetSize() != 1) {
            mRooms.RemoveAt(r);
            continue;
        }
        const JnDbDataRMMRoom& only = model.children[0].children[0];
        for (INT_PTR q = 0; q < only.children.GetSize(); ++q) {
            qntData entry;
            entry.type = only.children[q].getRoomQuantityType();
            entry.reference = model;
            JnDbDataRMMRoom& kept = entry.reference.children[0].children[0];
            kept.children.RemoveAll();
            kept.children.Add(only.children[q]);
            (void)entry.reference.calculateChildNumber(false);
            entry.edited = entry.reference;
            room.quantities.Add(entry);
        }
        numberEntries.Add(room.number);
        if (prefixSearch(descriptionEntries, room.description) < 0) descriptionEntries.Add(room.description);
        ++r;
    }
    fillCombo(numbers, numberEntries);
    fillCombo(descriptions, descriptionEntries);
    if (mRooms.IsEmpty()) return;
    mRoomIndex = rememberedNumber.IsEmpty() ? -1 : prefixSearch(numberEntries, rememberedNumber);
    if (mRoomIndex < 0) mRoomIndex = 0;
    numbers->setVal(mRooms[mRoomIndex].number);
    descriptions->setVal(mRooms[mRoomIndex].description);
}

void JnUiGaebAppliedMaterialsPageRMM::refreshQuantities() {
    auto* types = childControl<QzUiStringComboBox>(*this, kQuantityType);
    JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid();
    if (childControl<QzUiStringComboBox>(*this, kRoomNumber) == nullptr ||
        childControl<QzUiStringComboBox>(*this, kRoomDescription) == nullptr || types == nullptr || grid == nullptr)
        return;
    const bool any = mRoomIndex >= 0 && mRoomIndex < mRooms.GetSize();
    for (unsigned id : {1037u, 1038u, 1039u, 10021u}) enable(*this, id, any);
    if (!any) {
        grid->updatePageButtons();
        if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
        return;
    }
    const CString remembered = types->getVal();
    QzArray<CString> names;
    const roomData& room = mRooms[mRoomIndex];
    for (INT_PTR q = 0; q < room.quantities.GetSize(); ++q) names.Add(quantityTypeName(room.quantities[q].type));
    fillCombo(types, names);
    mQuantityIndex = -1;
    if (!names.IsEmpty()) {
        mQuantityIndex = remembered.IsEmpty() ? -1 : prefixSearch(names, remembered);
        if (mQuantityIndex < 0) {
            mQuantityIndex = 0;
            types->setVal(names[0]);
        }
    }
    (void)grid->saveNodeState();
    grid->initColumns();
    grid->clearTree(false, false);
    grid->setVal(JnDbDataRMM());
    if (mQuantityIndex >= 0) {
        grid->setVal(room.quantities[mQuantityIndex].edited);
        // Sets the override marks the grid shows; whether any is set is not needed here.
        (void)grid->getVal().checkAndSetOverride();
    }
    (void)grid->restoreNodeState();
    grid->fillGrid();
    grid->updatePageButtons();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void JnUiGaebAppliedMaterialsPageRMM::storeGrid() {
    JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid();
    if (grid == nullptr || mRoomIndex < 0 || mRoomIndex >= mRooms.GetSize() || mQuantityIndex < 0 ||
        mQuantityIndex >= mRooms[mRoomIndex].quantities.GetSize())
        return;
    JnDbDataRMM& edited = mRooms[mRoomIndex].quantities[mQuantityIndex].edited;
    edited = grid->getVal();
    edited.setStatus(Status::kOverridden, false, true);
}

BOOL JnUiGaebAppliedMaterialsPageRMM::OnSetActive() {
    mRoomIndex = -1;
    mQuantityIndex = -1;
    const BOOL active = JnUiGaebAppliedMaterialsPage::OnSetActive();
    JnDbExtMatSelectionManager::instance().initRoomsCache(false);
    if (noData()) return active;
    buildRooms();
    refreshQuantities();
    return active;
}

void JnUiGaebAppliedMaterialsPageRMM::chooseRoom(int index, bool fromDescription) {
    if (mQuantityIndex >= 0) storeGrid();
    mRoomIndex = index >= 0 && index < mRooms.GetSize() ? index : -1;
    if (mRoomIndex >= 0) {
        if (auto* numbers = childControl<QzUiStringComboBox>(*this, kRoomNumber))
            numbers->setVal(mRooms[mRoomIndex].number);
        if (!fromDescription)
            if (auto* descriptions = childControl<QzUiStringComboBox>(*this, kRoomDescription))
                descriptions->setVal(mRooms[mRoomIndex].description);
    }
    refreshQuantities();
}

void JnUiGaebAppliedMaterialsPageRMM::chooseQuantity(int index) {
    if (mQuantityIndex >= 0) storeGrid();
    if (mRoomIndex >= 0 && index >= 0 && index < mRooms[mRoomIndex].quantities.GetSize()) {
        mQuantityIndex = index;
        if (auto* types = childControl<QzUiStringComboBox>(*this, kQuantityType))
            types->setVal(quantityTypeName(mRooms[mRoomIndex].quantities[index].type));
    }
    refreshQuantities();
}

void JnUiGaebAppliedMaterialsPageRMM::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* numbers = childControl<QzUiStringComboBox>(*this, kRoomNumber);
    auto* descriptions = childControl<QzUiStringComboBox>(*this, kRoomDescription);
    auto* types = childControl<QzUiStringComboBox>(*this, kQuantityType);
    JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid();
    if (child == nullptr || numbers == nullptr || descriptions == nullptr || types == nullptr || grid == nullptr)
        return;
    switch (child->getId()) {
    case kRoomDescription: {
        int found = -1;
        for (INT_PTR r = 0; r < mRooms.GetSize() && found < 0; ++r)
            if (mRooms[r].description == descriptions->getVal()) found = static_cast<int>(r);
        if (found >= 0 && found == mRoomIndex) return;
        if (found < 0) {
            for (INT_PTR r = 0; r < mRooms.GetSize() && found < 0; ++r)
                if (mRooms[r].number == numbers->getVal()) found = static_cast<int>(r);
        }
        chooseRoom(found, true);
        break;
    }
    case kRoomNumber:
        if (code != 1) {
            int found = -1;
            for (INT_PTR r = 0; r < mRooms.GetSize() && found < 0; ++r)
                if (mRooms[r].number == numbers->getVal()) found = static_cast<int>(r);
            chooseRoom(found, false);
        }
        break;
    case kQuantityType: {
        int found = -1;
        if (mRoomIndex >= 0)
            for (INT_PTR q = 0; q < mRooms[mRoomIndex].quantities.GetSize() && found < 0; ++q)
                if (quantityTypeName(mRooms[mRoomIndex].quantities[q].type) == types->getVal())
                    found = static_cast<int>(q);
        chooseQuantity(found);
        break;
    }
    case kShowObjects: grid->showSelectedObjects(); break;
    case kCurrency: {
        JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
        const CString currency = dialogs->getDrawingCurrency().Left(3);
        HWND owner = GetSafeHwnd() != nullptr && GetParent() != nullptr ? GetParent()->GetSafeHwnd() : nullptr;
        if (grid->getVal().hasDifferentCurrency(currency)) {
            if (dialogs->askConvertCurrency(owner)) grid->getVal().convertCurrencyTo(currency);
            // Sets the override marks the grid shows; whether any is set is not needed here.
            (void)grid->getVal().checkAndSetOverride();
            grid->fillGrid();
        } else {
            dialogs->informCurrencyUnchanged(owner);
        }
        break;
    }
    default: break;
    }
    grid->updatePageButtons();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

bool JnUiGaebAppliedMaterialsPageRMM::hasRoomChanges() {
    for (INT_PTR r = 0; r < mRooms.GetSize(); ++r)
        for (INT_PTR q = 0; q < mRooms[r].quantities.GetSize(); ++q)
            if (mRooms[r].quantities[q].edited != mRooms[r].quantities[q].reference) return true;
    return false;
}

bool JnUiGaebAppliedMaterialsPageRMM::commitRooms() {
    bool written = true;
    for (INT_PTR r = 0; r < mRooms.GetSize(); ++r)
        for (INT_PTR q = 0; q < mRooms[r].quantities.GetSize(); ++q) {
            qntData& entry = mRooms[r].quantities[q];
            entry.edited.checkIfEdited(entry.reference);
            CString failed;
            const Korv::ErrorStatus es = entry.edited.apply(&failed);
            written = zeva::gaebui::materialsWritten(es, failed) && written;
        }
    return written;
}

BOOL JnUiGaebAppliedMaterialsPageRMM::OnKillActive() {
    JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid();
    if (noData() || grid == nullptr || mRooms.IsEmpty()) return QzUiPropertyPage::OnKillActive();
    if (grid->isEditControlCreated() && !grid->endInPlaceEdit(grid->currentCell(), 13)) return FALSE;
    if (mQuantityIndex >= 0) storeGrid();
    if (hasRoomChanges()) {
        HWND owner = GetParent() != nullptr ? GetParent()->GetSafeHwnd() : nullptr;
        const int answer = ::MessageBoxW(owner, zeva::gaebui::text(5275).GetString(),
                                         zeva::gaebui::baseUiText(10611).GetString(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return FALSE;
        // Refused (and said): the page stays, with its edits, to be written again.
        if (answer == IDYES && !commitRooms()) return FALSE;
    }
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiGaebAppliedMaterialsPageRMM::restoreDialogSettings() {
    if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid())
        grid->restoreColumnSizesFromReg(kRoomsGrid, kDialogSection);
    return true;
}

bool JnUiGaebAppliedMaterialsPageRMM::saveDialogSettings() {
    if (noData()) return true;
    if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
        grid->saveColumnSizesToReg(kRoomsGrid, kDialogSection);
        grid->saveTreeNodeStateToReg(kRoomsGrid, kDialogSection);
    }
    return true;
}
