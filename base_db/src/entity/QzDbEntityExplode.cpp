// Entities broken into simple curves, the red cross-in-circle marker and the
// infill test of framework objects.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbGeo.h"
#include "volumod/Body.h"

namespace {

// The framework's anchor class for objects placed as infills (of layout cells).
const wchar_t* const kInfillAnchorClass = L"QelDbAnchorEntToLayoutCell";

bool hasExactClass(const KvDbEntity* e, KvRxClass* cls) { return e && cls && e->isA() == cls; }

void deleteUnlessResident(KvDbEntity* e) {
    if (e && e->objectId().isNull()) delete e;
}

// An arc as 20 chords at equal parameter steps from its start to its end.
void appendChords(const KvDbArc& arc, KvArray<void*>& out) {
    double t0 = arc.startAngle(), t1 = arc.endAngle();
    if (t1 < t0) t1 += 2.0 * M_PI;
    double s = arc.normal().z < 0 ? -1.0 : 1.0;
    KvGePoint3d c = arc.center();
    auto at = [&](double t) {
        return KvGePoint3d(c.x + s * arc.radius() * std::cos(t), c.y + arc.radius() * std::sin(t), c.z);
    };
    KvGePoint3d prev = at(t0);
    for (int k = 1; k <= 20; ++k) {
        KvGePoint3d next = at(t0 + k * (t1 - t0) / 20.0);
        KvDbLine* l = new (std::nothrow) KvDbLine(prev, next);
        if (l) {
            zeva::putOnLayer(l, arc.layerId(), false);
            (void)l->setColor(arc.color(), false); // values of a valid entity: accepted
            out.append(l);
        }
        prev = next;
    }
}

KvArray<void*> explodeBody(const KvDbBody* body, bool dropNamedBlocks) {
    KvArray<void*> result;
    std::unique_ptr<KvDb3dSolid> solid(new (std::nothrow) KvDb3dSolid());
    if (!solid) return result;
    (void)solid->setBody(body->body()); // values of a valid entity: accepted
    KvDbExtents ext;
    if (kvdbGetGeomExtents(solid.get(), ext) != Korv::eOk) return result;
    KvGePoint3d mid((ext.minPoint().x + ext.maxPoint().x) / 2, (ext.minPoint().y + ext.maxPoint().y) / 2,
                    (ext.minPoint().z + ext.maxPoint().z) / 2);
    KvDbRegion* region = nullptr;
    if (solid->getSection(KvGePlane(mid, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis), region) != Korv::eOk || !region)
        return result;
    result = QzDbGeometryUtils::explodeEnt(region, dropNamedBlocks);
    delete region;
    return result;
}

} // namespace

KvArray<void*> QzDbGeometryUtils::explodeEnt(KvDbEntity* entity, bool dropNamedBlocks) {
    KvArray<void*> L;
    if (!entity) return L;
    if (hasExactClass(entity, KvDbPolyline::desc()) && static_cast<KvDbPolyline*>(entity)->numVerts() == 0) return L;
    if (dropNamedBlocks && hasExactClass(entity, KvDbBlockReference::desc())) {
        KvDbBlockTableRecord* btr = nullptr;
        if (kvdbOpenObject(btr, static_cast<KvDbBlockReference*>(entity)->blockTableRecord(), KvDb::kForRead) ==
            Korv::eOk) {
            bool named = !btr->isAnonymous();
            btr->close();
            if (named) return L;
        }
    }
    if (hasExactClass(entity, KvDbFace::desc())) {
        KvGePoint3d A, B, C, D;
        auto* f = static_cast<KvDbFace*>(entity);
        (void)f->getVertexAt(0, A); // an index below the count: cannot fail
        (void)f->getVertexAt(1, B); // an index below the count: cannot fail
        (void)f->getVertexAt(2, C); // an index below the count: cannot fail
        (void)f->getVertexAt(3, D); // an index below the count: cannot fail
        auto add = [&](const KvGePoint3d& p, const KvGePoint3d& q) {
            if (KvDbLine* l = new (std::nothrow) KvDbLine(p, q)) L.append(l);
        };
        add(A, B);
        add(B, C);
        if (C.distanceTo(D) < 1e-6) {
            add(C, A);
        } else {
            add(C, D);
            add(D, A);
        }
        return L;
    }
    // Framework objects explode through their display (the host installs that
    // explode with its display system).
    Korv::ErrorStatus es = entity->explode(L);
    if (es == Korv::eNotApplicable) {
        if (hasExactClass(entity, KvDbBody::desc()))
            return explodeBody(static_cast<KvDbBody*>(entity), dropNamedBlocks);
        if (KvDbCurve::cast(entity)) L.append(entity);
        return L;
    }
    if (es != Korv::eOk) return L;
    for (int g = 0; g < L.length();) {
        KvDbEntity* e = static_cast<KvDbEntity*>(L[g]);
        if (hasExactClass(e, KvDbArc::desc())) {
            L.removeAt(g);
            appendChords(*static_cast<KvDbArc*>(e), L);
            deleteUnlessResident(e);
            continue;
        }
        if (hasExactClass(e, KvDbLine::desc()) || hasExactClass(e, KvDbCircle::desc()) ||
            hasExactClass(e, KvDbEllipse::desc())) {
            ++g;
            continue;
        }
        KvArray<void*> sub = explodeEnt(e, dropNamedBlocks);
        if (sub.length() == 1 && sub[0] == e) {
            ++g;
            continue;
        }
        L.removeAt(g);
        deleteUnlessResident(e);
        L.append(sub);
    }
    return L;
}

Korv::ErrorStatus QzDbGeometryUtils::createRedCrossCircle(const KvGePoint3d& p1, const KvGePoint3d& p2,
                                                          QzArray<KvDbEntity*>& entities) {
    double r = p1.distanceTo(p2) / 2.0;
    KvGePoint3d c((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
    KvGeVector3d v = p2 - p1;
    KvGeVector3d d(-v.y, v.x, 0.0); // a quarter turn about +Z
    if (d.length() > 0) d = d.normal();
    if (KvDbCircle* circle = new (std::nothrow) KvDbCircle(c, KvGeVector3d::kZAxis, r)) entities.Add(circle);
    if (KvDbLine* l = new (std::nothrow) KvDbLine(p1, p2)) entities.Add(l);
    if (KvDbLine* l = new (std::nothrow) KvDbLine(c + d * r, c - d * r)) entities.Add(l);
    Korv::ErrorStatus es = Korv::eOk;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    for (INT_PTR i = 0; i < entities.GetSize(); ++i) {
        KvDbEntity* e = entities[i];
        kv::setConstantColorIndex<1>(e);
        if (!db) {
            es = Korv::eNoDrawing;
            continue;
        }
        KvDbBlockTableRecord* ms = nullptr;
        es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
        if (es != Korv::eOk) continue;
        es = ms->appendKvDbEntity(e);
        ms->close();
    }
    return es;
}

bool QzDbGeometryUtils::isInfillEntity(const QelDbGeo* entity) {
    if (!entity || !entity->isReadEnabled()) return false;
    KvDbObjectId anchor = entity->anchorId();
    if (!QzDbUtils::checkId(anchor)) return false;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, anchor, KvDb::kForRead) != Korv::eOk) return false;
    KvRxClass* infill = kvrxFindKvRxClass(kInfillAnchorClass);
    bool result = infill && obj->isKindOf(infill);
    obj->close();
    return result;
}
