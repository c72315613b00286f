#pragma once
/// \file The planes service other modules reach through the class "ZevaDbVarsPlanes": story
/// connection of their objects, the default planes' elevations and the visibility of a class.
/// Every call opens the working drawing's planes manager and closes it before it returns. It
/// never lets the manager's plane errors through: a manager whose default planes name no plane
/// answers as one that does not open.
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaPlanesDb/ZevaPlanesRx.h"

class ZEVA_PLANESDB_API ZevaIfPlanesImp : public ZevaIfPlanes {
public:
    ZevaIfPlanesImp();
    ~ZevaIfPlanesImp() override;

    Korv::ErrorStatus getConnection(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                    double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                    Korv::UInt32& bottomPlaneId, int& type, bool flag) override;
    void getConnectionElevations(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                 bool flag) override;
    bool setConnection(KvDbEntity* entity, double& bottom, double& top, double& bottomOffset, double& topOffset,
                       Korv::UInt32& topPlaneId, Korv::UInt32& bottomPlaneId, int type) override;
    bool connectEntity(KvDbEntity* entity, bool connect) override;
    void notifyObjectChanged(const KvDbObject* object) override;
    void setClassVisible(KvRxClass* cls, bool visible) override;
};
