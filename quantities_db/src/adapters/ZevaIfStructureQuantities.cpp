// The structural-member adapter's measures and record: style texts, height, volume,
// circumference, the surface without end faces, a column's foot, a beam's ends and the
// top of a beam that slabs rest on.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvge/KvGeCircArc3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "MissingMeasures.h"

namespace {
constexpr uint64_t kWholeBodyMask = 0xFFFFFFFF80000000ull;

// The tolerances every whole member measure runs under.
struct MemberTolerance {
    QzTolerance tolerance{nullptr, 1e-5, 1e-6, 1e-5};
};

// The member of an id opened for read, closed when it goes.
struct OpenMember {
    KvDbObjectPointer<QelsDbMember> member;
    explicit OpenMember(const KvDbObjectId& id) : member(id, KvDb::kForRead) {}
};

double faceAreas(const QzArray<Volumod::Face*>& faces) {
    double sum = 0;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i)
        if (faces[i] != nullptr) sum += faces[i]->area();
    return sum;
}

Volumod::Vector3d toVector(const KvGeVector3d& v) { return Volumod::Vector3d(v.x, v.y, v.z); }
Volumod::Point3d toPoint(const KvGePoint3d& p) { return Volumod::Point3d(p.x, p.y, p.z); }

// A curved member's cross-section swept along its arc (Pappus): the volume is the section's
// area times the length of its centroid's arc, the surface without the ends each side's length
// times the length of its middle's arc. The body sweeps the section's outer ring across the
// arc's chords, so both fall short of the arc's by the chords' share.
struct ArcSweep {
    double volume = 0.0, girth = 0.0;
};
bool arcSweep(const QelsDbMember* member, ArcSweep& sweep) {
    const double b = member->bulge();
    if (b == 0.0) return false;
    QelGeProfile section;
    member->crossSection(section);
    const QelGeRing* ring = section.numRings() > 0 ? section.ringAt(0) : nullptr;
    if (ring == nullptr) return false;
    // The arc's radius and angle; a point of the section x off the axis (the section's x lies
    // in the plane of the bend) runs on the arc of radius R + x away from the centre of a
    // positive bend, R - x of a negative one.
    const double angle = 4.0 * std::atan(std::fabs(b));
    const double radius = member->pathLength() / angle, side = b > 0.0 ? 1.0 : -1.0;
    // The ring's corners, arcs in fine steps: the area and first moment by the shoelace, the
    // sides' lengths at their middles.
    std::vector<KvGePoint2d> corners;
    for (int i = 0; i < ring->numSegments(); ++i) {
        const QelGeSegment2d* seg = ring->segmentAt(i);
        const KvGePoint2d p = seg->startPoint(), q = seg->endPoint();
        corners.push_back(p);
        const double bulge = seg->bulge(), d = p.distanceTo(q);
        if (std::fabs(bulge) < 1e-12 || !(d > 0.0)) continue;
        const KvGeVector2d chord = (q - p) / d, left(-chord.y, chord.x);
        const KvGePoint2d c = p + (q - p) * 0.5 + left * (d / 4.0 * (1.0 / bulge - bulge));
        const double r = c.distanceTo(p), a0 = std::atan2(p.y - c.y, p.x - c.x), sweepAngle = 4.0 * std::atan(bulge);
        constexpr int steps = 256;
        for (int k = 1; k < steps; ++k) {
            const double t = a0 + sweepAngle * k / steps;
            corners.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
        }
    }
    double area = 0.0, moment = 0.0, girth = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const KvGePoint2d& u = corners[i];
        const KvGePoint2d& v = corners[(i + 1) % corners.size()];
        const double cross = u.x * v.y - v.x * u.y;
        area += cross / 2.0;
        moment += (u.x + v.x) * cross / 6.0;
        girth += u.distanceTo(v) * (radius + side * (u.x + v.x) / 2.0);
    }
    sweep.volume = std::fabs(radius * area + side * moment) * angle;
    sweep.girth = girth * angle;
    return true;
}
} // namespace

void ZevaIfStructure::setBodyCacheActive(bool active, bool clear) {
    mBodyCache.setActive(active, clear);
    if (clear) mSlabsOfRun.clear();
}

void ZevaIfStructure::keepSlabsForRun(bool on) {
    if (on) {
        ++mSlabRuns;
        return;
    }
    if (mSlabRuns > 0 && --mSlabRuns == 0 && !mBodyCache.isActive()) mSlabsOfRun.clear();
}

// ---- texts and the height --------------------------------------------------------------------

Korv::ErrorStatus ZevaIfStructure::getStyleName(QelRmCString& text, const KvDbObjectId& member) {
    text = L"";
    OpenMember m(member);
    if (m.member.openStatus() != Korv::eOk) return m.member.openStatus();
    const KvDbObjectId style = m.member->styleId();
    m.member.close();
    const Korv::ErrorStatus es = qzadapters::styleNameOf(style.database(), QelsDbMemberStyle::desc(), style, text);
    return es == Korv::eDataMissing ? Korv::eInvalidExtents : es;
}

Korv::ErrorStatus ZevaIfStructure::getStyleDescription(QelRmCString& text, const KvDbObjectId& member) {
    text = L"";
    OpenMember m(member);
    if (m.member.openStatus() != Korv::eOk) return m.member.openStatus();
    return qzadapters::styleDescriptionOf(m.member->styleId(), text);
}

Korv::ErrorStatus ZevaIfStructure::getMaterial(QelRmCString& text, const KvDbObjectId& member, bool detailed) {
    text = L"";
    OpenMember m(member);
    if (m.member.openStatus() != Korv::eOk) return m.member.openStatus();
    return qzadapters::materialTextOf(m.member, m.member->styleId(), text, detailed);
}

Korv::ErrorStatus ZevaIfStructure::getNotes(QelRmCString& text, const KvDbObjectId& member) {
    text = L"";
    OpenMember m(member);
    if (m.member.openStatus() != Korv::eOk) return m.member.openStatus();
    return qzadapters::notesOf(m.member, text);
}

Korv::ErrorStatus ZevaIfStructure::getHeight(double& height, const KvDbObjectId& member) {
    height = 0;
    OpenMember m(member);
    if (m.member.openStatus() != Korv::eOk) return m.member.openStatus();
    height = m.member->height();
    return Korv::eOk;
}

// ---- end faces ---------------------------------------------------------------------------------

void ZevaIfStructure::getFaces(const Volumod::Body& body, const Volumod::Plane& plane, QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    if (body.isNull() || !body.isValid(-1)) return;
    double best = 1e111;
    const double maxAngle = M_PI / 3.0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const double c = std::clamp(f->plane().normal().dot(plane.normal()), -1.0, 1.0);
        if (std::acos(c) > maxAngle) continue;
        Volumod::Edge* first = f->edgeLoop();
        if (first == nullptr) continue;
        Volumod::Edge* e = first;
        do {
            const double d = std::fabs(plane.dist(e->point()));
            if (d < best) {
                faces.RemoveAll();
                faces.Add(f);
                best = d;
            }
            bool listed = false;
            for (INT_PTR i = 0; i < faces.GetSize(); ++i) listed = listed || faces[i] == f;
            if (std::fabs(d - best) <= 1e-6 && !listed) faces.Add(f);
            e = e->next();
        } while (e != nullptr && e != first);
    }
}

Korv::ErrorStatus ZevaIfStructure::getFrontCurves(QelsDbMember* member, KvGeCurve3d*& startCurve,
                                                  KvGeCurve3d*& endCurve) {
    startCurve = nullptr;
    endCurve = nullptr;
    if (member == nullptr) return Korv::eBadInput;
    std::vector<KvGeCurve3d*> curves;
    const Korv::ErrorStatus es = member->getPathCurves(member->startOffset(), member->endOffset(), 0, curves);
    std::vector<std::unique_ptr<KvGeCurve3d>> owned(curves.begin(), curves.end());
    if (es != Korv::eOk) return es;
    if (owned.empty()) return Korv::eOk;
    startCurve = static_cast<KvGeCurve3d*>(owned.front()->copy());
    endCurve = static_cast<KvGeCurve3d*>(owned.back()->copy());
    return Korv::eOk;
}

bool ZevaIfStructure::pathEnd(const KvGeCurve3d* curve, bool atStart, KvGePoint3d& point, KvGeVector3d& out) {
    if (const auto* line = dynamic_cast<const KvGeLineSeg3d*>(curve)) {
        if (line->length() <= 0) return false;
        const KvGeVector3d along = (line->endPoint() - line->startPoint()) / line->length();
        point = atStart ? line->startPoint() : line->endPoint();
        out = atStart ? -along : along;
        return true;
    }
    if (const auto* arc = dynamic_cast<const KvGeCircArc3d*>(curve)) {
        KvGeVector3d startOut, endOut;
        if (ZevaIfWall::getDirection(*arc, startOut, endOut) != Korv::eOk) return false;
        point = atStart ? arc->startPoint() : arc->endPoint();
        out = atStart ? startOut : endOut;
        return true;
    }
    return false;
}

bool ZevaIfStructure::getFrontFaces(QelsDbMember* member, const Volumod::Body& body,
                                    QzArray<Volumod::Face*>& startFaces, QzArray<Volumod::Face*>& endFaces) {
    startFaces.RemoveAll();
    endFaces.RemoveAll();
    KvGeCurve3d *first = nullptr, *last = nullptr;
    if (getFrontCurves(member, first, last) != Korv::eOk) return false;
    const std::unique_ptr<KvGeCurve3d> ownedFirst(first), ownedLast(last);
    if (first == nullptr || last == nullptr) return false;
    // The ends of other curve kinds have no end faces.
    KvGePoint3d startPoint, endPoint;
    KvGeVector3d startOut, endOut;
    if (!pathEnd(first, true, startPoint, startOut) || !pathEnd(last, false, endPoint, endOut)) return true;
    getFaces(body, Volumod::Plane(toPoint(startPoint), toVector(startOut)), startFaces);
    getFaces(body, Volumod::Plane(toPoint(endPoint), toVector(endOut)), endFaces);
    return true;
}

// ---- measures ----------------------------------------------------------------------------------

Korv::ErrorStatus ZevaIfStructure::getVolume(KvDbObject* object, double& volume) {
    volume = 0;
    if (object == nullptr) return Korv::eBadInput;
    auto* member = QelsDbMember::cast(object);
    if (member == nullptr) return Korv::eNotInDatabase;
    Volumod::Body body;
    if (!getModelBody(member, body, true) || body.isNull()) return Korv::eBadInput;
    volume = body.volume();
    // A curved member on its arc: what the chords leave out, in the share of its own body the
    // model body holds.
    ArcSweep arc;
    Volumod::Body own;
    if (arcSweep(member, arc) && member->bodyWorld(own) == Korv::eOk && own.volume() > 0.0)
        volume *= arc.volume / own.volume();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getPerimeter(KvDbObject* object, double& length) {
    length = 0;
    if (object == nullptr) return Korv::eBadInput;
    auto* member = QelsDbMember::cast(object);
    if (member == nullptr) return Korv::eNotInDatabase;
    QelGeProfile* section = nullptr;
    if (member->section(member->startPoint(), member->axis(), section) != Korv::eOk || section == nullptr)
        return Korv::eNotApplicable;
    std::unique_ptr<QelGeProfile> owned(section);
    for (int i = 0; i < section->numRings(); ++i) length = std::max(length, section->ringAt(i)->length());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getArea(KvDbObject* object, double& area) {
    area = 0;
    MemberTolerance tolerance;
    if (object == nullptr) return Korv::eBadInput;
    auto* member = QelsDbMember::cast(object);
    if (member == nullptr) return Korv::eNotInDatabase;
    Volumod::Body body;
    if (!getModelBody(member, body, true) || body.isNull()) return Korv::eBadInput;
    area = surfaceWithoutEnds(member, body) * arcSurfaceFactor(member);
    return Korv::eOk;
}

double ZevaIfStructure::surfaceWithoutEnds(QelsDbMember* member, const Volumod::Body& body) {
    QzArray<Volumod::Face*> starts, ends;
    (void)getFrontFaces(member, body, starts, ends); // without ends nothing is left out
    double sum = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) sum += f->area();
    return sum - faceAreas(starts) - faceAreas(ends);
}

double ZevaIfStructure::arcSurfaceFactor(QelsDbMember* member) {
    // A curved member on its arc, as its volume.
    ArcSweep arc;
    Volumod::Body own;
    if (!arcSweep(member, arc) || member->bodyWorld(own) != Korv::eOk) return 1.0;
    const double faceted = surfaceWithoutEnds(member, own);
    return faceted > 0.0 ? arc.girth / faceted : 1.0;
}

Korv::ErrorStatus ZevaIfStructure::getFooting(double& area) {
    area = 0;
    MemberTolerance tolerance;
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* member = QelsDbMember::cast(mObject);
    if (member == nullptr) return Korv::eWrongClass;
    if (member->memberType() != QelsDbMember::kColumn) return Korv::eNotInDatabase;
    Volumod::Body body;
    if (!getModelBody(member, body, false) || body.isNull()) return Korv::eBadInput;
    QzArray<Volumod::Face*> starts, ends;
    (void)getFrontFaces(member, body, starts, ends); // without ends the foot is 0
    area = faceAreas(starts);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getFrontFaces(double& area) {
    area = 0;
    MemberTolerance tolerance;
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* member = QelsDbMember::cast(mObject);
    if (member == nullptr) return Korv::eWrongClass;
    if (member->memberType() != QelsDbMember::kBeam && member->memberType() != QelsDbMember::kBrace)
        return Korv::eNotInDatabase;
    Volumod::Body body;
    if (!getModelBody(member, body, false) || body.isNull()) return Korv::eBadInput;
    QzArray<Volumod::Face*> starts, ends;
    (void)getFrontFaces(member, body, starts, ends); // without ends there is nothing to count
    area = faceAreas(starts) + faceAreas(ends);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getIntersection(const Volumod::Body& member, const Volumod::Body& slab, const bool&,
                                                   double& area) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-5, 1e-6, 1e-5);
    area = 0;
    if (member.isNull() || slab.isNull()) return Korv::eNotApplicable;
    const Volumod::Vector3d down(0, 0, -1);
    for (Volumod::Face* f = slab.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        if (n.dot(down) < 1.0 - Volumod::gEpsNor) continue; // only faces facing down
        const Volumod::Plane up = -f->plane();
        for (Volumod::Face* g = member.faceList(); g != nullptr; g = g->next())
            if (g->plane().isEqual(up)) area += g->area();
    }
    return Korv::eOk;
}

double ZevaIfStructure::upperFace() {
    auto* member = QelsDbMember::cast(mObject);
    if (member == nullptr ||
        (member->memberType() != QelsDbMember::kBeam && member->memberType() != QelsDbMember::kBrace))
        return -1;
    const KvDbObjectId owner = member->ownerId();
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    const bool throughReference = member->database() != working;
    const bool kept = mBodyCache.isActive() || mSlabRuns > 0;
    auto listSlabs = [throughReference](std::vector<RunSlab>& found) {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(QelDbSlab::desc(), !throughReference, false, false,
                                                      throughReference, false, ids);
        for (int i = 0; i < ids.length(); ++i) found.push_back(RunSlab{ids[i], false, Volumod::Interval3d()});
    };
    std::vector<RunSlab> walked;
    std::vector<RunSlab>* slabs = &walked;
    if (kept) {
        auto known = mSlabsOfRun.find(throughReference);
        if (known == mSlabsOfRun.end()) {
            known = mSlabsOfRun.emplace(throughReference, std::vector<RunSlab>()).first;
            listSlabs(known->second);
        }
        slabs = &known->second;
    } else {
        listSlabs(walked);
    }
    if (slabs->empty()) return 0;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!components(bodies, numbers, true, false) || bodies.GetSize() == 0) {
        QzDbBodyUtils::killBodyArray(bodies);
        return -1;
    }
    const Volumod::Body& beam = *bodies[0];
    const Volumod::Interval3d beamExtents = beam.interval();
    double total = 0;
    for (RunSlab& known : *slabs) {
        // While a run keeps the slabs, a slab whose extents miss the beam's is passed over.
        if (known.extentsKnown && !known.extents.intersects(beamExtents, 1e-6)) continue;
        KvDbObjectPointer<QelDbSlab> slab(known.id, KvDb::kForRead);
        if (slab.openStatus() != Korv::eOk || slab->ownerId() != owner) continue;
        Volumod::Body body;
        if (!getModelBody(slab, body, true)) continue;
        slab.close();
        if (kept && !known.extentsKnown) {
            known.extents = body.interval();
            known.extentsKnown = true;
            if (!body.interval().intersects(beamExtents, 1e-6)) continue;
        }
        // Only a slab that touches the beam carries it; an overlapping one does not.
        if (beam.interfere(body) != 1) continue;
        double area = 0;
        if (getIntersection(beam, body, true, area) == Korv::eOk) total += area;
    }
    QzDbBodyUtils::killBodyArray(bodies);
    // A curved beam's top on its arc, as its surface: across a centred section swept with mitred
    // joints the chords' share is the same on every side.
    return total > 0.0 ? total * arcSurfaceFactor(member) : total;
}

Korv::ErrorStatus ZevaIfStructure::getBeamSurface(double& area) {
    area = 0;
    auto* member = QelsDbMember::cast(mObject);
    if (member == nullptr) return Korv::eNotInDatabase;
    if (Korv::ErrorStatus es = getArea(member, area); es != Korv::eOk) return es;
    // A top that cannot be measured (-1) counts as none, not as a negative area.
    area -= std::max(0.0, upperFace());
    return Korv::eOk;
}

// ---- the record --------------------------------------------------------------------------------

Korv::ErrorStatus ZevaIfStructure::getQuantities(const uint64_t& word1, const uint64_t&, QzQuantitiesData*& record,
                                                 const QzDbObjectId&, bool, bool, QzArray<uint16_t>) {
    record = nullptr;
    QelRmCString text;
    if (mObject == nullptr) return Korv::eNothingThere;
    if (mObject->isA() != QelsDbMember::desc()) return Korv::eNotInDatabase;
    auto* member = static_cast<QelsDbMember*>(mObject);
    const int type = member->memberType();
    QzQntColumnData* column = nullptr;
    QzQntBeamData* beam = nullptr;
    if (type == QelsDbMember::kColumn) column = new (std::nothrow) QzQntColumnData();
    else if (type == QelsDbMember::kBeam || type == QelsDbMember::kBrace)
        column = beam = new (std::nothrow) QzQntBeamData();
    if (column == nullptr) return Korv::eNotCreated;
    record = column;
    const KvDbObjectId id = member->objectId();
    // A measure that fails keeps its 0 in the record and is named by the run.
    if ((word1 & 0x4) && getNotes(text, id) == Korv::eOk) column->notes = static_cast<const wchar_t*>(text);
    if (getStyleName(text, id) == Korv::eOk) column->styleName = static_cast<const wchar_t*>(text);
    if ((word1 & 0x8) && getStyleDescription(text, id) == Korv::eOk)
        column->description = static_cast<const wchar_t*>(text);
    if (word1 & 0x40)
        qzadapters::MissingMeasures::take(getVolume(member, column->volume), member, qzadapters::Measure::kVolume);
    if (word1 & 0x2000)
        qzadapters::MissingMeasures::take(getArea(member, column->area), member, qzadapters::Measure::kArea);
    if ((word1 & 0x800) && getMaterial(text, id, true) == Korv::eOk)
        column->material = static_cast<const wchar_t*>(text);
    if (word1 & 0x4000)
        qzadapters::MissingMeasures::take(getPerimeter(member, column->circumference), member,
                                          qzadapters::Measure::kCircumference);
    if (word1 & 0x200000)
        qzadapters::MissingMeasures::take(getThickness(column->thickness, id), member, qzadapters::Measure::kThickness);
    if (word1 & 0x80)
        qzadapters::MissingMeasures::take(getWidth(column->width, id), member, qzadapters::Measure::kWidth);
    if (word1 & 0x200)
        qzadapters::MissingMeasures::take(getDepth(column->depth, id), member, qzadapters::Measure::kDepth);
    if (word1 & 0x100)
        qzadapters::MissingMeasures::take(getHeight(column->height, id), member, qzadapters::Measure::kHeight);
    if (beam == nullptr) {
        if (word1 & kWholeBodyMask)
            qzadapters::MissingMeasures::take(getFooting(column->footingArea), member, qzadapters::Measure::kArea);
        return Korv::eOk;
    }
    if (word1 & 0x80000)
        qzadapters::MissingMeasures::take(getFrontFaces(beam->frontFaces), member, qzadapters::Measure::kArea);
    // The wall-contact area: the member's wall search finds no walls.
    const double wallArea = 0.0;
    if (word1 & 0x100000) beam->upperFace = std::max(0.0, upperFace()) + wallArea;
    if (word1 & kWholeBodyMask) {
        qzadapters::MissingMeasures::take(getBeamSurface(beam->freeSurface), member, qzadapters::Measure::kArea);
        if (beam->freeSurface - wallArea > 0) beam->freeSurface -= wallArea;
    }
    return Korv::eOk;
}
