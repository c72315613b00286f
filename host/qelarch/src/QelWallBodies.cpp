// The body queries, connections, clean-up and body modifiers of walls, and the
// hooks all building-object body queries share.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"
#include "QelWallSectionCuts.h"

// ---- shared hooks -------------------------------------------------------------------------------

namespace {
class SwitchDropper : public KvDbDatabaseReactor {
public:
    void goodbye(const KvDbDatabase* db) override;
};
// Lives as long as the library. A drawing drops its entry when it goes; one still
// switched off when the library unloads (or the process ends) forgets the reactor, so
// no drawing calls into a library that is gone.
struct SwitchRegistry {
    std::map<const KvDbDatabase*, bool> off;
    SwitchDropper dropper;
    SwitchRegistry() = default;
    SwitchRegistry(const SwitchRegistry&) = delete;
    SwitchRegistry& operator=(const SwitchRegistry&) = delete;
    ~SwitchRegistry() {
        for (const auto& entry : off) entry.first->removeReactor(&dropper);
    }
};
SwitchRegistry& switches() {
    static SwitchRegistry r;
    return r;
}
void SwitchDropper::goodbye(const KvDbDatabase* db) { switches().off.erase(db); }

int gFailCountdown = 0;
long long gQueries = 0;
} // namespace

namespace qelarch {
bool isDrawingSwitchOn(const KvDbDatabase* db) { return db == nullptr || switches().off.count(db) == 0; }

void setDrawingSwitch(const KvDbDatabase* db, bool on) {
    if (db == nullptr) return;
    SwitchRegistry& r = switches();
    if (on) {
        r.off.erase(db);
        return;
    }
    if (r.off.emplace(db, true).second) const_cast<KvDbDatabase*>(db)->addReactor(&r.dropper);
}

namespace testing {
void failNthBodyQuery(int n) { gFailCountdown = std::max(0, n); }
void bodyQueryHook() {
    ++gQueries;
    if (gFailCountdown > 0 && --gFailCountdown == 0) throw Volumod::eBooleanFailed;
}
long long bodyQueryCount() { return gQueries; }
} // namespace testing

void applyBodyModifier(const QelBodyModifier& m, Volumod::Body& body) {
    if (m.opCode == QelBodyModifier::kReplace || (body.isNull() && m.opCode == QelBodyModifier::kAdd)) body = m.body;
    else if (m.opCode == QelBodyModifier::kAdd) body += m.body;
    else if (!body.isNull()) body -= m.body;
}

Korv::ErrorStatus applyWallParts(const QelDbWall& wall, Volumod::Body& body) {
    // A modifier of a component is that component's, applied where the components are built.
    const auto ofAComponent = [&](const QelBodyModifier& m) { return wall.componentIndexOfId(m.componentId) >= 0; };
    if (Korv::ErrorStatus es = applyBodyParts(wall.bodyParts(0), false, 0, body, ofAComponent); es != Korv::eOk)
        return es;
    return applyBodyParts(wall.bodyParts(1), true, 2, body);
}

// The gross body of a straight wall cut where its plan outline is cut at the walls it joins
// (L through the inner and the outer corner, T at the face it runs into), so that a corner is
// closed and no face lies inside a neighbour: the plan band of the whole width between the two
// cut lines, over the wall's height. False where the plan draws no join: a wall cleaned up with
// nothing, with a floor line, off the centre of its body, or whose components do not span the
// body's width. A curved wall is cut alike where its ends join other walls' ends, on the line
// through the points where the faces' arcs meet.
bool joinedGrossBody(const QelDbWall& wall, Volumod::Body& body) {
    if (wall.isCleanupOff() || wall.floorLine() != nullptr || wall.justification() != 1 || wall.components().empty() ||
        !(wall.baseHeight() > 0.0))
        return false;
    const double y0 = -wall.width() / 2.0, y1 = wall.width() / 2.0;
    double lo = 1e300, hi = -1e300;
    for (const QelWallComponent& c : wall.components()) {
        lo = std::min(lo, c.edgeOffset);
        hi = std::max(hi, c.edgeOffset + c.width);
    }
    const double gap = 1e-9 * std::max(1.0, wall.width());
    if (std::fabs(lo - y0) > gap || std::fabs(hi - y1) > gap) return false;
    KvGePoint2d q[4];
    double bulges[4];
    if (qelarch::joinedArcBand(&wall, y0, y1, q, bulges)) {
        // Edges on circles (a curved wall's faces, an end at a curved face) faceted as the plain
        // curved body's are.
        std::vector<KvGePoint2d> poly;
        const int chords = curvedWallChordsPerTurn(wall.database());
        for (int k = 0; k < 4; ++k) sampleSegment(q[k], q[(k + 1) % 4], bulges[k], chords, poly);
        Volumod::Body world = prism(poly, wall.startPoint().z, wall.baseHeight());
        if (world.isNull()) return false;
        world.transform(Volumod::Transf3d(wall.getEcs().inverse()));
        body = world;
        return true;
    }
    if (wall.bulge() != 0.0) return false;
    if (!qelarch::joinedBand(&wall, y0, y1, q)) return false;
    // Square ends (no join) keep the plain box, as it always was.
    if (std::fabs(q[0].x) < 1e-12 && std::fabs(q[3].x) < 1e-12 && std::fabs(q[1].x - wall.length()) < 1e-12 &&
        std::fabs(q[2].x - wall.length()) < 1e-12)
        return false;
    // Up to the highest point of the roof line, which then cuts the top.
    Volumod::Body joined = qelarch::prism({q[0], q[1], q[2], q[3]}, 0.0, wall.baseHeight() + wall.roofLineRise());
    if (joined.isNull()) return false;
    body = joined;
    return true;
}
Korv::ErrorStatus wallComponentBody(const QelDbWall* wall, const QelWallComponent& c, Volumod::Body& body) {
    body.init(true);
    if (c.width <= 0.0) return Korv::eOk;
    const double h = wall->baseHeight() + wall->roofLineRise(); // a roof line cuts it back
    std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
    if (arc == nullptr) {
        body = Volumod::Body::box(Volumod::Point3d(0, c.edgeOffset, 0), Volumod::Vector3d(wall->length(), c.width, h));
        return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
    }
    // Left of a counter-clockwise baseline is towards the centre.
    const KvGePoint3d centre = arc->center();
    const double r = arc->radius(), sign = wall->bulge() > 0.0 ? -1.0 : 1.0;
    const double r0 = r + sign * c.edgeOffset, r1 = r + sign * (c.edgeOffset + c.width);
    const double ri = std::min(r0, r1), ro = std::max(r0, r1);
    if (ri <= 0.0) return Korv::eBadInput;
    const KvGePoint3d s = wall->startPoint(), e = wall->endPoint();
    auto at = [&](const KvGePoint3d& p, double rr) {
        return KvGePoint2d(centre.x + (p.x - centre.x) * rr / r, centre.y + (p.y - centre.y) * rr / r);
    };
    std::vector<KvGePoint2d> poly;
    const int chords = curvedWallChordsPerTurn(wall->database());
    sampleSegment(at(s, ro), at(e, ro), wall->bulge(), chords, poly);
    poly.push_back(at(e, ro));
    sampleSegment(at(e, ri), at(s, ri), -wall->bulge(), chords, poly);
    poly.push_back(at(s, ri));
    Volumod::Body world = prism(poly, s.z, h);
    if (world.isNull()) return Korv::eModelerFailed;
    world.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    body = world;
    return Korv::eOk;
}
} // namespace qelarch

// ---- wall bodies --------------------------------------------------------------------------------

namespace {
void freeBodies(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.setLogicalLength(0);
}

// The profile swept along a straight baseline: profile x is the wall's Y, profile y its Z.
bool sweepBody(const QelDbWall* wall, KvDbObjectId profileDef, Volumod::Body& body) {
    if (wall->baselineKind() != 1) return false;
    QelDbProfileDef* def = nullptr;
    if (kvdbOpenObject(def, profileDef, KvDb::kForRead) != Korv::eOk) return false;
    const QelGeProfile profile = def->profile();
    def->close();
    Volumod::Body b;
    if (qelarch::extrudeProfile(profile, wall->length(), b, wall->database()) != Korv::eOk) return false;
    KvGeMatrix3d m;
    m.setCoordSystem(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0));
    b.transform(Volumod::Transf3d(m));
    body = b;
    return true;
}
} // namespace

Korv::ErrorStatus QelDbWall::getComponentBodies(KvArray<void*>& bodies, bool /*opt3d*/, bool optC, bool /*optM*/,
                                                bool optO, bool /*optI*/, bool optBm, bool /*optOe*/) const {
    bodies.setLogicalLength(0); // what the caller left in the list stays the caller's
    qelarch::testing::bodyQueryHook();
    std::vector<Volumod::Body> comps(mComps.size());
    try {
        for (size_t k = 0; k < mComps.size(); ++k)
            if (Korv::ErrorStatus es = qelarch::wallComponentBody(this, mComps[k], comps[k]); es != Korv::eOk)
                return es;
        if (mRoofLine && mBulge == 0.0) {
            // The plies end at the roof line as the wall's body does, running on with it past the ends.
            double reach = mWidth;
            for (const QelWallComponent& c : mComps)
                reach = std::max({reach, std::fabs(c.edgeOffset), std::fabs(c.edgeOffset + c.width)});
            const double beyond = 10.0 * reach + 1.0;
            Volumod::Body under;
            if (cutLineBody(under, -reach - beyond, 2.0 * (reach + beyond), beyond))
                for (Volumod::Body& b : comps)
                    if (!b.isNull()) b *= under;
        }
        if (optBm) {
            for (const QelBodyModifier& m : mModifiers) {
                const int k = componentIndexOfId(m.componentId);
                if (k < 0) continue;
                Volumod::Body& b = comps[static_cast<size_t>(k)];
                if (m.isSweep()) {
                    Volumod::Body swept;
                    if (sweepBody(this, m.profileDef, swept)) b = swept;
                } else {
                    qelarch::applyBodyModifier(m, b);
                }
            }
        }
        if (optC && !mCleanupOff) {
            // A wall whose end meets another wall's middle stops at that wall's face.
            const KvGeMatrix3d toWall = worldToWall();
            for (const QelWallConnection& c : mConnections) {
                if (c.position == QelWallConnection::kMiddle || c.otherPosition != QelWallConnection::kMiddle) continue;
                QelDbWall* other = nullptr;
                if (kvdbOpenObject(other, c.other, KvDb::kForRead) != Korv::eOk) continue;
                if (other->ownerId() != ownerId()) { // a copy elsewhere cleans up with nothing
                    other->close();
                    continue;
                }
                Volumod::Body cutter;
                Korv::ErrorStatus es = other->grossBodyLocal(cutter);
                const KvGeMatrix3d toWorld = other->getEcs();
                other->close();
                if (es != Korv::eOk || cutter.isNull()) continue;
                cutter.transform(Volumod::Transf3d(toWall * toWorld));
                for (Volumod::Body& b : comps)
                    if (!b.isNull() && b.interfere(cutter) == 2) b -= cutter;
            }
        }
        if (optO && mOpeningSwitch) {
            for (const KvDbObjectId& id : mOpenings) {
                QelDbOpeningBase* o = nullptr;
                if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) continue;
                // An opening listed but anchored in another wall (this is a copy) gives none.
                Volumod::Body hole;
                Korv::ErrorStatus hs = openingCutter(o, hole);
                o->close();
                if (hs != Korv::eOk || hole.isNull()) continue;
                for (Volumod::Body& b : comps)
                    if (!b.isNull() && b.interfere(hole) == 2) b -= hole;
            }
        }
    } catch (const Volumod::ErrorCode&) {
        return Korv::eModelerFailed;
    }
    for (Volumod::Body& b : comps) bodies.append(b.isNull() ? nullptr : new Volumod::Body(std::move(b)));
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::openingCutter(const QelDbOpeningBase* opening, Volumod::Body& hole) const {
    hole.init(true);
    if (opening == nullptr || opening->wallId() != objectId()) return Korv::eBadInput;
    double reach = width();
    for (const QelWallComponent& c : components())
        reach = std::max({reach, std::fabs(c.edgeOffset), std::fabs(c.edgeOffset + c.width)});
    double first = 0.0, second = 0.0;
    faceOffsets(first, second);
    const Korv::ErrorStatus es =
        opening->holeInWall(reach * 2.0, first, second, hole, qelarch::holeBeyondFaces(*this, *opening));
    if (es == Korv::eOk) qelarch::placeHoleInWall(*this, *opening, hole);
    return es;
}

void QelDbWall::faceOffsets(double& first, double& second) const {
    first = -width() / 2.0;
    second = width() / 2.0;
    if (components().empty()) return;
    first = second = components().front().edgeOffset;
    for (const QelWallComponent& c : components()) {
        first = std::min({first, c.edgeOffset, c.edgeOffset + c.width});
        second = std::max({second, c.edgeOffset, c.edgeOffset + c.width});
    }
}

bool QelDbWall::componentsUniteToBody() const {
    assertReadEnabled();
    if (mBulge != 0.0 || mFloorLine || mRoofLine || !mModifiers.empty() || !bodyParts(0).empty() ||
        !bodyParts(1).empty())
        return false;
    // The components across the wall, in order, must fill the gross body's width without gap
    // or overlap: the gross body stands on the base line's left (justification 0), centred on
    // it (1) or on its right (2, 3).
    const double left = mJustification == 0 ? 0.0 : mJustification == 1 ? -mWidth / 2.0 : -mWidth;
    std::vector<std::pair<double, double>> spans;
    for (const QelWallComponent& c : mComps)
        if (c.width > 0.0) spans.emplace_back(c.edgeOffset, c.edgeOffset + c.width);
    if (spans.empty()) return false;
    std::sort(spans.begin(), spans.end());
    const double gap = 1e-9 * std::max(1.0, mWidth);
    double reached = left;
    for (const auto& [from, to] : spans) {
        if (std::fabs(from - reached) > gap) return false;
        reached = to;
    }
    if (std::fabs(reached - (left + mWidth)) > gap) return false;
    // The clean-up cuts components where an end of this wall meets another wall's middle,
    // the wall's body is cut on its plan's lines where it joins other walls: either way the
    // components no longer fill the body.
    if (!mCleanupOff)
        for (const QelWallConnection& c : mConnections)
            if (c.position != QelWallConnection::kMiddle && c.otherPosition == QelWallConnection::kMiddle) return false;
    for (const KvDbObjectId& id : mOpenings) {
        QelDbOpeningBase* opening = nullptr;
        if (kvdbOpenObject(opening, id, KvDb::kForRead) != Korv::eOk) return false;
        const bool own = opening->wallId() == objectId();
        opening->close();
        if (!own) return false;
    }
    return true;
}

Korv::ErrorStatus QelDbWall::getShrinkWrapBody(Volumod::Body& body, bool optC, bool optM, bool optO, bool optI,
                                               bool optBm) const {
    body.init(true);
    KvArray<void*> parts;
    Korv::ErrorStatus es = getComponentBodies(parts, true, optC, optM, optO, optI, optBm, false);
    if (es != Korv::eOk) return es;
    try {
        for (int i = 0; i < parts.length(); ++i) {
            const auto* b = static_cast<const Volumod::Body*>(parts[i]);
            if (b == nullptr) continue;
            if (body.isNull()) body = *b;
            else body += *b;
        }
    } catch (const Volumod::ErrorCode&) {
        es = Korv::eModelerFailed;
        body.init(true);
    }
    freeBodies(parts);
    if (es == Korv::eOk && optBm) es = qelarch::applyWallParts(*this, body);
    return es;
}

KvGeCurve2d* QelDbWall::componentEdge(int index, bool leftSide, double t0, double t1, double /*height*/) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mComps.size())) return nullptr;
    const QelWallComponent& c = mComps[static_cast<size_t>(index)];
    const double y = leftSide ? c.edgeOffset + c.width : c.edgeOffset;
    std::unique_ptr<KvGeCircArc3d> arc(getArc(true));
    if (arc == nullptr) {
        const double l = length();
        return new KvGeLineSeg2d(KvGePoint2d(t0 * l, y), KvGePoint2d(t1 * l, y));
    }
    // Concentric with the baseline; +Y lies towards the centre of a counter-clockwise arc.
    const KvGePoint3d ctr = arc->center();
    const double sign = mBulge > 0.0 ? -1.0 : 1.0, r = arc->radius() + sign * y;
    if (r <= 0.0) return nullptr;
    const double a0 = std::atan2(-ctr.y, -ctr.x); // the start point is the wall origin
    const double sweep = 4.0 * std::atan(mBulge);
    const double s = a0 + sweep * t0, e = a0 + sweep * t1;
    const KvGePoint2d c2(ctr.x, ctr.y);
    auto at = [&](double a) { return KvGePoint2d(c2.x + r * std::cos(a), c2.y + r * std::sin(a)); };
    return new KvGeCircArc2d(at(s), at((s + e) / 2.0), at(e));
}

Korv::ErrorStatus QelDbWall::outermostComponents(double /*height*/, int& right, int& left) const {
    assertReadEnabled();
    right = left = -1;
    for (size_t k = 0; k < mComps.size(); ++k) {
        const QelWallComponent& c = mComps[k];
        if (c.width <= 0.0) continue;
        const int i = static_cast<int>(k);
        if (right < 0 || c.edgeOffset < mComps[static_cast<size_t>(right)].edgeOffset) right = i;
        if (left < 0 || c.edgeOffset + c.width >
                            mComps[static_cast<size_t>(left)].edgeOffset + mComps[static_cast<size_t>(left)].width)
            left = i;
    }
    return right < 0 ? Korv::eBadInput : Korv::eOk;
}

// ---- styles, connections, modifiers -------------------------------------------------------------

Korv::ErrorStatus QelDbWall::applyStyle(const QelDbWallStyle* style) {
    if (style == nullptr || style->objectId().isNull()) return Korv::eBadInput;
    if (!style->wallComponents().empty()) {
        // What the style sizes by the base width takes this wall's, laid out as the style's
        // total width is: a plain style's one component of width 0 (the whole wall, as the
        // standard style's) centred on the base line, a layered style's layers side by side from
        // the first face. Copied as filed, such a component would have no body and the wall
        // would lose its plies. Beside other components, one of width 0 stays without a body.
        std::vector<QelWallComponent> comps = style->wallComponents();
        if (const auto* layered = QelDbLayeredWallStyle::cast(style)) {
            std::vector<double> widths, offsets;
            layered->layersAt(mWidth, widths, offsets);
            if (widths.size() == comps.size())
                for (size_t k = 0; k < comps.size(); ++k) {
                    comps[k].width = widths[k];
                    comps[k].edgeOffset = offsets[k];
                }
        } else if (comps.size() == 1 && comps[0].width == 0.0) {
            comps[0].width = mWidth;
            comps[0].edgeOffset = -mWidth / 2.0;
        }
        if (Korv::ErrorStatus es = setComponents(comps); es != Korv::eOk) return es;
    }
    return setStyleId(style->objectId());
}

Korv::ErrorStatus QelDbWall::evaluateWithStyle() {
    assertWriteEnabled();
    if (styleId().isNull()) return Korv::eOk;
    QelDbWallStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = applyStyle(style);
    style->close();
    return es;
}

int QelDbWall::componentIndexOfId(Korv::UInt16 id) const { return qelarch::componentIndexOfId(mComps, id); }

namespace {
double distanceToBaseline(const QelDbWall* w, const KvGePoint3d& p) {
    std::unique_ptr<KvGeCircArc3d> arc(w->getBaselineArc());
    const KvGePoint2d q(p.x, p.y);
    if (arc == nullptr) {
        const KvGePoint2d a(w->startPoint().x, w->startPoint().y), b(w->endPoint().x, w->endPoint().y);
        const KvGeVector2d ab = b - a;
        double t = ab.dotProduct(q - a) / ab.dotProduct(ab);
        t = std::max(0.0, std::min(1.0, t));
        return q.distanceTo(a + ab * t);
    }
    KvGePoint3d near = arc->closestPointTo(KvGePoint3d(p.x, p.y, arc->center().z));
    return q.distanceTo(KvGePoint2d(near.x, near.y));
}

// The position of point p on wall w: 1 at its start, 3 at its end, 2 between; 0 off it.
int positionOn(const QelDbWall* w, const KvGePoint3d& p) {
    constexpr double kTol = 1e-6;
    auto same = [&](const KvGePoint3d& a) { return std::hypot(a.x - p.x, a.y - p.y) <= kTol; };
    if (same(w->startPoint())) return QelWallConnection::kStart;
    if (same(w->endPoint())) return QelWallConnection::kEnd;
    return distanceToBaseline(w, p) <= kTol ? QelWallConnection::kMiddle : 0;
}
} // namespace

namespace {
// The connection of `self` with a wall whose baseline touches it, as both lie; false
// for walls of different clean-up groups or when neither end lies on the other.
bool connectionTo(const QelDbWall* self, const QelDbWall* other, QelWallConnection& c) {
    if (other->cleanupGroupId() != self->cleanupGroupId()) return false;
    const KvGePoint3d mine[2] = {self->startPoint(), self->endPoint()};
    const KvGePoint3d theirs[2] = {other->startPoint(), other->endPoint()};
    c = QelWallConnection();
    c.other = other->objectId();
    for (int k = 0; k < 2; ++k)
        if (const int at = positionOn(other, mine[k]); at != 0) {
            c.position = k == 0 ? QelWallConnection::kStart : QelWallConnection::kEnd;
            c.otherPosition = at;
            return true;
        }
    for (int k = 0; k < 2; ++k)
        if (const int at = positionOn(self, theirs[k]); at != 0) {
            c.position = at;
            c.otherPosition = k == 0 ? QelWallConnection::kStart : QelWallConnection::kEnd;
            return true;
        }
    return false;
}
} // namespace

Korv::ErrorStatus QelDbWall::recomputeCleanup(const QelDbWallStyle* /*style*/) {
    assertWriteEnabled();
    mConnections.clear();
    KvDbObjectIdArray touching;
    if (Korv::ErrorStatus es = qelWallConnections(this, touching); es != Korv::eOk) return es;
    for (int i = 0; i < touching.length(); ++i) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, touching[i], KvDb::kForRead) != Korv::eOk) continue;
        QelWallConnection c;
        if (connectionTo(this, other, c)) mConnections.push_back(c);
        other->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::recomputeCleanupOfBlock(KvDbObjectId blockId) {
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectIdArray ids = block->entityIds();
    block->close();
    // Every wall held open for read, with its plan extent; pairs are looked for
    // among walls whose extents overlap (a sweep along x).
    struct Held {
        QelDbWall* wall;
        int order; // position in the block
        double x0, x1, y0, y1;
        std::vector<std::pair<int, QelWallConnection>> found;
    };
    std::vector<Held> walls;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWall* w = nullptr;
        if (kvdbOpenObject(w, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        // A curved wall connects only at its ends, which its chord's extent holds.
        const KvGePoint3d a = w->startPoint(), b = w->endPoint();
        constexpr double kTol = 1e-6;
        walls.push_back({w,
                         i,
                         std::min(a.x, b.x) - kTol,
                         std::max(a.x, b.x) + kTol,
                         std::min(a.y, b.y) - kTol,
                         std::max(a.y, b.y) + kTol,
                         {}});
    }
    std::vector<size_t> byX(walls.size());
    for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](size_t p, size_t q) { return walls[p].x0 < walls[q].x0; });
    for (size_t i = 0; i < byX.size(); ++i) {
        Held& a = walls[byX[i]];
        for (size_t j = i + 1; j < byX.size() && walls[byX[j]].x0 <= a.x1; ++j) {
            Held& b = walls[byX[j]];
            if (b.y0 > a.y1 || b.y1 < a.y0 || !qelWallsTouch(a.wall, b.wall)) continue;
            QelWallConnection c;
            if (connectionTo(a.wall, b.wall, c)) a.found.emplace_back(b.order, c);
            if (connectionTo(b.wall, a.wall, c)) b.found.emplace_back(a.order, c);
        }
    }
    for (Held& h : walls) h.wall->close();
    // Write each wall's list in block order, as recomputing one wall gives it.
    Korv::ErrorStatus result = Korv::eOk;
    for (Held& h : walls) {
        std::sort(h.found.begin(), h.found.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
        QelDbWall* w = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(w, ids[h.order], KvDb::kForWrite); es != Korv::eOk) {
            result = es;
            continue;
        }
        w->assertWriteEnabled();
        w->mConnections.clear();
        for (const auto& f : h.found) w->mConnections.push_back(f.second);
        w->close();
    }
    return result;
}

int QelDbWall::numSweepModifiers() const {
    assertReadEnabled();
    return static_cast<int>(
        std::count_if(mModifiers.begin(), mModifiers.end(), [](const QelBodyModifier& m) { return m.isSweep(); }));
}

const QelBodyModifier* QelDbWall::bodyModifier(int index) const {
    assertReadEnabled();
    return index >= 0 && index < static_cast<int>(mModifiers.size()) ? &mModifiers[static_cast<size_t>(index)]
                                                                     : nullptr;
}

Korv::ErrorStatus QelDbWall::addBodyModifier(int opCode, Korv::UInt16 componentId, const Volumod::Body& body) {
    if (opCode < QelBodyModifier::kAdd || opCode > QelBodyModifier::kReplace || body.isNull()) return Korv::eBadInput;
    assertWriteEnabled();
    QelBodyModifier m;
    m.opCode = opCode;
    m.componentId = componentId;
    m.body = body;
    mModifiers.push_back(std::move(m));
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::addSweepModifier(Korv::UInt16 componentId, KvDbObjectId profileDef) {
    if (profileDef.isNull()) return Korv::eBadInput;
    assertWriteEnabled();
    QelBodyModifier m;
    m.opCode = QelBodyModifier::kReplace;
    m.componentId = componentId;
    m.profileDef = profileDef;
    mModifiers.push_back(std::move(m));
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::removeBodyModifier(int index) {
    if (index < 0 || index >= static_cast<int>(mModifiers.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mModifiers.erase(mModifiers.begin() + index);
    return Korv::eOk;
}

const QelBodyPartList& QelDbWall::bodyParts(int list) const {
    static const QelBodyPartList kNone;
    assertReadEnabled();
    return list == 0 ? mModifiers : list == 1 ? mJoinParts : kNone;
}

Korv::ErrorStatus QelDbWall::addBodyPart(int list, int opCode, const Volumod::Body& body) {
    if (list == 0) return addBodyModifier(opCode, 0, body);
    if (list != 1) return Korv::eBadInput;
    assertWriteEnabled();
    return qelarch::addBodyPart(mJoinParts, opCode, body);
}

KvGeVector3d QelDbWall::yAxis() const {
    const KvGeVector3d d = direction();
    return KvGeVector3d(-d.y, d.x, 0);
}

KvGePoint3d QelDbWall::midPoint() const {
    std::unique_ptr<KvGeCircArc3d> arc(getBaselineArc());
    if (arc == nullptr) return KvGePoint3d((mStart.x + mEnd.x) / 2, (mStart.y + mEnd.y) / 2, mStart.z);
    const double d = std::hypot(mEnd.x - mStart.x, mEnd.y - mStart.y), s = mBulge * d / 2.0;
    const KvGeVector3d dir = direction();
    return KvGePoint3d((mStart.x + mEnd.x) / 2.0 + dir.y * s, (mStart.y + mEnd.y) / 2.0 - dir.x * s, mStart.z);
}

KvGeCircArc3d* QelDbWall::getArc(bool wallCoordinates) const {
    KvGeCircArc3d* arc = getBaselineArc();
    if (arc != nullptr && wallCoordinates) arc->transformBy(worldToWall());
    return arc;
}

namespace {
// The downward faces of a body seen from above: one counter-clockwise ring per face loop,
// united. A face whose loop has no area adds nothing.
void wallBodyPlanOutline(const Volumod::Body& body, QelGeProfile& plan) {
    const KvGeTol tol(0.000001, 0.000001);
    plan.removeAllRings();
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (!(f->plane().normal().normal().z < -1e-5)) continue;
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* first = f->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            points.append(KvGePoint2d(e->point().x, e->point().y));
            e = e->next();
            if (e == first) break;
        }
        if (points.length() <= 2) continue;
        QelGeRing ring(points);
        if (!ring.isValid(tol) || std::fabs(ring.area()) < 1e-10) continue;
        ring.setOrientation(true);
        if (plan.numRings() == 0) {
            plan.takeRing(ring);
            continue;
        }
        QelGeProfile single;
        if (single.appendRing(ring) != Korv::eOk) continue;
        if (std::unique_ptr<QelGeProfile> united(plan.unite(single, tol)); united != nullptr) plan = *united;
    }
}
} // namespace

Korv::ErrorStatus QelDbWall::getPlanOutlineComponents(std::vector<QelGeProfile>& components) const {
    components.clear();
    KvArray<void*> parts;
    if (Korv::ErrorStatus es = getComponentBodies(parts, false, true, false, false, false, true, false);
        es != Korv::eOk)
        return es;
    // The component bodies stay centred on the base line; in plan they lie where the straight
    // wall's body lies across it, so the outline is the body's.
    const double across = mBulge != 0.0         ? 0.0
                          : mJustification == 0 ? mWidth / 2.0
                          : mJustification == 1 ? 0.0
                                                : -mWidth / 2.0;
    bool any = false;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        for (int i = 0; i < parts.length(); ++i) {
            components.emplace_back();
            if (const auto* b = static_cast<const Volumod::Body*>(parts[i]); b != nullptr && !b->isNull()) {
                wallBodyPlanOutline(*b, components.back());
                if (across != 0.0) components.back().translateBy(KvGeVector2d(0.0, across));
                any = any || components.back().numRings() > 0;
            }
        }
    } catch (const Volumod::ErrorCode&) {
        es = Korv::eModelerFailed;
    }
    for (int i = 0; i < parts.length(); ++i) delete static_cast<Volumod::Body*>(parts[i]);
    if (es == Korv::eOk && !any) es = Korv::eBadInput;
    if (es != Korv::eOk) components.clear();
    return es;
}
