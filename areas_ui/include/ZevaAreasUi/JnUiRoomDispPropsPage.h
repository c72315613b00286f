#pragma once
/// \file The display page of the room sheet: the room's style.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomDispPropsPage : public QzUiPropertyPage {
public:
    JnUiRoomDispPropsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiRoomDispPropsPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
