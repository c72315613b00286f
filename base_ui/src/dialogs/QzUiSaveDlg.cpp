/// \file The save dialog: the name is checked, an existing style asks before it
/// is overwritten, and the accepted name and description wait for the caller.
#include "ZevaBaseUi/QzUiSaveDlg.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvwin/dialogs.h"
#include "qelbase/QelDict.h"

namespace {
// The name a style dictionary keeps for itself and never offers.
constexpr const wchar_t* kSentinelName = L"Sfbmo383";
} // namespace

BEGIN_MESSAGE_MAP(QzUiSaveDlg, QzUiDialog)
ON_CONTROL(CBN_EDITUPDATE, QzUiSaveDlg::kNameCombo, OnSaveCBEditUpdate)
END_MESSAGE_MAP()

QzUiSaveDlg::QzUiSaveDlg(const KvRxClass* styleClass, CWnd* parent, KvDbDatabase* drawing)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 2, false, false, 0, 0, false, 12048),
      mStyleClass(styleClass), mDrawing(drawing), mNameCombo(new QzUiStringComboBox(kNameCombo)),
      mDescriptionEdit(new QzUiStringEdit(kDescriptionEdit)), mMessage(new QzUiStringStatic(kMessageStatic)) {
    addProperty(mNameCombo);
    addProperty(mDescriptionEdit);
    addProperty(mMessage);
}

QzUiSaveDlg::~QzUiSaveDlg() = default;

bool QzUiSaveDlg::controlsExist() const {
    return GetSafeHwnd() && mNameCombo->GetSafeHwnd() && mDescriptionEdit->GetSafeHwnd();
}

void QzUiSaveDlg::setData(const CString& name, const CString& description) {
    mName = name;
    mDescription = description;
    if (!controlsExist()) return;
    mNameCombo->setVal(name);
    mDescriptionEdit->setVal(description);
}

void QzUiSaveDlg::getData(CString& name, CString& description) {
    if (controlsExist()) {
        name = mNameCombo->getVal();
        description = mDescriptionEdit->getVal();
        return;
    }
    name = mName;
    description = mDescription;
}

bool QzUiSaveDlg::initialize() {
    if (!GetDlgItem(kNameCombo) || !GetDlgItem(kDescriptionEdit)) return true;
    QzArray<CString> names;
    // A drawing without the style dictionary lists no names.
    (void)QzUiStyleManager::instance().getStyleNames(mStyleClass, names, mDrawing);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i] != kSentinelName) mNameCombo->AddString(names[i].GetString());
    mNameCombo->setVal(mName);
    mDescriptionEdit->setVal(mDescription);
    return true;
}

BOOL QzUiSaveDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"SaveDlg Position");
    return TRUE;
}

void QzUiSaveDlg::OnSaveCBEditUpdate() { mNameCombo->LimitText(255); }

void QzUiSaveDlg::OnOK() {
    // A field that refuses its text keeps the dialog open with its own message.
    if (!UpdateData(TRUE)) return;
    if (!GetDlgItem(kNameCombo) || !GetDlgItem(kDescriptionEdit) || !GetDlgItem(kMessageStatic)) {
        QzUiDialog::OnOK();
        return;
    }
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    const CString name = mNameCombo->getVal();
    const CString description = mDescriptionEdit->getVal();
    CString message;
    if (name.IsEmpty()) message = zeva::ui::text(10423);
    if (!styles.isValidStyleName(name)) {
        message = zeva::ui::text(10440);
        mNameCombo->getVal() = QelDict::standardEntryName();
    }
    CString stripped = name;
    (void)styles.removeNamePrefix(stripped);
    QzArray<CString> names;
    // A drawing without the style dictionary lists no names.
    (void)styles.getStyleNames(mStyleClass, names, mDrawing);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString existing = names[i];
        (void)styles.removeNamePrefix(existing);
        if (existing != stripped) continue;
        CString question;
        question.Format(zeva::ui::text(10421).GetString(), stripped.GetString());
        if (::MessageBoxW(GetSafeHwnd(), question.GetString(), zeva::ui::text(10901).GetString(), MB_YESNO) == IDNO)
            message = L" ";
        break;
    }
    if (message.IsEmpty()) {
        mName = name;
        mDescription = description;
        QzUiDialog::OnOK();
        return;
    }
    mMessage->setVal(message);
    mMessage->SetWindowText(message);
}
