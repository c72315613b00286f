/// \file The style import and export dialog. The style manager reads, clones
/// and keeps the catalogue; the dialog decides what is copied where and when
/// the catalogue is closed.
#include "ZevaBaseUi/QzUiImportExportDialog.h"

#include <algorithm>

#include "DialogCommon.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCollisionDialog.h"
#include "ZevaBaseUi/QzUiPathCombo.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvwin/msgbox.h"
#include "kvwin/scrolling.h"

namespace {

enum : unsigned {
    kIeTextOpenFailed = 10425,
    kIeTextNoCatalog = 10434,
    kIeTextDrawings = 10581,
    kIeTextTemplates = 10582,
    kIeTextCloseChanged = 10583,
    kIeTextCaption = 10901,
    kIeTextDrawingList = 10658,
    kIeTextSideDrawingList = 10659,
    kIeTextCatalogList = 10660,
    kIeTextSideCatalogList = 10661
};
const wchar_t* const kIeReservedStyle = L"Sfbmo383";
const wchar_t* const kIeMruSection = L"General\\Dialogs\\ImpExp";
const wchar_t* const kIeExportSection = L"GaebExport";
const wchar_t* const kIeCatalogValue = L"GAEBImpExpCatPath";

// A text system variable of the host; empty when it has none.
CString ieSysVar(const wchar_t* name) {
    resbuf value{};
    if (kvedGetVar(name, &value) != RTNORM) return CString();
    CString text;
    if (value.restype == RTSTR && value.resval.rstring != nullptr) text = value.resval.rstring;
    if (value.restype == RTSTR) kvutDelString(value.resval.rstring);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiImportExportDialog, QzUiDialog)
ON_LBN_SELCHANGE(12102, OnSelchangeIdcListCurent)
ON_LBN_SELCHANGE(12103, OnSelchangeIdcListExternal)
END_MESSAGE_MAP()

QzUiImportExportDialog::QzUiImportExportDialog(const KvRxClass* styleClass, CWnd* parent, const CString& drawingName,
                                               bool isCurrentDrawing)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout),
      styleClass(styleClass), drawingName(drawingName), isCurrentDrawing(isCurrentDrawing) {
    addProperty(new QzUiButton(kImportButton, false));
    addProperty(new QzUiButton(kExportButton, false));
    addProperty(new QzUiButton(kBrowseButton, false));
    addProperty(new QzUiStringStatic(kDrawingCaption));
    addProperty(new QzUiStringStatic(kCatalogCaption));
    addProperty(new QzUiStringEdit(kDrawingNameEdit));
    auto* combo = new QzUiPathCombo(kPathCombo);
    addProperty(combo);
    CString path;
    if (isCurrentDrawing) {
        (void)QzUiStyleManager::instance().getCatalogPath(path); // a missing file still gives its path
    } else {
        QzRegistry_ settings(kIeExportSection, KvDb::kForRead, L"GAEB_EXPORT", false);
        settings.getString(kIeCatalogValue, path, CString());
    }
    combo->setVal(path);
    combo->save();
    initialCatalogPath = path;
}

QzUiImportExportDialog::~QzUiImportExportDialog() = default;

void QzUiImportExportDialog::DoDataExchange(CDataExchange* pDX) {
    if (!catalogList.GetSafeHwnd()) (void)catalogList.SubclassWindow(pDX->PrepareCtrl(static_cast<int>(kCatalogList)));
    if (!drawingList.GetSafeHwnd()) (void)drawingList.SubclassWindow(pDX->PrepareCtrl(static_cast<int>(kDrawingList)));
    QzUiDialog::DoDataExchange(pDX);
}

CString QzUiImportExportDialog::getExternalCatalog() const {
    auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo));
    return combo ? combo->getVal() : CString();
}

CString QzUiImportExportDialog::getOldExternalCatalog() const {
    auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo));
    return combo ? combo->getOldVal() : CString();
}

void QzUiImportExportDialog::setExternalCatalog(const CString& path) {
    if (auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo))) combo->setVal(path);
}

void QzUiImportExportDialog::restoreExternalCatalog() {
    if (auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo))) combo->getVal() = combo->getOldVal();
}

bool QzUiImportExportDialog::restoreDialogSettings() {
    auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo));
    if (!combo || !combo->GetSafeHwnd()) return false;
    QzArray<CString> paths;
    {
        QzRegistry_ settings(kIeMruSection, KvDb::kForRead, CString(), false);
        if (!settings.getStringArray(L"MRU", paths)) return false;
    }
    // Files that are gone are not offered again.
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        if (isReadableFile(paths[i]) && combo->FindStringExact(-1, paths[i].GetString()) == CB_ERR)
            (void)combo->AddString(paths[i].GetString());
    return true;
}

bool QzUiImportExportDialog::saveDialogSettings() {
    auto* combo = dynamic_cast<QzUiPathCombo*>(getProperty(kPathCombo));
    if (!combo || !combo->GetSafeHwnd()) return false;
    QzArray<CString> paths;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        paths.Add(text);
    }
    QzRegistry_ settings(kIeMruSection, KvDb::kForWrite, CString(), false);
    return settings.setStringArray(L"MRU", paths);
}

bool QzUiImportExportDialog::initialize() {
    (void)QzUiStyleManager::instance().markForUndoIE();
    updateDrawingList();
    const CString path = getExternalCatalog();
    if (path.IsEmpty() && !isCurrentDrawing) {
        setExternalCatalog(CString());
    } else if (!openExternalCatalog(path)) {
        // The style manager has reported the file; the dialog goes on without a catalogue.
        setExternalCatalog(CString());
    }
    swapSelectionState(2);
    (void)updateListScrollBar(kCatalogList);
    (void)updateListScrollBar(kDrawingList);
    return true;
}

BOOL QzUiImportExportDialog::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"ImportExportDialog Position");
    auto* drawingCaption = dynamic_cast<QzUiStringStatic*>(getProperty(kDrawingCaption));
    auto* catalogCaption = dynamic_cast<QzUiStringStatic*>(getProperty(kCatalogCaption));
    auto* nameEdit = dynamic_cast<QzUiStringEdit*>(getProperty(kDrawingNameEdit));
    if (drawingCaption)
        drawingCaption->getVal() = zeva::ui::text(isCurrentDrawing ? kIeTextDrawingList : kIeTextSideDrawingList);
    if (catalogCaption)
        catalogCaption->getVal() = zeva::ui::text(isCurrentDrawing ? kIeTextCatalogList : kIeTextSideCatalogList);
    if (nameEdit) nameEdit->getVal() = isCurrentDrawing ? ieSysVar(L"DWGPREFIX") + ieSysVar(L"DWGNAME") : drawingName;
    if (initialCatalogPath.IsEmpty()) enableProperty(kPathCombo, false);
    UpdateData(FALSE);
    return TRUE;
}

void QzUiImportExportDialog::updateDrawingList() {
    QzArray<CString> names;
    if (!QzUiStyleManager::instance().getStyleNamesFromFile(CString(), styleClass, names) || !drawingList.GetSafeHwnd())
        return;
    drawingList.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i] != kIeReservedStyle) (void)drawingList.AddString(names[i].GetString());
}

void QzUiImportExportDialog::updateExternalList(const CString& path) {
    QzArray<CString> names;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    if (!styles.getStyleNamesFromFile(path, styleClass, names)) {
        CString message;
        message.Format(zeva::ui::text(kIeTextOpenFailed).GetString(), getExternalCatalog().GetString(), 0);
        (void)::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::ui::text(kIeTextCaption).GetString(),
                            MB_ICONWARNING);
        restoreExternalCatalog();
        return;
    }
    if (catalogList.GetSafeHwnd()) {
        catalogList.ResetContent();
        for (INT_PTR i = 0; i < names.GetSize(); ++i) (void)catalogList.AddString(names[i].GetString());
    }
    (void)styles.setCatalogStyleNames(names);
}

void QzUiImportExportDialog::swapSelectionState(int which) {
    auto* import = dynamic_cast<QzUiButton*>(getProperty(kImportButton));
    auto* exportButton = dynamic_cast<QzUiButton*>(getProperty(kExportButton));
    if (!import || !exportButton || !import->GetSafeHwnd() || !exportButton->GetSafeHwnd()) return;
    auto clear = [](CListBox& list) {
        if (list.GetSafeHwnd()) (void)list.SetSel(-1, FALSE);
    };
    switch (which) {
    case 0:
        clear(drawingList);
        import->EnableWindow(catalogList.GetSelCount() > 0);
        exportButton->EnableWindow(FALSE);
        break;
    case 1:
        clear(catalogList);
        exportButton->EnableWindow(drawingList.GetSelCount() > 0);
        import->EnableWindow(FALSE);
        break;
    default:
        import->EnableWindow(FALSE);
        exportButton->EnableWindow(FALSE);
        clear(drawingList);
        clear(catalogList);
        break;
    }
}

void QzUiImportExportDialog::OnSelchangeIdcListCurent() { swapSelectionState(1); }
void QzUiImportExportDialog::OnSelchangeIdcListExternal() { swapSelectionState(0); }

bool QzUiImportExportDialog::updateListScrollBar(unsigned id) {
    CListBox* list = id == kCatalogList ? &catalogList : id == kDrawingList ? &drawingList : nullptr;
    if (!list || !list->GetSafeHwnd()) return false;
    QzArray<CString> texts = listNames(*list, false);
    ::ShowScrollBar(list->GetSafeHwnd(), SB_HORZ, TRUE);
    list->SetHorizontalExtent(zeva::ui::detail::textExtentWithMargin(*list, texts, 4));
    return true;
}

QzArray<CString> QzUiImportExportDialog::listNames(const CListBox& list, bool selectedOnly) {
    QzArray<CString> names;
    if (!list.GetSafeHwnd()) return names;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (selectedOnly && list.GetSel(i) <= 0) continue;
        CString text;
        list.GetText(i, text);
        names.Add(text);
    }
    return names;
}

bool QzUiImportExportDialog::detectCollisions(const QzArray<CString>& existing, QzArray<CString>& candidates,
                                              QzArray<CString>& collisions) {
    collisions.RemoveAll();
    QzArray<CString> kept;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        bool found = false;
        for (INT_PTR k = 0; k < existing.GetSize() && !found; ++k) found = existing[k] == candidates[i];
        (found ? collisions : kept).Add(candidates[i]);
    }
    candidates = kept;
    return collisions.GetSize() > 0;
}

KvDb::DuplicateRecordCloning QzUiImportExportDialog::callCollisionAlertDialog(const QzArray<CString>& names) {
    QzUiCollisionDialog dialog(names, this);
    if (dialog.DoModal() != IDOK) return KvDb::kDrcNotApplicable;
    switch (dialog.getChoice()) {
    case 1: return KvDb::kDrcReplace;
    case 2: return KvDb::kDrcMangleName;
    default: return KvDb::kDrcIgnore;
    }
}

bool QzUiImportExportDialog::copyStyles(QzArray<CString>& names, const CString& source, const CString& target,
                                        KvDb::DuplicateRecordCloning mode, bool direct) {
    return QzUiStyleManager::instance().copyStyles(source, target, styleClass, names, mode, direct);
}

void QzUiImportExportDialog::enableEndButtons(bool enable) {
    for (int id : {IDOK, IDCANCEL})
        if (HWND button = ::GetDlgItem(GetSafeHwnd(), id)) ::EnableWindow(button, enable ? TRUE : FALSE);
}

void QzUiImportExportDialog::onImport() {
    QzArray<CString> selection = listNames(catalogList, true);
    const CString path = getExternalCatalog();
    enableEndButtons(false);
    QzArray<CString> collisions;
    while (detectCollisions(listNames(drawingList, false), selection, collisions)) {
        const KvDb::DuplicateRecordCloning mode = callCollisionAlertDialog(collisions);
        if (mode == KvDb::kDrcNotApplicable) {
            enableEndButtons(true);
            return;
        }
        // Kept names are copied no further; the others of the selection still are.
        if (mode != KvDb::kDrcIgnore) (void)copyStyles(collisions, path, CString(), mode, false);
        updateDrawingList();
    }
    if (selection.GetSize() > 0) (void)copyStyles(selection, path, CString(), KvDb::kDrcIgnore, true);
    updateDrawingList();
    enableEndButtons(true);
}

void QzUiImportExportDialog::onExport() {
    QzArray<CString> selection = listNames(drawingList, true);
    const CString path = getExternalCatalog();
    if (path.IsEmpty()) {
        (void)::MessageBoxW(GetSafeHwnd(), zeva::ui::text(kIeTextNoCatalog).GetString(),
                            zeva::ui::text(kIeTextCaption).GetString(), MB_ICONWARNING);
        return;
    }
    enableEndButtons(false);
    QzArray<CString> collisions;
    while (detectCollisions(listNames(catalogList, false), selection, collisions)) {
        const KvDb::DuplicateRecordCloning mode = callCollisionAlertDialog(collisions);
        if (mode == KvDb::kDrcNotApplicable) {
            enableEndButtons(true);
            return;
        }
        if (copyStyles(collisions, CString(), path, mode, false)) catalogModified = true;
        updateExternalList(path);
    }
    if (selection.GetSize() > 0 && copyStyles(selection, CString(), path, KvDb::kDrcIgnore, false))
        catalogModified = true;
    updateExternalList(path);
    enableEndButtons(true);
}

bool QzUiImportExportDialog::openExternalCatalog(const CString& path) {
    if (!QzUiStyleManager::instance().openCatalogIE(path)) return false;
    catalogOpen = !path.IsEmpty();
    updateExternalList(path);
    return true;
}

bool QzUiImportExportDialog::closeExternalCatalog(const CString& path) {
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    if (catalogModified) {
        CString question;
        question.Format(zeva::ui::text(kIeTextCloseChanged).GetString(), path.GetString());
        const int answer = ::MessageBoxW(GetSafeHwnd(), question.GetString(),
                                         zeva::ui::text(kIeTextCaption).GetString(), MB_YESNOCANCEL | MB_TASKMODAL);
        if (answer == IDCANCEL) return false;
        // Yes discards the exports (the catalogue's earlier state is written back), No keeps them.
        const bool closed = styles.closeCatalogIE(answer != IDYES);
        if (closed && answer == IDYES) catalogModified = false;
        if (closed) catalogOpen = false;
        return closed;
    }
    // Every catalogue this dialog opened is closed again, so that no backup copy stays behind.
    if (catalogOpen || !initialCatalogPath.IsEmpty()) (void)styles.closeCatalogIE(true);
    catalogOpen = false;
    return true;
}

void QzUiImportExportDialog::selectNewCatalog() {
    if (!closeExternalCatalog(getOldExternalCatalog())) {
        restoreExternalCatalog();
        return;
    }
    const CString path = getExternalCatalog();
    // A side drawing is never its own catalogue.
    const bool opened = !(!isCurrentDrawing && path == drawingName) && openExternalCatalog(path);
    if (opened) return;
    CString message;
    message.Format(zeva::ui::text(kIeTextOpenFailed).GetString(), path.GetString(), 0);
    (void)::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::ui::text(kIeTextCaption).GetString(), MB_ICONWARNING);
    restoreExternalCatalog();
    const CString previous = getExternalCatalog();
    if (!previous.IsEmpty()) (void)openExternalCatalog(previous);
}

void QzUiImportExportDialog::onChangeExternalCatalog() { selectNewCatalog(); }

void QzUiImportExportDialog::onBrowse() {
    CString filter;
    filter.Format(L"%s (*.dwg)|*.dwg|%s (*.dwt)|*.dwt||", zeva::ui::text(kIeTextDrawings).GetString(),
                  zeva::ui::text(kIeTextTemplates).GetString());
    CFileDialog dialog(TRUE, L"dwg", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.GetString(), this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty()) return;
    setExternalCatalog(dialog.GetPathName());
    selectNewCatalog();
    if (!getExternalCatalog().IsEmpty()) enableProperty(kPathCombo, true);
}

void QzUiImportExportDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int /*code*/) {
    if (!child) return;
    switch (child->getId()) {
    case kImportButton:
        onImport();
        (void)updateListScrollBar(kDrawingList);
        break;
    case kExportButton:
        onExport();
        (void)updateListScrollBar(kCatalogList);
        break;
    case kBrowseButton:
        onBrowse();
        (void)updateListScrollBar(kCatalogList);
        break;
    case kPathCombo:
        onChangeExternalCatalog();
        (void)updateListScrollBar(kCatalogList);
        break;
    default: (void)updateListScrollBar(kCatalogList); break;
    }
    UpdateData(FALSE);
}

void QzUiImportExportDialog::OnOK() {
    if (!closeExternalCatalog(getExternalCatalog())) return;
    (void)QzUiStyleManager::instance().endCopyStylesIE(false);
    {
        QzRegistry_ settings(kIeExportSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(settings.setString(kIeCatalogValue, getExternalCatalog().GetString()));
    }
    QzUiDialog::OnOK();
}

void QzUiImportExportDialog::OnCancel() {
    if (!closeExternalCatalog(getExternalCatalog())) return;
    (void)QzUiStyleManager::instance().endCopyStylesIE(true);
    EndDialog(IDCANCEL);
}
