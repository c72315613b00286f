/// \file The symbol-line style dialog. Every change of the drawing's styles goes through the
/// style manager at once; a pattern defined here stays in the working record (flag modified)
/// until it is saved or dropped, and the preview shows styles only as saved.
#include "ZevaUtilUi/JnUiSLineDlg.h"

#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiImportExportDialog.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilUi/JnUiSLinePreviewWnd.h"
#include "commands/ZevaUtilUiModule.h"
#include "tools/ToolSupport.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "mfcx/CDialog.h"
#include "mfcx/controls.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelStrObjIdList.h"
#include "qelbase/QelUiPrompts.h"

namespace uu = zeva::utilui;

namespace {

// Whether a symbol line can follow the curve: one out of plan (a sloped or upright line too) it cannot.
bool inPlan(const KvDbObjectId& id) {
    KvDbCurve* curve = nullptr;
    if (kvdbOpenObject(curve, id, KvDb::kForRead) != Korv::eOk) return true;
    const bool flat = ZevaDbSymLine::liesInPlan(curve);
    curve->close();
    return flat;
}

// The class name of an object, for a message that names it.
std::wstring objectKind(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk || object == nullptr) return std::wstring();
    const std::wstring kind = object->isA()->name();
    object->close();
    return kind;
}

const wchar_t* const kYes = L"ZEVA_D2U_YES_KW";
const wchar_t* const kNo = L"ZEVA_D2U_NO_KW";
// kvedRedraw modes.
constexpr int kShow = 1, kHide = 2, kHighlight = 3, kUnhighlight = 4;

CString baseUiText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseUi", id).c_str()); }

int box(CWnd* owner, const CString& text, const CString& caption, UINT type) {
    return ::MessageBoxW(owner->GetSafeHwnd(), text.GetString(), caption.GetString(), type);
}

const wchar_t* standardName() { return QelDict::standardEntryName(); }

// The factor as the dialog shows it: decimal, in the drawing's current precision.
CString factorText(double factor) {
    CString text;
    (void)QzUiUtils::distToString(factor, text, -1, 2);
    return text;
}

void redraw(const KvDbObjectId& id, int mode) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, mode);
}

void eraseEntity(const KvDbObjectId& id) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)entity->erase();
    entity->close();
}

} // namespace

namespace zeva::utilui {

bool askYesNo() {
    QelUiKeywordList keywords(kModuleName);
    keywords.add(2012, kYes);
    keywords.add(2011, kNo);
    for (;;) {
        QelUiKeywordPrompt prompt(text(1041).GetString());
        keywords.addTo(prompt);
        prompt.setDefault(kNo);
        const int status = prompt.run();
        if (status == QelUiPrompt::kCancel) return false;
        if (status != QelUiPrompt::kValid) continue;
        return prompt.keyword() == kYes || prompt.keyword() == keywords.localOf(kYes);
    }
}

// Appends a new entity to the current space of the working drawing; it stays open.
Korv::ErrorStatus appendToCurrentSpace(KvDbEntity* entity) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eInvalidDrawing;
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = space->appendKvDbEntity(entity);
    space->close();
    return es;
}

} // namespace zeva::utilui

BEGIN_MESSAGE_MAP(JnUiSLineDlg, JnUiDlgWorksheetModal)
ON_CBN_SELCHANGE(JnUiSLineDlg::kStyleList, onStyleChanged)
ON_BN_CLICKED(JnUiSLineDlg::kTry, onTry)
ON_BN_CLICKED(JnUiSLineDlg::kSelect, onSelect)
ON_BN_CLICKED(JnUiSLineDlg::kAdjust, onAdjust)
ON_BN_CLICKED(JnUiSLineDlg::kTurn, onTurn)
ON_EN_KILLFOCUS(JnUiSLineDlg::kFactor, onFactorKillFocus)
ON_BN_CLICKED(JnUiSLineDlg::kImportExport, onImportExport)
ON_BN_CLICKED(JnUiSLineDlg::kDelete, onDelete)
ON_BN_CLICKED(JnUiSLineDlg::kSave, onSave)
ON_BN_CLICKED(JnUiSLineDlg::kDefine, onDefine)
ON_BN_CLICKED(JnUiSLineDlg::kPick, onPick)
END_MESSAGE_MAP()

JnUiSLineDlg::JnUiSLineDlg(CWnd* parent)
    : JnUiDlgWorksheetModal(uu::kModuleName, kTemplateId, kResizeLayoutId, parent, 3, false),
      mStyle(std::make_unique<JnDbSymLineStyleData>()) {}

JnUiSLineDlg::~JnUiSLineDlg() {
    if (mPreview && mPreview->GetSafeHwnd()) mPreview->DestroyWindow();
}

CString JnUiSLineDlg::styleListText() {
    CString text;
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
    if (list == nullptr) return text;
    const int at = list->GetCurSel();
    if (at >= 0) list->GetLBText(at, text);
    else list->GetWindowText(text);
    return text;
}

void JnUiSLineDlg::selectStyle(const CString& name) {
    if (auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList)))
        list->SetCurSel(list->FindStringExact(-1, name.GetString()));
}

void JnUiSLineDlg::loadStyle(const CString& name) {
    // A name the drawing does not hold leaves the style the dialog shows.
    (void)JnDbSymLineStyleManager::instance()->getStyleData(name.GetString(), *mStyle);
}

void JnUiSLineDlg::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    if (!mCancelPressed && pDX->m_bSaveAndValidate) (void)checkFactor(pDX);
}

bool JnUiSLineDlg::checkFactor(CDataExchange* pDX) {
    CString typed;
    GetDlgItemText(kFactor, typed);
    typed.Trim();
    double value = 0;
    unsigned refusal = 0;
    if (!QzUiUtils::stringToDist(typed, value)) refusal = 10404;
    else if (!(value > 0)) refusal = 10407;
    if (refusal != 0) {
        (void)box(this, baseUiText(refusal), baseUiText(10503), MB_OK | MB_ICONWARNING);
        (void)pDX->PrepareEditCtrl(kFactor);
        pDX->Fail();
    }
    SetDlgItemText(kFactor, factorText(value));
    return true;
}

void JnUiSLineDlg::readControls() {
    (void)UpdateData(TRUE);
    CString typed;
    GetDlgItemText(kFactor, typed);
    if (typed != factorText(mFactor)) {
        double value = 0;
        mFactor = QzUiUtils::stringToDist(typed, value) ? value : 0;
    }
    mAdjust = IsDlgButtonChecked(kAdjust) == BST_CHECKED;
    mTurn = IsDlgButtonChecked(kTurn) == BST_CHECKED;
}

void JnUiSLineDlg::showRecord() {
    selectStyle(mStyle->mName);
    SetDlgItemText(kDescription, mStyle->mDescription);
    SetDlgItemText(kFactor, factorText(mFactor));
    CString count;
    count.Format(L"%d", mConversion.length());
    SetDlgItemText(kCount, count);
    CheckDlgButton(kAdjust, mAdjust ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kTurn, mTurn ? BST_CHECKED : BST_UNCHECKED);
}

void JnUiSLineDlg::refreshPreview() {
    if (!mPreview || !mPreview->GetSafeHwnd()) return;
    mPreview->mStyleName = styleListText();
    mPreview->mTurn = mTurn;
    mPreview->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void JnUiSLineDlg::fillStyleList() {
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
    if (list == nullptr) return;
    QelStrObjIdList records;
    // A drawing without the styles' dictionary lists none: the list stays empty.
    (void)JnDbSymLineStyleManager::instance()->getRecordList(records);
    list->ResetContent();
    for (int i = 0; i < records.length(); ++i) list->AddString(records.nameAt(i).c_str());
    list->SetCurSel(0);
}

bool JnUiSLineDlg::askToSaveChanges() {
    readControls();
    if (!mModified) return true;
    const int answer = box(this, baseUiText(10429), uu::text(5008), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) (void)JnDbSymLineStyleManager::instance()->applyStyleData(mStyle->mName.GetString(), *mStyle);
    mModified = false;
    return true;
}

BOOL JnUiSLineDlg::OnInitDialog() {
    // The preview lies over its placeholder as a child of the dialog.
    mPreview = std::make_unique<JnUiSLinePreviewWnd>();
    CRect place(0, 0, 0, 0);
    if (CWnd* placeholder = GetDlgItem(kPreviewPlace)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    if (!mPreview->CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
                            place, this, JnUiSLinePreviewWnd::kId))
        mPreview.reset();

    addProperty(new QzUiStringComboBox(kStyleList));
    (void)JnUiDlgWorksheetModal::OnInitDialog();
    mConversion.removeAll();
    loadStyle(standardName());
    fillStyleList();

    {
        QelRmResourceSwitch resources(uu::kModuleName);
        CWqUiBitmapButton* buttons[5] = {&mPickButton, &mImportExportButton, &mDeleteButton, &mSaveButton,
                                         &mDefineButton};
        const UINT ids[5] = {kPick, kImportExport, kDelete, kSave, kDefine};
        for (int i = 0; i < 5; ++i) {
            // A button without its bitmaps stays a plain button; it still gets its tooltip.
            if (!buttons[i]->AutoLoad(ids[i], this) && buttons[i]->GetSafeHwnd() == nullptr) continue;
            CString tip;
            buttons[i]->GetWindowText(tip);
            if (tip.IsEmpty()) continue;
            auto control = std::make_unique<CToolTipCtrl>();
            if (!control->Create(buttons[i], TTS_ALWAYSTIP | TTS_BALLOON)) continue;
            (void)control->AddTool(buttons[i], tip.GetString());
            mTips[i] = std::move(control);
        }
    }

    EnableSaveRestore(L"D2Utilities\\LineStyle\\Dialog", L"Symbol Line Position");

    {
        QzRegistry_ reg(kSettingsSection, KvDb::kForRead, CString(), false);
        CString style;
        reg.getString(L"Style", style, CString(standardName()));
        reg.getBool(L"Turn", mTurn, CString(L"0"));
        reg.getBool(L"Adjust", mAdjust, CString(L"0"));
        reg.getDouble(L"Factor", mFactor, CString(L"1"));
        auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList));
        if (list != nullptr && list->FindStringExact(-1, style.GetString()) < 0) style = styleListText();
        loadStyle(style);
        selectStyle(style);
    }
    showRecord();
    refreshPreview();
    return TRUE;
}

BOOL JnUiSLineDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelPressed = true;
    if (msg->message == WM_LBUTTONDOWN) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        mCancelPressed = cancel != nullptr && msg->hwnd == cancel->GetSafeHwnd();
    }
    CWqUiBitmapButton* buttons[5] = {&mPickButton, &mImportExportButton, &mDeleteButton, &mSaveButton, &mDefineButton};
    for (int i = 0; i < 5; ++i)
        if (buttons[i]->GetSafeHwnd() != nullptr && msg->hwnd == buttons[i]->GetSafeHwnd()) {
            // The buttons translate no message (they only relay their tips and answer FALSE): the
            // dialog's own handling below goes on.
            (void)relayToolTip(msg, buttons[i], mTips[i].get());
            break;
        }
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}

BOOL JnUiSLineDlg::relayToolTip(MSG* msg, CWqUiBitmapButton* button, CToolTipCtrl* tip) {
    if (button == nullptr) return FALSE;
    if (tip != nullptr && tip->GetSafeHwnd() != nullptr) {
        tip->Activate(TRUE);
        if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP)
            tip->RelayEvent(msg);
    }
    return button->PreTranslateMessage(msg);
}

void JnUiSLineDlg::onStyleChanged() {
    const CString name = styleListText();
    if (name == mStyle->mName) return;
    if (!askToSaveChanges()) {
        selectStyle(mStyle->mName);
        return;
    }
    loadStyle(name);
    refreshPreview();
    showRecord();
    mModified = false;
}

void JnUiSLineDlg::onTurn() {
    mTurn = IsDlgButtonChecked(kTurn) == BST_CHECKED;
    refreshPreview();
}

void JnUiSLineDlg::onFactorKillFocus() { (void)UpdateData(TRUE); }

void JnUiSLineDlg::onDelete() {
    if (box(this, baseUiText(10422), uu::text(5009), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (mStyle->mName == standardName() ||
        JnDbSymLineStyleManager::instance()->deleteStyle(mStyle->mName.GetString()) != Korv::eOk) {
        (void)box(this, baseUiText(10420), baseUiText(10503), MB_OK | MB_ICONWARNING);
        return;
    }
    if (auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList))) {
        const int at = list->FindStringExact(-1, mStyle->mName.GetString());
        if (at >= 0) list->DeleteString(static_cast<UINT>(at));
    }
    loadStyle(standardName());
    showRecord();
    mModified = false;
}

void JnUiSLineDlg::onImportExport() {
    {
        QzUiImportExportDialog exchange(ZevaDictSymLineStyle::desc(), this, CString(), true);
        (void)exchange.DoModal();
    }
    const CString remembered = styleListText();
    fillStyleList();
    selectStyle(remembered);
    loadStyle(styleListText());
    showRecord();
    refreshPreview();
}

void JnUiSLineDlg::onSave() {
    readControls();
    QzUiSaveDlg save(ZevaDictSymLineStyle::desc(), this, nullptr);
    save.setData(mStyle->mName, mStyle->mDescription);
    if (save.DoModal() != IDOK) return;
    CString name, description;
    save.getData(name, description);
    mStyle->mName = name;
    mStyle->mDescription = description;
    JnDbSymLineStyleManager* styles = JnDbSymLineStyleManager::instance();
    KvDbObjectId id;
    if (styles->getStyleId(name, id) != Korv::eOk || id.isNull() || !id.isValid()) {
        KvDbObjectId made;
        if (styles->createStyle(*mStyle, made))
            if (auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kStyleList))) list->AddString(name);
    } else {
        (void)styles->applyStyleData(name.GetString(), *mStyle);
    }
    showRecord();
    mModified = false;
    selectStyle(name);
    refreshPreview();
}

void JnUiSLineDlg::onDefine() {
    displayDialog(false);
    bool defined = false;
    KvDbObjectIdArray ids;
    for (;;) {
        const QzUiSelectionText::InForce selectionTexts;
        QelUiSelectionPrompt pattern(uu::text(1048).GetString(),
                                     {KvDbPolyline::desc(), KvDbPoint::desc(), KvDbSpline::desc(), KvDbLine::desc(),
                                      KvDbArc::desc(), KvDbEllipse::desc(), KvDbCircle::desc()});
        if (pattern.run() != QelUiPrompt::kValid) break;
        ids = pattern.ids();
        // A pattern is drawn in plan: an upright or tilted arc, circle or polyline would become
        // another curve there, and a sloped line a shorter one.
        int outOfPlan = -1;
        for (int i = 0; i < ids.length() && outOfPlan < 0; ++i)
            if (!inPlan(ids[i])) outOfPlan = i;
        if (outOfPlan < 0) break;
        CString message;
        message.Format(uu::text(4013).GetString(), objectKind(ids[outOfPlan]).c_str());
        kvutPrintf(L"\n%s", message.GetString());
        kvedAnswerRefused(message.GetString());
        ids.setLogicalLength(0);
    }
    if (ids.length() > 0) {
        QelUiPointPrompt firstPrompt(uu::text(1049).GetString());
        if (firstPrompt.run() == QelUiPrompt::kValid) {
            const KvGePoint3d first = firstPrompt.point();
            const ads_point base = {first.x, first.y, first.z};
            KvGePoint3d second;
            for (;;) {
                ads_point picked = {0, 0, 0};
                if (kvedGetPoint(base, uu::text(1050).GetString(), picked) != RTNORM) break;
                second.set(picked[0], picked[1], picked[2]);
                if (second == first) {
                    kvutPrintf(uu::text(4004).GetString());
                    kvedAnswerRefused(uu::text(4004).GetString());
                    continue;
                }
                defined = true;
                break;
            }
            if (defined) {
                mStyle->clearPatterns();
                for (int i = 0; i < ids.length(); ++i) {
                    KvDbEntity* entity = nullptr;
                    if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
                    mStyle->addPattern(entity);
                    entity->close();
                }
                mStyle->setPatBaseLine(first, second);
                mModified = true;
                if (uu::askYesNo())
                    for (int i = 0; i < ids.length(); ++i) {
                        redraw(ids[i], kHide);
                        eraseEntity(ids[i]);
                    }
            }
        }
    }
    displayDialog(true);
    if (CWnd* button = GetDlgItem(kDefine)) button->SetFocus();
}

void JnUiSLineDlg::onPick() {
    displayDialog(false);
    QelUiEntityPrompt prompt(uu::text(1051).GetString(), {ZevaDbSymLine::desc()}, false);
    const QzUiSelectionText::InForce selectionTexts;
    if (prompt.run() == QelUiPrompt::kValid) {
        ZevaDbSymLine* line = nullptr;
        if (kvdbOpenObject(line, prompt.id(), KvDb::kForRead) == Korv::eOk) {
            const CString name(line->getStyle().GetString());
            selectStyle(name);
            loadStyle(name);
            mTurn = line->getTurn();
            mAdjust = line->getAdjust();
            mFactor = line->getFactor();
            line->close();
            refreshPreview();
            showRecord();
        }
    }
    displayDialog(true);
}

void JnUiSLineDlg::onSelect() {
    readControls();
    displayDialog(false);
    mConversion.removeAll();
    bool chosen = false;
    for (;;) {
        const QzUiSelectionText::InForce selectionTexts;
        QelUiEntityPrompt prompt(uu::text(1047).GetString(),
                                 {KvDbPolyline::desc(), KvDbLine::desc(), KvDbCircle::desc(), KvDbArc::desc()}, true);
        const int status = prompt.run();
        if (status == QelUiPrompt::kValid && !inPlan(prompt.id())) {
            kvutPrintf(L"\n%s", uu::text(4012).GetString());
            kvedAnswerRefused(uu::text(4012).GetString());
            continue;
        }
        if (status == QelUiPrompt::kValid) {
            mConversion.append(prompt.id());
            redraw(prompt.id(), kHighlight);
            continue;
        }
        if (status == QelUiPrompt::kEmpty) chosen = true;
        if (status == QelUiPrompt::kEmpty || status == QelUiPrompt::kCancel) break;
    }
    for (int i = 0; i < mConversion.length(); ++i) redraw(mConversion[i], kUnhighlight);
    if (chosen && mConversion.length() > 0) mEraseChosen = uu::askYesNo();
    displayDialog(true);
    if (CWnd* button = GetDlgItem(kSelect)) button->SetFocus();
    showRecord();
}

void JnUiSLineDlg::onTry() {
    if (mConversion.isEmpty()) {
        (void)box(this, uu::text(4007), baseUiText(10503), MB_OK | MB_ICONQUESTION);
        return;
    }
    if (!askToSaveChanges()) return;
    displayDialog(false);
    std::vector<KvDbObjectId> temporary;
    for (int i = 0; i < mConversion.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, mConversion[i], KvDb::kForRead) != Korv::eOk) continue;
        ZevaDbSymLine* made = nullptr;
        if (KvDbCurve* curve = KvDbCurve::cast(entity)) {
            if (mEraseChosen) redraw(mConversion[i], kHide);
            ZevaDbSymLine::copyCurve(curve, made);
        }
        entity->close();
        if (made == nullptr) continue;
        made->setStyle(QelRmCString(mStyle->mName.GetString()));
        if (uu::appendToCurrentSpace(made) != Korv::eOk) {
            delete made;
            continue;
        }
        temporary.push_back(made->objectId());
        made->setTurn(mTurn);
        made->setAdjust(mAdjust);
        made->setFactor(mFactor);
        made->close();
    }
    for (;;) {
        QelUiStringPrompt wait(uu::text(1046).GetString());
        if (wait.run() != QelUiPrompt::kValid || wait.value().empty()) break;
    }
    for (const KvDbObjectId& id : temporary) {
        redraw(id, kHide);
        eraseEntity(id);
    }
    if (mEraseChosen)
        for (int i = 0; i < mConversion.length(); ++i) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, mConversion[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool curve = KvDbCurve::cast(entity) != nullptr;
            entity->close();
            if (curve) redraw(mConversion[i], kShow);
        }
    displayDialog(true);
}

void JnUiSLineDlg::saveSettings() {
    QzRegistry_ reg(kSettingsSection, KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setString(L"Style", styleListText()));
    zeva::remembered(reg.setBool(L"Turn", mTurn));
    zeva::remembered(reg.setBool(L"Adjust", mAdjust));
    zeva::remembered(reg.setDouble(L"Factor", mFactor));
}

void JnUiSLineDlg::OnOK() {
    // A refused factor keeps the dialog open before anything is asked or stored, so that the
    // settings never take a factor the dialog did not accept.
    if (!UpdateData(TRUE)) return;
    if (!askToSaveChanges()) return;
    saveSettings();
    JnUiDlgWorksheetModal::OnOK();
}

void JnUiSLineDlg::OnCancel() { JnUiDlgWorksheetModal::OnCancel(); }
