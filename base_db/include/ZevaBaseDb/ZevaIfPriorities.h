#pragma once
/// \file The display priorities service: implemented by ZevaPrioritiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPriorities". Look it up with
/// zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfPriorities : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPriorities);

public:
    ZevaIfPriorities();
    ~ZevaIfPriorities() override;
    ZevaIfPriorities(const ZevaIfPriorities&) = delete;
    ZevaIfPriorities& operator=(const ZevaIfPriorities&) = delete;

    // The 63 operations of the priorities module are declared here by that module.
};
