/// \file The shadow dialog: light, style and output settings; the remembered light geometry in
/// the registry; the style list with saving, deleting, import and export.
#include "ZevaShadowUi/JnUiShadowDialog.h"

#include <cmath>
#include <cwchar>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaShadowDb/JnDbShadowStyleManager.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "ZevaShadowUi/JnUiContourDialog.h"
#include "ZevaShadowUi/JnUiShadowHatchDialog.h"
#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbUnitsText.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStrObjIdList.h"

namespace sui = zeva::shadowui;

namespace {

const wchar_t* const kDataSection = L"Shadow\\Data";
const double kPi = 3.14159265358979323846;
const unsigned kPositionIds[3] = {JnUiShadowDialog::kPositionX, JnUiShadowDialog::kPositionY,
                                  JnUiShadowDialog::kPositionZ};
const unsigned kTargetIds[3] = {JnUiShadowDialog::kTargetX, JnUiShadowDialog::kTargetY, JnUiShadowDialog::kTargetZ};
// The spot-only captions and fields.
const unsigned kSpotIds[] = {1030,
                             1032,
                             1033,
                             1034,
                             1035,
                             1036,
                             JnUiShadowDialog::kConeAngle,
                             JnUiShadowDialog::kConeSegments,
                             JnUiShadowDialog::kTargetX,
                             JnUiShadowDialog::kTargetY,
                             JnUiShadowDialog::kTargetZ};

// Registry names and defaults of the remembered geometry.
struct RememberedValue {
    const wchar_t* name;
    const wchar_t* fallback;
};
const RememberedValue kDistant[3] = {
    {L"DistantX", L"-666.66666667"}, {L"DistantY", L"-666.66666667"}, {L"DistantZ", L"333.33333333"}};
const RememberedValue kPoint[3] = {{L"PointX", L"0"}, {L"PointY", L"0"}, {L"PointZ", L"6000"}};
const RememberedValue kSpotP[3] = {{L"SpotPX", L"0"}, {L"SpotPY", L"0"}, {L"SpotPZ", L"6000"}};
const RememberedValue kSpotT[3] = {{L"SpotTX", L"6000"}, {L"SpotTY", L"6000"}, {L"SpotTZ", L"0"}};

const wchar_t* standardName() { return QelDict::standardEntryName(); }

int ask(CWnd* owner, unsigned text, unsigned caption, unsigned type) {
    return ::MessageBoxW(owner->GetSafeHwnd(), sui::text(text).GetString(), sui::text(caption).GetString(), type);
}

bool parseDistance(const CString& text, double& value) {
    double v = 0;
    if (kvdbDisToF(text.GetString(), -1, &v) != RTNORM || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// A cone angle in degrees from its field (the text is an angle in the current angle units).
bool parseConeAngle(const CString& text, double& degrees) {
    double radians = 0;
    if (kvdbAngToF(text.GetString(), -1, &radians) != RTNORM || !std::isfinite(radians)) return false;
    degrees = radians * 180.0 / kPi;
    return true;
}

CString coneAngleText(double degrees) {
    wchar_t buffer[32] = {};
    (void)kvdbAngToS(degrees * kPi / 180.0, -1, -1, buffer, 32);
    return CString(buffer);
}

// Selects the entry the text begins (prefix search, no case); -1 when none does.
int selectPrefix(CComboBox& list, const std::wstring& text) {
    const int at = list.FindString(-1, text.c_str());
    list.SetCurSel(at);
    return at;
}

CString comboText(CComboBox& list) {
    CString text;
    list.GetWindowText(text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiShadowDialog, JnUiDlgWorksheetModal)
ON_COMMAND(IDOK, OnOK)
ON_BN_CLICKED(JnUiShadowDialog::kUseSun, onUseSun)
ON_BN_CLICKED(JnUiShadowDialog::kHatches, onHatches)
ON_BN_CLICKED(JnUiShadowDialog::kLines, onLines)
ON_BN_CLICKED(JnUiShadowDialog::kGroundPlane, onGroundPlane)
ON_BN_CLICKED(JnUiShadowDialog::kCurrentLayer, onCurrentLayer)
ON_BN_CLICKED(JnUiShadowDialog::kHatchSettings, onHatchSettings)
ON_BN_CLICKED(JnUiShadowDialog::kLineSettings, onLineSettings)
ON_CBN_SELCHANGE(JnUiShadowDialog::kStyleList, onStyleChanged)
ON_CBN_SELCHANGE(JnUiShadowDialog::kLightKind, onKindChanged)
ON_CBN_SELCHANGE(JnUiShadowDialog::kLightList, onLightChanged)
ON_MESSAGE(JnUiShadowDialog::kButtonActionMessage, onButtonAction)
END_MESSAGE_MAP()

JnUiShadowDialog::JnUiShadowDialog(CWnd* parent)
    : JnUiDlgWorksheetModal(sui::kModuleName, 1000, 1020, parent, 2, false), styleData(new JnDbShadowStyleData) {}

JnUiShadowDialog::~JnUiShadowDialog() { delete styleData; }

QelRmCString JnUiShadowDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

double* JnUiShadowDialog::rememberedPosition(int kind) {
    return kind == 1 ? pointPosition : kind == 2 ? spotPosition : distantDirection;
}

bool JnUiShadowDialog::sunShown() const { return styleData->lightKind == 0 && styleData->useSun && sunState > 0; }

void JnUiShadowDialog::setPoint(const unsigned ids[3], const double p[3]) {
    for (int i = 0; i < 3; ++i) SetDlgItemText(static_cast<int>(ids[i]), sui::realText(p[i], -1));
}

void JnUiShadowDialog::readRemembered() {
    QzRegistry_ reg(kDataSection, KvDb::kForRead, CString(), true);
    auto read = [&reg](const RememberedValue(&names)[3], double(&out)[3]) {
        for (int i = 0; i < 3; ++i) reg.getDouble(names[i].name, out[i], CString(names[i].fallback));
    };
    read(kDistant, distantDirection);
    read(kPoint, pointPosition);
    read(kSpotP, spotPosition);
    read(kSpotT, spotTarget);
    reg.setMeasurementDep(false);
    reg.getDouble(L"SpotFalloff", spotFalloff, CString(L"45"));
}

void JnUiShadowDialog::writeRemembered() {
    QzRegistry_ reg(kDataSection, KvDb::kForWrite, CString(), true);
    auto write = [&reg](const RememberedValue(&names)[3], const double(&p)[3]) {
        for (int i = 0; i < 3; ++i) zeva::remembered(reg.setDouble(names[i].name, p[i]));
    };
    auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind));
    const int kind = kinds != nullptr ? kinds->GetCurSel() : styleData->lightKind;
    if (kind == 0) {
        if (!(styleData->useSun && sunState > 0)) write(kDistant, lightPosition);
    } else if (kind == 1) {
        write(kPoint, lightPosition);
    } else if (kind == 2) {
        write(kSpotP, lightPosition);
        write(kSpotT, lightTarget);
        reg.setMeasurementDep(false);
        zeva::remembered(reg.setDouble(L"SpotFalloff", falloffAngle));
    }
}

void JnUiShadowDialog::fillStyleList() {
    auto* styles = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
    if (styles == nullptr) return;
    QelStrObjIdList list;
    QzArray<CString> names;
    if (JnDbShadowStyleManager::instance().getRecordList(list) == Korv::eOk)
        for (int i = 0; i < list.length(); ++i) names.Add(CString(list.nameAt(i).c_str()));
    (void)styles->AddStrings(names);
}

void JnUiShadowDialog::loadStyle(const std::wstring& name) {
    JnDbShadowStyleData data;
    if (JnDbShadowStyleManager::instance().getStyleData(name.c_str(), data) == Korv::eOk) *styleData = data;
}

BOOL JnUiShadowDialog::OnInitDialog() {
    addProperty(new QzUiStringComboBox(kStyleList));
    addProperty(new QzUiStringComboBox(kLightKind));
    addProperty(new QzUiStringComboBox(kLightList));
    addProperty(new QzUiStringComboBox(kLayer));
    (void)JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(sui::kDialogSection, L"ShadowDialog Position");
    loadStyle(standardName());
    fillStyleList();
    collectLights();
    readRemembered();
    setPoint(kTargetIds, spotTarget);
    SetDlgItemText(kConeAngle, coneAngleText(spotFalloff));
    SetDlgItemText(kConeSegments, L"100");
    {
        QzRegistry_ reg(sui::kDialogSection, KvDb::kForRead, CString(), false);
        CString style;
        if (reg.getString(L"Style", style, CString()) && !style.IsEmpty()) loadStyle(style.GetString());
    }
    if (auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind))) {
        kinds->ResetContent();
        for (unsigned id : {5010u, 5011u, 5012u}) kinds->AddString(sui::text(id));
    }
    showData();

    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(kLayer));
    QzArray<CString> names;
    // A drawing without layers lists none.
    (void)QzDbLayerManager_::instance().getLayerNames(names, true);
    if (layers != nullptr) {
        (void)layers->AddStrings(names);
        defaultLayer = QzDbLayerName(L"SHADOW", false, true).layerName();
        while (!defaultLayer.empty() && std::iswspace(defaultLayer.back())) defaultLayer.pop_back();
        while (!defaultLayer.empty() && std::iswspace(defaultLayer.front())) defaultLayer.erase(0, 1);
        if (defaultLayer.empty()) defaultLayer = L"A_Shadow";
        if (selectPrefix(*layers, defaultLayer) < 0) layers->SetCurSel(layers->AddString(defaultLayer.c_str()));
        QzUiUtils::setComboBoxDropDownSize(*layers, 7);
        CString current;
        if (QzDbLayerManager_::instance().getCurrentLayerName(current) == Korv::eOk &&
            std::wstring(current.GetString()) == defaultLayer) {
            CheckDlgButton(kCurrentLayer, BST_CHECKED);
            layers->EnableWindow(FALSE);
        }
    }
    modified = false;
    initialData = *styleData;
    initialData.layer = defaultLayer;
    return TRUE;
}

void JnUiShadowDialog::enableSpotControls(bool spot) {
    for (unsigned id : kSpotIds)
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(spot ? TRUE : FALSE);
}

void JnUiShadowDialog::enableOutputButtons() {
    if (CWnd* c = GetDlgItem(kHatchSettings)) c->EnableWindow(IsDlgButtonChecked(kHatches) == BST_CHECKED);
    if (CWnd* c = GetDlgItem(kLineSettings)) c->EnableWindow(IsDlgButtonChecked(kLines) == BST_CHECKED);
}

void JnUiShadowDialog::showData() {
    JnDbShadowStyleData& r = *styleData;
    if (auto* styles = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList))) selectPrefix(*styles, r.name);
    SetDlgItemText(kDescription, r.description.c_str());

    const bool distant = r.lightKind == 0, spot = r.lightKind == 2;
    CheckDlgButton(kUseSun, r.useSun ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* c = GetDlgItem(kUseSun)) c->EnableWindow(distant && sunState > 0);
    for (unsigned id : kPositionIds)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->SetReadOnly(sunShown());
        else SendDlgItemMessage(static_cast<int>(id), EM_SETREADONLY, sunShown() ? TRUE : FALSE);

    CheckDlgButton(kHatches, r.createHatches ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kLines, r.createLines ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kGroundPlane, r.groundPlane ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFilter, r.filterPolygons ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kGlass, r.glassTransparent ? BST_CHECKED : BST_UNCHECKED);
    enableOutputButtons();
    SetDlgItemText(kGroundElevation, sui::realText(r.groundElevation, -1));
    onGroundPlane();
    if (spot) SetDlgItemText(kConeSegments, std::to_wstring(r.coneSegments).c_str());

    if (auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind))) kinds->SetCurSel(r.lightKind);
    QzArray<JnUiShadowLight>& lights = lightsOf(r.lightKind);
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightList));
    if (list != nullptr) {
        list->ResetContent();
        for (INT_PTR i = 0; i < lights.GetSize(); ++i) list->AddString(lights[i].name.c_str());
    }
    SetDlgItemText(kLightListCaption, sui::text(distant ? 5015 : spot ? 5017 : 5016));
    SetDlgItemText(kPositionCaption, sui::text(!distant ? 5014 : sunShown() ? 5018 : 5013));
    enableSpotControls(spot);

    const bool any = lights.GetSize() > 0;
    for (int id : {static_cast<int>(kLightListCaption), static_cast<int>(kLightList), static_cast<int>(kPickLight)})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(any ? TRUE : FALSE);
    if (any) {
        // The entry chosen last when it still carries the light's name (several lights may be
        // named alike), else the first of that name, else the first the name begins.
        INT_PTR shown = -1;
        if (mLightIndex >= 0 && mLightIndex < lights.GetSize() && lights[mLightIndex].name == r.lightName)
            shown = mLightIndex;
        for (INT_PTR i = 0; shown < 0 && i < lights.GetSize(); ++i)
            if (lights[i].name == r.lightName) shown = i;
        if (shown < 0 && list != nullptr) shown = list->FindString(-1, r.lightName.c_str());
        if (shown < 0) shown = 0;
        if (list != nullptr) list->SetCurSel(static_cast<int>(shown));
        mLightIndex = static_cast<int>(shown);
        const JnUiShadowLight& light = lights[shown];
        setPoint(kPositionIds, sunShown() ? sunDirection : light.location);
        if (spot) {
            setPoint(kTargetIds, light.target);
            SetDlgItemText(kConeAngle, coneAngleText(light.coneAngle));
        }
    } else {
        setPoint(kPositionIds, sunShown() ? sunDirection : rememberedPosition(r.lightKind));
        if (spot) {
            setPoint(kTargetIds, spotTarget);
            SetDlgItemText(kConeAngle, coneAngleText(spotFalloff));
        }
    }
}

void JnUiShadowDialog::readControls() {
    JnDbShadowStyleData& r = *styleData;
    const int kind = r.lightKind;
    if (!sunShown()) {
        double* remembered = rememberedPosition(kind);
        for (int i = 0; i < 3; ++i) (void)parseDistance(sui::controlText(this, kPositionIds[i]), remembered[i]);
    }
    if (kind == 2) {
        for (int i = 0; i < 3; ++i) (void)parseDistance(sui::controlText(this, kTargetIds[i]), spotTarget[i]);
        (void)parseConeAngle(sui::controlText(this, kConeAngle), spotFalloff);
    }
    auto set = [this](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        modified = true;
    };
    auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind));
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightList));
    if (kinds != nullptr && kinds->GetCurSel() >= 0) set(r.lightKind, kinds->GetCurSel());
    if (list != nullptr) set(r.lightName, std::wstring(comboText(*list).GetString()));
    set(r.useSun, IsDlgButtonChecked(kUseSun) == BST_CHECKED);
    if (r.lightKind == 2) {
        const int segments = _wtoi(sui::controlText(this, kConeSegments).GetString());
        if (segments >= 3 && segments <= 300) set(r.coneSegments, segments);
    }
    set(r.createHatches, IsDlgButtonChecked(kHatches) == BST_CHECKED);
    set(r.createLines, IsDlgButtonChecked(kLines) == BST_CHECKED);
    set(r.groundPlane, IsDlgButtonChecked(kGroundPlane) == BST_CHECKED);
    double elevation = 0;
    if (r.groundPlane && parseDistance(sui::controlText(this, kGroundElevation), elevation))
        set(r.groundElevation, elevation);
    set(r.filterPolygons, IsDlgButtonChecked(kFilter) == BST_CHECKED);
    set(r.glassTransparent, IsDlgButtonChecked(kGlass) == BST_CHECKED);
    CString layer;
    if (CWnd* c = GetDlgItem(kLayer)) c->GetWindowText(layer);
    layer.Trim();
    r.layer = layer.IsEmpty() ? defaultLayer : std::wstring(layer.GetString());
}

void JnUiShadowDialog::onStyleChanged() {
    auto* styles = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
    if (styles == nullptr) return;
    const std::wstring shown = comboText(*styles).GetString();
    if (shown == styleData->name) return;
    readControls();
    if (modified && ask(this, 5001, 5002, MB_YESNO | MB_ICONQUESTION) == IDYES) storeStyle(styleData->name);
    loadStyle(shown);
    showData();
    modified = false;
}

void JnUiShadowDialog::onKindChanged() {
    auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind));
    if (kinds == nullptr || kinds->GetCurSel() == styleData->lightKind) return;
    mLightIndex = -1;
    readControls();
    if (modified) showData();
}

void JnUiShadowDialog::onLightChanged() {
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightList));
    if (list == nullptr || list->GetCurSel() < 0 || list->GetCurSel() == mLightIndex) return;
    // Another entry, perhaps of the same name: its geometry is shown.
    mLightIndex = list->GetCurSel();
    readControls();
    showData();
}

void JnUiShadowDialog::onUseSun() {
    readControls();
    if (modified) showData();
}

// At least one of hatches and outlines stays on.
void JnUiShadowDialog::onHatches() {
    if (IsDlgButtonChecked(kHatches) != BST_CHECKED) CheckDlgButton(kLines, BST_CHECKED);
    enableOutputButtons();
    modified = true;
}

void JnUiShadowDialog::onLines() {
    if (IsDlgButtonChecked(kLines) != BST_CHECKED) CheckDlgButton(kHatches, BST_CHECKED);
    enableOutputButtons();
    modified = true;
}

void JnUiShadowDialog::onGroundPlane() {
    const BOOL on = IsDlgButtonChecked(kGroundPlane) == BST_CHECKED;
    for (int id : {static_cast<int>(kGroundElevation), static_cast<int>(kGroundCaption)})
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
}

void JnUiShadowDialog::onCurrentLayer() {
    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(kLayer));
    if (layers == nullptr) return;
    if (IsDlgButtonChecked(kCurrentLayer) == BST_CHECKED) {
        CString current;
        if (QzDbLayerManager_::instance().getCurrentLayerName(current) == Korv::eOk)
            selectPrefix(*layers, current.GetString());
        layers->EnableWindow(FALSE);
    } else {
        layers->EnableWindow(TRUE);
    }
}

namespace {
// Runs a property sub-dialog with the drawing's current layer restored afterwards.
template <class Dialog, class Part>
bool runPropertyDialog(CWnd* parent, Part& part) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId layer = db != nullptr ? db->clayer() : KvDbObjectId();
    Dialog dialog(parent);
    dialog.setRecord(&part);
    const bool changed = dialog.DoModal() == IDOK && dialog.modified();
    if (db != nullptr && !layer.isNull()) (void)db->setClayer(layer); // the drawing's own, as before
    return changed;
}
} // namespace

void JnUiShadowDialog::onHatchSettings() {
    if (runPropertyDialog<JnUiShadowHatchDialog>(this, styleData->hatch)) modified = true;
}

void JnUiShadowDialog::onLineSettings() {
    if (runPropertyDialog<JnUiContourDialog>(this, styleData->contour)) modified = true;
}

void JnUiShadowDialog::saveStyle() {
    readControls();
    QzUiSaveDlg save(ZevaDictShadowStyle::desc(), this, nullptr);
    save.setData(CString(styleData->name.c_str()), CString(styleData->description.c_str()));
    if (save.DoModal() != IDOK) return;
    CString name, description;
    save.getData(name, description);
    styleData->name = name.GetString();
    styleData->description = description.GetString();
    JnDbShadowStyleManager& styles = JnDbShadowStyleManager::instance();
    KvDbObjectId id;
    if (styles.getStyleId(name.GetString(), id) != Korv::eOk || id.isNull() || !id.isValid()) {
        KvDbObjectId made;
        const Korv::ErrorStatus es = styles.createStyle(*styleData, made);
        if (es != Korv::eOk) noteUnsaved(name.GetString(), es);
        else if (auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList))) list->AddString(name);
    } else {
        storeStyle(name.GetString());
    }
    showData();
    modified = false;
}

void JnUiShadowDialog::storeStyle(const std::wstring& name) {
    noteUnsaved(name, JnDbShadowStyleManager::instance().applyStyleData(name.c_str(), *styleData));
}

void JnUiShadowDialog::noteUnsaved(const std::wstring& name, Korv::ErrorStatus es) {
    if (es == Korv::eOk || unsavedStatus != Korv::eOk) return;
    unsavedStyle = name;
    unsavedStatus = es;
}

void JnUiShadowDialog::deleteStyle() {
    if (styleData->name == standardName()) {
        (void)sui::messageBox(5003, MB_OK | MB_ICONWARNING, GetSafeHwnd());
        return;
    }
    if (ask(this, 5004, 5005, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::wstring name = styleData->name;
    if (JnDbShadowStyleManager::instance().deleteStyle(name.c_str()) != Korv::eOk) return;
    if (auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList))) {
        const int at = list->FindString(-1, name.c_str());
        if (at >= 0) list->DeleteString(static_cast<UINT>(at));
    }
    loadStyle(standardName());
    showData();
    modified = false;
}

void JnUiShadowDialog::importExport() {
    {
        QzUiImportExportDialog exchange(ZevaDictShadowStyle::desc(), this, CString(), true);
        (void)exchange.DoModal();
    }
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
    if (list == nullptr) return;
    const CString remembered = comboText(*list);
    fillStyleList();
    selectPrefix(*list, remembered.GetString());
    loadStyle(comboText(*list).GetString());
    showData();
}

BOOL JnUiShadowDialog::PreTranslateMessage(MSG* msg) {
    auto over = [this, msg](int id) {
        CWnd* c = GetDlgItem(id);
        return c != nullptr && msg->hwnd == c->GetSafeHwnd();
    };
    const int buttons[4] = {kSave, kImportExport, kDelete, kPickLight};
    if (msg->message == WM_LBUTTONDOWN) {
        mPressed = 0;
        for (int id : buttons)
            if (over(id)) mPressed = id;
    }
    // A release over the button that was pressed, or Enter on it, runs its action.
    int action = 0;
    for (int id : buttons)
        if (over(id) && ((msg->message == WM_LBUTTONUP && mPressed == id) ||
                         (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)))
            action = id;
    if (action == 0) return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
    mPressed = 0;
    // The action runs once the release (or the key) has been handled: an action that runs a
    // dialog or a prompt of its own then no longer sits inside this message's delivery, which
    // would let the host hand the click over again.
    const BOOL handled = JnUiDlgWorksheetModal::PreTranslateMessage(msg);
    PostMessage(kButtonActionMessage, static_cast<WPARAM>(action), 0);
    return handled;
}

LRESULT JnUiShadowDialog::onButtonAction(WPARAM id, LPARAM) {
    switch (static_cast<int>(id)) {
    case kSave: saveStyle(); break;
    case kImportExport: importExport(); break;
    case kDelete: deleteStyle(); break;
    case kPickLight: pickLight(); break;
    default: break;
    }
    return 0;
}

void JnUiShadowDialog::OnOK() {
    auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightKind));
    const bool spot = kinds != nullptr && kinds->GetCurSel() == 2;
    auto refuse = [this](unsigned message, int field) {
        (void)ask(this, message, 5002, MB_OK | MB_ICONWARNING);
        if (CWnd* c = GetDlgItem(field)) c->SetFocus();
    };
    if (spot) {
        const int segments = _wtoi(sui::controlText(this, kConeSegments).GetString());
        if (segments < 3 || segments > 300) return refuse(4002, kConeSegments);
    }
    readControls();
    for (int i = 0; i < 3; ++i)
        if (!parseDistance(sui::controlText(this, kPositionIds[i]), lightPosition[i]))
            return refuse(4001, static_cast<int>(kPositionIds[i]));
    if (spot) {
        for (int i = 0; i < 3; ++i)
            if (!parseDistance(sui::controlText(this, kTargetIds[i]), lightTarget[i]))
                return refuse(4001, static_cast<int>(kTargetIds[i]));
        if (!parseConeAngle(sui::controlText(this, kConeAngle), falloffAngle)) return refuse(4001, kConeAngle);
        const int whole = _wtoi(sui::controlText(this, kConeAngle).GetString());
        if (whole < 0) return refuse(4003, kConeAngle);
        if (whole > 160) return refuse(4004, kConeAngle);
    }
    double elevation = 0;
    if (styleData->groundPlane && !parseDistance(sui::controlText(this, kGroundElevation), elevation))
        return refuse(4001, kGroundElevation);

    int answer = IDYES;
    if (modified) {
        answer = ask(this, 5001, 5002, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            storeStyle(styleData->name);
        } else if (answer == IDNO) {
            // The style as it was at opening, yet the light as shown: its coordinates belong to
            // the kind on screen, so that kind, its light and the sun switch stay.
            const int kind = styleData->lightKind;
            const std::wstring lightName = styleData->lightName;
            const bool useSun = styleData->useSun;
            *styleData = initialData;
            styleData->lightKind = kind;
            styleData->lightName = lightName;
            styleData->useSun = useSun;
        }
    }
    if (answer != IDCANCEL) {
        auto* styles = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
        CString style = styles != nullptr ? comboText(*styles) : CString();
        style.Trim();
        if (!style.IsEmpty()) {
            QzRegistry_ reg(sui::kDialogSection, KvDb::kForWrite, CString(), false);
            zeva::remembered(reg.setString(L"Style", style.GetString()));
        }
        writeRemembered();
        JnUiDlgWorksheetModal::OnOK();
        return;
    }
    writeRemembered();
}
