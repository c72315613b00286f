/// \file The apply page of the tender sheet.
#include "ZevaGaebExportUi/JnUiGaebApplyPage.h"

#include "../materials/GaebMaterialDialogs.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsColisionDlg.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGridRMM.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStrObjIdList.h"

namespace {
using Status = JnDbExtCatalogDataStatus;
using zeva::gaebui::childControl;
using zeva::gaebui::kDialogSection;
constexpr int kRoofWindowKind = 66;
constexpr unsigned kBuildingPartsView = 5372, kApplyRoomsView = 5373;

// An information or question box of the page (caption: the framework's message caption).
int pageBox(CWnd* page, unsigned id, UINT type) {
    CWnd* owner = page->GetSafeHwnd() != nullptr ? page : nullptr;
    return ::MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, zeva::gaebui::text(id).GetString(),
                         zeva::gaebui::baseUiText(10611).GetString(), type);
}
// Ticks the catalogue positions a collected material was copied from. The copy carries
// the assignment's key and lost its tick, so it is found by name and code, not by
// equality of the whole record.
void tickPosition(JnDbExtCatalogDataGroup& group, const JnDbExtCatalogData& copy) {
    for (INT_PTR c = 0; c < group.getChilds().GetSize(); ++c) {
        JnDbExtCatalogDataGroup& child = group.getChilds()[c];
        if (child.getType() == JnDbExtCatalogDataGroup::kGroup) tickPosition(child, copy);
        else if (child.getName() == copy.getName() && child.getCode() == copy.getCode())
            child.setStatus(Status::kSelected, true, false);
    }
}
} // namespace

JnUiGaebApplyPage::JnUiGaebApplyPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1066) {
    mSelection.setSelectionDataType(0);
    auto* styles = new QzUiGroupCheckComboBox(kStyleList, nullptr);
    styles->showErrorOnEmptySelection(true);
    addProperty(styles);
    addProperty(new JnUiGaebMaterialsTreeGrid(kMaterials));
    addProperty(new QzUiButton(kAssign, false));
    addProperty(new QzUiBitmapButton(kRemove, moduleName));
    addProperty(new QzUiStyleCombo(kSelectionStyle, ZevaDictExtMatSelection::desc(), false, nullptr, false));
    addProperty(new QzUiBitmapButton(kRefresh, moduleName));
    addProperty(new QzUiStringComboBox(kView));
    addProperty(new QzUiBitmapButton(kCheckRooms, moduleName));
    addProperty(new QzUiButton(kApply, false));
    addProperty(new JnUiGaebObjectsTreeGrid(kObjects));
    addProperty(new JnUiGaebObjectsTreeGridRMM(kRooms));
    mCurrentView = zeva::gaebui::text(kBuildingPartsView);
}

JnUiGaebPropSheet* JnUiGaebApplyPage::sheet() const {
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr; c = c->getContainer())
        if (auto* s = dynamic_cast<JnUiGaebPropSheet*>(c)) return s;
    return nullptr;
}

bool JnUiGaebApplyPage::autoRefresh() const {
    const JnUiGaebPropSheet* s = sheet();
    return s != nullptr && s->autoRefreshSelection();
}

QzUiGroupCheckComboBox* JnUiGaebApplyPage::styleList() {
    return childControl<QzUiGroupCheckComboBox>(*this, kStyleList);
}
JnUiGaebMaterialsTreeGrid* JnUiGaebApplyPage::materialsGrid() {
    return childControl<JnUiGaebMaterialsTreeGrid>(*this, kMaterials);
}
JnUiGaebObjectsTreeGrid* JnUiGaebApplyPage::objectsGrid() {
    return childControl<JnUiGaebObjectsTreeGrid>(*this, kObjects);
}
JnUiGaebObjectsTreeGridRMM* JnUiGaebApplyPage::roomsGrid() {
    return childControl<JnUiGaebObjectsTreeGridRMM>(*this, kRooms);
}

bool JnUiGaebApplyPage::isRoomsView() const { return mCurrentView != zeva::gaebui::text(kBuildingPartsView); }

void JnUiGaebApplyPage::updateControls() {
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

bool JnUiGaebApplyPage::buildStyleList() {
    QzUiGroupCheckComboBox* list = styleList();
    if (list == nullptr) return false;
    list->ResetContent();
    QelStrObjIdList styles;
    // A catalogue that is not open or cannot be listed shows no styles, as an empty one does.
    (void)JnDbExtMaterialStyleManager::instance().getRecordList(styles, false);
    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    const wchar_t* catalogue = JnDbExtCatalogsManager::getExtCatalogName(catalogs.currentExtCatalog(), false);
    CString header;
    header.Format(L"%s(%s)", static_cast<const wchar_t*>(zeva::gaebui::text(5338)),
                  catalogue != nullptr ? catalogue : L"");
    (void)list->AddString(header, 1, RGB(0, 0, 255), RGB(200, 200, 255));
    for (int i = 0; i < styles.length(); ++i) {
        const int index = list->AddString(styles.nameAt(i).c_str(), 1, RGB(0, 0, 0), RGB(255, 255, 255));
        if (index >= 0) (void)list->SetItemData(index, static_cast<unsigned long long>(styles.idAt(i).asOldId()));
    }
    rebuildMaterials(true);
    updateControls();
    return true;
}

void JnUiGaebApplyPage::applyTickedStyleDefault(bool catalogueChanged) {
    QzUiGroupCheckComboBox* list = styleList();
    if (list == nullptr) return;
    QzArray<int> ticked = catalogueChanged ? QzArray<int>() : list->getVal();
    if (catalogueChanged || (ticked.IsEmpty() && mTickedStyles.IsEmpty()) || list->getSelectionCount(false) == 0) {
        ticked.RemoveAll();
        const CString standard = qelarch::standardStyleName();
        for (int i = 0; i < list->GetCount(); ++i)
            if (!list->isHeader(i) && list->GetText(i).CompareNoCase(standard) == 0) ticked.Add(i);
        list->setVal(ticked);
    }
    mTickedStyles = ticked;
}

void JnUiGaebApplyPage::rebuildMaterials(bool keepNodeState) {
    QzUiGroupCheckComboBox* list = styleList();
    JnUiGaebMaterialsTreeGrid* grid = materialsGrid();
    if (list == nullptr || grid == nullptr) return;
    JnDbExtCatalogDataGroup root;
    root.setType(JnDbExtCatalogDataGroup::kGroup);
    list->setVal(mTickedStyles);
    for (INT_PTR t = 0; t < mTickedStyles.GetSize(); ++t) {
        const int index = mTickedStyles[t];
        if (index < 0 || index >= list->GetCount() || list->isHeader(index)) continue;
        const KvDbObjectId id = KvDbObjectId::fromOldId(static_cast<int64_t>(list->GetItemData(index)));
        ZevaDbExtMaterialStyle* style = nullptr;
        if (ZevaDbExtMaterialStyle::open(style, id, KvDb::kForRead) != Korv::eOk || style == nullptr) continue;
        const JnDbExtMaterialStyleData data = style->getData();
        std::wstring name;
        if (QelDict::recordName(id, name) != Korv::eOk) name = data.getName().GetString();
        style->close();
        JnDbExtCatalogDataGroup materials = data.getMaterials();
        CString source;
        source.Format(L" (%s)", name.c_str());
        materials.computeWPSource(source);
        for (INT_PTR c = 0; c < materials.getChilds().GetSize(); ++c) {
            JnDbExtCatalogDataGroup child = materials.getChilds()[c];
            CString renamed;
            renamed.Format(L"%s (%s)", static_cast<const wchar_t*>(child.getName()), name.c_str());
            child.setName(renamed);
            root.getChilds().Add(child);
        }
    }
    if (keepNodeState) (void)grid->saveNodeState();
    grid->clearTree(false, false);
    // Always 0: the ticks are carried to the entries of the same name and code.
    (void)root.getStatusFromGroup(grid->getVal());
    grid->setVal(root);
    if (keepNodeState) (void)grid->restoreNodeState();
    grid->fillGrid();
}

void JnUiGaebApplyPage::reinitSelectionStyle() {
    if (auto* combo = childControl<QzUiStyleCombo>(*this, kSelectionStyle)) (void)combo->initialize();
    updateControls();
}

void JnUiGaebApplyPage::showView() {
    JnUiGaebObjectsTreeGrid* objects = objectsGrid();
    JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid();
    const bool roomsView = isRoomsView();
    if (objects != nullptr && objects->GetSafeHwnd() != nullptr) objects->ShowWindow(roomsView ? SW_HIDE : SW_SHOW);
    if (rooms != nullptr && rooms->GetSafeHwnd() != nullptr) rooms->ShowWindow(roomsView ? SW_SHOW : SW_HIDE);
}

int JnUiGaebApplyPage::refresh() {
    if (mDirty) {
        const JnUiGaebPropSheet* s = sheet();
        if (s != nullptr && s->isOKPressed()) {
            if (!apply()) return kCancelled;
        } else {
            const int answer = pageBox(this, 5366, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL) return kCancelled;
            // Refused (and said): the tree keeps what was not written, as on a cancel.
            if (answer == IDYES && !apply()) return kCancelled;
        }
        mDirty = false;
    }
    JnUiGaebObjectsTreeGrid* objects = objectsGrid();
    JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid();
    auto* style = childControl<QzUiStyleCombo>(*this, kSelectionStyle);
    if (objects == nullptr || rooms == nullptr || style == nullptr) return kMissingControl;

    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    if (!isRoomsView()) {
        const Korv::ErrorStatus es = engine.doSelectionByCriteria(style->getVal(), ids, kinds, 1);
        if (es != Korv::eOk) return static_cast<int>(es);
        mSelection.init(&ids, &kinds);
        if (!engine.considerDormexData()) {
            QzArray<JnDbSelectionDataObjectType>& types = mSelection.objectTypeArray;
            for (INT_PTR i = 0; i < types.GetSize(); ++i)
                if (types[i].getType() == kRoofWindowKind) {
                    types.RemoveAt(i);
                    break;
                }
        }
        mSelection.sort();
        objects->setVal(mSelection);
        (void)objects->updateTree(false);
        return kRefreshed;
    }
    const Korv::ErrorStatus es = engine.doSelectionByCriteria(style->getVal(), ids, kinds, 2);
    if (es == Korv::eOk) {
        rooms->getVal().setContext(0);
        rooms->getVal().init(ids);
        (void)rooms->updateTree(false);
    }
    return static_cast<int>(es);
}

bool JnUiGaebApplyPage::writeShownTree() {
    CString failed;
    Korv::ErrorStatus es = Korv::eOk;
    if (!isRoomsView()) {
        if (JnUiGaebObjectsTreeGrid* objects = objectsGrid()) es = objects->getVal().apply(&failed);
    } else if (JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid()) {
        es = rooms->getVal().apply(&failed);
    }
    return zeva::gaebui::materialsWritten(es, failed);
}

bool JnUiGaebApplyPage::apply() {
    if (!mDirty) return true;
    const bool written = writeShownTree();
    // The tree shows what was written; a material the drawing refused keeps its marks.
    if (!isRoomsView()) {
        if (JnUiGaebObjectsTreeGrid* objects = objectsGrid()) (void)objects->updateTree(false);
    } else if (JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid()) {
        (void)rooms->updateTree(false);
    }
    // Refused: the page stays dirty, so that the next apply, refresh or OK writes it again.
    if (written) mDirty = false;
    return written;
}

void JnUiGaebApplyPage::assign() {
    JnUiGaebMaterialsTreeGrid* materialsControl = materialsGrid();
    JnUiGaebObjectsTreeGrid* objects = objectsGrid();
    JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid();
    if (materialsControl == nullptr || objects == nullptr || rooms == nullptr) return;
    const bool roomsView = isRoomsView();
    JnDbExtCatalogDataGroup& materials = materialsControl->getVal();
    auto countTickedObjects = [&]() {
        int n = 0;
        if (roomsView) {
            for (INT_PTR i = 0; i < rooms->getVal().children.GetSize(); ++i)
                n += rooms->getVal().children[i].calculateSelectedChildNumber(false);
        } else {
            for (INT_PTR i = 0; i < objects->getVal().objectTypeArray.GetSize(); ++i)
                n += objects->getVal().objectTypeArray[i].calculateSelectedChildNumber(false, false);
        }
        return n;
    };
    if (materials.calculateSelectedChildNumber(false, false) <= 0) {
        (void)pageBox(this, 4063, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (countTickedObjects() <= 0) {
        (void)pageBox(this, roomsView ? 4065 : 4064, MB_OK | MB_ICONINFORMATION);
        return;
    }
    QzArray<JnDbExtCatalogData> collected;
    // A branch with nothing ticked answers 2 and adds none; a ticked material was checked above.
    (void)materials.getMaterialsByStatus(Status::kSelected, collected);
    for (INT_PTR i = 0; i < collected.GetSize(); ++i) collected[i].setStatus(Status::kApplied, true, false);

    (void)countTickedObjects();
    JnDbMatToEquivalentMatsPairs pairs;
    if (roomsView) {
        rooms->expandTickedBranches();
        // Always 0 in the tree: the conflicts come back in `pairs`.
        (void)rooms->getVal().assign(collected, pairs);
    } else {
        objects->expandToSelected();
        // Always 0 in the tree: the conflicts come back in `pairs`.
        (void)objects->getVal().assign(collected, pairs);
    }
    for (INT_PTR i = 0; i < collected.GetSize(); ++i) collected[i].setStatus(Status::kApplied, false, false);

    if (!pairs.empty()) {
        JnUiGaebMaterialsColisionDlg dialog(nullptr);
        dialog.setConflicts(pairs);
        if (dialog.DoModal() == IDOK) {
            mDirty = true;
        } else {
            if (pairs.size() < static_cast<size_t>(collected.GetSize())) mDirty = true;
            // The conflicting objects and the equivalent materials are ticked again, so
            // that the user can choose anew.
            for (const JnDbMatToEquivalentMatsPair& conflict : pairs) {
                JnDbTreeItem* owner = nullptr;
                if (roomsView) owner = rooms->getVal().getParent(conflict.material);
                else owner = objects->getVal().getParrent(conflict.material);
                if (owner != nullptr) owner->setStatus(Status::kSelected, true, false);
                for (INT_PTR e = 0; e < conflict.equivalents.GetSize(); ++e)
                    if (conflict.equivalents[e] != nullptr) tickPosition(materials, *conflict.equivalents[e]);
            }
        }
    } else if (collected.GetSize() > 0) {
        mDirty = true;
    }
    if (roomsView) {
        rooms->reexpandTickedBranches();
        (void)rooms->updateTree(false);
    } else {
        objects->getVal().sort();
        objects->expandRemembered();
        (void)objects->updateTree(false);
    }
    materialsControl->fillGrid();
}

void JnUiGaebApplyPage::remove() {
    if (isRoomsView()) {
        if (JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid()) rooms->markTickedForRemoval();
    } else if (JnUiGaebObjectsTreeGrid* objects = objectsGrid()) {
        objects->deleteMarked();
    }
    mDirty = true;
}

void JnUiGaebApplyPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case kStyleList:
        if (QzUiGroupCheckComboBox* list = styleList()) mTickedStyles = list->getVal();
        rebuildMaterials(false);
        break;
    case kSelectionStyle:
        if (autoRefresh() && refresh() == kCancelled)
            if (auto* combo = dynamic_cast<QzUiStyleCombo*>(child)) combo->setVal(combo->getOldVal());
        break;
    case kApply: (void)apply(); break; // a refusal is named inside and the page stays dirty
    case kAssign: assign(); break;
    case kRemove: remove(); break;
    case kRefresh: (void)refresh(); break;
    case kCheckRooms:
        if (JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid()) {
            rooms->detectRoomObjects(false);
            (void)rooms->updateTree(false);
        }
        break;
    case kView: {
        auto* view = dynamic_cast<QzUiStringComboBox*>(child);
        if (view == nullptr) break;
        const CString previous = mCurrentView;
        mCurrentView = view->getVal();
        const int result = refresh();
        if (result == kCancelled) {
            mCurrentView = previous;
            view->setVal(previous);
        } else if (result == kRefreshed) {
            if (CWnd* button = GetSafeHwnd() != nullptr ? GetDlgItem(kCheckRooms) : nullptr)
                button->EnableWindow(isRoomsView() ? TRUE : FALSE);
            showView();
        }
        break;
    }
    default: break;
    }
    updateControls();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

BOOL JnUiGaebApplyPage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    if (!buildStyleList()) return FALSE;
    applyTickedStyleDefault(false);
    reinitSelectionStyle();
    QzUiGroupCheckComboBox* list = styleList();
    auto* view = childControl<QzUiStringComboBox>(*this, kView);
    JnUiGaebMaterialsTreeGrid* materials = materialsGrid();
    JnUiGaebObjectsTreeGrid* objects = objectsGrid();
    JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid();
    if (list != nullptr && objects != nullptr && rooms != nullptr && materials != nullptr && view != nullptr) {
        list->setParent(GetParent());
        (void)list->restoreSelectionFromReg(kDialogSection);
        mTickedStyles = list->getVal();
        objects->restoreTreeNodeStateFromReg(kObjects, kDialogSection);
        rooms->restoreTreeNodeStateFromReg(kRooms, kDialogSection);
        (void)buildStyleList();
        materials->restoreTreeNodeStateFromReg(kMaterials, kDialogSection);
        materials->fillGrid();
        mCatalogueType = JnDbExtCatalogsManager::instance().currentExtCatalog();
        QzArray<CString> views;
        views.Add(zeva::gaebui::text(kBuildingPartsView));
        views.Add(zeva::gaebui::text(kApplyRoomsView));
        (void)view->AddStrings(views);
        view->setVal(mCurrentView);
        showView();
        if (CWnd* button = GetDlgItem(kCheckRooms)) button->EnableWindow(isRoomsView() ? TRUE : FALSE);
        updateControls();
    }
    return refresh() == kRefreshed ? TRUE : FALSE;
}

BOOL JnUiGaebApplyPage::OnSetActive() {
    JnUiGaebMaterialsTreeGrid* materials = materialsGrid();
    if (materials == nullptr || styleList() == nullptr) return FALSE;
    (void)materials->saveNodeState();
    bool catalogueChanged = false;
    const int current = JnDbExtCatalogsManager::instance().currentExtCatalog();
    if (current != mCatalogueType) {
        mCatalogueType = current;
        mTickedStyles.RemoveAll();
        catalogueChanged = true;
    }
    (void)buildStyleList();
    applyTickedStyleDefault(catalogueChanged);
    // The default may tick other styles than the list was built with.
    rebuildMaterials(true);
    if (autoRefresh()) (void)refresh();
    reinitSelectionStyle();
    (void)materials->restoreNodeState();
    materials->fillGrid();
    JnUiGaebObjectsTreeGrid* objects = objectsGrid();
    JnUiGaebObjectsTreeGridRMM* rooms = roomsGrid();
    if (objects != nullptr && rooms != nullptr) {
        objects->rebuildTree(true, false);
        JnDbDataRMM& model = rooms->getVal();
        for (INT_PTR d = 0; d < model.children.GetSize(); ++d)
            for (INT_PTR r = 0; r < model.children[d].children.GetSize(); ++r) {
                JnDbDataRMMRoom& room = model.children[d].children[r];
                if (room.children.GetSize() > 0) continue;
                QzRoomQntData record;
                if (JnDbExtMatSelectionManager::instance().getRoomData(room.getId(), record) == Korv::eOk)
                    room.init(record);
            }
        rooms->rebuildTree(true, false);
    }
    return QzUiPropertyPage::OnSetActive();
}

BOOL JnUiGaebApplyPage::OnKillActive() {
    if (autoRefresh() && refresh() == kCancelled) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiGaebApplyPage::OnOK() {
    if (mDirty) {
        // A refusal is named and counted inside; the sheet closes either way.
        (void)writeShownTree();
        mDirty = false;
    }
    QzUiPropertyPage::OnOK();
}

bool JnUiGaebApplyPage::restoreDialogSettings() {
    zeva::gaebui::keepGridLayout(materialsGrid(), kMaterials, true);
    zeva::gaebui::keepGridLayout(objectsGrid(), kObjects, true);
    zeva::gaebui::keepGridLayout(roomsGrid(), kRooms, true);
    return true;
}

bool JnUiGaebApplyPage::saveDialogSettings() {
    zeva::gaebui::keepGridLayout(materialsGrid(), kMaterials, false);
    zeva::gaebui::keepGridLayout(objectsGrid(), kObjects, false);
    zeva::gaebui::keepGridLayout(roomsGrid(), kRooms, false);
    if (QzUiGroupCheckComboBox* list = styleList()) (void)list->saveSelectionToReg(kDialogSection);
    return true;
}
