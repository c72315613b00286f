// Structural members and grid assemblies.
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "kvdb/KvDbObject.h"

#include <algorithm>

#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "kvge/KvGeTol.h"

#include <cmath>
#include <memory>
#include <utility>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelCurveSampling.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelsDbMember, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS(QelDbGridAssembly, QelDbGeo)
KV_DEFINE_MEMBERS_CREATABLE(QelDbCurtainWallLayout, QelDbGridAssembly, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbCurtainWallUnit, QelDbGridAssembly, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kMemberVersion =
    5; // 2: the bend, 3: offsets, roll, justifications, y, notes, 4: joined members, 5: body-part lists
constexpr Korv::Int16 kGridAssemblyVersion = 5; // 2: the cut lines, 3: the baseline curve,
                                                // 4: the frame layout and the cells,
                                                // 5: arc edges and arc-sided cells

bool finite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
using qelarch::finitePositive;
using qelarch::scaled;

// A closed ring of the points (bulge per segment), counter-clockwise, in a new profile.
Korv::ErrorStatus ringProfile(const KvArray<KvGePoint2d>& pts, const KvArray<double>& bulges, QelGeProfile& out) {
    auto ring = std::make_unique<QelGeRing>(pts, bulges);
    ring->setOrientation(true);
    return out.appendRing(ring.release());
}
} // namespace

// ---- structural members -------------------------------------------------------------------------

QelsDbMember::QelsDbMember() = default;
QelsDbMember::~QelsDbMember() = default;

KvGeVector3d QelsDbMember::axis() const {
    const KvGeVector3d d = mEnd - mStart;
    return d.length() > 0 ? d / d.length() : KvGeVector3d(0, 0, 1);
}

double QelsDbMember::length() const { return (mEnd - mStart).length(); }

Korv::ErrorStatus QelsDbMember::connectToMember(const QelsDbMember* other) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (other == nullptr || other == this || other->objectId() == objectId()) return Korv::eBadInput;
    const KvDbObjectId id = other->objectId();
    if (std::find(mMemberConnections.begin(), mMemberConnections.end(), id) == mMemberConnections.end())
        mMemberConnections.push_back(id);
    return Korv::eOk;
}

KvGePoint3d QelsDbMember::closestPointTo(const KvGePoint3d& point, bool extend) const {
    assertReadEnabled();
    const KvGeVector3d d = mEnd - mStart;
    const double len2 = d.dotProduct(d);
    if (len2 <= 0.0) return mStart;
    double t = (point - mStart).dotProduct(d) / len2;
    if (!extend) t = std::clamp(t, 0.0, 1.0);
    return mStart + d * t;
}

Korv::ErrorStatus QelsDbMember::setBulge(double bulge) {
    if (!std::isfinite(bulge) || std::fabs(bulge) > 1.0 || (bulge != 0.0 && mShape != kCurved)) return Korv::eBadInput;
    assertWriteEnabled();
    mBulge = bulge;
    return Korv::eOk;
}

double QelsDbMember::pathLength() const {
    const double chord = length();
    if (mBulge == 0.0) return chord;
    const double half = 2.0 * std::atan(std::fabs(mBulge)); // half the arc's angle
    return chord / 2.0 / std::sin(half) * 2.0 * half;
}

std::vector<KvGePoint3d> QelsDbMember::pathPointsLocal(int chords) const {
    const double L = length();
    if (mBulge == 0.0 || chords < 1) return {KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, L)};
    // The arc in the x/z plane round its centre, from angle -a to a about the middle.
    const double a = 2.0 * std::atan(mBulge), r = L / 2.0 / std::sin(a);
    const double cx = mBulge * L / 2.0 - r;
    std::vector<KvGePoint3d> points;
    for (int k = 0; k <= chords; ++k) {
        const double t = -a + 2.0 * a * k / chords;
        points.emplace_back(cx + r * std::cos(t), 0.0, L / 2.0 + r * std::sin(t));
    }
    points.front() = KvGePoint3d(0, 0, 0);
    points.back() = KvGePoint3d(0, 0, L);
    return points;
}

void QelsDbMember::updateEcs() {
    const KvGeVector3d z = axis();
    // A y direction given at placement wins while it stays off the axis.
    KvGeVector3d x = mYDir.crossProduct(z);
    if (mYDir.length() < 1e-9 || x.length() < 1e-9) x = KvGeVector3d(0, 0, 1).crossProduct(z);
    x = x.length() < 1e-9 ? KvGeVector3d(1, 0, 0) : x / x.length();
    KvGeVector3d y = z.crossProduct(x);
    if (mRoll != 0.0) { // the roll turns the cross-section about the axis
        const KvGeVector3d turned = x * std::cos(mRoll) + y * std::sin(mRoll);
        y = z.crossProduct(turned);
        x = turned;
    }
    KvGeMatrix3d m;
    m.setCoordSystem(mStart, x, y, z);
    (void)QelDbGeo::setEcs(m);
}

Korv::ErrorStatus QelsDbMember::set(const KvGePoint3d& start, const KvGePoint3d& end, int type, int shape) {
    if (!finite(start) || !finite(end) || (end - start).length() < 1e-9 || type < kBeam || type > kBrace ||
        shape < kStraight || shape > kCurved)
        return Korv::eBadInput;
    assertWriteEnabled();
    mStart = start;
    mEnd = end;
    mType = type;
    mShape = shape;
    if (shape != kCurved) mBulge = 0.0; // only a curved member bends
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::set(const KvGePoint3d& start, const KvGePoint3d& end, int type,
                                    const KvGeVector3d& yDirection) {
    const KvGeVector3d d = end - start;
    if (!std::isfinite(yDirection.x) || !std::isfinite(yDirection.y) || !std::isfinite(yDirection.z) ||
        yDirection.length() < 1e-9 || (d.length() > 0 && yDirection.crossProduct(d / d.length()).length() < 1e-9))
        return Korv::eBadInput;
    assertWriteEnabled();
    const KvGeVector3d previous = mYDir;
    mYDir = yDirection / yDirection.length();
    const Korv::ErrorStatus es = set(start, end, type, kStraight);
    if (es != Korv::eOk) mYDir = previous;
    return es;
}

Korv::ErrorStatus QelsDbMember::update() {
    assertWriteEnabled();
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setArc(const KvGePoint3d& start, const KvGePoint3d& middle, const KvGePoint3d& end,
                                       const KvGeVector3d& normal, int type) {
    if (!finite(start) || !finite(middle) || !finite(end) || !std::isfinite(normal.length()) || normal.length() < 1e-9)
        return Korv::eBadInput;
    const KvGeVector3d chord = end - start;
    const double L = chord.length();
    if (L < 1e-9 || std::fabs(normal.dotProduct(chord / L)) / normal.length() > 1e-6) return Korv::eBadInput;
    const KvGeVector3d off = middle - (start + chord / 2.0);
    if ((middle - start).crossProduct(chord).length() < 1e-9 * L) return Korv::eBadInput; // on one line
    // The stand-in bends a member in the plane of its z and x only.
    const KvGeVector3d z = chord / L;
    KvGeVector3d x = KvGeVector3d(0, 0, 1).crossProduct(z);
    x = x.length() < 1e-9 ? KvGeVector3d(1, 0, 0) : x / x.length();
    const double sagitta = off.dotProduct(x);
    if ((off - x * sagitta).length() > 1e-6 * std::max(1.0, L)) return Korv::eBadInput;
    const double bulge = 2.0 * sagitta / L;
    if (std::fabs(bulge) > 1.0 + 1e-12) return Korv::eBadInput;
    assertWriteEnabled();
    const KvGeVector3d previous = mYDir;
    mYDir = KvGeVector3d(0, 0, 0); // the bend needs the axis rule's x
    if (Korv::ErrorStatus es = set(start, end, type, kCurved); es != Korv::eOk) {
        mYDir = previous;
        return es;
    }
    mBulge = std::max(-1.0, std::min(1.0, bulge));
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setAlongPolyline(const KvDbPolyline& path, const KvGeVector3d& normal, int type) {
    const unsigned int n = path.numVerts();
    if (n < 2 || !std::isfinite(normal.length()) || normal.length() < 1e-9) return Korv::eBadInput;
    KvGePoint3d first, last;
    if (path.getPointAt(0, first) != Korv::eOk || path.getPointAt(n - 1, last) != Korv::eOk) return Korv::eBadInput;
    double bulge = 0.0;
    if (n == 2 && path.getBulgeAt(0, bulge) == Korv::eOk && bulge != 0.0) {
        // The arc's middle: the chord's middle moved by the sagitta to its right for a
        // positive (counter-clockwise) bulge, in the polyline's plane.
        const KvGeVector3d chord = last - first;
        const KvGeVector3d across = normal.crossProduct(chord) / normal.length();
        const KvGePoint3d middle = first + chord / 2.0 - across * (bulge / 2.0);
        return setArc(first, middle, last, normal, type);
    }
    return set(first, last, type, kStraight);
}

Korv::ErrorStatus QelsDbMember::setStartOffset(double offset) {
    if (!std::isfinite(offset)) return Korv::eBadInput;
    assertWriteEnabled();
    mStartOffset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setEndOffset(double offset) {
    if (!std::isfinite(offset)) return Korv::eBadInput;
    assertWriteEnabled();
    mEndOffset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setJustCrossSection(int value) {
    assertWriteEnabled();
    mJustCross = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setJustComponents(int value) {
    assertWriteEnabled();
    mJustComps = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setJustification(int value) {
    assertWriteEnabled();
    mJust = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setRoll(double roll) {
    if (!std::isfinite(roll)) return Korv::eBadInput;
    assertWriteEnabled();
    mRoll = roll;
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setNotes(const wchar_t* notes) {
    assertWriteEnabled();
    mNotes = notes != nullptr ? notes : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::setSection(double width, double depth) {
    if (!finitePositive(width) || !finitePositive(depth)) return Korv::eBadInput;
    assertWriteEnabled();
    mWidth = width;
    mDepth = depth;
    return Korv::eOk;
}

bool QelsDbMember::styleSection(QelGeProfile& profile) const {
    profile.removeAllRings();
    if (styleId().isNull()) return false;
    KvDbObjectPointer<QelsDbMemberStyle> style(styleId(), KvDb::kForRead);
    return style.openStatus() == Korv::eOk && style->crossSection(profile);
}

void QelsDbMember::crossSection(QelGeProfile& profile) const {
    if (styleSection(profile)) return;
    const double w = mWidth / 2.0, d = mDepth / 2.0;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(-w, -d), KvGePoint2d(w, -d), KvGePoint2d(w, d), KvGePoint2d(-w, d)})
        pts.append(p);
    (void)ringProfile(pts, KvArray<double>(), profile);
}

Korv::ErrorStatus QelsDbMember::planOutline(QelGeProfile& profile) const {
    profile.removeAllRings();
    if (!axis().isParallelTo(KvGeVector3d(0, 0, 1))) return Korv::eNotApplicable;
    crossSection(profile);
    profile.transformBy(getEcs());
    for (int i = 0; i < profile.numRings(); ++i) profile.ringAt(i)->setOrientation(true);
    return Korv::eOk;
}

double QelsDbMember::height() const {
    assertReadEnabled();
    // The corners of the box at both ends, in world coordinates.
    const KvGeMatrix3d m = getEcs();
    QelGeProfile section;
    crossSection(section);
    KvGePoint2d low, high;
    section.getExtents(low, high);
    double lo = 0, hi = 0;
    bool first = true;
    for (double z : {0.0, length()})
        for (double x : {low.x, high.x})
            for (double y : {low.y, high.y}) {
                const double h = (m * KvGePoint3d(x, y, z)).z;
                lo = first ? h : std::min(lo, h);
                hi = first ? h : std::max(hi, h);
                first = false;
            }
    return hi - lo;
}

Korv::ErrorStatus QelsDbMember::getPathCurves(double startOffset, double endOffset, int,
                                              std::vector<KvGeCurve3d*>& curves) const {
    assertReadEnabled();
    curves.clear();
    const double len = length();
    if (!(startOffset >= 0) || !(endOffset >= 0) || startOffset + endOffset >= len - 1e-9) return Korv::eBadInput;
    const KvGeVector3d z = axis();
    if (mBulge != 0.0) {
        // The stand-in's offsets are 0: the whole arc, through its middle.
        const KvGeMatrix3d ecs = getEcs();
        const double L = length();
        const KvGePoint3d middle = ecs * KvGePoint3d(mBulge * L / 2.0, 0.0, L / 2.0);
        curves.push_back(new KvGeCircArc3d(mStart, middle, mEnd));
        return Korv::eOk;
    }
    curves.push_back(new KvGeLineSeg3d(mStart + z * startOffset, mEnd - z * endOffset));
    return Korv::eOk;
}

bool QelsDbMember::tangentAt(const KvGePoint3d& point, KvGeVector3d& tangent) const {
    const double L = length();
    const KvGePoint3d p = getEcs().inverse() * point;
    if (mBulge == 0.0) {
        if (std::fabs(p.x) > 1e-6 || std::fabs(p.y) > 1e-6 || p.z < -1e-9 || p.z > L + 1e-9) return false;
        tangent = axis();
        return true;
    }
    // The arc round its centre (cx, 0, L/2) by the signed radius r, from angle -a to a.
    const double a = 2.0 * std::atan(mBulge), r = L / 2.0 / std::sin(a), cx = mBulge * L / 2.0 - r;
    const double u = (p.x - cx) / r, w = (p.z - L / 2.0) / r;
    if (std::fabs(p.y) > 1e-6 || std::fabs(std::hypot(u, w) - 1.0) * std::fabs(r) > 1e-6) return false;
    const double t = std::atan2(w, u);
    if (std::fabs(t) > std::fabs(a) + 1e-9) return false;
    tangent = getEcs() * KvGeVector3d(-std::sin(t), 0.0, std::cos(t));
    return true;
}

namespace {
// The stretches of the line y = c inside the cross-section (even-odd over all its rings,
// arcs finely faceted; a vertex on the line counts once).
std::vector<std::pair<double, double>> stretchesAt(const QelGeProfile& section, double c) {
    std::vector<double> xs;
    for (int i = 0; i < section.numRings(); ++i) {
        const std::vector<KvGePoint2d> polygon = qelarch::ringPolygon(*section.ringAt(i), 4096);
        for (size_t k = 0; k < polygon.size(); ++k) {
            const KvGePoint2d& p = polygon[k];
            const KvGePoint2d& q = polygon[(k + 1) % polygon.size()];
            if ((p.y <= c) != (q.y <= c)) xs.push_back(p.x + (c - p.y) * (q.x - p.x) / (q.y - p.y));
        }
    }
    std::sort(xs.begin(), xs.end());
    std::vector<std::pair<double, double>> stretches;
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
        if (xs[k + 1] - xs[k] > 1e-12) stretches.emplace_back(xs[k], xs[k + 1]);
    return stretches;
}

// Whether the direction lies along the tangent within 0.02 rad either way: a direction
// taken from sample points of an arc (a hundredth of the arc apart at most half a right
// angle round) is that close.
bool nearlyAlong(const KvGeVector3d& direction, const KvGeVector3d& tangent) {
    const KvGeVector3d d = direction.normal(), t = tangent.normal();
    return d.crossProduct(t).length() <= std::sin(0.02);
}

// The signed angle that turns a about the origin onto b.
double turn(const KvGeVector2d& a, const KvGeVector2d& b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}
} // namespace

Korv::ErrorStatus QelsDbMember::planSection(double c, QelGeProfile& profile) const {
    profile.removeAllRings();
    QelGeProfile section;
    crossSection(section);
    const std::vector<std::pair<double, double>> stretches = stretchesAt(section, c);
    if (stretches.empty()) return Korv::eNotApplicable;
    // The member's x and z run level: a point (x, z) of its own lies at x ex + z ez in plan.
    const KvGeMatrix3d ecs = getEcs();
    const KvGeVector3d ex = ecs * KvGeVector3d(1, 0, 0), ez = ecs * KvGeVector3d(0, 0, 1);
    auto plan = [&](double x, double z) { return KvGePoint2d(x * ex.x + z * ez.x, x * ex.y + z * ez.y); };
    const double L = length();
    for (const auto& [q0, q1] : stretches) {
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        if (mBulge == 0.0) {
            for (const KvGePoint2d& p : {plan(q0, 0), plan(q1, 0), plan(q1, L), plan(q0, L)}) pts.append(p);
        } else {
            // Two arcs round the path's centre at the radii the stretch's ends keep along the
            // sweep, joined by the radial lines of the two end faces.
            const double a = 2.0 * std::atan(mBulge), r = L / 2.0 / std::sin(a), cx = mBulge * L / 2.0 - r;
            if ((r + q0) * (r + q1) <= 0.0) return Korv::eNotApplicable; // the section reaches past the centre
            auto at = [&](double t, double rho) { return plan(cx + rho * std::cos(t), L / 2.0 + rho * std::sin(t)); };
            const KvGePoint2d centre = plan(cx, L / 2.0);
            auto bulgeOf = [&](const KvGePoint2d& from, const KvGePoint2d& middle) {
                return std::tan(turn(from - centre, middle - centre) / 2.0);
            };
            const KvGePoint2d p1 = at(-a, r + q0), p2 = at(-a, r + q1), p3 = at(a, r + q1), p4 = at(a, r + q0);
            for (const KvGePoint2d& p : {p1, p2, p3, p4}) pts.append(p);
            for (double b : {0.0, bulgeOf(p2, at(0.0, r + q1)), 0.0, bulgeOf(p4, at(0.0, r + q0))}) bulges.append(b);
        }
        auto ring = std::make_unique<QelGeRing>(pts, bulges);
        ring->setOrientation(true);
        if (Korv::ErrorStatus es = profile.appendRing(ring.release()); es != Korv::eOk) return es;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::section(const KvGePoint3d& point, const KvGeVector3d& normal,
                                        QelGeProfile*& profile) const {
    assertReadEnabled();
    profile = nullptr;
    if (normal.length() < 1e-12) return Korv::eNotApplicable;
    const KvGeVector3d z = axis();
    KvGeVector3d tangent;
    const KvGeTol atEnd(1e-9, 1e-9);
    // Across a straight member's axis within the member; across a bent member's arc at one
    // of its points, or across its chord at an end.
    const double along = (point - mStart).dotProduct(z);
    const bool across = mBulge == 0.0 ? normal.isParallelTo(z) && along >= -1e-9 && along <= length() + 1e-9
                                      : (tangentAt(point, tangent) && nearlyAlong(normal, tangent)) ||
                                            (normal.isParallelTo(z) &&
                                             (point.isEqualTo(mStart, atEnd) || point.isEqualTo(mEnd, atEnd)));
    if (across) {
        profile = new QelGeProfile;
        crossSection(*profile);
        return Korv::eOk;
    }
    // A level member cut by a horizontal plane: its plan section, relative to the start.
    if (normal.isParallelTo(KvGeVector3d(0, 0, 1)) && std::fabs(z.z) < 1e-9) {
        auto plan = std::make_unique<QelGeProfile>();
        if (Korv::ErrorStatus es = planSection(point.z - mStart.z, *plan); es != Korv::eOk) return es;
        profile = plan.release();
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

namespace {
// Where an end-shape lies along a straight member of the length: its offset from the start,
// or from the end (offsets from the end are zero or negative). An end end-shape at 0 from the
// start, as a new component has, stands for the member's end.
double endShapeStation(const QelsMemberEndShape& end, double offset, bool isEnd, double length) {
    if (end.nodeId().relativeEnd == QelsMemberNodeId::kFromEnd) return length + offset;
    return isEnd && offset == 0.0 ? length : offset;
}

// The polygon without repeated consecutive corners (the last against the first too).
std::vector<KvGePoint2d> distinctCorners(const std::vector<KvGePoint2d>& ring) {
    std::vector<KvGePoint2d> out;
    for (const KvGePoint2d& p : ring)
        if (out.empty() || !out.back().isEqualTo(p)) out.push_back(p);
    while (out.size() > 1 && out.back().isEqualTo(out.front())) out.pop_back();
    return out;
}

KvGePoint2d vertexMean(const std::vector<KvGePoint2d>& ring) {
    KvGePoint2d c(0, 0);
    for (const KvGePoint2d& p : ring) c += p.asVector();
    return KvGePoint2d(c.x / ring.size(), c.y / ring.size());
}

// The points of a path (open, at least two points) at each share of the way along it that
// `at` lists (0 to 1).
std::vector<KvGePoint2d> pointsAtShares(const std::vector<KvGePoint2d>& path, const std::vector<double>& at) {
    std::vector<double> cumulative(1, 0.0);
    for (size_t i = 1; i < path.size(); ++i) cumulative.push_back(cumulative.back() + path[i - 1].distanceTo(path[i]));
    const double total = cumulative.back();
    std::vector<KvGePoint2d> out;
    size_t k = 0;
    for (double t : at) {
        const double d = t * total;
        while (k + 2 < path.size() && cumulative[k + 1] <= d) ++k;
        const double len = cumulative[k + 1] - cumulative[k];
        const double f = len > 0.0 ? std::clamp((d - cumulative[k]) / len, 0.0, 1.0) : 0.0;
        out.push_back(path[k] + (path[k + 1] - path[k]) * f);
    }
    return out;
}

// Each corner's share of the way along the path, from 0 at its first to 1 at its last point.
std::vector<double> cornerShares(const std::vector<KvGePoint2d>& path) {
    std::vector<double> t(1, 0.0);
    for (size_t i = 1; i < path.size(); ++i) t.push_back(t.back() + path[i - 1].distanceTo(path[i]));
    for (double& v : t) v = t.back() > 0.0 ? v / t.back() : 0.0;
    return t;
}

// Two counter-clockwise rings brought to one corner count with point i of the one facing point
// i of the other, so the ruled sides neither twist nor fold. Corners both rings share (in the
// same order round) stay on each other, so what the rings have in common rises straight; with
// none shared the second ring starts at the corner that points most nearly the same way from
// its vertex mean as the first ring's start. Between two such matched corners the stretches of
// the two rings are joined corner to corner when they have as many corners, else both are
// resampled at the union of their corners' shares of the stretch's length: every corner of
// either ring is kept and faces a point on the other's outline.
void matchCorners(std::vector<KvGePoint2d>& a, std::vector<KvGePoint2d>& b) {
    const KvGeTol same(1e-9, 1e-9);
    std::vector<std::pair<size_t, size_t>> anchors;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (a[i].isEqualTo(b[j], same)) {
                // Kept while the corners run round both rings the same way.
                const size_t j0 = anchors.empty() ? j : anchors.front().second;
                const size_t rel = (j + b.size() - j0) % b.size();
                if (anchors.empty() || rel > (anchors.back().second + b.size() - j0) % b.size())
                    anchors.emplace_back(i, j);
                break;
            }
    if (anchors.empty()) {
        const KvGePoint2d ca = vertexMean(a), cb = vertexMean(b);
        const double startAngle = (a.front() - ca).angle();
        size_t start = 0;
        double best = 0.0;
        for (size_t j = 0; j < b.size(); ++j) {
            const double d = std::fabs(std::remainder((b[j] - cb).angle() - startAngle, 2.0 * M_PI));
            if (j == 0 || d < best - 1e-9) best = d, start = j;
        }
        anchors.emplace_back(0, start);
    }
    std::vector<KvGePoint2d> ra, rb;
    for (size_t k = 0; k < anchors.size(); ++k) {
        const auto [i0, j0] = anchors[k];
        const auto [i1, j1] = anchors[(k + 1) % anchors.size()];
        // The stretch from this matched corner to the next (round to the first again).
        std::vector<KvGePoint2d> pa, pb;
        for (size_t i = i0;; i = (i + 1) % a.size()) {
            pa.push_back(a[i]);
            if (pa.size() > 1 && i == i1) break;
        }
        for (size_t j = j0;; j = (j + 1) % b.size()) {
            pb.push_back(b[j]);
            if (pb.size() > 1 && j == j1) break;
        }
        if (pa.size() != pb.size()) {
            const std::vector<double> ta = cornerShares(pa), tb = cornerShares(pb);
            std::vector<double> shares(ta);
            shares.insert(shares.end(), tb.begin(), tb.end());
            std::sort(shares.begin(), shares.end());
            shares.erase(std::unique(shares.begin(), shares.end(), [](double x, double y) { return y - x < 1e-9; }),
                         shares.end());
            pa = pointsAtShares(pa, shares);
            pb = pointsAtShares(pb, shares);
        }
        // The stretch's last point is the next one's first.
        ra.insert(ra.end(), pa.begin(), pa.end() - 1);
        rb.insert(rb.end(), pb.begin(), pb.end() - 1);
    }
    a.swap(ra);
    b.swap(rb);
}

// The ruled solid between two polygons at z0 and z1 (either winding, any corner counts), their
// corners matched by matchCorners.
Volumod::Body ruledLoft(std::vector<KvGePoint2d> a, std::vector<KvGePoint2d> b, double z0, double z1) {
    a = distinctCorners(a);
    b = distinctCorners(b);
    if (a.size() < 3 || b.size() < 3) return Volumod::Body();
    for (std::vector<KvGePoint2d>* ring : {&a, &b})
        if (qelarch::signedArea(*ring) < 0.0) std::reverse(ring->begin(), ring->end());
    matchCorners(a, b);
    const size_t n = a.size();
    const auto at = [](const KvGePoint2d& p, double z) { return Volumod::Point3d(p.x, p.y, z); };
    Volumod::Body body;
    std::vector<Volumod::Point3d> cap;
    for (size_t i = n; i-- > 0;) cap.push_back(at(a[i], z0)); // the bottom faces down
    (void)new Volumod::Face(cap.data(), static_cast<int>(cap.size()), 0, true, &body);
    cap.clear();
    for (size_t i = 0; i < n; ++i) cap.push_back(at(b[i], z1));
    (void)new Volumod::Face(cap.data(), static_cast<int>(cap.size()), 0, true, &body);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Each side quadrilateral as two triangles, as its corners need not lie in one plane.
        const Volumod::Point3d p0 = at(a[i], z0), p1 = at(a[j], z0), q1 = at(b[j], z1), q0 = at(b[i], z1);
        if (!a[i].isEqualTo(a[j])) {
            const Volumod::Point3d t[3] = {p0, p1, q1};
            (void)new Volumod::Face(t, 3, 0, true, &body);
        }
        if (!b[i].isEqualTo(b[j])) {
            const Volumod::Point3d t[3] = {p0, q1, q0};
            (void)new Volumod::Face(t, 3, 0, true, &body);
        }
    }
    body.stitchFaces();
    return body;
}

// The holes of two end shapes paired for the loft: each hole of the shape with fewer holes
// (in ring order) takes the nearest free hole of the other by centroid, so equal hole sets pair
// one to one and a hole never tunnels across to a far one. Holes left without a partner have
// nothing to run into and are closed (the material is kept). Pairs are (ring of a, ring of b).
std::vector<std::pair<int, int>> pairedHoles(const QelGeProfile& a, const QelGeProfile& b) {
    const bool aFewer = a.numRings() <= b.numRings();
    const QelGeProfile& few = aFewer ? a : b;
    const QelGeProfile& many = aFewer ? b : a;
    std::vector<bool> taken(static_cast<size_t>(std::max(many.numRings(), 1)), false);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i < few.numRings(); ++i) {
        const KvGePoint2d c = few.ringAt(i)->centroid();
        int best = -1;
        double bestDistance = 0.0;
        for (int j = 1; j < many.numRings(); ++j) {
            if (taken[static_cast<size_t>(j)]) continue;
            const double d = (many.ringAt(j)->centroid() - c).length();
            if (best < 0 || d < bestDistance) best = j, bestDistance = d;
        }
        if (best < 0) break;
        taken[static_cast<size_t>(best)] = true;
        pairs.emplace_back(aFewer ? i : best, aFewer ? best : i);
    }
    return pairs;
}
} // namespace

Korv::ErrorStatus QelsDbMember::componentBodies(Volumod::Body& body, bool& built) const {
    built = false;
    std::vector<std::pair<int, Volumod::Body>> pieces;
    if (Korv::ErrorStatus es = componentPiecesLocal(pieces); es != Korv::eOk) return es;
    Volumod::Body result;
    try {
        for (auto& [component, piece] : pieces) {
            if (result.isNull()) result = std::move(piece);
            else result += piece;
        }
    } catch (...) {
        return Korv::eModelerFailed;
    }
    if (result.isNull()) return Korv::eOk;
    body = result;
    built = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::componentPiecesLocal(std::vector<std::pair<int, Volumod::Body>>& pieces) const {
    pieces.clear();
    if (mBulge != 0.0 || styleId().isNull()) return Korv::eOk;
    KvDbObjectPointer<QelsDbMemberStyle> style(styleId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return Korv::eOk;
    const double len = length();
    const int perTurn = qelbase::facetChordsPerTurn(database());
    try {
        for (int k = 0; k < style->numMemberComponents(); ++k) {
            const QelsMemberComponent* c = style->memberComponent(k);
            const double z0 = endShapeStation(c->ends[0], c->startOffset, false, len);
            const double z1 = endShapeStation(c->ends[1], c->endOffset, true, len);
            QelGeProfile shapes[2];
            const bool has0 = style->endProfile(k, 0, shapes[0]), has1 = style->endProfile(k, 1, shapes[1]);
            if ((!has0 && !has1) || !(z1 > z0 + 1e-9)) continue; // nothing to loft
            // An end without a shape takes the other end's.
            if (!has0) shapes[0] = shapes[1];
            if (!has1) shapes[1] = shapes[0];
            const KvGeVector2d off0 = has0 || !has1 ? c->ends[0].offset() : c->ends[1].offset();
            const KvGeVector2d off1 = has1 || !has0 ? c->ends[1].offset() : c->ends[0].offset();
            shapes[0].translateBy(off0);
            shapes[1].translateBy(off1);
            Volumod::Body piece;
            if (c->shapeEntry(0) == c->shapeEntry(1) || !has0 || !has1) {
                if (off0.isEqualTo(off1)) {
                    // One shape at one place: the prism, with its holes and the profile's faceting.
                    if (qelprofile::extrudeProfile(shapes[0], z1 - z0, piece) != Korv::eOk) return Korv::eModelerFailed;
                    piece.translate(Volumod::Vector3d(0, 0, z0));
                }
            }
            if (piece.isNull()) {
                if (shapes[0].numRings() == 0 || shapes[1].numRings() == 0) continue;
                const std::vector<KvGePoint2d> a = qelarch::ringPolygon(*shapes[0].ringAt(0), perTurn);
                const std::vector<KvGePoint2d> b = qelarch::ringPolygon(*shapes[1].ringAt(0), perTurn);
                if (a.size() < 3 || b.size() < 3) continue;
                piece = ruledLoft(a, b, z0, z1);
                // Paired holes are ruled the same way and taken out of the outer solid.
                for (const auto& [i, j] : pairedHoles(shapes[0], shapes[1])) {
                    const std::vector<KvGePoint2d> h0 = qelarch::ringPolygon(*shapes[0].ringAt(i), perTurn);
                    const std::vector<KvGePoint2d> h1 = qelarch::ringPolygon(*shapes[1].ringAt(j), perTurn);
                    if (h0.size() < 3 || h1.size() < 3) continue;
                    piece -= ruledLoft(h0, h1, z0, z1);
                }
                if (piece.isNull()) continue; // the holes took it all
            }
            pieces.emplace_back(k, std::move(piece));
        }
    } catch (...) {
        pieces.clear();
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::bodyLocal(Volumod::Body& body) const {
    if (Korv::ErrorStatus es = ownBodyLocal(body); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::applyBodyParts(mBodyParts[0], false, 0, body); es != Korv::eOk) return es;
    return qelarch::applyBodyParts(mBodyParts[1], true, 2, body);
}

Korv::ErrorStatus QelsDbMember::ownBodyLocal(Volumod::Body& body) const {
    if (mBulge != 0.0) {
        // The cross-section's outer ring across the first chord at the start, swept along the arc.
        QelGeProfile section;
        crossSection(section);
        const int perTurn = qelarch::curvedWallChordsPerTurn(database());
        const double angle = 4.0 * std::atan(std::fabs(mBulge));
        const int chords = std::max(2, static_cast<int>(std::ceil(angle / (2.0 * M_PI) * perTurn - 1e-9)));
        const std::vector<KvGePoint3d> path = pathPointsLocal(chords);
        if (section.numRings() == 0 || path.size() < 2) return Korv::eModelerFailed;
        const KvGeVector3d d0 = (path[1] - path[0]).normal();
        const KvGeVector3d u = KvGeVector3d(0, 1, 0).crossProduct(d0).normal(); // the section's x
        std::vector<Volumod::Point3d> ring;
        for (const KvGePoint2d& q : qelarch::ringPolygon(*section.ringAt(0), perTurn)) {
            const KvGePoint3d p = path[0] + u * q.x + KvGeVector3d(0, 1, 0) * q.y;
            ring.emplace_back(p.x, p.y, p.z);
        }
        std::vector<Volumod::Point3d> along;
        for (const KvGePoint3d& p : path) along.emplace_back(p.x, p.y, p.z);
        try {
            Volumod::Body face;
            (void)new Volumod::Face(ring.data(), static_cast<int>(ring.size()), 0, true, &face);
            std::vector<int> startIndices, endIndices;
            body = Volumod::Body::extrusionAlongPath(
                face, Volumod::Body(), along.data(), nullptr, static_cast<int>(along.size()), false, true,
                Volumod::Point3d::kNull, 1.0, 0.0, Volumod::MorphingMap::kNull, false, startIndices, endIndices);
            if (!body.isNull() && body.isNegated()) body.negate();
        } catch (...) {
            body.init(true);
        }
        return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
    }
    // The style's components lofted between their end shapes.
    if (bool built = false; componentBodies(body, built) != Korv::eOk) return Korv::eModelerFailed;
    else if (built) return Korv::eOk;
    // The style's cross-section swept along the (straight) axis.
    if (QelGeProfile section; styleSection(section)) {
        const Korv::ErrorStatus es = qelprofile::extrudeProfile(section, length(), body);
        return es == Korv::eOk ? es : Korv::eModelerFailed;
    }
    body = Volumod::Body::box(Volumod::Point3d(-mWidth / 2.0, -mDepth / 2.0, 0),
                              Volumod::Vector3d(mWidth, mDepth, length()));
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::transformBy(const KvGeMatrix3d& xform) {
    const KvGePoint3d s = xform * mStart, e = xform * mEnd;
    if (!finite(s) || !finite(e) || (e - s).length() < 1e-9) return Korv::eBadInput;
    assertWriteEnabled();
    mStart = s;
    mEnd = e;
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    mStart = scaled(mStart, f);
    mEnd = scaled(mEnd, f);
    mWidth *= f;
    mDepth *= f;
    mStartOffset *= f;
    mEndOffset *= f;
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kMemberVersion);
    filer->writePoint3d(mStart);
    filer->writePoint3d(mEnd);
    filer->writeInt32(mType);
    filer->writeInt32(mShape);
    filer->writeDouble(mWidth);
    filer->writeDouble(mDepth);
    filer->writeDouble(mBulge);
    filer->writeDouble(mStartOffset);
    filer->writeDouble(mEndOffset);
    filer->writeDouble(mRoll);
    filer->writeInt32(mJustCross);
    filer->writeInt32(mJustComps);
    filer->writeInt32(mJust);
    filer->writeVector3d(mYDir);
    filer->writeString(mNotes.c_str());
    filer->writeInt32(static_cast<Korv::Int32>(mMemberConnections.size()));
    for (const KvDbObjectId& other : mMemberConnections) filer->writeSoftPointerId(KvDbSoftPointerId(other));
    for (const QelBodyPartList& list : mBodyParts) qelarch::writeBodyParts(filer, list);
    return filer->filerStatus();
}

const QelBodyPartList& QelsDbMember::bodyParts(int list) const {
    static const QelBodyPartList kNone;
    assertReadEnabled();
    return list == 0 || list == 1 ? mBodyParts[list] : kNone;
}

Korv::ErrorStatus QelsDbMember::addBodyPart(int list, int opCode, const Volumod::Body& body) {
    if (list != 0 && list != 1) return Korv::eBadInput;
    assertWriteEnabled();
    return qelarch::addBodyPart(mBodyParts[list], opCode, body);
}

Korv::ErrorStatus QelsDbMember::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(filer, kMemberVersion, version); es != Korv::eOk) return es;
    KvGePoint3d start, end;
    Korv::Int32 type = 0, shape = 0;
    double width = 0, depth = 0, bulge = 0;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    filer->readInt32(&type);
    filer->readInt32(&shape);
    filer->readDouble(&width);
    filer->readDouble(&depth);
    if (version >= 2) filer->readDouble(&bulge);
    double startOffset = 0, endOffset = 0, roll = 0;
    Korv::Int32 justCross = 0, justComps = 0, just = 5;
    KvGeVector3d yDir(0, 0, 0);
    std::wstring notes;
    if (version >= 3) {
        filer->readDouble(&startOffset);
        filer->readDouble(&endOffset);
        filer->readDouble(&roll);
        filer->readInt32(&justCross);
        filer->readInt32(&justComps);
        filer->readInt32(&just);
        filer->readVector3d(&yDir);
        filer->readString(notes);
    }
    std::vector<KvDbObjectId> joined;
    if (version >= 4) {
        Korv::Int32 count = 0;
        filer->readInt32(&count);
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        if (count < 0 || count > 100000) return Korv::eFileCorrupt;
        for (Korv::Int32 i = 0; i < count; ++i) {
            KvDbSoftPointerId other;
            filer->readSoftPointerId(&other);
            joined.push_back(other);
        }
    }
    QelBodyPartList parts[2];
    if (version >= 5)
        for (QelBodyPartList& list : parts)
            if (Korv::ErrorStatus es = qelarch::readBodyParts(filer, list); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (!std::isfinite(startOffset) || !std::isfinite(endOffset) || !std::isfinite(roll) || !std::isfinite(yDir.x) ||
        !std::isfinite(yDir.y) || !std::isfinite(yDir.z))
        return Korv::eFileCorrupt;
    mStartOffset = startOffset, mEndOffset = endOffset, mRoll = roll;
    mJustCross = justCross, mJustComps = justComps, mJust = just;
    mYDir = yDir;
    mNotes = notes;
    mMemberConnections = std::move(joined);
    mBodyParts[0] = std::move(parts[0]);
    mBodyParts[1] = std::move(parts[1]);
    if (!finite(start) || !finite(end) || (end - start).length() < 1e-9 || type < kBeam || type > kBrace ||
        shape < kStraight || shape > kCurved || !finitePositive(width) || !finitePositive(depth) ||
        !std::isfinite(bulge) || std::fabs(bulge) > 1.0 || (bulge != 0.0 && shape != kCurved))
        return Korv::eFileCorrupt;
    mBulge = bulge;
    mStart = start;
    mEnd = end;
    mType = type;
    mShape = shape;
    mWidth = width;
    mDepth = depth;
    updateEcs();
    return Korv::eOk;
}

// ---- grid assemblies ----------------------------------------------------------------------------

QelDbGridAssembly::QelDbGridAssembly() = default;
QelDbGridAssembly::~QelDbGridAssembly() = default;

Korv::ErrorStatus QelDbGridAssembly::setHeight(double height) {
    if (!finitePositive(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mHeight = height;
    mBuiltInSizes &= ~1u;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::setChordLength(double length) {
    if (!finitePositive(length)) return Korv::eBadInput;
    assertWriteEnabled();
    mLength = length;
    mBuiltInSizes &= ~2u;
    return Korv::eOk;
}

KvGePoint3d QelDbGridAssembly::endPoint() const { return getEcs() * KvGePoint3d(chordLength(), 0, 0); }

Korv::ErrorStatus QelDbGridAssembly::setBaseline(const KvGePoint3d& start, const KvGePoint3d& end, double bulge) {
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    if (!finite(start) || !finite(end) || !std::isfinite(bulge) || length < 1e-9 ||
        (bulge != 0.0 && !isKindOf(QelDbCurtainWallLayout::desc())))
        return Korv::eBadInput;
    assertWriteEnabled();
    const KvGeVector3d x((end.x - start.x) / length, (end.y - start.y) / length, 0), z(0, 0, 1);
    KvGeMatrix3d m;
    m.setCoordSystem(start, x, z.crossProduct(x), z);
    if (Korv::ErrorStatus es = setEcs(m); es != Korv::eOk) return es;
    mLength = length;
    mBuiltInSizes &= ~2u;
    mBulge = bulge;
    mCurve = KvDbObjectId();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::setBaselineCurve(const KvDbObjectId& curveId) {
    if (!isKindOf(QelDbCurtainWallLayout::desc())) return Korv::eBadInput;
    assertWriteEnabled();
    if (curveId.isNull()) {
        mCurve = KvDbObjectId();
        mBulge = 0.0;
        return Korv::eOk;
    }
    KvDbCurve* curve = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(curve, curveId, KvDb::kForRead); es != Korv::eOk) return es;
    KvArray<KvGePoint3d> points;
    const Korv::ErrorStatus es = qelarch::sampleCurve(curve, 1, points);
    curve->close();
    if (es != Korv::eOk) return es;
    const KvGePoint3d start = points.first(), end = points.last();
    if (std::hypot(end.x - start.x, end.y - start.y) >= 1e-9) {
        if (Korv::ErrorStatus placed = setBaseline(start, end); placed != Korv::eOk) return placed;
    }
    mBulge = 0.0;
    mCurve = curveId;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::setDepth(double depth) {
    if (!finitePositive(depth)) return Korv::eBadInput;
    assertWriteEnabled();
    mDepth = depth;
    mBuiltInSizes &= ~4u;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::setFrameWidth(double width) {
    if (!std::isfinite(width) || width < 0) return Korv::eBadInput;
    assertWriteEnabled();
    mFrameWidth = width;
    mBuiltInSizes &= ~8u;
    return Korv::eOk;
}

void QelDbGridAssembly::joinedDatabase() {
    QelDbGeo::joinedDatabase();
    // A metre drawing must not get a 100 m deep assembly from a default meant in millimetres.
    double* sizes[] = {&mHeight, &mLength, &mDepth, &mFrameWidth};
    for (unsigned bit = 0; bit < 4; ++bit)
        if (mBuiltInSizes & (1u << bit)) *sizes[bit] = qelarch::fromMillimetres(database(), *sizes[bit]);
    mBuiltInSizes = 0;
}

Korv::ErrorStatus QelDbGridAssembly::planOutlineLocal(QelGeProfile& profile) const {
    profile.removeAllRings();
    const double L = chordLength(), b = bulge(), hd = depth() / 2.0;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    if (b == 0.0) {
        for (const KvGePoint2d& p : {KvGePoint2d(0, -hd), KvGePoint2d(L, -hd), KvGePoint2d(L, hd), KvGePoint2d(0, hd)})
            pts.append(p);
        return ringProfile(pts, bulges, profile);
    }
    // The centre of the baseline arc lies on the chord's perpendicular bisector; a positive
    // bulge runs counter-clockwise, so the arc passes right of the chord.
    const KvGePoint2d c(L / 2.0, (L / 2.0) * (1.0 - b * b) / (2.0 * b));
    const double r = c.distanceTo(KvGePoint2d(0, 0));
    if (r <= hd) return Korv::eBadInput;
    auto at = [&](const KvGePoint2d& p, double rr) { return c + (p - c) * (rr / r); };
    const KvGePoint2d s(0, 0), e(L, 0);
    for (const KvGePoint2d& p : {at(s, r + hd), at(e, r + hd), at(e, r - hd), at(s, r - hd)}) pts.append(p);
    for (double v : {b, 0.0, -b, 0.0}) bulges.append(v);
    return ringProfile(pts, bulges, profile);
}

Korv::ErrorStatus QelDbGridAssembly::planOutline(QelGeProfile& profile) const {
    if (Korv::ErrorStatus es = planOutlineLocal(profile); es != Korv::eOk) return es;
    profile.transformBy(getEcs());
    for (int i = 0; i < profile.numRings(); ++i) profile.ringAt(i)->setOrientation(true);
    return Korv::eOk;
}

KvDbCurve* QelDbGridAssembly::planLine() const {
    assertReadEnabled();
    if (!mCurve.isNull()) return nullptr;
    const KvGeMatrix3d ecs = getEcs();
    const KvGePoint3d start = ecs * KvGePoint3d(0, 0, 0), end = ecs * KvGePoint3d(mLength, 0, 0);
    if (mBulge == 0.0) return new KvDbLine(start, end);
    // The arc through both ends whose centre lies on the chord's perpendicular bisector
    // (as the plan outline has it), counter-clockwise from the smaller angle.
    const double L = mLength, b = mBulge;
    const KvGePoint3d c = ecs * KvGePoint3d(L / 2.0, (L / 2.0) * (1.0 - b * b) / (2.0 * b), 0);
    const double r = c.distanceTo(start);
    const double a0 = std::atan2(start.y - c.y, start.x - c.x), a1 = std::atan2(end.y - c.y, end.x - c.x);
    return b > 0 ? new KvDbArc(c, r, a0, a1) : new KvDbArc(c, r, a1, a0);
}

KvGeCurve2d* QelGridFrameEdge::curve() const {
    if (bulge == 0.0) return new KvGeLineSeg2d(start, end);
    return new KvGeCircArc2d(start, end, bulge);
}

QelGeRing QelGridCell::outlineRing() const {
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    if (outline.empty()) {
        for (const KvGePoint2d& p : {lower, KvGePoint2d(upper.x, lower.y), upper, KvGePoint2d(lower.x, upper.y)})
            points.append(p);
    } else {
        for (const KvGePoint2d& p : outline) points.append(p);
        for (double b : outlineBulges) bulges.append(b);
    }
    QelGeRing ring(points, bulges);
    if (ring.isClockwise()) ring.reverse();
    return ring;
}

namespace {
// Whether the cell holds a door, window or opening in place of its infill (a notify open
// tells, also while the opening is open for write).
bool holdsOpening(const QelGridCell& cell) {
    if (!cell.inGrid || cell.infillId.isNull()) return false;
    KvDbObjectPointer<QelDbOpeningBase> held(cell.infillId, KvDb::kForNotify);
    return held.openStatus() == Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbGridAssembly::cellHoleLocal(const QelGridCell& cell, Volumod::Body& hole) const {
    hole.init(true);
    const int perTurn = qelbase::facetChordsPerTurn(database());
    const double across = depth(); // beyond both faces
    if (mBulge == 0.0) {
        // The cell's region in the elevation (x along, y up) swept across the assembly.
        const QelGeRing ring = cell.outlineRing();
        if (qelprofile::extrudeRing(ring, KvGeVector3d(0, 0, across), perTurn, true, hole) != Korv::eOk)
            return Korv::eModelerFailed;
        KvGeMatrix3d upright;
        upright.setCoordSystem(KvGePoint3d::kOrigin, KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1),
                               KvGeVector3d(0, -1, 0));
        hole.transform(Volumod::Transf3d(upright));
        return Korv::eOk;
    }
    // On an arc the elevation's x runs along the arc: the piece of the band between the
    // cell's x bounds (as lengths along the baseline), from its lower to its upper y.
    const double L = mLength, b = mBulge;
    const KvGePoint2d c(L / 2.0, (L / 2.0) * (1.0 - b * b) / (2.0 * b));
    const double r = c.distanceTo(KvGePoint2d(0, 0)), sign = b > 0 ? 1.0 : -1.0;
    const double a0 = std::atan2(-c.y, -c.x);
    const double t0 = cell.lower.x / r, t1 = cell.upper.x / r;
    if (!(t1 > t0) || !(cell.upper.y > cell.lower.y)) return Korv::eBadInput;
    const double ro = r + across, ri = std::max(r - across, (r - depth() / 2.0) / 2.0);
    auto at = [&](double t, double rr) {
        const double a = a0 + sign * t;
        return KvGePoint2d(c.x + rr * std::cos(a), c.y + rr * std::sin(a));
    };
    const double piece = sign * std::tan((t1 - t0) / 4.0);
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (const KvGePoint2d& p : {at(t0, ro), at(t1, ro), at(t1, ri), at(t0, ri)}) pts.append(p);
    for (double v : {piece, 0.0, -piece, 0.0}) bulges.append(v);
    QelGeRing ring(pts, bulges);
    if (ring.isClockwise()) ring.reverse();
    hole = qelarch::prism(qelarch::ringPolygon(ring, perTurn), cell.lower.y, cell.upper.y - cell.lower.y);
    return hole.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::bodyLocal(Volumod::Body& body) const {
    body.init(true);
    QelGeProfile outline;
    if (Korv::ErrorStatus es = planOutlineLocal(outline); es != Korv::eOk) return es;
    // A straight curtain wall joined at an end ends where its plan does: on the corner's cut, or
    // round the corner's one member where it draws it.
    std::vector<KvGePoint2d> plan;
    std::vector<qelarch::CurtainWallAtWallEnd> atWallEnds;
    if (isKindOf(QelDbCurtainWallLayout::desc())) plan = qelarch::curtainWallBodyOutline(*this, atWallEnds);
    if (plan.size() < 3) plan = qelarch::ringPolygon(*outline.ringAt(0), qelbase::facetChordsPerTurn(database()));
    body = qelarch::prism(plan, 0.0, height());
    if (body.isNull()) return Korv::eModelerFailed;
    // Against a wall's end: the corner's member added, the wall's footprint (taller than the
    // curtain wall, so that no face is shared with its top or foot) taken away.
    for (size_t i = 0; i < atWallEnds.size();) {
        const qelarch::CurtainWallAtWallEnd& end = atWallEnds[i++];
        try {
            if (end.member.size() > 2) {
                const Volumod::Body member = qelarch::prism(end.member, 0.0, height());
                if (!member.isNull()) body += member;
            }
            Volumod::Body footprint = qelarch::prism(end.wallFootprint, -1.0, height() + 2.0);
            for (bool more = end.withNext; more && i < atWallEnds.size(); more = atWallEnds[i++].withNext) {
                const Volumod::Body next = qelarch::prism(atWallEnds[i].wallFootprint, -1.0, height() + 2.0);
                if (!next.isNull()) footprint += next;
            }
            if (!footprint.isNull()) body -= footprint;
        } catch (...) {
            return Korv::eModelerFailed;
        }
    }
    // A door, window or opening in a cell replaces the cell's infill: the cell is open.
    for (const QelGridCell& cell : mCells) {
        if (!holdsOpening(cell)) continue;
        Volumod::Body hole;
        if (cellHoleLocal(cell, hole) != Korv::eOk || hole.isNull()) continue;
        try {
            body -= hole;
        } catch (...) {
            return Korv::eModelerFailed;
        }
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

namespace {
bool finitePoint(const KvGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool validEdge(const QelGridFrameEdge& e) {
    return finitePoint(e.start) && finitePoint(e.end) && e.start.distanceTo(e.end) > 1e-9 && e.elementDef >= -1 &&
           std::isfinite(e.bulge);
}

bool validCell(const QelGridCell& c) {
    if (!finitePoint(c.lower) || !finitePoint(c.upper) || c.lower.x > c.upper.x || c.lower.y > c.upper.y) return false;
    if (!c.outline.empty() && c.outline.size() < 3) return false;
    if (!c.outlineBulges.empty() && c.outlineBulges.size() != c.outline.size()) return false;
    if (!std::all_of(c.outlineBulges.begin(), c.outlineBulges.end(), [](double b) { return std::isfinite(b); }))
        return false;
    return std::all_of(c.outline.begin(), c.outline.end(), finitePoint);
}

constexpr Korv::Int32 kMostGridItems = 100000;

void writePoint(KvDbDwgFiler* filer, const KvGePoint2d& p) {
    filer->writeDouble(p.x);
    filer->writeDouble(p.y);
}

void readPoint(KvDbDwgFiler* filer, KvGePoint2d& p) {
    filer->readDouble(&p.x);
    filer->readDouble(&p.y);
}

// A count of grid items as filed; false (corrupt) outside 0..kMostGridItems.
bool readCount(KvDbDwgFiler* filer, Korv::Int32 least, size_t& count) {
    Korv::Int32 n = 0;
    filer->readInt32(&n);
    if (filer->filerStatus() != Korv::eOk || n < least || n > kMostGridItems) return false;
    count = static_cast<size_t>(n);
    return true;
}

Korv::ErrorStatus readGrid(KvDbDwgFiler* filer, Korv::Int16 version, std::vector<QelGridFrameEdge>& edges,
                           std::vector<QelGridCell>& cells) {
    size_t n = 0;
    if (!readCount(filer, 0, n)) return filer->filerStatus() != Korv::eOk ? filer->filerStatus() : Korv::eFileCorrupt;
    edges.resize(n);
    for (QelGridFrameEdge& e : edges) {
        Korv::Int32 def = -1;
        readPoint(filer, e.start);
        readPoint(filer, e.end);
        filer->readInt32(&def);
        filer->readBool(&e.excluded);
        if (version >= 5) filer->readDouble(&e.bulge);
        e.elementDef = def;
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        if (!validEdge(e)) return Korv::eFileCorrupt;
    }
    if (!readCount(filer, 0, n)) return filer->filerStatus() != Korv::eOk ? filer->filerStatus() : Korv::eFileCorrupt;
    cells.resize(n);
    for (QelGridCell& c : cells) {
        KvDbSoftPointerId infill;
        filer->readBool(&c.inGrid);
        filer->readBool(&c.panel);
        readPoint(filer, c.lower);
        readPoint(filer, c.upper);
        filer->readSoftPointerId(&infill);
        c.infillId = infill;
        size_t points = 0;
        if (!readCount(filer, 0, points))
            return filer->filerStatus() != Korv::eOk ? filer->filerStatus() : Korv::eFileCorrupt;
        c.outline.resize(points);
        for (KvGePoint2d& p : c.outline) readPoint(filer, p);
        if (version >= 5) {
            size_t bulges = 0;
            if (!readCount(filer, 0, bulges))
                return filer->filerStatus() != Korv::eOk ? filer->filerStatus() : Korv::eFileCorrupt;
            c.outlineBulges.resize(bulges);
            for (double& b : c.outlineBulges) filer->readDouble(&b);
        }
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        if (!validCell(c)) return Korv::eFileCorrupt;
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbGridAssembly::setFrameEdges(const std::vector<QelGridFrameEdge>& edges) {
    if (edges.size() > static_cast<size_t>(kMostGridItems) || !std::all_of(edges.begin(), edges.end(), validEdge))
        return Korv::eBadInput;
    assertWriteEnabled();
    mEdges = edges;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::setCells(const std::vector<QelGridCell>& cells) {
    if (cells.size() > static_cast<size_t>(kMostGridItems) || !std::all_of(cells.begin(), cells.end(), validCell))
        return Korv::eBadInput;
    for (const QelGridCell& c : cells)
        if (c.outline.size() > static_cast<size_t>(kMostGridItems)) return Korv::eBadInput;
    assertWriteEnabled();
    mCells = cells;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    const double f = scale.scaleFactor();
    mHeight *= f;
    mLength *= f;
    mDepth *= f;
    mFrameWidth *= f;
    if (f != 1.0) mBuiltInSizes = 0; // scaled sizes are meant in the units they are scaled to
    auto scaled = [f](KvGePoint2d& p) { p = KvGePoint2d(p.x * f, p.y * f); };
    for (QelGridFrameEdge& e : mEdges) {
        scaled(e.start);
        scaled(e.end);
    }
    for (QelGridCell& c : mCells) {
        scaled(c.lower);
        scaled(c.upper);
        for (KvGePoint2d& p : c.outline) scaled(p);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kGridAssemblyVersion);
    filer->writeDouble(mHeight);
    filer->writeDouble(mLength);
    filer->writeDouble(mDepth);
    filer->writeDouble(mFrameWidth);
    filer->writeDouble(mBulge);
    qelarch::writeCutLine(filer, mHasTop ? &mTop : nullptr);
    qelarch::writeCutLine(filer, mHasBottom ? &mBottom : nullptr);
    filer->writeSoftPointerId(KvDbSoftPointerId(mCurve));
    filer->writeInt32(static_cast<Korv::Int32>(mEdges.size()));
    for (const QelGridFrameEdge& e : mEdges) {
        writePoint(filer, e.start);
        writePoint(filer, e.end);
        filer->writeInt32(e.elementDef);
        filer->writeBool(e.excluded);
        filer->writeDouble(e.bulge);
    }
    filer->writeInt32(static_cast<Korv::Int32>(mCells.size()));
    for (const QelGridCell& c : mCells) {
        filer->writeBool(c.inGrid);
        filer->writeBool(c.panel);
        writePoint(filer, c.lower);
        writePoint(filer, c.upper);
        filer->writeSoftPointerId(KvDbSoftPointerId(c.infillId));
        filer->writeInt32(static_cast<Korv::Int32>(c.outline.size()));
        for (const KvGePoint2d& p : c.outline) writePoint(filer, p);
        filer->writeInt32(static_cast<Korv::Int32>(c.outlineBulges.size()));
        for (double b : c.outlineBulges) filer->writeDouble(b);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbGridAssembly::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(filer, kGridAssemblyVersion, version); es != Korv::eOk) return es;
    double height = 0, length = 0, depth = 0, frame = 0, bulge = 0;
    filer->readDouble(&height);
    filer->readDouble(&length);
    filer->readDouble(&depth);
    filer->readDouble(&frame);
    filer->readDouble(&bulge);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (!finitePositive(height) || !finitePositive(length) || !finitePositive(depth) || !std::isfinite(frame) ||
        frame < 0 || !std::isfinite(bulge))
        return Korv::eFileCorrupt;
    QelWallCutLine top, bottom;
    bool hasTop = false, hasBottom = false;
    if (version >= 2) {
        if (Korv::ErrorStatus es = qelarch::readCutLine(filer, top, hasTop); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = qelarch::readCutLine(filer, bottom, hasBottom); es != Korv::eOk) return es;
    }
    KvDbSoftPointerId curve;
    if (version >= 3) {
        filer->readSoftPointerId(&curve);
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    }
    std::vector<QelGridFrameEdge> edges;
    std::vector<QelGridCell> cells;
    if (version >= 4) {
        if (Korv::ErrorStatus es = readGrid(filer, version, edges, cells); es != Korv::eOk) return es;
    }
    mEdges = std::move(edges);
    mCells = std::move(cells);
    mTop = top;
    mBottom = bottom;
    mHasTop = hasTop;
    mHasBottom = hasBottom;
    mHeight = height;
    mLength = length;
    mDepth = depth;
    mFrameWidth = frame;
    mBulge = bulge;
    mCurve = curve;
    mBuiltInSizes = 0;
    return Korv::eOk;
}

#define QELARCH_GRID_ASSEMBLY_MEMBERS(CLASS_NAME)                                                                      \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;
QELARCH_GRID_ASSEMBLY_MEMBERS(QelDbCurtainWallLayout)
QELARCH_GRID_ASSEMBLY_MEMBERS(QelDbCurtainWallUnit)
#undef QELARCH_GRID_ASSEMBLY_MEMBERS

namespace qelarch {
Korv::ErrorStatus placeInCell(QelDbOpeningBase* opening, QelDbGridAssembly* assembly, int cell) {
    if (opening == nullptr || assembly == nullptr || cell < 0 || cell >= static_cast<int>(assembly->cells().size()))
        return Korv::eBadInput;
    if (opening->objectId().isNull() || assembly->objectId().isNull() || opening->database() != assembly->database())
        return Korv::eNotInDatabase;
    auto* anchor = new QelDbAnchorToRef;
    (void)anchor->setReferenceId(assembly->objectId()); // not null
    (void)anchor->setRefEcs(assembly->getEcs());
    if (Korv::ErrorStatus es = opening->setAnchor(anchor); es != Korv::eOk) {
        delete anchor;
        return es;
    }
    anchor->close();
    std::vector<QelGridCell> cells = assembly->cells();
    cells[static_cast<size_t>(cell)].infillId = opening->objectId();
    if (Korv::ErrorStatus es = assembly->setCells(cells); es != Korv::eOk) return es;
    const KvGePoint2d corner = cells[static_cast<size_t>(cell)].lower;
    return opening->setEcs(assembly->getEcs() * KvGeMatrix3d::translation(KvGeVector3d(corner.x, 0.0, corner.y)));
}

Korv::ErrorStatus isInGridCell(const QelDbGeo* object, bool& inCell) {
    inCell = false;
    if (object == nullptr) return Korv::eBadInput;
    if (object->anchorId().isNull()) return Korv::eOk;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, object->anchorId(), KvDb::kForRead) != Korv::eOk) return Korv::eNotApplicable;
    const QelDbAnchorToRef* toRef = QelDbAnchorToRef::cast(anchor);
    const KvDbObjectId reference = toRef != nullptr ? toRef->referenceId() : KvDbObjectId();
    anchor->close();
    if (reference.isNull()) return Korv::eOk;
    KvDbObject* held = nullptr;
    if (kvdbOpenObject(held, reference, KvDb::kForRead) == Korv::eOk) {
        inCell = QelDbGridAssembly::cast(held) != nullptr;
        held->close();
    }
    return Korv::eOk;
}

void initMemberClasses() {
    qelbase::initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelsDbMember::className(), QelDbGridAssembly::className(),
                                        QelDbCurtainWallLayout::className(), QelDbCurtainWallUnit::className(),
                                        QelDbWindowAssembly::className()});
    }
    QelsDbMember::rxInit();
    QelDbGridAssembly::rxInit();
    QelDbCurtainWallLayout::rxInit();
    QelDbCurtainWallUnit::rxInit();
    QelDbWindowAssembly::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qelarch

namespace {
struct MemberClassesAtLoad {
    MemberClassesAtLoad() { qelarch::initMemberClasses(); }
} gMemberClassesAtLoad;
} // namespace
