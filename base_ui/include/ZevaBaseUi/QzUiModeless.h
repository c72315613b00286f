#pragma once
/// \file The modeless dialog beside a drag prompt: its buttons type keywords
/// into the running command, Escape, Ctrl+Break and Enter end the prompt,
/// closing it cancels the running command, and it keeps the keyboard focus
/// while the user works in it. All modeless dialogs share one remembered
/// position; drawing switching is off while one exists.
#include "ZevaBaseUi/QzUiDialog.h"
#include "qelbase/QelRmCString.h"

class QzUiJigPrompt;

class KV_EXPORT QzUiModeless : public QzUiDialog {
public:
    // A dialog without prompt, parented as given (the prompts' least form).
    QzUiModeless(const CString& moduleName, UINT templateId, CWnd* parent = nullptr);
    // The palette of a running drag prompt, owned by the host's main window. A
    // resize layout makes it resizable horizontally and never collapsible.
    QzUiModeless(const CString& moduleName, UINT templateId, QzUiJigPrompt* prompt, bool collapsible,
                 UINT dividerId = 0, UINT collapseButtonId = 0, UINT resizeLayoutId = 0);
    // Destroys the window; drawing switching comes back exactly once.
    ~QzUiModeless() override;

    virtual void enable(bool on);
    virtual bool isEnabled();
    // Refreshes the controls from the data being placed; derived dialogs call it.
    virtual void updateFromData() {}
    virtual void enableControls(int /*state*/) {}

    /// Set by a prompt before it closes the dialog itself, so that the close does
    /// not cancel the prompt's input.
    bool closedByPrompt() const { return mClosedByPrompt; }
    void setClosedByPrompt(bool closed) { mClosedByPrompt = closed; }
    bool modelessWasClosed() const { return mModelessWasClosed; }
    void setModelessWasClosed(bool closed) { mModelessWasClosed = closed; }
    /// While set the dialog keeps the keyboard focus; cleared when it closes.
    bool keepFocus() const { return mKeepFocus; }
    void setKeepFocus(bool keep) { mKeepFocus = keep; }
    void OnSetfocusEdit() { mKeepFocus = true; }
    LRESULT onKorvKeepFocus(WPARAM, LPARAM) { return mKeepFocus ? 1 : 0; }
    QzUiJigPrompt* prompt() const { return mPrompt; }

    // The section of "Collapsed" and "RolledUp", with their defaults; applied at once.
    void EnableSaveRestoreFlags(CString section, bool collapsed, bool rolledUp);

    using QzUiDialog::isCancelled;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    /// Closed by the user (not by the prompt): marks the dialog cancelled and
    /// sends Escape to the current document's command line so that the waiting
    /// prompt ends. Always: clears keep-focus and gives the focus to the command
    /// line (or the host's main frame).
    void OnClose() override;
    // Stores the shared position (and the flags), then destroys the window.
    BOOL DestroyWindow() override;

protected:
    void doButtonAction(int stringId);
    void doButtonAction(QelRmCString moduleName, int stringId);
    static CString getKeywordFromStrings(CString text);
    void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void enableDocumentActivationOnce();

    QzUiJigPrompt* mPrompt = nullptr;
    bool mKeepFocus = false;
    bool mClosedByPrompt = false;
    bool mModelessWasClosed = false;
    CString mFlagsSection;
    bool mInitialCollapsed = false;
    bool mInitialRolledUp = false;
    bool mActivationDisabled = false;
};
