#pragma once
/// \file The roof service as the roof module attaches it to the run-time class of the roof
/// settings while the module is loaded: the dormer operations of ZevaIfDormexImp and the
/// roof-window ones. Operations it does not override answer as the service's defaults do.
#include "ZevaRoofDb/ZevaIfDormexImp.h"

class ZEVA_ROOFDB_API ZevaIfDormexRwImp : public ZevaIfDormexImp {
public:
    ZevaIfDormexRwImp();
    ~ZevaIfDormexRwImp() override;

private:
    /// The roof window made current by isDormer (borrowed; null at first).
    KvDbObject* mCurrentRoofWindow = nullptr;
};
