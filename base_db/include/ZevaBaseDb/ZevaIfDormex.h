#pragma once
/// \file The roof service: implemented by ZevaRoofDb, attached to the
/// run-time class of its settings object "ZevaDbVarsRoof". Look it up with
/// zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfDormex : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfDormex);

public:
    ZevaIfDormex();
    ~ZevaIfDormex() override;
    ZevaIfDormex(const ZevaIfDormex&) = delete;
    ZevaIfDormex& operator=(const ZevaIfDormex&) = delete;

    // The 58 operations of the roof module are declared here by that module.
};
