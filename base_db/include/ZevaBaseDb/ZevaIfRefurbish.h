#pragma once
/// \file The refurbishment service: implemented by the refurbishment module (outside the system), attached to the
/// run-time class of its settings object "ZevaDbVarsRenovation". Look it up with
/// zevaQueryService<ZevaIfRefurbish>(L"ZevaDbVarsRenovation"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class ZEVA_BASEDB_API ZevaIfRefurbish : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfRefurbish);

public:
    ZevaIfRefurbish();
    ~ZevaIfRefurbish() override;
    ZevaIfRefurbish(const ZevaIfRefurbish&) = delete;
    ZevaIfRefurbish& operator=(const ZevaIfRefurbish&) = delete;

    // The 24 operations that precede these two are declared here with the refurbishment fake.
    /// Suppresses (true) or allows the refurbishment module's notifications, nested.
    virtual void pushSuppressNotification(bool suppress) = 0;
    virtual void popSuppressNotification() = 0;
};

/// The refurbishment service attached to "ZevaDbVarsRenovation"; null when the
/// refurbishment module is not loaded.
ZEVA_BASEDB_API ZevaIfRefurbish* queryIfRefurbish();
