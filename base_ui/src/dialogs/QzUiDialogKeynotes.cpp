/// \file The keynote dialog: a typed or picked keynote and its text, looked up
/// through the registered keynote service.
#include "ZevaBaseUi/QzUiDialogKeynotes.h"

#include "ZevaBaseUi/JnUiRcpManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/ZevaUiApp.h"

QzUiDialogKeynotes::QzUiDialogKeynotes(CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 2, false, false, 0, 0, false, 12063),
      mBrowse(new QzUiButton(kBrowseButton, false)), mKeynoteEdit(new QzUiStringEdit(kKeynoteEdit)),
      mTextStatic(new QzUiStringStatic(kTextStatic)) {
    addProperty(mBrowse);
    addProperty(mKeynoteEdit);
    addProperty(mTextStatic);
}

QzUiDialogKeynotes::~QzUiDialogKeynotes() = default;

void QzUiDialogKeynotes::setKeynoteData(const CString& keynote, const CString& keynoteText) {
    mKeynote = keynote;
    mKeynoteText = keynoteText;
    mChanged = false;
}

void QzUiDialogKeynotes::getKeynoteData(CString& keynote, CString& keynoteText) const {
    keynote = mKeynote;
    keynoteText = mKeynoteText;
}

BOOL QzUiDialogKeynotes::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"KeynotesDialog Position");
    updateKeynoteText();
    return TRUE;
}

void QzUiDialogKeynotes::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == mKeynoteEdit) {
        mKeynote = mKeynoteEdit->getVal();
        mKeynoteText.Empty();
        mChanged = true;
    } else if (child == mBrowse) {
        browseKeynote();
    }
    updateKeynoteText();
}

void QzUiDialogKeynotes::browseKeynote() {
    JnUiRcpManager* service = ZevaUiApp::getRcpManager();
    if (!service) return;
    CString chosen, chosenText;
    if (!service->selectKeynote(mKeynote, chosen, chosenText)) return;
    mKeynote = chosen;
    mKeynoteText = chosenText;
    mChanged = true;
}

void QzUiDialogKeynotes::updateKeynoteText() {
    mKeynoteEdit->setVal(mKeynote);
    CString display = mKeynoteText;
    if (!mKeynote.IsEmpty() && mKeynoteText.IsEmpty()) {
        JnUiRcpManager* service = ZevaUiApp::getRcpManager();
        if (!service) return;
        long number = 0;
        CString found;
        if (service->getKeynoteText(mKeynote, number, found) == 0) {
            mKeynoteText = found;
            display = found;
            mChanged = true;
        } else {
            display = zeva::ui::text(10447);
        }
    }
    mTextStatic->setVal(display);
    UpdateData(FALSE);
}
