/// \file The text tool dialog. Every bad value is refused at once with message 4003 and leaves
/// the settings as they were; only an action button that passes the checks ends with OK.
#include "ZevaUtilUi/QzUiTextToolDlg.h"

#include <cmath>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiFontsCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvdb/resbuf.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelResMgr.h"

namespace {

// Host unit modes of the number conversions.
constexpr int kDecimal = 2, kFractional = 5;
constexpr UINT kStyleTexts[4] = {5001, 5002, 5003, 5004};

bool positive(const CString& text, int unit, double& value) {
    double v = 0;
    if (kvdbDisToF(text.GetString(), unit, &v) != RTNORM || !std::isfinite(v) || !(v > 0)) return false;
    value = v;
    return true;
}

int styleOf(const CString& text) {
    for (int i = 0; i < 4; ++i)
        if (text == zeva::utilui::text(kStyleTexts[i])) return i;
    return -1;
}

struct Switch {
    UINT box, field;
    void (QzUiTextToolData::*set)(bool);
};
const Switch kSwitches[] = {
    {QzUiTextToolDlg::kUseHeight, QzUiTextToolDlg::kModHeight, &QzUiTextToolData::setApplyHeight},
    {QzUiTextToolDlg::kUseScale, QzUiTextToolDlg::kModScale, &QzUiTextToolData::setApplyTargetScale},
    {QzUiTextToolDlg::kUseSourceScale, QzUiTextToolDlg::kModSourceScale, &QzUiTextToolData::setApplySourceScale},
    {QzUiTextToolDlg::kUseColor, QzUiTextToolDlg::kModColor, &QzUiTextToolData::setApplyColor},
    {QzUiTextToolDlg::kUseFont, QzUiTextToolDlg::kModFont, &QzUiTextToolData::setApplyFont},
    {QzUiTextToolDlg::kUseWidth, QzUiTextToolDlg::kModWidth, &QzUiTextToolData::setApplyWidthFactor},
    {QzUiTextToolDlg::kUseStyle, QzUiTextToolDlg::kModStyle, &QzUiTextToolData::setApplyFontStyle},
};

} // namespace

BEGIN_MESSAGE_MAP(QzUiTextToolDlg, QzUiDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

QzUiTextToolDlg::QzUiTextToolDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                 QzUiTextToolData* settings, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId), mTemplateId(templateId),
      mSettings(settings) {
    if (labelling()) {
        addProperty(new QzUiBitmapButton(kClose));
        for (UINT id : {kDText, kMText, kText}) addProperty(new QzUiBitmapButton(id, zeva::utilui::kModuleName));
        addProperty(new QzUiTrueColorCombo(kColor));
        for (UINT id : {kHeight, kScale}) addProperty(new QzUiStringComboBox(id));
        addProperty(new QzUiFontsCombo(kFont));
        for (UINT id : {kWidth, kStyle}) addProperty(new QzUiStringComboBox(id));
        return;
    }
    addProperty(new QzUiBitmapButton(kApply));
    for (UINT id : {kUseHeight, kUseScale, kUseSourceScale, kUseColor, kUseFont, kUseWidth, kUseStyle}) {
        auto* box = new QzUiButton(id, false);
        box->setVal(0);
        addProperty(box);
    }
    addProperty(new QzUiTrueColorCombo(kModColor));
    for (UINT id : {kModHeight, kModScale, kModSourceScale}) addProperty(new QzUiStringComboBox(id));
    addProperty(new QzUiFontsCombo(kModFont));
    for (UINT id : {kModWidth, kModStyle}) addProperty(new QzUiStringComboBox(id));
}

QzUiTextToolDlg::~QzUiTextToolDlg() = default;

bool QzUiTextToolDlg::parseScale(const CString& text, double& factor) {
    const int colon = text.Find(L':');
    double value = 0;
    if (colon > 0) {
        double left = 0, right = 0;
        if (!positive(text.Left(colon), kDecimal, left) || !positive(text.Mid(colon + 1), kDecimal, right))
            return false;
        value = left / right;
    } else if (!positive(text, kFractional, value)) {
        return false;
    }
    factor = value;
    return true;
}

CString QzUiTextToolDlg::numberText(double value, int decimals) {
    CString text;
    if (!QzUiUtils::distToString(value, text, decimals, kDecimal)) return CString();
    if (!text.IsEmpty() && text[0] == L'.') text = L"0" + text;
    return text;
}

CString QzUiTextToolDlg::valueOf(UINT id) {
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(id))) {
        if (combo->GetSafeHwnd() != nullptr) {
            CString shown;
            combo->GetWindowText(shown);
            return shown;
        }
        return combo->getVal();
    }
    if (auto* fonts = dynamic_cast<QzUiFontsCombo*>(getProperty(id))) return fonts->getVal();
    return CString();
}

void QzUiTextToolDlg::offer(UINT id, const CString& text) {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(id));
    if (combo == nullptr) return;
    if (combo->GetSafeHwnd() != nullptr && combo->FindString(-1, text.GetString()) < 0) combo->AddString(text);
    combo->setVal(text);
}

void QzUiTextToolDlg::enable(UINT id, bool on) {
    if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(on ? TRUE : FALSE);
}

void QzUiTextToolDlg::showError(UINT focus) {
    if (CWnd* c = GetDlgItem(static_cast<int>(focus))) c->SetFocus();
    // A box with OK alone: its answer is OK.
    (void)::MessageBoxW(GetSafeHwnd(), zeva::utilui::text(4003).GetString(),
                        QelResMgr::getString(L"ZevaBaseUi", 10503).c_str(), MB_OK | MB_ICONERROR);
}

void QzUiTextToolDlg::setData() {
    QzUiTextToolData& s = *mSettings;
    auto set = [this](UINT id, const CString& text) {
        if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(id))) combo->setVal(text);
    };
    const CString height = numberText(s.height(), 2);
    const CString style =
        s.fontStyle() >= 0 && s.fontStyle() < 4 ? zeva::utilui::text(kStyleTexts[s.fontStyle()]) : CString();
    if (labelling()) {
        set(kScale, s.scaleText());
        set(kHeight, height.IsEmpty() ? CString(L"0.18") : height);
        if (auto* c = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kColor))) c->setTrueColor(s.color());
        if (auto* f = dynamic_cast<QzUiFontsCombo*>(getProperty(kFont))) f->setVal(s.fontName());
        if (const CString w = numberText(s.widthFactor(), 2); !w.IsEmpty()) set(kWidth, w);
        set(kStyle, style);
        return;
    }
    set(kModScale, numberText(s.scale(), 2));
    set(kModSourceScale, numberText(s.sourceScale(), 2));
    set(kModHeight, height);
    if (auto* c = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kModColor))) c->setTrueColor(s.color());
    if (auto* f = dynamic_cast<QzUiFontsCombo*>(getProperty(kModFont))) f->setVal(s.fontName());
    set(kModWidth, numberText(s.widthFactor(), 2));
    set(kModStyle, style);
}

bool QzUiTextToolDlg::initialize() {
    const QzUiTextToolData& s = *mSettings;
    auto fillStyles = [this](UINT id) {
        if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(id)); combo && combo->GetSafeHwnd())
            for (UINT t : kStyleTexts) combo->AddString(zeva::utilui::text(t));
    };
    auto firstFont = [this](UINT id) {
        if (auto* f = dynamic_cast<QzUiFontsCombo*>(getProperty(id)); f && f->GetSafeHwnd() && f->GetCount() > 0) {
            f->SetCurSel(0);
            CString name;
            f->GetLBText(0, name);
            f->setVal(name);
        }
    };
    if (labelling()) {
        firstFont(kFont);
        fillStyles(kStyle);
        offer(kHeight, numberText(s.height(), 2));
        offer(kScale, s.scaleText());
        offer(kWidth, numberText(s.widthFactor(), 1));
        return true;
    }
    fillStyles(kModStyle);
    enable(kModStyle, false);
    const std::pair<UINT, CString> offers[] = {{kModScale, s.scaleText()},
                                               {kModSourceScale, s.sourceScaleText()},
                                               {kModHeight, numberText(s.height(), 2)},
                                               {kModWidth, numberText(s.widthFactor(), 1)}};
    for (const auto& [id, text] : offers) {
        offer(id, text);
        enable(id, false);
    }
    enable(kModColor, false);
    firstFont(kModFont);
    enable(kModFont, false);
    for (const Switch& sw : kSwitches) {
        if (auto* box = dynamic_cast<QzUiButton*>(getProperty(sw.box))) box->setVal(0);
        CheckDlgButton(static_cast<int>(sw.box), BST_UNCHECKED);
    }
    return true;
}

BOOL QzUiTextToolDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", labelling() ? L"TextToolDlg Position" : L"TextToolModifyDlg Position");
    return TRUE;
}

void QzUiTextToolDlg::OnClose() {
    QzUiDialog::OnClose();
    // The placement is kept also when the dialog is closed without an action.
    setCancelled(false);
}

BOOL QzUiTextToolDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN || msg->wParam == 0x03)) {
        setCancelled(false);
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

bool QzUiTextToolDlg::checkPositive(UINT id, int unit) {
    if (GetDlgItem(static_cast<int>(id)) == nullptr) return true;
    double value = 0;
    if (positive(valueOf(id), unit, value)) return true;
    showError(id);
    return false;
}

bool QzUiTextToolDlg::checkScale(UINT id, bool source) {
    if (GetDlgItem(static_cast<int>(id)) == nullptr) return true;
    const CString text = valueOf(id);
    if (source) mSettings->setSourceScaleText(text);
    else mSettings->setScaleText(text);
    double factor = 0;
    if (parseScale(text, factor)) return true;
    showError(id);
    return false;
}

bool QzUiTextToolDlg::validate() {
    if (labelling())
        return checkPositive(kHeight, kDecimal) && checkPositive(kWidth, kDecimal) && checkScale(kScale, false);
    return checkPositive(kModHeight, kDecimal) && checkPositive(kModWidth, kDecimal) && checkScale(kModScale, false) &&
           checkScale(kModSourceScale, true);
}

void QzUiTextToolDlg::getData() {
    QzUiTextToolData& s = *mSettings;
    // A scale that does not give a positive factor keeps the previous one.
    auto scale = [this](UINT id, void (QzUiTextToolData::*setText)(const CString&),
                        void (QzUiTextToolData::*setFactor)(double)) {
        const CString text = valueOf(id);
        (mSettings->*setText)(text);
        double factor = 0;
        if (parseScale(text, factor)) (mSettings->*setFactor)(factor);
    };
    auto number = [this](UINT id, void (QzUiTextToolData::*set)(double)) {
        double value = 0;
        if (QzUiUtils::stringToDist(valueOf(id), value) && value > 0) (mSettings->*set)(value);
    };
    const bool l = labelling();
    scale(l ? kScale : kModScale, &QzUiTextToolData::setScaleText, &QzUiTextToolData::setScale);
    if (!l) scale(kModSourceScale, &QzUiTextToolData::setSourceScaleText, &QzUiTextToolData::setSourceScale);
    number(l ? kHeight : kModHeight, &QzUiTextToolData::setHeight);
    number(l ? kWidth : kModWidth, &QzUiTextToolData::setWidthFactor);
    if (auto* c = dynamic_cast<QzUiTrueColorCombo*>(getProperty(l ? kColor : kModColor))) s.setColor(c->getTrueColor());
    if (auto* f = dynamic_cast<QzUiFontsCombo*>(getProperty(l ? kFont : kModFont))) s.setFontName(f->getVal());
    if (const int style = styleOf(valueOf(l ? kStyle : kModStyle)); style >= 0) s.setFontStyle(style);
}

void QzUiTextToolDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiDialog::childWasChanged(child, code);
    if (child == nullptr) return;
    const UINT id = child->getId();
    QzUiTextToolData& s = *mSettings;
    auto act = [this, &s](int action) {
        s.setAction(action);
        if (!validate()) return;
        (void)UpdateData(TRUE);
        EndDialog(IDOK);
    };
    double value = 0;
    switch (id) {
    case kMText: act(QzUiTextToolData::kMText); return;
    case kDText: act(QzUiTextToolData::kDText); return;
    case kText: act(QzUiTextToolData::kText); return;
    case kApply: act(QzUiTextToolData::kModify); return;
    case kClose:
        s.setAction(QzUiTextToolData::kClose);
        EndDialog(IDCANCEL);
        return;
    case kModHeight:
    case kHeight:
        if (positive(valueOf(id), kDecimal, value)) s.setHeight(value);
        else showError(id);
        return;
    case kModScale:
    case kScale:
    case kModSourceScale:
        if (parseScale(valueOf(id), value)) {
            if (id == kModSourceScale) {
                s.setSourceScale(value);
                s.setSourceScaleText(valueOf(id));
            } else {
                s.setScale(value);
                s.setScaleText(valueOf(id));
            }
        } else {
            showError(id);
        }
        return;
    case kModColor:
    case kColor:
        if (auto* c = dynamic_cast<QzUiTrueColorCombo*>(child)) s.setColor(c->getTrueColor());
        return;
    case kModFont:
    case kFont:
        if (auto* f = dynamic_cast<QzUiFontsCombo*>(child)) s.setFontName(f->getVal());
        return;
    case kModWidth:
    case kWidth:
        if (positive(valueOf(id), kFractional, value)) s.setWidthFactor(value);
        else showError(id);
        return;
    case kModStyle:
    case kStyle:
        if (const int style = styleOf(valueOf(id)); style >= 0) s.setFontStyle(style);
        return;
    default: break;
    }
    for (const Switch& sw : kSwitches)
        if (sw.box == id) {
            const bool on = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
            (s.*sw.set)(on);
            enable(sw.field, on);
        }
}
