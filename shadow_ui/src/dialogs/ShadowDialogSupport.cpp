/// \file Lists, layer following and number checks the shadow dialogs share.
#include "dialogs/ShadowDialogSupport.h"

#include <cwchar>

#include "ZevaBaseUi/QzUiUtils.h"
#include "core/ZevaShadowUiModule.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbUnitsText.h"
#include "mfcx/CWnd.h"

namespace zeva::shadowui {

namespace {

KvDbDatabase* workingDb() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

QzArray<CString> recordNames(KvDbSymbolTable* table, bool withXrefRecords) {
    QzArray<CString> names;
    KvDbSymbolTableIterator* it = nullptr;
    if (table == nullptr || table->newIterator(it) != Korv::eOk || it == nullptr) return names;
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getRecordId(id) != Korv::eOk) continue;
        KvDbSymbolTableRecord* record = nullptr;
        if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        // An open record has a name.
        (void)record->getName(name);
        const bool fromXref = record->isDependent();
        record->close();
        if (withXrefRecords || !fromXref) names.Add(CString(name.c_str()));
    }
    delete it;
    return names;
}

int plotStyleMode() {
    resbuf value{};
    return kvedGetVar(L"PSTYLEMODE", &value) == RTNORM ? value.resval.rint : 1;
}

} // namespace

QzArray<CString> layerNames() {
    KvDbDatabase* db = workingDb();
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return {};
    QzArray<CString> names = recordNames(table, false);
    table->close();
    return names;
}

QzArray<CString> linetypeNames() {
    KvDbDatabase* db = workingDb();
    KvDbSymbolTable* table = nullptr;
    if (db == nullptr || db->getSymbolTable(table, KvDbLinetypeTableRecord::desc(), KvDb::kForRead) != Korv::eOk)
        return {};
    QzArray<CString> names = recordNames(table, true);
    table->close();
    return names;
}

void setupLineWeight(CKvUiLineWeightComboBox& list, CWnd* dialog, int id, int weight) {
    list.SetUseByLayer(true);
    list.SetUseByBlock(true);
    (void)list.SubclassDlgItem(id, dialog);
    list.AddItems();
    list.SetCurSel(list.FindItemByLineWeight(weight));
    QzUiUtils::setComboBoxDropDownSize(list, 7);
}

void setupPlotStyle(CKvUiPlotStyleNamesComboBox& list, CWnd* dialog, int id, const std::wstring& name) {
    (void)list.SubclassDlgItem(id, dialog);
    if (plotStyleMode() != 0) {
        // Colour-dependent plot styles: the entities' plot style follows their colour.
        list.ResetContent();
        list.SetCurSel(list.AddString(L"ByColor"));
        list.EnableWindow(FALSE);
        return;
    }
    list.SetPlotStyleNames({CString(L"ByLayer"), CString(L"ByBlock"), CString(L"Normal")});
    list.AddItems();
    const int at = list.FindString(-1, CString(name.c_str()));
    list.SetCurSel(at >= 0 ? at : 0);
}

void followLayerList(CWnd* dialog, int layerId, std::wstring& recordLayer, std::initializer_list<int> redrawIds) {
    CString text;
    if (CWnd* list = dialog->GetDlgItem(layerId)) list->GetWindowText(text);
    if (std::wstring(text.GetString()) == recordLayer) return;
    if (recordLayer.empty()) recordLayer = text.GetString();
    KvDbDatabase* db = workingDb();
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId layer;
    const bool exists = !text.IsEmpty() && table->getAt(text.GetString(), layer) == Korv::eOk;
    table->close();
    if (!exists) return;
    (void)db->setClayer(layer); // a layer of this drawing's table: taken
    for (int id : redrawIds)
        if (CWnd* list = dialog->GetDlgItem(id))
            list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CString realText(double value, int mode, int precision) {
    wchar_t buffer[21] = {};
    (void)kvdbRToS(value, mode, precision, buffer, 21);
    return CString(buffer);
}

double leadingNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

CString controlText(CWnd* dialog, int id) {
    CString text;
    if (CWnd* control = dialog->GetDlgItem(id)) control->GetWindowText(text);
    text.Trim();
    return text;
}

unsigned checkDistance(const CString& text, bool positive) {
    double value = 0;
    if (!QzUiUtils::stringToDist(text, value)) return 5007;
    if (positive && !(leadingNumber(text) > 0)) return 5008;
    return 0;
}

bool refuse(CWnd* dialog, unsigned message, int field) {
    (void)messageBox(message, MB_OK, dialog->GetSafeHwnd());
    if (CWnd* control = dialog->GetDlgItem(field)) control->SetFocus();
    return false;
}

} // namespace zeva::shadowui
