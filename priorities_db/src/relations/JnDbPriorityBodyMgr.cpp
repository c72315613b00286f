/// \file The priority body manager: cutting bodies, the roofs' cutting body of a wall, stair
/// lifted bodies and their cache.
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"

#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "kvge/KvGeCircArc2d.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"

using Volumod::Body;

namespace {

// The translation of the external reference through which the object is seen; zero when it is
// the drawing's own. `found` tells whether the map lists it.
KvGeVector3d referenceShift(const KvDbObjectId& id, bool* found = nullptr) {
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    const auto entry = seen->find(id);
    const bool listed = entry != seen->end() && entry->second.GetSize() > 0 && entry->second.GetAt(0) != nullptr;
    if (found != nullptr) *found = listed;
    return listed ? entry->second.GetAt(0)->mat.translation() : KvGeVector3d(0, 0, 0);
}

void toObject(const QelDbGeo* object, Body& body) {
    if (!body.isNull()) body.transform(Volumod::Transf3d(object->getEcs().inverse()));
}

// The cutters of the object with their umbrella flags; none without a relation engine.
bool cuttersOf(const QelDbGeo* object, KvDbObjectIdArray& ids, std::vector<bool>& flags) {
    ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead);
    if (rel == nullptr) return false;
    rel->getEntitiesThatCutMe(object, ids, &flags);
    rel->close();
    return true;
}

bool cachedLiftedBody(const KvDbObjectId& id, Body& body) {
    ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead);
    if (rel == nullptr) return false;
    Body* cached = nullptr;
    const bool found = rel->getCachedLiftedBody(id, cached) && cached != nullptr;
    if (found) body = cached->copy();
    rel->close();
    return found;
}

// Whether the member's kind is named in the key text (so that it is left out).
bool memberKindNamed(const QelsDbMember* member, const CString& key) {
    const std::wstring text = static_cast<const wchar_t*>(key);
    switch (member->memberType()) {
    case 0: return text.find(L"Beam") != std::wstring::npos;
    case 1: return text.find(L"Column") != std::wstring::npos;
    case 2: return text.find(L"Brace") != std::wstring::npos;
    default: return false;
    }
}

bool overlaps(const Body& cutter, const Body& own) {
    try {
        Body a = cutter.copy(), b = own.copy();
        const Body common = a.boolOper(b, Volumod::kBoolOperIntersect);
        return !common.isNull() && std::fabs(common.volume()) > 1e-5;
    } catch (...) {
        // The overlap is tested once more below as a subtraction at a finer tolerance.
    }
    const double saved = Volumod::gEpsAbs;
    Volumod::gEpsAbs = 1e-10;
    bool result = true;
    try {
        Body rest = own.copy();
        rest -= cutter;
        result = !rest.isNull() && std::fabs(std::fabs(rest.volume()) - std::fabs(own.volume())) > 1e-5;
    } catch (...) {
        result = true;
    }
    Volumod::gEpsAbs = saved;
    return result;
}

} // namespace

JnDbPriorityBodyMgr& JnDbPriorityBodyMgr::instance() {
    static JnDbPriorityBodyMgr manager;
    return manager;
}

JnDbPriorityBodyMgr::JnDbPriorityBodyMgr() = default;
JnDbPriorityBodyMgr::~JnDbPriorityBodyMgr() = default;

void JnDbPriorityBodyMgr::setCuttingBodyCache(bool on, bool empty) {
    mCacheEnabled = on;
    if (empty) emptyCuttingBodyCache();
}

void JnDbPriorityBodyMgr::emptyCuttingBodyCache() { mCache.clear(); }

bool JnDbPriorityBodyMgr::fromCache(const QelDbGeo* object, const CString& key, Body& result, bool keepWorld) const {
    if (!mCacheEnabled || object == nullptr) return false;
    const auto it = mCache.find(JnCacheData(object->objectId(), key));
    if (it == mCache.end()) return false;
    result = it->second ? it->second->copy() : Body();
    if (!keepWorld) toObject(object, result);
    return true;
}

void JnDbPriorityBodyMgr::toCache(const QelDbGeo* object, const CString& key, const Body& result) {
    if (!mCacheEnabled || object == nullptr) return;
    (void)mCache.emplace(JnCacheData(object->objectId(), key), std::make_unique<Body>(result.copy()));
}

void JnDbPriorityBodyMgr::getCuttingBody(const QelDbGeo* object, const QzArray<Body*>& ownBodies, Body& result,
                                         const QzArray<KvRxClass*>& excludedClasses, bool keepWorld,
                                         const CString& keyText) {
    CString key = keyText;
    for (INT_PTR i = 0; i < excludedClasses.GetSize(); ++i)
        if (excludedClasses[i] != nullptr) key += excludedClasses[i]->name();
    if (fromCache(object, key, result, keepWorld)) return;
    const QzTolerance tolerance(zp::workingDrawing(), 1e-8, 1e-8, 1e-8);
    result.init(true);
    if (object == nullptr) return;
    KvDbObjectIdArray cutters;
    std::vector<bool> umbrellas;
    (void)cuttersOf(object, cutters, umbrellas);
    const KvGeVector3d ownShift = cutters.isEmpty() ? KvGeVector3d(0, 0, 0) : referenceShift(object->objectId());
    // The cutters that count, united half by half once all are known; only where one of those
    // unions fails are they united one after the other, a cutter whose union fails left out.
    std::vector<Body> counted;
    for (int i = 0; i < cutters.length(); ++i) {
        QelDbGeo* cutter = nullptr;
        if (kvdbOpenObject(cutter, cutters[i], KvDb::kForRead) != Korv::eOk) continue;
        bool excluded = false;
        for (INT_PTR k = 0; k < excludedClasses.GetSize() && !excluded; ++k)
            excluded = excludedClasses[k] == cutter->isA();
        if (excluded) {
            const QelsDbMember* member =
                cutter->isA() == QelsDbMember::desc() ? static_cast<QelsDbMember*>(cutter) : nullptr;
            if (keyText.IsEmpty() || member == nullptr || memberKindNamed(member, keyText)) {
                cutter->close();
                continue;
            }
        }
        const bool foreign = cutter->database() != zp::workingDrawing();
        bool listed = false;
        const KvGeVector3d shift = referenceShift(cutters[i], &listed);
        Body body;
        if (i < static_cast<int>(umbrellas.size()) && umbrellas[static_cast<size_t>(i)]) {
            (void)cachedLiftedBody(cutters[i], body);
        } else if (cutter->isA() == QelDbStair::desc()) {
            getStairLiftedBody(static_cast<QelDbStair*>(cutter), body);
        } else if (!QzDbBodyUtils::getBody(cutter, body, false)) {
            body.init(true);
        }
        cutter->close();
        const KvGeVector3d move = shift - ownShift;
        if (!body.isNull() && !move.isZeroLength()) body.translate(Volumod::Vector3d(move));
        bool counts = ownBodies.GetSize() == 0;
        for (INT_PTR k = 0; k < ownBodies.GetSize() && !counts; ++k)
            if (ownBodies[k] != nullptr && !ownBodies[k]->isNull()) counts = overlaps(body, *ownBodies[k]);
        if (!counts || body.isNull() || (foreign && !listed)) continue;
        counted.push_back(std::move(body));
    }
    if (!counted.empty() && !QzDbBodyUtils::uniteHalves(counted, result)) {
        result.init(true);
        for (Body& body : counted) {
            try {
                result += body;
            } catch (...) {
                // This cutter is left out.
            }
        }
    }
    toCache(object, key, result);
    if (!keepWorld) toObject(object, result);
}

void JnDbPriorityBodyMgr::getRoofsCuttingBody(const QelDbWall* wall, Body& result, bool keepWorld) {
    const CString key(L"umbrella");
    if (fromCache(wall, key, result, keepWorld)) return;
    const QzTolerance tolerance;
    result.init(true);
    if (wall == nullptr) return;
    KvDbObjectIdArray cutters;
    std::vector<bool> umbrellas;
    if (!cuttersOf(wall, cutters, umbrellas)) return;
    const KvGeVector3d ownShift = cutters.isEmpty() ? KvGeVector3d(0, 0, 0) : referenceShift(wall->objectId());
    for (int i = 0; i < cutters.length(); ++i) {
        if (i >= static_cast<int>(umbrellas.size()) || !umbrellas[static_cast<size_t>(i)]) continue;
        Body body;
        if (!cachedLiftedBody(cutters[i], body) || body.isNull()) continue;
        bool listed = false;
        const KvGeVector3d move = referenceShift(cutters[i], &listed) - ownShift;
        if (listed && !move.isZeroLength()) body.translate(Volumod::Vector3d(move));
        try {
            result += body;
        } catch (...) {
            // This cutter is left out.
        }
    }
    toCache(wall, key, result);
    if (!keepWorld) toObject(wall, result);
}

void JnDbPriorityBodyMgr::getStairLiftedBody(const QelDbStair* stair, Body& result) {
    result.init(true);
    if (stair == nullptr) return;
    // The outline in the stair's own coordinates, where it is extruded along the stair's normal.
    QelGeProfile outline;
    if (stair->planOutline(outline) != Korv::eOk) return;
    outline.transformBy(stair->placementMatrix());
    outline.cleanUp();
    KvGePoint3d lower, upper;
    ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead);
    const bool cached = rel != nullptr && rel->getCachedExtents(stair->objectId(), lower, upper);
    if (rel != nullptr) rel->close();
    if (!cached || upper.z <= lower.z) return; // a stair without cached extents gets no body
    const KvGeVector3d along = stair->normal() * (upper.z - lower.z);
    if (qelprofile::profileBody(outline, along, -1.0, 128, false, result) != Korv::eOk) {
        // The modeler refused the outline's arcs: the same outline with each arc as chords.
        facetArcs(outline);
        result.init(true);
        (void)qelprofile::profileBody(outline, along, -1.0, 128, false, result);
    }
    if (result.isNull()) return;
    result.transform(Volumod::Transf3d(stair->getEcs()));
    // The modeler widens the box it gives with a tolerance by that tolerance on every side.
    const double tolerance = 10 * Volumod::gEpsAbs;
    const double bottom = result.interval(tolerance).low().z + tolerance;
    if (bottom != lower.z) result.translate(Volumod::Vector3d(0, 0, lower.z - bottom));
}

void JnDbPriorityBodyMgr::facetArcs(QelGeProfile& profile) {
    constexpr int kSamples = 30;
    for (int r = profile.numRings() - 1; r >= 0; --r) {
        QelGeRing* ring = profile.ringAt(r);
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const QelGeSegment2d* segment = ring->segmentAt(i);
            const KvGeCircArc2d* arc = segment->arc();
            if (arc == nullptr || !(arc->radius() > 0) || std::fabs(1.0 / arc->radius()) < 1e-5) continue;
            KvArray<KvGePoint2d> points;
            arc->getSamplePoints(kSamples, points);
            if (points.length() < 2) continue;
            // The chords run the way the segment does, whichever way its curve is parametrised.
            const KvGePoint2d start = segment->startPoint();
            if (points[0].distanceTo(start) > points[points.length() - 1].distanceTo(start)) points.reverse();
            (void)ring->removeSegmentAt(i);
            for (int k = points.length() - 2; k >= 0; --k)
                (void)ring->insertSegmentAt(i, new QelGeSegment2d(points[k], points[k + 1]));
        }
    }
}
