// UIDEMOSAVE and UIDEMOSTYLES: the framework's save dialog and the style
// catalogue's export, import with replace and undo, as the import and export
// dialog drives them.
#include "ZevaUiDemoStyles.h"

#include <memory>
#include <string>

#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace {

std::wstring descriptionOf(KvDbObjectId id) {
    KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForRead);
    return style.openStatus() == Korv::eOk ? style->description() : std::wstring(L"(not readable)");
}

// Gives the catalogue copy's style of that name another description.
bool changeInCatalogue(const CString& catalogue, const CString& name, const wchar_t* description) {
    KvDbDatabase side(false, true);
    if (side.readDwgFile(catalogue.GetString(), KvDb::kForReadAndWriteNoShare, false, nullptr) != Korv::eOk)
        return false;
    std::unique_ptr<QelDict> dict(QzUiStyleManager::instance().getStyleDictionary(QelDbWindowStyle::desc(), &side));
    KvDbObjectId id;
    if (!dict || dict->getIdExact(name.GetString(), id) != Korv::eOk) return false;
    {
        KvDbObjectPointer<QelDbDictRecord> style(id, KvDb::kForWrite);
        if (style.openStatus() != Korv::eOk || style->setDescription(description) != Korv::eOk) return false;
    }
    return side.saveAs(catalogue.GetString()) == Korv::eOk;
}

} // namespace

void zevaUiDemoSave() {
    QzUiSaveDlg dialog(QelDbWallStyle::desc(), nullptr, nullptr);
    dialog.setData(CString(L"Stil 1"), CString());
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"UIDEMOSAVE: cancelled\n");
        return;
    }
    CString name, description;
    dialog.getData(name, description);
    kvutPrintf(L"UIDEMOSAVE: %s\n", name.GetString());
}

void zevaUiDemoStyles() {
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    const KvRxClass* cls = QelDbWindowStyle::desc();
    CString catalogue;
    // The answer is whether the file is there: the copy below tells a missing one.
    (void)styles.getCatalogPath(catalogue);
    const CString copy = L"C:\\out\\catalog-copy.dwg";
    if (catalogue.IsEmpty() || !CopyFileW(catalogue.GetString(), copy.GetString(), FALSE)) {
        kvutPrintf(L"UIDEMOSTYLES: no style catalogue to copy\n");
        return;
    }
    QzArray<CString> names;
    if (!styles.getStyleNamesFromFile(CString(), cls, names) || names.GetSize() == 0) {
        // The sample house's windows have no style of their own: the demo makes one.
        KvDbObjectId made;
        KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
        if (QelDbStyle::create(working, QelDbWindowStyle::desc(), L"Fenster Sued", made) != Korv::eOk) {
            kvutPrintf(L"UIDEMOSTYLES: no window style\n");
            return;
        }
        {
            KvDbObjectPointer<QelDbDictRecord> style(made, KvDb::kForWrite);
            if (style.openStatus() == Korv::eOk) (void)style->setDescription(L"aus der Zeichnung");
        }
        names.RemoveAll();
        names.Add(L"Fenster Sued");
        kvutPrintf(L"UIDEMOSTYLES: window style \"Fenster Sued\" made for the demo\n");
    }
    QzArray<CString> one;
    one.Add(names[0]);
    KvDbObjectId before;
    // A style the drawing lacks leaves the id null, which the line printed shows.
    (void)styles.getStyleId(cls, names[0], before, nullptr);
    kvutPrintf(L"UIDEMOSTYLES: style \"%s\", data \"%s\"\n", names[0].GetString(), descriptionOf(before).c_str());

    // Export into the catalogue copy; the user keeps the change.
    (void)styles.markForUndoIE();
    const bool opened = styles.openCatalogIE(copy);
    const bool exported = styles.copyStyles(CString(), copy, cls, one, KvDb::kDrcReplace, false);
    (void)styles.closeCatalogIE(true);
    (void)styles.endCopyStylesIE(false);
    kvutPrintf(L"UIDEMOSTYLES: exported %s\n", opened && exported ? L"yes" : L"no");

    // Changed in the catalogue, imported back with replace.
    (void)changeInCatalogue(copy, names[0], L"aus dem Katalog");
    (void)styles.markForUndoIE();
    const bool imported = styles.copyStyles(copy, CString(), cls, one, KvDb::kDrcReplace, false);
    (void)styles.endCopyStylesIE(false);
    KvDbObjectId after;
    // A style the drawing lacks leaves the id null, which the line printed shows.
    (void)styles.getStyleId(cls, names[0], after, nullptr);
    kvutPrintf(L"UIDEMOSTYLES: imported %s, id unchanged %s, data \"%s\"\n", imported ? L"yes" : L"no",
               after == before ? L"yes" : L"no", descriptionOf(after).c_str());

    // A second import, undone.
    (void)changeInCatalogue(copy, names[0], L"zweite Fassung");
    (void)styles.markForUndoIE();
    (void)styles.copyStyles(copy, CString(), cls, one, KvDb::kDrcReplace, false);
    kvutPrintf(L"UIDEMOSTYLES: second import data \"%s\"\n", descriptionOf(after).c_str());
    (void)styles.endCopyStylesIE(true);
    kvutPrintf(L"UIDEMOSTYLES: after undo data \"%s\"\n", descriptionOf(after).c_str());
}

void zevaUiDemoCheckCombo() {
    // A window of its own holds the combo box, as a dialog's would.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    {
        QzUiGroupCheckComboBox combo(1001, nullptr);
        const RECT rect{10, 10, 210, 160};
        if (!combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, rect,
                          CWnd::FromHandle(owner), 1001)) {
            kvutPrintf(L"UIDEMOCHECKCOMBO: no combo box\n");
            DestroyWindow(owner);
            return;
        }
        for (const auto& item :
             {std::pair<const wchar_t*, int>{L"Holz", 1}, {L"Eiche", 1}, {L"Kiefer", 1}, {L"Metall", 2}, {L"Stahl", 2}})
            (void)combo.AddString(item.first, item.second);
        for (int checked : {1, 2, 4}) (void)combo.SetCheck(checked, true, true, true);
        combo.updateTitleText();
        kvutPrintf(L"UIDEMOCHECKCOMBO: %s\n", combo.GetTitleText().GetString());
        combo.IncludeGroupsInTitle(true);
        combo.updateTitleText();
        kvutPrintf(L"UIDEMOCHECKCOMBO with groups: %s\n", combo.GetTitleText().GetString());
        combo.DestroyWindow();
    }
    DestroyWindow(owner);
}
