#pragma once
/// \file The palette of virtual room boundaries: colour, line type, line-type
/// scale, story and layer of the boundaries being drawn (mode 0, beside the
/// boundary prompt) or of existing ones (mode 1, a modal dialog).
#include <vector>

#include "ZevaBaseUi/QzUiModeless.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbVBData;
class JnUiJigPromptVRB;

class KV_EXPORT JnUiVRBModeless : public QzUiModeless {
public:
    /// `prompt` is the boundary prompt in mode 0 and null in mode 1; the palette
    /// edits `record`, which it does not own.
    JnUiVRBModeless(int mode, JnUiJigPromptVRB* prompt, JnDbVBData* record);
    ~JnUiVRBModeless() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 11508; }
    QelRmCString getHelpFileName() override;
    /// The record into the controls (line types, scale, colour, stories).
    void updateControls();
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    int mode() const { return mMode; }
    /// The story the palette chose; the boundaries take it.
    const CString& storyName() const { return mStoryName; }
    /// The reference plane handed to the story connection; null after every story change.
    const KvDbObjectId& storyPlaneId() const { return mStoryPlaneId; }
    /// 1357 with the host's stories, else 1356.
    unsigned storyControlId() const { return mStoryControlId; }

protected:
    void OnSetfocusEdit() { QzUiModeless::OnSetfocusEdit(); }
    DECLARE_MESSAGE_MAP()

private:
    void fillStories();
    void takeStory();
    /// Writes the value of control `id` into the record.
    void applyChange(unsigned id);

    JnDbVBData* mRecord;
    int mMode;
    JnUiJigPromptVRB* mPrompt;
    CString mPresetStory, mTypedStory, mStoryName;
    std::vector<CString> mStoryList, mExtraStories;
    KvDbObjectId mStoryPlaneId;
    unsigned mStoryControlId;
};
