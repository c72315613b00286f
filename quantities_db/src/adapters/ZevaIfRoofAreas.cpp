// The roof adapter's surface areas: a roof face by face against its two section planes, a
// roof slab as the union of its components against its normal, with the mid-thickness
// section and the side area less what lies against other roof slabs of its block.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <cmath>
#include <memory>

#include "QzAdapterMeasure.h"
#include "core/ZevaQntDrawing.h"
#include "RoofSupport.h"
#include "SlabMeasures.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace qzroof {

bool onSectionPlane(const Volumod::Face& face, const Volumod::Plane& section) {
    return onSectionPlane(face, section, KvGeContext::gTol.equalVector());
}

bool onSectionPlane(const Volumod::Face& face, const Volumod::Plane& section, double normalTol) {
    const Volumod::Vector3d& v = face.plane().normal();
    if (!v.isParallelTo(section.normal(), normalTol)) return false;
    // The face's corners against the section, not the two plane constants: a face's normal is
    // summed from its corners and is off by about 1e-12 far from the origin, which at a site
    // coordinate of a million metres moves its constant by several micrometres.
    const Volumod::Edge* first = face.edgeLoop();
    if (first == nullptr) return false;
    for (const Volumod::Edge* e = first;;) {
        if (section.absDist(e->point()) >= 1e-6) return false;
        e = e->next();
        if (e == nullptr || e == first) return true;
    }
}

} // namespace qzroof

using qzroof::onSectionPlane;

namespace {

bool codirectional(const Volumod::Vector3d& a, const Volumod::Vector3d& b) {
    return KvGeVector3d(a).isCodirectionalTo(KvGeVector3d(b));
}

// A plane's own 2D coordinates: origin and two unit axes square to the normal.
struct PlaneFrame {
    Volumod::Point3d origin;
    Volumod::Vector3d u, v;
    PlaneFrame(const Volumod::Point3d& o, const Volumod::Vector3d& normal) : origin(o) {
        const Volumod::Vector3d n = normal.normal();
        const Volumod::Vector3d seed = std::fabs(n.z) < 0.9 ? Volumod::Vector3d(0, 0, 1) : Volumod::Vector3d(1, 0, 0);
        u = Volumod::Vector3d(seed.y * n.z - seed.z * n.y, seed.z * n.x - seed.x * n.z, seed.x * n.y - seed.y * n.x)
                .normal();
        v = Volumod::Vector3d(n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x);
    }
    // The face's edge loop in these coordinates as one counter-clockwise ring (null when
    // it has no area).
    QelGeRing* ring(const Volumod::Face& face) const {
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* first = face.edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            const Volumod::Vector3d d = e->point() - origin;
            points.append(KvGePoint2d(d.dot(u), d.dot(v)));
            e = e->next();
            if (e == first) break;
        }
        if (points.length() < 3) return nullptr;
        auto* r = new QelGeRing(points);
        r->setOrientation(true);
        return r;
    }
};

// Whether a face of another slab lies in this side face's plane, facing it. Measured at one of
// its points rather than by the planes' constants: far from the origin the constants differ by
// the normals' last bits times the distance (metres at 1,000 km), though the faces lie on
// each other.
bool facesTouch(const Volumod::Plane& side, const Volumod::Face& other) {
    if (other.edgeLoop() == nullptr) return false;
    if (!other.plane().normal().isEqual(-side.normal(), Volumod::gEpsNor)) return false;
    const Volumod::Edge* first = other.edgeLoop();
    for (const Volumod::Edge* e = first; e != nullptr;) {
        if (side.absDist(e->point()) > Volumod::gEpsAbs) return false;
        e = e->next();
        if (e == first) break;
    }
    return true;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getArea(KvDbObject* object, double& interior, double& exterior, double& middle,
                                      double& side, bool noRefurbishFilter, QzArray<unsigned short> refurbishStates,
                                      bool gross) {
    interior = exterior = side = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (const QelDbRoof* roof = QelDbRoof::cast(object))
        return roofArea(roof, interior, exterior, noRefurbishFilter, refurbishStates);
    if (QelDbRoofSlab* slab = QelDbRoofSlab::cast(object))
        return roofSlabArea(slab, interior, exterior, middle, side, noRefurbishFilter, refurbishStates, gross);
    return Korv::eWrongClass;
}

Korv::ErrorStatus ZevaIfRoof::roofArea(const QelDbRoof* roof, double& interior, double& exterior,
                                       bool noRefurbishFilter, const QzArray<unsigned short>& refurbishStates) {
    QzTolerance tolerance(zq::drawingOf(roof), 1e-5, 1e-6, 1e-5);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    getComponentsModel(roof, bodies, numbers, false, false);
    if (ZevaIfDormex* service = queryIfDormex())
        service->subtractOpeningBodies(roof, roof->thickness(), bodies, noRefurbishFilter, refurbishStates);
    for (INT_PTR k = 0; k < bodies.GetSize() && k < numbers.length(); ++k) {
        QelRoofFaceGeometry face;
        if (bodies[k] == nullptr || roof->getRoofFace(numbers[static_cast<int>(k)], face) != Korv::eOk) continue;
        const QelRoofSection* under = face.section(0);
        const QelRoofSection* top = face.section(1);
        if (under == nullptr || top == nullptr) continue;
        const Volumod::Plane underPlane = under->plane();
        const Volumod::Plane topPlane = top->plane();
        for (const Volumod::Face* f = bodies[k]->faceList(); f != nullptr; f = f->next()) {
            if (onSectionPlane(*f, underPlane)) interior += f->area();
            else if (onSectionPlane(*f, topPlane)) exterior += f->area();
        }
    }
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::roofSlabArea(QelDbRoofSlab* slab, double& interior, double& exterior, double& middle,
                                           double& side, bool noRefurbishFilter,
                                           const QzArray<unsigned short>& refurbishStates, bool gross) {
    KvArray<Volumod::Body*> cuts;
    if (!gross)
        collectCutBodies(slab, false, true, noRefurbishFilter, refurbishStates, false,
                         slab->overallThickness(slab->thickness()), cuts);
    qzroof::CurrentObject current(mObject, slab);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    (void)componentsWithoutHoles(bodies, numbers, gross, false);
    const KvGeMatrix3d ecs = slab->getEcs();
    const Volumod::Vector3d n = Volumod::Vector3d(slab->normal()).normal();

    Volumod::Body united = qzroof::unite(bodies);
    QzDbBodyUtils::killBodyArray(bodies);

    QzArray<Volumod::Face*> sideFaces;
    if (!united.isNull()) {
        if (!gross) subtractInterferingBodies(united, cuts);
        for (Volumod::Face* f = united.faceList(); f != nullptr; f = f->next()) {
            if (codirectional(f->plane().normal(), n)) {
                exterior += f->area();
            } else if (codirectional(f->plane().normal(), -n)) {
                interior += f->area();
            } else {
                side += f->area();
                sideFaces.Add(f);
            }
        }
        // On the outline's arcs the faceted faces are taken as the arcs' (the slab lies level in
        // its own coordinates at any slope).
        const std::vector<qzslab::ArcCircle> arcs = qzslab::ownOutlineArcs(slab);
        if (!arcs.empty()) {
            const qzslab::FaceTotals totals =
                qzslab::classify(qzslab::ownBody(united, ecs), KvGeVector3d(0.0, 0.0, 1.0), arcs);
            exterior = totals.upper;
            interior = totals.lower;
            side = totals.edges;
        }
        try {
            Volumod::Body wrap;
            (void)getIfShrinkWrapBody(slab, false, true, false, false, false, wrap); // an empty wrap is checked below
            const Volumod::Point3d centre = wrap.interval(10.0 * Volumod::gEpsAbs).mid();
            const KvGeMatrix3d toOwn = ecs.inverse();
            Volumod::Body cut(united);
            cut.transform(Volumod::Transf3d(toOwn));
            const Volumod::Vector3d down = -Volumod::Vector3d(toOwn * KvGeVector3d(n)).normal();
            cut.section(Volumod::Plane(centre, down), Volumod::keepInputBodiesWhenBooleanOperationsFail());
            if (!arcs.empty()) middle = qzslab::classify(cut, KvGeVector3d(down.x, down.y, down.z), arcs).upper;
            else
                for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next())
                    if (f->plane().normal().isEqual(down, Volumod::gEpsNor)) middle += f->area();
        } catch (...) {
            middle = (interior + exterior) / 2.0;
        }
    }
    qzadapters::freeBodies(cuts);
    side -= getSideAreaOfTouchingRoofSlabs(slab, sideFaces);
    return Korv::eOk;
}

double ZevaIfRoof::getSideAreaOfTouchingRoofSlabs(KvDbObject* object, const QzArray<Volumod::Face*>& sideFaces) {
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr || sideFaces.GetSize() == 0) return 0.0;
    KvArray<KvDbObjectId> ids;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (slab->database() == nullptr || slab->database() == working)
        QzDbCacheManager::instance().getObjectsOfType(QelDbRoofSlab::desc(), true, false, false, false, false, ids);
    else QzDbCacheManager::instance().getObjectsOfType(QelDbRoofSlab::desc(), false, false, false, true, false, ids);
    for (int k = ids.length() - 1; k >= 0; --k)
        if (ids[k] == slab->objectId()) ids.removeAt(k);
    if (ids.length() == 0) return 0.0;

    const KvDbObjectId owner = slab->ownerId();
    struct SideProfile {
        const Volumod::Face* face;
        PlaneFrame frame;
        QelGeProfile profile;
    };
    std::vector<SideProfile> sides;
    for (INT_PTR k = 0; k < sideFaces.GetSize(); ++k) {
        const Volumod::Face* face = sideFaces[k];
        if (face == nullptr || face->edgeLoop() == nullptr) continue;
        SideProfile s{face, PlaneFrame(face->edgeLoop()->point(), face->plane().normal()), QelGeProfile()};
        if (QelGeRing* ring = s.frame.ring(*face)) {
            if (s.profile.appendRing(ring) != Korv::eOk) delete ring;
        }
        if (!s.profile.isEmpty()) sides.push_back(std::move(s));
    }

    double total = 0.0;
    for (int k = 0; k < ids.length(); ++k) {
        QelDbRoofSlab* other = nullptr;
        if (kvdbOpenObject(other, ids[k], KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body body;
        if (other->ownerId() == owner) {
            (void)getIfShrinkWrapBody(other, true, true, false, true, true, body); // an empty body takes nothing off
            body.transform(Volumod::Transf3d(other->getEcs()));
        }
        other->close();
        if (body.isNull()) continue;
        for (SideProfile& s : sides) {
            const Volumod::Plane& own = s.face->plane();
            for (const Volumod::Face* g = body.faceList(); g != nullptr; g = g->next()) {
                if (!facesTouch(own, *g)) continue;
                QelGeRing* ring = s.frame.ring(*g);
                if (ring == nullptr) continue;
                QelGeProfile touching;
                if (touching.appendRing(ring) != Korv::eOk) {
                    delete ring;
                    continue;
                }
                const std::unique_ptr<QelGeProfile> common(s.profile.intersect(touching));
                if (common != nullptr) total += common->area();
            }
        }
    }
    return total;
}
