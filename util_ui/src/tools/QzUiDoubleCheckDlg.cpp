/// \file The doubled-object check dialog. Settings are read when the dialog is first filled and
/// written only when a check starts; closing without a check stores nothing.
#include "ZevaUtilUi/QzUiDoubleCheckDlg.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilDb/QzDbDoubledObjManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXline.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/controls.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiSelection.h"

namespace {

CString doubleCheckText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseUi", id).c_str()); }

constexpr const wchar_t* kDoubleCheckSection = L"DoubleCheck";

// The settings value, its default and the classes of each switch, by index.
struct DoubleCheckKind {
    const wchar_t* value;
    const wchar_t* fallback;
    std::vector<KvRxClass*> (*classes)();
};

// The polygon entity of the framework's base module has no descriptor here: it is found by name.
KvRxClass* polygonClass() { return kvrxFindKvRxClass(L"QelDbPolygon"); }

const DoubleCheckKind kDoubleCheckKinds[QzUiDoubleCheckDlg::kSwitchCount] = {
    {L"AllTypes", L"FALSE", [] { return std::vector<KvRxClass*>{}; }},
    {L"Walls", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbWall::desc()}; }},
    {L"Windows", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbWindow::desc()}; }},
    {L"WindowAssemblies", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbWindowAssembly::desc()}; }},
    {L"Slabs", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbSlab::desc()}; }},
    {L"Railings", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbRailing::desc()}; }},
    {L"Solids", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbMassElem::desc()}; }},
    {L"CurtainWalls", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbCurtainWallLayout::desc()}; }},
    {L"Doors", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbDoor::desc()}; }},
    {L"Structures", L"TRUE", [] { return std::vector<KvRxClass*>{QelsDbMember::desc()}; }},
    {L"Stairs", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbStair::desc()}; }},
    {L"Roofs", L"TRUE", [] { return std::vector<KvRxClass*>{QelDbRoof::desc()}; }},
    {L"TrueColorObjects", L"TRUE", [] { return std::vector<KvRxClass*>{polygonClass()}; }},
    {L"Lines", L"TRUE",
     [] {
         return std::vector<KvRxClass*>{KvDbLine::desc(), KvDbXline::desc(), KvDbRay::desc(), KvDbMline::desc()};
     }},
    {L"Hatches", L"TRUE", [] { return std::vector<KvRxClass*>{KvDbHatch::desc()}; }},
    {L"Blocks", L"TRUE",
     [] {
         return std::vector<KvRxClass*>{QelDbMvBlockRef::desc(), KvDbBlockReference::desc()};
     }},
    {L"Polylines", L"TRUE",
     [] {
         return std::vector<KvRxClass*>{KvDb2dPolyline::desc(), KvDb3dPolyline::desc(), KvDbPolyline::desc()};
     }},
    {L"Curves", L"TRUE",
     [] {
         return std::vector<KvRxClass*>{KvDbArc::desc(), KvDbCircle::desc(), KvDbEllipse::desc(), KvDbSpline::desc()};
     }},
};

} // namespace

const UINT QzUiDoubleCheckDlg::kSwitchButtons[kSwitchCount] = {2048, 2039, 2040, 2053, 2045, 2042, 2044, 2052, 2041,
                                                               2043, 2047, 2054, 2055, 2056, 2058, 2060, 2057, 2059};

BEGIN_MESSAGE_MAP(QzUiDoubleCheckDlg, QzUiDialog)
ON_WM_CLOSE()
ON_WM_SIZE()
END_MESSAGE_MAP()

QzUiDoubleCheckDlg::QzUiDoubleCheckDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId) {
    addProperty(new QzUiBitmapButton(kSelect));
    addProperty(new QzUiButton(kStart, false));
    addProperty(new QzUiStringStatic(kSelectionLabel));
    addProperty(new QzUiStringStatic(kResultLabel));
    addProperty(new QzUiButton(kCloseButton, false));
    for (UINT id : kSwitchButtons) addProperty(new QzUiButton(id, false));
    addProperty(new QzUiStringEdit(kLayerName));
}

QzUiDoubleCheckDlg::~QzUiDoubleCheckDlg() = default;

std::vector<KvRxClass*> QzUiDoubleCheckDlg::checkedClasses() const {
    std::vector<KvRxClass*> out;
    for (int i = 1; i < kSwitchCount && i < mFlags.GetSize(); ++i)
        if (mFlags[i])
            for (KvRxClass* cls : kDoubleCheckKinds[i].classes())
                if (cls != nullptr) out.push_back(cls);
    return out;
}

void QzUiDoubleCheckDlg::readSettings() {
    mFlags.RemoveAll();
    QzRegistry_ reg(kDoubleCheckSection, KvDb::kForRead, CString(L"DOUBLE_CHECK"), false);
    for (const DoubleCheckKind& kind : kDoubleCheckKinds) {
        bool on = false;
        reg.getBool(kind.value, on, CString(kind.fallback));
        mFlags.Add(on);
    }
    const CString fallback = doubleCheckText(10671);
    mLayerName = fallback;
    reg.getString(L"LayerName", mLayerName, fallback);
}

void QzUiDoubleCheckDlg::saveSettings() {
    QzRegistry_ reg(kDoubleCheckSection, KvDb::kForWrite, CString(), false);
    for (int i = 0; i < kSwitchCount; ++i) zeva::remembered(reg.setBool(kDoubleCheckKinds[i].value, mFlags[i]));
    zeva::remembered(reg.setString(L"LayerName", mLayerName.GetString()));
}

void QzUiDoubleCheckDlg::setLabel(UINT id, const CString& text) {
    if (auto* label = dynamic_cast<QzUiStringStatic*>(getProperty(id))) label->setVal(text);
}

bool QzUiDoubleCheckDlg::initialize() {
    readSettings();
    for (int i = 0; i < kSwitchCount; ++i)
        if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kSwitchButtons[i]))) box->setVal(mFlags[i] ? 1 : 0);
    enableTypeButtons(!mFlags[0]);
    updateStartButton();
    if (auto* edit = dynamic_cast<QzUiStringEdit*>(getProperty(kLayerName))) edit->setVal(mLayerName);
    setLabel(kSelectionLabel, L"0" + doubleCheckText(10670));
    setLabel(kResultLabel, CString());
    if (!mProgressBar && GetSafeHwnd() != nullptr) {
        RECT where = {0, 0, 0, 0};
        if (CWnd* item = GetDlgItem(kProgress)) {
            item->GetWindowRect(&where);
            ScreenToClient(&where);
        }
        mProgressBar = std::make_unique<CProgressCtrl>();
        (void)mProgressBar->Create(PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, where, this, kProgress);
    }
    return true;
}

void QzUiDoubleCheckDlg::updateStartButton() {
    bool any = false;
    for (int i = 0; i < mFlags.GetSize(); ++i) any = any || mFlags[i];
    if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(any ? TRUE : FALSE);
}

void QzUiDoubleCheckDlg::enableTypeButtons(bool enable) {
    for (int i = 1; i < kSwitchCount; ++i)
        if (CWnd* box = GetDlgItem(static_cast<int>(kSwitchButtons[i]))) box->EnableWindow(enable ? TRUE : FALSE);
}

void QzUiDoubleCheckDlg::checkAllTypes() {
    for (int i = 1; i < kSwitchCount; ++i) {
        mFlags[i] = true;
        if (auto* box = dynamic_cast<QzUiButton*>(getProperty(kSwitchButtons[i]))) box->setVal(1);
    }
}

void QzUiDoubleCheckDlg::enableControls(bool enable) {
    auto set = [this](UINT id, bool on) {
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(on ? TRUE : FALSE);
    };
    set(kAllTypes, enable);
    enableTypeButtons(enable && !mFlags[0]);
    for (UINT id : {kSelect, kLayerName, kStart, kCloseButton}) set(id, enable);
}

bool QzUiDoubleCheckDlg::layerExists() {
    KvDbObjectId id;
    return QzDbLayerManager_::instance().getLayerId(id, mLayerName.GetString()) == Korv::eOk && !id.isNull();
}

void QzUiDoubleCheckDlg::selectObjects() {
    displayDialog(false);
    mSelection.removeAll();
    KvDbObjectIdArray picked;
    const QzUiSelectionText::InForce selectionTexts;
    if (qel::selectEntities(doubleCheckText(10125).GetString(), {}, picked) == qel::kSelectDone) mSelection = picked;
    CString count;
    count.Format(L"%d", mSelection.length());
    setLabel(kSelectionLabel, count + doubleCheckText(10670));
    displayDialog(true);
}

void QzUiDoubleCheckDlg::addCheckedClasses() {
    for (KvRxClass* cls : checkedClasses()) QzDbDoubledObjManager::instance().addAllowedClass(cls);
}

void QzUiDoubleCheckDlg::startCheck() {
    if (layerExists()) {
        (void)::MessageBoxW(GetSafeHwnd(), doubleCheckText(10454).GetString(), nullptr, MB_OK | MB_ICONWARNING);
        if (CWnd* field = GetDlgItem(kLayerName)) field->SetFocus();
        return;
    }
    mRunning = true;
    saveSettings();
    enableControls(false);
    setLabel(kResultLabel, CString());
    (void)UpdateData(FALSE);
    addCheckedClasses();
    int count = 0;
    QzDbDoubledObjManager::instance().setProgressControl(mProgressBar.get());
    (void)QzDbDoubledObjManager::instance().startChecking(mLayerName, mSelection, count); // the count tells
    QzDbDoubledObjManager::killInstance();
    enableControls(true);
    CString result;
    result.Format(L"%d", count);
    setLabel(kResultLabel, doubleCheckText(10672) + result);
    (void)UpdateData(FALSE);
    mRunning = false;
}

void QzUiDoubleCheckDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    const UINT id = child->getId();
    for (int i = 1; i < kSwitchCount; ++i)
        if (kSwitchButtons[i] == id) {
            if (auto* box = dynamic_cast<QzUiButton*>(child)) mFlags[i] = box->getVal() != 0;
            updateStartButton();
        }
    switch (id) {
    case kAllTypes:
        if (auto* box = dynamic_cast<QzUiButton*>(child)) {
            mFlags[0] = box->getVal() != 0;
            enableTypeButtons(!mFlags[0]);
            if (mFlags[0]) checkAllTypes();
            updateStartButton();
        }
        break;
    case kStart: startCheck(); break;
    case kSelect: selectObjects(); break;
    case kLayerName:
        if (!mInLayerChange) {
            mInLayerChange = true;
            if (auto* edit = dynamic_cast<QzUiStringEdit*>(child)) {
                CString name = edit->getVal();
                if (QzUiUtils::checkValidName(this, name, true)) {
                    name.Trim();
                    mLayerName = name;
                } else {
                    // The field shows the previous name again, so a later exchange cannot take
                    // the refused one back.
                    edit->setVal(mLayerName);
                    SetDlgItemText(kLayerName, mLayerName);
                    if (CWnd* field = GetDlgItem(kLayerName)) field->SetFocus();
                    mInLayerChange = false;
                    return;
                }
            }
            mInLayerChange = false;
        }
        break;
    case kCloseButton:
        QzUiDialog::childWasChanged(child, code);
        EndDialog(IDOK);
        return;
    default: break;
    }
    QzUiDialog::childWasChanged(child, code);
    (void)UpdateData(FALSE);
}

BOOL QzUiDoubleCheckDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"BaseUi\\Dialog", L"DoubleCheckDlg Position");
    return TRUE;
}

void QzUiDoubleCheckDlg::OnClose() { QzUiDialog::OnClose(); }

// Enter in the layer field with a refused name goes to the field, so the dialog does not close.
BOOL QzUiDoubleCheckDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* field = GetDlgItem(kLayerName);
        auto* edit = dynamic_cast<QzUiStringEdit*>(getProperty(kLayerName));
        if (field != nullptr && edit != nullptr && ::GetFocus() == field->GetSafeHwnd()) {
            CString previous = edit->getOldVal();
            if (!QzUiUtils::checkValidName(this, previous, false)) {
                ::TranslateMessage(msg);
                ::DispatchMessageW(msg);
                return TRUE;
            }
        }
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

void QzUiDoubleCheckDlg::OnSize(UINT type, int cx, int cy) {
    QzUiDialog::OnSize(type, cx, cy);
    for (UINT id : {kSelectionLabel, kResultLabel, kFrame})
        if (CWnd* item = GetDlgItem(static_cast<int>(id))) {
            item->Invalidate();
            item->UpdateWindow();
        }
}
