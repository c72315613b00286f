// Handing an object's place in the drawing to another object, and turning a
// simple 2D polyline into a lightweight one under the same identifier.
#include "KvDbImp.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"

Korv::ErrorStatus KvDbObject::handOverTo(KvDbObject* replacement) {
    if (!replacement || replacement == this || replacement->state()->stub) return Korv::eBadInput;
    if (!state()->stub) return Korv::eNotInDatabase;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    std::swap(*state(), *replacement->state());
    replacement->state()->stub->object = replacement;
    kvdbi::classMayBeGone(replacement->state()->stub); // this object's class may have no other
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::convertFrom(KvDbEntity*& source, bool transferId) {
    auto* old = KvDb2dPolyline::cast(source);
    if (!old || old->polyType() != KvDb::k2dSimplePoly) return Korv::eBadInput;
    if (!old->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (transferId && old->objectId().isNull()) return Korv::eNotInDatabase;
    reset(false, 0);
    {
        kvdbi::HostReadScope reads; // the vertices belong to the polyline open for write
        for (int i = 0; i < old->vertexCount(); ++i) {
            const auto* v = KvDb2dVertex::cast(old->vertexAt(i));
            if (!v) continue;
            const KvGePoint3d p = v->position();
            (void)addVertexAt(numVerts(), KvGePoint2d(p.x, p.y), v->bulge(), v->startWidth(), v->endWidth());
        }
    }
    setClosed(old->isClosed());
    setElevation(old->elevation());
    (void)setNormal(old->normal()); // a polyline's own normal is never refused
    (void)setThickness(old->thickness());
    (void)setLayer(old->layerId());
    (void)setColor(old->color());
    (void)setLinetype(old->linetypeId());
    (void)setLinetypeScale(old->linetypeScale());
    (void)setLineWeight(old->lineWeight());
    (void)setVisibility(old->visibility());
    if (!transferId) return Korv::eOk;
    (void)old->subErase(true); // its vertices go with it
    if (Korv::ErrorStatus es = old->handOverTo(this); es != Korv::eOk) return es;
    delete old;
    source = this;
    return Korv::eOk;
}
