/// \file The parametric assembly dialog: loading and saving styles, the
/// controls of the style kind, frame and mullions, and the checks of heights,
/// parapets and the overall height.
#include "ZevaWindowUi/JnUiParamWDADialog.h"

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParamWDAComponentGroup.h"
#include "kvbase/WriteFailure.h"
#include "kvwin/user.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelResMgr.h"

namespace {

const unsigned kChooser = 10015, kStyleList = 1182, kDescription = 1185;
const unsigned kGroups[3] = {10012, 10013, 10014};

const KvRxClass* assemblyStyles() { return QelDbWindowAssemblyStyle::desc(); }

int positionOf(unsigned groupId) {
    for (int i = 0; i < 3; ++i)
        if (kGroups[i] == groupId) return i;
    return -1;
}

QzUiDistEdit* distance(unsigned id, const QzUiCompositeProperty& dialog) {
    auto* edit = new QzUiDistEdit(id);
    (void)dialog;
    return edit;
}

CString format(unsigned id, double value) {
    CString text;
    text.Format(zeva::window::text(id).GetString(), value);
    return text;
}

} // namespace

bool& zeva::window::onlyParametricStyles() {
    static bool only = false;
    return only;
}

bool zeva::window::isParametricStyleName(const CString& name) {
    if (name.IsEmpty()) return false;
    if (!onlyParametricStyles()) return true;
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(assemblyStyles(), name, id, nullptr)) return false;
    return JnDbAssemblyStyleManager::instance().isParametricStyle(id);
}

BEGIN_MESSAGE_MAP(JnUiParamWDADialog, JnUiDlgWorksheetModal)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(9, OnHelp)
END_MESSAGE_MAP()

JnUiParamWDADialog::JnUiParamWDADialog(CWnd* parent)
    : JnUiDlgWorksheetModal(L"ZevaWindowUi", 1051, 1053, parent, 3, false) {
    addProperty(
        new QzUiCatalogGroup(kChooser, kStyleList, kDescription, 1186, 1183, 0, 0, assemblyStyles(), nullptr, true));
    for (unsigned id : {1036u, 1037u, 1039u, 1041u, 1063u}) addProperty(new QzUiButton(id, false));
    for (unsigned id : {1064u, 1066u}) addProperty(distance(id, *this));
    addProperty(new QzUiButton(1065, false));
    for (unsigned id : {1069u, 1070u, 1094u}) addProperty(distance(id, *this));
    for (unsigned id : {1064u, 1066u, 1069u, 1070u, 1094u}) {
        auto* edit = dynamic_cast<QzUiDistEdit*>(getProperty(id));
        edit->setRangeLimits(0.0, 100000.0);
        edit->setIntervalType(id == 1094 ? QzUiMessenger::kOpenClosed : QzUiMessenger::kClosed);
    }
    addProperty(new JnUiParamWDAComponentGroup(this, 10012, 1043, 1044, 1045, 1046, 1047, 1081, 1082, 1048, 7000));
    addProperty(new JnUiParamWDAComponentGroup(this, 10013, 1054, 1055, 1056, 1057, 1058, 1079, 1080, 1062, 7001));
    addProperty(new JnUiParamWDAComponentGroup(this, 10014, 1084, 1085, 1086, 1087, 1088, 1077, 1078, 1092, 7002));
}

JnUiParamWDADialog::~JnUiParamWDADialog() = default;

QzUiCatalogGroup* JnUiParamWDADialog::chooser() const { return dynamic_cast<QzUiCatalogGroup*>(getProperty(kChooser)); }

JnUiParamWDAComponentGroup* JnUiParamWDADialog::group(int position) const {
    return position >= 0 && position < 3 ? dynamic_cast<JnUiParamWDAComponentGroup*>(getProperty(kGroups[position]))
                                         : nullptr;
}

int JnUiParamWDADialog::buttonValue(unsigned id) const {
    auto* b = dynamic_cast<QzUiButton*>(getProperty(id));
    return b != nullptr ? b->getVal() : 0;
}
void JnUiParamWDADialog::setButtonValue(unsigned id, int value) {
    if (auto* b = dynamic_cast<QzUiButton*>(getProperty(id))) b->setVal(value);
}
double JnUiParamWDADialog::distValue(unsigned id) const {
    auto* e = dynamic_cast<QzUiDistEdit*>(getProperty(id));
    return e != nullptr ? e->getVal() : 0.0;
}
double JnUiParamWDADialog::oldDistValue(unsigned id) const {
    auto* e = dynamic_cast<QzUiDistEdit*>(getProperty(id));
    return e != nullptr ? e->getOldVal() : 0.0;
}
void JnUiParamWDADialog::setDistValue(unsigned id, double value) {
    if (auto* e = dynamic_cast<QzUiDistEdit*>(getProperty(id))) e->setVal(value);
}

bool JnUiParamWDADialog::allControls() const {
    for (unsigned id : {1036u, 1037u, 1039u, 1041u, 1063u, 1064u, 1066u, 1065u, 1069u, 1070u, 1094u})
        if (getProperty(id) == nullptr) return false;
    return chooser() != nullptr && group(0) != nullptr && group(1) != nullptr && group(2) != nullptr;
}

void JnUiParamWDADialog::setStyleVaries() {
    if (QzUiCatalogGroup* c = chooser())
        if (QzUiStyleCombo* list = c->combo()) {
            list->enableMultiSelectMode(true);
            list->setMultiSelect();
        }
}

void JnUiParamWDADialog::getSelectedStyle(KvDbObjectId& id, CString& name) const {
    if (QzUiCatalogGroup* c = chooser()) id = c->getSelectedId();
    name = mCurrentName;
}

int JnUiParamWDADialog::showWarning(int code) {
    mWarningShown = true;
    double minimum = 250.0;
    // Always answers eOk: a value that is not a number gives the default.
    (void)JnDbAssemblyStyleManager::getStyleInfillMinimumHeight(minimum);
    CString text, caption;
    UINT type = MB_ICONWARNING | MB_OK;
    switch (code) {
    case 0: text = format(4016, minimum), caption = zeva::window::text(4015); break;
    case 1: {
        QelRmCString question;
        question.loadString(L"ZevaBaseUi", 10429);
        text = question.GetString();
        caption = zeva::window::text(5019);
        type = MB_ICONWARNING | MB_YESNOCANCEL;
        break;
    }
    case 2: text = format(4018, minimum), caption = zeva::window::text(4017); break;
    case 3: text = format(4019, mRecord.getHeight()), caption = zeva::window::text(4017); break;
    case 4: text = zeva::window::text(4020), caption = zeva::window::text(4017); break;
    case 5: text = format(4021, mRecord.getHeight() - minimum), caption = zeva::window::text(4017); break;
    default: return -1;
    }
    return MessageBoxW(GetSafeHwnd(), text.GetString(), caption.GetString(), type);
}

BOOL JnUiParamWDADialog::OnInitDialog() {
    JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(L"Window\\ParamWDA\\Dialog", L"ParamWDADlg Position");
    QzUiCatalogGroup* c = chooser();
    if (c != nullptr) {
        (void)c->selectStyle(mCurrentName, true);
        if (QzUiStyleCombo* list = c->combo()) {
            list->setCallbackValidStyleName(&zeva::window::isParametricStyleName);
            (void)list->initialize();
        }
    }
    mCurrentName.Empty();
    // An empty ini value gives an empty name: then no style is kept as the standard one.
    (void)JnDbAssemblyStyleManager::getStandardParametricStyleName(mStandardName);
    if (c != nullptr) c->getStandardStyleNames().Add(mStandardName);
    (void)loadStyle(false);
    UpdateData(FALSE);
    return TRUE;
}

Korv::ErrorStatus JnUiParamWDADialog::loadStyle(bool force) {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || c->description() == nullptr || c->combo() == nullptr) return Korv::eNothingThere;
    const CString selected = c->getSelectedName();
    if (selected == mCurrentName && !force) return Korv::eNotApplicable;
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(assemblyStyles(), selected, id, nullptr)) return Korv::eBadInput;
    JnDbAssemblyStyleData read;
    const Korv::ErrorStatus es = JnDbAssemblyStyleManager::instance().getStyleData(id, read);
    if (es != Korv::eOk) return es;
    mRecord = read;
    fillControls();
    c->combo()->setVal(mRecord.getName());
    c->description()->setVal(mRecord.getDescription());
    mCurrentName = mRecord.getName();
    return Korv::eOk;
}

void JnUiParamWDADialog::fillControls() {
    if (!allControls()) return;
    setButtonValue(1036, mRecord.getType() == JnDbAssemblyStyleData::kStandard ? 1 : 0);
    setButtonValue(1037, mRecord.getType() == JnDbAssemblyStyleData::kStandard ? 0 : 1);
    setButtonValue(1039, mRecord.getGridType() == JnDbAssemblyStyleData::kGridStandard ? 1 : 0);
    setButtonValue(1041, mRecord.getGridType() == JnDbAssemblyStyleData::kGridStandard ? 0 : 1);
    const auto& infills = mRecord.getInfills();
    for (INT_PTR i = 0; i < infills.GetSize() && i < 3; ++i) (void)group(static_cast<int>(i))->loadFromData(infills[i]);
    setDistValue(1094, mRecord.getHeight());
    setButtonValue(1063, mRecord.getFrame().getEnabled() ? 1 : 0);
    setDistValue(1064, mRecord.getFrame().getWidth());
    setDistValue(1066, mRecord.getFrame().getDepth());
    setButtonValue(1065, mRecord.getMullion().getEnabled() ? 1 : 0);
    setDistValue(1069, mRecord.getMullion().getWidth());
    setDistValue(1070, mRecord.getMullion().getDepth());
    updateKindControls(buttonValue(1036) == 0);
}

void JnUiParamWDADialog::updateKindControls(bool parametric) {
    enableProperty(1036, mRecord.getName() != mStandardName);
    enableProperty(1039, parametric);
    enableProperty(1041, parametric);
    for (int i = 0; i < 3; ++i) group(i)->enableControls(parametric, !parametric);
    enableProperty(1094, parametric);
    enableProperty(1063, parametric);
    updateFrameControls();
    enableProperty(1065, parametric);
    updateMullionControls();
}

void JnUiParamWDADialog::updateFrameControls() {
    CWnd* box = GetDlgItem(1063);
    const bool on = buttonValue(1063) != 0 && box != nullptr && box->IsWindowEnabled();
    enableProperty(1064, on);
    enableProperty(1066, on);
}

void JnUiParamWDADialog::updateMullionControls() {
    CWnd* box = GetDlgItem(1065);
    const bool on = buttonValue(1065) != 0 && box != nullptr && box->IsWindowEnabled();
    enableProperty(1069, on);
    enableProperty(1070, on);
}

void JnUiParamWDADialog::collectControls() {
    if (!allControls()) return;
    if (buttonValue(1036) != 0) mRecord.setType(JnDbAssemblyStyleData::kStandard);
    else if (buttonValue(1037) != 0) mRecord.setType(JnDbAssemblyStyleData::kParametric);
    if (buttonValue(1039) != 0) mRecord.setGridType(JnDbAssemblyStyleData::kGridStandard);
    else if (buttonValue(1041) != 0) mRecord.setGridType(JnDbAssemblyStyleData::kGridCustom);
    (void)mRecord.setHeight(distValue(1094));
    // A frame or mullion that is not there has no size.
    JnDbAssemblyStyleEdgeData frame;
    frame.getEnabled() = buttonValue(1063) != 0;
    frame.getWidth() = frame.getEnabled() ? distValue(1064) : 0.0;
    frame.getDepth() = frame.getEnabled() ? distValue(1066) : 0.0;
    mRecord.setFrame(frame);
    JnDbAssemblyStyleEdgeData mullion;
    mullion.getEnabled() = buttonValue(1065) != 0;
    mullion.getWidth() = mullion.getEnabled() ? distValue(1069) : 0.0;
    mullion.getDepth() = mullion.getEnabled() ? distValue(1070) : 0.0;
    mRecord.setMullion(mullion);
    auto& infills = mRecord.getInfills();
    infills.SetSize(3);
    for (int i = 0; i < 3; ++i) (void)group(i)->storeToData(infills[i], mRecord);
}

Korv::ErrorStatus JnUiParamWDADialog::saveStyle(bool fromChooser, bool ask) {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || c->description() == nullptr || c->combo() == nullptr) return Korv::eNothingThere;
    mSaveAnswer = 1;
    if (fromChooser) {
        mRecord.setName(c->getSelectedName().GetString());
        mRecord.setDescription(c->description()->getVal().GetString());
    } else {
        if (!mRecord.isModified()) return Korv::eOk;
        mRecord.setName(c->getOldName().GetString());
        mRecord.setDescription(c->description()->getVal().GetString());
        if (ask) {
            mSaveAnswer = showWarning(1);
            if (mSaveAnswer != IDYES) return Korv::eOk;
        }
    }
    collectControls();
    KvDbObjectId id;
    // A name the drawing does not hold yet leaves the id null: setStyleData then makes the style.
    (void)QzUiStyleManager::instance().getStyleId(assemblyStyles(), mRecord.getName(), id, nullptr);
    mStoreRefused = false;
    if (Korv::ErrorStatus es =
            JnDbAssemblyStyleManager::instance().setStyleData(id, mRecord, c->getOldName().GetString());
        es != Korv::eOk) {
        // The record stays modified: it was not stored, and the next save tries again.
        mStoreRefused = true;
        CString message;
        message.Format(zeva::window::text(5021).GetString(), mRecord.getName().GetString(), static_cast<int>(es),
                       QelResMgr::statusText(es));
        kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
        (void)::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::window::text(5019).GetString(),
                            MB_OK | MB_ICONWARNING);
        return es;
    }
    mRecord.setAllModified(false);
    mCurrentName = mRecord.getName();
    (void)c->combo()->initialize();
    return Korv::eOk;
}

void JnUiParamWDADialog::OnOK() {
    // A style the drawing refused to store (said in saveStyle) keeps the dialog open with its
    // edits, to store them again or to leave with Cancel; without a chooser there is nothing to store.
    if (saveStyle(false, true) != Korv::eOk && mStoreRefused) return;
    if (mSaveAnswer != IDCANCEL) JnUiDlgWorksheetModal::OnOK();
}

void JnUiParamWDADialog::checkShownStyle() {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || c->combo() == nullptr) return;
    QzUiStyleCombo* list = c->combo();
    (void)list->initialize();
    const CString shown = list->getVal();
    if (list->GetSafeHwnd() == nullptr || list->FindStringExact(-1, shown.GetString()) < 0) list->setVal(mStandardName);
    mCurrentName = list->getVal();
}

void JnUiParamWDADialog::onStyleDeleted() {
    QzUiCatalogGroup* c = chooser();
    if (c == nullptr || c->combo() == nullptr) return;
    const CString deleted = c->getSelectedName();
    (void)c->remove(deleted);
    CString profile;
    JnDbAssemblyStyleData::getCustomShapeProfileName(deleted.GetString(), profile);
    (void)QzUiStyleManager::instance().deleteStyle(QelDbProfileDef::desc(), profile, nullptr);
    QzUiStyleCombo* list = c->combo();
    if (list->GetSafeHwnd() != nullptr && list->GetCount() > 0) {
        CString first;
        list->GetLBText(0, first);
        list->setVal(first);
        (void)loadStyle(true);
    }
}

bool JnUiParamWDADialog::onComponentChanged(unsigned int groupId, unsigned int code) {
    if (code < 1 || code > 7) return false;
    const int position = positionOf(groupId);
    JnUiParamWDAComponentGroup* g = group(position);
    if (g == nullptr || g->heightField() == nullptr || g->parapetField() == nullptr || g->widthField() == nullptr ||
        g->typeList() == nullptr || g->styleList() == nullptr)
        return false;
    auto& infills = mRecord.getInfills();
    if (code == 1 && g->typeList()->getOldVal() == JnUiParamWDAComponentGroup::kindText(2) &&
        position >= infills.GetSize()) {
        JnDbAssemblyStyleInfillData added;
        added.setType(JnDbAssemblyStyleInfillData::kDoor);
        while (infills.GetSize() < position + 1) infills.Add(added);
    }
    if (position >= infills.GetSize()) return false;
    JnDbAssemblyStyleInfillData& infill = infills[position];
    bool accepted = true;
    switch (code) {
    case 4:
    case 5: {
        const bool height = code == 4;
        QzUiDistEdit* field = height ? g->heightField() : g->parapetField();
        JnDbAssemblyStyleInfillData copy = infill;
        const Korv::ErrorStatus es =
            height ? copy.setHeight(field->getVal(), mRecord) : copy.setParapet(field->getVal(), mRecord);
        const double other = height ? copy.getParapet() : copy.getHeight();
        if (es != Korv::eOk || QzDbGeometryUtils::compareDouble(other, 0.0, 0) < 0) {
            field->setVal(field->getOldVal());
            (void)showWarning(height ? (es == Korv::eBadInput ? 2 : 3) : (es == Korv::eBadInput ? 4 : 5));
            accepted = false;
        } else {
            // The same value on a copy was accepted just above: on the record it answers eOk too.
            (void)(height ? infill.setHeight(field->getVal(), mRecord) : infill.setParapet(field->getVal(), mRecord));
        }
        g->parapetField()->setVal(infill.getParapet());
        g->heightField()->setVal(infill.getHeight());
        break;
    }
    case 6: infill.setHeightParameter(JnDbAssemblyStyleInfillData::kHeight); break;
    case 7: infill.setHeightParameter(JnDbAssemblyStyleInfillData::kParapet); break;
    case 1: {
        const int oldType = infill.getType();
        const int newType = JnUiParamWDAComponentGroup::kindFromText(g->typeList()->getVal());
        if (newType >= 0) infill.setType(static_cast<JnDbAssemblyStyleInfillData::Type>(newType));
        if (newType != 2 && oldType == 2) {
            // Back from empty: the stored size clamped into the current overall height. A size
            // outside it is stored clamped (3 or 335 only say which end), which is what is wanted.
            if (infill.getHeightParameter() == JnDbAssemblyStyleInfillData::kParapet) {
                (void)infill.setParapet(infill.getParapet(), mRecord); // clamped, see above
            } else {
                (void)infill.setHeight(infill.getHeight(), mRecord); // clamped, see above
            }
            (void)g->loadFromData(infill);
        }
        break;
    }
    case 2: {
        const int type = infill.getType();
        if (type == JnDbAssemblyStyleInfillData::kDoor || type == JnDbAssemblyStyleInfillData::kWindow) {
            KvDbObjectId id;
            if (QzUiStyleManager::instance().getStyleId(
                    type == JnDbAssemblyStyleInfillData::kWindow ? QelDbWindowStyle::desc() : QelDbDoorStyle::desc(),
                    g->styleList()->getVal(), id, nullptr))
                infill.setStyle(id);
        }
        break;
    }
    case 3: infill.setWidth(g->widthField()->getVal()); break;
    default: break;
    }
    return accepted;
}

void JnUiParamWDADialog::onDimensionChanged(unsigned int fieldId) {
    if (getProperty(fieldId) == nullptr) return;
    auto apply = [this](unsigned id) {
        if (id == 1064) {
            JnDbAssemblyStyleEdgeData frame = mRecord.getFrame();
            frame.getWidth() = distValue(1064);
            mRecord.setFrame(frame);
        } else if (id == 1069) {
            JnDbAssemblyStyleEdgeData mullion = mRecord.getMullion();
            mullion.getWidth() = distValue(1069);
            mRecord.setMullion(mullion);
        } else if (id == 1094) {
            return mRecord.setHeight(distValue(1094));
        }
        return Korv::eOk;
    };
    if (apply(fieldId) != Korv::eOk) {
        (void)mRecord.setHeight(oldDistValue(1094));
        setDistValue(fieldId, oldDistValue(fieldId));
        (void)showWarning(0);
        UpdateData(FALSE);
        return;
    }
    auto check = [this](int position) {
        const auto& infills = mRecord.getInfills();
        if (position >= infills.GetSize() || infills[position].getType() == JnDbAssemblyStyleInfillData::kNone)
            return true;
        const unsigned code = infills[position].getHeightParameter() != JnDbAssemblyStyleInfillData::kHeight ? 5 : 4;
        return onComponentChanged(kGroups[position], code);
    };
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) ok = check(i);
    if (!ok) {
        setDistValue(fieldId, oldDistValue(fieldId));
        (void)apply(fieldId);
        for (int i = 0; i < 3; ++i) (void)check(i);
    }
    UpdateData(FALSE);
}

void JnUiParamWDADialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    mWarningShown = false;
    if (child == nullptr) return;
    switch (const unsigned id = child->getId()) {
    case 1036:
    case 1037:
        mRecord.setType(buttonValue(1036) != 0 ? JnDbAssemblyStyleData::kStandard : JnDbAssemblyStyleData::kParametric);
        updateKindControls(id == 1037);
        break;
    case 1039:
    case 1041:
        mRecord.setGridType(buttonValue(1039) != 0 ? JnDbAssemblyStyleData::kGridStandard
                                                   : JnDbAssemblyStyleData::kGridCustom);
        break;
    case 1063: {
        updateFrameControls();
        JnDbAssemblyStyleEdgeData frame = mRecord.getFrame();
        frame.getEnabled() = buttonValue(1063) != 0;
        mRecord.setFrame(frame);
        break;
    }
    case 1065: {
        updateMullionControls();
        JnDbAssemblyStyleEdgeData mullion = mRecord.getMullion();
        mullion.getEnabled() = buttonValue(1065) != 0;
        mRecord.setMullion(mullion);
        break;
    }
    case 1066: {
        JnDbAssemblyStyleEdgeData frame = mRecord.getFrame();
        frame.getDepth() = distValue(1066);
        mRecord.setFrame(frame);
        break;
    }
    case 1070: {
        JnDbAssemblyStyleEdgeData mullion = mRecord.getMullion();
        mullion.getDepth() = distValue(1070);
        mRecord.setMullion(mullion);
        break;
    }
    case 1064:
    case 1069:
    case 1094: onDimensionChanged(id); break;
    case 10012:
    case 10013:
    case 10014:
        if (code >= 1 && code <= 7) (void)onComponentChanged(id, code);
        break;
    case kChooser:
        if (code == QzUiCatalogGroup::kSelectionChanged) {
            (void)saveStyle(false, true);
            (void)loadStyle(true);
            mRecord.setAllModified(false);
        } else if (code == QzUiCatalogGroup::kSavedAs) {
            (void)saveStyle(true, false);
            checkShownStyle();
            (void)loadStyle(true);
            mRecord.setAllModified(false);
        } else if (code == QzUiCatalogGroup::kDeleted) {
            onStyleDeleted();
            mRecord.setAllModified(false);
        }
        break;
    default: break;
    }
    UpdateData(FALSE);
}

BOOL JnUiParamWDADialog::PreTranslateMessage(MSG* msg) {
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // The field being edited is committed (and checked) before Enter may close the dialog.
        HWND focus = ::GetFocus();
        if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
        if (focus != nullptr) ::SetFocus(focus);
        if (mWarningShown) {
            mWarningShown = false;
            return TRUE;
        }
    }
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}
