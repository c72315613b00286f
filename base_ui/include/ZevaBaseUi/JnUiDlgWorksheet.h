#pragma once
/// \file Worksheet dialogs beside the drawing: drawing switching is off while
/// one exists, the host's keep-focus query is answered, and a modeless
/// worksheet closes on Escape, Ctrl+Break or Enter and then cancels the
/// command that runs on the command line.
#include "ZevaBaseUi/QzUiDialog.h"

class KV_EXPORT JnUiDlgWorksheet : public QzUiDialog {
public:
    JnUiDlgWorksheet(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent, int resizeFlags,
                     bool clearCancelOnClose);
    // A modeless worksheet destroys its window; drawing switching comes back exactly once.
    ~JnUiDlgWorksheet() override;

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL DestroyWindow() override;
    unsigned getHelpId() override { return mTemplateId + 12000; }
    bool help() override;

    void setClosedByPrompt(bool closed) { closedByPrompt = closed; }
    void setIsModeless(bool modeless) { isModeless = modeless; }
    void setKeepFocus(bool keep) { keepFocus = keep; }
    void setWasCanceled(const bool& canceled) { m_wasCanceled = canceled; }
    bool wasCanceled() const { return m_wasCanceled; }
    bool getKeepFocus() const { return keepFocus; }
    void OnSetfocusEdit() { keepFocus = true; }
    LRESULT onKorvKeepFocus(WPARAM, LPARAM) { return keepFocus ? 1 : 0; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnClose() override;

protected:
    void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void enableDocumentActivationOnce();

    UINT mTemplateId;
    bool keepFocus = false;
    bool closedByPrompt = false;
    bool isModeless = false;
    bool m_wasCanceled = false;
    bool clearCancelOnClose;
    bool mActivationDisabled = false;
};

// A worksheet run modally: OK and Cancel reach the dialog's own handlers.
class KV_EXPORT JnUiDlgWorksheetModal : public JnUiDlgWorksheet {
public:
    using JnUiDlgWorksheet::JnUiDlgWorksheet;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
};
