/// \file The shadow hatch dialog: the hatches' properties and pattern, with the pattern list
/// read from the pattern files, checked before they are taken.
#include "ZevaShadowUi/JnUiShadowHatchDialog.h"

#include <cmath>
#include <cstdio>
#include <cwctype>

#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "kvwin/files.h"
#include "qelbase/QelResMgr.h"

namespace sui = zeva::shadowui;
using sui::kModuleName;

BEGIN_MESSAGE_MAP(JnUiShadowHatchDialog, JnUiShadowPropertyDialog)
ON_COMMAND(IDOK, OnOK)
ON_CBN_SELCHANGE(JnUiShadowHatchDialog::kPatternType, OnPatternTypeSelChange)
ON_CBN_SELCHANGE(JnUiShadowHatchDialog::kPattern, OnPatternSelChange)
ON_BN_CLICKED(JnUiShadowHatchDialog::kBrowse, browsePattern)
ON_EN_KILLFOCUS(JnUiShadowHatchDialog::kLinetypeScale, OnKillFocusValue)
ON_EN_KILLFOCUS(JnUiShadowHatchDialog::kSpacing, OnKillFocusValue)
ON_CBN_KILLFOCUS(JnUiShadowHatchDialog::kAngle, OnKillFocusValue)
ON_CBN_KILLFOCUS(JnUiShadowHatchDialog::kScale, OnKillFocusValue)
END_MESSAGE_MAP()

namespace {

constexpr double kTurn = 6.283185307179586;

CString resourceText(const wchar_t* module, unsigned id) {
    std::wstring text;
    QelResMgr::loadString(module, id, text);
    return CString(text.c_str());
}

std::wstring trim(const std::wstring& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::iswspace(s[a])) ++a;
    while (b > a && std::iswspace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

bool contains(const CString& text, const wchar_t* part) {
    return std::wstring(text.GetString()).find(part) != std::wstring::npos;
}

CString angleText(double radians) {
    wchar_t buffer[32] = {};
    (void)kvdbAngToS(radians, -1, -1, buffer, 32);
    return CString(buffer);
}

// Selects the entry the text begins (prefix search), or appends the text and selects it.
void selectOrAppend(CComboBox& list, const CString& text) {
    int at = list.FindStringExact(-1, text);
    if (at < 0) at = list.AddString(text);
    list.SetCurSel(at);
}

CString listText(const CComboBox& list) {
    CString text;
    list.GetWindowText(text);
    text.Trim();
    return text;
}

} // namespace

// ---- pattern files ----

bool sui::readPatternNames(const std::wstring& path, QzArray<CString>& names) {
    FILE* file = _wfopen(path.c_str(), L"r");
    if (file == nullptr) return false;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] != '*') continue;
        std::string raw(line + 1);
        const size_t comma = raw.find(',');
        if (comma != std::string::npos) raw.resize(comma);
        const std::wstring name = trim(std::wstring(raw.begin(), raw.end()));
        if (!name.empty()) names.Add(CString(name.c_str()));
    }
    std::fclose(file);
    return true;
}

CString sui::scaleText(double value) {
    CString text = realText(value);
    for (int precision = 0; precision <= 8 && leadingNumber(text) == 0; ++precision)
        text = realText(value, 2, precision);
    return leadingNumber(text) == 0 ? CString(L"0.00000001") : text;
}

// ---- the dialog ----

JnUiShadowHatchDialog::JnUiShadowHatchDialog(CWnd* parent)
    : JnUiShadowPropertyDialog(1002, 1022, parent,
                               {kColor, kLayer, kLinetype, kLinetypeScale, kLineWeight, kPlotStyle}) {}

JnUiShadowHatchDialog::~JnUiShadowHatchDialog() = default;

void JnUiShadowHatchDialog::setRecord(JnDbShadowHatchData* record) {
    mRecord = record;
    setEntityPart(record);
}

void JnUiShadowHatchDialog::enable(unsigned id, bool on) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

void JnUiShadowHatchDialog::fillPatternList() {
    mPatterns.ResetContent();
    resbuf root{};
    std::wstring folder;
    if (kvedGetVar(L"ROAMABLEROOTPREFIX", &root) == RTNORM && root.restype == RTSTR && root.resval.rstring != nullptr) {
        folder = root.resval.rstring;
        kvutDelString(root.resval.rstring);
    }
    folder += L"support\\";
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    const bool metric = db == nullptr || db->measurement() == KvDb::kMetric;
    QzArray<CString> names;
    if (!sui::readPatternNames(folder + (metric ? L"korviso.pat" : L"korv.pat"), names)) return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) mPatterns.AddString(names[i]);
    const int solid = mPatterns.FindString(-1, L"SOLID");
    if (solid >= 0) mPatterns.DeleteString(static_cast<UINT>(solid));
    mPatterns.InsertString(0, L"SOLID");
    mLastPredefined = names.GetSize() > 0 ? mPatterns.FindString(-1, names[names.GetSize() - 1]) : 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"pats\\*.pat").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring file = found.cFileName;
            if (file.size() < 4 || _wcsicmp(file.c_str() + file.size() - 4, L".pat") != 0) continue;
            if (file == L"korv.pat" || file == L"korviso.pat") continue;
            QzArray<CString> custom;
            if (!sui::readPatternNames(folder + L"pats\\" + file, custom)) continue;
            for (INT_PTR i = 0; i < custom.GetSize(); ++i) mPatterns.AddString(custom[i]);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    mFirstUserDefined = mPatterns.GetCount();
    mPatterns.AddString(resourceText(L"ZevaShadowDb", 5224));
    mPatterns.AddString(resourceText(L"ZevaShadowDb", 5225));
}

int JnUiShadowHatchDialog::patternKind() const {
    switch (mTypes.GetCurSel()) {
    case 1: return 2;
    case 2: return 0;
    default: return 1;
    }
}

void JnUiShadowHatchDialog::onPatternTypeChanged() {
    const int kind = patternKind();
    const CString pattern = listText(mPatterns);
    const bool solid = kind == 1 && pattern == L"SOLID";
    enable(kPattern, true);
    enable(kBrowse, true);
    enable(kAngle, !solid);
    enable(kScale, kind != 0 && !solid);
    enable(kPenWidth, kind == 1 && !solid && contains(pattern, L"ISO"));
    enable(kSpacing, kind == 0);
    enable(kCrossed, kind == 0);
}

void JnUiShadowHatchDialog::onPatternChanged() {
    const CString pattern = listText(mPatterns);
    if (contains(pattern, L"SOLID")) {
        enable(kAngle, false);
        enable(kScale, false);
        enable(kPenWidth, false);
    } else if (pattern == resourceText(L"ZevaShadowDb", 5224)) {
        CheckDlgButton(kCrossed, BST_CHECKED);
    } else if (pattern == resourceText(L"ZevaShadowDb", 5225)) {
        CheckDlgButton(kCrossed, BST_UNCHECKED);
    } else {
        enable(kAngle, true);
        enable(kScale, true);
        enable(kPenWidth, contains(pattern, L"ISO"));
    }
    syncPatternType();
}

void JnUiShadowHatchDialog::syncPatternType() {
    const int at = mPatterns.FindString(-1, listText(mPatterns));
    // Type list order: predefined, custom, user-defined.
    mTypes.SetCurSel(at < 0 || at <= mLastPredefined ? 0 : at < mFirstUserDefined ? 1 : 2);
    onPatternTypeChanged();
}

void JnUiShadowHatchDialog::browsePattern() {
    CString name = listText(mPatterns);
    QzUiHatchDialog browse(name, nullptr);
    if (browse.DoModal() == IDOK) {
        const CString chosen = browse.patternName == L"SOLIDFILL" ? CString(L"SOLID") : browse.patternName;
        const int at = mPatterns.FindString(-1, chosen);
        if (at >= 0) mPatterns.SetCurSel(at);
    }
    syncPatternType();
}

BOOL JnUiShadowHatchDialog::OnInitDialog() {
    prepareEntityControls();
    (void)JnUiShadowPropertyDialog::OnInitDialog();
    EnableSaveRestore(sui::kDialogSection, L"ShadowHatchDialog Position");
    if (mRecord == nullptr) return TRUE;
    const JnDbShadowHatchData& r = *mRecord;
    showEntityControls();
    (void)mTypes.SubclassDlgItem(kPatternType, this);
    for (unsigned id : {10667u, 10668u, 10669u}) mTypes.AddString(resourceText(L"ZevaBaseUi", id));
    mTypes.SetCurSel(r.patternType == 2 ? 1 : r.patternType == 0 ? 2 : 0);
    (void)mPatterns.SubclassDlgItem(kPattern, this);
    fillPatternList();
    mPatterns.SetCurSel(mPatterns.FindString(-1, CString(r.patternName.c_str())));
    QzUiUtils::setComboBoxDropDownSize(mPatterns, 7);
    (void)mAngles.SubclassDlgItem(kAngle, this);
    mAngles.ResetContent();
    for (int k = 0; k < 24; ++k) mAngles.AddString(angleText(k * 0.26179939));
    selectOrAppend(mAngles, angleText(r.patternAngle * kTurn / 360.0));
    (void)mScales.SubclassDlgItem(kScale, this);
    for (int k = 1; k <= 8; ++k) mScales.AddString(sui::realText(0.25 * k));
    selectOrAppend(mScales, sui::scaleText(r.patternScale));
    SetDlgItemText(kSpacing, sui::scaleText(r.patternSpace));
    (void)mPens.SubclassDlgItem(kPenWidth, this);
    mPens.AddString(L"");
    for (double w : {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0}) mPens.AddString(sui::realText(w, -1));
    mPens.SetCurSel(r.isoPenWidth > 0 ? mPens.FindStringExact(0, sui::realText(r.isoPenWidth, -1)) : 0);
    CheckDlgButton(kCrossed, r.patternDouble ? BST_CHECKED : BST_UNCHECKED);
    onPatternTypeChanged();
    mRecord->layer.clear();
    onLayerChanged();
    clearModified();
    return TRUE;
}

bool JnUiShadowHatchDialog::validate() {
    return checkOnce([this] {
        for (int id : {static_cast<int>(kLinetypeScale), static_cast<int>(kScale), static_cast<int>(kSpacing)})
            if (unsigned failed = sui::checkDistance(sui::controlText(this, id), true))
                return sui::refuse(this, failed, id);
        double angle = 0;
        if (!QzUiUtils::stringToAng(sui::controlText(this, kAngle), angle)) return sui::refuse(this, 5007, kAngle);
        angle = std::fmod(angle, kTurn);
        if (angle < 0) angle += kTurn;
        const CString shown = angleText(angle);
        if (!shown.IsEmpty()) mAngles.SetWindowText(shown);
        return true;
    });
}

void JnUiShadowHatchDialog::OnKillFocusValue() { (void)validate(); }

void JnUiShadowHatchDialog::OnOK() {
    if (mRecord == nullptr) {
        JnUiShadowPropertyDialog::OnOK();
        return;
    }
    if (!validate()) return;
    JnDbShadowHatchData& r = *mRecord;
    takeEntityControls();
    take(r.patternName, std::wstring(listText(mPatterns).GetString()));
    for (auto [field, id] : {std::pair(&r.patternScale, kScale), std::pair(&r.patternSpace, kSpacing)}) {
        const double value = sui::leadingNumber(sui::controlText(this, id));
        if (value >= 0) take(*field, value);
    }
    take(r.patternType, patternKind());
    double angle = 0;
    if (QzUiUtils::stringToAng(sui::controlText(this, kAngle), angle)) {
        double degrees = std::fmod(angle * 360.0 / kTurn, 360.0);
        if (degrees < 0) degrees += 360.0;
        if (std::fabs(degrees - 360.0) < 1e-9) degrees = 0;
        take(r.patternAngle, degrees);
    }
    take(r.isoPenWidth, sui::leadingNumber(listText(mPens)));
    take(r.patternDouble, IsDlgButtonChecked(kCrossed) == BST_CHECKED);
    // One value serves both: a user-defined pattern's spacing, another pattern's scale.
    if (r.patternType == 0) r.patternScale = r.patternSpace;
    else r.patternSpace = r.patternScale;
    JnUiShadowPropertyDialog::OnOK();
}
