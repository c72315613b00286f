#include "kvui/QelRmDialogs.h"

#include "qelbase/QelResMgr.h"

QelRmCDialog::QelRmCDialog(const wchar_t* moduleName, UINT templateId, CWnd* parent) : CWqUiDialog(templateId, parent) {
    m_templateModule = moduleName ? moduleName : L"";
}

QelRmCPropertyPage::QelRmCPropertyPage(const wchar_t* moduleName, UINT templateId, UINT captionId)
    : CPropertyPage(templateId, 0) {
    m_templateModule = moduleName ? moduleName : L"";
    if (captionId && moduleName) {
        std::wstring caption;
        if (QelResMgr::loadString(moduleName, captionId, caption)) m_strCaption = caption.c_str();
    }
}

QelRmCPropertySheet::QelRmCPropertySheet(const wchar_t* moduleName, UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(L"", parent, selectPage), m_moduleName(moduleName ? moduleName : L"") {
    std::wstring caption;
    if (moduleName && QelResMgr::loadString(moduleName, captionId, caption)) SetTitle(caption.c_str());
}

QelRmCPropertySheet::QelRmCPropertySheet(const wchar_t* moduleName, LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage), m_moduleName(moduleName ? moduleName : L"") {}
