#pragma once
/// \file The ridge-height entry of roofs in the property palette (dispatch
/// identifier 70); its value is kept per roof like every framework palette entry.
#include "ZevaBaseUi/JnOPMProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiOPMRidgeHeight : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 70;
    JnUiOPMRidgeHeight() { setDispId(kDispId); }

protected:
    ~JnUiOPMRidgeHeight() override = default;
};
