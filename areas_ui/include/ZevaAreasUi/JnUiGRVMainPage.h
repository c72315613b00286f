#pragma once
/// \file The main page of the gross-volume sheet: name, sector, story and the
/// heights with the story connection.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGRVMainPage : public QzUiPropertyPage {
public:
    JnUiGRVMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId);
    ~JnUiGRVMainPage() override;
    unsigned getHelpId() override { return 11325; }
    BOOL OnKillActive() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The edits follow the connect-to-story box; its state (false without it).
    bool updateStoryControls();
    unsigned storyComboId() const { return mStoryComboId; }

private:
    unsigned mStoryComboId = 2137;
};
