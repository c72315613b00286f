#pragma once
/// \file The reference planes service: implemented by ZevaPlanesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPlanes". Look it up with
/// zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfPlanes : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPlanes);

public:
    ZevaIfPlanes();
    ~ZevaIfPlanes() override;
    ZevaIfPlanes(const ZevaIfPlanes&) = delete;
    ZevaIfPlanes& operator=(const ZevaIfPlanes&) = delete;

    // The 6 operations of the planes module are declared here by that module.
};
