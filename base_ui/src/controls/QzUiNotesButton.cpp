/// \file The notes button and its dialog.
#include "ZevaBaseUi/QzUiNotesButton.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "controls/BoundControl.h"

QzUiNotesDialog::QzUiNotesDialog(CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 3, false, false, 0, 0, false, 12047) {}

QzUiNotesDialog::~QzUiNotesDialog() = default;

void QzUiNotesDialog::DoDataExchange(CDataExchange* pDX) {
    QzUiDialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kTextEdit), m_notes);
}

BOOL QzUiNotesDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"NotesDialog Position");
    return TRUE;
}

BEGIN_MESSAGE_MAP(QzUiNotesButton, CWqUiBitmapButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

QzUiNotesButton::QzUiNotesButton(unsigned int id) : QzUiNotesButton(id, zeva::ui::kResourceModule) {}

QzUiNotesButton::QzUiNotesButton(unsigned int id, const CString& moduleName)
    : QzUiLeafProperty<CString>(id), mModuleName(moduleName) {}

QzUiNotesButton::~QzUiNotesButton() { delete mToolTip; }

bool QzUiNotesButton::initialize() {
    ::SetLastError(0);
    // A bitmap that cannot be loaded leaves the button with its text.
    (void)zeva::ui::detail::loadCentredBitmap(*this, mModuleName, getId(), GetParent());
    return ::GetLastError() == 0;
}

void QzUiNotesButton::exchangeData(CDataExchange* pDX) {
    if (isInit() || !pDX) return;
    DDX_Control(pDX, static_cast<int>(getId()), *this);
    if (GetSafeHwnd()) setInit();
    (void)initialize();
}

BOOL QzUiNotesButton::PreTranslateMessage(MSG* msg) {
    zeva::ui::detail::relayButtonTooltip(*this, mToolTip, msg, TTS_ALWAYSTIP);
    return CWnd::PreTranslateMessage(msg);
}

void QzUiNotesButton::OnClicked() {
    CWnd* parent = GetParent();
    if (!parent) return;
    QzUiNotesDialog dialog(parent);
    dialog.m_notes = getVal();
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK && !mForce) return;
    setVal(dialog.m_notes);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}
