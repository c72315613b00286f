// The roof adapter's bodies (roof faces, roof-slab components, cached and retried), the cut
// by dormers and roof windows, and its single measures: volumes, outline, style texts,
// material, notes and thickness.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <cmath>
#include <string>

#include "core/ZevaQntDrawing.h"
#include "AdapterHostQuery.h"
#include "QzAdapterMeasure.h"
#include "RoofSupport.h"
#include "SlabMeasures.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

using qzadapters::cacheText;

namespace qzroof {

Volumod::Body unite(const QzArray<Volumod::Body*>& bodies) {
    Volumod::Body all;
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        if (!qzadapters::present(bodies[k])) continue;
        if (all.isNull()) {
            all = *bodies[k];
            continue;
        }
        try {
            all = all.boolOper(*bodies[k], Volumod::kBoolOperUnite);
        } catch (...) {
            // a union that fails leaves this body out
        }
    }
    return all;
}

} // namespace qzroof

namespace {

// The display-priority cut of roof-slab bodies, mass elements left out.
void cutAsDisplayed(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbMassElem::desc());
    QzDbBodyUtils::updateDisplayedGeometry(object, bodies, numbers, classes, nullptr, CString());
}

} // namespace

void ZevaIfRoof::getComponentsModel(const QelDbRoof* roof, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers,
                                    bool updateDisplay, bool toWorld) {
    if (roof == nullptr) return;
    const JnCacheData key(roof->objectId(),
                          cacheText(L"getComponentsModel", {{updateDisplay, L"_r"}, {toWorld, L"_w"}}));
    if (mBodyCache.lookup(key, bodies, numbers)) return;
    const KvGeMatrix3d ecs = roof->getEcs();
    QzArray<Volumod::Body*> made;
    KvArray<int> madeNumbers;
    const int count = roof->numRoofFaces();
    for (int i = 0; i < count; ++i) {
        QelRoofFaceGeometry face;
        if (roof->getRoofFace(i, face) != Korv::eOk) continue;
        auto* body = new Volumod::Body();
        if (face.buildBody(*body, KvGeContext::gTol.equalPoint()) == 1 && !body->isNull()) {
            if (toWorld) body->transform(Volumod::Transf3d(ecs));
            made.Add(body);
            madeNumbers.append(i);
        } else {
            delete body;
        }
    }
    if (updateDisplay) QzDbBodyUtils::updateDisplayedGeometry(roof, made, madeNumbers, nullptr);
    mBodyCache.store(key, made, madeNumbers);
    bodies.Append(made);
    numbers.append(madeNumbers);
}

bool ZevaIfRoof::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool updateDisplay, bool s) {
    const QelDbRoof* roof = QelDbRoof::cast(mObject);
    if (roof == nullptr) return false;
    const JnCacheData key(roof->objectId(), cacheText(L"components", {{updateDisplay, L"_r"}, {s, L"_s"}}));
    if (mBodyCache.lookup(key, bodies, numbers)) return true;
    QzTolerance tolerance(zq::drawingOf(roof), 1e-5, 1e-6, 1e-5);
    QzArray<Volumod::Body*> made;
    KvArray<int> madeNumbers;
    getComponentsModel(roof, made, madeNumbers, updateDisplay, true);
    mBodyCache.store(key, made, madeNumbers);
    bodies.Append(made);
    numbers.append(madeNumbers);
    return true;
}

bool ZevaIfRoof::componentsWithoutHoles(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool r, bool s) {
    QelDbRoofSlab* slab = QelDbRoofSlab::cast(mObject);
    if (slab == nullptr) return false;
    const JnCacheData key(slab->objectId(), cacheText(L"componentsWithoutHoles", {{r, L"_r"}, {s, L"_s"}}));
    if (mBodyCache.lookup(key, bodies, numbers)) return true;
    QzTolerance tolerance(zq::drawingOf(slab), 1e-5, 1e-6, 1e-5);
    KvArray<Volumod::Body*> list;
    (void)getIfComponentBodies(slab, true, true, true, !r, list); // a failed query leaves the list empty
    const Volumod::Transf3d ecs(slab->getEcs());
    QzArray<Volumod::Body*> made;
    KvArray<int> madeNumbers;
    for (int k = 0; k < list.length(); ++k) {
        Volumod::Body* body = list[k];
        if (qzadapters::present(body)) body->transform(ecs);
        made.Add(body);
        madeNumbers.append(k);
    }
    if (!s) cutAsDisplayed(slab, made, madeNumbers);
    mBodyCache.store(key, made, madeNumbers);
    bodies.Append(made);
    numbers.append(madeNumbers);
    return true;
}

Korv::ErrorStatus ZevaIfRoof::getIfComponentBodies(QelDbRoofSlab* slab, bool i, bool fs, bool bm, bool h,
                                                   KvArray<Volumod::Body*>& bodies) {
    return qzadapters::slabComponentBodies(mBodyCache, slab, i, fs, bm, h, bodies);
}

Korv::ErrorStatus ZevaIfRoof::getIfShrinkWrapBody(QelDbRoofSlab* slab, bool i, bool fs, bool sf, bool bm, bool h,
                                                  Volumod::Body& body) {
    return qzadapters::slabShrinkWrapBody(mBodyCache, slab, i, fs, sf, bm, h, body);
}

namespace {
// The volume measured beside the origin, where the sum over the faces loses no digits.
double volumeAtHome(const Volumod::Body& body) {
    Volumod::Body home(body);
    home.translate(QzDbBodyUtils::homeShift(body));
    return home.volume();
}
} // namespace

// A dormer's cut ends on the roof's underside and a roof window's on its top: the modeler puts
// such a flush face just past the roof's, so that no sheet of rounding thickness stays over the
// hole to count as a face of the roof.
void ZevaIfRoof::subtractInterferingBodies(Volumod::Body& target, const KvArray<Volumod::Body*>& tools, double eps) {
    EpsAbsScope fine(eps);
    Volumod::BoolOptions flush;
    flush.snapNearlyCoincidentFaces = true;
    if (target.isNull()) return;
    // The cuts are made beside the origin: far from it the modeler refused the subtraction at
    // the tolerance above, and the roof kept its volume over the hole.
    const Volumod::Vector3d home = QzDbBodyUtils::homeShift(target);
    target.translate(home);
    for (int k = 0; k < tools.length(); ++k) {
        if (!qzadapters::present(tools[k])) continue;
        const Volumod::Body kept(target);
        try {
            Volumod::Body tool(*tools[k]);
            tool.translate(home);
            if (target.interfere(tool) != 2) continue; // touching or apart: nothing to take off
            target = target.boolOper(tool, Volumod::kBoolOperSubtract, flush,
                                     Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            target = kept;
        }
    }
    target.translate(-home);
}

void ZevaIfRoof::collectCutBodies(const KvDbObject* object, bool a, bool b, bool c,
                                  QzArray<unsigned short> refurbishStates, bool d, double thickness,
                                  KvArray<Volumod::Body*>& cutBodies) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr || object == nullptr) return;
    KvDbObjectIdArray ids;
    QzArray<Volumod::Body> bodies;
    if (service->getDormersOfRoof(object, ids, false, a, b, c, refurbishStates) && ids.length() > 0) {
        QzArray<bool> flags;
        (void)service->getDormerBodiesForObject(object, ids, bodies, flags, true, true, d); // none: nothing to cut
        qzadapters::appendCopies(bodies, cutBodies);
    }
    ids.removeAll();
    if (service->getRoofWindowsOfRoof(object, ids, false, a, b, c, refurbishStates) == Korv::eOk && ids.length() > 0) {
        (void)service->getRoofWindowCutBodies(ids, thickness, bodies); // none: nothing to cut
        qzadapters::appendCopies(bodies, cutBodies);
    }
}

Korv::ErrorStatus ZevaIfRoof::getVolume(KvDbObject* object, double& volume) {
    volume = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbRoofSlab::cast(object) == nullptr) return Korv::eWrongClass;
    qzroof::CurrentObject current(mObject, object);
    QzTolerance tolerance(zq::drawingOf(object), 1e-5, 1e-6, 1e-5);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    (void)componentsWithoutHoles(bodies, numbers, true, false);
    const std::vector<qzslab::ArcCircle> arcs = qzslab::ownOutlineArcs(object);
    const KvGeMatrix3d ecs = QelDbRoofSlab::cast(object)->getEcs();
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k)
        if (qzadapters::present(bodies[k]))
            volume +=
                arcs.empty() ? volumeAtHome(*bodies[k]) : qzslab::volumeOnArcs(qzslab::ownBody(*bodies[k], ecs), arcs);
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getVolume(KvDbObject* object, double* const perFace, int capacity, bool noRefurbishFilter,
                                        QzArray<unsigned short> refurbishStates) {
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    qzroof::CurrentObject current(mObject, object);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!components(bodies, numbers, false, false)) return Korv::eBadInput;
    cutAsDisplayed(roof, bodies, numbers);
    KvArray<Volumod::Body*> cuts;
    collectCutBodies(roof, false, true, noRefurbishFilter, refurbishStates, true, roof->thickness(), cuts);
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        if (bodies[k] == nullptr || perFace == nullptr || k >= capacity) continue;
        subtractInterferingBodies(*bodies[k], cuts);
        perFace[k] = volumeAtHome(*bodies[k]);
    }
    QzDbBodyUtils::killBodyArray(bodies);
    qzadapters::freeBodies(cuts);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getProfile(const KvDbObject* object, QelGeProfile*& profile, bool /*flag*/) {
    if (profile == nullptr) return Korv::eNothingThere;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    QelRoofOutline outline;
    if (roof->getOutline(outline) != Korv::eOk) return Korv::eDataMissing;
    *profile = outline.profile();
    if (QelGeRing* ring = profile->ringAt(0)) {
        // Drop a segment that runs over one already kept, walking from the last to the first.
        KvArray<KvGePoint2d> starts;
        KvArray<KvGePoint2d> ends;
        for (int k = ring->numSegments() - 1; k >= 0; --k) {
            const QelGeSegment2d* seg = ring->segmentAt(k);
            const KvGePoint2d s = seg->startPoint();
            const KvGePoint2d e = seg->endPoint();
            int found = -1;
            for (int j = 0; j < starts.length() && found < 0; ++j)
                if (starts[j].isEqualTo(s)) found = j;
            if (found >= 0 && ends[found].isEqualTo(e)) {
                (void)ring->removeSegmentAt(k);
            } else {
                starts.append(s);
                ends.append(e);
            }
        }
    }
    profile->cleanUp();
    profile->transformBy(roof->getEcs());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getStyle(KvDbObject* object, CString& name) {
    name.Empty();
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    QelRmCString entry;
    if (qzadapters::styleNameOf(zq::drawingOf(slab), QelDbRoofSlabStyle::desc(), slab->styleId(), entry) != Korv::eOk)
        return Korv::eDataMissing;
    name = entry;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getStyleDescription(KvDbObject* object, CString& text) {
    text.Empty();
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr || slab->styleId().isNull()) return Korv::eNothingThere;
    QelDbRoofSlabStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, slab->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    text = style->description().c_str();
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getMaterial(KvDbObject* object, QelRmCString& text, bool detailed) {
    text.Empty();
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbRoofSlab* slab = QelDbRoofSlab::cast(object)) {
        QelDbRoofSlabStyle* style = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(style, slab->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
        CString materials;
        const Korv::ErrorStatus es = QzDbMaterialManager::instance().getMaterialText(slab, style, materials, detailed);
        style->close();
        text = materials;
        return es;
    }
    QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eWrongClass;
    QelRmCStringArray names;
    QelRmCStringArray materials;
    if (Korv::ErrorStatus es = QzDbMaterialManager::instance().getMaterial(roof, names, materials); es != Korv::eOk)
        return es;
    if (names.GetSize() == materials.GetSize() && names.GetSize() > 0)
        text = detailed ? CString(names[0] + L": " + materials[0]) : CString(materials[0]);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getNotes(KvDbObject* object, QelRmCString& text) {
    text.Empty();
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object, notes);
    text = notes.c_str();
    return es;
}

Korv::ErrorStatus ZevaIfRoof::getThickness(KvDbObject* object, double& thickness) {
    thickness = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    thickness = slab->overallThickness(slab->thickness());
    return Korv::eOk;
}
