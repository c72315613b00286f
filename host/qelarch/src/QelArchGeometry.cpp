// Profile extrusion and filing, the section tool and the solid stream.
#include "qelarch/QelArchGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kvdb/KvDbDwgFiler.h"
#include "QelArchInternal.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeRing.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamSolid, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

namespace qelarch {
bool isOnNormalSide(const KvGePlane& plane, const KvGePoint3d& point) { return plane.signedDistanceTo(point) > 0.0; }
} // namespace qelarch

namespace qelarch {

QelGeRing* arcBand(const KvGePoint2d& c, double r, const KvGePoint2d& s, const KvGePoint2d& e, double b, double r0,
                   double r1, const std::function<KvGePoint2d(const KvGePoint2d&)>& map) {
    const auto at = [&](const KvGePoint2d& p, double rr) { return map(c + (p - c) * (rr / r)); };
    KvArray<KvGePoint2d> corners;
    KvArray<double> bulges;
    corners.append(at(s, r0));
    bulges.append(b);
    corners.append(at(e, r0));
    bulges.append(0);
    corners.append(at(e, r1));
    bulges.append(-b);
    corners.append(at(s, r1));
    bulges.append(0);
    auto* ring = new QelGeRing(corners, bulges);
    ring->setOrientation(true);
    return ring;
}

void sampleSegment(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, int chordsPerTurn,
                   std::vector<KvGePoint2d>& out) {
    out.push_back(a);
    if (std::fabs(bulge) < 1e-12) return;
    double sweep = 4.0 * std::atan(bulge);
    double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-12) return;
    double h = (d / 2.0) * (1.0 - bulge * bulge) / (2.0 * bulge);
    double mx = (a.x + b.x) / 2.0 - dy / d * h, my = (a.y + b.y) / 2.0 + dx / d * h;
    double r = std::hypot(a.x - mx, a.y - my);
    double a0 = std::atan2(a.y - my, a.x - mx);
    int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * M_PI) * chordsPerTurn - 1e-9)));
    for (int i = 1; i < n; ++i) {
        double t = a0 + sweep * i / n;
        out.push_back(KvGePoint2d(mx + r * std::cos(t), my + r * std::sin(t)));
    }
}

double fromMillimetres(const KvDbDatabase* db, double millimetres) {
    const double perMetre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    return perMetre > 0.0 ? millimetres * perMetre / 1000.0 : millimetres;
}

QelOpeningFrame standardFrameIn(const KvDbDatabase* db) {
    QelOpeningFrame frame;
    frame.frameWidth = fromMillimetres(db, frame.frameWidth);
    frame.frameDepth = fromMillimetres(db, frame.frameDepth);
    frame.sashWidth = fromMillimetres(db, frame.sashWidth);
    return frame;
}

std::vector<KvGePoint2d> ringPolygon(const QelGeRing& ring, int chordsPerTurn) {
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s) sampleSegment(s->startPoint(), s->endPoint(), s->bulge(), chordsPerTurn, pts);
    }
    return pts;
}

double signedArea(const std::vector<KvGePoint2d>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const KvGePoint2d& u = p[i];
        const KvGePoint2d& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2.0;
}

std::vector<KvGePoint2d> withoutStraightCorners(std::vector<KvGePoint2d> polygon) {
    for (size_t k = 0; k < polygon.size() && polygon.size() > 3;) {
        const KvGePoint2d& a = polygon[(k + polygon.size() - 1) % polygon.size()];
        const KvGePoint2d& b = polygon[k];
        const KvGePoint2d& c = polygon[(k + 1) % polygon.size()];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double size = std::hypot(ux, uy) * std::hypot(vx, vy);
        if (std::fabs(ux * vy - uy * vx) <= 1e-9 * size && ux * vx + uy * vy > 0.0)
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(k));
        else ++k;
    }
    return polygon;
}

Volumod::Body prism(const std::vector<KvGePoint2d>& polygon, double z0, double height) {
    std::vector<Volumod::Point3d> p;
    for (const KvGePoint2d& q : polygon) p.emplace_back(q.x, q.y, z0);
    if (p.size() < 3) return Volumod::Body();
    return Volumod::Body::extrusion(p.data(), nullptr, static_cast<int>(p.size()), Volumod::Vector3d(0, 0, height));
}

int curvedWallChordsPerTurn(const KvDbDatabase* db) {
    // The fewest chords per turn whose sagitta r (1 - cos(pi / n)) is at most the set share of r.
    static const int floor = static_cast<int>(std::ceil(M_PI / std::acos(1.0 - kCurvedWallSagitta) - 1e-9));
    return std::max(qelbase::facetChordsPerTurn(db), floor);
}

int arcChordsPerTurn(const QelGeProfile& profile, const KvDbDatabase* db) {
    // The drawing's settings are looked up only when there is an arc to facet.
    bool hasArc = false;
    for (int i = 0; i < profile.numRings() && !hasArc; ++i)
        if (const QelGeRing* r = profile.ringAt(i))
            for (int k = 0; k < r->numSegments() && !hasArc; ++k)
                hasArc = r->segmentAt(k) != nullptr && std::fabs(r->segmentAt(k)->bulge()) >= 1e-12;
    // A drawing's objects (slabs, roof slabs, mass elements) take the curved walls' chord tolerance;
    // a shape made outside a drawing (an opening's) keeps the standard faceting.
    return !hasArc ? kArcChordsPerTurn : db != nullptr ? curvedWallChordsPerTurn(db) : qelbase::facetChordsPerTurn(db);
}

[[nodiscard]] Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height, Volumod::Body& body,
                                               const KvDbDatabase* db) {
    body.init(true);
    if (profile.isEmpty() || !(height > 0.0) || !std::isfinite(height)) return Korv::eBadInput;
    const int chords = arcChordsPerTurn(profile, db);
    try {
        Volumod::Body holes;
        for (int i = 0; i < profile.numRings(); ++i) {
            const QelGeRing* r = profile.ringAt(i);
            if (!r) continue;
            Volumod::Body b = prism(ringPolygon(*r, chords), 0.0, height);
            if (b.isNull()) continue;
            Volumod::Body& target = r->area() >= 0 ? body : holes;
            if (target.isNull()) target = b;
            else target += b;
        }
        if (!holes.isNull() && !body.isNull()) body -= holes;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eBadInput : Korv::eOk;
}

void writeProfile(KvDbDwgFiler* f, const QelGeProfile& profile) {
    f->writeInt32(profile.numRings());
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* r = profile.ringAt(i);
        int n = r ? r->numSegments() : 0;
        f->writeInt32(n);
        for (int k = 0; k < n; ++k) {
            const QelGeSegment2d* s = r->segmentAt(k);
            f->writePoint2d(s->startPoint());
            f->writeDouble(s->bulge());
        }
    }
}

void readProfile(KvDbDwgFiler* f, QelGeProfile& profile) {
    profile.removeAllRings();
    Korv::Int32 rings = 0;
    f->readInt32(&rings);
    if (f->filerStatus() != Korv::eOk) return;
    if (rings < 0 || rings > 1000000) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return;
    }
    for (int i = 0; i < rings; ++i) {
        Korv::Int32 n = 0;
        f->readInt32(&n);
        if (f->filerStatus() != Korv::eOk || n < 0 || n > 1000000) {
            f->setFilerStatus(Korv::eFileCorrupt);
            profile.removeAllRings();
            return;
        }
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        for (int k = 0; k < n; ++k) {
            KvGePoint2d p;
            double b = 0;
            f->readPoint2d(&p);
            f->readDouble(&b);
            pts.append(p);
            bulges.append(b);
        }
        if (f->filerStatus() != Korv::eOk) {
            profile.removeAllRings();
            return;
        }
        // A ring the profile refuses is left out, as it would be anywhere else.
        if (n > 0) profile.takeRing(new QelGeRing(pts, bulges));
    }
}

} // namespace qelarch

// ---- section tool --------------------------------------------------------------------------

namespace {

// The modeler marks the edges between the chord faces of an arc (an extrusion of a
// polygon whose vertex data make arcs); a section point on such an edge lies inside
// an arc of the outline.
struct ChordJoints {
    std::vector<std::pair<Volumod::Point3d, Volumod::Point3d>> edges;
    double tol = 0.0;
    bool contains(const Volumod::Point3d& p) const {
        for (const auto& e : edges) {
            const Volumod::Vector3d d = e.second - e.first;
            const double len2 = d.dot(d);
            double t = len2 > 0.0 ? (p - e.first).dot(d) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            if ((e.first + d * t).dist(p) <= tol) return true;
        }
        return false;
    }
};

// A run of chords from points[from] over the inner points to points[to] (indices
// modulo the loop) as one arc: the bulge of the circle through the ends and the
// middle point when every inner point lies on it, else 0 (the chords stay).
double arcBulge(const std::vector<KvGePoint2d>& pts, size_t from, size_t to, double tol) {
    const size_t n = pts.size();
    const size_t span = (to + n - from) % n == 0 ? n : (to + n - from) % n;
    if (span < 2) return 0.0;
    const KvGePoint2d a = pts[from % n], b = pts[to % n], m = pts[(from + span / 2) % n];
    const double ax = m.x - a.x, ay = m.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const double d = 2.0 * (ax * by - ay * bx);
    if (std::fabs(d) < 1e-300) return 0.0;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const KvGePoint2d c(a.x + (by * a2 - ay * b2) / d, a.y + (ax * b2 - bx * a2) / d);
    const double r = c.distanceTo(a);
    for (size_t k = 1; k < span; ++k)
        if (std::fabs(c.distanceTo(pts[(from + k) % n]) - r) > tol + 1e-9 * r) return 0.0;
    const double cross = (m.x - a.x) * (b.y - m.y) - (m.y - a.y) * (b.x - m.x);
    double sweep = std::atan2((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x),
                              (a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y));
    const double twoPi = 2.0 * M_PI;
    if (cross > 0.0 && sweep <= 0.0) sweep += twoPi;
    if (cross < 0.0 && sweep >= 0.0) sweep -= twoPi;
    return std::tan(sweep / 4.0);
}

// The ring of a section loop: the chords of each arc of the body's outline become
// that arc again.
QelGeRing* sectionRing(const std::vector<KvGePoint2d>& pts, const std::vector<char>& inner, double tol) {
    const size_t n = pts.size();
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    size_t start = n;
    for (size_t i = 0; i < n && start == n; ++i)
        if (!inner[i]) start = i;
    if (start == n) {
        // A whole circle: two arcs, split at opposite points.
        const double b1 = arcBulge(pts, 0, n / 2, tol), b2 = arcBulge(pts, n / 2, n, tol);
        if (b1 != 0.0 && b2 != 0.0) {
            points.append(pts[0]);
            bulges.append(b1);
            points.append(pts[n / 2]);
            bulges.append(b2);
            return new QelGeRing(points, bulges);
        }
        start = 0;
    }
    for (size_t k = 0; k < n;) {
        const size_t i = (start + k) % n;
        size_t run = 1;
        while (k + run < n && inner[(start + k + run) % n]) ++run;
        const double bulge = run > 1 ? arcBulge(pts, i, start + k + run, tol) : 0.0;
        if (bulge != 0.0) {
            points.append(pts[i]);
            bulges.append(bulge);
        } else {
            for (size_t j = 0; j < run; ++j) {
                points.append(pts[(i + j) % n]);
                bulges.append(0.0);
            }
        }
        k += run;
    }
    return new QelGeRing(points, bulges);
}

} // namespace

QelSectionStream::~QelSectionStream() { delete mProfile; }

void QelSectionStream::reset() {
    mHasPlane = false;
    delete mProfile;
    mProfile = nullptr;
}

Korv::ErrorStatus QelSectionStream::setPlane(const KvGePlane& plane) {
    const Volumod::Plane cut(plane);
    mHasPlane = std::fabs(std::fabs(cut.normal().z) - 1.0) <= 1e-9;
    if (!mHasPlane) return Korv::eBadInput;
    mHeight = cut.point().z;
    return Korv::eOk;
}

Korv::ErrorStatus QelSectionStream::sectionBody(const Volumod::Body& body) {
    if (!mHasPlane) return Korv::eBadInput;
    if (!mProfile) mProfile = new QelGeProfile;
    const Volumod::Body copy(body);
    Korv::ErrorStatus es = QelSectionTool::section(copy, mHeight, *mProfile);
    if (es != Korv::eOk || !mProfile->isEmpty() || copy.isNull()) return es;
    // A plane on the body's bottom or top face meets only that face: its loops are the section.
    for (Volumod::Face* f = copy.faceList(); f; f = f->next()) {
        const Volumod::Plane& pl = f->plane();
        if (std::fabs(std::fabs(pl.normal().z) - 1.0) > 1e-9 ||
            std::fabs(pl.dist(Volumod::Point3d(0, 0, mHeight))) > 1e-6)
            continue;
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (size_t i = 0; i < loops.size(); ++i) {
            KvArray<KvGePoint2d> points;
            for (Volumod::Edge* e : loops[i]) points.append(KvGePoint2d(e->point().x, e->point().y));
            if (points.length() < 3) continue;
            auto* ring = new QelGeRing(points);
            ring->setOrientation(i == 0);
            if (mProfile->appendRing(ring) != Korv::eOk) delete ring;
        }
    }
    return es;
}

QelGeProfile* QelSectionStream::takeProfile() {
    QelGeProfile* taken = mProfile ? mProfile : new QelGeProfile;
    mProfile = nullptr;
    return taken;
}

Korv::ErrorStatus QelSectionTool::section(const Volumod::Body& body, double z, QelGeProfile& profile) {
    profile.removeAllRings();
    if (body.isNull()) return Korv::eOk;
    ChordJoints joints;
    joints.tol = 10.0 * Volumod::gEpsAbs;
    for (Volumod::Face* f = body.faceList(); f; f = f->next()) {
        Volumod::Edge* e0 = f->edgeLoop();
        if (e0 == nullptr) continue;
        Volumod::Edge* e = e0;
        do {
            if (e->isApprox()) joints.edges.emplace_back(e->point(), e->endPoint());
            e = e->next();
        } while (e != nullptr && e != e0);
    }
    // One loop of the cap (the first of a face its outer one) as a ring.
    const auto addLoop = [&](const auto& corners, bool outer) {
        std::vector<KvGePoint2d> pts;
        std::vector<char> inner;
        for (const Volumod::Point3d& p : corners) {
            pts.emplace_back(p.x, p.y);
            inner.push_back(!joints.edges.empty() && joints.contains(p) ? 1 : 0);
        }
        if (pts.size() < 3) return;
        QelGeRing* ring = sectionRing(pts, inner, joints.tol);
        ring->setOrientation(outer);
        if (profile.appendRing(ring) != Korv::eOk) delete ring;
    };
    // A wall with openings is cut without a boolean where its cap can be read off its body.
    std::vector<std::vector<std::vector<Volumod::Point3d>>> caps;
    if (body.levelSectionCap(z, caps)) {
        for (const auto& face : caps)
            for (size_t i = 0; i < face.size(); ++i) addLoop(face[i], i == 0);
        return Korv::eOk;
    }
    // A body far from the origin is cut as a copy moved beside it by whole units in plan (the
    // modeler's cut fails out there), and its cap moved back.
    Volumod::Body below(body);
    const Volumod::Vector3d home = body.homeShift();
    const Volumod::Vector3d shift(home.x, home.y, 0.0);
    try {
        if (shift.x != 0.0 || shift.y != 0.0) below.translate(shift);
        below.section(Volumod::Plane(Volumod::Point3d(0, 0, z), Volumod::Vector3d(0, 0, 1)), true);
    } catch (...) {
        return Korv::eModelerFailed;
    }
    const double eps = 1e-7;
    for (Volumod::Face* f = below.faceList(); f; f = f->next()) {
        const Volumod::Plane& pl = f->plane();
        if (pl.normal().z < 1.0 - 1e-9 || std::fabs(pl.dist(Volumod::Point3d(0, 0, z))) > eps) continue;
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (size_t i = 0; i < loops.size(); ++i) {
            std::vector<Volumod::Point3d> corners;
            for (Volumod::Edge* e : loops[i]) corners.push_back(e->point() - shift);
            addLoop(corners, i == 0);
        }
    }
    return Korv::eOk;
}

// ---- solid stream ----------------------------------------------------------------------------

QelStreamSolid::QelStreamSolid() = default;
QelStreamSolid::QelStreamSolid(KvDbDatabase* db) { setDatabase(db); }
QelStreamSolid::~QelStreamSolid() {
    if (mHaveSet) popDisplaySet();
}

void QelStreamSolid::setDisplaySet(KvDbObjectId set) {
    if (mHaveSet) popDisplaySet();
    pushDisplaySet(set);
    mHaveSet = true;
}

void QelStreamSolid::streamObject(const KvDbEntity* object, bool collect) {
    if (!collect) mBody.init(true);
    stream(object);
}

void QelStreamSolid::getBody(Volumod::Body& body, bool keep) {
    if (keep) {
        body = mBody;
        return;
    }
    // Forgotten anyway: handed over instead of copied.
    body = std::move(mBody);
    mBody.init(true);
}

void QelStreamSolid::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    if (body.isNull()) return;
    if (mBody.isNull()) {
        mBody = body;
        return;
    }
    try {
        mBody += body;
    } catch (...) {
        // A refused union keeps what was collected before (keep-inputs).
    }
}

void QelStreamSolid::streamWcsOwned(Volumod::Body&& body, QelStreamColorToPropsMap* map) {
    if (!body.isNull() && mBody.isNull()) {
        mBody = std::move(body);
        return;
    }
    streamWcs(body, map);
}

namespace qelarch {
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest) {
    Korv::Int16 version = 0;
    return readVersion(f, newest, version);
}

[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest, Korv::Int16& version) {
    version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > newest) return Korv::eNewerVersion;
    return Korv::eOk;
}
} // namespace qelarch
