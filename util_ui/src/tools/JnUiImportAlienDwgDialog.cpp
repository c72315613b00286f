/// \file The foreign-drawing import dialog. The number fields are checked whenever data is
/// taken from them, except while the user cancels, so a dialog with bad values can still be
/// left; the selection list lives for one run only.
#include "ZevaUtilUi/JnUiImportAlienDwgDialog.h"

#include <cwchar>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "kvwin/user.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelUiSelection.h"

namespace {

using zeva::utilui::text;

constexpr const wchar_t* kImportSection = L"D2Utilities\\ImportAlienDwg";
constexpr const wchar_t* kQuickSelectModule = L"kvopm.pvx";

// Each switch: its settings value, its control and its field of the record.
struct ImportSwitch {
    const wchar_t* value;
    UINT control;
    int JnDbImportData::*field;
};
const ImportSwitch kImportSwitches[] = {
    {L"EntireDwgRadio", JnUiImportAlienDwgDialog::kEntire, &JnDbImportData::entireDwg},
    {L"MoveZ", JnUiImportAlienDwgDialog::kMoveZ, &JnDbImportData::doMoveZ},
    {L"CreateZ", JnUiImportAlienDwgDialog::kCreateZ, &JnDbImportData::doCreateZ},
    {L"SetZ", JnUiImportAlienDwgDialog::kSetZ, &JnDbImportData::doSetZ},
    {L"Connect", JnUiImportAlienDwgDialog::kConnect, &JnDbImportData::doConnect},
    {L"DeleteProxy", JnUiImportAlienDwgDialog::kDeleteProxy, &JnDbImportData::doDeleteProxy},
    {L"MakeAudit", JnUiImportAlienDwgDialog::kAudit, &JnDbImportData::doAudit},
    {L"PurgeAll", JnUiImportAlienDwgDialog::kPurge, &JnDbImportData::doPurgeAll},
    {L"CheckMesurement", JnUiImportAlienDwgDialog::kMeasurement, &JnDbImportData::doCheckMeasurement},
    {L"DigitsAfter", JnUiImportAlienDwgDialog::kDigits, &JnDbImportData::doDigitsAfter},
};

// The number fields, each enabled by its switch.
struct ImportField {
    const wchar_t* value;
    UINT field, box;
};
const ImportField kImportFields[] = {
    {L"MoveZValue", JnUiImportAlienDwgDialog::kMoveZValue, JnUiImportAlienDwgDialog::kMoveZ},
    {L"SetZValue", JnUiImportAlienDwgDialog::kSetZValue, JnUiImportAlienDwgDialog::kSetZ},
    {L"ConnectValue", JnUiImportAlienDwgDialog::kConnectValue, JnUiImportAlienDwgDialog::kConnect},
    {L"DigitsAfterValue", JnUiImportAlienDwgDialog::kDigitsValue, JnUiImportAlienDwgDialog::kDigits},
};

// The value a stored or typed text stands for: the decimal number at its start.
double importLeadingNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }
int importLeadingInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

using QuickSelectPickFn = int (*)(HWND);

} // namespace

BEGIN_MESSAGE_MAP(JnUiImportAlienDwgDialog, JnUiDlgWorksheetModal)
ON_BN_CLICKED(IDOK, OnOK)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kPick, pickObjects)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kMoveZ, OnMoveZ)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kSetZ, OnSetZ)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kConnect, OnConnect)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kDigits, OnDigitsAfter)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kEntire, OnEntireDwg)
ON_BN_CLICKED(JnUiImportAlienDwgDialog::kSelected, OnSelection)
ON_EN_KILLFOCUS(JnUiImportAlienDwgDialog::kMoveZValue, OnKillFocusValue)
ON_EN_KILLFOCUS(JnUiImportAlienDwgDialog::kSetZValue, OnKillFocusValue)
ON_EN_KILLFOCUS(JnUiImportAlienDwgDialog::kConnectValue, OnKillFocusValue)
ON_EN_KILLFOCUS(JnUiImportAlienDwgDialog::kDigitsValue, OnKillFocusValue)
END_MESSAGE_MAP()

JnUiImportAlienDwgDialog::JnUiImportAlienDwgDialog(CWnd* parent)
    : JnUiDlgWorksheetModal(zeva::utilui::kModuleName, kTemplate, kLayout, parent, 2, false) {}

JnUiImportAlienDwgDialog::~JnUiImportAlienDwgDialog() = default;

UINT JnUiImportAlienDwgDialog::checkValue(UINT field, const CString& raw) {
    CString value = raw;
    value.Trim();
    double number = 0;
    if (!QzUiUtils::stringToDist(value, number)) return 5026;
    if (field == kDigitsValue && (number < 0 || number > 16 || value.Find(L'.') > 0)) return 5025;
    if (field == kConnectValue && number < 0) return 5027;
    return 0;
}

CString JnUiImportAlienDwgDialog::proposedCopyName(const CString& dwgName) {
    const int dot = dwgName.ReverseFind(L'.');
    return (dot >= 0 ? dwgName.Left(dot) : CString()) + text(5029);
}

void JnUiImportAlienDwgDialog::enable(UINT id, bool on) {
    if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(on ? TRUE : FALSE);
}

bool JnUiImportAlienDwgDialog::checked(UINT id) { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

CString JnUiImportAlienDwgDialog::fieldText(UINT id) {
    CString value;
    GetDlgItemText(static_cast<int>(id), value);
    return value;
}

BOOL JnUiImportAlienDwgDialog::OnInitDialog() {
    JnUiDlgWorksheetModal::OnInitDialog();
    loadQZIcon();
    EnableSaveRestore(L"D2Utilities\\ImportAlienDwg\\Dialog", L"Import Alien Dwg Position");
    (void)restoreDialogSettings();
    fillControls();
    return TRUE;
}

bool JnUiImportAlienDwgDialog::restoreDialogSettings() {
    QzRegistry_ reg(kImportSection, KvDb::kForRead, CString(), false);
    for (const ImportSwitch& s : kImportSwitches) {
        bool on = false;
        reg.getBool(s.value, on, CString(L"0"));
        importData.*s.field = on ? 1 : 0;
    }
    CString value;
    auto textOf = [&reg](const wchar_t* name) {
        CString t;
        return reg.getString(name, t) ? t : CString(L"0");
    };
    importData.moveZValue = importLeadingNumber(textOf(L"MoveZValue"));
    importData.setZValue = importLeadingNumber(textOf(L"SetZValue"));
    importData.connectValue = importLeadingNumber(textOf(L"ConnectValue"));
    importData.digitsAfterValue = importLeadingInteger(textOf(L"DigitsAfterValue"));
    return true;
}

void JnUiImportAlienDwgDialog::fillControls() {
    auto distance = [this](UINT id, double value) {
        CString shown;
        if (!QzUiUtils::distToString(value, shown)) shown.Format(L"%g", value);
        SetDlgItemText(static_cast<int>(id), shown);
    };
    distance(kMoveZValue, importData.moveZValue);
    distance(kSetZValue, importData.setZValue);
    distance(kConnectValue, importData.connectValue);
    CString digits;
    digits.Format(L"%d", importData.digitsAfterValue);
    SetDlgItemText(kDigitsValue, digits);
    CheckDlgButton(kEntire, importData.entireDwg != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSelected, importData.entireDwg != 0 ? BST_UNCHECKED : BST_CHECKED);
    for (const ImportSwitch& s : kImportSwitches)
        if (s.control != kEntire)
            CheckDlgButton(static_cast<int>(s.control), importData.*s.field ? BST_CHECKED : BST_UNCHECKED);
    showSelectionCount(0);
    const bool selecting = importData.entireDwg == 0;
    for (UINT id : {kPick, kQuickSelect, kCount}) enable(id, selecting);
    for (const ImportField& f : kImportFields) enable(f.field, checked(f.box));
}

void JnUiImportAlienDwgDialog::showSelectionCount(int count) {
    CString shown;
    shown.Format(text(5024).GetString(), count);
    SetDlgItemText(kCount, shown);
}

void JnUiImportAlienDwgDialog::OnMoveZ() { enable(kMoveZValue, checked(kMoveZ)); }
void JnUiImportAlienDwgDialog::OnSetZ() { enable(kSetZValue, checked(kSetZ)); }
void JnUiImportAlienDwgDialog::OnConnect() { enable(kConnectValue, checked(kConnect)); }
void JnUiImportAlienDwgDialog::OnDigitsAfter() { enable(kDigitsValue, checked(kDigits)); }

void JnUiImportAlienDwgDialog::OnEntireDwg() {
    for (UINT id : {kPick, kQuickSelect, kCount}) enable(id, false);
}

void JnUiImportAlienDwgDialog::OnSelection() {
    enable(kPick, true);
    enable(kQuickSelect, true);
    if (mSelectionMode != kNone) {
        enable(kPick, mSelectionMode == kPicked);
        enable(kQuickSelect, mSelectionMode == kQuickSelected);
    }
    enable(kCount, true);
}

void JnUiImportAlienDwgDialog::addPickedObjects(const KvDbObjectIdArray& picked) {
    for (int i = 0; i < picked.length(); ++i)
        if (!mSelection.contains(picked[i])) mSelection.append(picked[i]);
    showSelectionCount(mSelection.length());
}

void JnUiImportAlienDwgDialog::pickObjects() {
    displayDialog(false);
    KvDbObjectIdArray picked;
    for (;;) {
        const QzUiSelectionText::InForce selectionTexts;
        const int status = qel::selectEntities(text(1045).GetString(), {}, picked);
        if (status == qel::kSelectDone || status == qel::kSelectNothing) break;
        if (status == qel::kSelectCancelled) {
            displayDialog(true);
            return;
        }
    }
    addPickedObjects(picked);
    if (mSelection.length() > 0) {
        enable(kQuickSelect, false);
        mSelectionMode = kPicked;
    }
    displayDialog(true);
}

bool JnUiImportAlienDwgDialog::runQuickSelectPick() {
    KvRxDynamicLinker* linker = KvRxDynamicLinker::instance();
    HMODULE module = GetModuleHandleW(kQuickSelectModule);
    if (module == nullptr && linker != nullptr && linker->loadModule(kQuickSelectModule, false))
        module = GetModuleHandleW(kQuickSelectModule);
    if (module == nullptr) return false;
    auto pick = reinterpret_cast<QuickSelectPickFn>(reinterpret_cast<void*>(GetProcAddress(module, "QuickSelectPick")));
    if (pick == nullptr) return false;
    if (CWnd* frame = kvedGetKorvFrame()) {
        frame->EnableWindow(TRUE);
        frame->SetFocus();
    }
    displayDialog(false);
    (void)pick(GetSafeHwnd()); // the quick selection ends in the pick-first selection
    displayDialog(true);
    if (linker != nullptr) (void)linker->unloadModule(kQuickSelectModule); // the host keeps its own module
    return true;
}

void JnUiImportAlienDwgDialog::quickSelect() {
    (void)runQuickSelectPick();
    mSelection.removeAll();
    resbuf* pickFirst = nullptr;
    if (kvedSSGetFirst(nullptr, &pickFirst) == RTNORM && pickFirst != nullptr && pickFirst->restype == RTPICKS) {
        int32_t length = 0;
        if (kvedSSLength(pickFirst->resval.rlname, &length) == RTNORM)
            for (int32_t i = 0; i < length; ++i) {
                ads_name entity = {0, 0};
                KvDbObjectId id;
                if (kvedSSName(pickFirst->resval.rlname, i, entity) == RTNORM &&
                    kvdbGetObjectId(id, entity) == Korv::eOk)
                    mSelection.append(id);
            }
        kvedSSFree(pickFirst->resval.rlname);
    }
    if (pickFirst != nullptr) kvutRelRb(pickFirst);
    enable(kPick, mSelection.isEmpty());
    mSelectionMode = mSelection.isEmpty() ? kPicked : kQuickSelected;
    showSelectionCount(mSelection.length());
}

void JnUiImportAlienDwgDialog::checkDistanceField(CDataExchange* pDX, UINT field) {
    if (!pDX->m_bSaveAndValidate || GetSafeHwnd() == nullptr) return;
    const UINT message = checkValue(field, fieldText(field));
    if (message == 0) return;
    (void)::MessageBoxW(GetSafeHwnd(), text(message).GetString(), nullptr, MB_OK);
    if (CWnd* c = GetDlgItem(static_cast<int>(field))) c->SetFocus();
    pDX->Fail();
}

void JnUiImportAlienDwgDialog::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    if (mCancelling) return;
    for (UINT field : {kMoveZValue, kSetZValue, kConnectValue, kDigitsValue}) checkDistanceField(pDX, field);
}

void JnUiImportAlienDwgDialog::OnKillFocusValue() { (void)UpdateData(TRUE); }

BOOL JnUiImportAlienDwgDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelling = true;
    if (msg->message == WM_LBUTTONDOWN) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        mCancelling = cancel != nullptr && msg->hwnd == cancel->GetSafeHwnd();
    }
    CWnd* quick = GetDlgItem(kQuickSelect);
    const bool onQuick = quick != nullptr && msg->hwnd == quick->GetSafeHwnd();
    if (onQuick && (msg->message == WM_LBUTTONUP || (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)))
        quickSelect();
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}

bool JnUiImportAlienDwgDialog::saveDialogSettings() {
    if (GetSafeHwnd() == nullptr) return true;
    QzRegistry_ reg(kImportSection, KvDb::kForWrite, CString(), false);
    for (const ImportSwitch& s : kImportSwitches) zeva::remembered(reg.setBool(s.value, checked(s.control)));
    for (const ImportField& f : kImportFields) {
        CString value = fieldText(f.field);
        if (f.field == kDigitsValue) {
            const int digits = importLeadingInteger(value);
            if (digits < 0 || digits > 16) value = L"0";
        }
        zeva::remembered(reg.setString(f.value, value.GetString()));
    }
    return true;
}

void JnUiImportAlienDwgDialog::OnOK() {
    mCancelling = false;
    if (!UpdateData(TRUE)) return;
    importData.moveZValue = importLeadingNumber(fieldText(kMoveZValue));
    importData.setZValue = importLeadingNumber(fieldText(kSetZValue));
    importData.connectValue = importLeadingNumber(fieldText(kConnectValue));
    importData.digitsAfterValue = importLeadingInteger(fieldText(kDigitsValue));
    for (const ImportSwitch& s : kImportSwitches) importData.*s.field = checked(s.control) ? 1 : 0;
    importData.objectIds = mSelection;
    if (importData.doDeleteProxy != 0) {
        resbuf name;
        CString dwgName;
        if (kvedGetVar(L"DWGNAME", &name) == RTNORM && name.restype == RTSTR) {
            dwgName = name.resval.rstring;
            kvutDelString(name.resval.rstring);
        }
        resbuf* chosen = kvutNewRb(RTSTR);
        if (kvedGetFileNavDialog(text(5028).GetString(), proposedCopyName(dwgName).GetString(), L"dwg", L"ZevaDelProxy",
                                 1, chosen) == RTNORM &&
            chosen != nullptr && chosen->resval.rstring != nullptr) {
            importData.cleanCopyFileName = chosen->resval.rstring;
        } else {
            importData.doDeleteProxy = 0; // this run only: the stored choice stays on
        }
        if (chosen != nullptr) kvutRelRb(chosen);
    }
    JnDbImportAlienDwgManager::instance().setImportData(importData);
    (void)saveDialogSettings();
    JnUiDlgWorksheetModal::OnOK();
}
