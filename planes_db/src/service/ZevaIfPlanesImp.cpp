/// \file The planes service: each call on the working drawing's planes manager.
#include "ZevaPlanesDb/ZevaIfPlanesImp.h"

#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

using Manager = ZevaDbPlanesManager;

KvDbDatabase* planesDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// Runs `f` on the working drawing's manager opened in `mode` and closes it: the open status,
// or 15 when the default planes name no plane (a manager without planes, or with stale
// defaults) or the manager refuses an id; `f` does not run then, or its changes stand as made.
template <class F>
Korv::ErrorStatus withManager(KvDb::OpenMode mode, F f) {
    Manager* manager = nullptr;
    if (Korv::ErrorStatus es = Manager::open(manager, mode, planesDrawing()); es != Korv::eOk) return es;
    Korv::ErrorStatus es = Korv::eNothingThere;
    if (manager->hasPlane(manager->bottom()) && manager->hasPlane(manager->top())) {
        try {
            f(*manager);
            es = Korv::eOk;
        } catch (const char*) {
            es = Korv::eNothingThere;
        }
    }
    manager->close();
    return es;
}

} // namespace

ZevaIfPlanesImp::ZevaIfPlanesImp() = default;
ZevaIfPlanesImp::~ZevaIfPlanesImp() = default;

Korv::ErrorStatus ZevaIfPlanesImp::getConnection(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                                 double& bottomOffset, double& topOffset, Korv::UInt32& topPlaneId,
                                                 Korv::UInt32& bottomPlaneId, int& type, bool flag) {
    return withManager(KvDb::kForRead, [&](Manager& m) {
        Manager::ConnexInfo info;
        if (entity != nullptr && m.getConnexInfo(entity, info, flag)) {
            connected = true;
        } else {
            connected = false;
            info = Manager::ConnexInfo();
            info.bottomPlaneId = static_cast<Korv::UInt32>(m.bottom());
            info.topPlaneId = static_cast<Korv::UInt32>(m.top());
            info.bottomElevation = m.plane(m.bottom()).elevation;
            info.topElevation = m.plane(m.top()).elevation;
        }
        // Connected through its anchor the record stays cleared: every output 0.
        bottom = info.bottomElevation;
        top = info.topElevation;
        bottomOffset = info.bottomOffset;
        topOffset = info.topOffset;
        topPlaneId = info.topPlaneId;
        bottomPlaneId = info.bottomPlaneId;
        type = info.type;
    });
}

void ZevaIfPlanesImp::getConnectionElevations(const KvDbEntity* entity, bool& connected, double& bottom, double& top,
                                              bool flag) {
    bool c = false;
    double b = 0, t = 0, bo = 0, to = 0;
    Korv::UInt32 topId = 0, bottomId = 0;
    int type = 0;
    if (getConnection(entity, c, b, t, bo, to, topId, bottomId, type, flag) != Korv::eOk) return;
    connected = c;
    bottom = b;
    top = t;
}

bool ZevaIfPlanesImp::setConnection(KvDbEntity* entity, double& bottom, double& top, double& bottomOffset,
                                    double& topOffset, Korv::UInt32& topPlaneId, Korv::UInt32& bottomPlaneId,
                                    int type) {
    bool placed = false;
    (void)withManager(KvDb::kForWrite, [&](Manager& m) {
        Manager::ConnexInfo info;
        info.type = static_cast<Manager::ConnexType>(type);
        info.bottomElevation = bottom;
        info.topElevation = top;
        info.bottomOffset = bottomOffset;
        info.topOffset = topOffset;
        info.topPlaneId = topPlaneId;
        info.bottomPlaneId = bottomPlaneId;
        placed = m.setConnexInfo(entity, info);
    });
    return placed;
}

bool ZevaIfPlanesImp::connectEntity(KvDbEntity* entity, bool connect) {
    bool done = false;
    (void)withManager(KvDb::kForWrite, [&](Manager& m) {
        if (connect) {
            done = m.connect(entity, Manager::kConnexBottom);
            return;
        }
        bool viaAnchor = false;
        done = m.isConnected(entity, viaAnchor) ? m.disconnect(entity) : true;
    });
    return done;
}

void ZevaIfPlanesImp::notifyObjectChanged(const KvDbObject* object) {
    if (object == nullptr) return;
    Manager* manager = nullptr;
    if (Manager::open(manager, KvDb::kForRead, planesDrawing()) != Korv::eOk) return;
    manager->message(object);
    manager->close();
}

void ZevaIfPlanesImp::setClassVisible(KvRxClass* cls, bool visible) {
    if (cls == nullptr) return;
    Manager* manager = nullptr;
    if (Manager::open(manager, KvDb::kForWrite, planesDrawing()) != Korv::eOk) return;
    manager->setVisible(cls, visible);
    manager->close();
}
