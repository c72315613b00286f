/// \file The lifted bodies under a roof's dormers: the space inside each dormer's walls above the
/// roof's underside and below the dormer roof's underside, which the priorities module adds to
/// the roof when it cuts other objects with it. The last result is kept in cache B.
#include <algorithm>
#include <memory>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Epsilon.h"

namespace zr {
bool roofThicknessByClass(ZevaIfDormex& service, const KvDbObject* roof, double& thickness);
bool dormerRoofBody(ZevaIfDormex& service, const KvDbObjectId& roofId, Volumod::Body& body);
bool cutArchedRoof(ZevaIfDormex& service, const ZevaIfDormexImp& imp, Volumod::Body& roofBody, double level,
                   QzArray<Volumod::Face*>& top, QzArray<Volumod::Face*>& underside);

bool computeDormerLiftedBody(const Volumod::Body& wallBody, const QzArray<Volumod::Face*>& roofUnderside,
                             const QzArray<Volumod::Face*>& dormerRoofUnderside, Volumod::Body& lifted) {
    lifted.init();
    const double wallTop = wallBody.interval(10 * Volumod::gEpsAbs).upper().z;
    for (const Volumod::Face* f = wallBody.faceList(); f != nullptr; f = f->next()) {
        const bool onUnderside = std::any_of(roofUnderside.GetData(), roofUnderside.GetData() + roofUnderside.GetSize(),
                                             [f](const Volumod::Face* u) { return u->plane().isEqual(f->plane()); });
        if (!onUnderside) continue;
        std::vector<Volumod::Point3d> ring;
        double low = 0.0;
        const Volumod::Edge* first = f->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            low = ring.empty() ? e->point().z : std::min(low, e->point().z);
            ring.push_back(e->point());
            e = e->next();
            if (e == first) break;
        }
        if (ring.size() < 3) continue;
        double signedArea = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Volumod::Point3d& a = ring[i];
            const Volumod::Point3d& b = ring[(i + 1) % ring.size()];
            signedArea += a.x * b.y - b.x * a.y;
        }
        if (signedArea < 0.0) std::reverse(ring.begin(), ring.end());
        // The prism reaches from below the face to above the wall body, wherever the roof lies:
        // a fixed height from z = 0 misses roofs high above the origin (millimetre drawings).
        const double margin = std::max(1.0, 0.01 * (wallTop - low));
        for (Volumod::Point3d& p : ring) p.z = low - margin;
        Volumod::Body prism = Volumod::Body::extrusion(ring.data(), nullptr, static_cast<int>(ring.size()),
                                                       Volumod::Vector3d(0, 0, wallTop - low + 2 * margin));
        if (prism.isNull()) continue;
        {
            QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
            for (INT_PTR i = 0; i < dormerRoofUnderside.GetSize() && !prism.isNull(); ++i)
                prism.section(-dormerRoofUnderside[i]->plane(), Volumod::keepInputBodiesWhenBooleanOperationsFail());
            if (!prism.isNull()) prism.section(f->plane(), Volumod::keepInputBodiesWhenBooleanOperationsFail());
        }
        if (prism.isNull()) continue;
        if (lifted.isNull()) lifted = prism;
        else lifted += prism;
    }
    return true;
}
} // namespace zr


bool ZevaIfDormexImp::getDormerLiftedBodies(const KvDbObject* roof, QzArray<Volumod::Body>& bodies) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    bodies.RemoveAll();
    if (roof == nullptr) return false;
    if (mCacheBValid && !mCachingDisabled) {
        if (mCacheBKey.isValid() && mCacheBKey == roof->objectId()) {
            bodies.Copy(mCacheBBodies);
            return true;
        }
        emptyCacheB();
    }
    mCacheBKey = roof->objectId();
    KvDbObjectIdArray dormers;
    if (!getDormersOfRoof(roof, dormers, false, false, false, false, QzArray<unsigned short>()) ||
        dormers.length() == 0)
        return false;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvArray<KvDbObjectId> off, locked, frozen;
    if (!layers.getLayerStates(off, locked, frozen)) {
        (void)layers.restoreLayerStates(off, locked, frozen);
        return false;
    }
    const QelDbGeo* geo = QelDbGeo::cast(roof);
    Volumod::Body* raw = nullptr;
    if (geo == nullptr || !JnDbDormerManager::instance().getBody(geo, raw) || raw == nullptr) {
        delete raw;
        (void)layers.restoreLayerStates(off, locked, frozen);
        return false;
    }
    const std::unique_ptr<Volumod::Body> roofBody(raw);
    QzArray<Volumod::Face*> roofTop, roofUnderside;
    // Without top faces there is no underside, and the loop below lifts no dormer.
    (void)getBodyTopFaces(*roofBody, roofTop);
    (void)getUndersideFaces(*roofBody, roofTop, roofUnderside);
    double thickness = 0.0;
    bool thicknessKnown = false;
    const bool filling = !mCachingDisabled;
    for (int i = 0; i < dormers.length() && roofUnderside.GetSize() > 0; ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId dormerRoofId = dormer->roofId();
        const bool interrupts = dormer->interruptEave();
        dormer->close();
        if (interrupts) continue;
        Volumod::Body dormerRoof;
        QzArray<Volumod::Face*> top, underside;
        if (!zr::dormerRoofBody(*this, dormerRoofId, dormerRoof) || !getBodyTopFaces(dormerRoof, top) ||
            !getUndersideFaces(dormerRoof, top, underside))
            continue;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        JnDbDormerData data;
        Volumod::Body wallBody;
        bool archedHigh = false, built = false;
        double archLevel = 0.0;
        try {
            JnDbDormerWindowAssemblyManager::instance().setOwnerObject(dormer);
            const ZevaDbDormer* reading = dormer;
            const Korv::ErrorStatus es =
                JnDbDormerManager::instance().getEntityData(reading, data, const_cast<QelDbGeo*>(geo));
            JnDbDormerWindowAssemblyManager::instance().setOwnerObject(nullptr);
            KvGePoint3d topPoint, bottomPoint;
            if (es == Korv::eOk && JnDbDormerRoofManager::instance().getDormerTopBottomPoints(
                                       data, topPoint, bottomPoint, nullptr) == Korv::eOk) {
                const int shape = dormer->shapeType();
                const double length = dormer->length();
                if (hasHighArch(shape, data.roofData().frontElevation(), length)) {
                    archedHigh = true;
                    archLevel = topPoint.z - data.roofData().thickness() - length / 2;
                }
                const double bottom = roofBody->interval(10 * Volumod::gEpsAbs).lower().z;
                built = JnDbDormerWallManager::instance().getRoofOpeningBody(dormer, topPoint.z - bottom, bottom,
                                                                             wallBody, false);
            }
        } catch (const Volumod::ErrorCode&) {
            built = false;
        }
        dormer->close();
        if (!built) continue;
        if (!thicknessKnown) thicknessKnown = zr::roofThicknessByClass(*this, roof, thickness);
        try {
            Volumod::Body cut(wallBody);
            if (archedHigh && !zr::cutArchedRoof(*this, *this, dormerRoof, archLevel, top, underside)) continue;
            for (INT_PTR k = 0; k < underside.GetSize() && !cut.isNull(); ++k)
                cut.section(-underside[k]->plane(), Volumod::keepInputBodiesWhenBooleanOperationsFail());
            if (cut.isNull()) continue;
            if (JnDbDormerRoofManager::instance().cutBodyWithFaces(cut, data.selectedFaces(), thickness, false) !=
                Korv::eOk)
                continue;
            Volumod::Body lifted;
            (void)zr::computeDormerLiftedBody(cut, roofUnderside, underside, lifted);
            bodies.Add(lifted);
            if (filling) mCacheBBodies.Add(lifted);
        } catch (const Volumod::ErrorCode&) {}
    }
    (void)layers.restoreLayerStates(off, locked, frozen);
    if (bodies.GetSize() > 0) {
        if (!mCachingDisabled) mCacheBValid = true;
        return true;
    }
    emptyCacheB();
    return false;
}
