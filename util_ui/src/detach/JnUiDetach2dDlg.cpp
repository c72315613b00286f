/// \file The detail detach dialog: its settings in the registry, the default detail name and
/// template, the checks of every entry and the results the command reads after OK.
#include "ZevaUtilUi/JnUiDetach2dDlg.h"

#include <cwchar>
#include <cwctype>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiFontsCombo.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/ZevaUiAppD2utilities.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/files.h"
#include "kvwin/shellpath.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"

namespace {

const wchar_t* const kDetachSection = L"D2Utilities\\Detach2D";

CString detachText(unsigned id) { return CString(QelResMgr::getString(zeva::utilui::kModuleName, id).c_str()); }
CString detachBaseText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseUi", id).c_str()); }

const UINT kDetachInsertRadios[] = {JnUiDetach2dDlg::kInsertBlock, JnUiDetach2dDlg::kInsertTemplate,
                                    JnUiDetach2dDlg::kInsertDrawing, JnUiDetach2dDlg::kLinkDrawing};

// The labels of the detail markers in model space and the paper-space layouts.
std::vector<CString> detachMarkerLabels(KvDbBlockTable* table) {
    std::vector<CString> labels;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) != Korv::eOk) return labels;
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* record = nullptr;
        if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
        auto* block = KvDbBlockTableRecord::cast(record);
        if (block != nullptr && block->isLayout()) {
            KvDbBlockTableRecordIterator* entities = nullptr;
            if (block->newIterator(entities) == Korv::eOk) {
                for (; !entities->done(); entities->step()) {
                    KvDbEntity* entity = nullptr;
                    if (entities->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
                    if (entity->isA() == ZevaDbDetailMarker::desc())
                        labels.push_back(static_cast<ZevaDbDetailMarker*>(entity)->getLabel());
                    entity->close();
                }
                delete entities;
            }
        }
        record->close();
    }
    delete it;
    return labels;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiDetach2dDlg, QzUiDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

JnUiDetach2dDlg::JnUiDetach2dDlg(CWnd* parent)
    : QzUiDialog(zeva::utilui::kModuleName, kTemplateId, parent, 2, false, false, 0, 0, false, kResizeLayoutId,
                 CString(), false) {
    addProperty(new QzUiStringEdit(kName));
    addProperty(new QzUiButton(kMarkWithFrame, false));
    addProperty(new QzUiButton(kLabelArea, false));
    addProperty(new QzUiComboBox(kFontSize));
    addProperty(new QzUiTrueColorCombo(kFontColor));
    addProperty(new QzUiFontsCombo(kFontFace));
    addProperty(new QzUiComboBox(kFontFormat));
    for (UINT id : {1066u, 12201u, 12202u, 12203u, 1072u, 1057u, 1058u, 1059u, 1067u, 1068u, 1069u})
        addProperty(new QzUiButton(id, false));
    for (UINT id : {1074u, 1076u, 1075u}) addProperty(new QzUiStringStatic(id));
    addProperty(new QzUiComboBox(kTargetScale));
    addProperty(new QzUiComboBox(kCurrentScale));
    addProperty(new QzUiButton(kScaleDetail, false));
    addProperty(new QzUiStringStatic(kFactor));
    kv::setConstantColorIndex<14>(mFontColor);
}

JnUiDetach2dDlg::~JnUiDetach2dDlg() = default;

QelRmCString JnUiDetach2dDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameWorkingPlans(); }

bool JnUiDetach2dDlg::parseScale(const CString& text, double& value) {
    int first = 0, second = 0;
    wchar_t rest[2] = {0};
    // Exactly two numbers: nothing may follow the second but white space.
    if (std::swscanf(text.GetString(), L"%d:%d%1ls", &first, &second, rest) != 2) return false;
    if (first == 0) return false;
    value = static_cast<double>(first) / static_cast<double>(second == 0 ? 1 : second);
    return true;
}

unsigned JnUiDetach2dDlg::checkName(const CString& text) {
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.FindOneOf(L"/\\|:`\";,*=?<>") >= 0) return 10440;
    if (trimmed.IsEmpty()) return 4005;
    return 0;
}

CString JnUiDetach2dDlg::defaultDetailName(KvDbDatabase* db) {
    const CString base = detachText(5007);
    CString name;
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) {
        name.Format(L"%s 01", base.GetString());
        return name;
    }
    const std::vector<CString> labels = detachMarkerLabels(table);
    for (int n = 1;; ++n) {
        name.Format(n <= 9 ? L"%s 0%d" : L"%s %d", base.GetString(), n);
        bool taken = table->has(name.GetString());
        for (const CString& label : labels) taken = taken || label == name;
        if (!taken) break;
    }
    table->close();
    return name;
}

CString JnUiDetach2dDlg::defaultTemplatePath() {
    CString root;
    if (KvRxService::cast(kvrxServiceDictionary()->at(L"QelGuiBase80")) != nullptr) {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrane\\Veltrane Plinthor\\82\\", 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            // A value that does not fit the buffer counts as missing: it would be cut short.
            wchar_t buffer[129] = {0};
            DWORD size = sizeof(buffer) - sizeof(wchar_t);
            DWORD type = 0;
            if (::RegQueryValueExW(key, L"ToolContentRoot", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ) {
                buffer[size / sizeof(wchar_t)] = L'\0';
                root = buffer;
            }
            ::RegCloseKey(key);
        }
    } else {
        resbuf value{};
        if (kvedGetVar(L"LOCALROOTPREFIX", &value) == RTNORM && value.restype == RTSTR &&
            value.resval.rstring != nullptr) {
            root = value.resval.rstring;
            kvutDelString(value.resval.rstring);
        }
    }
    if (root.IsEmpty()) return CString();
    CString path;
    path.Format(L"%sTemplate\\%s", root.GetString(), detachText(5005).GetString());
    return path;
}

// ---- controls -------------------------------------------------------------------------------

CString JnUiDetach2dDlg::controlText(UINT id) const {
    CString text;
    if (CWnd* wnd = GetDlgItem(static_cast<int>(id)); wnd != nullptr) wnd->GetWindowText(text);
    return text;
}

void JnUiDetach2dDlg::setControlText(UINT id, const CString& text) {
    if (CWnd* wnd = GetDlgItem(static_cast<int>(id)); wnd != nullptr) wnd->SetWindowText(text.GetString());
}

bool JnUiDetach2dDlg::isChecked(UINT id) const {
    auto* button = dynamic_cast<CButton*>(getProperty(id));
    return button != nullptr && button->GetSafeHwnd() != nullptr && button->GetCheck() == BST_CHECKED;
}

void JnUiDetach2dDlg::setChecked(UINT id, bool on) {
    auto* button = dynamic_cast<CButton*>(getProperty(id));
    if (button != nullptr && button->GetSafeHwnd() != nullptr) button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void JnUiDetach2dDlg::enable(UINT id, bool on) {
    auto* wnd = dynamic_cast<CWnd*>(getProperty(id));
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr) wnd->EnableWindow(on ? TRUE : FALSE);
}

void JnUiDetach2dDlg::selectOrAdd(UINT id, const CString& text) {
    auto* combo = dynamic_cast<CComboBox*>(getProperty(id));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    int index = combo->FindStringExact(-1, text.GetString());
    if (index < 0) index = combo->AddString(text.GetString());
    combo->SetCurSel(index);
}

void JnUiDetach2dDlg::showError(unsigned id, const wchar_t* module) {
    const CString text(QelResMgr::getString(module, id).c_str());
    ::MessageBoxW(GetSafeHwnd(), text.GetString(), detachBaseText(10503).GetString(), MB_OK | MB_ICONERROR);
}

// ---- settings -------------------------------------------------------------------------------

void JnUiDetach2dDlg::loadSettings() {
    QzRegistry_ reg(kDetachSection, KvDb::kForWrite, L"", false);
    reg.getBool(L"Scale Detail", mScaleDetail, L"0");
    reg.getString(L"Insertion Scale Target", mTargetScaleText, L"1:10");
    reg.getString(L"Insertion Scale Current", mCurrentScaleText, L"1:100");
    reg.getBool(L"Mark Detail With Frame", mMarkWithFrame, L"1");
    reg.getBool(L"Label Detail Area", mLabelArea, L"1");
    reg.setMeasurementDep(true);
    reg.getDouble(L"Font Size", mFontSize, L"250");
    reg.setMeasurementDep(false);
    reg.getString(L"Font Face", mFontFace, L"Arial");
    CString colour;
    if (reg.getString(L"Font Color", colour) && !colour.IsEmpty())
        (void)QzDbUtils::stringToKvCmColor(colour, mFontColor);
    reg.getString(L"Font Format", mFontFormat, detachText(5002));
    reg.getBool(L"Convert to VMR blocks", mConvertToVmrBlocks, L"0");
    reg.getBool(L"Include XRefs", mIncludeXRefs, L"0");
    reg.getBool(L"Xref Bind", mBindXRefs, L"1");
    short mode = 0;
    reg.getShort(L"Insert In", mode, L"0");
    mInsertIn = mode;
    for (int i = 0; i < 4; ++i) setChecked(kDetachInsertRadios[i], mode == i);
}

void JnUiDetach2dDlg::takeControls() {
    mScaleDetail = isChecked(kScaleDetail);
    mTargetScaleText = controlText(kTargetScale);
    mCurrentScaleText = controlText(kCurrentScale);
    mMarkWithFrame = isChecked(kMarkWithFrame);
    mLabelArea = isChecked(kLabelArea);
    mFontSizeText = controlText(kFontSize);
    if (auto* colour = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kFontColor))) mFontColor = colour->getTrueColor();
    mFontFace = controlText(kFontFace);
    mFontFormat = controlText(kFontFormat);
    mConvertToVmrBlocks = isChecked(kConvertToBlocks);
    mIncludeXRefs = isChecked(kIncludeXRefs);
    mBindXRefs = !isChecked(kInsertXRefs);
    mInsertIn = insertModeFromRadios();
    mLabel = controlText(kName);
}

void JnUiDetach2dDlg::saveSettings() {
    QzRegistry_ reg(kDetachSection, KvDb::kForWrite, L"", false);
    zeva::remembered(reg.setBool(L"Scale Detail", mScaleDetail));
    zeva::remembered(reg.setString(L"Insertion Scale Target", mTargetScaleText.GetString()));
    zeva::remembered(reg.setString(L"Insertion Scale Current", mCurrentScaleText.GetString()));
    zeva::remembered(reg.setBool(L"Mark Detail With Frame", mMarkWithFrame));
    zeva::remembered(reg.setBool(L"Label Detail Area", mLabelArea));
    double size = 0;
    if (!QzUiUtils::stringToDist(mFontSizeText, size, -1) || size <= 0) size = 0.25;
    mFontSize = size;
    reg.setMeasurementDep(true);
    zeva::remembered(reg.setDouble(L"Font Size", mFontSize));
    reg.setMeasurementDep(false);
    CString colourText;
    if (QzDbUtils::KvCmColorToString(mFontColor, colourText))
        zeva::remembered(reg.setString(L"Font Color", colourText.GetString()));
    zeva::remembered(reg.setString(L"Font Face", mFontFace.GetString()));
    zeva::remembered(reg.setString(L"Font Format", mFontFormat.GetString()));
    zeva::remembered(reg.setBool(L"Convert to VMR blocks", mConvertToVmrBlocks));
    zeva::remembered(reg.setBool(L"Include XRefs", mIncludeXRefs));
    zeva::remembered(reg.setBool(L"Xref Bind", mBindXRefs));
    zeva::remembered(reg.setShort(L"Insert In", static_cast<short>(mInsertIn)));
}

void JnUiDetach2dDlg::collectResults() {
    saveSettings();
    mScaleFactor = mScaleDetail ? mTargetScale / mCurrentScale : 1.0;
    mBold = mFontFormat == detachText(5002) || mFontFormat == detachText(5004);
    mItalic = mFontFormat == detachText(5003) || mFontFormat == detachText(5004);
}

// ---- the dialog -----------------------------------------------------------------------------

BOOL JnUiDetach2dDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelClicked = true;
    if (msg->message == WM_LBUTTONDOWN) mCancelClicked = ::GetDlgCtrlID(msg->hwnd) == IDCANCEL;
    return QzUiDialog::PreTranslateMessage(msg);
}

BOOL JnUiDetach2dDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"D2Utilities\\Detach2d\\Dialog", L"Detach2D Position");
    mTemplatePath = defaultTemplatePath();
    loadSettings();
    if (auto* format = dynamic_cast<CComboBox*>(getProperty(kFontFormat)); format && format->GetSafeHwnd()) {
        for (unsigned id : {5001u, 5002u, 5003u, 5004u}) format->AddString(detachText(id).GetString());
        const int found = format->FindStringExact(-1, mFontFormat.GetString());
        format->SetCurSel(found >= 0 ? found : 0);
    }
    for (const auto& [id, stored] : {std::pair<UINT, CString>{kTargetScale, mTargetScaleText},
                                     std::pair<UINT, CString>{kCurrentScale, mCurrentScaleText}}) {
        auto* combo = dynamic_cast<CComboBox*>(getProperty(id));
        if (combo == nullptr || combo->GetSafeHwnd() == nullptr) continue;
        for (unsigned text = 5011; text <= 5017; ++text) combo->AddString(detachText(text).GetString());
        selectOrAdd(id, stored);
    }
    setChecked(kScaleDetail, mScaleDetail);
    setChecked(kConvertToBlocks, mConvertToVmrBlocks);
    if (auto* colour = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kFontColor))) colour->setTrueColor(mFontColor);
    if (auto* faces = dynamic_cast<CComboBox*>(getProperty(kFontFace)); faces && faces->GetSafeHwnd()) {
        const int found = faces->FindStringExact(-1, mFontFace.GetString());
        faces->SetCurSel(found > 0 ? found : 0);
    }
    CString size;
    size.Format(L"%f", mFontSize);
    selectOrAdd(kFontSize, size);
    setChecked(kMarkWithFrame, mMarkWithFrame);
    setChecked(kLabelArea, mLabelArea);
    if (hasExternalReferences()) {
        setChecked(kIncludeXRefs, mIncludeXRefs);
        setChecked(kBindXRefs, mBindXRefs);
        setChecked(kInsertXRefs, !mBindXRefs);
    } else {
        mIncludeXRefs = false;
        setChecked(kIncludeXRefs, false);
        enable(kIncludeXRefs, false);
    }
    (void)parseScale(mTargetScaleText, mTargetScale);
    (void)parseScale(mCurrentScaleText, mCurrentScale);
    setControlText(kName, defaultDetailName(kvdbHostApplicationServices()->workingDatabase()));
    QzUiUtils::bringControlOnTopOfControl(this, static_cast<int>(kScaleDetail), static_cast<int>(kScaleAnchor));
    updateEnabling();
    updateTexts();
    return TRUE;
}

int JnUiDetach2dDlg::insertModeFromRadios() const {
    if (isChecked(kInsertBlock)) return 0;
    if (isChecked(kInsertTemplate)) return 1;
    if (isChecked(kInsertDrawing)) return 2;
    return 3;
}

void JnUiDetach2dDlg::updateEnabling() {
    const bool scale = isChecked(kScaleDetail);
    enable(kTargetScale, scale);
    enable(kCurrentScale, scale);
    const bool xrefs = isChecked(kIncludeXRefs) && hasExternalReferences();
    enable(kBindXRefs, xrefs);
    enable(kInsertXRefs, xrefs);
    enable(kBrowseTemplate, isChecked(kInsertTemplate));
    enable(kBrowseDrawing, isChecked(kInsertDrawing));
    enable(kBrowseLinked, isChecked(kLinkDrawing));
    const bool label = isChecked(kLabelArea), frame = isChecked(kMarkWithFrame);
    enable(kFontSize, label);
    enable(kFontFace, label);
    enable(kFontFormat, label);
    enable(kFontColor, label || frame);
}

void JnUiDetach2dDlg::updatePathTexts() {
    if (GetSafeHwnd() == nullptr) return;
    const struct {
        UINT id;
        const CString& path;
    } texts[] = {{kTemplatePath, mTemplatePath}, {kDrawingPath, mDrawingPath}, {kLinkedPath, mLinkedDrawingPath}};
    for (const auto& t : texts) (void)PathSetDlgItemPathW(GetSafeHwnd(), static_cast<int>(t.id), t.path.GetString());
}

void JnUiDetach2dDlg::OnSize(UINT type, int cx, int cy) {
    QzUiDialog::OnSize(type, cx, cy);
    updatePathTexts();
}

void JnUiDetach2dDlg::updateTexts() {
    updatePathTexts();
    CString factor;
    factor.Format(L"%1.2f", mTargetScale / mCurrentScale);
    setControlText(kFactor, factor);
}

bool JnUiDetach2dDlg::checkScale(UINT id) {
    const CString typed = controlText(id);
    double value = 1.0;
    if (parseScale(typed, value)) {
        selectOrAdd(id, typed);
        (id == kTargetScale ? mTargetScale : mCurrentScale) = value;
        return true;
    }
    if (CWnd* wnd = GetDlgItem(static_cast<int>(id))) wnd->SetFocus();
    showError(4003, zeva::utilui::kModuleName);
    setControlText(id, typed);
    return false;
}

bool JnUiDetach2dDlg::checkFontSize() {
    const CString typed = controlText(kFontSize);
    double size = 0;
    if (QzUiUtils::stringToDist(typed, size, -1) && size > 0) {
        selectOrAdd(kFontSize, typed);
        return true;
    }
    if (CWnd* wnd = GetDlgItem(kFontSize)) wnd->SetFocus();
    showError(4008, zeva::utilui::kModuleName);
    setControlText(kFontSize, typed);
    return false;
}

bool JnUiDetach2dDlg::checkNameControl() {
    const unsigned problem = checkName(controlText(kName));
    if (problem == 0) return true;
    if (CWnd* wnd = GetDlgItem(kName)) wnd->SetFocus();
    showError(problem, problem == 10440 ? L"ZevaBaseUi" : zeva::utilui::kModuleName);
    return false;
}

bool JnUiDetach2dDlg::checkAll() {
    return checkScale(kTargetScale) && checkScale(kCurrentScale) && checkFontSize() && checkNameControl();
}

bool JnUiDetach2dDlg::checkInsertTarget() const {
    switch (mInsertIn) {
    case 0: return true;
    case 1: {
        if (mTemplatePath.IsEmpty()) return false;
        FILE* file = _wfopen(mTemplatePath.GetString(), L"rb");
        if (file == nullptr) return false;
        fclose(file);
        return true;
    }
    case 2: return !mDrawingPath.IsEmpty();
    default: return !mLinkedDrawingPath.IsEmpty();
    }
}

CString JnUiDetach2dDlg::projectsPattern() {
    const ZevaUiAppD2utilities* app = ZevaUiAppD2utilities::getApp();
    std::wstring folder = app != nullptr ? app->appFolder() : std::wstring();
    if (folder.empty()) return CString();
    folder.pop_back(); // the trailing backslash
    const size_t slash = folder.find_last_of(L'\\');
    folder.erase(slash == std::wstring::npos ? 0 : slash);
    return CString((folder + L"\\projects\\*.dwg").c_str());
}

void JnUiDetach2dDlg::browseFile(int mode) {
    // The host's file dialog for a file to read: a template, starting at the default one, or a
    // drawing, starting among the projects.
    const bool templates = mode == 1;
    const CString start = templates ? defaultTemplatePath() : projectsPattern();
    resbuf* result = kvutNewRb(RTSTR);
    const int rc = kvedGetFileNavDialog(detachBaseText(templates ? 10582 : 10581).GetString(), start.GetString(),
                                        templates ? L"dwt" : L"dwg", L"ZevaDetach2D", 0, result);
    if (rc == RTNORM && result != nullptr && result->resval.rstring != nullptr && *result->resval.rstring != L'\0') {
        (mode == 1 ? mTemplatePath : mode == 2 ? mDrawingPath : mLinkedDrawingPath) = result->resval.rstring;
        updateTexts();
    }
    if (result != nullptr) kvutRelRb(result);
}

void JnUiDetach2dDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiDialog::childWasChanged(child, code);
    if (mCancelClicked || child == nullptr || GetSafeHwnd() == nullptr) return;
    const UINT id = child->getId();
    switch (id) {
    case kTargetScale:
    case kCurrentScale:
        if (checkScale(id)) updateTexts();
        return;
    case kFontSize: (void)checkFontSize(); return;
    case kBrowseTemplate: browseFile(1); return;
    case kBrowseDrawing: browseFile(2); return;
    case kBrowseLinked: browseFile(3); return;
    case kBindXRefs: mBindXRefs = true; break;
    case kInsertXRefs: mBindXRefs = false; break;
    case kIncludeXRefs:
        mIncludeXRefs = isChecked(kIncludeXRefs);
        setChecked(kBindXRefs, mBindXRefs);
        setChecked(kInsertXRefs, !mBindXRefs);
        break;
    case kScaleDetail: mScaleDetail = isChecked(kScaleDetail); break;
    default: break;
    }
    updateEnabling();
}

void JnUiDetach2dDlg::OnOK() {
    if (!checkAll()) return;
    mInsertIn = insertModeFromRadios();
    if (!checkInsertTarget()) {
        showError(4006, zeva::utilui::kModuleName);
        return;
    }
    // The results outlive the controls: the command reads them after the dialog has closed.
    takeControls();
    QzUiDialog::OnOK();
}
