// The slab adapter's bodies and single measures: the host's component and shrink-wrap
// bodies (cached, retried), the world bodies with and without the cuts of column items,
// the face areas, volume, perimeter, thickness, outline and the style texts.
#include "ZevaQuantitiesDb/ZevaIfSlab.h"

#include "core/ZevaQntDrawing.h"
#include "AdapterDrawingGuards.h"
#include "AdapterHostQuery.h"
#include "QzAdapterMeasure.h"
#include "SlabMeasures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

using qzadapters::cacheText;

namespace {

// The tolerances every slab body and measure runs under (metres, scaled to the drawing).
struct SlabTolerance : QzTolerance {
    explicit SlabTolerance(const KvDbObject* slab) : QzTolerance(zq::drawingOf(slab), 1e-5, 1e-6, 1e-5) {}
};

// The indices of the slab's interference items that name a column.
std::vector<int> columnItems(const QelDbSlab* slab) {
    std::vector<int> found;
    for (int k = 0; k < slab->numInterferenceItems(); ++k) {
        const QelInterferenceItem* item = slab->interferenceItem(k);
        if (item == nullptr || item->kind != 1) continue;
        qzslab::OpenedForRead<QelsDbMember> member;
        if (member.open(item->object) == Korv::eOk && member.object->memberType() == QelsDbMember::kColumn)
            found.push_back(k);
    }
    return found;
}

// The host's component bodies of the slab with its column items taken out for the time of
// the query (inside an aborted transaction; the drawing is left as it was on every path).
// False when there is no column item or the slab cannot be changed; then nothing is asked.
bool bodiesWithoutColumns(QelDbSlab* slab, KvArray<Volumod::Body*>& bodies) {
    const std::vector<int> items = columnItems(slab);
    KvDbDatabase* db = slab->database();
    if (items.empty() || db == nullptr || db->transactionManager() == nullptr) return false;
    qzadapters::DrawingSwitchOn switchOn(db);
    qzadapters::AbortedTransaction transaction(db->transactionManager());
    QelDbSlab* changed = transaction.openForWrite<QelDbSlab>(slab->objectId());
    if (changed == nullptr) return false;
    for (auto k = items.rbegin(); k != items.rend(); ++k) (void)changed->removeInterferenceItem(*k);
    (void)changed->updateGeometry();
    try {
        if (changed->getComponentBodies(bodies, true, true, true, false) != Korv::eOk) qzadapters::freeBodies(bodies);
    } catch (...) {
        qzadapters::freeBodies(bodies); // no bodies: the measures see an empty slab, never a wrong one
    }
    return true;
}

} // namespace

namespace qzslab {

std::vector<ArcCircle> outlineArcs(const KvDbObject* object) {
    const QelDbSlabBase* slab = QelDbSlabBase::cast(object);
    if (slab == nullptr) return std::vector<ArcCircle>();
    return profileArcs(slab->outline(), slab->getEcs());
}

std::vector<ArcCircle> ownOutlineArcs(const KvDbObject* object) {
    const QelDbSlabBase* slab = QelDbSlabBase::cast(object);
    if (slab == nullptr) return std::vector<ArcCircle>();
    std::vector<ArcCircle> arcs = profileArcs(slab->outline(), KvGeMatrix3d::kIdentity);
    const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(object);
    const QelGeRing* outer = slab->outline().numRings() > 0 ? slab->outline().ringAt(0) : nullptr;
    if (roofSlab == nullptr || outer == nullptr) return arcs;
    // The outer ring's arcs come first, in ring order, as the edge cuts do. An edge leaning in
    // by its angle moves its top thickness · tan(angle) to its left: towards the centre of an
    // arc turning left, away from that of one turning right.
    const double height = roofSlab->overallThickness(roofSlab->thickness());
    size_t arc = 0;
    for (int i = 0; i < outer->numSegments() && arc < arcs.size(); ++i) {
        const QelGeSegment2d* seg = outer->segmentAt(i);
        const double b = seg != nullptr ? seg->bulge() : 0.0;
        if (std::fabs(b) < 1e-12 || seg->startPoint().distanceTo(seg->endPoint()) <= 0.0) continue;
        QelRoofSlabEdgeCut cut;
        if (roofSlab->getEdgeCut(i, cut) == Korv::eOk && cut.angle != 0.0) {
            arcs[arc].slope = (b > 0.0 ? -1.0 : 1.0) * std::tan(cut.angle);
            arcs[arc].height = height;
        }
        ++arc;
    }
    return arcs;
}

Volumod::Body ownBody(const Volumod::Body& world, const KvGeMatrix3d& ecs) {
    Volumod::Body own(world);
    own.transform(Volumod::Transf3d(ecs.inverse()));
    return own;
}

std::vector<ArcCircle> massElementArcs(const KvDbObject* object) {
    const QelDbMassElem* mass = QelDbMassElem::cast(object);
    if (mass == nullptr) return std::vector<ArcCircle>();
    if (mass->shape() == QelDbMassElem::kExtrusion) return profileArcs(mass->profile(), mass->getEcs());
    std::vector<ArcCircle> arcs;
    const KvGeMatrix3d ecs = mass->getEcs();
    if (mass->shape() == QelDbMassElem::kCylinder &&
        KvGeVector3d(ecs(0, 2), ecs(1, 2), ecs(2, 2)).isParallelTo(KvGeVector3d(0, 0, 1))) {
        const KvGePoint3d centre = mass->location();
        arcs.push_back({centre.x, centre.y, mass->radius()});
    }
    return arcs;
}

std::vector<ArcCircle> profileArcs(const QelGeProfile& outline, const KvGeMatrix3d& ecs) {
    std::vector<ArcCircle> arcs;
    // Only a level object: its faces on the arcs stand upright, its top and bottom lie flat.
    if (!KvGeVector3d(ecs(0, 2), ecs(1, 2), ecs(2, 2)).isParallelTo(KvGeVector3d(0, 0, 1))) return arcs;
    for (int r = 0; r < outline.numRings(); ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
            const QelGeSegment2d* seg = ring->segmentAt(i);
            const double b = seg != nullptr ? seg->bulge() : 0.0;
            if (std::fabs(b) < 1e-12) continue;
            const KvGePoint2d a = seg->startPoint(), e = seg->endPoint();
            const KvGeVector2d chord = e - a;
            const double d = chord.length();
            if (!(d > 0.0)) continue;
            // The centre lies off the chord's middle, to its left for a counter-clockwise arc.
            const KvGeVector2d left(-chord.y / d, chord.x / d);
            const KvGePoint2d c = a + chord * 0.5 + left * (d / 4.0 * (1.0 / b - b));
            KvGePoint3d world(c.x, c.y, 0.0);
            world.transformBy(ecs);
            arcs.push_back({world.x, world.y, d * (1.0 + b * b) / (4.0 * std::fabs(b))});
        }
    }
    return arcs;
}

namespace {
struct PlanEdge {
    double px, py, pz, qx, qy, qz;
};

// The edges of a face's loops, each from its start to the next corner, loop by loop, with the
// face across each edge.
struct LoopEdge {
    PlanEdge at;
    const Volumod::Face* across = nullptr;
};
std::vector<std::vector<LoopEdge>> planLoops(const Volumod::Face* face) {
    std::vector<std::vector<LoopEdge>> out;
    std::vector<std::vector<Volumod::Edge*>> loops;
    face->extractAllLoops(loops);
    for (const auto& loop : loops) {
        out.emplace_back();
        for (size_t i = 0; i < loop.size(); ++i) {
            const Volumod::Point3d& p = loop[i]->point();
            const Volumod::Point3d& q = loop[(i + 1) % loop.size()]->point();
            const Volumod::Edge* partner = loop[i]->partner();
            out.back().push_back({{p.x, p.y, p.z, q.x, q.y, q.z}, partner != nullptr ? partner->face() : nullptr});
        }
    }
    return out;
}

std::vector<PlanEdge> planEdges(const Volumod::Face* face) {
    std::vector<PlanEdge> edges;
    std::vector<std::vector<Volumod::Edge*>> loops;
    face->extractAllLoops(loops);
    for (const auto& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const Volumod::Point3d& p = loop[i]->point();
            const Volumod::Point3d& q = loop[(i + 1) % loop.size()]->point();
            edges.push_back({p.x, p.y, p.z, q.x, q.y, q.z});
        }
    return edges;
}

bool near(double a, double b, const ArcCircle& c) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, c.radius); }

// The arc's radius at a height, and the radius of the corners of its faceted body's chords
// there: each chord's line moves with the lean, so a corner lies 1 / cos(phi / 2) of the move
// away from the arc (phi the chord's angle); both are the circle's where the face stands upright.
double arcRadius(const ArcCircle& c, double z) { return c.radius + c.slope * z; }
double cornerRadius(const ArcCircle& c, double z, double phi) { return c.radius + c.slope * z / std::cos(phi / 2.0); }

// The angle of the level chord from p to q when it is one facet of the arc at its height (no
// more than a turn's 64th: a straight edge ending on the circle, as a half round's diameter, is
// no chord of it); 0 otherwise. Without a height (a chord in plan), the height is the one whose
// corners lie where the chord's do, within the leaning face's. `radius` is the arc's there.
double facetAngle(double px, double py, double qx, double qy, const double* z, const ArcCircle& c, double& radius) {
    const double rp = std::hypot(px - c.x, py - c.y), rq = std::hypot(qx - c.x, qy - c.y);
    const double chord = std::hypot(qx - px, qy - py);
    if (!near(rp, rq, c) || !(chord > 0.0) || !(rp > 0.0)) return 0.0;
    const double phi = 2.0 * std::asin(std::min(1.0, chord / (2.0 * rp)));
    if (phi > 2.0 * M_PI / 64.0) return 0.0;
    double at = z != nullptr ? *z : 0.0;
    if (z == nullptr && c.slope != 0.0) {
        at = (rp - c.radius) * std::cos(phi / 2.0) / c.slope;
        if (at < -1e-6 * std::max(1.0, c.height) || at > c.height + 1e-6 * std::max(1.0, c.height)) return 0.0;
    }
    if (!near(rp, cornerRadius(c, at, phi), c)) return 0.0;
    radius = arcRadius(c, at);
    return phi;
}

// What the arc over the chord holds more than the chord's triangle from the centre (phi the
// chord's angle, corner the radius of its ends, radius the arc's): the circle's segment where
// both radii agree.
double segmentArea(double radius, double corner, double phi) {
    return radius * radius * phi / 2.0 - corner * corner * std::sin(phi) / 2.0;
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// A level chord at an end of an arc whose neighbouring edge leans otherwise than the arc and
// does not run towards its centre: one corner lies where the chords meet (r + s z / cos(phi / 2)
// from the centre, the chord's line r cos(phi / 2) + s z from it), the other where the
// neighbour's line cuts the chord, off that circle. The arc ends there where its circle at the
// height meets the neighbour's line. `gain` is what the outline along the arc and the
// neighbour's line holds more than the chord's triangle from the centre (signed: positive
// where the centre lies left of the chord), `arcLength` the length of the arc the chord stands
// for. False for any other edge, a regular chord among them.
// `along` is how much longer the neighbour's edge is to the arc's end than to the chord's,
// `startOff` whether that end is the chord's start (the neighbour the edge before it).
bool endChordOnArc(const PlanEdge& e, const PlanEdge& before, const PlanEdge& after, const ArcCircle& c, double& gain,
                   double& arcLength, double& along, bool& startOff) {
    const double z = e.pz;
    const double ex = e.qx - e.px, ey = e.qy - e.py, len = std::hypot(ex, ey);
    if (!near(e.pz, e.qz, c) || !(len > 0.0) || !(c.radius > 0.0)) return false;
    if (c.slope != 0.0 && (z < -1e-6 * std::max(1.0, c.height) || z > c.height + 1e-6 * std::max(1.0, c.height)))
        return false;
    const double d = std::fabs(cross(ex, ey, c.x - e.px, c.y - e.py)) / len;
    const double cosHalf = (d - c.slope * z) / c.radius;
    if (!(cosHalf < 1.0) || cosHalf < std::cos(M_PI / 64.0)) return false;
    const double phi = 2.0 * std::acos(cosHalf), corner = d / cosHalf;
    const double upx = e.px - c.x, upy = e.py - c.y, uqx = e.qx - c.x, uqy = e.qy - c.y;
    const double rp = std::hypot(upx, upy), rq = std::hypot(uqx, uqy);
    const bool pRegular = near(rp, corner, c), qRegular = near(rq, corner, c);
    // Both ends where chords meet: a regular chord; neither: no chord of this arc.
    if (pRegular == qRegular || !(rp > 0.0) || !(rq > 0.0)) return false;
    if (std::atan2(std::fabs(cross(upx, upy, uqx, uqy)), upx * uqx + upy * uqy) > 2.0 * phi) return false;
    const double radius = arcRadius(c, z);
    // The end on the neighbour's line: the edge after q, or the one before p.
    const double yx = qRegular ? e.px : e.qx, yy = qRegular ? e.py : e.qy;
    const PlanEdge& n = qRegular ? before : after;
    double ux = n.qx - n.px, uy = n.qy - n.py;
    const double ul = std::hypot(ux, uy);
    if (!(ul > 0.0)) return false;
    ux /= ul, uy /= ul;
    const double wx = yx - c.x, wy = yy - c.y, b = ux * wx + uy * wy;
    const double disc = b * b - (wx * wx + wy * wy - radius * radius);
    if (disc < 0.0) return false;
    const double t1 = -b - std::sqrt(disc), t2 = -b + std::sqrt(disc);
    const double t = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
    if (std::fabs(t) > len) return false;
    const double endX = wx + t * ux, endY = wy + t * uy;
    // The regular corner's point on the arc lies on its radius.
    const double ax = qRegular ? endX : upx * radius / rp, ay = qRegular ? endY : upy * radius / rp;
    const double bx = qRegular ? uqx * radius / rq : endX, by = qRegular ? uqy * radius / rq : endY;
    const double turn = std::atan2(cross(ax, ay, bx, by), ax * bx + ay * by);
    gain =
        (cross(upx, upy, ax, ay) + radius * radius * turn + cross(bx, by, uqx, uqy) - cross(upx, upy, uqx, uqy)) / 2.0;
    arcLength = radius * std::fabs(turn);
    along = qRegular ? t : -t;
    startOff = qRegular;
    return true;
}

// One chord of a level face on an arc: what the face gains over it, the arc's length and the
// chord's, and the face across it; at an arc's end also the chord with its neighbouring edges,
// the face across the neighbour's edge and how much longer that edge is to the arc's end.
struct LevelChord {
    double gain = 0.0, arcLength = 0.0, chordLength = 0.0;
    const Volumod::Face* across = nullptr;
    bool atEnd = false;
    double sign = 1.0, along = 0.0;
    const Volumod::Face* neighbour = nullptr;
    const ArcCircle* circle = nullptr;
    PlanEdge edge{}, before{}, after{};
};

// The chords of a level face on the arcs: over each the circle's segment, added where the face
// lies on the centre's side of the chord, taken off where it lies beyond it; a chord at an arc's
// end (`endChordOnArc`) gains what lies between it and the arc ending on its neighbour's line.
std::vector<LevelChord> levelChordsOnArcs(const Volumod::Face* face, const std::vector<ArcCircle>& arcs) {
    // Seen from its outer side a face lies left of its edges; from above that is the left for
    // a top face and the right for a bottom face.
    const bool interiorLeft = face->plane().normal().z > 0.0;
    std::vector<LevelChord> chords;
    for (const std::vector<LoopEdge>& loop : planLoops(face))
        for (size_t i = 0; i < loop.size(); ++i) {
            const PlanEdge& e = loop[i].at;
            const double chord = std::hypot(e.qx - e.px, e.qy - e.py);
            for (const ArcCircle& c : arcs) {
                double radius = 0.0;
                const double phi = facetAngle(e.px, e.py, e.qx, e.qy, &e.pz, c, radius);
                if (phi != 0.0) {
                    const bool centreLeft = (e.qx - e.px) * (c.y - e.py) - (e.qy - e.py) * (c.x - e.px) > 0.0;
                    LevelChord regular;
                    regular.gain = (centreLeft == interiorLeft ? 1.0 : -1.0) *
                                   segmentArea(radius, std::hypot(e.px - c.x, e.py - c.y), phi);
                    regular.arcLength = radius * phi;
                    regular.chordLength = chord;
                    regular.across = loop[i].across;
                    regular.circle = &c;
                    regular.edge = e;
                    chords.push_back(regular);
                    break;
                }
                const LoopEdge& before = loop[(i + loop.size() - 1) % loop.size()];
                const LoopEdge& after = loop[(i + 1) % loop.size()];
                double gain = 0.0, length = 0.0, along = 0.0;
                bool startOff = false;
                if (endChordOnArc(e, before.at, after.at, c, gain, length, along, startOff)) {
                    const double sign = interiorLeft ? 1.0 : -1.0;
                    chords.push_back({sign * gain, length, chord, loop[i].across, true, sign, along,
                                      startOff ? before.across : after.across, &c, e, before.at, after.at});
                    break;
                }
            }
        }
    return chords;
}

double levelFaceOnArcs(const Volumod::Face* face, const std::vector<ArcCircle>& arcs) {
    double gain = 0.0;
    for (const LevelChord& chord : levelChordsOnArcs(face, arcs)) gain += chord.gain;
    return gain;
}

// A side face on one chord of an arc, upright or leaning with the arc: the chord's angle, the
// heights the face spans and its circle.
struct SideFacet {
    double phi = 0.0, z0 = 0.0, z1 = 0.0;
    const ArcCircle* circle = nullptr;
    // The faceted band's area between the face's heights and the cone's (the arc's length
    // times the height where the face stands upright), over the same angle.
    double facetedBand() const {
        const ArcCircle& c = *circle;
        return (cornerRadius(c, z0, phi) + cornerRadius(c, z1, phi)) * std::sin(phi / 2.0);
    }
    double arcBand() const { return (arcRadius(*circle, z0) + arcRadius(*circle, z1)) * phi / 2.0; }
    // What the cone holds more than the faceted band over the face's heights (per unit of the
    // slant height, as the bands): the segment at each height integrated up the face.
    double segmentVolume() const {
        const ArcCircle& c = *circle;
        const double dz = z1 - z0, s = c.slope;
        // The integral of (a + s z)^2 over [z0, z1].
        auto squares = [&](double a) {
            return a * a * dz + a * s * (z1 * z1 - z0 * z0) + s * s * (z1 * z1 * z1 - z0 * z0 * z0) / 3.0;
        };
        return squares(c.radius) * phi / 2.0 - squares(c.radius * std::cos(phi / 2.0)) * std::tan(phi / 2.0);
    }
};

bool sideFacet(const Volumod::Face* face, const std::vector<ArcCircle>& arcs, SideFacet& facet) {
    if (std::fabs(face->plane().normal().z) > 1.0 - 1e-9) return false;
    const std::vector<PlanEdge> edges = planEdges(face);
    if (edges.empty()) return false;
    for (const ArcCircle& c : arcs) {
        // The angle the face's corners span about the centre.
        double phi = 0.0;
        for (const PlanEdge& e : edges)
            for (const PlanEdge& f : edges) {
                const double ux = e.px - c.x, uy = e.py - c.y, vx = f.px - c.x, vy = f.py - c.y;
                phi = std::max(phi, std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy));
            }
        if (!(phi > 0.0) || phi > 2.0 * M_PI / 64.0) continue;
        if (c.slope == 0.0 && std::fabs(face->plane().normal().z) > 1e-9) continue;
        bool all = true;
        double z0 = edges.front().pz, z1 = z0;
        for (const PlanEdge& e : edges) {
            all = all && near(std::hypot(e.px - c.x, e.py - c.y), cornerRadius(c, e.pz, phi), c);
            z0 = std::min(z0, e.pz), z1 = std::max(z1, e.pz);
        }
        if (!all || !(z1 > z0)) continue;
        facet = {phi, z0, z1, &c};
        return true;
    }
    return false;
}

// The chords at the arcs' ends, which no single circle's facet rule takes: what the level
// faces gain over them at each height is integrated up their side face by Simpson's rule (the
// middle height's chord runs between the midpoints of the face's slanting edges, its neighbour's
// line parallel to the level faces'), and so are the arc's length more than the chord's, for
// the chord's side face, and the length the neighbour's edge runs on to the arc's end, for the
// neighbour's side face.
struct EndCorrections {
    double volume = 0.0;
    std::map<const Volumod::Face*, double> sides;
};
double faceHeight(const Volumod::Face* face);
EndCorrections endCorrections(const Volumod::Body& body, const std::vector<ArcCircle>& arcs) {
    // A side face the body splits (into triangles) is one facet: its pieces share a plane.
    std::vector<std::pair<const Volumod::Face*, std::vector<LevelChord>>> facets;
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        if (std::fabs(face->plane().normal().z) < 1.0 - 1e-9) continue;
        for (const LevelChord& chord : levelChordsOnArcs(face, arcs)) {
            SideFacet f;
            if (chord.across == nullptr || sideFacet(chord.across, arcs, f)) continue;
            const Volumod::Plane& plane = chord.across->plane();
            auto same = std::find_if(facets.begin(), facets.end(), [&](const auto& known) {
                const Volumod::Plane& other = known.first->plane();
                return known.first == chord.across ||
                       (other.normal().dot(plane.normal()) > 1.0 - 1e-12 && std::fabs(other.d() - plane.d()) <= 1e-9);
            });
            if (same == facets.end()) same = facets.insert(facets.end(), {chord.across, {}});
            same->second.push_back(chord);
        }
    }
    EndCorrections out;
    for (const auto& [face, chords] : facets) {
        const LevelChord* end = nullptr;
        for (const LevelChord& c : chords)
            if (c.atEnd) end = &c;
        if (end == nullptr) continue;
        // The facet's chord farthest up or down from the end chord: a facet split across the
        // heights (where plies meet) spans from one to the other.
        const LevelChord* other = nullptr;
        for (const LevelChord& c : chords)
            if (&c != end && !near(c.edge.pz, end->edge.pz, *end->circle) &&
                (other == nullptr || std::fabs(c.edge.pz - end->edge.pz) > std::fabs(other->edge.pz - end->edge.pz)))
                other = &c;
        const double nz = face->plane().normal().z, lean = std::sqrt(std::max(1e-12, 1.0 - nz * nz));
        const double height = other != nullptr ? std::fabs(other->edge.pz - end->edge.pz) : faceHeight(face);
        const double slant = height / lean;
        double slantN = 0.0;
        if (end->neighbour != nullptr) {
            const double nn = end->neighbour->plane().normal().z;
            slantN = height / std::sqrt(std::max(1e-12, 1.0 - nn * nn));
        }
        const double volume = end->gain, side = end->arcLength - end->chordLength, along = end->along;
        if (other == nullptr) {
            out.volume += volume * height / 2.0;
            out.sides[face] += side * slant / 2.0;
            if (end->neighbour != nullptr) out.sides[end->neighbour] += along * slantN / 2.0;
            continue;
        }
        // The other height's chord runs the other way round: its corners are matched by plan.
        const PlanEdge& e = end->edge;
        const PlanEdge& o = other->edge;
        const bool sameWay = std::hypot(o.px - e.px, o.py - e.py) <= std::hypot(o.qx - e.px, o.qy - e.py);
        const double ox = sameWay ? o.px : o.qx, oy = sameWay ? o.py : o.qy, wx = sameWay ? o.qx : o.px,
                     wy = sameWay ? o.qy : o.py, zm = (e.pz + o.pz) / 2.0;
        const PlanEdge mid{(e.px + ox) / 2.0, (e.py + oy) / 2.0, zm, (e.qx + wx) / 2.0, (e.qy + wy) / 2.0, zm};
        double gain = 0.0, length = 0.0, alongMid = 0.0;
        bool startOff = false;
        const bool found = endChordOnArc(mid, end->before, end->after, *end->circle, gain, length, alongMid, startOff);
        const double gainMid = found ? end->sign * gain : (end->gain + other->gain) / 2.0;
        const double sideMid = found ? length - std::hypot(mid.qx - mid.px, mid.qy - mid.py)
                                     : (side + other->arcLength - other->chordLength) / 2.0;
        const double alongOther = other->atEnd ? other->along : 0.0;
        if (!found) alongMid = (along + alongOther) / 2.0;
        out.volume += height / 6.0 * (volume + 4.0 * gainMid + other->gain);
        out.sides[face] += slant / 6.0 * (side + 4.0 * sideMid + other->arcLength - other->chordLength);
        if (end->neighbour != nullptr)
            out.sides[end->neighbour] += slantN / 6.0 * (along + 4.0 * alongMid + alongOther);
    }
    return out;
}

// The heights a face spans.
double faceHeight(const Volumod::Face* face) {
    double z0 = 0.0, z1 = 0.0;
    bool first = true;
    for (const PlanEdge& e : planEdges(face)) {
        z0 = first ? e.pz : std::min(z0, e.pz), z1 = first ? e.pz : std::max(z1, e.pz);
        first = false;
    }
    return z1 - z0;
}
} // namespace

FaceTotals classify(const Volumod::Body& body, const KvGeVector3d& reference, const std::vector<ArcCircle>& arcs) {
    FaceTotals totals;
    const EndCorrections ends = arcs.empty() ? EndCorrections() : endCorrections(body, arcs);
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        const KvGeVector3d normal = face->plane().normal();
        const double area = face->area();
        if (normal.isCodirectionalTo(reference)) {
            totals.upper += area + (arcs.empty() ? 0.0 : levelFaceOnArcs(face, arcs));
        } else if (normal.isCodirectionalTo(-reference)) {
            totals.lower += area + (arcs.empty() ? 0.0 : levelFaceOnArcs(face, arcs));
        } else {
            SideFacet f;
            const auto end = ends.sides.find(face);
            if (!arcs.empty() && sideFacet(face, arcs, f)) totals.edges += area * f.arcBand() / f.facetedBand();
            else totals.edges += area + (end != ends.sides.end() ? end->second : 0.0);
        }
    }
    return totals;
}

double volumeOnArcs(const Volumod::Body& body, const std::vector<ArcCircle>& arcs) {
    double volume = body.volume();
    if (arcs.empty()) return volume;
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        SideFacet f;
        if (!sideFacet(face, arcs, f)) continue;
        // The solid lies on the centre's side of a face looking away from the centre.
        const Volumod::Point3d mid = face->interval().mid();
        const Volumod::Vector3d& n = face->plane().normal();
        const bool convex = n.x * (mid.x - f.circle->x) + n.y * (mid.y - f.circle->y) > 0.0;
        // A face cut short (by a hole) holds its share of the whole facet's segment.
        const double slant = (f.z1 - f.z0) * std::sqrt(1.0 + f.circle->slope * f.circle->slope);
        volume += (convex ? 1.0 : -1.0) * f.segmentVolume() * face->area() / (f.facetedBand() * slant);
    }
    volume += endCorrections(body, arcs).volume;
    return volume;
}

namespace {
// A chord of a plan ring at an arc's end (`endChordOnArc`) at the height its regular
// neighbour chord stands for: what the arc and the neighbour's edge to the arc's end are longer
// than the chord and the neighbour's edge to the chord; false for any other segment.
bool planEndChord(const PlanEdge& e, const PlanEdge& before, const PlanEdge& after, const ArcCircle& c,
                  double& longer) {
    for (const PlanEdge* regular : {&before, &after}) {
        double radius = 0.0;
        if (facetAngle(regular->px, regular->py, regular->qx, regular->qy, nullptr, c, radius) == 0.0) continue;
        PlanEdge at = e;
        at.pz = at.qz = c.slope != 0.0 ? (radius - c.radius) / c.slope : 0.0;
        double gain = 0.0, arcLength = 0.0, along = 0.0;
        bool startOff = false;
        if (endChordOnArc(at, before, after, c, gain, arcLength, along, startOff)) {
            longer = arcLength - std::hypot(e.qx - e.px, e.qy - e.py) + along;
            return true;
        }
    }
    return false;
}
} // namespace

double longestRing(const QelGeProfile& profile, const std::vector<ArcCircle>& arcs) {
    double longest = 0.0;
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        if (ring == nullptr) continue;
        double length = ring->length();
        const int n = ring->numSegments();
        const auto planEdge = [&](int i) {
            const QelGeSegment2d* seg = ring->segmentAt((i + n) % n);
            const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
            return PlanEdge{a.x, a.y, 0.0, b.x, b.y, 0.0};
        };
        // A chord of an arc (the faceted body's outline) counts as its arc.
        for (int i = 0; !arcs.empty() && i < n; ++i) {
            const QelGeSegment2d* seg = ring->segmentAt(i);
            if (seg == nullptr || std::fabs(seg->bulge()) >= 1e-12) continue;
            const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
            for (const ArcCircle& c : arcs) {
                double radius = 0.0, longer = 0.0;
                if (const double phi = facetAngle(a.x, a.y, b.x, b.y, nullptr, c, radius); phi > 0.0) {
                    length += radius * phi - a.distanceTo(b);
                    break;
                }
                if (n > 2 && planEndChord(planEdge(i), planEdge(i - 1), planEdge(i + 1), c, longer)) {
                    length += longer;
                    break;
                }
            }
        }
        longest = std::max(longest, length);
    }
    return longest;
}

} // namespace qzslab

Korv::ErrorStatus ZevaIfSlab::getIfComponentBodies(QelDbSlab* slab, bool i, bool fs, bool bm, bool h,
                                                   KvArray<Volumod::Body*>& bodies) {
    return qzadapters::slabComponentBodies(mBodyCache, slab, i, fs, bm, h, bodies);
}

Korv::ErrorStatus ZevaIfSlab::getIfShrinkWrapBody(QelDbSlab* slab, bool i, bool fs, bool sf, bool bm, bool h,
                                                  Volumod::Body& body) {
    return qzadapters::slabShrinkWrapBody(mBodyCache, slab, i, fs, sf, bm, h, body);
}

bool ZevaIfSlab::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r, bool s) {
    return componentBodies(bodies, componentNumbers, r, s, false);
}

bool ZevaIfSlab::componentsWithoutHoles(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r,
                                        bool s) {
    return componentBodies(bodies, componentNumbers, r, s, true);
}

bool ZevaIfSlab::componentBodies(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r, bool s,
                                 bool withoutHoles) {
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return false;
    SlabTolerance tolerance(slab);
    const JnCacheData key(slab->objectId(), cacheText(withoutHoles ? L"componentsWithoutHoles" : L"components",
                                                      {{r, L"_r"}, {s, L"_s"}}));
    if (mBodyCache.lookup(key, bodies, componentNumbers)) return true;

    KvArray<Volumod::Body*> host;
    if (!withoutHoles || !bodiesWithoutColumns(slab, host))
        (void)getIfComponentBodies(slab, true, true, true, false,
                                   host); // none: the empty list the caller measures as no body
    QzArray<Volumod::Body*> mine;
    KvArray<int> numbers;
    const Volumod::Transf3d placement(slab->getEcs());
    for (int k = 0; k < host.length(); ++k) {
        if (qzadapters::present(host[k])) host[k]->transform(placement);
        mine.Add(host[k]);
        numbers.append(k);
    }
    // Objects that take display precedence cut the bodies; columns are left out of those
    // cutting bodies, since their penetrations are measured on their own.
    QzArray<KvRxClass*> classes;
    classes.Add(QelsDbMember::desc());
    if (s) QzDbBodyUtils::updateDisplayedGeometry(slab, mine, numbers, classes, nullptr, CString(L"Column"));
    const bool firstPresent = mine.GetSize() > 0 && qzadapters::present(mine[0]);
    if (firstPresent && !s)
        QzDbBodyUtils::updateDisplayedGeometry(slab, mine, numbers, classes, nullptr, CString(L"Column"));
    if (withoutHoles ? mine.GetSize() > 0 : firstPresent) mBodyCache.store(key, mine, numbers);
    for (INT_PTR k = 0; k < mine.GetSize(); ++k) bodies.Add(mine[k]);
    componentNumbers.append(numbers);
    return true;
}

Korv::ErrorStatus ZevaIfSlab::classifiedFaces(double& upper, double& lower, double& edges) {
    upper = lower = edges = 0.0;
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eDataMissing;
    SlabTolerance tolerance(slab);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!componentsWithoutHoles(bodies, numbers, false, true)) return Korv::eDataMissing;
    Volumod::Body united;
    try {
        for (INT_PTR k = 0; k < bodies.GetSize(); ++k)
            if (qzadapters::present(bodies[k])) united += *bodies[k];
    } catch (...) {
        QzDbBodyUtils::killBodyArray(bodies);
        return Korv::eModelerFailed;
    }
    QzDbBodyUtils::killBodyArray(bodies);
    if (united.isNull()) return Korv::eBadInput;
    const qzslab::FaceTotals totals = qzslab::classify(united, slab->normal().normal(), qzslab::outlineArcs(slab));
    upper = totals.upper;
    lower = totals.lower;
    edges = totals.edges;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getArea(KvDbObject* object, double& area, double& sideArea) {
    area = 0.0;
    sideArea = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbSlab::cast(object) == nullptr) return Korv::eWrongClass;
    qzslab::Repointed pointed(mObject, object);
    double upper = 0.0, lower = 0.0;
    const Korv::ErrorStatus es = classifiedFaces(upper, lower, sideArea);
    area = upper > lower ? upper : lower;
    return es;
}

Korv::ErrorStatus ZevaIfSlab::getAreaUpper(KvDbObject* object, double& area) {
    double lower = 0.0;
    return faceTotal(object, area, lower);
}

Korv::ErrorStatus ZevaIfSlab::getAreaLower(KvDbObject* object, double& area) {
    double upper = 0.0;
    return faceTotal(object, upper, area);
}

Korv::ErrorStatus ZevaIfSlab::faceTotal(KvDbObject* object, double& upper, double& lower) {
    upper = 0.0;
    lower = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbSlab::cast(object) == nullptr) return Korv::eWrongClass;
    qzslab::Repointed pointed(mObject, object);
    double edges = 0.0;
    return classifiedFaces(upper, lower, edges);
}

Korv::ErrorStatus ZevaIfSlab::getFrontFaces(double& area) {
    area = 0.0;
    if (mObject == nullptr) return Korv::eDataMissing;
    if (QelDbSlab::cast(mObject) == nullptr) return Korv::eNotApplicable;
    double upper = 0.0, lower = 0.0;
    return classifiedFaces(upper, lower, area);
}

Korv::ErrorStatus ZevaIfSlab::getVolume(KvDbObject* object, double& volume) {
    volume = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbSlab::cast(object) == nullptr) return Korv::eWrongClass;
    qzslab::Repointed pointed(mObject, object);
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!componentsWithoutHoles(bodies, numbers, false, true) || bodies.GetSize() == 0) return Korv::eDataMissing;
    const std::vector<qzslab::ArcCircle> arcs = qzslab::outlineArcs(object);
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k)
        if (qzadapters::present(bodies[k])) volume += qzslab::volumeOnArcs(*bodies[k], arcs);
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getPerimeter(KvDbObject* object, double& perimeter) {
    perimeter = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbSlab::cast(object) == nullptr) return Korv::eWrongClass;
    QelGeProfile outline;
    QelGeProfile* profile = &outline;
    const Korv::ErrorStatus es = getProfile(object, profile);
    if (es == Korv::eOk) perimeter = qzslab::longestRing(outline);
    return es;
}

Korv::ErrorStatus ZevaIfSlab::getProfile(KvDbObject* object, QelGeProfile*& profile) {
    if (object == nullptr) return Korv::eBadInput;
    qzslab::Repointed pointed(mObject, object);
    return getProfile(profile);
}

Korv::ErrorStatus ZevaIfSlab::getProfile(QelGeProfile*& profile) const {
    if (mObject == nullptr) return Korv::eDataMissing;
    const QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr || profile == nullptr) return Korv::eNothingThere;
    profile->removeAllRings();
    // The stand-in host keeps each outline ring as its edges shape it: one ring each.
    const QelGeProfile& outline = slab->outline();
    for (int r = 0; r < outline.numRings(); ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        if (ring == nullptr) continue;
        QelGeRing* copy = ring->clone();
        if (profile->appendRing(copy) != Korv::eOk) delete copy;
    }
    profile->transformBy(slab->getEcs());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getThickness(double& thickness, QelDbGeo* object) {
    thickness = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbSlab* slab = QelDbSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    if (!slab->isReadEnabled()) return Korv::eNeedsReadOpen;
    const double base = slab->thickness();
    thickness = slab->overallThickness(base);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getThickness(double& thickness, KvDbObjectId id) {
    thickness = 0.0;
    qzslab::OpenedForRead<QelDbGeo> object;
    if (Korv::ErrorStatus es = object.open(id); es != Korv::eOk) return es;
    return getThickness(thickness, object.object);
}

Korv::ErrorStatus ZevaIfSlab::getStyleName(QelRmCString& text, KvDbObjectId id) {
    text = L"";
    if (id.isNull()) return Korv::eBadInput;
    KvDbObjectId styleId;
    KvDbDatabase* db = nullptr;
    {
        qzslab::OpenedForRead<QelDbGeo> object;
        if (Korv::ErrorStatus es = object.open(id); es != Korv::eOk) return es;
        db = zq::drawingOf(object.object);
        if (db == nullptr) return Korv::eNoDrawing;
        styleId = object.object->styleId();
    }
    // A slab without a style (or one the dictionary does not hold) has an empty name.
    const Korv::ErrorStatus es = qzadapters::styleNameOf(db, QelDbSlabStyle::desc(), styleId, text);
    return es == Korv::eDataMissing ? es : Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getStyleDescription(QelRmCString& text, KvDbObjectId id) {
    text = L"";
    if (id.isNull()) return Korv::eBadInput;
    KvDbObjectId styleId;
    {
        qzslab::OpenedForRead<QelDbGeo> object;
        if (Korv::ErrorStatus es = object.open(id); es != Korv::eOk) return es;
        styleId = object.object->styleId();
    }
    qzslab::OpenedForRead<QelDbSlabStyle> style;
    if (Korv::ErrorStatus es = style.open(styleId); es != Korv::eOk) return es;
    text = style.object->description().c_str();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getStyleDescription(QelRmCString& text) {
    text = L"";
    if (mObject == nullptr) return Korv::eDataMissing;
    const QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eNothingThere;
    qzslab::OpenedForRead<QelDbSlabStyle> style;
    if (style.open(slab->styleId()) != Korv::eOk) return Korv::eNothingThere;
    text = style.object->description().c_str();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getMaterial(QelRmCString& text, const KvDbObjectId& id, bool withComponentLabels) {
    text = L"";
    if (id.isNull()) return Korv::eBadInput;
    qzslab::OpenedForRead<QelDbGeo> slab;
    if (Korv::ErrorStatus es = slab.open(id); es != Korv::eOk) return es;
    qzslab::OpenedForRead<QelDbStyle> style;
    if (Korv::ErrorStatus es = style.open(slab.object->styleId()); es != Korv::eOk) return es;
    CString materials;
    const Korv::ErrorStatus es =
        QzDbMaterialManager::instance().getMaterialText(slab.object, style.object, materials, withComponentLabels);
    text = materials;
    return es;
}

Korv::ErrorStatus ZevaIfSlab::getNotes(QelRmCString& text, KvDbObjectId id) {
    text = L"";
    if (id.isNull()) return Korv::eBadInput;
    qzslab::OpenedForRead<KvDbObject> object;
    if (Korv::ErrorStatus es = object.open(id); es != Korv::eOk) return es;
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object.object, notes);
    text = notes.c_str();
    return es;
}
