#pragma once
/// \file The palette beside the room prompt: the settings of the next room
/// (number, name with its row of the room-parameter table, accountability,
/// story, case letter, stamp rotation, boundary set, bound spaces), written
/// into the prompt's record at once, and buttons for the prompt's keywords.
#include "ZevaBaseUi/QzUiModeless.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"

class JnUiRoomPrompt;

class KV_EXPORT JnUiRoomModeless : public QzUiModeless {
public:
    JnUiRoomModeless(UINT templateId, UINT resizeLayoutId, JnUiRoomPrompt* prompt, JnDbAreaRoomData* data);
    ~JnUiRoomModeless() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 11005; }
    /// The record into the controls; the prompt calls it after each room and
    /// after each keyword that changed the record.
    virtual void updateControls();
    virtual void updateControlStates() {}
    virtual void updateCaseButtons();
    virtual void applyCaseFromParameters();
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The table row of the record's room name; the row count when none fits.
    long long currentParameterRow = 0;
    unsigned int storyControlId = 1354;

protected:
    void OnSetfocusEdit() { QzUiModeless::OnSetfocusEdit(); }
    DECLARE_MESSAGE_MAP()

private:
    void fillStoryCombo();
    bool caseButtonsExist() const;
    void caseButtonsOff();

    JnDbAreaRoomData* mData;
    JnUiRoomPrompt* mPrompt;
    int mCollectionType = 2;
};

/// Gives the keyboard focus to the host's docked command line, or to its main
/// window when there is none.
KV_EXPORT void focusCommandLine();
/// Sends `text` to the current document's command line without echo (a
/// palette button answering the running prompt); with `moveFocus` the command
/// line gets the focus as well.
KV_EXPORT void sendToCommandLine(const CString& text, bool moveFocus);
