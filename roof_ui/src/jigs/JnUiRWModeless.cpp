/// \file The roof-window placement palette.
#include "ZevaRoofUi/JnUiRWModeless.h"

#include "../jigs/RoofSettingsSupport.h"
#include "../rwsheet/RWSheetSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiRWSizesCombo.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {
constexpr double kRwPaletteLimit = 1000000.0;
using RwJustifyCombo = QzUiEnumCombo<int>;
} // namespace

// Typing into a distance field keeps the focus in the palette.
BEGIN_MESSAGE_MAP(JnUiRWModeless, QzUiModeless)
ON_EN_SETFOCUS(JnUiRWModeless::kParapet, OnSetfocusEdit)
ON_EN_SETFOCUS(JnUiRWModeless::kHead, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiRWModeless::JnUiRWModeless(QzUiJigPrompt* prompt, JnDbRoofWindowData* data)
    : QzUiModeless(L"ZevaRoofUi", kTemplate, prompt, false, 0, 0, 12149), mData(data) {
    const CString module(L"ZevaRoofUi");
    for (unsigned id : {kProperties, kUndo, kMatch, kFree}) (void)addProperty(new QzUiBitmapButton(id, module));
    auto* style = new zeva::roofui::rw::WindowStyleCombo(kStyle);
    style->setVal(CString(qelarch::standardStyleName()));
    (void)addProperty(style);
    (void)addProperty(new JnUiRWSizesCombo(kSizes));
    auto* justify = new RwJustifyCombo(kJustify);
    justify->registerString(zeva::roofui::text(2009), 0);
    justify->registerString(zeva::roofui::text(2010), 1);
    justify->registerString(zeva::roofui::text(2011), 2);
    justify->setVal(0);
    (void)addProperty(justify);
    (void)addProperty(new QzUiButton(kParapetRadio, false));
    (void)addProperty(new QzUiButton(kHeadRadio, false));
    (void)addProperty(new QzUiDistEdit(kParapet, L""));
    (void)addProperty(new QzUiDistEdit(kHead, L""));
}

JnUiRWModeless::~JnUiRWModeless() = default;

QelRmCString JnUiRWModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

BOOL JnUiRWModeless::OnInitDialog() {
    const BOOL result = QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"RoofWindow\\Dialog", L"FreeRoofPCP Position");
    for (unsigned id : {kParapet, kHead}) {
        auto* field = dynamic_cast<QzUiDistEdit*>(getProperty(id));
        if (field == nullptr) continue;
        if (field->GetSafeHwnd() != nullptr) field->EnableWindow(FALSE);
        field->setIntervalType(QzUiMessenger::kOpen);
        field->setRangeLimits(-kRwPaletteLimit, kRwPaletteLimit);
        field->enableRange(false);
    }
    if (auto* sizes = dynamic_cast<JnUiRWSizesCombo*>(getProperty(kSizes))) (void)sizes->initialize();
    QzUiUtils::bringControlOnTopOfControl(this, kProperties, 50);
    updateFromData();
    updateEnabling(0);
    return result;
}

void JnUiRWModeless::updateFromData() {
    if (mData == nullptr) return;
    using zeva::roofui::settings::styleIdByName;
    using zeva::roofui::settings::styleNameById;
    KvRxClass* cls = QelDbWindowStyle::desc();
    CString name = styleNameById(cls, mData->styleId());
    if (name.IsEmpty()) name = styleNameById(cls, styleIdByName(cls, CString(), true));
    if (name.IsEmpty()) name = qelarch::standardStyleName();
    (void)QzUiStyleManager::instance().removeNamePrefix(name);
    if (auto* style = dynamic_cast<QzUiStyleCombo*>(getProperty(kStyle))) {
        (void)style->initialize();
        style->setVal(name);
    }
    if (auto* sizes = dynamic_cast<JnUiRWSizesCombo*>(getProperty(kSizes))) {
        sizes->setStyle(QelRmCString(name));
        sizes->refreshList();
        QzSizeData size;
        size.width = mData->width();
        size.height = mData->height();
        size.rise = mData->rise();
        size.leaf = 0.0;
        (void)sizes->selectSize(size);
    }
    if (auto* justify = dynamic_cast<RwJustifyCombo*>(getProperty(kJustify)))
        if (mData->justify() >= 0 && mData->justify() <= 2) justify->setVal(mData->justify());

    auto* parapetRadio = dynamic_cast<QzUiButton*>(getProperty(kParapetRadio));
    auto* headRadio = dynamic_cast<QzUiButton*>(getProperty(kHeadRadio));
    auto* parapet = dynamic_cast<QzUiDistEdit*>(getProperty(kParapet));
    auto* head = dynamic_cast<QzUiDistEdit*>(getProperty(kHead));
    const auto enable = [](CWnd* window, bool on) {
        if (window != nullptr && window->GetSafeHwnd() != nullptr) window->EnableWindow(on ? TRUE : FALSE);
    };
    if (parapetRadio != nullptr && headRadio != nullptr && parapet != nullptr && head != nullptr) {
        parapet->setVal(mData->parapetDist());
        head->setVal(mData->headDist());
        if (mData->free()) {
            for (CWnd* w : {static_cast<CWnd*>(parapetRadio), static_cast<CWnd*>(headRadio),
                            static_cast<CWnd*>(parapet), static_cast<CWnd*>(head)})
                enable(w, false);
            parapet->enableRange(false);
            head->enableRange(false);
        } else {
            enable(parapetRadio, true);
            enable(headRadio, true);
            const bool byParapet = mData->fromParapet();
            parapetRadio->setVal(byParapet ? 1 : 0);
            headRadio->setVal(byParapet ? 0 : 1);
            enable(parapet, byParapet);
            enable(head, !byParapet);
            parapet->enableRange(byParapet);
            head->enableRange(!byParapet);
            if (!byParapet && GetSafeHwnd() != nullptr) CheckRadioButton(kParapetRadio, kHeadRadio, kHeadRadio);
        }
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void JnUiRWModeless::setHeightRange(double lowest, double highest) {
    for (unsigned id : {kParapet, kHead})
        if (auto* field = dynamic_cast<QzUiDistEdit*>(getProperty(id))) field->setRangeLimits(lowest, highest);
    updateFromData();
}

void JnUiRWModeless::markActiveDistanceModified() {
    auto* parapet = dynamic_cast<QzUiDistEdit*>(getProperty(kParapet));
    auto* head = dynamic_cast<QzUiDistEdit*>(getProperty(kHead));
    if (parapet == nullptr || head == nullptr || mData == nullptr) return;
    (mData->fromParapet() ? parapet : head)->setModified(true);
}

void JnUiRWModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    QzUiJigPrompt* jig = prompt();
    if (mData == nullptr || (jig != nullptr && jig->escape())) return;
    const bool transferred = GetSafeHwnd() == nullptr || UpdateData(TRUE);
    if (transferred) {
        const unsigned id = child != nullptr ? child->getId() : 0;
        const auto ticked = [this](unsigned radio) {
            auto* button = dynamic_cast<QzUiButton*>(getProperty(radio));
            return button != nullptr && button->getVal() == 1;
        };
        const auto focus = [this](unsigned field) {
            if (CWnd* w = GetDlgItem(static_cast<int>(field))) w->SetFocus();
        };
        switch (id) {
        case kJustify:
            if (auto* justify = dynamic_cast<RwJustifyCombo*>(getProperty(kJustify)))
                if (justify->getVal() >= 0 && justify->getVal() <= 2)
                    mData->setJustify(static_cast<int16_t>(justify->getVal()));
            updateFromData();
            break;
        case kParapetRadio:
            mData->setFromParapet(ticked(kParapetRadio));
            updateFromData();
            if (ticked(kParapetRadio)) focus(kParapet);
            markActiveDistanceModified();
            break;
        case kHeadRadio:
            mData->setFromParapet(!ticked(kHeadRadio));
            updateFromData();
            markActiveDistanceModified();
            if (ticked(kHeadRadio)) focus(kHead);
            break;
        case kStyle:
            if (auto* style = dynamic_cast<QzUiStyleCombo*>(getProperty(kStyle))) {
                // A name the drawing lacks stands for the standard style the palette then shows.
                mData->setStyleId(
                    zeva::roofui::settings::styleIdByName(QelDbWindowStyle::desc(), style->getVal(), true));
                if (auto* sizes = dynamic_cast<JnUiRWSizesCombo*>(getProperty(kSizes)))
                    sizes->setStyle(QelRmCString(style->getVal()));
            }
            updateFromData();
            break;
        case kParapet:
            if (auto* field = dynamic_cast<QzUiDistEdit*>(getProperty(kParapet)))
                mData->setParapetDist(field->getVal());
            updateFromData();
            break;
        case kSizes:
            if (auto* sizes = dynamic_cast<JnUiRWSizesCombo*>(getProperty(kSizes))) {
                QzSizeData size;
                if (sizes->getSelectedSize(size) >= 0) {
                    mData->setHeight(size.height);
                    mData->setWidth(size.width);
                    mData->setRise(size.rise);
                }
            }
            updateFromData();
            break;
        case kHead:
            if (auto* field = dynamic_cast<QzUiDistEdit*>(getProperty(kHead))) mData->setHeadDist(field->getVal());
            updateFromData();
            break;
        case kMatch: doButtonAction(10203); break;
        case kUndo: doButtonAction(10206); break;
        case kFree: doButtonAction(10207); break;
        case kProperties: doButtonAction(10205); break;
        default: break;
        }
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    if (jig != nullptr) jig->applyDataChanges();
}
