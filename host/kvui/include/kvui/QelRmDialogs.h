#pragma once
// The host's dialog bases and the resource-module dialogs: their templates
// come from the localized resource module of a named module
// (Bin/<language>/<Module>.kvr), whatever the current resources are.
#include "mfcx/CPropertySheet.h"

// The host toolkit's dialog bases.
class KV_EXPORT CWqUiBaseDialog : public CDialog {
public:
    explicit CWqUiBaseDialog(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};

class KV_EXPORT CWqUiDialog : public CWqUiBaseDialog {
public:
    explicit CWqUiDialog(UINT templateId = 0, CWnd* parent = nullptr) : CWqUiBaseDialog(templateId, parent) {}
};

class KV_EXPORT QelRmCDialog : public CWqUiDialog {
public:
    QelRmCDialog(const wchar_t* moduleName, UINT templateId, CWnd* parent = nullptr);
    const std::wstring& moduleName() const { return m_templateModule; }
};

class KV_EXPORT QelRmCPropertyPage : public CPropertyPage {
public:
    // The tab text is string `captionId` of the module (0: the template's caption).
    QelRmCPropertyPage(const wchar_t* moduleName, UINT templateId, UINT captionId = 0);
    const std::wstring& moduleName() const { return m_templateModule; }
};

class KV_EXPORT QelRmCPropertySheet : public CPropertySheet {
public:
    // The caption is string `captionId` of the module.
    QelRmCPropertySheet(const wchar_t* moduleName, UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    QelRmCPropertySheet(const wchar_t* moduleName, LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    const std::wstring& moduleName() const { return m_moduleName; }

private:
    std::wstring m_moduleName;
};
