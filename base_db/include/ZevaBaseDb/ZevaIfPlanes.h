#pragma once
/// \file The reference planes service: implemented by ZevaPlanesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPlanes". Look it up with
/// zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"

class KvDbEntity;
class KvDbObject;

class ZEVA_BASEDB_API ZevaIfPlanes : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPlanes);

public:
    ZevaIfPlanes();
    ~ZevaIfPlanes() override;
    ZevaIfPlanes(const ZevaIfPlanes&) = delete;
    ZevaIfPlanes& operator=(const ZevaIfPlanes&) = delete;

    /// The connection of an entity: connected, the elevations of its bottom and top planes,
    /// its offsets, the plane ids and the connection type; for no entity or one that is not
    /// connected the default planes with zero offsets and type 0 (all 0 for an entity connected
    /// through its anchor, when `flag` asks for that answer). The status of the planes manager's
    /// open, or 15 when its default planes name no plane; the outputs keep their values then.
    /// The default (no planes module) answers 15.
    virtual Korv::ErrorStatus getConnection(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                            double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                            Korv::UInt32& bottomPlaneId, int& type, bool flag);
    /// The bottom and top elevations of an entity connected to the planes (setting `connected`),
    /// else of the planes manager's default bottom and top planes; when the working drawing's
    /// planes manager cannot be opened every output keeps its value. The default does the latter.
    virtual void getConnectionElevations(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                         bool flag);
    /// Places a connected entity at the given planes (ids validated) plus offsets with the type;
    /// false without a connection or planes manager (the default answer).
    virtual bool setConnection(KvDbEntity* entity, double& bottom, double& top, double& bottomOffset, double& topOffset,
                               Korv::UInt32& topPlaneId, Korv::UInt32& bottomPlaneId, int type);
    /// Connects (type 1) or disconnects an entity; false when the planes manager cannot be
    /// opened, which is what the default answers.
    virtual bool connectEntity(KvDbEntity* entity, bool connect);
    /// Hands a changed object of a connectable class to the planes manager; the default does
    /// nothing.
    virtual void notifyObjectChanged(const KvDbObject* object);
    /// Shows or hides every entity of a class; the default (no planes module) does nothing.
    virtual void setClassVisible(KvRxClass* cls, bool visible);
};
