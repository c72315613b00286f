/// \file The roof slab in model views: its component bodies without what the dormers and roof
/// windows cut out, through the priority model stream.
#include <memory>

#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpRoofComponents.h"
#include "ZpStreamSupport.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDbDispProps.h"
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
        } catch (...) {
            body = kept;
        }
    }
    Volumod::setEpsAbs(saved);
}

} // namespace

namespace {

// Opens the component when it is visible, draws the body when the open answers true, closes it.
void roofSlabModelBody(const QelDbDispRep& rep, QelStreamKorv* stream, const QelDispComp* component,
                       const KvDbObjectId& material, const Volumod::Body& body) {
    if (component == nullptr || !component->isVisible() || body.isNull()) return;
    if (rep.beginComponent(stream, component, material, 3)) stream->stream(body, nullptr);
    rep.endComponent(stream, component, material, 3);
}

KvDbObjectId roofSlabMaterialAt(const std::vector<KvDbObjectId>& ids, size_t i) {
    return i < ids.size() ? ids[i] : KvDbObjectId();
}

} // namespace

void ZevaDbDispRepRoofSlabModel::draw(QelStreamKorv* /*stream*/, QelDispRepTData* data) const {
    const QelDbRoofSlab* slab = data != nullptr ? QelDbRoofSlab::cast(data->entity()) : nullptr;
    if (slab == nullptr || data->stream() == nullptr) return;
    QelStreamKorv* stream = wrapPriorityStream(data->stream(), true);
    data->setStream(stream);
    const KvGeMatrix3d toWorld = slab->getEcs();
    QzArray<Volumod::Body> cutters = zp::roofCutBodies(slab, slab->thickness());
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    // Properties of another class draw nothing; the stream is still handed back.
    if (const auto* props = QelDbDispPropsRoofSlabModel::cast(data->dispProps())) {
        std::vector<std::wstring> names;
        std::vector<QelDispComp*> comps;
        props->getDisplayComponents(names, comps);
        // named after the object the properties are taken from (their style, as a rule)
        std::wstring source;
        (void)data->propsSourceName(source);
        stream->streamContextText(source.c_str());
        stream->pushTransform(toWorld);
        if (names.size() > 2) stream->streamObjectLabel(names[2].c_str(), 0);
        KvArray<Volumod::Body*> bodies;
        if (slab->getComponentBodies(bodies, true, true, true, true) == Korv::eOk) {
            const std::vector<KvDbObjectId> materials = qelarch::roofSlabComponentMaterialIds(*slab);
            for (int i = 0; i < bodies.length(); ++i) {
                std::unique_ptr<Volumod::Body> body(bodies[i]);
                if (body == nullptr || body->isNull()) continue;
                body->transform(Volumod::Transf3d(toWorld));
                roofSlabSubtractCutters(*body, cutters);
                body->transform(Volumod::Transf3d(toWorld.inverse()));
                const QelDispComp* component = props->slabComponent(std::min(i, 19));
                const KvDbObjectId material = roofSlabMaterialAt(materials, size_t(i));
                if (component == nullptr || !component->isVisible()) continue;
                for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
                    const double nz = f->plane().normal().z;
                    if (nz >= 1.0 - Volumod::gEpsNor) f->setAttribute(roofSlabFaceMark(1));
                    if (nz <= -1.0 + Volumod::gEpsNor) f->setAttribute(roofSlabFaceMark(2));
                }
                roofSlabModelBody(*this, stream, component, material, *body);
            }
        }
        cutters.RemoveAll();
        // The auxiliary bodies: a body without a component of its own takes the list's first
        // (the second list falls back to the first list's first).
        for (int list = 0; list < 2; ++list) {
            KvArray<Volumod::Body*> extra;
            if (slab->getAuxiliaryBodies(list, extra) != Korv::eOk) continue;
            const std::vector<KvDbObjectId> materials = auxiliaryBodyMaterialIds(slab, list == 0);
            for (int j = 0; j < extra.length(); ++j) {
                std::unique_ptr<Volumod::Body> body(extra[j]);
                if (body == nullptr || body->isNull()) continue;
                const QelDispComp* component =
                    list == 0 ? props->firstAuxiliaryComponent(j) : props->secondAuxiliaryComponent(j);
                if (component == nullptr) component = props->firstAuxiliaryComponent(0);
                roofSlabModelBody(*this, stream, component, roofSlabMaterialAt(materials, size_t(j)), *body);
            }
        }
        stream->popTransform();
        if (names.size() > 5) stream->streamObjectLabel(names[5].c_str(), 0);
        stream->pushTransform(toWorld);
        const QelDispComp* second = props->secondBaseFeatureComponent();
        if (second != nullptr && second->isVisible()) {
            if (beginComponent(stream, second, KvDbObjectId(), 0)) (void)drawSecondFeature(data, true);
            endComponent(stream, second, KvDbObjectId(), 0);
        }
        if (names.size() > 1) stream->streamObjectLabel(names[1].c_str(), 0);
        const QelDispComp* first = props->firstBaseFeatureComponent();
        if (first != nullptr && first->isVisible()) {
            if (beginComponent(stream, first, KvDbObjectId(), 0)) (void)drawFirstFeature(data, true);
            endComponent(stream, first, KvDbObjectId(), 0);
        }
        stream->popTransform();
    }
    data->setStream(unwrapPriorityStream(stream));
}
