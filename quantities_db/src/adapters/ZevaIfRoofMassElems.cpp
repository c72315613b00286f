// The mass elements that belong to roofs and roof slabs: for many roofs at once (lower
// display priority and overlapping bodies, and a roof slab's modifiers), and for one roof
// or roof slab as the room calculation asks (touching counts too).
#include <memory>
#include <optional>
#include <vector>

#include "WallAdapterSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "core/ZevaQntObjectKinds.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {
// The interference item kind by which a roof slab names a mass element that modifies it.
constexpr int kModifierItem = 1;

// The present, non-empty bodies united; a union that throws ends it with what was united.
Volumod::Body unite(const QzArray<Volumod::Body*>& bodies) {
    Volumod::Body result;
    try {
        wallsupport::uniteInto(result, bodies);
    } catch (...) {
        // What was united so far is the body (see above).
    }
    return result;
}

// The united component bodies of a mass element in drawing coordinates (moved through
// its references); empty when it gives none.
Volumod::Body massBody(QelDbMassElem* element, const QzDbObjectId& id, bool scoped) {
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    wallsupport::OwnedBodies parts;
    try {
        freeform->setObject(element);
        (void)freeform->components(parts.list, parts.numbers, false, false);
    } catch (...) {
        // An element without bodies has an empty body (see above).
    }
    std::optional<QzTolerance> tolerance;
    if (scoped) tolerance.emplace(kvdbHostApplicationServices()->workingDatabase(), 1e-6, 1e-6, 1e-10);
    Volumod::Body body = unite(parts.list);
    if (!body.isNull()) body.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(id)));
    return body;
}

// Whether the roof service calls the mass element the roof of a dormer.
bool isDormerRoof(const QelDbMassElem* element) {
    ZevaIfDormex* dormex = queryIfDormex();
    KvDbObjectId dormer;
    return dormex != nullptr && dormex->getDormerOfRoof(element, dormer);
}

unsigned short priorityOf(ZevaIfPriorities* priorities, const KvDbObject* object) {
    return priorities != nullptr ? priorities->objPriority(object) : 0;
}

// The mass element ids of kind-1 items of a roof slab, seen as the slab is seen.
QzArray<QzDbObjectId> modifierIds(const QelDbRoofSlab* slab, const QzDbObjectId& slabId) {
    QzArray<QzDbObjectId> ids;
    for (int i = 0; i < slab->numInterferenceItems(); ++i) {
        const QelInterferenceItem* item = slab->interferenceItem(i);
        if (item == nullptr || item->kind != kModifierItem || item->object.isNull()) continue;
        ids.Add(QzDbObjectId(item->object, slabId.getXRefHandle(), slabId.getRefPath()));
    }
    return ids;
}

bool contains(const QzArray<QzDbObjectId>& ids, const QzDbObjectId& id) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (!(ids[i] < id) && !(id < ids[i])) return true;
    return false;
}
} // namespace

Korv::ErrorStatus ZevaIfRoof::getMassElemFor(const QzArray<QzDbObjectId>& roofs,
                                             std::map<QzDbObjectId, QzArray<QzDbObjectId>>& result) {
    if (roofs.GetSize() == 0) return Korv::eOk;
    ZevaIfPriorities* priorities = queryIfPriorities();
    std::vector<unsigned short> roofPriority;
    unsigned short highest = 0;
    for (INT_PTR r = 0; r < roofs.GetSize(); ++r) {
        roofPriority.push_back(priorities != nullptr ? priorities->objPriority(roofs[r].getId()) : 0);
        highest = std::max(highest, roofPriority.back());
    }

    struct Kept {
        QzDbObjectId id;
        unsigned short priority = 0;
        Volumod::Body body;
    };
    std::vector<Kept> kept;
    QzArray<QzDbObjectId> massIds;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassElem::desc(), true, false, false, true, false, massIds);
    for (INT_PTR i = 0; i < massIds.GetSize(); ++i) {
        KvDbObjectPointer<QelDbMassElem> element(massIds[i].getId(), KvDb::kForRead);
        if (element.openStatus() != Korv::eOk) continue;
        if (zq::isBreakThrough(element) || zq::isVolumeRoom(element, true) || isDormerRoof(element)) continue;
        const unsigned short priority = priorityOf(priorities, element);
        if (priority >= highest) continue; // no roof may cut it
        Kept k;
        k.body = massBody(element, massIds[i], true);
        if (k.body.isNull()) continue;
        k.id = massIds[i];
        k.priority = priority;
        kept.push_back(std::move(k));
    }
    if (kept.empty()) return Korv::eOk;

    for (INT_PTR r = 0; r < roofs.GetSize(); ++r) {
        const QzDbObjectId& roofId = roofs[r];
        const unsigned short priority = roofPriority[static_cast<size_t>(r)];
        bool anyLower = false;
        for (const Kept& k : kept) anyLower = anyLower || k.priority < priority;
        if (!anyLower) continue;
        KvDbObjectPointer<QelDbGeo> object(roofId.getId(), KvDb::kForRead);
        if (object.openStatus() != Korv::eOk) continue;
        auto* roof = QelDbRoof::cast(object.object());
        auto* slab = QelDbRoofSlab::cast(object.object());
        Volumod::Body body;
        if (roof != nullptr) {
            setObject(roof);
            wallsupport::OwnedBodies parts;
            try {
                (void)components(parts.list, parts.numbers, false, false);
            } catch (...) {
                // A roof without bodies has an empty body, which nothing meets.
            }
            const QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-6, 1e-6, 1e-10);
            body = unite(parts.list);
        } else if (slab != nullptr) {
            if (getIfShrinkWrapBody(slab, true, true, false, true, true, body) == Korv::eOk && !body.isNull())
                body.transform(Volumod::Transf3d(slab->getEcs()));
        }
        if (body.isNull()) continue;
        body.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(roofId)));

        QzArray<QzDbObjectId> list;
        for (const Kept& k : kept) {
            if (slab != nullptr && k.priority >= priority) continue;
            try {
                const Volumod::Body a(body), b(k.body);
                if (a.interfere(b) == 2) list.Add(k.id);
            } catch (...) {
                // An overlap the modeler cannot test is not listed.
            }
        }
        if (slab != nullptr) {
            const QzArray<QzDbObjectId> modifiers = modifierIds(slab, roofId);
            QzArray<QzDbObjectId> keptIds;
            for (const Kept& k : kept) keptIds.Add(k.id);
            for (INT_PTR m = 0; m < modifiers.GetSize(); ++m) {
                if (contains(keptIds, modifiers[m])) continue;
                KvDbObjectPointer<KvDbObject> other(modifiers[m].getId(), KvDb::kForRead);
                if (other.openStatus() != Korv::eOk) continue;
                auto* element = QelDbMassElem::cast(other.object());
                if (element == nullptr || other->isA() != QelDbMassElem::desc()) continue;
                if (zq::isBreakThrough(element) || zq::isVolumeRoom(element, true)) continue;
                list.Add(modifiers[m]);
            }
        }
        result.emplace(roofId, list);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getMassElemFor(const KvDbObject* object, QzArray<QzDbObjectId>& massElements,
                                             KvGeMatrix3d transformation, bool slabMode, bool noRefurbishFilter,
                                             QzArray<unsigned short> refurbishStates) {
    if (object == nullptr) return Korv::eNothingThere;
    const auto* roof = QelDbRoof::cast(object);
    const auto* slab = QelDbRoofSlab::cast(object);
    if ((roof == nullptr && !slabMode) || (roof == nullptr && slab == nullptr)) return Korv::eNothingThere;
    if (ZevaIfFreeform::instance() == nullptr) return Korv::eDataMissing;

    QzArray<QzDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassElem::desc(), true, false, false, true, false, ids);
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish()) {
        for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
            KvDbObjectPointer<KvDbObject> o(ids[i].getId(), KvDb::kForRead);
            if (o.openStatus() == Korv::eOk && refurbish->excludesObject(o.object())) ids.RemoveAt(i);
        }
        JnDbQntCalculationManager& manager = JnDbQntCalculationManager::instance();
        if (!slabMode) {
            (void)manager.filterIdsByRefurbishSettings(0, ids); // a failed filter keeps every id
        } else if (!noRefurbishFilter) {
            if (auto* imp = dynamic_cast<JnDbQntCalculationManagerImp*>(&manager))
                (void)imp->filterIdsAndTypesByRefurbishState(refurbishStates, ids); // a failed filter keeps every id
        }
    }

    Volumod::Body body;
    try {
        if (roof != nullptr) {
            wallsupport::OwnedBodies parts;
            (void)components(parts.list, parts.numbers, false, false);
            body = unite(parts.list);
        } else if (getIfShrinkWrapBody(const_cast<QelDbRoofSlab*>(slab), true, true, false, true, true, body) ==
                       Korv::eOk &&
                   !body.isNull()) {
            body.transform(Volumod::Transf3d(slab->getEcs()));
        }
        if (!body.isNull()) body.transform(Volumod::Transf3d(transformation));
    } catch (...) {
        return Korv::eModelerFailed;
    }
    massElements.RemoveAll();
    ZevaIfPriorities* priorities = queryIfPriorities();
    const unsigned short priority = priorityOf(priorities, object);
    QzArray<QzDbObjectId> modifiers;
    if (slab != nullptr && slabMode) {
        QzDbObjectId self(slab->objectId(), KvDbHandle(), QzArray<KvDbHandle>());
        modifiers = modifierIds(slab, self);
    }
    if (body.isNull()) return Korv::eOk;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        KvDbObjectPointer<QelDbMassElem> element(ids[i].getId(), KvDb::kForRead);
        if (element.openStatus() != Korv::eOk) continue;
        if (isDormerRoof(element)) continue;
        // A gross volume is an evaluation of the building, not a part of it: it cuts no roof
        // surface of a room either.
        if (zq::isVolumeRoom(element, true)) continue;
        if (slab != nullptr && slabMode && !contains(modifiers, ids[i]) && priorityOf(priorities, element) >= priority)
            continue;
        const Volumod::Body mass = massBody(element, ids[i], false);
        if (mass.isNull()) continue;
        try {
            const Volumod::Body a(body), b(mass);
            const int contact = a.interfere(b);
            if (contact == 1 || contact == 2) massElements.Add(ids[i]);
        } catch (...) {
            // A contact the modeler cannot test is not listed.
        }
    }
    return Korv::eOk;
}
