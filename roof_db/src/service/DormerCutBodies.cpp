/// \file The bodies dormers cut out of their master roofs: a prism over each dormer's plan
/// outline from the master roof's bottom up to the dormer's top, trimmed from above by the
/// dormer roof's underside and from below by the master roof's faces moved down by its
/// thickness. For one given roof the last result is kept in cache A.
#include "ZevaBaseDb/QzDbBodyUtils.h"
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
// The centroid of the first face of greatest area (a later face must be larger to win); the
// origin for an empty list or a null first face.
KvGePoint3d largestFaceCentroid(const QzArray<Volumod::Face*>& faces) {
    if (faces.GetSize() == 0 || faces[0] == nullptr) return KvGePoint3d::kOrigin;
    const Volumod::Face* best = faces[0];
    double bestArea = best->area();
    for (INT_PTR i = 1; i < faces.GetSize(); ++i)
        if (faces[i] != nullptr && faces[i]->area() > bestArea) {
            best = faces[i];
            bestArea = best->area();
        }
    double area = 0.0;
    Volumod::Point3d centroid;
    best->massProperties(area, centroid);
    return KvGePoint3d(centroid.x, centroid.y, centroid.z);
}

// The zero test of the roof module.
bool nearZero(double v) { return std::fabs(v - 1e-6) <= 1e-6; }

// The dormer roof's body in world coordinates; false when the roof does not open, is no
// dormer roof or its body is degenerate.
bool dormerRoofBody(ZevaIfDormex& service, const KvDbObjectId& roofId, Volumod::Body& body) {
    KvDbObjectPointer<QelDbMassElem> roof(roofId, KvDb::kForRead);
    if (roof.openStatus() != Korv::eOk || !service.isDormerRoof(roof.object())) return false;
    try {
        if (roof->bodyWorld(body) != Korv::eOk || nearZero(body.volume())) return false;
    } catch (const Volumod::ErrorCode&) {
        return false;
    }
    return true;
}

// Cuts the dormer roof's body at `level` (the part above stays) and finds its faces anew.
bool cutArchedRoof(ZevaIfDormex& service, const ZevaIfDormexImp& imp, Volumod::Body& roofBody, double level,
                   QzArray<Volumod::Face*>& top, QzArray<Volumod::Face*>& underside) {
    QzTolerance tolerance(nullptr, 0.00001, 0.000001, 0.00001);
    try {
        Volumod::Point3d corner = roofBody.interval(10 * Volumod::gEpsAbs).lower();
        corner.z = level;
        roofBody.section(Volumod::Plane(corner, Volumod::Vector3d(0, 0, -1)),
                         Volumod::keepInputBodiesWhenBooleanOperationsFail());
        return service.getBodyTopFaces(roofBody, top) && imp.getUndersideFaces(roofBody, top, underside);
    } catch (const Volumod::ErrorCode&) {
        return false;
    }
}
} // namespace zr

namespace zr {
// The roof's thickness by its exact class: a host roof's and a roof slab's own, a composite
// roof's measured at the centroid of the largest of its top faces (its own coordinates); false
// for another class.
bool roofThicknessByClass(ZevaIfDormex& service, const KvDbObject* roof, double& thickness) {
    if (roof == nullptr) return false;
    if (roof->isA() == QelDbRoof::desc()) {
        thickness = static_cast<const QelDbRoof*>(roof)->thickness();
        return true;
    }
    if (roof->isA() == QelDbRoofSlab::desc()) {
        const auto* slab = static_cast<const QelDbRoofSlab*>(roof);
        thickness = slab->overallThickness(slab->thickness());
        return true;
    }
    if (roof->isA() == QelDbMassElem::desc()) {
        Volumod::Body body;
        if (static_cast<const QelDbMassElem*>(roof)->bodyLocal(body) != Korv::eOk) return false;
        QzArray<Volumod::Face*> top;
        // No top face gives no point: the thickness is then asked without one.
        (void)service.getBodyTopFaces(body, top);
        const KvGePoint3d at = largestFaceCentroid(top);
        return service.getRoofThicknessAt(roof, thickness, top.GetSize() > 0 ? &at : nullptr);
    }
    return false;
}
} // namespace zr

bool ZevaIfDormexImp::hasHighArch(int shape, double frontElevation, double length) {
    return (shape == ZevaDbDormer::kRound || shape == ZevaDbDormer::kCompass) && frontElevation > length / 2;
}

bool ZevaIfDormexImp::dormerCutBody(const KvDbObjectId& dormerId, KvDbObject* givenRoof, BodyUse use,
                                    bool cutWithDormerRoof, bool honourInterruptEave, double& cutDistance,
                                    bool& cutDistanceKnown, Volumod::Body& body, bool& interruptsEave,
                                    bool& masterMissing) {
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId roofId = dormer->roofId();
    dormer->close();

    Volumod::Body roofBody;
    if (!zr::dormerRoofBody(*this, roofId, roofBody)) return false;
    QzArray<Volumod::Face*> top, underside;
    if (cutWithDormerRoof && (!getBodyTopFaces(roofBody, top) || !getUndersideFaces(roofBody, top, underside)))
        return false;

    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    JnDbDormerData data;
    Volumod::Body prism;
    bool archedHigh = false;
    double archLevel = 0.0;
    bool built = false;
    try {
        JnDbDormerWindowAssemblyManager::instance().setOwnerObject(dormer);
        const ZevaDbDormer* reading = dormer;
        const Korv::ErrorStatus es = JnDbDormerManager::instance().getEntityData(
            reading, data, use == BodyUse::forObject ? QelDbGeo::cast(givenRoof) : nullptr);
        JnDbDormerWindowAssemblyManager::instance().setOwnerObject(nullptr);
        KvGePoint3d topPoint, bottomPoint;
        if (es == Korv::eOk && JnDbDormerRoofManager::instance().getDormerTopBottomPoints(data, topPoint, bottomPoint,
                                                                                          nullptr) == Korv::eOk) {
            const double topZ = topPoint.z;
            const int shape = dormer->shapeType();
            const double length = dormer->length();
            if (hasHighArch(shape, data.roofData().frontElevation(), length)) {
                archedHigh = true;
                archLevel = topZ - data.roofData().thickness() - length / 2;
            }
            JnDbDormerWallManager& walls = JnDbDormerWallManager::instance();
            if (dormer->interruptEave() && (use != BodyUse::forObject || honourInterruptEave)) {
                built = walls.getRoofOpeningBodyAtEave(dormer, data.masterRoofBody(), topZ, prism, mWallsOnTopMode);
            } else {
                const double bottom = data.masterRoofBody().interval(10 * Volumod::gEpsAbs).lower().z;
                built = walls.getRoofOpeningBody(dormer, topZ - bottom, bottom, prism, mWallsOnTopMode);
            }
            interruptsEave = dormer->interruptEave();
        }
    } catch (const Volumod::ErrorCode&) {
        built = false;
    }
    dormer->close();
    if (!built) return false;

    if (!cutDistanceKnown) {
        if (use == BodyUse::forObject) {
            cutDistanceKnown = zr::roofThicknessByClass(*this, givenRoof, cutDistance);
        } else {
            KvDbObjectPointer<KvDbObject> master(data.masterRoofId(), KvDb::kForRead);
            if (master.openStatus() != Korv::eOk) {
                masterMissing = true;
                return false;
            }
            cutDistanceKnown = zr::roofThicknessByClass(*this, master.object(), cutDistance);
        }
        if (!cutDistanceKnown) cutDistance = 0.0;
    }

    try {
        // The opening is cut by the dormer roof's underside and the master roof's faces beside the
        // origin and moved back once: in site coordinates the sections in place cut nothing. The
        // dormer roof stands where the opening is cut; the prism's box does not tell that place,
        // as the prism reaches far behind the dormer (up its roof face, which on a face looking
        // north or east lies at the box's lower corner: the cuts would then run that far off the
        // origin again).
        const Volumod::Vector3d home = QzDbBodyUtils::homeShift(roofBody);
        Volumod::Body cut(prism);
        cut.translate(home);
        roofBody.translate(home);
        data.masterRoofBody().translate(home);
        if (cutWithDormerRoof && archedHigh &&
            !zr::cutArchedRoof(*this, *this, roofBody, archLevel + home.z, top, underside))
            return false;
        if (cutWithDormerRoof)
            for (INT_PTR i = 0; i < underside.GetSize() && !cut.isNull(); ++i)
                cut.section(-underside[i]->plane(), Volumod::keepInputBodiesWhenBooleanOperationsFail());
        if (cut.isNull()) return false;
        if (JnDbDormerRoofManager::instance().cutBodyWithFaces(cut, data.selectedFaces(), cutDistance, false) !=
            Korv::eOk)
            return false;
        body = cut.translate(-home);
    } catch (const Volumod::ErrorCode&) {
        return false;
    }
    return true;
}

bool ZevaIfDormexImp::collectCutBodies(const KvDbObject* roof, const KvDbObjectIdArray& dormerIds, BodyUse use,
                                       bool cutWithDormerRoof, bool honourInterruptEave, QzArray<Volumod::Body>& bodies,
                                       QzArray<bool>* interruptsEave, bool* aborted, double cutDepth) {
    double cutDistance = cutDepth >= 0.0 ? cutDepth : 0.0;
    bool cutDistanceKnown = cutDepth >= 0.0;
    const bool filling = use == BodyUse::forObject && !mWallsOnTopMode && !mCachingDisabled;
    for (int i = 0; i < dormerIds.length(); ++i) {
        if (mWallsOnTopMode) {
            // A dormer whose walls do not stand on the roof keeps its place with an empty body.
            ZevaDbDormer* dormer = nullptr;
            if (ZevaDbDormer::open(dormer, dormerIds[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool onTop = dormer->wallsOnTop();
            dormer->close();
            if (!onTop) {
                bodies.Add(Volumod::Body());
                if (interruptsEave != nullptr) interruptsEave->Add(false);
                continue;
            }
        }
        Volumod::Body body;
        bool flag = false, masterMissing = false;
        if (!dormerCutBody(dormerIds[i], const_cast<KvDbObject*>(roof), use, cutWithDormerRoof, honourInterruptEave,
                           cutDistance, cutDistanceKnown, body, flag, masterMissing)) {
            // A master roof named by a dormer that does not open ends the call here.
            if (masterMissing) {
                if (aborted != nullptr) *aborted = true;
                return false;
            }
            continue;
        }
        bodies.Add(body);
        if (interruptsEave != nullptr) interruptsEave->Add(flag);
        if (filling) {
            mCacheABodies.Add(body);
            mCacheAFlags.Add(flag);
        }
    }
    return bodies.GetSize() > 0;
}

bool ZevaIfDormexImp::getDormerBodiesForObject(const KvDbObject* roof, const KvDbObjectIdArray& dormerIds,
                                               QzArray<Volumod::Body>& bodies, QzArray<bool>& interruptsEave,
                                               bool cutWithDormerRoof, bool honourInterruptEave, bool bypassCache) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    bodies.RemoveAll();
    interruptsEave.RemoveAll();
    if (dormerIds.length() == 0 || roof == nullptr) return false;
    if (!bypassCache && !mWallsOnTopMode && mCacheAValid && !mCachingDisabled) {
        if (mCacheAKey.isValid() && mCacheAKey == roof->objectId() && mCacheACutWithDormerRoof == cutWithDormerRoof &&
            mCacheAHonourInterruptEave == honourInterruptEave) {
            bodies.Copy(mCacheABodies);
            interruptsEave.Copy(mCacheAFlags);
            return true;
        }
    }
    // A computation never keeps bodies of another key.
    emptyCacheA();
    mCacheAKey = roof->objectId();
    mCacheACutWithDormerRoof = cutWithDormerRoof;
    mCacheAHonourInterruptEave = honourInterruptEave;

    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvArray<KvDbObjectId> off, locked, frozen;
    if (!layers.getLayerStates(off, locked, frozen)) return false;
    (void)collectCutBodies(roof, dormerIds, BodyUse::forObject, cutWithDormerRoof, honourInterruptEave, bodies,
                           &interruptsEave, nullptr);
    (void)layers.restoreLayerStates(off, locked, frozen);
    if (bodies.GetSize() > 0) {
        if (!mWallsOnTopMode && !mCachingDisabled) mCacheAValid = true;
        return true;
    }
    emptyCacheA();
    return false;
}

bool ZevaIfDormexImp::getDormerCutBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                         QzArray<bool>& interruptsEave, bool cutWithDormerRoof) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    bodies.RemoveAll();
    interruptsEave.RemoveAll();
    if (dormerIds.length() == 0) return false;
    bool aborted = false;
    const bool any =
        collectCutBodies(nullptr, dormerIds, BodyUse::cut, cutWithDormerRoof, true, bodies, &interruptsEave, &aborted);
    return any && !aborted;
}

bool ZevaIfDormexImp::getDormerOpeningBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                             bool cutWithDormerRoof) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    bodies.RemoveAll();
    if (dormerIds.length() == 0) return false;
    bool aborted = false;
    const bool any =
        collectCutBodies(nullptr, dormerIds, BodyUse::opening, cutWithDormerRoof, true, bodies, nullptr, &aborted);
    return any && !aborted;
}
