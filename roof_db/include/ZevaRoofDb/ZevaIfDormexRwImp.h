#pragma once
/// \file The roof service as the roof module implements it, attached to the run-time class of
/// the roof settings while the module is loaded. Operations it does not override answer as
/// the service's defaults do.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaRoofRx.h"

class ZEVA_ROOFDB_API ZevaIfDormexRwImp : public ZevaIfDormex {
public:
    ZevaIfDormexRwImp();
    ~ZevaIfDormexRwImp() override;
};
