#pragma once
/// \file The reference planes service: implemented by ZevaPlanesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPlanes". Look it up with
/// zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"

class KvDbEntity;
class KvDbObject;

class ZEVA_BASEDB_API ZevaIfPlanes : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPlanes);

public:
    ZevaIfPlanes();
    ~ZevaIfPlanes() override;
    ZevaIfPlanes(const ZevaIfPlanes&) = delete;
    ZevaIfPlanes& operator=(const ZevaIfPlanes&) = delete;

    /// The bottom and top elevations of an entity connected to the planes (setting `connected`),
    /// else of the planes manager's default bottom and top planes; when the working drawing's
    /// planes manager cannot be opened every output keeps its value. The default does the latter.
    virtual void getConnectionElevations(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                         bool flag);
    /// Connects (type 1) or disconnects an entity; false when the planes manager cannot be
    /// opened, which is what the default answers.
    virtual bool connectEntity(KvDbEntity* entity, bool connect);
    /// Shows or hides every entity of a class; the default (no planes module) does nothing.
    virtual void setClassVisible(KvRxClass* cls, bool visible);
    /// A changed object of a class the planes module watches through the relation engine; the
    /// default does nothing.
    virtual void notifyObjectChanged(const KvDbObject* object);
    // The 4 further operations of the planes module are declared here by that module.
};
