#pragma once
/// \file The choice of stories for another drawing of the area evaluation: all
/// of them, or one of the drawing's stories.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiEvalStoryDialog : public QzUiDialog {
public:
    /// `variant` 0 shows the one-story radio 1213, any other 1214 in its place.
    JnUiEvalStoryDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent, const CString& drawingPath, int variant);
    ~JnUiEvalStoryDialog() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The chosen story and whether all stories are evaluated (radio 1212); true.
    bool getSelection(CString& story, bool& allStories) const;
    const QzArray<CString>& storyNames() const { return mStoryNames; }

private:
    QzArray<CString> mStoryNames;
    CString mSelectedStory;
    CString mDrawingPath;
    int mVariant = 0;
    UINT mTemplateId = 0;
};
