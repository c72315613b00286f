/// \file The bodies roof windows cut out of their roofs, and the volume one cuts.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvbase/KvArray.h"
#include "qelarch/QelDbMassElem.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "roofwindow/ZevaRoofWindowRoof.h"

namespace {

// The cut is made 15 % deeper than the roof, so that it goes clean through.
constexpr double kCutDepthFactor = 1.15;
// Points of an opening's lower or upper edge lie within this of its least or greatest y.
constexpr double kEdgeTol = 1e-7;
constexpr double kHalfPi = 1.5707963267948966;

const Volumod::Line3d kXAxis(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0));

// What the cut needs of one roof window, read while it is open.
struct CutSource {
    KvGeMatrix3d ecs;
    short lowSide = 0, uppSide = 0;
    zr::SlopeTangents slope;
    KvGeVector3d setBack;
    Volumod::Body opening;
    std::unique_ptr<Volumod::Body> roofBody; // a composite roof's body, world coordinates
};

bool readSource(const KvDbObjectId& id, double depth, CutSource& source) {
    ZevaDbRoofWindow* window = nullptr;
    // A window its caller holds open for write is read through a notify open.
    const bool forRead = ZevaDbRoofWindow::open(window, id, KvDb::kForRead) == Korv::eOk;
    if (!forRead && ZevaDbRoofWindow::open(window, id, KvDb::kForNotify) != Korv::eOk) return false;
    // A window whose geometry update is held (while it moves its own location) is let go first,
    // so that the cut follows where it stands now.
    if (forRead && !window->doUpdate() && window->upgradeOpen() == Korv::eOk) {
        window->setDoUpdate(true);
        (void)window->downgradeOpen();
    }
    window->getUpdatedEcs(source.ecs);
    source.lowSide = window->opLowSide();
    source.uppSide = window->opUppSide();
    window->getCutBody(source.opening, depth, false);
    KvGeVector3d x, y, z;
    window->getAxes(x, y, z);
    source.slope = zr::slopeTangents(x, z);
    source.setBack = y * window->frameDepth();
    QelDbMassElem* mass = nullptr;
    const KvDbObjectId roofId = window->masterRoofId();
    window->close();
    if (!roofId.isNull() && kvdbOpenObject(mass, roofId, KvDb::kForRead) == Korv::eOk) {
        auto body = std::make_unique<Volumod::Body>();
        if (mass->bodyLocal(*body) == Korv::eOk && !body->isNull()) {
            body->transform(Volumod::Transf3d(mass->getEcs()));
            source.roofBody = std::move(body);
        }
        mass->close();
    }
    return true;
}

// The offset of one point of the opening's face: the side's slant at its lower or upper edge,
// straight into the roof elsewhere. A slant whose tangent is not finite falls back to straight.
KvGeVector3d sideOffset(short side, const zr::SlopeTangents& slope, double depth) {
    const KvGeVector3d straight(0.0, 0.0, -depth);
    if (side == 1 && slope.hasTan) return KvGeVector3d(0.0, -depth * slope.tan, -depth);
    if (side == 2 && slope.hasCot) return KvGeVector3d(0.0, depth * slope.cot, -depth);
    return straight;
}

// The cut of one window, in its opening's frame (x along the width, y up the height, z out of
// the roof); empty when the opening has no face to sweep.
bool sweepOpening(CutSource& source, double depth, double lift, Volumod::Body& body) {
    Volumod::Body& c = source.opening;
    if (c.isNull()) return false;
    c.rotate(kXAxis, -kHalfPi);
    const Volumod::Face* top = nullptr;
    for (const Volumod::Face* f = c.faceList(); f != nullptr && top == nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        if (std::sqrt(n.x * n.x + n.y * n.y + (n.z - 1.0) * (n.z - 1.0)) < 0.001) top = f;
    }
    if (top == nullptr) return false;
    KvArray<KvGePoint3d> face;
    KvArray<KvGePoint2d> plan;
    const Volumod::Edge* first = top->edgeLoop();
    const Volumod::Edge* e = first;
    do {
        const Volumod::Point3d p = e->point();
        face.append(KvGePoint3d(p.x, p.y, 0.0));
        plan.append(KvGePoint2d(p.x, p.y));
        e = e->next();
    } while (e != nullptr && e != first);
    if (plan.length() > 0) plan.append(plan[0]);
    const QelGeRing ring(plan);
    if (!ring.isValid()) return false;
    if (source.lowSide == 0 && source.uppSide == 0) {
        if (qelprofile::extrudeRing(ring, KvGeVector3d(0.0, 0.0, -(depth + lift)), 1, false, body) != Korv::eOk)
            return false;
        if (lift > 0.0) body.translate(Volumod::Vector3d(0.0, 0.0, lift));
        return true;
    }
    double yMin = face[0].y, yMax = face[0].y;
    for (int i = 1; i < face.length(); ++i) {
        yMin = std::min(yMin, face[i].y);
        yMax = std::max(yMax, face[i].y);
    }
    KvArray<KvGePoint3d> bottom, outer;
    for (int i = 0; i < face.length(); ++i) {
        const KvGePoint3d& p = face[i];
        short side = 0;
        if (std::fabs(p.y - yMin) < kEdgeTol) side = source.lowSide;
        else if (std::fabs(p.y - yMax) < kEdgeTol) side = source.uppSide;
        bottom.append(p + sideOffset(side, source.slope, depth));
        // A slanted side goes on out of the roof in its own plane.
        outer.append(p + sideOffset(side, source.slope, -lift));
    }
    QzDbBodyUtils::makeBody(bottom, outer, body);
    return !body.isNull();
}

} // namespace

bool ZevaDbRoofWindow::getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness,
                                              QzArray<Volumod::Body>& bodies, double lift) {
    // Emptied first, as the roof service promises: a caller that reuses its list for the dormers'
    // bodies would otherwise take each dormer's cut away twice.
    bodies.RemoveAll();
    const double depth = thickness * kCutDepthFactor;
    for (int i = 0; i < ids.length(); ++i) {
        CutSource source;
        if (!readSource(ids[i], depth, source)) continue;
        Volumod::Body body;
        if (!sweepOpening(source, depth, std::max(lift, 0.0), body) || body.isNull()) continue;
        body.rotate(kXAxis, kHalfPi);
        body.transform(Volumod::Transf3d(source.ecs));
        body.translate(Volumod::Vector3d(source.setBack.x, source.setBack.y, source.setBack.z));
        // A cut reaching out of the roof is for taking away from it: trimmed, its faces would lie
        // on the roof's own again.
        if (lift <= 0.0 && source.roofBody && source.roofBody->interfere(body) != 0) {
            try {
                body = source.roofBody->boolOper(body, Volumod::kBoolOperIntersect, true, nullptr,
                                                 Volumod::keepInputBodiesWhenBooleanOperationsFail());
            } catch (...) {
                // The modeler's own setting decides what a failed intersection leaves.
            }
        }
        bodies.Add(body);
    }
    return ids.length() > 0;
}

Korv::ErrorStatus ZevaDbRoofWindow::getRoofWindowCutVolume(ZevaDbRoofWindow*& current, double& volume) {
    volume = 0.0;
    if (current == nullptr) return Korv::eDataMissing;
    const KvDbObjectId roofId = current->masterRoofId();
    KvDbObject* roof = nullptr;
    const Korv::ErrorStatus status = kvdbOpenObject(roof, roofId, KvDb::kForRead);
    if (roof != nullptr) roof->close();
    const double t = zr::roofWindowRoofThickness(roofId, 0.0);
    const KvDbObjectId id = current->objectId();
    const KvDb::OpenMode mode = current->isWriteEnabled() ? KvDb::kForWrite : KvDb::kForRead;
    current->close();
    QzArray<Volumod::Body> bodies;
    KvDbObjectIdArray one;
    one.append(id);
    // False only for an empty list; a window without body gives none, checked below.
    (void)getRoofWindowCutBodies(one, t / kCutDepthFactor, bodies);
    ZevaDbRoofWindow* reopened = nullptr;
    current = open(reopened, id, mode) == Korv::eOk ? reopened : nullptr;
    if (bodies.GetSize() > 0) volume = bodies[0].volume();
    return status;
}

Korv::ErrorStatus ZevaDbRoofWindow::getRoofWindowPlanOutline(const KvDbObject* object, QelGeProfile& profile) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(object);
    if (window == nullptr) return Korv::eWrongClass;
    const double t = zr::roofWindowRoofThickness(window->masterRoofId(), 1.0);
    profile.removeAllRings();
    KvGeMatrix3d ecs;
    window->getUpdatedEcs(ecs);
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    ecs.getCoordSystem(o, x, y, z);
    y.normalize();
    QzArray<Volumod::Body> bodies;
    KvDbObjectIdArray ids;
    ids.append(window->objectId());
    (void)getRoofWindowCutBodies(ids, t, bodies); // the list of one is not empty; none: checked below
    if (bodies.GetSize() == 0) return Korv::eOk;
    for (const Volumod::Face* f = bodies[0].faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        const double cosine = std::clamp(n.x * y.x + n.y * y.y + n.z * y.z, -1.0, 1.0);
        if (std::acos(cosine) >= 0.001) continue;
        KvArray<KvGePoint2d> plan;
        const Volumod::Edge* first = f->edgeLoop();
        const Volumod::Edge* e = first;
        do {
            const Volumod::Point3d p = e->point();
            plan.append(KvGePoint2d(p.x, p.y));
            e = e->next();
        } while (e != nullptr && e != first);
        if (plan.length() > 0) plan.append(plan[0]);
        const QelGeRing ring(plan);
        if (ring.isValid()) profile.takeRing(ring);
        break;
    }
    return Korv::eOk;
}
