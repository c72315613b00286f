#pragma once
/// \file The roof service: implemented by ZevaRoofDb, attached to the
/// run-time class of its settings object "ZevaDbVarsRoof". Look it up with
/// zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_BASEDB_API ZevaIfDormex : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfDormex);

public:
    ZevaIfDormex();
    ~ZevaIfDormex() override;
    ZevaIfDormex(const ZevaIfDormex&) = delete;
    ZevaIfDormex& operator=(const ZevaIfDormex&) = delete;

    /// The roof-window block of the drawing's roof settings (the working drawing when null): the block that
    /// holds the host windows roof windows wrap; a null id without roof settings. Returns `out`. The
    /// default answers the null id.
    virtual KvDbObjectId& getRoofWindowBlockId(KvDbObjectId& out, KvDbDatabase* db = nullptr);
    // The 57 further operations of the roof module are declared here by that module.
};
