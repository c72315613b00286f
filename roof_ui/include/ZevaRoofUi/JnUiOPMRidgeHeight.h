#pragma once
/// \file The ridge-height entry of roofs in the property palette (dispatch
/// identifier 70): the elevation of the selected roof's highest point as a
/// distance in the drawing's units and precision, "UNKNOW" for anything else.
/// The entry is read-only.
#include "ZevaBaseUi/JnOPMProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiOPMRidgeHeight : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 70;
    JnUiOPMRidgeHeight();

    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;

protected:
    ~JnUiOPMRidgeHeight() override = default;
};
