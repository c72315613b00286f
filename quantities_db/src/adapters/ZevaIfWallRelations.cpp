/// \file The slabs and mass elements that meet a wall, as the take-off's labelling pass asks
/// for them: the candidates of lower display priority whose bodies overlap the wall's body,
/// and what the wall's attached-object items of kind 2 tie to it.
#include <memory>
#include <vector>

#include "WallAdapterSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"

namespace {

// The attached-object item kind that ties a wall to a slab or mass element.
constexpr int kSlabOrMassItem = 2;

struct Candidate {
    QzDbObjectId id;
    unsigned short priority = 0;
    Volumod::Body body; // drawing coordinates
    Volumod::Interval3d extents;
};

// The union of the present, non-empty bodies under the neighbour search's tolerance; a union
// that throws ends it with what was united so far.
Volumod::Body uniteBodies(const QzArray<Volumod::Body*>& bodies) {
    const QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-6, 1e-6, 1e-10);
    Volumod::Body result;
    try {
        wallsupport::uniteInto(result, bodies);
    } catch (...) {
        // What was united so far is the body (see above).
    }
    return result;
}

// A mass element the neighbour search never takes from a wall's items.
bool isBreakThroughOrVolumeRoom(const QelDbMassElem* element) {
    return zq::isBreakThrough(element) || zq::isVolumeRoom(element, true);
}

// The united component bodies of a candidate in drawing coordinates; empty when it gives none.
Volumod::Body candidateBody(QelDbGeo* object, bool isSlab, ZevaIfStructure* structure, ZevaIfFreeform* freeform,
                            const QzDbObjectId& id) {
    wallsupport::OwnedBodies parts;
    try {
        if (isSlab && structure != nullptr) {
            structure->setObject(object);
            (void)structure->components(parts.list, parts.numbers, false, false);
        } else if (!isSlab && freeform != nullptr) {
            freeform->setObject(object);
            (void)freeform->components(parts.list, parts.numbers, false, false);
        }
    } catch (...) {
        // An object without bodies has an empty body, which no relation meets.
    }
    Volumod::Body body = uniteBodies(parts.list);
    if (!body.isNull()) body.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(id)));
    return body;
}

} // namespace

Korv::ErrorStatus ZevaIfWall::getSlabsAndMassElemFor(const QzArray<QzDbObjectId>& walls,
                                                     std::map<QzDbObjectId, QzArray<QzDbObjectId>>& relations) {
    if (walls.GetSize() == 0) return Korv::eOk;
    // Looked up at every call: the priorities module may have been unloaded since the last.
    ZevaIfPriorities* priorities = queryIfPriorities();
    ZevaIfStructure* structure = ZevaIfStructure::instance();
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();

    QzArray<QzDbObjectId> slabIds, massIds;
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    cache.getObjectsOfType(QelDbSlab::desc(), true, false, false, true, false, slabIds);
    cache.getObjectsOfType(QelDbMassElem::desc(), true, false, false, true, false, massIds);
    if (slabIds.GetSize() == 0 && massIds.GetSize() == 0) return Korv::eOk;

    std::vector<unsigned short> wallPriority(static_cast<size_t>(walls.GetSize()), 0);
    unsigned short highestWall = 0;
    for (INT_PTR w = 0; w < walls.GetSize(); ++w) {
        if (priorities != nullptr) wallPriority[static_cast<size_t>(w)] = priorities->objPriority(walls[w].getId());
        highestWall = std::max(highestWall, wallPriority[static_cast<size_t>(w)]);
    }

    // The candidates that stay: open, not excluded, below some wall's priority, with a body.
    std::vector<Candidate> kept;
    const auto consider = [&](const QzDbObjectId& id, bool isSlab) {
        KvDbObjectPointer<QelDbGeo> object(id.getId(), KvDb::kForRead);
        if (object.openStatus() != Korv::eOk) return;
        if (!isSlab) {
            const QelDbMassElem* element = QelDbMassElem::cast(object.object());
            if (element == nullptr || isBreakThroughOrVolumeRoom(element) ||
                zq::isComplexRoof(element, false, false, true))
                return;
        }
        const unsigned short priority = priorities != nullptr ? priorities->objPriority(object.object()) : 0;
        if (priority >= highestWall) return;
        Candidate c;
        c.body = candidateBody(object.object(), isSlab, structure, freeform, id);
        if (c.body.isNull()) return;
        c.id = id;
        c.priority = priority;
        c.extents = c.body.interval();
        kept.push_back(std::move(c));
    };
    for (INT_PTR i = 0; i < slabIds.GetSize(); ++i) consider(slabIds[i], true);
    for (INT_PTR i = 0; i < massIds.GetSize(); ++i) consider(massIds[i], false);
    if (kept.empty()) return Korv::eOk;

    for (INT_PTR w = 0; w < walls.GetSize(); ++w) {
        const QzDbObjectId& wallId = walls[w];
        const unsigned short priority = wallPriority[static_cast<size_t>(w)];
        bool anyLower = false;
        for (const Candidate& c : kept) anyLower = anyLower || c.priority < priority;
        if (!anyLower) continue; // its body stays empty: no entry

        KvDbObjectPointer<QelDbWall> wall(wallId.getId(), KvDb::kForRead);
        if (wall.openStatus() != Korv::eOk) continue;
        setObject(wall.object());
        Volumod::Body wallBody;
        {
            wallsupport::OwnedBodies parts;
            try {
                (void)components(parts.list, parts.numbers, false, false);
            } catch (...) {
                // A wall without bodies has an empty body and is passed over below.
            }
            wallBody = uniteBodies(parts.list);
        }
        if (wallBody.isNull()) continue;
        wallBody.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(wallId)));
        const Volumod::Interval3d wallExtents = wallBody.interval();

        QzArray<QzDbObjectId> list;
        for (const Candidate& c : kept) {
            if (c.priority >= priority) continue;
            // Bodies whose extents do not meet cannot overlap; the modeler is not asked.
            if (!wallExtents.intersects(c.extents)) continue;
            try {
                const Volumod::Body a(wallBody), b(c.body);
                if (a.interfere(b) == 2) list.Add(c.id);
            } catch (...) {
                // An overlap the modeler cannot test is not listed.
            }
        }
        for (int k = 0; k < wall->numAttachedItems(); ++k) {
            QelWallAttachedItem item;
            if (wall->getAttachedItem(k, item) != Korv::eOk || item.kind != kSlabOrMassItem) continue;
            const QzDbObjectId attached(item.object, wallId.getXRefHandle(), wallId.getRefPath());
            bool candidate = false;
            for (const Candidate& c : kept) candidate = candidate || c.id == attached;
            if (candidate) continue; // the overlap test decided about it
            KvDbObjectPointer<QelDbGeo> object(item.object, KvDb::kForRead);
            if (object.openStatus() != Korv::eOk) continue;
            const QelDbMassElem* element = QelDbMassElem::cast(object.object());
            if (QelDbSlab::cast(object.object()) != nullptr ||
                (element != nullptr && !isBreakThroughOrVolumeRoom(element)))
                list.Add(attached);
        }
        relations.emplace(wallId, list);
    }
    return Korv::eOk;
}
