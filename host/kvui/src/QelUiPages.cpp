#include "kvui/QelUiPages.h"

#include "kvdb/KvDbObject.h"
#include "kvui/HostSheets.h"
#include "kvwin/dialogs.h"
#include "qelbase/QelApp.h"

QelUiPp::QelUiPp(QelAppMox* app, UINT templateId)
    : QelRmCPropertyPage(app != nullptr ? app->resourceModuleName() : L"", templateId), m_app(app) {}

BOOL QelUiPp::showHelp() {
    if (m_helpTopic == 0) return FALSE;
    const wchar_t* file = m_app != nullptr ? m_app->helpFile() : L"";
    (void)HtmlHelpW(m_hWnd, file, HH_HELP_CONTEXT, m_helpTopic);
    return TRUE;
}

KvDbObjectId QelUiPpObject::sheetObject() const {
    auto* sheet = dynamic_cast<QelUiObjectSheet*>(GetSheet());
    return sheet != nullptr ? sheet->objectId() : KvDbObjectId();
}

BOOL QelUiPpObject::OnInitDialog() {
    const KvDbObjectId id = sheetObject();
    if (!id.isNull()) {
        KvDbObjectPointer<KvDbObject> object(id, KvDb::kForRead);
        if (object.openStatus() == Korv::eOk) readFromObject(object.object());
    }
    return QelRmCPropertyPage::OnInitDialog();
}

BOOL QelUiPpObject::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const KvDbObjectId id = sheetObject();
    if (!id.isNull()) {
        KvDbObjectPointer<KvDbObject> object(id, KvDb::kForWrite);
        if (object.openStatus() == Korv::eOk) writeToObject(object.object());
    }
    return QelRmCPropertyPage::OnApply();
}
