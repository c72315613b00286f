/// \file The renumbering and story dialogs.
#include "ZevaAreasUi/JnUiRoomDialogs.h"

#include <cstdlib>
#include <string>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdInput.h"
#include "kvwin/msgbox.h"

namespace {
enum : unsigned { kPickRoom = 1474, kStartNumber = 1470, kStartSpin = 1471, kStep = 1472, kStepSpin = 1473 };

// The leading integer of a text (0 without one).
int leadingInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

CString windowText(const CWnd* dialog, int id) {
    CString text;
    if (CWnd* item = dialog->GetDlgItem(id)) item->GetWindowText(text);
    return text;
}

// `text` stepped `count` single steps.
CString steppedNumber(CString text, int count, bool down) {
    for (int i = 0; i < count; ++i) (void)stepRoomNumber(text, down);
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiRoomRenumberDlg, QzUiDialog)
ON_NOTIFY(UDN_DELTAPOS, 1471, OnStartNumberDeltaPos)
END_MESSAGE_MAP()

JnUiRoomRenumberDlg::JnUiRoomRenumberDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId) {
    addProperty(new QzUiBitmapButton(kPickRoom, L"ZevaAreasUi"));
    auto* start = new QzUiStringEdit(kStartNumber);
    start->setVal(L"01");
    addProperty(start);
    auto* stepEdit = new QzUiIntEdit(kStep);
    stepEdit->setVal(1);
    stepEdit->setRangeLimits(0, 100);
    addProperty(stepEdit);
}

JnUiRoomRenumberDlg::~JnUiRoomRenumberDlg() = default;

int JnUiRoomRenumberDlg::typedStep() const { return leadingInteger(windowText(this, kStep)); }

void JnUiRoomRenumberDlg::DoDataExchange(CDataExchange* pDX) {
    QzUiDialog::DoDataExchange(pDX);
    if (mStartSpin.GetSafeHwnd() == nullptr) DDX_Control(pDX, kStartSpin, mStartSpin);
    if (mStepSpin.GetSafeHwnd() == nullptr) DDX_Control(pDX, kStepSpin, mStepSpin);
}

BOOL JnUiRoomRenumberDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"RoomRenumberDialog Position");
    if (mStartSpin.GetSafeHwnd() != nullptr) {
        mStartSpin.SetBuddy(GetDlgItem(kStartNumber));
        mStartSpin.SetRange32(0, 65535);
        mStartSpin.SetPos32(32767); // mid-range: clicks both ways are always reported
    }
    if (mStepSpin.GetSafeHwnd() != nullptr) {
        mStepSpin.SetBuddy(GetDlgItem(kStep));
        mStepSpin.SetRange32(0, 100);
    }
    CRect rect;
    GetWindowRect(&rect);
    rect.InflateRect(1, 1);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    return TRUE;
}

void JnUiRoomRenumberDlg::OnStartNumberDeltaPos(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMUPDOWN*>(header);
    CString text = windowText(this, kStartNumber);
    if (containsDigit(text)) {
        const int delta = change != nullptr ? change->iDelta : 0;
        text = steppedNumber(text, std::abs(delta * typedStep()), delta < 0);
        if (CWnd* item = GetDlgItem(kStartNumber)) item->SetWindowText(text);
        if (result != nullptr) *result = 0;
        return;
    }
    if (auto* start = dynamic_cast<QzUiStringEdit*>(getProperty(kStartNumber))) start->setVal(text + L"1");
    if (CWnd* item = GetDlgItem(kStartNumber)) item->SetWindowText(text + L"1");
    if (result != nullptr) *result = 0;
}

void JnUiRoomRenumberDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kStartNumber) {
        // The field as typed: without a digit it gets "1", so stepping has a run to count.
        auto* start = dynamic_cast<QzUiStringEdit*>(child);
        const CString text = windowText(this, kStartNumber);
        if (start != nullptr && !containsDigit(text)) {
            start->setVal(text + L"1");
            if (CWnd* item = GetDlgItem(kStartNumber)) item->SetWindowText(start->getVal());
        }
        return;
    }
    if (id != kPickRoom) {
        QzUiDialog::childWasChanged(child, code);
        return;
    }
    displayDialog(false);
    JnDbAreaRoomData data;
    // Only area rooms are taken; another object leaves the start number.
    if (pickAreaRoomData(data, zeva::areas::text(1059))) {
        const CString text = steppedNumber(data.roomNo(), typedStep(), false);
        if (CWnd* item = GetDlgItem(kStartNumber)) item->SetWindowText(text);
    }
    displayDialog(true);
}

void JnUiRoomRenumberDlg::OnOK() {
    startNumber = windowText(this, kStartNumber);
    step = typedStep();
    // The host dialog's OK validates the bound step's range and closes.
    QelRmCDialog::OnOK();
}

JnUiRoomStoryDialog::JnUiRoomStoryDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId),
      storyControlId(JnDbAreaStoryManager::instance().getUseVmrStory() ? 1355 : 1354) {
    addProperty(new QzUiComboBox(storyControlId));
}

JnUiRoomStoryDialog::~JnUiRoomStoryDialog() = default;

BOOL JnUiRoomStoryDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"RoomStoryDialog Position");
    return TRUE;
}

bool JnUiRoomStoryDialog::initialize() {
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(storyControlId));
    if (combo == nullptr) return true;
    if (combo->GetSafeHwnd() != nullptr) combo->ResetContent();
    storyList.clear();
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(names, false);
    for (const std::wstring& name : names) {
        storyList.emplace_back(name.c_str());
        if (combo->GetSafeHwnd() != nullptr) combo->AddString(name.c_str());
    }
    combo->setVal(0);
    QzRegistry_ reg(CString(L"Room_Story"), KvDb::kForRead, CString(L"ROOM_STORY"), false);
    storyName.Empty();
    zeva::keepUnlessStored(reg, L"Story", storyName);
    if (storyName.IsEmpty()) {
        if (storyList.empty()) return false;
        storyName = storyList.front();
    } else if (combo->GetSafeHwnd() != nullptr) {
        combo->AddString(storyName.GetString());
    }
    if (combo->GetSafeHwnd() != nullptr) {
        QzUiUtils::setComboBoxDropDownSize(*combo, 7);
        // The template holds both combos; only the bound one is shown.
        combo->ShowWindow(SW_SHOW);
        if (CWnd* other = GetDlgItem(storyControlId == 1355 ? 1354 : 1355)) other->ShowWindow(SW_HIDE);
    }
    return true;
}

void JnUiRoomStoryDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    auto* combo = dynamic_cast<QzUiComboBox*>(child);
    if (combo == nullptr || child->getId() != storyControlId) {
        QzUiDialog::childWasChanged(child, code);
        return;
    }
    CString name;
    const int selected = combo->GetSafeHwnd() != nullptr ? combo->GetCurSel() : -1;
    if (selected >= 0) combo->GetLBText(selected, name);
    else if (combo->GetSafeHwnd() != nullptr) combo->GetWindowText(name);
    name.Trim();
    storyName = name;
    // A typed story is offered again next time.
    rememberTyped(storyName);
}

CString JnUiRoomStoryDialog::typedStory() const {
    CString typed;
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(storyControlId));
    if (combo != nullptr && combo->GetSafeHwnd() != nullptr) combo->GetWindowText(typed);
    typed.Trim();
    return typed;
}

void JnUiRoomStoryDialog::rememberTyped(const CString& name) const {
    if (name.IsEmpty()) return;
    for (const CString& story : storyList)
        if (story == name) return;
    QzRegistry_ reg(CString(L"Room_Story"), KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setString(L"Story", name.GetString()));
}

void JnUiRoomStoryDialog::OnCancel() {
    // A typed name is offered again next time, also when the dialog is cancelled.
    rememberTyped(typedStory());
    QzUiDialog::OnCancel();
}

void JnUiRoomStoryDialog::OnOK() {
    // A name typed over the list counts; the shown entry itself leaves the choice
    // made so far (the remembered name, else the first story).
    const CString typed = typedStory();
    CString shown;
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(storyControlId));
    const int selected = combo != nullptr && combo->GetSafeHwnd() != nullptr ? combo->GetCurSel() : -1;
    if (selected >= 0) combo->GetLBText(selected, shown);
    shown.Trim();
    if (!typed.IsEmpty() && (selected < 0 || typed != shown)) {
        storyName = typed;
        rememberTyped(typed);
    }
    storyName.Trim();
    if (storyName.IsEmpty()) {
        MessageBoxW(GetSafeHwnd(), zeva::areas::text(39800).GetString(), zeva::areas::text(5040).GetString(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QzUiDialog::OnOK();
}
