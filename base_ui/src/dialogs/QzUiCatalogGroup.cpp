// The style chooser group: reacts to its combo box and buttons itself, talks to
// the style manager and the dialogs it opens, and leaves creating, saving and
// applying the style data to its container.
#include "ZevaBaseUi/QzUiCatalogGroup.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialogKeynotes.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/msgbox.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDbGeo.h"

QzUiCatalogGroup::QzUiCatalogGroup(unsigned int groupId, unsigned int comboId, unsigned int descriptionId,
                                   unsigned int saveAsId, unsigned int deleteId, unsigned int importExportId,
                                   unsigned int keynoteId, const KvRxClass* styleClass, KvDbDatabase* drawing,
                                   bool notifyOnCommit)
    : QzUiCompositeProperty(groupId), mComboId(comboId), mDescriptionId(descriptionId), mSaveAsId(saveAsId),
      mDeleteId(deleteId), mImportExportId(importExportId), mKeynoteId(keynoteId), mStyleClass(styleClass),
      mDrawing(drawing) {
    mStandardNames.Add(qelarch::standardStyleName());
    addProperty(new QzUiStyleCombo(comboId, styleClass, false, drawing, notifyOnCommit));
    addProperty(new QzUiStringStatic(descriptionId));
    addProperty(new QzUiBitmapButton(saveAsId));
    addProperty(new QzUiBitmapButton(deleteId));
    if (importExportId != 0) addProperty(new QzUiBitmapButton(importExportId));
    if (keynoteId != 0 && ZevaUiApp::getRcpManager() != nullptr) addProperty(new QzUiBitmapButton(keynoteId));
}

QzUiCatalogGroup::~QzUiCatalogGroup() = default;

QzUiStyleCombo* QzUiCatalogGroup::combo() const { return dynamic_cast<QzUiStyleCombo*>(getProperty(mComboId)); }
QzUiStringStatic* QzUiCatalogGroup::description() const {
    return dynamic_cast<QzUiStringStatic*>(getProperty(mDescriptionId));
}

CString QzUiCatalogGroup::getSelectedName() const {
    QzUiStyleCombo* c = combo();
    return c ? c->getVal() : CString();
}
CString QzUiCatalogGroup::getSelectedDescription() const {
    QzUiStringStatic* d = description();
    return d ? d->getVal() : CString();
}
CString QzUiCatalogGroup::getOldName() const {
    QzUiStyleCombo* c = combo();
    return c ? c->getOldVal() : CString();
}
CString QzUiCatalogGroup::getOldDescription() const {
    QzUiStringStatic* d = description();
    return d ? d->getOldVal() : CString();
}

KvDbObjectId QzUiCatalogGroup::getSelectedId() const {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(mStyleClass, getSelectedName(), id, mDrawing)) return KvDbObjectId();
    return id;
}

bool QzUiCatalogGroup::selectStyle(const CString& name, bool refresh) {
    QzUiStyleCombo* c = combo();
    if (!c) return false;
    if (refresh) refreshDispProps(name);
    c->getVal() = name;
    if (c->isMultiSelect()) return true;
    CString text;
    // A style the drawing lacks shows no description.
    (void)QzUiStyleManager::instance().getStyleDescription(mStyleClass, name, text, mDrawing);
    QzUiStringStatic* d = description();
    if (!d) return false;
    d->getVal() = text;
    return true;
}

bool QzUiCatalogGroup::rescanStyleList() {
    QzUiStyleCombo* c = combo();
    return c ? c->initialize() : false;
}

bool QzUiCatalogGroup::remove(const CString& name) {
    QzUiStyleCombo* c = combo();
    return c ? c->remove(name) : false;
}

void QzUiCatalogGroup::setDatabase(KvDbDatabase* drawing) {
    mDrawing = drawing;
    if (QzUiStyleCombo* c = combo()) c->setDatabase(drawing);
}

void QzUiCatalogGroup::refreshDispProps(const CString& name) {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(mStyleClass, name, id, mDrawing) || id.isNull()) return;
    KvDbObjectPointer<KvDbObject> style(id, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return;
    QzDbDispPropsManager& manager = style->isA() == QelDbMaterialDef::desc()
                                        ? QzDbMaterialDisplayManager::baseInstance()
                                        : QzDbDispPropsManager::instance();
    try {
        (void)manager.readStyleOverrides(style.object(), true);
    } catch (...) {
        // The style closes with the pointer; the tree keeps what it had.
    }
}

void QzUiCatalogGroup::getKeynoteFromCurrentStyle() {
    if (mKeynoteId == 0) return;
    mKeynote.Empty();
    mKeynoteText.Empty();
    KvDbObjectPointer<QelDbDictRecord> style(getSelectedId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return;
    std::wstring keynote, text;
    if (style->getKeynote(keynote, text) != Korv::eOk) return;
    mKeynote = keynote.c_str();
    mKeynoteText = text.c_str();
}

// The style is looked up in the group's drawing, where the chooser found it,
// not in whatever drawing happens to be the working one.
void QzUiCatalogGroup::setKeynoteToCurrentStyle(const CString& styleName) {
    if (mKeynoteId == 0) return;
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(mStyleClass, styleName, id, mDrawing)) return;
    KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForWrite);
    if (style.openStatus() != Korv::eOk) return;
    (void)style->setKeynote(mKeynote.GetString());
}

void QzUiCatalogGroup::checkMultiSelection() {
    if (!isMultiSelectModeEnabled()) return;
    QzUiStyleCombo* c = combo();
    auto* saveAs = dynamic_cast<QzUiBitmapButton*>(getProperty(mSaveAsId));
    auto* remove = dynamic_cast<QzUiBitmapButton*>(getProperty(mDeleteId));
    QzUiAbstractProperty* importExport = mImportExportId != 0 ? getProperty(mImportExportId) : nullptr;
    if (!c || !saveAs || !remove || !importExport) return;
    const bool single = !c->isMultiSelect();
    if (saveAs->GetSafeHwnd()) saveAs->EnableWindow(single);
    if (remove->GetSafeHwnd()) remove->EnableWindow(single);
}

bool QzUiCatalogGroup::initialize() {
    QzUiStyleCombo* c = combo();
    if (!c) return false;
    bool selected = false;
    if (!c->getVal().IsEmpty()) {
        selected = selectStyle(c->getVal(), false);
        getKeynoteFromCurrentStyle();
    }
    checkMultiSelection();
    return selected;
}

void QzUiCatalogGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int /*code*/) {
    QzUiStyleCombo* c = combo();
    QzUiStringStatic* d = description();
    if (!c || !d || !child) return;
    CString name = c->getVal();
    CString text = d->getVal();
    CWnd* parent = c->GetSafeHwnd() ? c->GetParent() : nullptr;
    if (!parent) return;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    QzUiCompositeProperty* container = getContainer();
    const unsigned int id = child->getId();

    if (id == mComboId) {
        if (!c->isMultiSelect()) {
            // A style the drawing lacks shows no description.
            (void)styles.getStyleDescription(mStyleClass, name, text, mDrawing);
            d->getVal() = text;
        }
        checkMultiSelection();
        if (container) container->childWasChanged(this, kSelectionChanged);
    } else if (id == mSaveAsId) {
        QzUiSaveDlg dialog(mStyleClass, parent, mDrawing);
        dialog.setData(name, text);
        if (dialog.DoModal() != IDOK) return;
        dialog.getData(name, text);
        (void)styles.removeNamePrefix(name);
        c->getVal() = name;
        d->getVal() = text;
        if (container) container->childWasChanged(this, kSavedAs);
    } else if (id == mDeleteId) {
        if (::MessageBoxW(parent->GetSafeHwnd(), zeva::ui::text(10422).GetString(), zeva::ui::text(10901).GetString(),
                          MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        bool refused = false;
        for (INT_PTR i = 0; i < mStandardNames.GetSize() && !refused; ++i) refused = mStandardNames[i] == name;
        if (!refused) refused = !styles.deleteStyle(mStyleClass, name, mDrawing);
        if (refused) {
            (void)::MessageBoxW(parent->GetSafeHwnd(), zeva::ui::text(10420).GetString(),
                                zeva::ui::text(10901).GetString(), MB_OK);
            return;
        }
        if (container) container->childWasChanged(this, kDeleted);
    } else if (mImportExportId != 0 && id == mImportExportId) {
        CString file;
        bool noOwnDrawing = true;
        KvDbHostApplicationServices* services = kvdbHostApplicationServices();
        KvDbDatabase* previous = services->workingDatabase();
        if (mDrawing != nullptr) {
            services->setWorkingDatabase(mDrawing);
            const wchar_t* name = nullptr;
            if (mDrawing->getFilename(name) == Korv::eOk && name) file = name;
            noOwnDrawing = false;
        }
        {
            QzUiImportExportDialog dialog(mStyleClass, parent, file, noOwnDrawing);
            (void)dialog.DoModal();
        }
        if (container) container->childWasChanged(this, kImportExport);
        services->setWorkingDatabase(previous);
    } else if (mKeynoteId != 0 && id == mKeynoteId) {
        QzUiDialogKeynotes dialog(parent);
        dialog.setKeynoteData(mKeynote, mKeynoteText);
        if (dialog.DoModal() != IDOK || !dialog.isKeynoteChanged()) return;
        const CString keynote = mKeynote, keynoteText = mKeynoteText;
        dialog.getKeynoteData(mKeynote, mKeynoteText);
        // Leaving the dialog's keynote field counts as a change there even when the keynote
        // stays the same: only a different keynote or text changes the style.
        if (mKeynote == keynote && mKeynoteText == keynoteText) return;
        if (container) container->childWasChanged(this, kKeynote);
    }
}
