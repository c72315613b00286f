/// \file The planes manager's connections: which entity counts as connected, and how the
/// connection holds its heights to the planes.
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelbase/QelDbAnchor.h"

namespace {

// The object an opening-to-wall anchor or an anchor to a reference ties the entity to; null
// for any other anchor or none.
KvDbObjectId anchoredTo(const KvDbEntity* entity) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr || geo->anchorId().isNull()) return {};
    QelDbAnchor* anchor = nullptr;
    if (geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr) return {};
    KvDbObjectId target;
    if (const auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) target = toWall->referencedElementId();
    else if (const auto* toRef = QelDbAnchorToRef::cast(anchor)) target = toRef->referenceId();
    geo->closeAnchor(anchor);
    return target;
}

} // namespace

bool ZevaDbPlanesManager::isConnected(const KvDbEntity* entity, bool& viaAnchor) const {
    assertReadEnabled();
    viaAnchor = false;
    if (entity == nullptr || entity->database() == nullptr) return false;
    if (const KvDbObjectId target = anchoredTo(entity); !target.isNull()) {
        EntityViz kind = kWall;
        if (getVizFlagFor(target, kind)) {
            bool ignored = false;
            viaAnchor = true;
            return isConnected(target, ignored);
        }
    }
    return mConnections.count(entity->objectId()) != 0;
}

bool ZevaDbPlanesManager::isConnected(const KvDbObjectId& id, bool& viaAnchor) const {
    viaAnchor = false;
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool connected = isConnected(entity, viaAnchor);
    entity->close();
    return connected;
}
