/// \file The applied-materials page of the tender sheet and of the quantities sheets.
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"

#include "../materials/GaebMaterialDialogs.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "mfcx/controls.h"

namespace {
using Status = JnDbExtCatalogDataStatus;
using zeva::gaebui::childControl;
using zeva::gaebui::kDialogSection;
using Dialogs = JnUiGaebDialogManager;
constexpr unsigned kPartsView = 5372, kRoomsView = 5373;

void enableControl(QzUiCompositeProperty& page, unsigned id, bool on) {
    if (auto* window = dynamic_cast<CWnd*>(page.getProperty(id)))
        if (window->GetSafeHwnd() != nullptr) window->EnableWindow(on ? TRUE : FALSE);
}

void showControl(QzUiCompositeProperty& page, unsigned id, bool on) {
    if (auto* window = dynamic_cast<CWnd*>(page.getProperty(id)))
        if (window->GetSafeHwnd() != nullptr) window->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Ends an open in-place editor as Enter would; false when the editor refuses.
bool endEditing(QzUiGridCtrl& grid) {
    if (!grid.isEditControlCreated()) return true;
    return grid.endInPlaceEdit(grid.currentCell(), 13);
}
} // namespace

JnUiGaebAppliedMaterialsPage::JnUiGaebAppliedMaterialsPage(const CString& moduleName, UINT templateId,
                                                           UINT resizeLayoutId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, resizeLayoutId), mMode(Dialogs::instance()->getMode()) {
    addProperty(new QzUiBitmapButton(kShowObjects, moduleName));
    addProperty(new QzUiButton(kCurrency, false));
    if (mMode != Dialogs::kBuildingParts && mMode != Dialogs::kRooms) {
        addProperty(new QzUiBitmapButton(kRefreshRooms, moduleName));
        addProperty(new QzUiStringComboBox(kView));
    }
    if (mMode != Dialogs::kRooms) {
        addProperty(new QzUiStringComboBox(kObjectType));
        addProperty(new JnUiGaebObjectMaterialsTreeGrid(kObjectsGrid));
    }
    if (mMode != Dialogs::kBuildingParts) addProperty(new JnUiGaebObjectMaterialsRmmTreeGrid(kRoomsGrid));
    mReference.setSelectionDataType(0);
    mEdited.setSelectionDataType(0);
    mCurrentType.setSelectionDataType(0);
    mReferenceRooms.setContext(0);
    if (mMode != Dialogs::kFullSheet) {
        JnDbExtMaterialStyleManager::instance().readDefaults();
        QzDbObjectIdManager::instance().resetIds();
        QzDbDefinesManager::instance().resetStringList(nullptr);
        QzDbObjectIdManager::instance().initObjectIds(nullptr);
        (void)JnDbPropertySetManager::instance().initMaterialDefinitionCache(true);
        if (mMode != Dialogs::kSelectionSheet) JnUiGaebOutputManager::instance()->initOutputData();
        JnDbDataCacheObject::setGetName(true);
    }
    mCurrentView = zeva::gaebui::text(kPartsView);
}

JnUiGaebAppliedMaterialsPage::~JnUiGaebAppliedMaterialsPage() {
    Dialogs* dialogs = Dialogs::instance();
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    if (mMode != Dialogs::kFullSheet) {
        JnDbDataCacheObject::setGetName(false);
        (void)JnDbExtCatalogsManager::instance().endExtCatalogSesion(true);
        (void)styles.closeExternalMaterialsCatalog(false);
        JnDbExtMatSelectionManager::instance().clearRoomsCache();
    }
    if (mMode == Dialogs::kBuildingParts || mMode == Dialogs::kRooms) dialogs->setData(nullptr);
    dialogs->setMode(Dialogs::kNone);
    styles.emptyExtMatCatalogCache();
    if (mToolTip && mToolTip->GetSafeHwnd() != nullptr) mToolTip->DestroyWindow();
}

JnUiGaebObjectMaterialsTreeGrid* JnUiGaebAppliedMaterialsPage::objectsGrid() {
    return childControl<JnUiGaebObjectMaterialsTreeGrid>(*this, kObjectsGrid);
}

JnUiGaebObjectMaterialsRmmTreeGrid* JnUiGaebAppliedMaterialsPage::roomsGrid() {
    return childControl<JnUiGaebObjectMaterialsRmmTreeGrid>(*this, kRoomsGrid);
}

bool JnUiGaebAppliedMaterialsPage::isRoomsView() const {
    if (mMode == Dialogs::kRooms) return true;
    if (mMode == Dialogs::kBuildingParts) return false;
    return mCurrentView != zeva::gaebui::text(kPartsView);
}

HWND JnUiGaebAppliedMaterialsPage::sheetWindow() const {
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return parent != nullptr ? parent->GetSafeHwnd() : nullptr;
}

BOOL JnUiGaebAppliedMaterialsPage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    UpdateData(FALSE);
    if (mMode != Dialogs::kFullSheet) {
        JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
        (void)styles.openExternalMaterialsCatalog(CString());
        styles.initExtMatCatalogCache();
    }
    return TRUE;
}

void JnUiGaebAppliedMaterialsPage::loadCurrentObjectType() {
    mCurrentType.reset();
    for (INT_PTR i = 0; i < mEdited.objectTypeArray.GetSize(); ++i)
        if (mEdited.objectTypeArray[i].getType() == mCurrentKind) {
            mCurrentType = mEdited.objectTypeArray[i];
            break;
        }
    (void)mCurrentType.checkAndSetOverride();
}

void JnUiGaebAppliedMaterialsPage::showCurrentObjectType() {
    JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid();
    if (grid == nullptr) return;
    (void)grid->saveNodeState();
    if (mMode == Dialogs::kBuildingParts) grid->initColumns();
    grid->clearTree(false, false);
    grid->setVal(JnDbSelectionDataObjectType());
    grid->setVal(mCurrentType);
    grid->getVal().sort();
    JnFastListMaterialAliases aliases;
    grid->getVal().setAliases(aliases);
    aliases.distribute();
    (void)grid->restoreNodeState();
    grid->fillGrid();
    if (mMode == Dialogs::kBuildingParts) grid->updatePageButtons();
}

void JnUiGaebAppliedMaterialsPage::fillGrids() {
    if (mMode != Dialogs::kRooms && objectsGrid() != nullptr) {
        mReference.reset();
        if (mBuildingPartIds.length() > 0) mReference.init(&mBuildingPartIds, nullptr);
        (void)mReference.calculateChildNumber(mMode != Dialogs::kBuildingParts);
        mEdited.reset();
        mEdited = mReference;
        mEdited.sort();
        mEdited.setAliases();

        if (auto* types = childControl<QzUiStringComboBox>(*this, kObjectType)) {
            const CString remembered = types->getVal();
            if (types->GetSafeHwnd() != nullptr) types->ResetContent();
            const bool any = mEdited.objectTypeArray.GetSize() > 0;
            enableControl(*this, kObjectType, any);
            enableControl(*this, kObjectsGrid, any);
            int found = -1;
            for (INT_PTR i = 0; i < mEdited.objectTypeArray.GetSize(); ++i) {
                const CString& name = mEdited.objectTypeArray[i].getName();
                if (types->GetSafeHwnd() != nullptr) (void)types->AddString(name);
                if (found < 0 && !remembered.IsEmpty() &&
                    name.Left(remembered.GetLength()).CompareNoCase(remembered) == 0)
                    found = static_cast<int>(i);
            }
            if (found < 0 && any) {
                types->setVal(mEdited.objectTypeArray[0].getName());
                mCurrentKind = mEdited.objectTypeArray[0].getType();
            } else if (found >= 0 && mCurrentKind < 0) {
                mCurrentKind = mEdited.objectTypeArray[found].getType();
            }
        }
        loadCurrentObjectType();
        showCurrentObjectType();
    }
    if (mMode != Dialogs::kBuildingParts) {
        if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
            mReferenceRooms.reset();
            mReferenceRooms.setContext(0);
            if (mRoomIds.length() > 0) mReferenceRooms.init(mRoomIds);
            (void)mReferenceRooms.calculateChildNumber(true);
            (void)grid->saveNodeState();
            if (mMode == Dialogs::kRooms) grid->initColumns();
            grid->clearTree(false, false);
            grid->setVal(JnDbDataRMM());
            grid->setVal(mReferenceRooms);
            // Sets the override marks the grid shows; whether any is set is not needed here.
            (void)grid->getVal().checkAndSetOverride();
            (void)grid->restoreNodeState();
            grid->fillGrid();
        }
    }
}

void JnUiGaebAppliedMaterialsPage::showView(const CString& view, bool enabled) {
    const bool parts = view == zeva::gaebui::text(kPartsView);
    enableControl(*this, kRefreshRooms, enabled && !parts);
    enableControl(*this, kObjectType, enabled && parts);
    showControl(*this, kObjectsGrid, parts);
    showControl(*this, kRoomsGrid, !parts);
    if (parts) {
        if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid()) grid->updatePageButtons();
    } else if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
        grid->updatePageButtons();
    }
}

BOOL JnUiGaebAppliedMaterialsPage::OnSetActive() {
    Dialogs* dialogs = Dialogs::instance();
    if (mMode == Dialogs::kBuildingParts || mMode == Dialogs::kRooms) {
        mNoData = dialogs->getBuildingPartData() == nullptr && dialogs->getRoomData() == nullptr;
        for (unsigned id : {1034u, 1046u, 1044u, 1033u, 10021u, 1037u, 1038u, 1039u})
            enableControl(*this, id, !mNoData);
        if (mNoData) {
            for (unsigned id : {1034u, 1037u, 1038u, 1039u})
                if (auto* combo = childControl<QzUiStringComboBox>(*this, id)) combo->setVal(CString());
            if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid()) {
                grid->clearTree(false, false);
                grid->setVal(JnDbSelectionDataObjectType());
            }
            if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
                grid->clearTree(false, false);
                grid->setVal(JnDbDataRMM());
            }
        }
    }
    if (mNoData) return QzUiPropertyPage::OnSetActive();
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    if (mMode == Dialogs::kFullSheet) styles.initExtMatCatalogCache();
    if (mMode != Dialogs::kRooms) dialogs->collectBuildingPartIds(mBuildingPartIds);
    if (mMode != Dialogs::kBuildingParts) dialogs->collectRoomIds(mRoomIds);
    if (mMode != Dialogs::kFullSheet) {
        JnDbDataCacheObjects& cache = JnDbExtCatalogsManager::instance().objects();
        // Loads the objects' materials into the cache before the grids are filled; the entry itself is not needed here.
        for (int i = 0; i < mBuildingPartIds.length(); ++i) (void)cache.getObject(mBuildingPartIds[i]);
        for (int i = 0; i < mRoomIds.length(); ++i) (void)cache.getObject(mRoomIds[i]);
    }
    fillGrids();

    if (auto* view = childControl<QzUiStringComboBox>(*this, kView)) {
        QzArray<CString> entries;
        JnUiGaebObjectMaterialsTreeGrid* parts = objectsGrid();
        if (parts != nullptr && parts->getVal().styleArray.GetSize() > 0) entries.Add(zeva::gaebui::text(kPartsView));
        if (roomsGrid() != nullptr && mRoomIds.length() > 0) entries.Add(zeva::gaebui::text(kRoomsView));
        if (view->GetSafeHwnd() != nullptr) view->ResetContent();
        const bool enabled = entries.GetSize() > 0;
        if (entries.GetSize() == 1) mCurrentView = entries[0];
        if (!enabled) entries.Add(mCurrentView);
        if (view->GetSafeHwnd() != nullptr) (void)view->AddStrings(entries);
        view->setVal(mCurrentView);
        enableControl(*this, kView, enabled);
        showView(mCurrentView, enabled);
    }
    if (auto* currency = childControl<QzUiButton>(*this, kCurrency))
        if (currency->GetSafeHwnd() != nullptr) currency->SetWindowText(dialogs->getDrawingCurrency().Left(3));
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    return QzUiPropertyPage::OnSetActive();
}

void JnUiGaebAppliedMaterialsPage::storeCurrentObjectType() {
    JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid();
    if (grid == nullptr) return;
    mCurrentType.reset();
    mCurrentType = grid->getVal();
    for (INT_PTR i = 0; i < mEdited.objectTypeArray.GetSize(); ++i)
        if (mEdited.objectTypeArray[i].getType() == mCurrentKind) {
            mEdited.objectTypeArray[i] = mCurrentType;
            mEdited.objectTypeArray[i].setStatus(Status::kOverridden, false, true);
            break;
        }
}

void JnUiGaebAppliedMaterialsPage::switchObjectType(const CString& name) {
    const JnDbSelectionDataObjectType* found = nullptr;
    for (INT_PTR i = 0; i < mEdited.objectTypeArray.GetSize() && found == nullptr; ++i)
        if (mEdited.objectTypeArray[i].getName() == name) found = &mEdited.objectTypeArray[i];
    if (found == nullptr || found->getType() == mCurrentKind) return;
    const int kind = found->getType();
    storeCurrentObjectType();
    mCurrentKind = kind;
    loadCurrentObjectType();
    showCurrentObjectType();
}

bool JnUiGaebAppliedMaterialsPage::hasChanges() {
    bool changed = false;
    JnUiGaebObjectMaterialsTreeGrid* parts = objectsGrid();
    if (mMode != Dialogs::kRooms && parts != nullptr && parts->getVal().styleArray.GetSize() > 0) {
        storeCurrentObjectType();
        changed = mEdited != mReference;
    }
    JnUiGaebObjectMaterialsRmmTreeGrid* rooms = roomsGrid();
    if (mMode != Dialogs::kBuildingParts && rooms != nullptr && rooms->getVal().children.GetSize() > 0) {
        JnDbDataRMM copy = rooms->getVal();
        copy.setStatus(Status::kOverridden, false, true);
        changed = changed || copy != mReferenceRooms;
    }
    return changed;
}

bool JnUiGaebAppliedMaterialsPage::commit() {
    bool written = true;
    if (mMode != Dialogs::kRooms && mEdited.objectTypeArray.GetSize() > 0) {
        mEdited.checkIfEdited(mReference);
        CString failed;
        const Korv::ErrorStatus es = mEdited.apply(&failed);
        written = zeva::gaebui::materialsWritten(es, failed);
    }
    JnUiGaebObjectMaterialsRmmTreeGrid* rooms = roomsGrid();
    if (mMode != Dialogs::kBuildingParts && rooms != nullptr && rooms->getVal().children.GetSize() > 0) {
        JnDbDataRMM copy = rooms->getVal();
        copy.setStatus(Status::kOverridden, false, true);
        copy.checkIfEdited(mReferenceRooms);
        CString failed;
        const Korv::ErrorStatus es = copy.apply(&failed);
        written = zeva::gaebui::materialsWritten(es, failed) && written;
    }
    return written;
}

BOOL JnUiGaebAppliedMaterialsPage::OnKillActive() {
    if (mNoData) return QzUiPropertyPage::OnKillActive();
    if (JnUiGaebObjectMaterialsTreeGrid* parts = objectsGrid())
        if (!endEditing(*parts)) return FALSE;
    if (JnUiGaebObjectMaterialsRmmTreeGrid* rooms = roomsGrid())
        if (!endEditing(*rooms)) return FALSE;
    if (hasChanges()) {
        const int answer = ::MessageBoxW(sheetWindow(), zeva::gaebui::text(5275).GetString(),
                                         zeva::gaebui::baseUiText(10611).GetString(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return FALSE;
        // Refused (and said): the page stays, with its edits, to be written again.
        if (answer == IDYES && !commit()) return FALSE;
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiGaebAppliedMaterialsPage::refreshRooms() {
    JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid();
    if (grid == nullptr) return;
    JnDbDataRMM edited = grid->getVal();
    grid->getVal().reset();
    grid->getVal().setContext(0);
    grid->getVal().init(mRoomIds);
    grid->redetectRoomObjects(false);
    JnDbDataRMM fresh = grid->getVal();
    (void)fresh.calculateChildNumber(true);
    fresh.setStatus(Status::kOverridden, false, true);

    for (INT_PTR d = 0; d < fresh.children.GetSize(); ++d) {
        const JnDbDataRMMRoomDescription& description = fresh.children[d];
        INT_PTR match = -1;
        for (INT_PTR r = 0; r < mReferenceRooms.children.GetSize() && match < 0; ++r)
            if (mReferenceRooms.children[r].getName() == description.getName()) match = r;
        auto insertAt = [](auto& list, INT_PTR at, const auto& item) {
            if (at <= list.GetSize()) list.InsertAt(at, item);
            else list.Add(item);
        };
        if (match < 0) {
            insertAt(mReferenceRooms.children, d, description);
            insertAt(edited.children, d, description);
            continue;
        }
        // The edited copy keeps the descriptions of the reference in the same order.
        INT_PTR editedMatch = -1;
        for (INT_PTR r = 0; r < edited.children.GetSize() && editedMatch < 0; ++r)
            if (edited.children[r].getName() == description.getName()) editedMatch = r;
        for (INT_PTR k = 0; k < description.children.GetSize(); ++k) {
            const JnDbDataRMMRoom& room = description.children[k];
            bool known = false;
            const auto& rooms = mReferenceRooms.children[match].children;
            for (INT_PTR r = 0; r < rooms.GetSize() && !known; ++r) known = rooms[r].getId() == room.getId();
            if (known) continue;
            insertAt(mReferenceRooms.children[match].children, k, room);
            if (editedMatch >= 0) insertAt(edited.children[editedMatch].children, k, room);
        }
    }
    (void)mReferenceRooms.calculateChildNumber(true);
    grid->setVal(JnDbDataRMM());
    grid->setVal(edited);
    // Prunes the emptied branches; the count is not needed.
    (void)grid->getVal().calculateChildNumber(true);
    // Sets the override marks the grid shows; whether any is set is not needed here.
    (void)grid->getVal().checkAndSetOverride();
    grid->updatePageButtons();
    (void)grid->updateTree(false);
}

void JnUiGaebAppliedMaterialsPage::convertCurrency() {
    Dialogs* dialogs = Dialogs::instance();
    const CString currency = dialogs->getDrawingCurrency().Left(3);
    bool anyDifferent = false;
    JnUiGaebObjectMaterialsTreeGrid* parts = objectsGrid();
    if (parts != nullptr && !isRoomsView()) {
        JnDbSelectionDataObjectType& type = parts->getVal();
        if (type.hasDifferentCurrency(currency)) {
            anyDifferent = true;
            if (dialogs->askConvertCurrency(sheetWindow())) type.convertCurrencyTo(currency);
            (void)type.checkAndSetOverride();
            parts->fillGrid();
        }
    }
    JnUiGaebObjectMaterialsRmmTreeGrid* rooms = roomsGrid();
    if (rooms != nullptr && isRoomsView() && mMode != Dialogs::kRooms) {
        JnDbDataRMM& model = rooms->getVal();
        if (model.hasDifferentCurrency(currency)) {
            anyDifferent = true;
            if (dialogs->askConvertCurrency(sheetWindow())) model.convertCurrencyTo(currency);
            (void)model.checkAndSetOverride();
            rooms->fillGrid();
        }
    }
    if (!anyDifferent) dialogs->informCurrencyUnchanged(sheetWindow());
}

void JnUiGaebAppliedMaterialsPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case kView:
        if (auto* view = dynamic_cast<QzUiStringComboBox*>(child)) {
            mCurrentView = view->getVal();
            showView(mCurrentView, true);
        }
        break;
    case kObjectType:
        if (code != 1)
            if (auto* types = dynamic_cast<QzUiStringComboBox*>(child)) switchObjectType(types->getVal());
        break;
    case kRefreshRooms: refreshRooms(); break;
    case kShowObjects:
        if (!isRoomsView()) {
            if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid()) grid->showSelectedObjects();
        } else if (mMode != Dialogs::kRooms) {
            if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) grid->showSelectedObjects();
        }
        break;
    case kCurrency: convertCurrency(); break;
    default: break;
    }
    if (!isRoomsView()) {
        if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid()) grid->updatePageButtons();
    } else if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
        grid->updatePageButtons();
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    if (mMode != Dialogs::kBuildingParts && mMode != Dialogs::kRooms)
        if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

BOOL JnUiGaebAppliedMaterialsPage::PreTranslateMessage(MSG* msg) {
    auto* currency = childControl<QzUiButton>(*this, kCurrency);
    if (msg != nullptr && currency != nullptr && currency->GetSafeHwnd() != nullptr &&
        msg->hwnd == currency->GetSafeHwnd()) {
        if (!mToolTip) {
            const CString tip = zeva::gaebui::text(5334);
            if (!tip.IsEmpty()) {
                mToolTip = std::make_unique<CToolTipCtrl>();
                if (mToolTip->Create(this, TTS_ALWAYSTIP | TTS_BALLOON)) mToolTip->AddTool(currency, tip);
            }
        }
        if (mToolTip && mToolTip->GetSafeHwnd() != nullptr) {
            mToolTip->Activate(TRUE);
            if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE)
                mToolTip->RelayEvent(msg);
        }
    }
    return QzUiPropertyPage::PreTranslateMessage(msg);
}

bool JnUiGaebAppliedMaterialsPage::restoreDialogSettings() {
    if (mMode != Dialogs::kRooms)
        if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid())
            grid->restoreColumnSizesFromReg(kObjectsGrid, kDialogSection);
    if (mMode != Dialogs::kBuildingParts)
        if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid())
            grid->restoreColumnSizesFromReg(kRoomsGrid, kDialogSection);
    return true;
}

bool JnUiGaebAppliedMaterialsPage::saveDialogSettings() {
    if (mNoData) return true;
    if (mMode != Dialogs::kRooms)
        if (JnUiGaebObjectMaterialsTreeGrid* grid = objectsGrid()) {
            grid->saveColumnSizesToReg(kObjectsGrid, kDialogSection);
            grid->saveTreeNodeStateToReg(kObjectsGrid, kDialogSection);
        }
    if (mMode != Dialogs::kBuildingParts)
        if (JnUiGaebObjectMaterialsRmmTreeGrid* grid = roomsGrid()) {
            grid->saveColumnSizesToReg(kRoomsGrid, kDialogSection);
            grid->saveTreeNodeStateToReg(kRoomsGrid, kDialogSection);
        }
    return true;
}
