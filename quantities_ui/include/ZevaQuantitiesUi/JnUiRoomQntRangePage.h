#pragma once
/// \file The range page of the room sheet (1011), in the form the sheet needs:
/// the room range combo (1036).
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntRangePage : public QzUiPropertyPage {
public:
    JnUiRoomQntRangePage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntRangePage() override;
    unsigned getHelpId() override { return getId() + 20000; }
    /// Shows the columns of the chosen room range.
    void refreshRange();
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
