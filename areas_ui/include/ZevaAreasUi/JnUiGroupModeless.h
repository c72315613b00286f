#pragma once
/// \file The palette beside the room-group prompt: the settings of the group
/// being built (description, number, attribute filter, story, stamp rotation),
/// written into the prompt's record at once, and buttons for its keywords.
#include "ZevaBaseUi/QzUiModeless.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvbase/export.h"

class JnUiGroupPrompt;

class KV_EXPORT JnUiGroupModeless : public QzUiModeless {
public:
    JnUiGroupModeless(JnUiGroupPrompt* prompt, JnDbAreaRoomGroupData* data);
    ~JnUiGroupModeless() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 11008; }
    QelRmCString getHelpFileName() override;
    /// The record into the controls; the prompt calls it after each change it makes.
    virtual void updateControls();
    virtual void updateControlStates(int) {}
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// 1357 with the host's stories, else 1356.
    unsigned int storyControlId;

protected:
    void OnSetfocusEdit() { QzUiModeless::OnSetfocusEdit(); }
    DECLARE_MESSAGE_MAP()

private:
    void fillStoryList();
    JnDbAreaRoomGroupData* mData;
    JnUiGroupPrompt* mPrompt;
};
