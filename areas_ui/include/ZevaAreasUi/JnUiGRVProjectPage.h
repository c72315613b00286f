#pragma once
/// \file The projections page of the gross-volume sheet: the roof and floor
/// projections set from picked objects, or removed.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGRVProjectPage : public QzUiPropertyPage {
public:
    JnUiGRVProjectPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId);
    ~JnUiGRVProjectPage() override;
    unsigned getHelpId() override { return 11511; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void setRadios();
    void removeProjection(short removedBit, short setBit);

    bool mFloorOption = false;
    bool mRoofOption = true;
};
