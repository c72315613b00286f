/// \file Openings seen in plan.
#include "qelarch/QelOpeningPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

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

void streamWindowPlan(const QelDbWindow& window, QelStreamKorv& stream) {
    double depth = 0.0;
    const QelOpeningFrame frame = window.frameData(&depth);
    const OpeningAcross a = openingAcross(window, frame, depth);
    const double w = window.width(), z = planHeight(window);
    // In a curved wall the glass follows the wall's middle and the sills its faces, between the
    // opening's planes across the wall.
    const WallArc arc = wallArcOf(window);
    auto along = [&](double x0, double x1, double y, double height) {
        if (arc.curved) streamAlongArc(stream, arc, x0, x1, y, height);
        else streamLine(stream, KvGePoint3d(x0, y, height), KvGePoint3d(x1, y, height));
    };
    stream.pushTransform(window.getEcs());
    streamJambFrames(stream, a, w, z);
    along(a.frameWidth, w - a.frameWidth, a.middle, z);
    if (window.sill() > 0.0)
        for (const double y : {a.first, a.second})
            if (a.second != a.first) along(0.0, w, y, 0.0);
    stream.popTransform();
}

void streamDoorPlan(const QelDbDoor& door, QelStreamKorv& stream, double swing) {
    double depth = 0.0;
    const QelOpeningFrame frame = door.frameData(&depth);
    const OpeningAcross a = openingAcross(door, frame, depth);
    const double w = door.width(), z = planHeight(door);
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

bool streamCurtainWallPlan(const QelDbGridAssembly& wall, QelStreamKorv& stream) {
    if (wall.bulge() != 0.0) return false;
    const double L = wall.chordLength(), d = wall.depth(), h = QelDispRepManager::cutPlaneHeight(wall.database());
    const double fw = std::isfinite(wall.frameWidth()) ? std::clamp(wall.frameWidth(), 0.0, L / 2.0) : 0.0;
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
    stream.pushTransform(wall.getEcs());
    for (const double m : middles) streamRectangle(stream, m - fw / 2.0, -d / 2.0, m + fw / 2.0, d / 2.0, h);
    for (size_t k = 0; k + 1 < middles.size(); ++k) {
        const double from = middles[k] + fw / 2.0, to = middles[k + 1] - fw / 2.0;
        if (to - from > 0.0 && !opensAt((from + to) / 2.0))
            streamLine(stream, KvGePoint3d(from, 0.0, h), KvGePoint3d(to, 0.0, h));
    }
    stream.popTransform();
    return true;
}

} // namespace qelarch
