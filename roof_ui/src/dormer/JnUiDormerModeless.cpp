/// \file The dormer placement palette.
#include "ZevaRoofUi/JnUiDormerModeless.h"

#include "DormerDialogSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/QzUiJigPromptDormer.h"
#include "kvcore/KvApDocManager.h"

namespace {
using zeva::roofui::dlg::kHeightLimit;
const wchar_t* const kEscape = L"\x1b";
} // namespace

// ---- palette ----------------------------------------------------------------------------------

JnUiDormerModeless::JnUiDormerModeless(QzUiJigPromptDormer* prompt, JnDbDormerData* data)
    : QzUiModeless(L"ZevaRoofUi", kTemplate, prompt, false, 0, 0, 12150), mDormerPrompt(prompt), mData(data) {
    const CString module(L"ZevaRoofUi");
    for (unsigned id : {kFirstKeyword, kSecondKeyword, kTakeOver, kHeightKeyword})
        (void)addProperty(new QzUiBitmapButton(id, module));
    auto* combo = new JnUiDormerShapeCombo(kShape);
    zeva::roofui::addShapeItems(*combo);
    (void)addProperty(combo);
    (void)addProperty(new QzUiDistEdit(kHeight, L""));
    (void)addProperty(new QzUiButton(kWallsOnTop, false));
    (void)addProperty(new QzUiButton(kInterruptEave, false));
}

JnUiDormerModeless::~JnUiDormerModeless() = default;

QelRmCString JnUiDormerModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

BOOL JnUiDormerModeless::OnInitDialog() {
    const BOOL result = QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"Dormer\\Dialog", L"DormerPCP Position");
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kHeight))) {
        height->setIntervalType(QzUiMessenger::kClosed);
        height->setRangeLimits(-kHeightLimit, kHeightLimit);
    }
    refreshFromData();
    enableHeightControls();
    return result;
}

void JnUiDormerModeless::refreshFromData() {
    if (mData == nullptr) return;
    if (auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(getProperty(kShape))) combo->setVal(mData->shape());
    if (mDormerPrompt != nullptr) {
        if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kWallsOnTop)))
            box->setVal(mDormerPrompt->wallsOnTop() ? 1 : 0);
        if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kInterruptEave)))
            box->setVal(mDormerPrompt->interruptEave() ? 1 : 0);
    }
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kHeight))) height->setVal(mData->insertionHeight());
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiDormerModeless::enableHeightControls(int) {
    const BOOL on = mData != nullptr && !mData->mouseHeight() ? TRUE : FALSE;
    for (unsigned id : {kHeightKeyword, kHeight})
        if (auto* window = dynamic_cast<CWnd*>(getProperty(id)); window != nullptr && window->GetSafeHwnd())
            window->EnableWindow(on);
}

void JnUiDormerModeless::setHeightRange(double lower, double upper) {
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kHeight))) height->setRangeLimits(lower, upper);
    refreshFromData();
}

void JnUiDormerModeless::markHeightModified() {
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kHeight))) height->setModified(true);
}

int JnUiDormerModeless::shapeFromText(const CString& text) const {
    auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(getProperty(kShape));
    return combo != nullptr ? static_cast<int>(combo->getValueByString(text)) : -2;
}

CString JnUiDormerModeless::textFromShape(int shape) const {
    auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(getProperty(kShape));
    return combo != nullptr ? combo->getStringByValue(static_cast<ZevaDbDormer::DormerShape>(shape)) : CString();
}

void JnUiDormerModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (mDormerPrompt == nullptr || mData == nullptr || mDormerPrompt->escape()) return;
    if (GetSafeHwnd() && !UpdateData(TRUE)) return;
    const unsigned id = child != nullptr ? child->getId() : 0;
    const auto ticked = [this](unsigned box) {
        auto* button = dynamic_cast<QzUiButton*>(getProperty(box));
        return button != nullptr && button->getVal() == 1;
    };
    switch (id) {
    case kTakeOver: doButtonAction(10203); break;
    case kSecondKeyword: doButtonAction(10206); break;
    case kHeightKeyword: doButtonAction(10207); break;
    case kFirstKeyword: doButtonAction(10205); break;
    case kHeight:
        if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kHeight)))
            mData->setInsertionHeight(height->getVal());
        break;
    case kInterruptEave:
        mDormerPrompt->setInterruptEave(ticked(kInterruptEave));
        mData->setInterruptEave(ticked(kInterruptEave));
        break;
    case kWallsOnTop:
        mDormerPrompt->setWallsOnTop(ticked(kWallsOnTop));
        mData->setWallsOnTop(ticked(kWallsOnTop));
        break;
    case kShape:
        if (auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(getProperty(kShape))) {
            const int shape = static_cast<int>(combo->getVal());
            mData->setShape(combo->getVal());
            JnUiDormexDialogManager& manager = JnUiDormexDialogManager::instance();
            JnDbDormerRoofData roof(mData->roofData());
            (void)manager.saveRoofDefaults(mDormerPrompt->currentShape(), roof);
            (void)manager.loadRoofDefaults(shape, roof);
            mData->setRoofData(roof);
            mDormerPrompt->setCurrentShape(shape);
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    setKeepFocus(false);
    mDormerPrompt->refreshDragPreview();
}

void JnUiDormerModeless::OnClose() {
    const bool byHand = !closedByPrompt();
    // The framework sends the first Escape and gives the focus back to the command line.
    QzUiModeless::OnClose();
    if (byHand && mDormerPrompt != nullptr && mDormerPrompt->subPrompt()) {
        KvApDocManager& docs = KvApDocManager::instance();
        if (KvApDocument* doc = docs.curDocument()) (void)docs.sendStringToExecute(doc, kEscape, true, false, false);
    }
}
