#pragma once
/// \file The roof service: implemented by ZevaRoofDb, attached to the
/// run-time class of its settings object "ZevaDbVarsRoof". Look it up with
/// zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class QelDbWindow;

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
    /// A new host window, in no drawing, with the defaults of the roof window's drawing and the style, width,
    /// height, rise and size setting of the host window the roof window wraps; owned by the caller. Null when
    /// the object is no roof window or has none (the default).
    virtual QelDbWindow* getHostWindow(const KvDbObject* roofWindow);
    /// The roof window's (window) style into `styleId`; the default leaves the null id.
    virtual void getRoofWindowStyleId(KvDbObjectId& styleId, const KvDbObject* roofWindow);
    // The 57 further operations of the roof module are declared here by that module.
};
