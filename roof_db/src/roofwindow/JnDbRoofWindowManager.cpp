/// \file The roof-window manager: the queries on a roof's upper surfaces.
#include "ZevaRoofDb/JnDbRoofWindowManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "comproof/ZevaCompRoofFaces.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "roofwindow/ZevaRoofWindowRoof.h"
#include "volumod/Body.h"
#include "roofwindow/ZevaRoofSurfaces.h"

namespace {

// The points inside the arc of the bulge from a to b (in a plane of constant z), a chord for
// every 1/4096 of a turn; none for a straight edge.
std::vector<KvGePoint3d> arcInterior(const KvGePoint3d& a, const KvGePoint3d& b, double bulge) {
    std::vector<KvGePoint3d> out;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (std::fabs(bulge) < 1e-12 || !(chord > 0.0) || !std::isfinite(bulge)) return out;
    const double sweep = 4.0 * std::atan(bulge), pi = std::acos(-1.0);
    // The centre lies left of a-b for a counter-clockwise arc, right for a clockwise one.
    const double toCentre = chord / 2.0 / std::tan(sweep / 2.0);
    const double cx = (a.x + b.x) / 2.0 - (b.y - a.y) / chord * toCentre;
    const double cy = (a.y + b.y) / 2.0 + (b.x - a.x) / chord * toCentre;
    const double radius = std::hypot(a.x - cx, a.y - cy), from = std::atan2(a.y - cy, a.x - cx);
    const int pieces = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * pi) * 4096.0)));
    for (int k = 1; k < pieces; ++k) {
        const double t = from + sweep * k / pieces;
        out.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t), a.z + (b.z - a.z) * k / pieces);
    }
    return out;
}

} // namespace

namespace zr {

bool upperSurfaces(const QelDbGeo* roof, std::vector<RoofSurface>& surfaces) {
    surfaces.clear();
    if (roof == nullptr) return false;
    const KvGeMatrix3d ecs = roof->getEcs();
    if (const QelDbRoof* host = QelDbRoof::cast(roof)) {
        const std::vector<QelRoofFaceGeometry> faces = host->roofFaces();
        for (size_t i = 0; i < faces.size(); ++i) {
            const QelRoofSection* top = faces[i].section(1);
            if (!faces[i].isValid() || top == nullptr || top->vertexLoop().size() < 3) continue;
            RoofSurface s;
            s.face = static_cast<int>(i);
            for (const KvGePoint3d& p : top->vertexLoop()) s.corners.push_back(ecs * p);
            surfaces.push_back(s);
        }
    } else if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(roof)) {
        RoofSurface s;
        s.face = 0;
        // The outline's arcs as their bulges give them, so that a slab bounded by arcs has a
        // top surface too (its edges' ends alone would leave two corners for a half round).
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        if (slab->outline().numRings() > 0 && slab->outline().ringAt(0) != nullptr)
            slab->outline().ringAt(0)->getVertices(vertices, bulges);
        KvGePoint3d start, end;
        for (int i = 0; i < slab->numEdges(1); ++i) {
            if (slab->getEdgePoints(1, i, 2, start, end) != Korv::eOk) continue;
            s.corners.push_back(ecs * start);
            const double bulge = i < bulges.length() ? bulges[i] : 0.0;
            for (const KvGePoint3d& p : arcInterior(start, end, bulge)) s.corners.push_back(ecs * p);
        }
        if (s.corners.size() >= 3) surfaces.push_back(s);
    } else if (roof->isKindOf(QelDbMassElem::desc())) {
        const CompRoofFaces roofFaces(roof);
        for (int i = 0; i < roofFaces.count(); ++i) {
            Volumod::Face* face = roofFaces.face(i);
            KvArray<KvGePoint3d> vertices;
            JnDbCompRoofManager::instance().getFaceVertices(face, vertices);
            RoofSurface s;
            s.face = i;
            for (int k = 0; k < vertices.length(); ++k) s.corners.push_back(vertices[k]);
            const Volumod::Vector3d& n = face->plane().normal();
            s.normal = KvGeVector3d(n.x, n.y, n.z);
            if (s.corners.size() >= 3) surfaces.push_back(s);
        }
    } else {
        return false;
    }
    return !surfaces.empty();
}

} // namespace zr

namespace {

// The nearest point to `p` (seen from above) of the segment a-b.
KvGePoint3d nearestInPlan(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& p) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    if (len2 <= 0.0) return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return KvGePoint3d(a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z));
}

} // namespace

QzAutoPtr<JnDbRoofWindowManager> JnDbRoofWindowManager::mInstance;

JnDbRoofWindowManager& JnDbRoofWindowManager::instance() {
    if (!mInstance) mInstance = QzAutoPtr<JnDbRoofWindowManager>(new JnDbRoofWindowManager);
    return *mInstance;
}

JnDbRoofWindowManager::JnDbRoofWindowManager() = default;
JnDbRoofWindowManager::~JnDbRoofWindowManager() = default;

Korv::ErrorStatus JnDbRoofWindowManager::getNearestRoofEdgePoint(const QelDbGeo* roof, double elevation,
                                                                 KvGePoint3d& point) const {
    std::vector<zr::RoofSurface> surfaces;
    if (!zr::upperSurfaces(roof, surfaces)) return Korv::eNothingThere;
    bool found = false;
    double best = std::numeric_limits<double>::max();
    KvGePoint3d nearest;
    for (const zr::RoofSurface& s : surfaces) {
        // The points where the surface's edges pass the elevation, joined in pairs along the loop.
        std::vector<KvGePoint3d> crossings;
        const size_t n = s.corners.size();
        for (size_t k = 0; k < n; ++k) {
            const KvGePoint3d& a = s.corners[k];
            const KvGePoint3d& b = s.corners[(k + 1) % n];
            if ((a.z - elevation) * (b.z - elevation) > 0.0 || a.z == b.z) continue;
            const double t = (elevation - a.z) / (b.z - a.z);
            crossings.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), elevation);
        }
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            const KvGePoint3d q = nearestInPlan(crossings[k], crossings[k + 1], point);
            const double d = std::hypot(q.x - point.x, q.y - point.y);
            if (d < best) {
                best = d;
                nearest = q;
                found = true;
            }
        }
    }
    // A miss answers the plan origin at the elevation: callers keep their own point for that case.
    point = found ? nearest : KvGePoint3d(0.0, 0.0, elevation);
    return found ? Korv::eOk : Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbRoofWindowManager::getRoofBody(const KvDbObject* roof, Volumod::Body& body) const {
    QzTolerance tolerance(nullptr, 0.00001, 1e-6, 0.00001);
    body = Volumod::Body();
    const bool roofKind = QelDbRoof::cast(roof) != nullptr || QelDbRoofSlab::cast(roof) != nullptr ||
                          QelDbMassElem::cast(roof) != nullptr;
    if (!roofKind) return Korv::eOk;
    const auto* geo = static_cast<const QelDbGeo*>(roof);
    Volumod::Body local;
    // A roof slab as a roof: its own shape with its modifiers, not cut by its neighbours and
    // whole over its holes; a host roof whole over its openings, the window's own among them.
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(roof);
    const QelDbRoof* host = QelDbRoof::cast(roof);
    const Korv::ErrorStatus es = slab != nullptr   ? slab->getRoofBody(local, false, true, false)
                                 : host != nullptr ? host->bodyOfFaces(local)
                                                   : geo->bodyLocal(local);
    if (es == Korv::eOk && !local.isNull()) {
        local.transform(Volumod::Transf3d(geo->getEcs()));
        body = local;
    }
    return Korv::eOk;
}

double JnDbRoofWindowManager::getRoofThickness(const KvDbObject* roof) const {
    if (roof == nullptr || !(roof->isReadEnabled() || roof->isWriteEnabled())) return 0.0;
    return zr::roofThickness(roof, 0.0);
}

double JnDbRoofWindowManager::getEaveElevation(const QelDbGeo* roof, double height) const {
    if (roof == nullptr) return height;
    const double z = roof->location().z;
    double base = 0.0;
    if (const QelDbRoof* host = QelDbRoof::cast(roof)) {
        bool any = false;
        double lowest = 0.0;
        const double rightAngle = std::acos(0.0);
        for (size_t i = 0; i < host->edges().size(); ++i) {
            const QelRoofEdge& edge = host->edges()[i];
            if (edge.gable || edge.slope >= rightAngle) continue;
            const double h = host->edgeElevation(static_cast<int>(i)) - z;
            if (!any || h < lowest) lowest = h;
            any = true;
        }
        base = any ? lowest : 0.0;
    } else if (QelDbRoofSlab::cast(roof) != nullptr) {
        resbuf* chain = roof->xData(QzDbUtils::qzAppName());
        double overhang = 0.0;
        if (chain != nullptr && QzDbXdata::readDouble(chain, L"OVERHANG", overhang)) base = overhang;
        QzDbXdata::killChain(chain);
    }
    return height + z + base;
}

Korv::ErrorStatus JnDbRoofWindowManager::getRoofHeightRange(const QelDbGeo* roof, double& lower, double& upper) const {
    std::vector<zr::RoofSurface> surfaces;
    if (!zr::upperSurfaces(roof, surfaces)) return Korv::eBadInput;
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (const zr::RoofSurface& s : surfaces)
        for (const KvGePoint3d& p : s.corners) {
            lo = std::min(lo, p.z);
            hi = std::max(hi, p.z);
        }
    const double base = getEaveElevation(roof, 0.0);
    lower = lo - base;
    upper = hi - base;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofWindowManager::getRoofSlabFaceProfile(const QelDbRoofSlab* slab, QelGeProfile& profile,
                                                                KvGePlane& plane) const {
    profile.removeAllRings();
    std::vector<zr::RoofSurface> surfaces;
    if (slab == nullptr || !zr::upperSurfaces(slab, surfaces)) return Korv::eBadInput;
    KvArray<KvGePoint2d> plan;
    for (const KvGePoint3d& p : surfaces[0].corners) plan.append(KvGePoint2d(p.x, p.y));
    auto* ring = new QelGeRing(plan);
    ring->setId(0);
    if (profile.appendRing(ring) != Korv::eOk) return Korv::eBadInput;
    KvGeVector3d x, y, z;
    slab->getAxes(x, y, z);
    plane = KvGePlane(surfaces[0].corners[0], z);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofWindowManager::createWindowToRoofAnchor(ZevaDbRoofWindow* window,
                                                                  const KvDbObjectId& roofId) {
    if (window == nullptr || roofId.isNull()) return Korv::eBadInput;
    QelDbGeo* roof = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(roof, roofId, KvDb::kForRead); es != Korv::eOk) return es;
    auto* anchor = new ZevaDbAnchorWindowToRoof;
    Korv::ErrorStatus es = anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference);
    if (es == Korv::eOk) es = anchor->initialize(roof);
    roof->close();
    if (es != Korv::eOk) {
        delete anchor;
        return es;
    }
    // A window still outside a drawing holds its anchor until it is appended.
    const bool held = window->database() == nullptr;
    es = held ? window->holdAnchor(anchor) : window->setAnchor(anchor);
    if (es != Korv::eOk) {
        delete anchor;
        return es;
    }
    if (!held) anchor->close();
    return Korv::eOk;
}
