/// \file Moving the dormers and roof windows of replaced roofs onto the roof or the roof slabs
/// that replace them.
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "anchors/ZevaDormerAnchorSupport.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelEcsData.h"
#include "qelprofile/QelGeProfile.h"

namespace {

// Keeps the first failure of a run of steps.
void keepFirst(Korv::ErrorStatus& kept, Korv::ErrorStatus es) {
    if (kept == Korv::eOk && es != Korv::eOk) kept = es;
}

// Whether the roof window still sits on the composite roof at its head or parapet height: the
// point of the roof's cut at that elevation nearest to it in plan is where it stands (within the
// composite-roof point tolerance, so that round-off erases nothing).
bool windowStillFits(const ZevaDbRoofWindow& window, const KvDbObjectId& roofId, const KvGePoint3d& at) {
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) return false;
    JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
    const double distance = window.fromParapet() ? window.parapetDist() : window.headDist();
    const double elevation = windows.getEaveElevation(roof, distance);
    KvGePoint3d point = at;
    const bool found = windows.getNearestRoofEdgePoint(roof, elevation, point) == Korv::eOk;
    roof->close();
    return found && point.isEqualTo(at, KvGeTol(1e-5, 1e-6));
}

} // namespace

Korv::ErrorStatus JnDbCompRoofManager::transferAnchoredObjects(const KvArray<KvDbObjectId>& oldIds,
                                                               const KvArray<KvDbObjectId>& newIds) {
    if (oldIds.isEmpty() || newIds.isEmpty()) return Korv::eBadInput;
    bool composite = false;
    {
        KvDbObject* first = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(first, newIds[0], KvDb::kForRead); es != Korv::eOk) return es;
        composite = QelDbMassElem::cast(first) != nullptr;
        const bool slab = QelDbRoofSlab::cast(first) != nullptr;
        first->close();
        if (!composite && !slab) return Korv::eBadInput;
    }
    if ((composite && newIds.length() != 1) || (!composite && oldIds.length() != 1)) return Korv::eBadInput;
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr) return Korv::eNothingThere;

    KvDbObjectIdArray anchored;
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < oldIds.length(); ++i) {
        KvDbObject* roof = nullptr;
        last = kvdbOpenObject(roof, oldIds[i], KvDb::kForRead);
        if (last != Korv::eOk) continue;
        KvDbObjectIdArray windows, dormers;
        last = service->getRoofWindowsOfRoof(roof, windows, false, false, false, false, QzArray<unsigned short>()) ==
                       Korv::eOk
                   ? Korv::eOk
                   : Korv::eBadInput;
        // False only for a null roof, which the open above rules out; the list is emptied first.
        (void)service->getDormersOfRoof(roof, dormers, false, false, false, false, QzArray<unsigned short>());
        roof->close();
        for (int k = 0; k < windows.length(); ++k) anchored.append(windows[k]);
        for (int k = 0; k < dormers.length(); ++k) anchored.append(dormers[k]);
    }
    if (anchored.isEmpty()) return last;

    std::vector<QelGeProfile> profiles;
    Korv::ErrorStatus result = Korv::eOk;
    if (!composite) {
        profiles.resize(static_cast<size_t>(newIds.length()));
        for (int j = 0; j < newIds.length(); ++j) {
            QelDbRoofSlab* slab = nullptr;
            const Korv::ErrorStatus es = kvdbOpenObject(slab, newIds[j], KvDb::kForRead);
            keepFirst(result, es);
            if (es != Korv::eOk) continue;
            KvGePlane plane;
            keepFirst(result, JnDbRoofWindowManager::instance().getRoofSlabFaceProfile(slab, profiles[j], plane));
            slab->close();
        }
    }
    for (int i = 0; i < anchored.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, anchored[i], KvDb::kForWrite) != Korv::eOk) continue;
        const KvGePoint3d at = object->location();
        int target = 0;
        for (size_t j = 0; j < profiles.size(); ++j) {
            const QelGeRing* ring = profiles[j].ringAt(0);
            if (ring != nullptr && ring->pointLocation(KvGePoint2d(at.x, at.y)) == QelGeRing::kInside) {
                target = static_cast<int>(j);
                break;
            }
        }
        (void)object->releaseAnchor(true);
        ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(object);
        ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
        Korv::ErrorStatus es = Korv::eOk;
        if (window != nullptr) es = JnDbRoofWindowManager::instance().createWindowToRoofAnchor(window, newIds[target]);
        else if (dormer != nullptr) es = JnDbDormerManager::instance().applyDormerToRoofAnchor(dormer, newIds[target]);
        // The object goes back to where it stood through its new anchor, which takes its offset
        // on the new roof from there; a new anchor alone would put it at the roof's own anchor
        // point (a slab's first corner).
        if (es == Korv::eOk) es = qel::setAnchoredLocation(object, at);
        if (es == Korv::eOk) (void)qel::updateAnchoredEcs(object);
        if (es == Korv::eOk && dormer != nullptr) {
            // Its walls, roof and opening are made anew on the new roof.
            JnDbDormerData data;
            const ZevaDbDormer* reading = dormer;
            es = JnDbDormerManager::instance().getEntityData(reading, data, nullptr);
            if (es == Korv::eOk) {
                data.markAllModified();
                es = JnDbDormerManager::instance().applyEntityData(dormer, data, false, false);
            }
        }
        // On the slab it stands where it stood in plan (its height is the slab's face there).
        const KvGePoint3d now = object->location();
        if (!composite && es == Korv::eOk && KvGePoint2d(now.x, now.y).distanceTo(KvGePoint2d(at.x, at.y)) > 1e-4)
            es = zr::eNoFaceAtPoint;
        if (composite) {
            // On the joined roof, what no longer fits goes.
            if (es != Korv::eOk || (window != nullptr && !windowStillFits(*window, newIds[0], at))) {
                keepFirst(result, es);
                zeva::eraseOpened(object);
            }
        } else {
            // On the slabs, an object that cannot be placed fails the conversion.
            keepFirst(result, es);
        }
        object->close();
    }
    return result;
}
