#pragma once
/// \file The room quantities sheet. Its pages come with the room take-off
/// dialogs; until then it is the framework's sheet without pages.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntPropSheet : public QzUiPropertySheet {
public:
    JnUiRoomQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeFlag);
    ~JnUiRoomQntPropSheet() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
