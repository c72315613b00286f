/// \file One component of a parametric assembly style: its controls, how they
/// enable each other, and the infill record they show and fill.
#include "ZevaWindowUi/JnUiParamWDAComponentGroup.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParamWDAPreviewWnd.h"
#include "qelarch/QelDbOpeningStyles.h"

namespace {

const unsigned kMainComponent = 10013;

const KvRxClass* doorStyles() { return QelDbDoorStyle::desc(); }
const KvRxClass* windowStyles() { return QelDbWindowStyle::desc(); }

void enable(CWnd* control, bool on) {
    if (control != nullptr && control->GetSafeHwnd() != nullptr) control->EnableWindow(on ? TRUE : FALSE);
}

template <class T>
T* child(const QzUiCompositeProperty& group, unsigned int id) {
    return dynamic_cast<T*>(group.getProperty(id));
}

} // namespace

JnUiParamWDAComponentGroup::JnUiParamWDAComponentGroup(CWnd* dialog, unsigned int id, unsigned int typeListId,
                                                       unsigned int styleListId, unsigned int widthId,
                                                       unsigned int heightId, unsigned int parapetId,
                                                       unsigned int heightRadioId, unsigned int parapetRadioId,
                                                       unsigned int placeholderId, unsigned int pictureId)
    : QzUiCompositeProperty(id), mDialog(dialog), mTypeListId(typeListId), mStyleListId(styleListId), mWidthId(widthId),
      mHeightId(heightId), mParapetId(parapetId), mHeightRadioId(heightRadioId), mParapetRadioId(parapetRadioId),
      mPlaceholderId(placeholderId), mPictureId(pictureId) {
    addProperty(new QzUiStringComboBox(typeListId));
    addProperty(new QzUiStyleCombo(styleListId, doorStyles()));
    auto* height = new QzUiDistEdit(heightId);
    height->setRangeLimits(0.0, 100000.0);
    height->setIntervalType(QzUiMessenger::kOpenClosed);
    addProperty(height);
    auto* width = new QzUiDistEdit(widthId);
    width->setRangeLimits(0.0, 100000.0);
    width->setIntervalType(QzUiMessenger::kOpenClosed);
    addProperty(width);
    auto* parapet = new QzUiDistEdit(parapetId);
    parapet->setRangeLimits(0.0, 100000.0);
    parapet->setIntervalType(QzUiMessenger::kClosed);
    addProperty(parapet);
    addProperty(new QzUiButton(heightRadioId, false));
    addProperty(new QzUiButton(parapetRadioId, false));
}

JnUiParamWDAComponentGroup::~JnUiParamWDAComponentGroup() = default;

QzUiStringComboBox* JnUiParamWDAComponentGroup::typeList() const {
    return child<QzUiStringComboBox>(*this, mTypeListId);
}
QzUiStyleCombo* JnUiParamWDAComponentGroup::styleList() const { return child<QzUiStyleCombo>(*this, mStyleListId); }
QzUiDistEdit* JnUiParamWDAComponentGroup::widthField() const { return child<QzUiDistEdit>(*this, mWidthId); }
QzUiDistEdit* JnUiParamWDAComponentGroup::heightField() const { return child<QzUiDistEdit>(*this, mHeightId); }
QzUiDistEdit* JnUiParamWDAComponentGroup::parapetField() const { return child<QzUiDistEdit>(*this, mParapetId); }
QzUiButton* JnUiParamWDAComponentGroup::heightRadio() const { return child<QzUiButton>(*this, mHeightRadioId); }
QzUiButton* JnUiParamWDAComponentGroup::parapetRadio() const { return child<QzUiButton>(*this, mParapetRadioId); }

bool JnUiParamWDAComponentGroup::complete() const {
    return typeList() != nullptr && styleList() != nullptr && widthField() != nullptr && heightField() != nullptr &&
           parapetField() != nullptr && heightRadio() != nullptr && parapetRadio() != nullptr;
}

CString JnUiParamWDAComponentGroup::kindText(int type) {
    switch (type) {
    case 0: return zeva::window::text(1034);
    case 1: return zeva::window::text(1035);
    case 2: return zeva::window::text(1033);
    default: return CString();
    }
}

int JnUiParamWDAComponentGroup::kindFromText(const CString& text) {
    if (text.IsEmpty()) return -1;
    if (text == zeva::window::text(1033)) return 2;
    if (text == zeva::window::text(1034)) return 0;
    if (text == zeva::window::text(1035)) return 1;
    return -1;
}

bool JnUiParamWDAComponentGroup::initialize() {
    (void)QzUiCompositeProperty::initialize();
    if (QzUiStringComboBox* types = typeList()) {
        if (types->GetSafeHwnd() != nullptr) {
            types->ResetContent();
            if (getId() != kMainComponent) types->AddString(kindText(2).GetString());
            types->AddString(kindText(0).GetString());
            types->AddString(kindText(1).GetString());
        }
        const CString start = kindText(getId() == kMainComponent ? 0 : 2);
        types->setVal(start);
        if (types->GetSafeHwnd() != nullptr) types->SelectString(-1, start.GetString());
    }
    if (mDialog != nullptr && mDialog->GetSafeHwnd() != nullptr && mPicture == nullptr) {
        if (CWnd* placeholder = mDialog->GetDlgItem(static_cast<int>(mPlaceholderId))) {
            RECT client;
            ::GetClientRect(placeholder->GetSafeHwnd(), &client);
            mPicture = std::make_unique<JnUiParamWDAPreviewWnd>();
            if (mPicture->CreateEx(0, nullptr, L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, client,
                                   placeholder, mPictureId)) {
                RECT onDialog;
                ::GetWindowRect(placeholder->GetSafeHwnd(), &onDialog);
                ::MapWindowPoints(nullptr, mDialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&onDialog), 2);
                ::SetParent(mPicture->GetSafeHwnd(), mDialog->GetSafeHwnd());
                ::MoveWindow(mPicture->GetSafeHwnd(), onDialog.left, onDialog.top, onDialog.right - onDialog.left,
                             onDialog.bottom - onDialog.top, TRUE);
            } else {
                mPicture.reset();
            }
        }
    }
    updatePicture();
    return true;
}

int JnUiParamWDAComponentGroup::evaluateKind() {
    QzUiStringComboBox* types = typeList();
    QzUiStyleCombo* styles = styleList();
    if (types == nullptr || styles == nullptr) return -1;
    const CString shown = types->getVal();
    if (shown == kindText(0)) {
        enableControls(true, true);
        if (styles->getStyleClass() != doorStyles()) (void)styles->reInitialize(doorStyles());
        return 0;
    }
    if (shown == kindText(1)) {
        enableControls(true, true);
        if (styles->getStyleClass() != windowStyles()) (void)styles->reInitialize(windowStyles());
        return 1;
    }
    enableControls(false, false);
    return 2;
}

void JnUiParamWDAComponentGroup::updatePicture() {
    const int type = evaluateKind();
    if (mPicture == nullptr || typeList() == nullptr) return;
    mPicture->setKind(type == 0 ? 1 : type == 1 ? 2 : 0);
}

void JnUiParamWDAComponentGroup::enableControls(bool on, bool force) {
    QzUiButton* heightGiven = heightRadio();
    const bool byHeight = heightGiven == nullptr || heightGiven->getVal() != 0;
    QzUiStringComboBox* types = typeList();
    bool typeListDone = false;
    if (!force && types != nullptr && types->getVal() == kindText(2)) {
        enable(types, true);
        typeListDone = true;
        on = false;
    }
    if (!typeListDone) enable(types, on);
    enable(styleList(), on);
    if (on) {
        enableHeightOrParapet(byHeight ? 0 : 1);
    } else {
        enable(heightField(), false);
        enable(parapetField(), false);
    }
    enable(widthField(), on);
    enable(heightRadio(), on);
    enable(parapetRadio(), on);
}

void JnUiParamWDAComponentGroup::enableHeightOrParapet(int mode) {
    if (mode != 0 && mode != 1) return;
    enable(heightField(), mode == 0);
    enable(parapetField(), mode == 1);
}

void JnUiParamWDAComponentGroup::childWasChanged(QzUiAbstractProperty* changed, unsigned int) {
    if (changed == nullptr) return;
    const unsigned id = changed->getId();
    unsigned code = 0;
    if (id == mTypeListId) {
        updatePicture();
        code = 1;
    } else if (id == mStyleListId) {
        (void)evaluateKind();
        code = 2;
    } else if (id == mWidthId) {
        code = 3;
    } else if (id == mHeightId) {
        code = 4;
    } else if (id == mParapetId) {
        code = 5;
    } else if (id == mHeightRadioId) {
        enableHeightOrParapet(0);
        code = 6;
    } else if (id == mParapetRadioId) {
        enableHeightOrParapet(1);
        code = 7;
    }
    if (code != 0 && getContainer() != nullptr) getContainer()->childWasChanged(this, code);
}

Korv::ErrorStatus JnUiParamWDAComponentGroup::storeToData(JnDbAssemblyStyleInfillData& infill,
                                                          const JnDbAssemblyStyleData& style) {
    if (!complete()) return Korv::eDataMissing;
    infill.setWidth(widthField()->getVal());
    infill.setHeightParameter(heightRadio()->getVal() != 0 ? JnDbAssemblyStyleInfillData::kHeight
                                                           : JnDbAssemblyStyleInfillData::kParapet);
    (void)infill.setHeight(heightField()->getVal(), style); // the checks ran while the user edited
    const int type = kindFromText(typeList()->getVal());
    if (type == 0 || type == 1) {
        infill.setType(static_cast<JnDbAssemblyStyleInfillData::Type>(type));
        KvDbObjectId styleId;
        if (QzUiStyleManager::instance().getStyleId(type == 0 ? doorStyles() : windowStyles(), styleList()->getVal(),
                                                    styleId, nullptr))
            infill.setStyle(styleId);
    } else if (type == 2) {
        infill.setType(JnDbAssemblyStyleInfillData::kNone);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiParamWDAComponentGroup::loadFromData(const JnDbAssemblyStyleInfillData& infill) {
    if (!complete()) return Korv::eDataMissing;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    CString name;
    const int type = infill.getType();
    if (type == JnDbAssemblyStyleInfillData::kDoor || type == JnDbAssemblyStyleInfillData::kWindow) {
        if (styles.getStyleName(type == 0 ? doorStyles() : windowStyles(), infill.getStyle(), name, nullptr))
            (void)showStyleName(name);
    } else {
        // An empty component still shows the style it had.
        const KvRxClass* cls = QzDbUtils::getClass(infill.getStyle());
        for (const KvRxClass* kind : {windowStyles(), doorStyles()}) {
            if (cls == nullptr || !cls->isDerivedFrom(kind)) continue;
            if (styles.getStyleName(kind, infill.getStyle(), name, nullptr)) {
                (void)styleList()->reInitialize(kind);
                (void)showStyleName(name);
            }
            break;
        }
    }
    heightField()->setVal(infill.getHeight());
    parapetField()->setVal(infill.getParapet());
    widthField()->setVal(infill.getWidth());
    const bool byParapet = infill.getHeightParameter() != JnDbAssemblyStyleInfillData::kHeight;
    heightRadio()->setVal(byParapet ? 0 : 1);
    parapetRadio()->setVal(byParapet ? 1 : 0);
    enableHeightOrParapet(byParapet ? 1 : 0);
    (void)selectKind(type, true);
    updatePicture();
    return Korv::eOk;
}

bool JnUiParamWDAComponentGroup::selectKind(int type, bool update) {
    QzUiStringComboBox* types = typeList();
    if (types != nullptr) {
        const CString text = kindText(type);
        types->setVal(text);
        if (types->GetSafeHwnd() != nullptr) types->SelectString(-1, text.GetString());
    }
    if (update) updatePicture();
    return true;
}

bool JnUiParamWDAComponentGroup::showStyleName(const CString& name) {
    QzUiStyleCombo* styles = styleList();
    if (styles == nullptr) return false;
    styles->setVal(name);
    return true;
}

CString JnUiParamWDAComponentGroup::getKindText() const {
    QzUiStringComboBox* types = typeList();
    return types != nullptr ? types->getVal() : CString();
}
