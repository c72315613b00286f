/// \file The extent stream: the extents of building objects from their solid bodies.
#include <memory>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "kvbase/KvArray.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelRoofFaces.h"

ZP_DEFINE_STREAM(ZevaDbStreamExtent, L"QelStreamExtent")

ZevaDbStreamExtent::ZevaDbStreamExtent(KvDbDatabase* db) { setDatabase(db); }

ZevaDbStreamExtent::~ZevaDbStreamExtent() = default;

namespace {
// The bodies of one object in its own coordinates; the first may stay empty.
using ExtentBodies = std::vector<Volumod::Body>;

// The parts of a list whose code is not `leftOut`: those that show as part of the solid.
void extentAddParts(const QelBodyPartList& parts, int leftOut, ExtentBodies& bodies) {
    for (const QelBodyModifier& part : parts)
        if (part.opCode != leftOut) bodies.push_back(part.body.copy());
}

template <class SLAB>
void extentSlabBodies(const SLAB* slab, ExtentBodies& bodies) {
    // A slab without a shrink-wrap body leaves the first body empty: its parts still count.
    (void)slab->getShrinkWrapBody(bodies.front(), false, false, false, false, false);
    extentAddParts(slab->bodyParts(0), QelBodyModifier::kSubtract, bodies);
    extentAddParts(slab->bodyParts(1), QelBodyModifier::kSubtract, bodies);
}

// Collects by the exact class: a class derived from one of these has its own drawing.
void extentCollectBodies(const KvDbEntity* entity, ExtentBodies& bodies) {
    const KvRxClass* cls = entity->isA();
    if (cls == QelDbWall::desc()) {
        const auto* wall = static_cast<const QelDbWall*>(entity);
        // The wall's solid is its components united; a union makes no point outside its
        // operands and keeps their outermost ones, so the components give the same extents
        // without the booleans (which every drawing that opens would pay for every wall).
        KvArray<void*> components;
        if (wall->getComponentBodies(components, true, false, false, false, false, false, false) == Korv::eOk)
            for (int i = 0; i < components.length(); ++i) {
                std::unique_ptr<Volumod::Body> body(static_cast<Volumod::Body*>(components[i]));
                if (body != nullptr) bodies.push_back(std::move(*body));
            }
        extentAddParts(wall->bodyParts(0), QelBodyModifier::kSubtract, bodies);
        extentAddParts(wall->bodyParts(1), QelBodyModifier::kReplace, bodies);
    } else if (cls == QelDbMassElem::desc()) {
        (void)static_cast<const QelDbMassElem*>(entity)->bodyLocal(bodies.front());
    } else if (cls == QelsDbMember::desc()) {
        const auto* member = static_cast<const QelsDbMember*>(entity);
        Volumod::Body body;
        if (member->bodyLocal(body) == Korv::eOk) bodies.front() = std::move(body);
        extentAddParts(member->bodyParts(0), QelBodyModifier::kSubtract, bodies);
        extentAddParts(member->bodyParts(1), QelBodyModifier::kReplace, bodies);
    } else if (cls == QelDbSlab::desc()) {
        extentSlabBodies(static_cast<const QelDbSlab*>(entity), bodies);
    } else if (cls == QelDbRoofSlab::desc()) {
        extentSlabBodies(static_cast<const QelDbRoofSlab*>(entity), bodies);
    } else if (cls == QelDbRoof::desc()) {
        for (const QelRoofFaceGeometry& face : static_cast<const QelDbRoof*>(entity)->roofFaces()) {
            Volumod::Body body;
            (void)face.buildBody(body);
            bodies.push_back(std::move(body));
        }
    } else if (cls == QelDbStair::desc()) {
        const auto* stair = static_cast<const QelDbStair*>(entity);
        for (int list = 0; list < 6; ++list) extentAddParts(stair->bodyParts(list), -1, bodies);
        extentAddParts(stair->bodyParts(6), QelBodyModifier::kSubtract, bodies);
        extentAddParts(stair->bodyParts(7), QelBodyModifier::kReplace, bodies);
    }
}
} // namespace

void ZevaDbStreamExtent::stream(const KvDbEntity* entity, bool pushEntProps) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr) return;
    ExtentBodies bodies(1);
    try {
        extentCollectBodies(entity, bodies);
    } catch (...) {
        // What was collected before the failure counts.
    }
    if (!bodies.front().isNull() || bodies.size() > 1) {
        const Volumod::Transf3d toWorld(geo->getEcs());
        for (Volumod::Body& body : bodies) {
            body.transform(toWorld);
            for (Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
                const Volumod::Point3d p = v->point();
                mExtents.addPoint(KvGePoint3d(p.x, p.y, p.z));
            }
        }
        return;
    }
    QelStreamExtent::stream(entity, pushEntProps);
    mExtents = isEmpty() ? KvDbExtents() : KvDbExtents(minPoint(), maxPoint());
}
