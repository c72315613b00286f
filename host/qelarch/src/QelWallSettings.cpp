// The settings a wall keeps besides its style: base width and height, the base line with its
// normal, justification, graph line, interferences, the anchor state and the floor and roof lines; and
// what a wall style answers about the base width.
#include <algorithm>
#include <cmath>

#include "QelArchInternal.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"

using qelarch::finitePositive;

Korv::ErrorStatus QelDbWall::setBaseWidth(double width) {
    if (!finitePositive(width)) return Korv::eBadInput;
    return set(mStart, mEnd, width, mHeight, mBulge);
}

Korv::ErrorStatus QelDbWall::setBaseHeight(double height) {
    if (!finitePositive(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mHeight = height;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::setBaseLine(const KvGePoint3d& start, const KvGePoint3d& end, const KvGeVector3d& normal) {
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z) || normal.length() < 1e-12)
        return Korv::eBadInput;
    if (Korv::ErrorStatus es = set(start, end, mWidth, mHeight, 0.0); es != Korv::eOk) return es;
    mNormal = normal / normal.length();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::setJustification(int justification) {
    if (justification < 0 || justification > 3) return Korv::eBadInput;
    assertWriteEnabled();
    mJustification = justification;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::addInterference(KvDbObjectId object) {
    if (object.isNull()) return Korv::eNullId;
    assertWriteEnabled();
    for (const QelWallInterference& i : mInterferences)
        if (i.object == object) return Korv::eOk;
    mInterferences.push_back({object});
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::removeInterference(KvDbObjectId object, KvDbObjectIdArray& removed) {
    removed.setLogicalLength(0);
    for (size_t i = 0; i < mInterferences.size(); ++i)
        if (mInterferences[i].object == object) {
            assertWriteEnabled();
            removed.append(object);
            mInterferences.erase(mInterferences.begin() + static_cast<long>(i));
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

namespace {
// A line a wall takes: of the kind, at least two vertices, every one valid.
bool takesCutLine(const QelWallCutLine& line, QelWallCutLine::Kind kind) {
    if (line.kind() != kind || line.numVertices() < 2) return false;
    for (int i = 0; i < line.numVertices(); ++i)
        if (!line.isVertexValid(i)) return false;
    return true;
}

// The line's evaluated points on the wall (clamped to [0, length]) in order along it: a line
// that does not reach both ends gives none. Points at one distance keep their order (a step).
std::vector<KvGePoint2d> edgeThrough(const QelWallCutLine& line, double length) {
    std::vector<KvGePoint2d> edge;
    for (int i = 0; i < line.numEvaluatedPoints(); ++i) {
        double d = 0.0, h = 0.0;
        if (line.evaluatedPoint(i, d, h) != Korv::eOk) return {};
        edge.emplace_back(std::min(std::max(d, 0.0), length), h);
    }
    std::stable_sort(edge.begin(), edge.end(), [](const KvGePoint2d& a, const KvGePoint2d& b) { return a.x < b.x; });
    if (edge.size() < 2 || edge.front().x > 1e-9 || edge.back().x < length - 1e-9) return {};
    return edge;
}

// The edge's height at the distance: the lowest (or highest) of the heights it takes there, a
// step giving two.
double edgeAt(const std::vector<KvGePoint2d>& edge, double x, bool lowest) {
    double best = lowest ? 1e300 : -1e300;
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const KvGePoint2d &a = edge[i], &b = edge[i + 1];
        if (x < a.x - 1e-9 || x > b.x + 1e-9) continue;
        const double h = b.x - a.x > 1e-12 ? a.y + (b.y - a.y) * (std::min(std::max(x, a.x), b.x) - a.x) / (b.x - a.x)
                                           : (lowest ? std::min(a.y, b.y) : std::max(a.y, b.y));
        best = lowest ? std::min(best, h) : std::max(best, h);
    }
    return best;
}
} // namespace

Korv::ErrorStatus QelDbWall::setFloorLine(QelWallCutLine* line) {
    if (line != nullptr && !takesCutLine(*line, QelWallCutLine::kFloorLine)) return Korv::eBadInput;
    assertWriteEnabled();
    mFloorLine.reset(line);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::setRoofLine(QelWallCutLine* line) {
    if (line != nullptr && !takesCutLine(*line, QelWallCutLine::kRoofLine)) return Korv::eBadInput;
    assertWriteEnabled();
    mRoofLine.reset(line);
    return Korv::eOk;
}

double QelDbWall::roofLineRise() const {
    assertReadEnabled();
    if (!mRoofLine || mBulge != 0.0) return 0.0;
    const std::vector<KvGePoint2d> top = edgeThrough(*mRoofLine, length());
    double highest = mHeight;
    for (const KvGePoint2d& p : top) {
        if (!(p.y > 0.0)) return 0.0;
        highest = std::max(highest, p.y);
    }
    return highest - mHeight;
}

bool QelDbWall::cutLineBody(Volumod::Body& body, double left, double width, double beyond) const {
    const double L = length();
    std::vector<KvGePoint2d> bottom{{0.0, 0.0}, {L, 0.0}}, top{{0.0, mHeight}, {L, mHeight}};
    if (mFloorLine) bottom = edgeThrough(*mFloorLine, L);
    if (mRoofLine) top = edgeThrough(*mRoofLine, L);
    if (bottom.empty() || top.empty()) return false;
    // The top stays above the bottom all along: where either edge bends, and on both sides of
    // a step.
    for (const KvGePoint2d& p : bottom)
        if (!(edgeAt(top, p.x, true) > p.y)) return false;
    for (const KvGePoint2d& p : top)
        if (!(p.y > edgeAt(bottom, p.x, false))) return false;
    // The elevation (along the wall, up) swept across the wall's width.
    std::vector<KvGePoint2d> poly;
    if (beyond > 0.0) {
        // A cutter: the top runs on past both ends as its end pieces run (a roof's plane goes on
        // over the corner a joined wall reaches into; level after a step), its floor well under
        // the base.
        auto slope = [](const KvGePoint2d& a, const KvGePoint2d& b) {
            return b.x - a.x > 1e-9 ? (b.y - a.y) / (b.x - a.x) : 0.0;
        };
        const double y0 = top.front().y - slope(top[0], top[1]) * beyond;
        const double y1 = top.back().y + slope(top[top.size() - 2], top.back()) * beyond;
        const double floor = std::min({0.0, y0, y1}) - beyond - 1.0;
        poly = {{-beyond, floor}, {L + beyond, floor}, {L + beyond, y1}};
        for (auto it = top.rbegin(); it != top.rend(); ++it) poly.push_back(*it);
        poly.emplace_back(-beyond, y0);
    } else {
        poly = bottom;
        for (auto it = top.rbegin(); it != top.rend(); ++it) poly.push_back(*it);
    }
    Volumod::Body b = qelarch::prism(qelarch::withoutStraightCorners(poly), -left - width, width);
    if (b.isNull()) return false;
    KvGeMatrix3d m;
    m.setCoordSystem(KvGePoint3d::kOrigin, KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(0, -1, 0));
    b.transform(Volumod::Transf3d(m));
    body = b;
    return true;
}

// ---- wall styles and the base width ------------------------------------------------------------

int QelDbWallStyle::widthDefinedByBaseWidth(int index) const {
    const std::vector<QelWallComponent>& comps = wallComponents();
    if (index < 0 || index >= static_cast<int>(comps.size())) return -1;
    if (const auto* layered = QelDbLayeredWallStyle::cast(this)) {
        const std::vector<QelWallStyleLayer>& layers = layered->layers();
        return index < static_cast<int>(layers.size()) && layers[static_cast<size_t>(index)].width == 0.0 ? 1 : 0;
    }
    return comps[static_cast<size_t>(index)].width == 0.0 ? 1 : 0;
}

int QelDbWallStyle::edgeOffsetDefinedByBaseWidth(int index) const {
    const std::vector<QelWallComponent>& comps = wallComponents();
    if (index < 0 || index >= static_cast<int>(comps.size())) return -1;
    // A layered style lays its components side by side from the first face at -W/2.
    return QelDbLayeredWallStyle::cast(this) != nullptr ? 1 : 0;
}

double QelDbWallStyle::totalWidth(double baseWidth) const {
    std::vector<double> widths, offsets;
    if (const auto* layered = QelDbLayeredWallStyle::cast(this)) {
        layered->layersAt(baseWidth, widths, offsets);
    } else {
        for (const QelWallComponent& c : wallComponents()) {
            widths.push_back(c.width == 0.0 ? baseWidth : c.width);
            offsets.push_back(c.width == 0.0 ? -baseWidth / 2.0 : c.edgeOffset);
        }
    }
    if (widths.empty()) return baseWidth;
    double lo = offsets[0], hi = offsets[0] + widths[0];
    for (size_t i = 1; i < widths.size(); ++i) {
        lo = std::min(lo, offsets[i]);
        hi = std::max(hi, offsets[i] + widths[i]);
    }
    return hi - lo;
}

KvDbObjectId QelDbWallStyle::standardStyleId(KvDbDatabase* db) {
    if (db == nullptr) return KvDbObjectId();
    QelDict dict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), db);
    KvDbObjectId id = dict.getAt(QelDict::standardEntryName());
    if (!id.isNull()) return id;
    auto* style = new QelDbWallStyle;
    if (style->setWallComponents({{L"Wall", 0.0, 0.0, 0, L""}}) != Korv::eOk ||
        dict.addNewRecord(QelDict::standardEntryName(), style, id) != Korv::eOk) {
        delete style;
        return KvDbObjectId();
    }
    return id;
}

// ---- wall styles: component width and edge-offset expressions ---------------------------------

namespace {
// A layered style's fixed widths: those before the component, all of them, and whether the
// remainder component (width 0) lies before it.
void layeredWidthsBefore(const std::vector<QelWallStyleLayer>& layers, size_t index, double& before, double& fixedTotal,
                         bool& remainderBefore) {
    before = fixedTotal = 0.0;
    remainderBefore = false;
    for (size_t i = 0; i < layers.size(); ++i) {
        fixedTotal += layers[i].width;
        if (i >= index) continue;
        before += layers[i].width;
        if (layers[i].width == 0.0) remainderBefore = true;
    }
}
} // namespace

bool QelDbWallStyle::componentWidthExpression(int index, QelWallStyleExpression& expression) const {
    const std::vector<QelWallComponent>& comps = wallComponents();
    if (index < 0 || index >= static_cast<int>(comps.size())) return false;
    const auto at = static_cast<size_t>(index);
    if (const auto* layered = QelDbLayeredWallStyle::cast(this)) {
        const std::vector<QelWallStyleLayer>& layers = layered->layers();
        if (at < layers.size() && layers[at].width == 0.0) {
            double before = 0.0, fixedTotal = 0.0;
            bool remainderBefore = false;
            layeredWidthsBefore(layers, at, before, fixedTotal, remainderBefore);
            expression = {true, 1.0, -fixedTotal};
        } else {
            expression = {false, 0.0, at < layers.size() ? layers[at].width : comps[at].width};
        }
        return true;
    }
    expression = comps[at].width == 0.0 ? QelWallStyleExpression{true, 1.0, 0.0}
                                        : QelWallStyleExpression{false, 0.0, comps[at].width};
    return true;
}

bool QelDbWallStyle::componentEdgeOffsetExpression(int index, QelWallStyleExpression& expression) const {
    const std::vector<QelWallComponent>& comps = wallComponents();
    if (index < 0 || index >= static_cast<int>(comps.size())) return false;
    const auto at = static_cast<size_t>(index);
    if (const auto* layered = QelDbLayeredWallStyle::cast(this)) {
        // Side by side from the first face at -W/2; a remainder component before this one
        // adds W less the fixed widths.
        double before = 0.0, fixedTotal = 0.0;
        bool remainderBefore = false;
        layeredWidthsBefore(layered->layers(), at, before, fixedTotal, remainderBefore);
        expression = remainderBefore ? QelWallStyleExpression{true, 0.5, before - fixedTotal}
                                     : QelWallStyleExpression{true, -0.5, before};
        return true;
    }
    expression = {false, 0.0, comps[at].edgeOffset};
    return true;
}
