/// \file The parametric assembly palette: its settings, its filter and its keyword buttons.
#include "ZevaWindowUi/JnUiParamWDAModeless.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "ZevaWindowUi/JnUiWindowDialogManager.h"
#include "kvcore/KvEdFrame.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {
const unsigned kPaletteStyleList = 1033, kPaletteOnlyParametric = 1034;
} // namespace

BEGIN_MESSAGE_MAP(JnUiParamWDAModeless, QzUiModeless)
ON_WM_CLOSE()
ON_WM_SHOWWINDOW()
ON_CONTROL(0x0100, 1033, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiParamWDAModeless::JnUiParamWDAModeless(QzUiJigPrompt* prompt)
    : QzUiModeless(L"ZevaWindowUi", 1050, prompt, false, 0, 0, 1055) {
    for (unsigned id : {1076u, 1176u}) addProperty(new QzUiBitmapButton(id, CString(L"ZevaWindowUi")));
    for (unsigned id : {1174u, 1190u}) addProperty(new QzUiBitmapButton(id, CString(L"ZevaBaseUi")));
    auto* styles = new QzUiStyleCombo(kPaletteStyleList, QelDbWindowAssemblyStyle::desc());
    styles->setCallbackValidStyleName(&zeva::window::isParametricStyleName);
    addProperty(styles);
    addProperty(new QzUiButton(kPaletteOnlyParametric, false));
}

JnUiParamWDAModeless::~JnUiParamWDAModeless() = default;

bool JnUiParamWDAModeless::readControls() {
    if (auto* styles = dynamic_cast<QzUiStyleCombo*>(getProperty(kPaletteStyleList))) styles->setVal(mStyleName);
    return UpdateData(TRUE) != FALSE;
}

void JnUiParamWDAModeless::showStyleName() {
    if (auto* styles = dynamic_cast<QzUiStyleCombo*>(getProperty(kPaletteStyleList))) styles->setVal(mStyleName);
    UpdateData(FALSE);
}

void JnUiParamWDAModeless::refreshStyleList() {
    if (auto* styles = dynamic_cast<QzUiStyleCombo*>(getProperty(kPaletteStyleList))) (void)styles->initialize();
}

BOOL JnUiParamWDAModeless::OnInitDialog() {
    QzUiModeless::OnInitDialog();
    JnUiWindowDialogManager::instance().getParamWDASettings(mOnlyParametric, mStyleName);
    if (auto* only = dynamic_cast<QzUiButton*>(getProperty(kPaletteOnlyParametric))) {
        only->setVal(mOnlyParametric ? 1 : 0);
        zeva::window::onlyParametricStyles() = mOnlyParametric;
    }
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(QelDbWindowAssemblyStyle::desc(), mStyleName, id, nullptr) &&
        JnDbAssemblyStyleManager::getStandardParametricStyleName(mStyleName) != Korv::eOk)
        mStyleName = qelarch::standardStyleName();
    refreshStyleList();
    if (auto* styles = dynamic_cast<QzUiStyleCombo*>(getProperty(kPaletteStyleList))) styles->setVal(mStyleName);
    EnableSaveRestore(L"Window\\ParamWDA\\Dialog", L"ParamWDAPCP Position");
    UpdateData(FALSE);
    return TRUE;
}

void JnUiParamWDAModeless::OnShowWindow(BOOL show, UINT status) {
    if (show) {
        refreshStyleList();
        showStyleName();
    }
    QzUiModeless::OnShowWindow(show, status);
}

void JnUiParamWDAModeless::OnClose() {
    (void)readControls();
    JnUiWindowDialogManager::instance().setParamWDASettings(mOnlyParametric, mStyleName.GetString());
    QzUiModeless::OnClose();
}

void JnUiParamWDAModeless::focusCommandLine() {
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
}

void JnUiParamWDAModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (prompt() != nullptr && prompt()->escape()) return;
    if (child != nullptr && UpdateData(TRUE)) {
        switch (child->getId()) {
        case kPaletteOnlyParametric:
            mOnlyParametric = dynamic_cast<QzUiButton*>(child)->getVal() != 0;
            zeva::window::onlyParametricStyles() = mOnlyParametric;
            refreshStyleList();
            (void)readControls();
            break;
        case 1076:
            doButtonAction(QelRmCString(L"ZevaWindowUi"), 2013);
            focusCommandLine();
            break;
        case 1176:
            doButtonAction(QelRmCString(L"ZevaWindowUi"), 2014);
            focusCommandLine();
            break;
        case 1190:
            doButtonAction(QelRmCString(L"ZevaBaseUi"), 10206);
            focusCommandLine();
            break;
        case 1174: doButtonAction(QelRmCString(L"ZevaBaseUi"), 10205); break;
        case kPaletteStyleList:
            if (auto* styles = dynamic_cast<QzUiStyleCombo*>(child)) mStyleName = styles->getVal();
            break;
        default: break;
        }
    }
    UpdateData(FALSE);
    setKeepFocus(false);
}
