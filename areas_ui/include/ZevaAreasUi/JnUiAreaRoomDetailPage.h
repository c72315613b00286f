#pragma once
/// \file The detail page of the room sheet: finish levels and floor finish,
/// the kind and values of the reduction, and the free attributes.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaRoomDetailPage : public QzUiPropertyPage {
public:
    JnUiAreaRoomDetailPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiAreaRoomDetailPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
