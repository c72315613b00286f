/// \file Openings seen in plan.
#include "qelarch/QelOpeningPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "QelArchInternal.h"
#include "QelWallSectionCuts.h"

namespace qelarch {

Korv::ErrorStatus openingPlanSection(const QelDbOpeningBase* opening, double depth, QelGeProfile& out) {
    if (opening == nullptr || !std::isfinite(depth) || depth <= 0) return Korv::eBadInput;
    const KvGeMatrix3d ecs = opening->getEcs();
    const double w = opening->width();
    const KvGePoint3d local[4] = {{0, -depth / 2, 0}, {w, -depth / 2, 0}, {w, depth / 2, 0}, {0, depth / 2, 0}};
    KvGePoint2d corner[4];
    for (int i = 0; i < 4; ++i) {
        const KvGePoint3d p = ecs * local[i];
        corner[i] = KvGePoint2d(p.x, p.y);
    }
    auto ring = std::make_unique<QelGeRing>();
    for (int i = 0; i < 4; ++i) {
        auto* seg = new QelGeSegment2d(corner[i], corner[(i + 1) % 4], 0.0);
        if (ring->appendSegment(seg) != Korv::eOk) return Korv::eBadInput;
    }
    if (ring->isClockwise()) ring->reverse();
    return out.appendRing(ring.release());
}

Korv::ErrorStatus planMiddle(const QelDbGeo* object, KvGePoint3d& middle) {
    if (object == nullptr) return Korv::eBadInput;
    Volumod::Body body;
    if (object->bodyWorld(body) != Korv::eOk || body.isNull()) return Korv::eModelerFailed;
    const Volumod::Point3d mid = body.interval().mid();
    middle = KvGePoint3d(mid.x, mid.y, object->location().z);
    return Korv::eOk;
}

namespace {
// Where an opening's frame lies across its wall, in its own coordinates: the wall's two faces
// (y), the middle between them and the frame's width and depth; a free opening takes its frame
// depth as the wall's thickness.
struct OpeningAcross {
    double first = 0.0, second = 0.0, middle = 0.0;
    double frameWidth = 0.0, frameDepth = 0.0;
    bool flipAlong = false, flipAcross = false;
};

OpeningAcross openingAcross(const QelDbOpeningBase& opening, const QelOpeningFrame& frame, double depth) {
    OpeningAcross a;
    bool inWall = false;
    QelDbWall* wall = nullptr;
    if (!opening.wallId().isNull() && kvdbOpenObject(wall, opening.wallId(), KvDb::kForRead) == Korv::eOk) {
        wall->faceOffsets(a.first, a.second);
        inWall = std::fabs(a.second - a.first) > 0.0;
        wall->close();
    }
    if (!(depth > 0.0) || !std::isfinite(depth)) depth = inWall ? std::fabs(a.second - a.first) : 0.0;
    if (!inWall) {
        a.first = -depth / 2.0;
        a.second = depth / 2.0;
    }
    a.middle = (a.first + a.second) / 2.0;
    a.frameDepth = depth;
    a.frameWidth = std::isfinite(frame.frameWidth) ? std::clamp(frame.frameWidth, 0.0, opening.width() / 2.0) : 0.0;
    QelDbAnchor* anchor = nullptr;
    if (opening.openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
        if (const auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) {
            a.flipAlong = toWall->flipX();
            a.flipAcross = toWall->flipY();
        }
        opening.closeAnchor(anchor);
    }
    return a;
}

// The plan height in the opening's coordinates: the drawing's cut plane above the wall's base.
double planHeight(const QelDbOpeningBase& opening) {
    return QelDispRepManager::cutPlaneHeight(opening.database()) - opening.sill();
}

void streamRectangle(QelStreamKorv& stream, double x0, double y0, double x1, double y1, double z) {
    if (!(x1 - x0 > 0.0) || !(y1 - y0 > 0.0)) return; // nothing of no size
    KvArray<KvGePoint3d> corners;
    for (const KvGePoint3d& p :
         {KvGePoint3d(x0, y0, z), KvGePoint3d(x1, y0, z), KvGePoint3d(x1, y1, z), KvGePoint3d(x0, y1, z)})
        corners.append(p);
    stream.streamPolyline(corners, true, 0);
}

void streamLine(QelStreamKorv& stream, const KvGePoint3d& from, const KvGePoint3d& to) {
    if (from.distanceTo(to) > 0.0) stream.stream(from, to);
}

// The frame at both jambs.
void streamJambFrames(QelStreamKorv& stream, const OpeningAcross& a, double width, double z) {
    const double y0 = a.middle - a.frameDepth / 2.0, y1 = a.middle + a.frameDepth / 2.0;
    streamRectangle(stream, 0.0, y0, a.frameWidth, y1, z);
    streamRectangle(stream, width - a.frameWidth, y0, width, y1, z);
}
} // namespace

namespace {
// The arc of a curved wall in an opening's own coordinates: its centre, the baseline's radius
// and whether its +y side (the wall's left) lies towards the centre.
struct WallArc {
    bool curved = false;
    KvGePoint2d centre;
    double radius = 0.0;
    bool leftInside = true;
};

WallArc wallArcOf(const QelDbOpeningBase& opening) {
    WallArc arc;
    QelDbWall* wall = nullptr;
    if (opening.wallId().isNull() || kvdbOpenObject(wall, opening.wallId(), KvDb::kForRead) != Korv::eOk) return arc;
    if (wall->baselineKind() == 2) {
        if (std::unique_ptr<KvGeCircArc3d> world{wall->getArc(false)}) {
            const KvGePoint3d c = opening.getEcs().inverse() * world->center();
            arc.curved = std::isfinite(world->radius()) && world->radius() > 0.0;
            arc.centre = KvGePoint2d(c.x, c.y);
            arc.radius = world->radius();
            arc.leftInside = wall->bulge() > 0.0;
        }
    }
    wall->close();
    return arc;
}

// Streams the part of the circle about the arc's centre through the line y = y0 on the wall's
// side between x0 and x1 (the opening's planes across the wall), as an arc; a straight line
// where the circle misses a plane.
void streamAlongArc(QelStreamKorv& stream, const WallArc& arc, double x0, double x1, double y0, double z) {
    const double r = arc.radius + (arc.leftInside ? -y0 : y0);
    auto onCircle = [&](double x, KvGePoint3d& p) {
        const double dx = x - arc.centre.x, h2 = r * r - dx * dx;
        if (!(r > 0.0) || h2 < 0.0) return false;
        const double h = std::sqrt(h2);
        // The crossing on the wall's side of the centre, nearest the straight line.
        const double a = arc.centre.y + h, b = arc.centre.y - h;
        p = KvGePoint3d(x, std::fabs(a - y0) < std::fabs(b - y0) ? a : b, z);
        return true;
    };
    KvGePoint3d from, to;
    if (!(x1 - x0 > 0.0) || !onCircle(x0, from) || !onCircle(x1, to)) {
        streamLine(stream, KvGePoint3d(x0, y0, z), KvGePoint3d(x1, y0, z));
        return;
    }
    const KvGeVector3d half =
        (from - KvGePoint3d(arc.centre.x, arc.centre.y, z)) + (to - KvGePoint3d(arc.centre.x, arc.centre.y, z));
    if (half.length() <= 0.0) {
        streamLine(stream, from, to);
        return;
    }
    const KvGePoint3d through = KvGePoint3d(arc.centre.x, arc.centre.y, z) + half.normal() * r;
    stream.streamArc(from, through, to);
}
} // namespace

namespace {
// One leg of a corner window in plan: its own coordinates (x along the leg, y across its wall, z up),
// the joint's x in them and which way the leg runs from it, and its frame there.
struct PlanLeg {
    KvGeMatrix3d ecs;
    double jointX = 0.0, direction = 1.0, width = 0.0;
    OpeningAcross a;
};

// The corners, in leg `m`'s own coordinates, of its frame at the joint, one closed outline. The
// mitre is the line through the points where each of its frame's edges meets the other leg's edge
// on the same side of the corner. Where both points lie within the frame's width of the joint, the
// piece runs from the frame's width off the joint up to the mitre, so that the two legs' frames
// meet there without overlapping. Where they lie beyond it (a frame deeper than twice its width at
// a square corner), the line would run through the leg's glass: the member ends square at the
// joint, and only behind the joint does it run on to the mitre, over its half of the outer corner
// between the joint and the two frames' outer edges. Either way the two legs' pieces close the
// corner, as their bodies do. False where the legs run in one line or the leg has no frame.
bool jointFrameOutline(const PlanLeg& m, const PlanLeg& other, double z, KvArray<KvGePoint3d>& corners) {
    const KvGePoint3d joint = m.ecs * KvGePoint3d(m.jointX, 0.0, 0.0),
                      otherJoint = other.ecs * KvGePoint3d(other.jointX, 0.0, 0.0);
    const KvGeVector3d out1 = m.ecs * KvGeVector3d::kXAxis * m.direction,
                       out2 = other.ecs * KvGeVector3d::kXAxis * other.direction;
    const KvGeVector3d y1 = m.ecs * KvGeVector3d::kYAxis, y2 = other.ecs * KvGeVector3d::kYAxis;
    const double cross = out1.x * out2.y - out1.y * out2.x;
    if (std::fabs(cross) < 1e-9 * out1.length() * out2.length()) return false;
    // The edge towards the other leg meets the other's edge towards this one.
    const double s1 = y1.dotProduct(out2) > 0.0 ? 1.0 : -1.0, s2 = y2.dotProduct(out1) > 0.0 ? 1.0 : -1.0;
    auto edges = [](const OpeningAcross& a, double towards) {
        const double lo = a.middle - a.frameDepth / 2.0, hi = a.middle + a.frameDepth / 2.0;
        return towards > 0.0 ? std::pair<double, double>(hi, lo) : std::pair<double, double>(lo, hi);
    };
    const auto [in1, out1Edge] = edges(m.a, s1);
    const auto [in2, out2Edge] = edges(other.a, s2);
    // joint + e y1 + s out1 = joint + f y2 + t out2, solved for s.
    auto alongAtMitre = [&](double e, double f) {
        const KvGeVector3d d = (otherJoint - joint) + y2 * f - y1 * e;
        return (d.x * out2.y - d.y * out2.x) / cross;
    };
    const double sIn = alongAtMitre(in1, in2), sOut = alongAtMitre(out1Edge, out2Edge);
    const double fw = m.a.frameWidth;
    if (!(fw > 0.0)) return false;
    auto local = [&](double s, double e) { return KvGePoint3d(m.jointX + m.direction * s, e, z); };
    auto add = [&](const KvGePoint3d& p) {
        if (corners.length() == 0 || corners[corners.length() - 1].distanceTo(p) > 1e-9) corners.append(p);
    };
    if (sIn <= fw + 1e-12 && sOut <= fw + 1e-12) {
        // Where the inner edges meet at the frame's width, the piece is a triangle.
        for (const KvGePoint3d& p : {local(fw, in1), local(sIn, in1), local(sOut, out1Edge), local(fw, out1Edge)})
            add(p);
        return true;
    }
    // The mitre crosses the joint's line between the edges where the outer corner lies behind it.
    if (!(sOut < 0.0) || !(sIn > 0.0)) return false;
    const double eJoint = in1 + (out1Edge - in1) * sIn / (sIn - sOut);
    for (const KvGePoint3d& p :
         {local(fw, in1), local(0.0, in1), local(0.0, eJoint), local(sOut, out1Edge), local(fw, out1Edge)})
        add(p);
    return true;
}

// A leg's frames: at its free end as at any jamb, at the joint the piece that closes the corner
// with the other leg's (both jambs as at any window where there is no corner to close).
void streamLegFrames(QelStreamKorv& stream, const PlanLeg& m, const PlanLeg& other, double z) {
    KvArray<KvGePoint3d> corners;
    if (!jointFrameOutline(m, other, z, corners)) {
        streamJambFrames(stream, m.a, m.width, z);
        return;
    }
    const double y0 = m.a.middle - m.a.frameDepth / 2.0, y1 = m.a.middle + m.a.frameDepth / 2.0;
    const double freeX = m.jointX + m.direction * m.width;
    streamRectangle(stream, std::min(freeX, freeX - m.direction * m.a.frameWidth), y0,
                    std::max(freeX, freeX - m.direction * m.a.frameWidth), y1, z);
    stream.streamPolyline(corners, true, 0);
}

// A corner window turns into its connected wall: the leg there is drawn as the window is in its
// own wall, from the joint along the connected wall for the leg's length, across that wall's faces
// (a curved connected wall takes no corner window). The connected leg, when there is one (`leg`
// filled, in the connected wall's coordinates from the joint). Its frame is the style's
// `frameWidth` at its two members, the one closing the corner at the joint and the free jamb, decided on the
// leg's own length as the window's body decides it on the window's width: at most half the leg,
// and the whole leg, no glass, where the frame leaves no hole in a body of the leg's length and
// the window's height (a low window's frame fills both legs alike). Its depth is the style's, or
// the connected wall's thickness where the style's depth follows the wall or is none, as in its body.
bool connectedPlanLeg(const QelDbWindow& window, OpeningAcross a, const QelOpeningFrame& frame, PlanLeg& leg) {
    const double frameWidth = frame.frameWidth;
    const QelCornerWindowRecord& r = window.cornerRecord();
    if (!window.isCornerWindow() || r.connectedWallId.isNull() || !(r.connectedLegLength > 0.0)) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, r.connectedWallId, KvDb::kForRead) != Korv::eOk) return false;
    const bool straight = wall->baselineKind() == 1;
    double first = 0.0, second = 0.0;
    wall->faceOffsets(first, second);
    KvGeVector3d along = wall->endPoint() - wall->startPoint();
    wall->close();
    if (!straight || !(along.length() > 0.0)) return false;
    along.normalize();
    // The leg runs from the joint towards the wall's far end; against the wall's own direction its
    // faces lie mirrored across the baseline.
    if (r.connectedWallFlipped) {
        along = -along;
        std::swap(first, second);
        first = -first;
        second = -second;
    }
    const KvGeMatrix3d ecs = window.getEcs();
    const KvGeVector3d up = (ecs * KvGeVector3d::kZAxis).normal();
    const KvGeVector3d across = up.crossProduct(along);
    leg.ecs = KvGeMatrix3d::alignCoordSys(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                                          KvGeVector3d::kZAxis, ecs * r.jointPoint, along, across, up);
    if (std::fabs(second - first) > 0.0) {
        a.first = first;
        a.second = second;
        a.middle = (first + second) / 2.0;
        if (frame.frameDepthFollowsWall || !(frame.frameDepth > 0.0)) a.frameDepth = std::fabs(second - first);
    }
    leg.jointX = 0.0;
    leg.direction = 1.0;
    leg.width = r.connectedLegLength;
    a.frameWidth = std::isfinite(frameWidth) ? std::clamp(frameWidth, 0.0, leg.width / 2.0) : 0.0;
    if (qelarch::frameFillsOpening(leg.width, window.height(), a.frameWidth)) a.frameWidth = leg.width / 2.0;
    leg.a = a;
    return true;
}

// The connected leg drawn: its frames (the one at the joint mitred against the window's own), the
// glass between them and, above a sill, a line on each face of its wall.
void streamConnectedLeg(const QelDbWindow& window, const PlanLeg& own, const PlanLeg& leg, double z,
                        QelStreamKorv& stream) {
    const OpeningAcross& a = leg.a;
    const double w = leg.width;
    stream.pushTransform(leg.ecs);
    streamLegFrames(stream, leg, own, z);
    streamLine(stream, KvGePoint3d(a.frameWidth, a.middle, z), KvGePoint3d(w - a.frameWidth, a.middle, z));
    if (window.sill() > 0.0 && a.second != a.first)
        for (const double y : {a.first, a.second}) streamLine(stream, KvGePoint3d(0.0, y, 0.0), KvGePoint3d(w, y, 0.0));
    stream.popTransform();
}
} // namespace

void streamWindowPlan(const QelDbWindow& window, QelStreamKorv& stream) {
    double depth = 0.0;
    const QelOpeningFrame frame = window.frameData(&depth);
    const double w = window.width(), z = planHeight(window);
    // The plan is a cut through the window's body, so it takes the body's frame: a frame with no
    // depth outside a wall is a tenth of the smaller side deep, and a frame that leaves no hole
    // in the body (twice its width at least the smaller side) fills the whole width, no glass.
    if (!(depth > 0.0) && window.wallId().isNull()) depth = std::min(w, window.height()) / 10.0;
    OpeningAcross a = openingAcross(window, frame, depth);
    if (qelarch::frameFillsOpening(w, window.height(), a.frameWidth)) a.frameWidth = w / 2.0;
    // In a curved wall the glass follows the wall's middle and the sills its faces, between the
    // opening's planes across the wall.
    const WallArc arc = wallArcOf(window);
    auto along = [&](double x0, double x1, double y, double height) {
        if (arc.curved) streamAlongArc(stream, arc, x0, x1, y, height);
        else streamLine(stream, KvGePoint3d(x0, y, height), KvGePoint3d(x1, y, height));
    };
    // A corner window's two legs share the frame at the joint: each leg's is drawn up to the mitre.
    PlanLeg own, leg;
    own.ecs = window.getEcs();
    own.width = w;
    own.a = a;
    const QelCornerWindowRecord& r = window.cornerRecord();
    own.jointX = r.jointPoint.x > w / 2.0 ? w : 0.0;
    own.direction = own.jointX > 0.0 ? -1.0 : 1.0;
    const bool corner = connectedPlanLeg(window, a, frame, leg);
    stream.pushTransform(window.getEcs());
    if (corner && !arc.curved) streamLegFrames(stream, own, leg, z);
    else streamJambFrames(stream, a, w, z);
    if (w - 2.0 * a.frameWidth > 0.0) along(a.frameWidth, w - a.frameWidth, a.middle, z);
    if (window.sill() > 0.0)
        for (const double y : {a.first, a.second})
            if (a.second != a.first) along(0.0, w, y, 0.0);
    stream.popTransform();
    if (corner) streamConnectedLeg(window, own, leg, z, stream);
}

void streamDoorPlan(const QelDbDoor& door, QelStreamKorv& stream, double swing) {
    double depth = 0.0;
    const QelOpeningFrame frame = door.frameData(&depth);
    // A cut through the door's body: a frame with no depth outside a wall is as deep as that body,
    // and a frame that leaves no hole in it (a low, wide door) fills the width with no leaf.
    if (!(depth > 0.0) && door.wallId().isNull()) depth = 0.1;
    OpeningAcross a = openingAcross(door, frame, depth);
    const double w = door.width(), z = planHeight(door);
    if (qelarch::frameFillsOpening(w, door.height(), a.frameWidth)) a.frameWidth = w / 2.0;
    int leaves = 1;
    QelDbDoorStyle* style = nullptr;
    if (!door.styleId().isNull() && kvdbOpenObject(style, door.styleId(), KvDb::kForRead) == Korv::eOk) {
        if (style->doorType() == QelArch::kDoorDouble) leaves = 2;
        style->close();
    }
    stream.pushTransform(door.getEcs());
    streamJambFrames(stream, a, w, z);
    const double clear = w - 2.0 * a.frameWidth;
    const double leaf = clear / leaves;
    if (std::isfinite(swing) && leaf > 0.0) {
        swing = std::clamp(swing, 0.0, M_PI);
        // In the door's coordinates the leaf opens to +y; the flips mirror the plan in the opening.
        const double side = a.flipAcross ? -1.0 : 1.0;
        const double hingeY = a.middle + side * a.frameDepth / 2.0;
        auto place = [&](double x, double y) { return KvGePoint3d(a.flipAlong ? w - x : x, y, z); };
        for (int k = 0; k < leaves; ++k) {
            // Leaf k hinges at the left jamb (k = 0) or the right one (k = 1) and closes towards the middle.
            const double hingeX = k == 0 ? a.frameWidth : w - a.frameWidth;
            const double dir = k == 0 ? 1.0 : -1.0;
            auto at = [&](double angle) {
                return place(hingeX + dir * leaf * std::cos(angle), hingeY + side * leaf * std::sin(angle));
            };
            const KvGePoint3d hinge = place(hingeX, hingeY);
            streamLine(stream, hinge, at(swing));
            if (swing > 0.0) stream.streamArc(at(0.0), at(swing / 2.0), at(swing));
        }
    }
    stream.popTransform();
}

namespace {

using P2 = KvGePoint2d;
using V2 = KvGeVector2d;

// Ends closer than this in plan (and in height) meet.
constexpr double kEndsMeet = 1e-6;

// One band leaving a corner point: its direction away from the point, its left normal and its
// faces' offsets along that normal.
struct BandAtCorner {
    V2 out, left;
    double lo = 0.0, hi = 0.0, member = 0.0;
    // Its length from the point; a wall's band is marked.
    double length = 0.0;
    bool wall = false;
    // It stands before the curtain wall whose end is looked at in the block.
    bool before = false;
    // A curved curtain wall's first facet, and how far that facet runs along it (its shorter face).
    bool curved = false;
    double facetRun = std::numeric_limits<double>::infinity();
    // A curved one's facets from the end to its other end (world plan), each a convex quad.
    std::vector<std::vector<P2>> facets;
    // Its curtain wall's place in the block, so that every end at a point orders them alike.
    size_t rank = 0;
};

// Bands closer than this round a point meet sharply: their faces on the far side would meet far
// behind the point, so the member ends there on the line between the two bands' square ends.
const double kSharp = 20.0 * M_PI / 180.0;

// Whether two bands lie on each other (no corner to close).
bool coincide(const BandAtCorner& a, const BandAtCorner& b) {
    return a.out.dotProduct(b.out) > 0.0 && std::fabs(a.out.x * b.out.y - a.out.y * b.out.x) <= 1e-9;
}

// A member reaching beyond half a curtain wall's length would meet the member at its other end.
bool reachFits(const BandAtCorner& band, double reach) { return band.wall || reach <= band.length / 2.0; }

// The width of a straight curtain wall's members along its baseline (at most half its length).
double memberWidth(const QelDbGridAssembly& wall) {
    return std::isfinite(wall.frameWidth()) ? std::clamp(wall.frameWidth(), 0.0, wall.chordLength() / 2.0) : 0.0;
}

bool sameEnd(const KvGePoint3d& a, const KvGePoint3d& b) {
    return std::hypot(a.x - b.x, a.y - b.y) <= kEndsMeet && std::fabs(a.z - b.z) <= kEndsMeet;
}

// The band of a straight baseline from `s` to `e` seen from one of its ends (`atStart`),
// faces at lo and hi across its own left normal.
BandAtCorner bandAt(const KvGePoint3d& s, const KvGePoint3d& e, bool atStart, double lo, double hi, double member) {
    V2 d(e.x - s.x, e.y - s.y);
    d = d.normal();
    BandAtCorner b;
    b.member = member;
    b.length = std::hypot(e.x - s.x, e.y - s.y);
    if (atStart) {
        b.out = d;
        b.left = V2(-d.y, d.x);
        b.lo = lo;
        b.hi = hi;
    } else {
        b.out = -d;
        b.left = V2(d.y, -d.x);
        b.lo = -hi;
        b.hi = -lo;
    }
    return b;
}

// Where the face of band `a` at offset `oa` meets the face of band `b` at offset `ob`, as the
// distances along each band from the corner; false for parallel faces.
bool facesMeet(const BandAtCorner& a, double oa, const BandAtCorner& b, double ob, double& sa, double& sb) {
    const double det = a.out.y * b.out.x - a.out.x * b.out.y; // solves sa·a.out − sb·b.out = ob·b.left − oa·a.left
    if (std::fabs(det) <= 1e-12) return false;
    const V2 r = b.left * ob - a.left * oa;
    sa = (r.y * b.out.x - r.x * b.out.y) / det;
    sb = (r.y * a.out.x - r.x * a.out.y) / det;
    return true;
}

// A corner of two bands: the ring of the one member that closes it (world plan) and how far it
// reaches along each band from the corner point. Walking in along the first band and out along
// the second, the first's face at lo runs on into the second's at hi, and its hi into the
// second's lo; both bands are cut on the line through those two corners, and the member reaches
// at least its width along each band, or further where the cut line lies further out (a corner
// narrower than a right angle), so that the cut always lies inside it.
struct CornerMember {
    std::vector<P2> ring;
    double reachFirst = 0.0, reachSecond = 0.0;
};

bool cornerMember(const P2& corner, const BandAtCorner& a, const BandAtCorner& b, CornerMember& out) {
    // Bands lying on each other have no corner a member could close; a sharp corner against a
    // wall is not joined (the wall's footprint would split the member).
    const bool sharp = a.out.dotProduct(b.out) > std::cos(kSharp);
    if (coincide(a, b) || (sharp && (a.wall || b.wall))) return false;
    std::vector<P2> left, right; // the corner points of the two pairs of faces
    double sa = 0.0, sb = 0.0, ra = a.member, rb = b.member;
    auto at = [&](const BandAtCorner& band, double along, double across) {
        return corner + band.out * along + band.left * across;
    };
    for (const bool first : {true, false}) {
        const double oa = first ? a.lo : a.hi, ob = first ? b.hi : b.lo;
        std::vector<P2>& pts = first ? left : right;
        if (facesMeet(a, oa, b, ob, sa, sb) && !(sharp && (sa < 0.0 || sb < 0.0))) {
            pts.push_back(at(a, sa, oa));
            ra = std::max(ra, sa);
            rb = std::max(rb, sb);
        } else { // a straight run on, or the far side of a sharp corner: the square ends
            pts.push_back(at(a, 0.0, oa));
            pts.push_back(at(b, 0.0, ob));
        }
    }
    if (sharp && (!reachFits(a, ra) || !reachFits(b, rb))) return false;
    out.ring.clear();
    out.ring.push_back(at(a, ra, a.lo));
    out.ring.insert(out.ring.end(), left.begin(), left.end());
    out.ring.push_back(at(b, rb, b.hi));
    out.ring.push_back(at(b, rb, b.lo));
    out.ring.insert(out.ring.end(), right.rbegin(), right.rend());
    out.ring.push_back(at(a, ra, a.hi));
    out.reachFirst = ra;
    out.reachSecond = rb;
    return true;
}

// The part of a ring on the side of the line through `p` where (x − p)·`away` ≤ 0.
std::vector<P2> clipRing(const std::vector<P2>& ring, const P2& p, const V2& away) {
    std::vector<P2> out;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const P2& u = ring[i];
        const P2& v = ring[(i + 1) % n];
        const double du = (u - p).dotProduct(away), dv = (v - p).dotProduct(away);
        if (du <= 0.0) out.push_back(u);
        if ((du < 0.0 && dv > 0.0) || (du > 0.0 && dv < 0.0)) out.push_back(u + (v - u) * (du / (du - dv)));
    }
    return out;
}

// The part of a ring outside the wedge with its tip at `q` where (x - q)·`n1` < 0 and (x - q)·`n2` < 0
// (the corner of walls outside which a member lies in a sector wider than a half-turn): the ring
// walked round, each stretch within the wedge replaced by the wedge's sides from where it goes in
// to where it comes out, through the tip where it comes out across the other side. Empty where the
// ring lies wholly within the wedge or goes into it more than once (what is left would not be one
// piece).
std::vector<P2> withoutWedge(const std::vector<P2>& ring, const P2& q, const V2& n1, const V2& n2) {
    constexpr double tol = 1e-12;
    const size_t n = ring.size();
    auto inside = [&](const P2& x) { return (x - q).dotProduct(n1) < -tol && (x - q).dotProduct(n2) < -tol; };
    size_t start = n;
    for (size_t i = 0; i < n && start == n; ++i)
        if (!inside(ring[i])) start = i;
    if (start == n) return {};
    std::vector<P2> out;
    int dips = 0;
    int side = 0; // the wedge's side the ring went in across
    for (size_t k = 0; k < n; ++k) {
        const P2& u = ring[(start + k) % n];
        const P2& v = ring[(start + k + 1) % n];
        if (!inside(u)) out.push_back(u);
        // The stretch of the edge within the wedge, t in (in, off) along it, and the side bounding it.
        double in = 0.0, off = 1.0;
        int inSide = 0, offSide = 0;
        bool empty = false;
        int which = 1;
        for (const V2& m : {n1, n2}) {
            const double fu = (u - q).dotProduct(m), fv = (v - q).dotProduct(m);
            if (fu >= -tol && fv >= -tol) {
                empty = true;
            } else if (fu >= -tol || fv >= -tol) {
                const double t = fu / (fu - fv);
                if (fu >= -tol && t > in) in = t, inSide = which;
                if (fv >= -tol && t < off) off = t, offSide = which;
            }
            ++which;
        }
        if (empty || off - in <= 1e-12) continue;
        if (inSide != 0) {
            out.push_back(u + (v - u) * in);
            side = inSide;
            ++dips;
        }
        if (offSide != 0) {
            if (offSide != side) out.push_back(q);
            out.push_back(u + (v - u) * off);
        }
    }
    return dips > 1 ? std::vector<P2>() : out;
}

// The ring without points on a straight line between their neighbours, nor points where it
// runs back along itself (a clip along a line the ring runs through leaves such spikes).
std::vector<P2> withoutSpikes(std::vector<P2> ring) {
    for (bool again = true; again && ring.size() > 2;) {
        again = false;
        for (size_t i = 0; i < ring.size() && ring.size() > 2; ++i) {
            const P2& prev = ring[(i + ring.size() - 1) % ring.size()];
            const P2& next = ring[(i + 1) % ring.size()];
            const V2 u = ring[i] - prev, v = next - ring[i];
            if (u.length() <= 1e-9 || std::fabs(u.x * v.y - u.y * v.x) <= 1e-12) {
                ring.erase(ring.begin() + static_cast<long>(i));
                again = true;
                break;
            }
        }
    }
    return ring;
}

// Three or more bands leaving one point (curtain walls meeting at their ends in a T, a Y or an X):
// the one member that closes the point. Round the point, each band's left face runs into the next
// band's right face (on into it where the two are collinear); each band is cut square where the
// member begins, at least its member width from the point, or further where a face's meeting
// point lies further out. The ring runs round the point through each band's cut and the meeting
// points between. False where two neighbouring bands lie closer than 20°.
bool junctionMember(const P2& corner, const std::vector<BandAtCorner>& bands, std::vector<P2>& ring,
                    std::vector<double>& reach) {
    const size_t n = bands.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    auto angle = [&](size_t i) { return std::atan2(bands[i].out.y, bands[i].out.x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return angle(a) < angle(b); });
    // The angle from each band to the next one round the point.
    std::vector<double> gap(n);
    for (size_t k = 0; k < n; ++k) {
        const BandAtCorner &a = bands[order[k]], &b = bands[order[(k + 1) % n]];
        if (coincide(a, b)) return false;
        gap[k] = std::fmod(angle(order[(k + 1) % n]) - angle(order[k]) + 2.0 * M_PI, 2.0 * M_PI);
        if ((a.wall || b.wall) && (gap[k] < kSharp || gap[k] > 2.0 * M_PI - kSharp)) return false;
    }
    reach.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) reach[i] = bands[i].member;
    auto at = [&](const BandAtCorner& band, double along, double across) {
        return corner + band.out * along + band.left * across;
    };
    // Between each band and the next one round the point: where their faces meet, or both
    // faces' points at the corner where they run on.
    std::vector<std::vector<P2>> between(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k], j = order[(k + 1) % n];
        double si = 0.0, sj = 0.0;
        const bool farSide = gap[k] > 2.0 * M_PI - kSharp; // all bands within a sharp angle
        if (facesMeet(bands[i], bands[i].hi, bands[j], bands[j].lo, si, sj) && !(farSide && (si < 0.0 || sj < 0.0))) {
            between[k].push_back(at(bands[i], si, bands[i].hi));
            reach[i] = std::max(reach[i], si);
            reach[j] = std::max(reach[j], sj);
        } else {
            between[k].push_back(at(bands[i], 0.0, bands[i].hi));
            between[k].push_back(at(bands[j], 0.0, bands[j].lo));
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (!reachFits(bands[i], reach[i])) return false;
    ring.clear();
    for (size_t k = 0; k < n; ++k) {
        const BandAtCorner& band = bands[order[k]];
        ring.push_back(at(band, reach[order[k]], band.lo));
        ring.push_back(at(band, reach[order[k]], band.hi));
        ring.insert(ring.end(), between[k].begin(), between[k].end());
    }
    return true;
}

// The joint at one end of a straight curtain wall: the member it draws there (none when the
// other curtain wall of the corner draws it) and how far that member reaches along the wall.
struct CurtainWallEnd {
    bool joined = false, draws = true, againstWall = false;
    std::vector<P2> ring;
    double reach = 0.0;
    // Against a wall: the wall's footprint from its end along its length (world plan).
    std::vector<P2> wallFootprint;
    // On another curtain wall's length (a T on the length): the band ends on that curtain wall's
    // near face, whose member closes the meeting. The cut's x in this wall's own coordinates at
    // its right (y = -depth / 2) and left face, the points where the faces cross the near face
    // (world plan), and the curtain wall met.
    bool onLength = false;
    double cutRight = 0.0, cutLeft = 0.0;
    P2 crossLo, crossHi;
    KvDbObjectId onId;
    // Where the cut runs round the corner of walls meeting there: its corners between the two
    // faces' crossings, from the lo face's to the hi face's (world plan).
    std::vector<P2> cutPath;
    // A curved curtain wall's end whose body gives up its first facet up to `reach` (`wallFootprint`
    // then holds that piece), taking in `ring` after where it draws the member.
    bool facetCut = false;
    // A curved curtain wall's end where walls meet or run through: the walls' footprints its body
    // gives up before anything else.
    std::vector<std::vector<P2>> wallsGivenUp;
    // A curved one that keeps its band where it meets another's (giving up only what lies in the
    // walls) and takes in the other's band up to where that one stops.
    bool keepsBand = false;
    // What else a curved one's body gives up (others' bands it shares a piece with, which are theirs)
    // and takes in besides `ring` (further bands up to where they stop), world plan.
    std::vector<std::vector<P2>> givenUp, takenIn;
};

// Cuts the band `own` of a curtain wall (length L) leaving the point c on the face at `face` across
// the unit normal n (through c + n·face): the band stops on it, cut across at the angle it meets
// it. Fills the end's cut and returns the distances along the band at which its lo and hi faces
// cross; false where the band does not run out through the face at `minSine` or more, or would
// lose more than half its length.
bool cutOnFace(const BandAtCorner& own, const P2& c, const V2& n, double face, double minSine, bool atStart, double L,
               CurtainWallEnd& end, double& sLo, double& sHi) {
    const double across = own.out.dotProduct(n);
    if (std::fabs(across) < minSine || across * face <= 0.0) return false;
    auto cut = [&](double o) { return (face - o * own.left.dotProduct(n)) / across; };
    sLo = cut(own.lo);
    sHi = cut(own.hi);
    if (!(sLo > 0.0 && sHi > 0.0) || std::max(sLo, sHi) > own.length / 2.0) return false;
    end.joined = true;
    end.onLength = true;
    end.reach = cut(0.0);
    end.cutRight = atStart ? sLo : L - sHi;
    end.cutLeft = atStart ? sHi : L - sLo;
    end.crossLo = c + own.out * sLo + own.left * own.lo;
    end.crossHi = c + own.out * sHi + own.left * own.hi;
    return true;
}

// A curtain wall's end member where its band stops on a wall's face (the wall cannot close the
// meeting): from the cut to the member width beyond the face's farther crossing, across the
// whole depth. False where that would reach beyond half the curtain wall's length.
bool memberOnWallFace(const BandAtCorner& own, const P2& c, double sLo, double sHi, CurtainWallEnd& end) {
    const double reach = std::max(sLo, sHi) + own.member;
    if (reach > own.length / 2.0) return false;
    end.draws = true;
    end.reach = reach;
    end.ring = {end.crossLo, c + own.out * reach + own.left * own.lo, c + own.out * reach + own.left * own.hi,
                end.crossHi};
    return true;
}

// Cuts the band `own` of a curtain wall (length L) leaving the point c where two or more walls meet
// on the outline of their footprints: along every line across the band the cut lies where the line
// leaves the last footprint it runs through, so that coming in from its far end the band stops on
// the first wall face it meets, round a wall's corner where one lies within the band. Fills the
// end's cut and its own end member, from the cut to its member width beyond the cut's farthest
// point, across the whole depth. False where a line of the band runs through no footprint, the cut
// lies behind the point, or the member would reach beyond half the curtain wall's length.
bool cutOnWalls(const BandAtCorner& own, const P2& c, const std::vector<std::vector<P2>>& footprints, bool atStart,
                double L, CurtainWallEnd& end) {
    constexpr double tol = 1e-9;
    // The footprints in the band's frame: x along it from the point, y across it.
    std::vector<std::vector<P2>> local;
    std::vector<double> ys = {own.lo, own.hi};
    for (const std::vector<P2>& f : footprints) {
        std::vector<P2> q;
        for (const P2& v : f) {
            q.emplace_back((v - c).dotProduct(own.out), (v - c).dotProduct(own.left));
            if (q.back().y > own.lo && q.back().y < own.hi) ys.push_back(q.back().y);
        }
        local.push_back(q);
    }
    // Where the line at y leaves the footprint q: its farthest crossing, if it meets it.
    auto leaves = [&](const std::vector<P2>& q, double y, double& x) {
        bool any = false;
        for (size_t i = 0; i < q.size(); ++i) {
            const P2 &a = q[i], &b = q[(i + 1) % q.size()];
            if (std::min(a.y, b.y) > y + tol || std::max(a.y, b.y) < y - tol) continue;
            const double at = std::fabs(b.y - a.y) <= tol
                                  ? std::max(a.x, b.x)
                                  : a.x + (b.x - a.x) * std::clamp((y - a.y) / (b.y - a.y), 0.0, 1.0);
            x = any ? std::max(x, at) : at;
            any = true;
        }
        return any;
    };
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end(), [&](double a, double b) { return b - a <= tol; }), ys.end());
    // Between two neighbouring values each footprint's exit is straight; where two footprints'
    // exits cross, the cut turns from one to the other.
    std::vector<P2> cut; // (along, across), from the lo face to the hi face
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        std::vector<size_t> met;
        double x = 0.0;
        for (size_t f = 0; f < local.size(); ++f)
            if (leaves(local[f], (ys[k] + ys[k + 1]) / 2.0, x)) met.push_back(f);
        if (met.empty()) return false;
        std::vector<double> at = {ys[k], ys[k + 1]};
        auto exitOf = [&](size_t f, double y) {
            double v = 0.0;
            leaves(local[f], y, v);
            return v;
        };
        for (size_t i = 0; i < met.size(); ++i)
            for (size_t j = i + 1; j < met.size(); ++j) {
                const double da = exitOf(met[i], ys[k]) - exitOf(met[j], ys[k]);
                const double db = exitOf(met[i], ys[k + 1]) - exitOf(met[j], ys[k + 1]);
                if (da * db < 0.0) at.push_back(ys[k] + (ys[k + 1] - ys[k]) * da / (da - db));
            }
        std::sort(at.begin(), at.end());
        for (const double y : at) {
            double x = -1e300;
            for (const size_t f : met) x = std::max(x, exitOf(f, y));
            if (cut.empty() || cut.back().distanceTo(P2(x, y)) > tol) cut.emplace_back(x, y);
        }
    }
    // Corners only: points where the cut runs straight on are left out.
    for (size_t i = 1; i + 1 < cut.size();) {
        const V2 u = cut[i] - cut[i - 1], v = cut[i + 1] - cut[i];
        if (std::fabs(u.x * v.y - u.y * v.x) <= 1e-12) cut.erase(cut.begin() + static_cast<long>(i));
        else ++i;
    }
    if (cut.size() < 2) return false;
    double farthest = 0.0;
    for (const P2& q : cut) {
        if (!(q.x > 0.0)) return false;
        farthest = std::max(farthest, q.x);
    }
    const double reach = farthest + own.member;
    if (reach > own.length / 2.0) return false;
    auto world = [&](double along, double across) { return c + own.out * along + own.left * across; };
    end.joined = true;
    end.onLength = true;
    end.draws = true;
    end.reach = reach;
    end.cutRight = atStart ? cut.front().x : L - cut.back().x;
    end.cutLeft = atStart ? cut.back().x : L - cut.front().x;
    end.crossLo = world(cut.front().x, cut.front().y);
    end.crossHi = world(cut.back().x, cut.back().y);
    end.cutPath.clear();
    for (size_t i = 1; i + 1 < cut.size(); ++i) end.cutPath.push_back(world(cut[i].x, cut[i].y));
    end.ring = {end.crossLo, world(reach, own.lo), world(reach, own.hi), end.crossHi};
    end.ring.insert(end.ring.end(), end.cutPath.rbegin(), end.cutPath.rend());
    return true;
}

// The area of a ring, taken about its first corner: far from the origin (survey coordinates) the
// products of world coordinates would swamp the area of a small piece.
double ringArea(const std::vector<P2>& q) {
    if (q.size() < 3) return 0.0;
    double a = 0.0;
    for (size_t i = 1; i + 1 < q.size(); ++i) a += (q[i] - q[0]).crossProduct(q[i + 1] - q[0]);
    return std::fabs(a) / 2.0;
}

// What of a polygon lies within a convex ring (either way round).
std::vector<P2> clipToConvex(std::vector<P2> q, std::vector<P2> convex) {
    if (signedArea(convex) < 0.0) std::reverse(convex.begin(), convex.end());
    for (size_t i = 0; i < convex.size() && q.size() > 2; ++i) {
        const V2 e = convex[(i + 1) % convex.size()] - convex[i];
        q = clipRing(q, convex[i], V2(e.y, -e.x));
    }
    return q;
}

// The one member of curtain walls' bands leaving a point, as they meet without walls (a corner of
// two, a junction of more), and how far it reaches along each band; false where it cannot be had or
// would reach beyond half a curtain wall's length.
bool sharedMember(const P2& c, const std::vector<BandAtCorner>& bands, std::vector<P2>& ring,
                  std::vector<double>& reach) {
    if (bands.size() == 2) {
        CornerMember corner;
        if (!cornerMember(c, bands[0], bands[1], corner)) return false;
        ring = corner.ring;
        reach = {corner.reachFirst, corner.reachSecond};
    } else if (!junctionMember(c, bands, ring, reach)) {
        return false;
    }
    for (size_t i = 0; i < bands.size(); ++i)
        if (!reachFits(bands[i], reach[i])) return false;
    return true;
}

// Two or more curtain walls ending where two or more walls meet (`bands` the curtain walls' bands, the
// one looked at first; `walls` the walls' bands leaving the point, one per direction). The walls
// divide the plan round the point into sectors; curtain walls in different sectors do not meet. Each
// band stops on the first wall face it meets with its own end member, as where it ends there alone.
// Curtain walls sharing a sector whose bands, so cut, overlap outside the walls meet as they would
// without the walls, every end member reaching at least as far as it does against the walls alone:
// one member (a corner of two, a junction of more), of which what lies in the walls is taken away,
// drawn by the one first in the block; each band is cut square where it begins. Of two, one of them
// curved, whose overlap such a member on first facets cannot take in, the curved one keeps its band
// and takes in the other's up to where that one stops. False (unjoined) where a band runs along a
// wall, a band cannot be cut on the walls, the member cannot be had, or what the walls leave of it
// falls apart into more than one piece.
bool curtainWallsOnWalls(const std::vector<BandAtCorner>& bands, const std::vector<BandAtCorner>& walls, const P2& c,
                         const std::vector<std::vector<P2>>& footprints, bool atStart, double L, CurtainWallEnd& end) {
    constexpr double tol = 1e-9;
    auto angle = [](const V2& v) { return std::atan2(v.y, v.x); };
    auto turn = [&](const V2& from, const V2& to) {
        return std::fmod(angle(to) - angle(from) + 4.0 * M_PI, 2.0 * M_PI);
    };
    // The wall a band's sector begins at (turning counter-clockwise) and the one it ends at.
    auto bounds = [&](const BandAtCorner& b, size_t& first, size_t& last) {
        double least = 1e300, most = 1e300;
        for (size_t k = 0; k < walls.size(); ++k) {
            const double from = turn(walls[k].out, b.out), to = turn(b.out, walls[k].out);
            if (from <= tol || to <= tol) return false;
            if (from < least) least = from, first = k;
            if (to < most) most = to, last = k;
        }
        return true;
    };
    size_t first = 0, last = 0;
    if (walls.size() < 2 || !bounds(bands.front(), first, last)) return false;
    std::vector<BandAtCorner> group;
    bool anyBefore = false;
    for (const BandAtCorner& b : bands) {
        size_t f = 0, l = 0;
        if (!bounds(b, f, l)) return false;
        if (f != first) continue;
        group.push_back(b);
        anyBefore = anyBefore || (group.size() > 1 && b.before);
    }
    // Each band alone on the walls; every one must be cut, so that all reach the same verdict.
    CurtainWallEnd alone;
    std::vector<BandAtCorner> grown = group;
    for (size_t i = group.size(); i-- > 0;) {
        CurtainWallEnd cut;
        if (!cutOnWalls(group[i], c, footprints, atStart, L, cut)) return false;
        grown[i].member = cut.reach;
        if (i == 0) alone = cut;
    }
    // The sector is free of walls beyond the face of its first wall on that wall's left and the face
    // of its last wall on that one's right.
    const BandAtCorner &w1 = walls[first], &w2 = walls[last];
    auto beyondFirst = [&](const std::vector<P2>& q) { return clipRing(q, c + w1.left * w1.hi, -w1.left); };
    auto beyondLast = [&](const std::vector<P2>& q) { return clipRing(q, c + w2.left * w2.lo, w2.left); };
    const bool convex = turn(w1.out, w2.out) <= M_PI + tol;
    auto areaInSector = [&](const std::vector<P2>& q) {
        const double both = ringArea(beyondLast(beyondFirst(q)));
        return convex ? both : ringArea(beyondFirst(q)) + ringArea(beyondLast(q)) - both;
    };
    // Whether two bands overlap outside the walls: a straight one's from the point along its whole
    // length (an arc may cross it beyond its half), a curved one's every facet along its whole arc, as
    // its body has them (an arc bending back over another's band meets it wherever it does).
    auto pieces = [&](const BandAtCorner& b) {
        if (b.curved && !b.facets.empty()) return b.facets;
        const V2 along = b.out * b.length;
        return std::vector<std::vector<P2>>{
            {c + b.left * b.lo, c + b.left * b.lo + along, c + b.left * b.hi + along, c + b.left * b.hi}};
    };
    auto inSector = [&](const std::vector<P2>& q) {
        return convex ? std::vector<std::vector<P2>>{beyondLast(beyondFirst(q))}
                      : std::vector<std::vector<P2>>{beyondFirst(q), beyondLast(q)};
    };
    // Every pair's overlap outside the walls, facet by facet: which bands meet, how far along each one
    // its overlaps reach, whether a curved one's runs beyond its first facet; the first two's corners.
    const size_t n = group.size();
    std::vector<std::vector<bool>> meets(n, std::vector<bool>(n, false));
    std::vector<double> farthest(n, 0.0);
    std::vector<bool> past(n, false);
    bool overlap = false, pastFirstFacet = false;
    std::vector<P2> shared;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const std::vector<std::vector<P2>> a = pieces(group[i]), b = pieces(group[j]);
            for (size_t ka = 0; ka < a.size(); ++ka)
                for (size_t kb = 0; kb < b.size(); ++kb) {
                    const std::vector<P2> both = clipToConvex(a[ka], b[kb]);
                    if (!(areaInSector(both) > tol)) continue;
                    overlap = true;
                    meets[i][j] = meets[j][i] = true;
                    past[i] = past[i] || (ka > 0 && group[i].curved);
                    past[j] = past[j] || (kb > 0 && group[j].curved);
                    for (const std::vector<P2>& q : inSector(both)) {
                        if (!(ringArea(q) > tol)) continue;
                        for (const P2& v : q) {
                            farthest[i] = std::max(farthest[i], (v - c).dotProduct(group[i].out));
                            farthest[j] = std::max(farthest[j], (v - c).dotProduct(group[j].out));
                        }
                        if (i == 0 && j == 1) shared.insert(shared.end(), q.begin(), q.end());
                    }
                }
            if (i == 0 && j == 1) pastFirstFacet = past[0] || past[1];
        }
    if (!overlap) {
        end = alone;
        return true;
    }
    // The member as without the walls, every band's end member grown to its reach against them; a
    // curved one's band (its first facet) gives up that facet up to where the member begins, which
    // must lie within it. Where a curved one's overlap with another runs beyond its first facet (its
    // arc bending towards the other), or the member would, such a member cannot take it in: then of
    // two the curved one keeps its band and takes in the other's up to where that one stops, at
    // least as far as alone on the walls and beyond every point of their overlap.
    std::vector<P2> ring;
    std::vector<double> reach;
    bool firstFacets = !(pastFirstFacet && n == 2) &&
                       !(n > 2 && std::find(past.begin(), past.end(), true) != past.end()) &&
                       sharedMember(c, grown, ring, reach);
    for (size_t i = 0; i < n && firstFacets; ++i) firstFacets = reach[i] <= group[i].facetRun;
    const bool anyCurved = std::any_of(group.begin(), group.end(), [](const BandAtCorner& b) { return b.curved; });
    if (!firstFacets && !anyCurved) return false;
    // The corner where the sector's two faces meet.
    double s1 = 0.0, s2 = 0.0;
    if (!convex && !facesMeet(w1, w1.hi, w2, w2.lo, s1, s2)) return false;
    const P2 corner = c + w1.out * s1 + w1.left * w1.hi;
    // A band from the point up to `stop` along it, less the walls.
    auto bandUpTo = [&](const BandAtCorner& o, double stop) {
        const std::vector<P2> piece = {c + o.left * o.lo, c + o.left * o.lo + o.out * stop,
                                       c + o.left * o.hi + o.out * stop, c + o.left * o.hi};
        return withoutSpikes(convex ? beyondLast(beyondFirst(piece)) : withoutWedge(piece, corner, w1.left, -w2.left));
    };
    if (!firstFacets && n == 2) {
        double extent[2] = {0.0, 0.0};
        for (int i = 0; i < 2; ++i)
            for (const P2& q : shared) extent[i] = std::max(extent[i], (q - c).dotProduct(group[i].out));
        // The curved one whose overlap runs beyond its first facet keeps its band; of two curved ones
        // where neither does, the first in the block.
        auto keeps = [&](int i) { return group[i].curved && extent[i] > group[i].facetRun; };
        const int taker = !group[1].curved || (keeps(0) && !keeps(1)) ? 0
                          : !group[0].curved || keeps(1)              ? 1
                                                                      : (group[1].before ? 1 : 0);
        const int other = 1 - taker;
        const BandAtCorner& o = group[other];
        const double stop = std::max(grown[other].member, extent[other]);
        // The other's band taken in, less the walls; both ends reach the same verdict on it.
        const std::vector<P2> takenIn = bandUpTo(o, stop);
        if (!(group[0].curved && group[1].curved && keeps(0) && keeps(1)) && reachFits(o, stop) && stop <= o.facetRun &&
            takenIn.size() >= 3) {
            end = CurtainWallEnd();
            end.joined = true;
            if (taker == 0) {
                end.ring = takenIn;
                end.draws = true;
                end.facetCut = true;
                end.keepsBand = true;
                return true;
            }
            end.reach = stop;
            end.draws = false;
            end.facetCut = group[0].curved;
            return true;
        }
    }
    if (!firstFacets) {
        // Each shared piece goes to one of the two: the curved ones in turn (those whose overlaps run
        // beyond their first facets first, then by their place in the block), each keeping its band
        // and giving up the bands of those before it that it meets. A straight one the first of them
        // meets stops square beyond every overlap of its own and its band up to there is taken into
        // that one's body; one that could stop only beyond half its length keeps its band and every
        // curved one meeting it gives that band up. Two straight ones meeting are taken in together
        // or not joined.
        std::vector<size_t> turns;
        for (size_t i = 0; i < n; ++i)
            if (group[i].curved) turns.push_back(i);
        std::sort(turns.begin(), turns.end(),
                  [&](size_t x, size_t y) { return past[x] != past[y] ? past[x] : group[x].rank < group[y].rank; });
        const size_t taker = turns.front();
        std::vector<bool> taken(n, false);
        std::vector<double> stop(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            if (group[i].curved) continue;
            stop[i] = std::max(grown[i].member, farthest[i]);
            taken[i] = meets[i][taker] && reachFits(group[i], stop[i]) && bandUpTo(group[i], stop[i]).size() >= 3;
        }
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (meets[i][j] && !group[i].curved && !group[j].curved && !(taken[i] && taken[j])) return false;
        // A band given up as one outline: a curved one's facets joined along its two faces, so that its
        // body loses them in one cut rather than through faces they share with each other.
        auto bandOf = [&](size_t i) {
            const std::vector<std::vector<P2>> facets = pieces(group[i]);
            if (!group[i].curved || facets.size() < 2) return facets.front();
            std::vector<P2> outline = {facets.front()[0]};
            for (const std::vector<P2>& f : facets) outline.push_back(f[1]);
            for (size_t k = facets.size(); k-- > 0;) outline.push_back(facets[k][2]);
            outline.push_back(facets.front()[3]);
            return outline;
        };
        if (!group[0].curved) {
            if (!taken[0]) {
                end = alone;
                return true;
            }
            end = CurtainWallEnd();
            end.joined = true;
            end.reach = stop[0];
            end.draws = false;
            return true;
        }
        end = alone;
        const size_t at = static_cast<size_t>(std::find(turns.begin(), turns.end(), size_t{0}) - turns.begin());
        for (size_t i = 0; i < n; ++i) {
            const bool before = group[i].curved
                                    ? static_cast<size_t>(std::find(turns.begin(), turns.end(), i) - turns.begin()) < at
                                    : !(taken[i] && at == 0);
            if (i == 0 || !meets[0][i] || !before) continue;
            end.givenUp.push_back(bandOf(i));
        }
        if (at == 0) {
            end.ring.clear(); // its end member lies in its own band
            end.facetCut = true;
            end.keepsBand = true;
            end.draws = true;
            for (size_t i = 0; i < n; ++i)
                if (taken[i]) end.takenIn.push_back(bandUpTo(group[i], stop[i]));
        }
        return true;
    }
    end = CurtainWallEnd();
    end.joined = true;
    end.reach = reach.front();
    // In a sector wider than a half-turn the walls take the corner between the two faces out of
    // the member, which so keeps the faces' outer corner as a corner of its own.
    end.ring = withoutSpikes(convex ? beyondLast(beyondFirst(ring)) : withoutWedge(ring, corner, w1.left, -w2.left));
    // The first straight one in the block draws it (a curved one's plan is the cut of its body), or
    // where all are curved the first of them takes it into its body.
    const bool anyStraight =
        std::any_of(group.begin() + 1, group.end(), [](const BandAtCorner& b) { return !b.curved; });
    const bool straightBefore =
        std::any_of(group.begin() + 1, group.end(), [](const BandAtCorner& b) { return !b.curved && b.before; });
    end.draws = group.front().curved ? !anyStraight && !anyBefore : !straightBefore;
    end.facetCut = group.front().curved;
    return end.ring.size() > 2;
}

// Whether a curtain wall's band lies within 20° of the band of the one wall ending at the point (it
// then leaves the wall through a long face rather than meeting its end).
bool sharpToWall(const BandAtCorner& band, const BandAtCorner& wall) {
    return !band.wall && band.out.dotProduct(wall.out) > std::cos(kSharp) && !coincide(band, wall);
}

// The long face of the one wall ending at the point that a band within 20° of it turns towards.
double faceTurnedTo(const BandAtCorner& band, const BandAtCorner& wall) {
    return band.out.dotProduct(wall.left) > 0.0 ? wall.hi : wall.lo;
}

// A curtain wall's band leaving the one wall ending at the point through its long face at `face`: it
// stops on that face with its own end member, provided it leaves before the wall ends (and, where
// `afterEnd`, not before the wall's end line either).
bool cutThroughWallFace(const BandAtCorner& band, const BandAtCorner& wall, double face, double wallLength, const P2& c,
                        bool atStart, bool afterEnd, CurtainWallEnd& end) {
    if (!(wall.lo < 0.0 && wall.hi > 0.0)) return false;
    double sLo = 0.0, sHi = 0.0;
    if (!cutOnFace(band, c, wall.left, face, 1e-9, atStart, band.length, end, sLo, sHi)) return false;
    const double lo = (end.crossLo - c).dotProduct(wall.out), hi = (end.crossHi - c).dotProduct(wall.out);
    return std::max(lo, hi) <= wallLength && (!afterEnd || std::min(lo, hi) >= 0.0) &&
           memberOnWallFace(band, c, sLo, sHi, end);
}

// Whether the band `bands[k]` reaches past the wall's face at `face` into what is left of the band
// `bands[i]` leaving the wall through it.
bool reachesInto(const std::vector<BandAtCorner>& bands, size_t i, size_t k, const BandAtCorner& wall, double face,
                 const P2& c) {
    const BandAtCorner &band = bands[i], &other = bands[k];
    const V2 outward = wall.left * (face > 0.0 ? 1.0 : -1.0);
    const V2 along = other.out * other.length;
    std::vector<P2> piece = {c + other.left * other.lo, c + other.left * other.lo + along,
                             c + other.left * other.hi + along, c + other.left * other.hi};
    piece = clipRing(piece, c + band.left * band.hi, band.left);
    piece = clipRing(piece, c + band.left * band.lo, -band.left);
    piece = clipRing(piece, c + wall.left * face, -outward);
    return ringArea(piece) > 1e-12;
}

// Curtain walls leaving the one wall ending at the point through its long face at `face` (`group`,
// indices into `bands`, the first within 20° of the wall, the others reaching into what is left of
// it): each alone would stop on the face with its own end member; their bands overlapping beyond
// the face, they meet there as they would without the wall, every end member reaching at least as
// far as it does alone: one member (a corner of two, a junction of more), of which what lies behind
// the face is taken away, drawn by the one first in the block, each band cut square where it begins.
// The end of `bands[who]`, which is one of them; false (unjoined) where one of them does not leave the
// wall through that face between its end and its end line, or their member cannot be had.
bool meetBeyondWallFace(const std::vector<BandAtCorner>& bands, const std::vector<size_t>& group, size_t who,
                        const BandAtCorner& wall, double face, double wallLength, const P2& c, bool atStart,
                        CurtainWallEnd& end) {
    std::vector<BandAtCorner> grown;
    bool anyBefore = false;
    size_t own = group.size();
    for (size_t g = 0; g < group.size(); ++g) {
        const BandAtCorner& b = bands[group[g]];
        CurtainWallEnd cut;
        if (!cutThroughWallFace(b, wall, face, wallLength, c, atStart, g > 0, cut)) return false;
        grown.push_back(b);
        grown.back().member = cut.reach;
        if (group[g] == who) own = g;
        else anyBefore = anyBefore || b.before;
    }
    if (own == group.size()) return false;
    std::swap(grown[0], grown[own]);
    std::vector<P2> ring;
    std::vector<double> reach;
    if (!sharedMember(c, grown, ring, reach)) return false;
    const V2 outward = wall.left * (face > 0.0 ? 1.0 : -1.0);
    end = CurtainWallEnd();
    end.joined = true;
    end.reach = reach.front();
    end.ring = withoutSpikes(clipRing(ring, c + wall.left * face, -outward));
    end.draws = !anyBefore;
    return end.ring.size() > 2;
}

// A curved curtain wall's band at one end as its body has it: the first facet of its faceted plan,
// its faces straight along the first chord, seen from the end point. `reachLimit` is how far that
// facet runs along it (its shorter face). False where the faceted plan cannot be had.
bool firstFacet(const QelDbGridAssembly& wall, bool atStart, BandAtCorner& band, double& reachLimit) {
    QelGeProfile outline;
    if (wall.planOutlineLocal(outline) != Korv::eOk || outline.numRings() < 1) return false;
    const std::vector<P2> ring = ringPolygon(*outline.ringAt(0), qelbase::facetChordsPerTurn(wall.database()));
    const KvGeMatrix3d ecs = wall.getEcs();
    auto world = [&](const P2& q) {
        const KvGePoint3d at = ecs * KvGePoint3d(q.x, q.y, 0.0);
        return P2(at.x, at.y);
    };
    const KvGePoint3d e3 = atStart ? wall.startPoint() : wall.endPoint();
    const P2 end(e3.x, e3.y);
    // The end side's two corners lie half the depth from the end point; each face runs on from one.
    const size_t n = ring.size();
    std::vector<std::pair<P2, P2>> faces;
    std::vector<std::pair<size_t, size_t>> walks; // each face's end corner and the way along the ring
    for (size_t i = 0; i < n; ++i) {
        const P2 corner = world(ring[i]);
        if (std::fabs(corner.distanceTo(end) - wall.depth() / 2.0) > 1e-7) continue;
        for (const size_t j : {(i + 1) % n, (i + n - 1) % n}) {
            const P2 next = world(ring[j]);
            if (std::fabs(next.distanceTo(end) - wall.depth() / 2.0) > 1e-7) {
                faces.emplace_back(corner, next);
                walks.emplace_back(i, j == (i + 1) % n ? 1 : n - 1);
            }
        }
    }
    if (faces.size() != 2) return false;
    const V2 out = (faces[0].second - faces[0].first).normal();
    band = BandAtCorner();
    band.curved = true;
    band.out = out;
    band.left = V2(-out.y, out.x);
    const double a = (faces[0].first - end).dotProduct(band.left), b = (faces[1].first - end).dotProduct(band.left);
    band.lo = std::min(a, b);
    band.hi = std::max(a, b);
    const double half = 2.0 * std::atan(std::fabs(wall.bulge()));
    band.length = wall.chordLength() / 2.0 / std::sin(half) * 2.0 * half;
    band.member = std::isfinite(wall.frameWidth()) ? std::clamp(wall.frameWidth(), 0.0, band.length / 2.0) : 0.0;
    reachLimit = std::min((faces[0].second - faces[0].first).dotProduct(out),
                          (faces[1].second - faces[1].first).dotProduct(out));
    band.facetRun = reachLimit;
    // Its facets: both faces walked from the end in step (an arc's faces have as many chords each).
    const size_t perFace = n / 2 - 1;
    const KvGePoint3d far3 = atStart ? wall.endPoint() : wall.startPoint();
    auto atFarEnd = [&](size_t face) {
        const P2 q = world(ring[(walks[face].first + perFace * walks[face].second) % n]);
        return std::fabs(q.distanceTo(P2(far3.x, far3.y)) - wall.depth() / 2.0) <= 1e-7;
    };
    if (!atFarEnd(0) || !atFarEnd(1)) return true; // no facets in step: the overlap test runs the first one on
    for (size_t k = 0; k < perFace; ++k) {
        auto at = [&](size_t face, size_t step) {
            return world(ring[(walks[face].first + step * walks[face].second) % n]);
        };
        const P2 a0 = at(0, k), a1 = at(0, k + 1), b0 = at(1, k), b1 = at(1, k + 1);
        band.facets.push_back({a0, a1, b1, b0});
    }
    return true;
}

// A straight and a curved curtain wall whose ends alone meet: the corner's one member, as between
// the straight one's band and the curved one's first facet, drawn by the straight one (the curved
// one's plan is the cut of its body). False where it cannot be had, or would reach beyond the first
// facet along the curved one.
bool curvedCorner(const BandAtCorner& straight, const QelDbGridAssembly& curved, bool curvedAtStart, const P2& c,
                  CornerMember& corner) {
    BandAtCorner facet;
    double limit = 0.0;
    return firstFacet(curved, curvedAtStart, facet, limit) && cornerMember(c, straight, facet, corner) &&
           reachFits(straight, corner.reachFirst) && corner.reachSecond <= limit;
}

// The other objects whose ends meet the curtain wall's end in plan. One straight curtain wall or
// straight wall makes a corner; two or more straight curtain walls (a T, a Y or an X) share one
// member, drawn by the first of them in the block, with at most one wall among them. Where two or
// more walls meet at the end, a curtain wall ending there alone stops on their faces; an end on
// another's length stops on its face. A curved curtain wall meets one other end alone (a straight or
// curved curtain wall's, a straight wall's) with its first facet as its band.
CurtainWallEnd curtainWallEnd(const QelDbGridAssembly& wall, bool atStart) {
    CurtainWallEnd end;
    KvDbBlockTableRecord* block = nullptr;
    if (wall.ownerId().isNull() || kvdbOpenObject(block, wall.ownerId(), KvDb::kForRead) != Korv::eOk) return end;
    const std::vector<KvDbObjectId> ids = block->ownedEntities();
    block->close();
    const KvGePoint3d s = wall.startPoint(), e = wall.endPoint();
    const KvGePoint3d p = atStart ? s : e;
    BandAtCorner own = bandAt(s, e, atStart, -wall.depth() / 2.0, wall.depth() / 2.0, memberWidth(wall));
    const bool curved = wall.bulge() != 0.0;
    if (curved) {
        // A curved curtain wall's band is taken at its end along the arc's tangent there, which
        // turns from the chord by half the arc's angle; its length is the arc's.
        const double half = 2.0 * std::atan(wall.bulge()), turn = atStart ? -half : half;
        auto turned = [&](const V2& v) {
            return V2(v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn));
        };
        own.out = turned(own.out);
        own.left = turned(own.left);
        own.length = wall.chordLength() / 2.0 / std::sin(std::fabs(half)) * 2.0 * std::fabs(half);
        own.member = std::isfinite(wall.frameWidth()) ? std::clamp(wall.frameWidth(), 0.0, own.length / 2.0) : 0.0;
    }
    bool before = true; // the other stands before this wall in the block
    int found = 0, walls = 0;
    BandAtCorner other;
    bool otherIsWall = false, otherBefore = false, anyBefore = false;
    // The walls whose baselines run through the point (not ending there), and the footprints of
    // every wall that ends there or runs through it.
    int wallsThrough = 0;
    std::vector<std::vector<P2>> footprints;
    bool footprintsKnown = true;
    double otherLength = 0.0;
    BandAtCorner wallBand;
    // The walls' bands leaving the point: one for a wall ending there, two for one running through.
    std::vector<BandAtCorner> wallBands;
    std::vector<BandAtCorner> bands{own};
    // The first straight curtain wall whose length (not an end) the end point lies on.
    struct {
        bool found = false;
        P2 s;
        V2 u, n;
        double hd = 0.0;
        KvDbObjectId id;
    } length;
    // The first straight wall whose baseline (not an end) the end point lies on, its faces on
    // either side of it.
    struct {
        bool found = false;
        V2 n;
        double lo = 0.0, hi = 0.0;
        std::vector<P2> footprint;
    } onWall;
    // Curved curtain walls' ends at the point: whether there are any, how many, and with the one
    // found the corner a straight one makes (or, for a curved one, that one's first facet).
    bool curvedEndThere = false, curvedMet = false;
    int curvedEnds = 0;
    CornerMember curvedMember;
    // For a curved one, the other curved one's first facet and how far it runs.
    BandAtCorner otherFacet;
    double otherLimit = 0.0;
    // Every curved curtain wall's first facet at the point, how far it runs, and whether it could be had.
    struct CurvedFacet {
        BandAtCorner band;
        double limit = 0.0;
        bool ok = false;
    };
    std::vector<CurvedFacet> curvedFacets;
    size_t rank = 0, ownRank = 0;
    for (const KvDbObjectId& id : ids) {
        ++rank;
        if (id == wall.objectId()) {
            before = false;
            ownRank = rank;
            continue;
        }
        if (id.isErased()) continue;
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk) continue;
        if (const auto* cw = QelDbCurtainWallLayout::cast(ent); cw != nullptr && cw->bulge() != 0.0)
            for (const bool otherStart : {true, false})
                if (sameEnd(p, otherStart ? cw->startPoint() : cw->endPoint())) {
                    curvedEndThere = true;
                    ++curvedEnds;
                    if (!curved && cw->chordLength() > 0.0 && cw->depth() > 0.0)
                        curvedMet = curvedCorner(own, *cw, otherStart, P2(p.x, p.y), curvedMember);
                    else if (curved && cw->chordLength() > 0.0 && cw->depth() > 0.0)
                        curvedMet = firstFacet(*cw, otherStart, otherFacet, otherLimit);
                    if (curved) otherBefore = before;
                    CurvedFacet facet;
                    facet.ok = cw->chordLength() > 0.0 && cw->depth() > 0.0 &&
                               firstFacet(*cw, otherStart, facet.band, facet.limit);
                    facet.band.before = before;
                    facet.band.rank = rank;
                    curvedFacets.push_back(facet);
                }
        if (const auto* cw = QelDbCurtainWallLayout::cast(ent);
            cw != nullptr && cw->bulge() == 0.0 && cw->chordLength() > 0.0 && cw->depth() > 0.0) {
            const KvGePoint3d os = cw->startPoint(), oe = cw->endPoint();
            if (!length.found && std::fabs(p.z - os.z) <= kEndsMeet) {
                const V2 u = V2(oe.x - os.x, oe.y - os.y).normal(), r(p.x - os.x, p.y - os.y);
                const double t = r.dotProduct(u), off = r.x * u.y - r.y * u.x;
                if (std::fabs(off) <= kEndsMeet && t > kEndsMeet && t < cw->chordLength() - kEndsMeet)
                    length = {true, P2(os.x, os.y), u, V2(-u.y, u.x), cw->depth() / 2.0, id};
            }
            for (const bool otherStart : {true, false})
                if (sameEnd(p, otherStart ? os : oe)) {
                    ++found;
                    otherIsWall = false;
                    otherBefore = before;
                    anyBefore = anyBefore || before;
                    const double ofw = memberWidth(*cw);
                    other = bandAt(os, oe, otherStart, -cw->depth() / 2.0, cw->depth() / 2.0, ofw);
                    other.before = before;
                    other.rank = rank;
                    bands.push_back(other);
                }
        } else if (const auto* w = QelDbWall::cast(ent);
                   w != nullptr && w->bulge() == 0.0 && w->length() > 0.0 && !w->components().empty()) {
            const StraightWall f = describeStraightWall(w);
            bool touches = false;
            if (std::fabs(p.z - w->startPoint().z) <= kEndsMeet) {
                const V2 r(p.x - f.s.x, p.y - f.s.y);
                const double t = r.dotProduct(f.d);
                if (std::fabs(r.dotProduct(f.n)) <= kEndsMeet && t > kEndsMeet && t < w->length() - kEndsMeet) {
                    touches = true;
                    ++wallsThrough;
                    for (const bool fromStart : {true, false})
                        wallBands.push_back(bandAt(w->startPoint(), w->endPoint(), fromStart, f.lo, f.hi, 0.0));
                    if (!onWall.found && f.lo < 0.0 && f.hi > 0.0) onWall = {true, f.n, f.lo, f.hi, {}};
                }
            }
            for (const bool otherStart : {true, false})
                if (sameEnd(p, otherStart ? w->startPoint() : w->endPoint()) && f.hi > f.lo) {
                    touches = true;
                    ++found;
                    ++walls;
                    otherIsWall = true;
                    other = bandAt(w->startPoint(), w->endPoint(), otherStart, f.lo, f.hi, 0.0);
                    other.wall = true;
                    otherLength = w->length();
                    wallBand = other;
                    bands.push_back(other);
                    wallBands.push_back(other);
                }
            // The wall's footprint as its plan joins it to the walls it meets (mitred, stopped on a face).
            KvGePoint2d q[4];
            if (touches && joinedBand(w, f.lo, f.hi, q)) {
                footprints.push_back({f.s + f.d * q[0].x + f.n * q[0].y, f.s + f.d * q[1].x + f.n * q[1].y,
                                      f.s + f.d * q[2].x + f.n * q[2].y, f.s + f.d * q[3].x + f.n * q[3].y});
                if (onWall.found && onWall.footprint.empty()) onWall.footprint = footprints.back();
            } else if (touches) {
                footprintsKnown = false;
            }
        }
        ent->close();
    }
    const P2 c(p.x, p.y);
    const double L = wall.chordLength();
    double sLo = 0.0, sHi = 0.0;
    bands.front().rank = ownRank;
    // A curved one's first facet from behind its end up to `reach` along it, wider than its band.
    auto facetUpTo = [&](const BandAtCorner& facet, double reach) {
        const double behind = -wall.depth(), across = wall.depth();
        return std::vector<P2>{c + facet.out * behind + facet.left * (facet.lo - across),
                               c + facet.out * reach + facet.left * (facet.lo - across),
                               c + facet.out * reach + facet.left * (facet.hi + across),
                               c + facet.out * behind + facet.left * (facet.hi + across)};
    };
    // Three or more curtain walls' ends, curved ones among them, and nothing else at the point: one
    // member as where straight ones meet, each curved one's band its first facet. It is drawn by the
    // first straight one in the block (a curved one's plan is the cut of its body), or where all are
    // curved by the first of them, whose body takes it in; each curved one gives up its first facet up
    // to where the member begins, which must lie within that facet.
    if ((curved || curvedEnds > 0) && 1 + found + curvedEnds >= 3 && walls == 0 && wallsThrough == 0 && !length.found &&
        !onWall.found) {
        std::vector<BandAtCorner> all = bands;
        std::vector<double> limits(all.size(), std::numeric_limits<double>::infinity());
        if (curved && !firstFacet(wall, atStart, all[0], limits[0])) return CurtainWallEnd();
        bool curvedBefore = false;
        for (const CurvedFacet& f : curvedFacets) {
            if (!f.ok) return CurtainWallEnd();
            all.push_back(f.band);
            limits.push_back(f.limit);
            curvedBefore = curvedBefore || f.band.before;
        }
        std::vector<P2> ring;
        std::vector<double> reach;
        if (!junctionMember(c, all, ring, reach)) return CurtainWallEnd();
        for (size_t i = 0; i < all.size(); ++i)
            if (reach[i] > limits[i]) return CurtainWallEnd();
        end.joined = true;
        end.reach = reach.front();
        if (!curved) {
            end.draws = !anyBefore;
            end.ring = ring;
            return end;
        }
        end.draws = found == 0 && !curvedBefore;
        end.facetCut = true;
        end.wallFootprint = facetUpTo(all[0], end.reach);
        if (end.draws) end.ring = ring;
        return end;
    }
    // A curved one's end as the walls at the point have it: its body gives up their footprints and,
    // where it shares a member with the others, its first facet up to where that member begins.
    auto curvedOnWalls = [&](const BandAtCorner& facet, CurtainWallEnd& onWalls) {
        onWalls.wallsGivenUp = footprints;
        if (onWalls.facetCut && !onWalls.keepsBand) onWalls.wallFootprint = facetUpTo(facet, onWalls.reach);
        return onWalls;
    };
    // Two or more curtain walls ending on one wall's length: each stops on the wall as where walls
    // meet, a curved one's band its first facet, the wall dividing the plan round the point into its
    // two sides, so that no member is drawn inside the wall. A curved one whose band overlaps no other
    // one's outside the wall gives up what lies in the wall, as where it ends there alone; one whose
    // band does shares their member, as a straight one does.
    if (wallsThrough == 1 && walls == 0 && found + curvedEnds >= 1 && !length.found && onWall.found &&
        footprintsKnown) {
        std::vector<BandAtCorner> all = bands;
        double limit = 0.0;
        if (curved && !firstFacet(wall, atStart, all[0], limit)) return CurtainWallEnd();
        all[0].rank = ownRank;
        for (const CurvedFacet& f : curvedFacets) {
            if (!f.ok) return CurtainWallEnd();
            all.push_back(f.band);
        }
        CurtainWallEnd onWalls;
        if (!curtainWallsOnWalls(all, wallBands, c, footprints, atStart, L, onWalls)) return CurtainWallEnd();
        if (!curved) return onWalls;
        if (onWalls.facetCut) return curvedOnWalls(all[0], onWalls);
        const double face = own.out.dotProduct(onWall.n) > 0.0 ? onWall.hi : onWall.lo;
        if (!cutOnFace(own, c, onWall.n, face, std::sin(kSharp), atStart, L, end, sLo, sHi) ||
            !memberOnWallFace(own, c, sLo, sHi, end))
            return CurtainWallEnd();
        end.wallFootprint = onWall.footprint;
        end.givenUp = onWalls.givenUp;
        return end;
    }
    // Two ends alone, one of them a curved curtain wall's: with a straight curtain wall one member, the
    // straight one's, the curved one's body giving up its first facet up to where that member begins;
    // with a wall's end the curved one's member, as against a wall a straight one's.
    const bool twoAlone = found + curvedEnds == 1 && wallsThrough == 0 && !length.found && !onWall.found;
    if (curved && twoAlone && found == 1 && !otherIsWall) {
        CornerMember corner;
        BandAtCorner facet;
        double limit = 0.0;
        if (!curvedCorner(other, wall, atStart, c, corner) || !firstFacet(wall, atStart, facet, limit))
            return CurtainWallEnd();
        end.joined = true;
        end.draws = false;
        end.reach = corner.reachSecond;
        end.facetCut = true;
        end.wallFootprint = facetUpTo(facet, end.reach);
        return end;
    }
    if (curved && twoAlone && curvedEnds == 1) {
        // Two curved curtain walls: the corner's member as between their first facets, drawn by the
        // first in the block, whose body takes it in; each gives up its first facet up to it.
        CornerMember corner;
        BandAtCorner facet;
        double limit = 0.0;
        if (!curvedMet || !firstFacet(wall, atStart, facet, limit) ||
            !(otherBefore ? cornerMember(c, otherFacet, facet, corner) : cornerMember(c, facet, otherFacet, corner)))
            return CurtainWallEnd();
        const double mine = otherBefore ? corner.reachSecond : corner.reachFirst;
        const double theirs = otherBefore ? corner.reachFirst : corner.reachSecond;
        if (mine > limit || theirs > otherLimit || !reachFits(facet, mine)) return CurtainWallEnd();
        end.joined = true;
        end.draws = !otherBefore;
        end.reach = mine;
        end.facetCut = true;
        end.wallFootprint = facetUpTo(facet, mine);
        if (end.draws) end.ring = corner.ring;
        return end;
    }
    if (curved && twoAlone && otherIsWall) {
        // A curved curtain wall ending at a wall's end: the corner's member as between the wall and its
        // first facet, without what lies beyond the wall's end line; its body takes the member in and
        // gives up the wall's footprint, as a straight one's does.
        CornerMember corner;
        BandAtCorner facet;
        double limit = 0.0;
        if (!firstFacet(wall, atStart, facet, limit) || !cornerMember(c, facet, other, corner) ||
            corner.reachFirst > limit)
            return CurtainWallEnd();
        end.joined = true;
        end.draws = true;
        end.againstWall = true;
        end.reach = corner.reachFirst;
        end.ring = withoutSpikes(clipRing(corner.ring, c, other.out));
        const V2 along = other.out * otherLength;
        end.wallFootprint = {c + other.left * other.lo, c + other.left * other.lo + along,
                             c + other.left * other.hi + along, c + other.left * other.hi};
        return end;
    }
    if (!curved && twoAlone && curvedEnds == 1) {
        if (!curvedMet) return end;
        end.joined = true;
        end.reach = curvedMember.reachFirst;
        end.ring = curvedMember.ring;
        end.draws = true;
        return end;
    }
    if (walls + wallsThrough >= 2) {
        // Where two or more walls meet (an L, a T or a cross of walls) each curtain wall ending there
        // stops on the first wall face its band meets, a curved one's band its first facet; those
        // between the same two walls meet each other as without the walls.
        std::vector<BandAtCorner> curtains;
        for (const BandAtCorner& b : bands)
            if (!b.wall) curtains.push_back(b);
        double limit = 0.0;
        if (curved && !firstFacet(wall, atStart, curtains[0], limit)) return CurtainWallEnd();
        curtains[0].rank = ownRank;
        for (const CurvedFacet& f : curvedFacets) {
            if (!f.ok) return CurtainWallEnd();
            curtains.push_back(f.band);
        }
        if (length.found || !footprintsKnown ||
            !curtainWallsOnWalls(curtains, wallBands, c, footprints, atStart, L, end))
            return CurtainWallEnd();
        return curved ? curvedOnWalls(curtains[0], end) : end;
    }
    // A curved curtain wall is joined otherwise only where its end lies on a straight wall's length alone.
    if (curved && (found != 0 || wallsThrough != 1 || length.found || !onWall.found)) return CurtainWallEnd();
    if (found == 0 && length.found) {
        // A T on the length: the band runs up to the other's near face, crossing it at 20° or
        // more and leaving itself at least half its length; the other's member closes it.
        const double face = own.out.dotProduct(length.n) > 0.0 ? length.hd : -length.hd;
        if (!cutOnFace(own, c, length.n, face, std::sin(kSharp), atStart, L, end, sLo, sHi)) return CurtainWallEnd();
        end.draws = false;
        end.onId = length.id;
        return end;
    }
    if (found == 0 && onWall.found) {
        // On a wall's length: the band stops on the wall's near face as on a curtain wall's, and
        // draws its own end member there.
        const double face = own.out.dotProduct(onWall.n) > 0.0 ? onWall.hi : onWall.lo;
        if (curvedEndThere || !cutOnFace(own, c, onWall.n, face, std::sin(kSharp), atStart, L, end, sLo, sHi) ||
            !memberOnWallFace(own, c, sLo, sHi, end))
            return CurtainWallEnd();
        // A curved band stops on the face where its body gives up what lies in the wall.
        if (curved) end.wallFootprint = onWall.footprint;
        return end;
    }
    if (walls == 1 && wallsThrough == 0 && !length.found) {
        // Curtain walls within 20° of the wall leave it through the long face they turn towards; where
        // other curtain walls' bands reach into what is left of one beyond that face (another within
        // 20° among them, when each reaches into the other), they meet it there. The others join the
        // wall as though those were not there.
        std::vector<bool> apart(bands.size(), false);
        std::vector<std::vector<size_t>> groups;
        std::vector<double> faces;
        for (size_t i = 0; i < bands.size(); ++i) {
            if (!sharpToWall(bands[i], wallBand)) continue;
            const double face = faceTurnedTo(bands[i], wallBand);
            std::vector<size_t> group = {i};
            for (size_t k = 0; k < bands.size(); ++k)
                if (k != i && !bands[k].wall && reachesInto(bands, i, k, wallBand, face, c)) group.push_back(k);
            // Two of them whose bands reach into each other through the same face meet as one group.
            const auto joins = std::find_if(groups.begin(), groups.end(), [&](const std::vector<size_t>& g) {
                return std::find(group.begin(), group.end(), g.front()) != group.end() &&
                       std::find(g.begin(), g.end(), i) != g.end();
            });
            if (joins != groups.end() && faces[static_cast<size_t>(joins - groups.begin())] == face) {
                for (const size_t k : group) {
                    if (std::find(joins->begin(), joins->end(), k) != joins->end()) continue;
                    if (apart[k]) return CurtainWallEnd(); // in two groups
                    apart[k] = true;
                    joins->push_back(k);
                }
                continue;
            }
            for (const size_t k : group) {
                if (apart[k]) return CurtainWallEnd(); // in two groups
                apart[k] = true;
            }
            groups.push_back(group);
            faces.push_back(face);
        }
        // Every one of them must be joined, so that all curtain walls at the point reach the same verdict.
        bool allOk = true;
        CurtainWallEnd ownEnd;
        for (size_t g = 0; g < groups.size(); ++g) {
            const bool mine = std::find(groups[g].begin(), groups[g].end(), size_t{0}) != groups[g].end();
            const size_t who = mine ? 0 : groups[g][0];
            CurtainWallEnd cut;
            allOk = allOk &&
                    (groups[g].size() == 1
                         ? cutThroughWallFace(bands[who], wallBand, faces[g], otherLength, c, atStart, false, cut)
                         : meetBeyondWallFace(bands, groups[g], who, wallBand, faces[g], otherLength, c, atStart, cut));
            if (mine) ownEnd = cut;
        }
        if (apart[0]) return allOk ? ownEnd : CurtainWallEnd();
        if (!allOk) return end;
        if (std::find(apart.begin(), apart.end(), true) != apart.end()) {
            std::vector<BandAtCorner> kept;
            for (size_t i = 0; i < bands.size(); ++i)
                if (!apart[i]) kept.push_back(bands[i]);
            bands = kept;
            found = static_cast<int>(kept.size()) - 1;
            anyBefore =
                std::any_of(kept.begin() + 1, kept.end(), [](const BandAtCorner& b) { return !b.wall && b.before; });
            other = wallBand;
            otherIsWall = true;
        }
    }
    auto footprintOf = [&](const BandAtCorner& w, double length) {
        const V2 along = w.out * length;
        return std::vector<P2>{c + w.left * w.lo, c + w.left * w.lo + along, c + w.left * w.hi + along,
                               c + w.left * w.hi};
    };
    if (found >= 2) {
        // Two or more curtain walls and at most one wall: one member, drawn by the first curtain
        // wall, without what lies beyond the wall's end line.
        std::vector<double> reach;
        if (walls > 1 || !junctionMember(c, bands, end.ring, reach)) return end;
        end.joined = true;
        end.reach = reach.front();
        end.draws = !anyBefore;
        if (walls == 1) {
            end.ring = withoutSpikes(clipRing(end.ring, c, wallBand.out));
            // The one that draws the member runs on to the end point as against a wall alone.
            end.againstWall = end.draws;
            if (end.draws) end.wallFootprint = footprintOf(wallBand, otherLength);
        }
        return end;
    }
    CornerMember corner;
    if (found != 1 || !cornerMember(P2(p.x, p.y), own, other, corner)) return end;
    end.joined = true;
    end.reach = corner.reachFirst;
    // Against a wall the member stops at the wall's end: what lies beyond is the wall's.
    end.ring = otherIsWall ? withoutSpikes(clipRing(corner.ring, c, other.out)) : corner.ring;
    end.draws = otherIsWall || !otherBefore;
    end.againstWall = otherIsWall;
    if (otherIsWall) end.wallFootprint = footprintOf(other, otherLength);
    return end;
}

// The stretches of a straight curtain wall's baseline (its own x) where other curtain walls end on
// its length and are joined there (a T on the length).
std::vector<std::pair<double, double>> teesOnLength(const QelDbGridAssembly& wall) {
    std::vector<std::pair<double, double>> out;
    KvDbBlockTableRecord* block = nullptr;
    if (wall.ownerId().isNull() || kvdbOpenObject(block, wall.ownerId(), KvDb::kForRead) != Korv::eOk) return out;
    const std::vector<KvDbObjectId> ids = block->ownedEntities();
    block->close();
    const KvGePoint3d s = wall.startPoint(), e = wall.endPoint();
    const double L = wall.chordLength(), fw = memberWidth(wall);
    const V2 u = V2(e.x - s.x, e.y - s.y).normal();
    auto along = [&](const P2& q) { return (q - P2(s.x, s.y)).dotProduct(u); };
    for (const KvDbObjectId& id : ids) {
        if (id == wall.objectId() || id.isErased()) continue;
        QelDbCurtainWallLayout* cw = nullptr;
        if (kvdbOpenObject(cw, id, KvDb::kForRead) != Korv::eOk) continue;
        if (cw->bulge() == 0.0 && cw->chordLength() > 0.0 && cw->depth() > 0.0) {
            for (const bool atStart : {true, false}) {
                const KvGePoint3d p = atStart ? cw->startPoint() : cw->endPoint();
                const V2 r(p.x - s.x, p.y - s.y);
                const double t = r.dotProduct(u);
                if (std::fabs(r.x * u.y - r.y * u.x) > kEndsMeet || t <= kEndsMeet || t >= L - kEndsMeet) continue;
                const CurtainWallEnd end = curtainWallEnd(*cw, atStart);
                if (!end.onLength || end.onId != wall.objectId()) continue;
                const double a = along(end.crossLo), b = along(end.crossHi);
                out.emplace_back(std::min({a, b, t - fw / 2.0}), std::max({a, b, t + fw / 2.0}));
            }
        }
        cw->close();
    }
    return out;
}

} // namespace

bool streamCurtainWallPlan(const QelDbGridAssembly& wall, QelStreamKorv& stream) {
    if (wall.bulge() != 0.0) return false;
    const double L = wall.chordLength(), d = wall.depth(), h = QelDispRepManager::cutPlaneHeight(wall.database());
    const double fw = memberWidth(wall);
    if (!(L > 0.0) || !(d > 0.0)) return false;
    // The members' middles along the baseline: both ends, then every frame edge at the height.
    std::vector<double> middles = {fw / 2.0, L - fw / 2.0};
    for (const QelGridFrameEdge& edge : wall.frameEdges()) {
        if (edge.excluded || edge.start.y == edge.end.y) continue;
        if ((edge.start.y - h) * (edge.end.y - h) > 0.0) continue;
        const double t = (h - edge.start.y) / (edge.end.y - edge.start.y);
        middles.push_back(std::clamp(edge.start.x + t * (edge.end.x - edge.start.x), fw / 2.0, L - fw / 2.0));
    }
    std::sort(middles.begin(), middles.end());
    middles.erase(
        std::unique(middles.begin(), middles.end(), [](double a, double b) { return std::fabs(a - b) <= 1e-9; }),
        middles.end());
    // Each member as the stretch of the baseline it covers; at an end joined to another curtain
    // wall or a wall, the corner's one member takes the end member's place (and any mullion it
    // covers), drawn by one of the two curtain walls.
    struct Member {
        double from, to;
    };
    std::vector<Member> members;
    for (const double m : middles) members.push_back({m - fw / 2.0, m + fw / 2.0});
    // Where another curtain wall ends on this one's length, this one's member closes the
    // meeting: across the stretch where the other's faces reach its near face, at least its own
    // member width round the point, taking in the members it overlaps.
    for (const auto& [lo, hi] : teesOnLength(wall)) {
        double from = std::clamp(lo, 0.0, L), to = std::clamp(hi, 0.0, L);
        std::vector<Member> kept;
        for (const Member& m : members) {
            if (m.to < from - 1e-9 || m.from > to + 1e-9) {
                kept.push_back(m);
            } else {
                from = std::min(from, m.from);
                to = std::max(to, m.to);
            }
        }
        kept.push_back({from, to});
        std::sort(kept.begin(), kept.end(), [](const Member& a, const Member& b) { return a.from < b.from; });
        members = kept;
    }
    const CurtainWallEnd first = curtainWallEnd(wall, true), last = curtainWallEnd(wall, false);
    if (first.joined) {
        const double reach = std::min(first.reach, L);
        while (!members.empty() && members.front().from < reach) members.erase(members.begin());
        members.insert(members.begin(), {0.0, reach});
    }
    if (last.joined) {
        const double from = std::max(L - last.reach, first.joined ? members.front().to : 0.0);
        while (!members.empty() && members.back().to > from && !(first.joined && members.size() == 1))
            members.pop_back();
        members.push_back({from, L});
    }
    auto opensAt = [&](double x) {
        for (const QelGridCell& cell : wall.cells()) {
            if (!cell.inGrid || cell.infillId.isNull() || x < cell.lower.x || x > cell.upper.x || h < cell.lower.y ||
                h > cell.upper.y)
                continue;
            KvDbObject* infill = nullptr;
            if (kvdbOpenObject(infill, cell.infillId, KvDb::kForRead) != Korv::eOk) continue;
            const bool opening = QelDbOpeningBase::cast(infill) != nullptr;
            infill->close();
            if (opening) return true;
        }
        return false;
    };
    const KvGeMatrix3d ecs = wall.getEcs(), toLocal = ecs.inverse();
    stream.pushTransform(ecs);
    for (size_t k = 0; k < members.size(); ++k) {
        const bool atFirst = first.joined && k == 0, atLast = last.joined && k + 1 == members.size();
        if (!atFirst && !atLast) streamRectangle(stream, members[k].from, -d / 2.0, members[k].to, d / 2.0, h);
    }
    for (const CurtainWallEnd* end : {&first, &last}) {
        if (!end->joined || !end->draws || end->ring.size() < 3) continue;
        KvArray<KvGePoint3d> ring;
        for (const P2& q : end->ring) {
            KvGePoint3d local = toLocal * KvGePoint3d(q.x, q.y, ecs(2, 3));
            local.z = h;
            if (ring.length() == 0 || ring.last().distanceTo(local) > 1e-9) ring.append(local);
        }
        if (ring.length() > 2 && ring.first().distanceTo(ring.last()) <= 1e-9) ring.removeLast();
        // A corner where the faces of bands of two depths meet on one band's end line leaves a
        // point on a straight side: the member's sides are drawn whole.
        KvArray<KvGePoint3d> corners;
        for (int i = 0; i < ring.length(); ++i) {
            const KvGePoint3d& prev = ring[(i + ring.length() - 1) % ring.length()];
            const KvGePoint3d& next = ring[(i + 1) % ring.length()];
            const KvGeVector3d u = ring[i] - prev, v = next - ring[i];
            if (std::fabs(u.x * v.y - u.y * v.x) > 1e-12 || u.x * v.x + u.y * v.y < 0.0) corners.append(ring[i]);
        }
        if (corners.length() > 2) stream.streamPolyline(corners, true, 0);
    }
    for (size_t k = 0; k + 1 < members.size(); ++k) {
        const double from = members[k].to, to = members[k + 1].from;
        if (to - from > 0.0 && !opensAt((from + to) / 2.0))
            streamLine(stream, KvGePoint3d(from, 0.0, h), KvGePoint3d(to, 0.0, h));
    }
    stream.popTransform();
    return true;
}

std::vector<KvGePoint2d> curtainWallBodyOutline(const QelDbGridAssembly& wall,
                                                std::vector<CurtainWallAtWallEnd>& atWallEnds) {
    std::vector<P2> outline;
    atWallEnds.clear();
    const double L = wall.chordLength(), hd = wall.depth() / 2.0;
    if (!(L > 0.0) || !(hd > 0.0)) return outline;
    CurtainWallEnd first = curtainWallEnd(wall, true), last = curtainWallEnd(wall, false);
    const KvGeMatrix3d toLocal = wall.getEcs().inverse();
    auto local = [&](const std::vector<P2>& world) {
        std::vector<P2> ring;
        for (const P2& q : world) {
            const KvGePoint3d at = toLocal * KvGePoint3d(q.x, q.y, 0.0);
            ring.emplace_back(at.x, at.y);
        }
        if (signedArea(ring) < 0.0) std::reverse(ring.begin(), ring.end());
        return ring;
    };
    if (wall.bulge() != 0.0) {
        // A curved curtain wall keeps its faceted band, which holds its end member; at an end on a
        // wall's length it gives up what lies in the wall, so that it stops on the wall's face; at a
        // wall's end it takes in the corner's member and gives up the wall's footprint.
        for (const CurtainWallEnd* end : {&first, &last}) {
            if (!end->joined) continue;
            // Others' bands up to where they stop taken in first, so that what it gives up (the walls'
            // footprints, bands of those before it) leaves them too. Its first facet given up before
            // the walls' footprints (which then cut only what lies beyond it), then the member taken
            // in where it draws it.
            if (end->facetCut)
                for (const std::vector<P2>& band : end->takenIn) atWallEnds.push_back({local(band), {}});
            const size_t walls = atWallEnds.size();
            if (end->facetCut && end->wallFootprint.size() > 2) atWallEnds.push_back({{}, local(end->wallFootprint)});
            for (const std::vector<P2>& footprint : end->wallsGivenUp) atWallEnds.push_back({{}, local(footprint)});
            // Having taken in others' bands up to the walls' faces, it gives up the walls' footprints
            // in one piece: one after the other they would leave a sliver along the line they share.
            for (size_t i = walls; !end->takenIn.empty() && i + 1 < atWallEnds.size(); ++i)
                atWallEnds[i].withNext = true;
            for (const std::vector<P2>& band : end->givenUp) atWallEnds.push_back({{}, local(band)});
            if (end->facetCut) {
                if (end->draws && end->ring.size() > 2) atWallEnds.push_back({local(end->ring), {}});
                continue;
            }
            if (end->wallFootprint.size() < 3) continue;
            atWallEnds.push_back({end->againstWall && end->ring.size() > 2 ? local(end->ring) : std::vector<P2>(),
                                  local(end->wallFootprint)});
        }
        return outline;
    }
    // Against a wall the band runs on to the end point: the part of it and of the member that
    // lies in the wall's footprint is taken away, so that whatever the angle the band, the
    // member and the wall meet without a gap (a band cut square where the member begins would
    // leave one beside the wall's face at a corner narrower than a right angle).
    for (CurtainWallEnd* end : {&first, &last}) {
        if (!end->joined || !end->againstWall) continue;
        atWallEnds.push_back({end->ring.size() < 3 ? std::vector<P2>() : local(end->ring), local(end->wallFootprint)});
        end->joined = false;
    }
    const double from = first.joined ? std::min(first.reach, L) : 0.0;
    const double to = last.joined ? std::max(L - last.reach, from) : L;
    // The band counter-clockwise; the side at an end runs from (x, side) to (x, -side). An end
    // on another's length is cut on that one's face, across the band at its angle.
    outline = {P2(first.onLength ? first.cutRight : from, -hd), P2(last.onLength ? last.cutRight : to, -hd),
               P2(last.onLength ? last.cutLeft : to, hd), P2(first.onLength ? first.cutLeft : from, hd)};
    // A cut round a wall's corner: its corners, walked from the hi face's crossing to the lo face's
    // (at the start from the left face to the right one, at the end from the right to the left).
    auto cutCorners = [&](const CurtainWallEnd& end) {
        std::vector<P2> pts;
        for (auto q = end.cutPath.rbegin(); q != end.cutPath.rend(); ++q) {
            const KvGePoint3d at = toLocal * KvGePoint3d(q->x, q->y, 0.0);
            pts.emplace_back(at.x, at.y);
        }
        return pts;
    };
    const std::vector<P2> atLast = cutCorners(last), atFirst = cutCorners(first);
    outline.insert(outline.begin() + 2, atLast.begin(), atLast.end());
    outline.insert(outline.end(), atFirst.begin(), atFirst.end());
    for (const bool atStart : {true, false}) {
        const CurtainWallEnd& end = atStart ? first : last;
        // A member against a wall's face lies inside the band, which is cut on that face.
        if (!end.joined || !end.draws || end.onLength || end.ring.size() < 3) continue;
        const std::vector<P2> ring = local(end.ring);
        // The member lies against the band's end side, run the other way round: the body leaves the side where the
        // member's edge ends, goes round the member and comes back onto the side where that edge begins.
        const double x = atStart ? from : to, side = atStart ? hd : -hd;
        constexpr double tol = 1e-7;
        auto onSide = [&](const P2& p) { return std::fabs(p.x - x) <= tol && std::fabs(p.y) <= hd + tol; };
        const size_t n = ring.size();
        size_t k = n;
        for (size_t i = 0; i < n && k == n; ++i) {
            const P2 &a = ring[i], &b = ring[(i + 1) % n];
            if (onSide(a) && onSide(b) && (b.y - a.y) * side > tol) k = i;
        }
        if (k == n) continue; // no edge against the band's end: the end stays square
        std::vector<P2> around;
        for (size_t i = 1; i <= n; ++i) around.push_back(ring[(k + i) % n]);
        const auto at =
            std::find_if(outline.begin(), outline.end(), [&](const P2& p) { return p.distanceTo(P2(x, side)) <= tol; });
        outline.insert(at + 1, around.begin(), around.end());
    }
    std::vector<P2> corners;
    for (const P2& p : outline)
        if (corners.empty() || corners.back().distanceTo(p) > 1e-7) corners.push_back(p);
    while (corners.size() > 1 && corners.front().distanceTo(corners.back()) <= 1e-7) corners.pop_back();
    outline = corners;
    return withoutStraightCorners(outline);
}

} // namespace qelarch
