/// \file The contour dialog: the outline lines' properties, validated before they are taken.
#include "ZevaShadowUi/JnUiContourDialog.h"

#include <cwchar>

#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "core/ZevaShadowUiModule.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbUnitsText.h"

using zeva::shadowui::kModuleName;

BEGIN_MESSAGE_MAP(JnUiContourDialog, JnUiDlgWorksheetModal)
    ON_COMMAND(IDOK, OnOK)
    ON_EN_KILLFOCUS(JnUiContourDialog::kLinetypeScale, OnKillFocusValue)
    ON_EN_KILLFOCUS(JnUiContourDialog::kThickness, OnKillFocusValue)
END_MESSAGE_MAP()

namespace {

KvDbDatabase* workingDb() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The names of a symbol table's records in table order; those of external references only
// when asked.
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
        (void)record->getName(name);
        const bool fromXref = record->isDependent();
        record->close();
        if (withXrefRecords || !fromXref) names.Add(CString(name.c_str()));
    }
    delete it;
    return names;
}

// The leading decimal number of a text (0 when there is none).
double leadingNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

CString realText(double value) {
    wchar_t buffer[21] = {};
    (void)kvdbRToS(value, 2, -1, buffer, 21);
    return CString(buffer);
}

CString distanceText(double value) {
    wchar_t buffer[21] = {};
    (void)kvdbRToS(value, -1, -1, buffer, 21);
    return CString(buffer);
}

int plotStyleMode() {
    resbuf value{};
    return kvedGetVar(L"PSTYLEMODE", &value) == RTNORM ? value.resval.rint : 1;
}

} // namespace

JnUiContourDialog::JnUiContourDialog(CWnd* parent)
    : JnUiDlgWorksheetModal(kModuleName, 1001, 1021, parent, 2, false) {
    addProperty(new QzUiTrueColorCombo(kColor));
    addProperty(new QzUiStringComboBox(kLayer));
    addProperty(new QzUiStringComboBox(kLinetype));
}

JnUiContourDialog::~JnUiContourDialog() = default;

QelRmCString JnUiContourDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

CString JnUiContourDialog::fieldText(unsigned id) const {
    CString text;
    if (CWnd* field = GetDlgItem(static_cast<int>(id))) field->GetWindowText(text);
    text.Trim();
    return text;
}

BOOL JnUiContourDialog::OnInitDialog() {
    auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kColor));
    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(kLayer));
    auto* linetypes = dynamic_cast<QzUiStringComboBox*>(getProperty(kLinetype));
    if (mRecord != nullptr && color != nullptr && layers != nullptr && linetypes != nullptr) {
        color->setTrueColor(mRecord->color);
        layers->setVal(CString(mRecord->layer.c_str()));
        linetypes->setVal(CString(mRecord->linetype.c_str()));
    }
    (void)JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(zeva::shadowui::kDialogSection, L"ShadowContourDialog Position");
    if (mRecord == nullptr || color == nullptr || layers == nullptr || linetypes == nullptr) return TRUE;
    KvDbDatabase* db = workingDb();
    if (db != nullptr) {
        KvDbLayerTable* table = nullptr;
        if (db->getLayerTable(table, KvDb::kForRead) == Korv::eOk) {
            QzArray<CString> names = recordNames(table, false);
            table->close();
            (void)layers->AddStrings(names);
        }
        KvDbSymbolTable* lts = nullptr;
        if (db->getSymbolTable(lts, KvDbLinetypeTableRecord::desc(), KvDb::kForRead) == Korv::eOk) {
            QzArray<CString> names = recordNames(lts, true);
            lts->close();
            (void)linetypes->AddStrings(names);
        }
    }
    QzUiUtils::setComboBoxDropDownSize(*layers, 7);
    // The lists select what the record names (prefix search); no match leaves them empty.
    UpdateData(FALSE);
    SetDlgItemText(kLinetypeScale, realText(mRecord->linetypeScale));
    mLineWeight.SetUseByLayer(true);
    mLineWeight.SetUseByBlock(true);
    (void)mLineWeight.SubclassDlgItem(kLineWeight, this);
    mLineWeight.AddItems();
    mLineWeight.SetCurSel(mLineWeight.FindItemByLineWeight(mRecord->lineWeight));
    QzUiUtils::setComboBoxDropDownSize(mLineWeight, 7);
    (void)mPlotStyle.SubclassDlgItem(kPlotStyle, this);
    if (plotStyleMode() != 0) {
        // Colour-dependent plot styles: the entities' plot style follows their colour.
        mPlotStyle.ResetContent();
        mPlotStyle.SetCurSel(mPlotStyle.AddString(L"ByColor"));
        mPlotStyle.EnableWindow(FALSE);
    } else {
        mPlotStyle.SetPlotStyleNames({CString(L"ByLayer"), CString(L"ByBlock"), CString(L"Normal")});
        mPlotStyle.AddItems();
        const int at = mPlotStyle.FindString(-1, CString(mRecord->plotStyleName.c_str()));
        mPlotStyle.SetCurSel(at >= 0 ? at : 0);
    }
    SetDlgItemText(kThickness, distanceText(mRecord->thickness));
    mRecord->layer.clear();
    onLayerChanged();
    mModified = false;
    return TRUE;
}

void JnUiContourDialog::onLayerChanged() {
    if (mRecord == nullptr) return;
    CString text;
    if (CWnd* list = GetDlgItem(kLayer)) list->GetWindowText(text);
    if (std::wstring(text.GetString()) == mRecord->layer) return;
    if (mRecord->layer.empty()) mRecord->layer = text.GetString();
    KvDbDatabase* db = workingDb();
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId layer;
    const bool exists = !text.IsEmpty() && table->getAt(text.GetString(), layer) == Korv::eOk;
    table->close();
    if (!exists) return;
    (void)db->setClayer(layer);
    // The by-layer entries show the colour and lineweight of the layer now current.
    for (unsigned id : {static_cast<unsigned>(kColor), static_cast<unsigned>(kLineWeight)})
        if (CWnd* list = GetDlgItem(static_cast<int>(id))) list->RedrawWindow(nullptr, nullptr,
                                                                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void JnUiContourDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == kLayer && code == CBN_SELCHANGE) onLayerChanged();
    JnUiDlgWorksheetModal::childWasChanged(child, code);
}

BOOL JnUiContourDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelPressed = true;
    if (msg->message == WM_LBUTTONDOWN) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        mCancelPressed = cancel != nullptr && msg->hwnd == cancel->GetSafeHwnd();
    }
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}

bool JnUiContourDialog::validate() {
    // A message box, or the focus it gives back, must not start a second check.
    if (mValidating) return false;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(mValidating);
    double value = 0;
    const CString scale = fieldText(kLinetypeScale);
    unsigned failed = 0, field = 0;
    if (!QzUiUtils::stringToDist(scale, value)) failed = 5007, field = kLinetypeScale;
    else if (!(leadingNumber(scale) > 0)) failed = 5008, field = kLinetypeScale;
    else if (!QzUiUtils::stringToDist(fieldText(kThickness), value)) failed = 5007, field = kThickness;
    if (failed == 0) return true;
    (void)zeva::shadowui::messageBox(failed, MB_OK, GetSafeHwnd());
    if (CWnd* control = GetDlgItem(static_cast<int>(field))) control->SetFocus();
    return false;
}

void JnUiContourDialog::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    // The lists exchange their data on every change; the numbers are checked when the dialog
    // closes with OK and when a number field loses the focus.
    if (pDX->m_bSaveAndValidate && mClosing && !mCancelPressed && !validate()) pDX->Fail();
}

void JnUiContourDialog::OnKillFocusValue() {
    if (!mCancelPressed) (void)validate();
}

void JnUiContourDialog::OnOK() {
    if (mRecord == nullptr) {
        JnUiDlgWorksheetModal::OnOK();
        return;
    }
    // Nothing reaches the record before both numbers are valid: a refused value must not
    // stay in it when the user then cancels.
    if (!validate()) return;
    mClosing = true;
    auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kColor));
    JnDbShadowContourData& r = *mRecord;
    auto take = [this](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        mModified = true;
    };
    UpdateData(TRUE);
    if (color != nullptr) {
        const KvCmColor chosen = color->getTrueColor();
        if (!(chosen == r.color)) {
            r.color = chosen;
            mModified = true;
        }
    }
    CString text;
    GetDlgItem(kLayer)->GetWindowText(text);
    take(r.layer, std::wstring(text.GetString()));
    GetDlgItem(kLinetype)->GetWindowText(text);
    take(r.linetype, std::wstring(text.GetString()));
    take(r.linetypeScale, leadingNumber(fieldText(kLinetypeScale)));
    take(r.lineWeight, mLineWeight.GetCurrentItemLineWeight());
    take(r.plotStyleName, std::wstring(mPlotStyle.GetCurrentPlotStyleName().GetString()));
    take(r.thickness, leadingNumber(fieldText(kThickness)));
    JnUiDlgWorksheetModal::OnOK();
    mClosing = false;
}
