// The freeform adapter's roofs built from mass elements: the exterior (upper) and interior
// (lower) faces of a roof body, its thickness, slope angles and ridge height, and the roof
// record with the dormer and roof-window cuts the roof service supplies.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QzAdapterMeasure.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeSegment2d.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "MissingMeasures.h"

namespace {
std::vector<Volumod::Point3d> verticesOf(const Volumod::Face* face) {
    std::vector<Volumod::Point3d> pts;
    const Volumod::Edge* first = face->edgeLoop();
    for (const Volumod::Edge* e = first; e != nullptr;) {
        pts.push_back(e->point());
        e = e->next();
        if (e == first) break;
    }
    return pts;
}

// Whether a vertex of one of the faces lies within 2e-6 of the line of an edge of `face`.
bool touchesAlongAnEdge(const Volumod::Face* face, const QzArray<Volumod::Face*>& faces) {
    const std::vector<Volumod::Point3d> own = verticesOf(face);
    for (size_t k = 0; k < own.size(); ++k) {
        const Volumod::Point3d& a = own[k];
        const Volumod::Point3d& b = own[(k + 1) % own.size()];
        if (a.dist(b) <= 0.0) continue;
        const Volumod::Line3d line = Volumod::Line3d::fromPoints(a, b);
        for (INT_PTR i = 0; i < faces.GetSize(); ++i)
            for (const Volumod::Point3d& p : verticesOf(faces[i]))
                if (std::fabs(line.dist(p) - 1e-6) <= 1e-6) return true;
    }
    return false;
}

// Whether the face is an underside: it faces away from one of the top faces (the roof is as thick
// everywhere). The faces of the eaves and of an opening's hole face neither way; an underside
// whose edge runs on in line with a top face's corner (where a wing runs through an eave) is an
// underside all the same.
bool facesAwayFromATop(const Volumod::Face* face, const QzArray<Volumod::Face*>& top) {
    const Volumod::Vector3d n = face->plane().normal().normal();
    for (INT_PTR i = 0; i < top.GetSize(); ++i)
        if ((n + top[i]->plane().normal().normal()).length() <= 1e-6) return true;
    return false;
}

double roofFacesArea(const QzArray<Volumod::Face*>& faces) {
    double sum = 0.0;
    for (INT_PTR i = faces.GetSize() - 1; i >= 0; --i) sum += faces[i]->area(); // from the last to the first
    return sum;
}

// The roof's dormer and roof-window cut bodies (moved by m when given) taken away from the
// body where they overlap it (a refused cut leaves the body as it was), the planes of their
// faces, and the roof thickness the service reports. With the state filter the service
// lists the objects of the wanted refurbishment states. The cuts are made beside the origin
// and the body and the planes are left there, moved by the body's homeShift, to be measured
// where they were made: in site coordinates the modeler took nothing off or split the
// underside at the hole. A body moved there already (by `moved`) stays where it is and the cuts
// follow it.
void cutOpenings(ZevaIfDormex* service, QelDbMassElem* element, bool stateFilter, bool stateFilterOff,
                 const QzArray<unsigned short>& wanted, const KvGeMatrix3d* m, Volumod::Body& body,
                 std::vector<Volumod::Plane>& cutPlanes, double& T, const Volumod::Vector3d* moved = nullptr) {
    auto listed = [&](bool windows, KvDbObjectIdArray& ids) {
        const bool a = !stateFilter, b = stateFilter, c = stateFilter && stateFilterOff;
        const QzArray<unsigned short> s = stateFilter ? wanted : QzArray<unsigned short>();
        if (windows) (void)service->getRoofWindowsOfRoof(element, ids, false, a, b, c, s); // none: nothing to cut
        else (void)service->getDormersOfRoof(element, ids, false, a, b, c, s);             // none: nothing to cut
    };
    KvDbObjectIdArray dormers, windows;
    listed(false, dormers);
    KvArray<Volumod::Body*> cuts;
    QzArray<Volumod::Body> found;
    QzArray<bool> flags;
    (void)service->getDormerBodiesForObject(element, dormers, found, flags, true, true, true); // none: nothing to cut
    qzadapters::appendCopies(found, cuts);
    T = 0.0;
    (void)service->getRoofThicknessAt(element, T, nullptr); // unknown: the windows cut at 0, their own frame
    listed(true, windows);
    (void)service->getRoofWindowCutBodies(windows, T, found); // none: nothing to cut
    qzadapters::appendCopies(found, cuts);
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    Volumod::Vector3d home(0, 0, 0);
    if (moved != nullptr) {
        home = *moved;
    } else if (!body.isNull()) {
        home = QzDbBodyUtils::homeShift(body);
        body.translate(home);
    }
    std::vector<std::unique_ptr<Volumod::Body>> owned;
    for (int i = 0; i < cuts.length(); ++i) {
        owned.emplace_back(cuts[i]);
        Volumod::Body* c = cuts[i];
        if (c == nullptr || c->isNull()) continue;
        if (m != nullptr) c->transform(Volumod::Transf3d(*m));
        c->translate(home);
        for (Volumod::Face* f = c->faceList(); f != nullptr; f = f->next()) cutPlanes.push_back(f->plane());
    }
    // Cut as a plain roof is cut, at a fine tolerance: at the one above, the snap of nearly
    // coincident faces took a dormer cut's faces within 1e-5 of the roof's as lying on them, and
    // the hole kept about 7e-7 m3 of what it takes (44.689821 for 44.689820). Bodies brought home
    // from site coordinates keep those coordinates' last bits: a cut that ends on the underside
    // lies that far off it and is still taken as ending there.
    const double site = std::max({std::fabs(home.x), std::fabs(home.y), std::fabs(home.z)});
    ZevaIfRoof::subtractInterferingBodies(body, cuts, std::max(1e-10, 8.0 * (std::nextafter(site, HUGE_VAL) - site)));
}

// The top faces of the body as the roof service sees them, without those a cut left.
void topFaces(ZevaIfDormex* service, const Volumod::Body& body, const std::vector<Volumod::Plane>& cutPlanes,
              QzArray<Volumod::Face*>& top) {
    service->getBodyTopFaces(body, top);
    for (INT_PTR i = top.GetSize() - 1; i >= 0; --i) {
        const Volumod::Plane reversed = -top[i]->plane();
        if (std::any_of(cutPlanes.begin(), cutPlanes.end(),
                        [&](const Volumod::Plane& p) { return p.isEqual(reversed); }))
            top.RemoveAt(i);
    }
}
} // namespace

Korv::ErrorStatus ZevaIfFreeform::getExteriorFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    if (body.isNull() || !body.isValid(-1)) return Korv::eBadInput;
    QzArray<Volumod::Face*> candidates;
    int count = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        ++count;
        const Volumod::Vector3d n = f->plane().normal().normal();
        const double d = n.dist(Volumod::Vector3d(0, 0, 1));
        if (std::fabs(d - 1e-6) < 1e-6) faces.Add(f); // level, but not exactly +Z
        if (f->plane().normal().z / f->plane().normal().length() >= 1e-5) candidates.Add(f);
    }
    if (faces.GetSize() > 0) return Korv::eOk;
    if (count == 6 && candidates.GetSize() == 2) {
        faces.Add(candidates[0]->area() > candidates[1]->area() ? candidates[0] : candidates[1]);
        return Korv::eOk;
    }
    if (candidates.GetSize() > 2) {
        // A small upward face (fewer than four edges) that touches no other upward face is
        // no roof surface.
        for (INT_PTR i = 0; i < candidates.GetSize();) {
            bool shares = candidates[i]->edgeCount() >= 4;
            const std::vector<Volumod::Point3d> mine = verticesOf(candidates[i]);
            for (INT_PTR j = 0; j < candidates.GetSize() && !shares; ++j) {
                if (j == i) continue;
                for (const Volumod::Point3d& q : verticesOf(candidates[j]))
                    for (const Volumod::Point3d& p : mine) shares = shares || p.dist(q) <= 1e-6;
            }
            if (shares) ++i;
            else candidates.RemoveAt(i);
        }
    }
    faces = candidates;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getInteriorFaces(Volumod::Face* first, const QzArray<Volumod::Face*>& exterior,
                                                   QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    if (first == nullptr || exterior.GetSize() == 0) return Korv::eBadInput;
    for (Volumod::Face* f = first; f != nullptr; f = f->next())
        if (!exterior.contains(f) && !touchesAlongAnEdge(f, exterior)) faces.Add(f);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getThickness(const QzArray<Volumod::Face*>& exterior,
                                               const QzArray<Volumod::Face*>& interior, double& thickness,
                                               bool /*drawFaces*/) {
    thickness = 0.0;
    if (exterior.GetSize() == 0 || interior.GetSize() == 0) return Korv::eBadInput;
    for (INT_PTR e = 0; e < exterior.GetSize(); ++e) {
        const Volumod::Face* E = exterior[e];
        if (E->edgeLoop() == nullptr) continue;
        const Volumod::Vector3d nE = E->plane().normal().normal();
        double best = 1.7e307;
        bool found = false;
        for (INT_PTR i = 0; i < interior.GetSize(); ++i) {
            const Volumod::Vector3d nI = interior[i]->plane().normal().normal();
            if (nE.dist(-nI) > 2e-6) continue;
            best = std::min(best, interior[i]->plane().absDist(E->edgeLoop()->point()));
            found = true;
        }
        if (found) thickness = std::max(thickness, best);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getAngles(const QzArray<Volumod::Face*>& faces, QzArray<double>& angles) {
    angles.RemoveAll();
    if (faces.GetSize() == 0) return Korv::eBadInput;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        const Volumod::Vector3d n = faces[i]->plane().normal().normal();
        const double angle = n.angle(Volumod::Vector3d(0, 0, 1)) * 180.0 / M_PI;
        bool known = false;
        for (INT_PTR k = 0; k < angles.GetSize() && !known; ++k) known = std::fabs(angles[k] - angle) <= 1e-6;
        if (!known) angles.Add(angle);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getRidgeHeight(const Volumod::Body& body, double& height) {
    height = 0.0;
    if (body.isNull() || !body.isValid(-1)) return Korv::eBadInput;
    height = body.interval(10.0 * Volumod::gEpsAbs).upper().z;
    return Korv::eOk;
}

ZevaIfDormex* ZevaIfFreeform::roofService() { return queryIfDormex(); }

Korv::ErrorStatus ZevaIfFreeform::getRoofQuantities(const unsigned long long& flags1,
                                                    const unsigned long long& /*flags2*/, QzQuantitiesData*& record,
                                                    bool drawFaces, bool stateFilter, bool stateFilterOff,
                                                    QzArray<uint16_t> states) {
    QelDbMassElem* element = QelDbMassElem::cast(mObject);
    if (element == nullptr) return Korv::eWrongClass;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!components(bodies, numbers, true, true) || bodies.GetSize() == 0) return Korv::eBadInput;
    std::unique_ptr<Volumod::Body> roof(bodies[0]);
    for (INT_PTR i = 1; i < bodies.GetSize(); ++i) delete bodies[i];
    QzArray<Volumod::Face*> exterior, interior;
    (void)getExteriorFaces(*roof, exterior); // none: the roof's areas are 0, its volume below still counts
    (void)getInteriorFaces(roof->faceList(), exterior, interior); // as above

    auto* rec = new (std::nothrow) QzQntRoofData();
    record = rec;
    if (rec == nullptr) return Korv::eNotCreated;
    ZevaIfDormex* service = roofService();
    QelRmCString text;
    if (getMaterial(element, text, true) == Korv::eOk) rec->material = text;
    const bool dormerRoof = service != nullptr && service->isDormerRoof(element);
    rec->shape = dormerRoof ? 10 : 6;
    const bool upFromBit31 = (flags1 & 0xFFFFFFFF80000000ull) != 0;
    if (dormerRoof || !zq::isComplexRoof(element, false, true, true)) {
        if (flags1 & 0x400000) rec->interiorSurface = roofFacesArea(interior);
        if (upFromBit31) rec->exteriorSurface = roofFacesArea(exterior);
        if (flags1 & 0x200000)
            qzadapters::MissingMeasures::take(getThickness(exterior, interior, rec->thickness, drawFaces), element,
                                              qzadapters::Measure::kThickness);
    } else if (service != nullptr) {
        QzArray<unsigned short> wanted;
        for (INT_PTR i = 0; i < states.GetSize(); ++i) wanted.Add(states[i]);
        std::vector<Volumod::Plane> cutPlanes;
        Volumod::Body cut(*roof);
        double T = 0.0;
        cutOpenings(service, element, stateFilter, stateFilterOff, wanted, nullptr, cut, cutPlanes, T);
        QzArray<Volumod::Face*> top, side, bottom;
        topFaces(service, cut, cutPlanes, top);
        for (Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
            if (top.contains(f)) continue;
            (facesAwayFromATop(f, top) ? bottom : side).Add(f);
        }
        if (flags1 & 0x400000) rec->interiorSurface = roofFacesArea(bottom);
        if (upFromBit31) rec->exteriorSurface = roofFacesArea(top);
        if (flags1 & 0x200000) rec->thickness = T;
        // The volume loses what the openings take, as a plain roof's does.
        if (flags1 & 0x40) rec->volume = cut.volume();
    }
    if (flags1 & 0x100)
        qzadapters::MissingMeasures::take(getRidgeHeight(*roof, rec->ridgeHeight), element,
                                          qzadapters::Measure::kHeight);
    if (flags1 & 0x10000000) {
        qzadapters::MissingMeasures::take(getAngles(exterior, rec->angles), element, qzadapters::Measure::kAngle);
        if (rec->angles.GetSize() > 0) rec->angle = rec->angles[0];
    }
    if (flags1 & 0x40000000)
        rec->elevation = zq::isComplexRoof(element, true, false, true)
                             ? element->location().z
                             : roof->interval(10.0 * Volumod::gEpsAbs).lower().z;
    if ((flags1 & 0x40) && (dormerRoof || !zq::isComplexRoof(element, false, true, true) || service == nullptr))
        rec->volume = roof->volume();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::isGableRoof(bool& gable) {
    gable = false;
    QelDbMassElem* element = QelDbMassElem::cast(mObject);
    if (element == nullptr) return Korv::eWrongClass;
    if (!zq::isComplexRoof(element, true, false, true)) return Korv::eBadInput;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    Volumod::Body B;
    if (element->bodyLocal(B) != Korv::eOk || B.isNull()) return Korv::eModelerFailed;
    const KvGeMatrix3d M = element->getEcs();
    B.transform(Volumod::Transf3d(M));
    // The section and the point tests are made beside the origin: far out the modeler fails on
    // them. The contour's shape is all that is asked, so nothing is moved back.
    const Volumod::Vector3d home = QzDbBodyUtils::homeShift(B);
    B.translate(home);
    const KvGePoint3d P =
        M * KvGePoint3d(0.0, 0.0, 1.0) + KvGeVector3d(home.x, home.y, home.z); // the location raised by 1.0
    // The outline where the plane through P cuts the roof (the host's section tool).
    QelGeProfile outline;
    if (QelSectionTool::section(B, P.z, outline) != Korv::eOk) return Korv::eBadInput;
    double h = 0.005;
    QzDbUtils::transfFromMetersInDWGUnit(h);
    std::vector<KvGePoint2d> kept;
    auto keep = [&](const KvGePoint2d& p) {
        for (const KvGePoint2d& q : kept)
            if (q.isEqualTo(p, KvGeTol(1e-6, 1e-6))) return;
        kept.push_back(p);
    };
    for (int r = 0; r < outline.numRings(); ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i) {
            const KvGePoint2d a = ring->segmentAt(i)->startPoint(), b = ring->segmentAt(i)->endPoint();
            const Volumod::Point3d mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, P.z + h);
            if (B.contains(mid) != Volumod::kPointInside) continue;
            keep(a);
            keep(b);
        }
    }
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : kept) pts.append(p);
    const QelGeRing contour(pts);
    gable = !isPolygonRing(contour);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::calcCompositeRoofRoomArea(const QelGeProfile& outline, double elevation,
                                                            const QzArray<Volumod::Plane>& planes, double& area,
                                                            const KvGeMatrix3d& m) {
    area = 0.0;
    ZevaIfDormex* service = roofService();
    if (mObject == nullptr) return Korv::eNothingThere;
    QelDbMassElem* element = QelDbMassElem::cast(mObject);
    if (element == nullptr || !zq::isComplexRoof(element, true, false, true)) return Korv::eNotInDatabase;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    Volumod::Body R;
    // Every boolean and section is made beside the origin, moved by the homeShift of the roof's
    // first piece, and the area is measured there: in site coordinates the modeler kept the whole
    // roof above every room (the intersection and the sections failed and left their input).
    Volumod::Vector3d home(0, 0, 0);
    bool homed = false;
    try {
        if (components(bodies, numbers, true, false)) {
            for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
                if (bodies[i] == nullptr || bodies[i]->isNull()) continue;
                bodies[i]->transform(Volumod::Transf3d(m));
                if (!homed) home = QzDbBodyUtils::homeShift(*bodies[i]);
                homed = true;
                bodies[i]->translate(home);
                R = R.isNull() ? *bodies[i] : R + *bodies[i];
            }
        }
        // The part of the roof above the room: the outline raised from the room's base past the roof.
        if (!R.isNull()) {
            const double top = R.interval(10.0 * Volumod::gEpsAbs).upper().z;
            Volumod::Body prism;
            if (qelprofile::extrudeProfile(outline, top - home.z - elevation + 100.0, 128, prism) == Korv::eOk) {
                prism.translate(home + Volumod::Vector3d(0.0, 0.0, elevation));
                R = prism.boolOper(R, 2, true, nullptr, Volumod::keepInputBodiesWhenBooleanOperationsFail());
            } else {
                R.init(true); // no prism of the outline: nothing lies above the room
            }
        }
        for (INT_PTR i = 0; i < planes.GetSize() && !R.isNull(); ++i) {
            const Volumod::Vector3d& n = planes[i].normal();
            R.section(Volumod::Plane(n.x, n.y, n.z, planes[i].d() - n.dot(home)),
                      Volumod::keepInputBodiesWhenBooleanOperationsFail());
        }
    } catch (const Volumod::ErrorCode&) {
        // the calculation goes on with the roof as far as it got
    }
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    if (service == nullptr || R.isNull()) return Korv::eOk;
    std::vector<Volumod::Plane> cutPlanes;
    double T = 0.0;
    cutOpenings(service, element, false, false, QzArray<unsigned short>(), &m, R, cutPlanes, T, &home);
    // The room sees the roof's underside, as over a plain roof: a dormer's opening is wider there
    // than on the top, where the dormer's roof meets the roof's top earlier.
    QzArray<Volumod::Face*> top, under;
    topFaces(service, R, cutPlanes, top);
    for (Volumod::Face* f = R.faceList(); f != nullptr; f = f->next())
        if (!top.contains(f) && facesAwayFromATop(f, top)) under.Add(f);
    area = roofFacesArea(under);
    return Korv::eOk;
}
