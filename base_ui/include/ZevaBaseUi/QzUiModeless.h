#pragma once
/// \file The modeless dialog base as the command-line prompts use it: a dialog
/// that lives while a prompt runs, whose buttons send keywords to the command
/// line, and which ends that prompt when the user closes it.
#include "ZevaBaseUi/QzUiDialog.h"

class KV_EXPORT QzUiModeless : public QzUiDialog {
public:
    QzUiModeless(const CString& moduleName, UINT templateId, CWnd* parent = nullptr);
    ~QzUiModeless() override;

    /// Set by a prompt before it closes the dialog itself, so that the close does
    /// not cancel the prompt's input.
    bool closedByPrompt() const { return mClosedByPrompt; }
    void setClosedByPrompt(bool closed) { mClosedByPrompt = closed; }
    /// Set when the dialog was closed.
    bool modelessWasClosed() const { return mModelessWasClosed; }
    void setModelessWasClosed(bool closed) { mModelessWasClosed = closed; }
    /// While set the dialog keeps the keyboard focus; cleared when it closes.
    bool keepFocus() const { return mKeepFocus; }
    void setKeepFocus(bool keep) { mKeepFocus = keep; }

    using QzUiDialog::isCancelled;

    /// Closed by the user (not by the prompt): marks the dialog cancelled and
    /// sends Escape to the current document's command line so that the waiting
    /// prompt ends. Always: clears keep-focus and gives the focus to the command
    /// line (or the host's main frame).
    void OnClose() override;

private:
    bool mKeepFocus = false;
    bool mClosedByPrompt = false;
    bool mModelessWasClosed = false;
};
