/// \file The render-material choice: list entry 0 is "no render material",
/// entry k the drawing's material k - 1; the first preview follows the list.
#include "ZevaBaseUi/QzUiSelectRenderingMaterialDlg.h"

#include "dialogs/DialogCommon.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvgs/kvgs.h"
#include "kvwin/windows.h"

namespace {

enum : unsigned { kTextNoRenderMaterial = 10602 };

// The block of that name in the working drawing; null when there is none.
KvDbObjectId blockIdOf(const wchar_t* name) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTable* table = nullptr;
    KvDbObjectId id;
    if (!db || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk || !table) return id;
    if (table->getAt(name, id) != Korv::eOk) id = KvDbObjectId();
    table->close();
    return id;
}

bool renderBlockExists(const wchar_t* name) { return !blockIdOf(name).isNull(); }

} // namespace

QzUiSelectRenderingMaterialDlg::QzUiSelectRenderingMaterialDlg(const CString& moduleName, UINT templateId,
                                                               UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId) {
    addProperty(new QzUiListBox(kMaterialList));
    addProperty(new QzUiStringStatic(kChosenName));
}

QzUiSelectRenderingMaterialDlg::~QzUiSelectRenderingMaterialDlg() {
    if (previewsAttached) {
        newPreview.UnsubclassWindow();
        oldPreview.UnsubclassWindow();
    }
}

bool QzUiSelectRenderingMaterialDlg::setData(const KvDbObjectId& current, const QzArray<CString>& materialNames,
                                             const QzArray<KvDbObjectId>& materialIds) {
    selectedId = current;
    names = materialNames;
    ids = materialIds;
    return true;
}

bool QzUiSelectRenderingMaterialDlg::getSelectedId(KvDbObjectId& id) const {
    id = selectedId;
    return true;
}

KvDbObjectId QzUiSelectRenderingMaterialDlg::idAtListIndex(int index) const {
    if (index <= 0 || index - 1 >= ids.GetSize()) return KvDbObjectId();
    return ids[index - 1];
}

void QzUiSelectRenderingMaterialDlg::setUpPreview(QzUiPreviewCtrl& preview, const wchar_t* block) {
    preview.initGraphics(true);
    preview.setVisualStyle(8, 7, 0, KvGiVisualStyle::kDisable);
    (void)preview.showBlock(blockIdOf(block)); // found just before: shown unless it went meanwhile
    if (KvGsView* view = preview.getView()) {
        // A parallel view from below the front right, upside up for the sample body.
        (void)view->setView(KvGePoint3d(1, -1, -1), KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, -1), 2.0, 2.0, false);
        view->invalidate();
    }
    preview.Invalidate();
}

BOOL QzUiSelectRenderingMaterialDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"BaseUi\\Dialog", L"SelectRenderingMaterialDlg Position");
    HWND first = ::GetDlgItem(m_hWnd, static_cast<int>(kNewPreview));
    HWND second = ::GetDlgItem(m_hWnd, static_cast<int>(kOldPreview));
    if (!first || !second || !newPreview.SubclassWindow(first)) return FALSE;
    if (!oldPreview.SubclassWindow(second)) {
        newPreview.UnsubclassWindow();
        return FALSE;
    }
    previewsAttached = true;
    // A block of these names that is already in the drawing is the user's:
    // only blocks made here are recoloured and removed later.
    QzDbMaterialManager& materials = QzDbMaterialManager::instance();
    madeNewBlock = materials.createPreviewBlock(kNewBlock, selectedId) == Korv::eOk;
    madeOldBlock = materials.createPreviewBlock(kOldBlock, selectedId) == Korv::eOk;
    if (renderBlockExists(kNewBlock) && renderBlockExists(kOldBlock)) {
        setUpPreview(newPreview, kNewBlock);
        setUpPreview(oldPreview, kOldBlock);
    }
    return TRUE;
}

bool QzUiSelectRenderingMaterialDlg::initialize() {
    auto* list = dynamic_cast<QzUiListBox*>(getProperty(kMaterialList));
    auto* chosen = dynamic_cast<QzUiStringStatic*>(getProperty(kChosenName));
    if (!list || !list->GetSafeHwnd()) return true;
    list->ResetContent();
    const CString none = zeva::ui::text(kTextNoRenderMaterial);
    (void)list->AddString(none.GetString(), true);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) (void)list->AddString(names[i].GetString(), true);
    list->SetHorizontalExtent(zeva::ui::detail::textExtentWithMargin(*list, names, 1));

    INT_PTR at = -1;
    if (!selectedId.isNull() && selectedId.isValid())
        for (INT_PTR i = 0; i < ids.GetSize() && at < 0; ++i)
            if (ids[i] == selectedId) at = i;
    CString shown = none;
    if (at >= 0 && at < names.GetSize()) {
        shown = names[at];
        // The static would take "&" as a mnemonic marker.
        shown.Replace(L"&", L"&&");
    }
    list->setVal(at >= 0 ? static_cast<int>(at) + 1 : 0);
    if (chosen) chosen->setVal(shown);
    return true;
}

void QzUiSelectRenderingMaterialDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* list = dynamic_cast<QzUiListBox*>(getProperty(kMaterialList));
    if (child && list && child->getId() == kMaterialList && list->GetSafeHwnd()) {
        const KvDbObjectId id = idAtListIndex(list->GetCurSel());
        if (madeNewBlock) (void)QzDbMaterialManager::instance().setPreviewRenderMaterial(kNewBlock, id);
        if (KvGsView* view = newPreview.getView()) view->invalidate();
        if (newPreview.GetSafeHwnd()) newPreview.Invalidate();
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
    UpdateData(FALSE);
}

void QzUiSelectRenderingMaterialDlg::OnOK() {
    if (auto* list = dynamic_cast<QzUiListBox*>(getProperty(kMaterialList)); list && list->GetSafeHwnd())
        selectedId = idAtListIndex(list->GetCurSel());
    QzUiDialog::OnOK();
}

void QzUiSelectRenderingMaterialDlg::removeTempBlocks() {
    QzDbMaterialManager& materials = QzDbMaterialManager::instance();
    if (madeNewBlock) (void)materials.removePreviewBlock(kNewBlock);
    if (madeOldBlock) (void)materials.removePreviewBlock(kOldBlock);
    madeNewBlock = madeOldBlock = false;
}
