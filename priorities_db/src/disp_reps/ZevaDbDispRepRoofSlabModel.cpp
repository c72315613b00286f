/// \file The roof slab in model views: its component bodies without what the dormers and roof
/// windows cut out, through the priority model stream.
#include <memory>

#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpRoofComponents.h"
#include "ZpStreamSupport.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDispComp.h"
#include "volumod/Epsilon.h"

namespace {

// The face marks of horizontal top (1) and bottom (2) faces; the modeler keeps the pointer, so
// the two lists live as long as the module.
resbuf* roofSlabFaceMark(int value) {
    static resbuf* top = kvutBuildList(70, 1, 0);
    static resbuf* bottom = kvutBuildList(70, 2, 0);
    return value == 1 ? top : bottom;
}

// Subtracts every cutter that touches the body, the modeler's epsilon fine meanwhile; a failing
// subtraction leaves the body as it was before that cutter.
void roofSlabSubtractCutters(Volumod::Body& body, const QzArray<Volumod::Body>& cutters) {
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const double saved = Volumod::gEpsAbs;
    Volumod::setEpsAbs(1e-9);
    for (INT_PTR i = 0; i < cutters.GetSize(); ++i) {
        const Volumod::Body kept = body.copy();
        try {
            if (body.interfere(cutters[i]) == 0) continue;
            Volumod::Body working = body.copy();
            working -= cutters[i];
            body = working;
        } catch (...) { body = kept; }
    }
    Volumod::setEpsAbs(saved);
}

} // namespace

void ZevaDbDispRepRoofSlabModel::draw(QelStreamKorv* /*stream*/, QelDispRepTData* data) const {
    const QelDbRoofSlab* slab = data != nullptr ? QelDbRoofSlab::cast(data->entity()) : nullptr;
    if (slab == nullptr || data->stream() == nullptr) return;
    QelStreamKorv* stream = wrapPriorityStream(data->stream(), true);
    data->setStream(stream);
    const KvGeMatrix3d toWorld = slab->getEcs();
    const QzArray<Volumod::Body> cutters = zp::roofCutBodies(slab, slab->thickness());
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const QelDbDispProps* props = data->dispProps();
    KvArray<Volumod::Body*> bodies;
    if (props != nullptr && slab->getComponentBodies(bodies, true, true, true, true) == Korv::eOk) {
        const std::vector<KvDbObjectId> materials = zp::roofSlabComponentMaterials(*slab);
        stream->pushTransform(toWorld);
        for (int i = 0; i < bodies.length(); ++i) {
            std::unique_ptr<Volumod::Body> body(bodies[i]);
            if (body == nullptr || body->isNull()) continue;
            body->transform(Volumod::Transf3d(toWorld));
            roofSlabSubtractCutters(*body, cutters);
            body->transform(Volumod::Transf3d(toWorld.inverse()));
            const QelDispComp* component = props->componentAt(std::min(i, 19));
            const KvDbObjectId material = size_t(i) < materials.size() ? materials[size_t(i)] : KvDbObjectId();
            if (component == nullptr || !component->isVisible() ||
                !beginComponent(stream, component, material, 3))
                continue;
            for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
                const double nz = f->plane().normal().z;
                if (nz >= 1.0 - Volumod::gEpsNor) f->setAttribute(roofSlabFaceMark(1));
                if (nz <= -1.0 + Volumod::gEpsNor) f->setAttribute(roofSlabFaceMark(2));
            }
            stream->stream(*body, nullptr);
            endComponent(stream, component, material, 3);
        }
        stream->popTransform();
    }
    data->setStream(unwrapPriorityStream(stream));
}
