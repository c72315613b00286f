// The roof adapter's hole quantities of a roof slab: what each hole ring of its outline and
// each object cutting through it (mass elements, dormers, roof windows) removes from every
// component of the slab.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/ZevaQntDrawing.h"
#include "AdapterDrawingGuards.h"
#include "QzAdapterMeasure.h"
#include "RoofSupport.h"
#include "SlabMeasures.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeFaceting.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"


namespace {

// The roof slab as the hole measures see it: its plane, placement and the thickness and
// middle height of each component, sized from the slab's style.
struct SlabFrame {
    Volumod::Vector3d normal;      // unit normal N
    Volumod::Point3d location;     // the slab's location point
    KvGePlane plane;               // the slab plane through the location
    Volumod::Transf3d placement;   // own coordinates into the world
    double overall = 0.0;          // overall thickness T
    std::vector<double> thickness; // t(k)
    std::vector<double> middle;    // m(k): the component's middle above the location along N
    int count() const { return static_cast<int>(thickness.size()); }
};

SlabFrame slabFrame(const QelDbRoofSlab* slab) {
    SlabFrame f;
    f.normal = Volumod::Vector3d(slab->normal()).normal();
    f.location = Volumod::Point3d(slab->location());
    f.plane = KvGePlane(slab->location(), KvGeVector3d(f.normal));
    f.placement = Volumod::Transf3d(slab->getEcs());
    const double base = slab->thickness();
    f.overall = slab->overallThickness(base);
    // As many components as the style has for the base thickness, their thickness and middle
    // from the style's rules; one component of the slab's own when the style does not open.
    KvDbObjectPointer<QelDbRoofSlabStyle> style(slab->styleId(), KvDb::kForRead);
    const bool styled = style.openStatus() == Korv::eOk;
    const int n = styled ? std::max(1, style->numComponentsFor(base)) : 1;
    f.thickness.assign(static_cast<size_t>(n), 0.0);
    f.middle.assign(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        const double t = styled ? style->componentThickness(k, base) : slab->componentThickness(k, base);
        if (t < 0.0) continue; // a component that cannot be read keeps 0
        const double offset =
            styled ? style->componentOffsetFromLocation(k, base) : f.overall - slab->componentOffset(k, base) - t;
        f.thickness[static_cast<size_t>(k)] = t;
        f.middle[static_cast<size_t>(k)] = offset + t / 2.0;
    }
    return f;
}

void freeList(KvArray<Volumod::Body*>& bodies) { qzadapters::freeBodies(bodies); }

// Body lists freed on every way out (an exception of the host's body queries included).
struct OwnedList {
    KvArray<Volumod::Body*> list;
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() { freeList(list); }
};
struct OwnedArray {
    QzArray<Volumod::Body*> list;
    OwnedArray() = default;
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    ~OwnedArray() { QzDbBodyUtils::killBodyArray(list); }
};

Volumod::Body* takeAt(KvArray<Volumod::Body*>& bodies, int k) {
    if (k < 0 || k >= bodies.length()) return nullptr;
    Volumod::Body* body = bodies[k];
    bodies[k] = nullptr;
    return body;
}

// The longest ring of the body's projection onto the slab plane.
double longestProjectedRing(const Volumod::Body& body, const KvGePlane& plane) {
    QelGeProfile projection;
    Volumod::Body copy(body);
    double longest = 0.0;
    if (QzDbBodyUtils::getBodyProjection(copy, projection, plane))
        for (int r = 0; r < projection.numRings(); ++r)
            if (const QelGeRing* ring = projection.ringAt(r)) longest = std::max(longest, ring->length());
    return longest;
}

// The same plane: parallel normals and, with the face's normal turned to the plane's, the
// same signed constant.
bool samePlane(const Volumod::Plane& face, const Volumod::Plane& plane) {
    const Volumod::Vector3d& v = face.normal();
    if (!v.isParallelTo(plane.normal(), Volumod::gEpsNor)) return false;
    const double d = v.dot(plane.normal()) < 0.0 ? -face.d() : face.d();
    return std::fabs(d - plane.d()) <= Volumod::gEpsAbs;
}

// The area of the body's section at the component's middle (the part on the underside of
// the middle plane is kept; its cap faces the slab normal's opposite).
double middleSection(const Volumod::Body& body, const SlabFrame& f, int k, bool wholePlane, bool& failed) {
    failed = false;
    const Volumod::Plane cut(f.location + f.normal * f.middle[static_cast<size_t>(k)], -f.normal);
    try {
        Volumod::Body part(body);
        part.section(cut, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        double area = 0.0;
        for (const Volumod::Face* face = part.faceList(); face != nullptr; face = face->next()) {
            const bool counts = wholePlane ? samePlane(face->plane(), cut)
                                           : face->plane().normal().isEqual(-f.normal, Volumod::gEpsNor);
            if (counts) area += face->area();
        }
        return area;
    } catch (...) {
        failed = true;
        return 0.0;
    }
}

// Top and bottom planes of component k (the faces a mass element may only count on).
struct ComponentPlanes {
    Volumod::Plane top, bottom;
};

ComponentPlanes planesOf(const SlabFrame& f, int k) {
    const double m = f.middle[static_cast<size_t>(k)], half = f.thickness[static_cast<size_t>(k)] / 2.0;
    return {Volumod::Plane(f.location + f.normal * (m + half), f.normal),
            Volumod::Plane(f.location + f.normal * (m - half), -f.normal)};
}

// A hole ring's arcs in the slab's own coordinates, where the slab lies level: what the hole
// takes is measured on them, as the slab's own body is.
struct HoleArcs {
    std::vector<qzslab::ArcCircle> arcs;
    KvGeMatrix3d ecs;
};

// Volume, faces, middle section and circumference of a hole body D (world) on the ring's arcs.
void measureOnArcs(const Volumod::Body& d, const SlabFrame& f, int k, const HoleArcs& on, QzQntRoofSlabPlyData& w) {
    const Volumod::Body own = qzslab::ownBody(d, on.ecs);
    const KvGeVector3d up(0.0, 0.0, 1.0);
    w.volume = qzslab::volumeOnArcs(own, on.arcs);
    const qzslab::FaceTotals faces = qzslab::classify(own, up, on.arcs);
    w.exteriorSurface = faces.upper;
    w.interiorSurface = faces.lower;
    w.sideArea = faces.edges;
    bool measured = false;
    try {
        // The part under the component's middle; its cap faces away from the slab's normal.
        Volumod::Body part(d);
        part.section(Volumod::Plane(f.location + f.normal * f.middle[static_cast<size_t>(k)], -f.normal),
                     Volumod::keepInputBodiesWhenBooleanOperationsFail());
        w.surface = qzslab::classify(qzslab::ownBody(part, on.ecs), -up, on.arcs).upper;
        measured = true;
    } catch (...) {
        // Measured from the two sides below.
    }
    if (!measured) w.surface = (w.exteriorSurface + w.interiorSurface) / 2.0;
    QelGeProfile projection;
    Volumod::Body copy(own);
    if (QzDbBodyUtils::getBodyProjection(copy, projection, KvGePlane(KvGePoint3d(0.0, 0.0, 0.0), up)))
        w.circumference = qzslab::longestRing(projection, on.arcs);
}

// Volume, top, bottom and side areas, middle section and circumference of a hole body D.
// `planes` set: top (bottom) faces count only on the component's top (bottom) plane.
void measurePly(const Volumod::Body& d, const SlabFrame& f, int k, const KvGeTol& tol, const ComponentPlanes* planes,
                bool wholePlaneSection, QzQntRoofSlabPlyData& w) {
    w.volume = d.volume();
    const KvGeVector3d n(f.normal);
    for (const Volumod::Face* face = d.faceList(); face != nullptr; face = face->next()) {
        const KvGeVector3d v(face->plane().normal());
        if (v.isCodirectionalTo(n, tol)) {
            if (planes == nullptr || samePlane(face->plane(), planes->top)) w.exteriorSurface += face->area();
        } else if (v.isCodirectionalTo(-n, tol)) {
            if (planes == nullptr || samePlane(face->plane(), planes->bottom)) w.interiorSurface += face->area();
        } else {
            w.sideArea += face->area();
        }
    }
    bool failed = false;
    w.surface = middleSection(d, f, k, wholePlaneSection, failed);
    if (failed) w.surface = (w.exteriorSurface + w.interiorSurface) / 2.0;
    w.circumference = longestProjectedRing(d, f.plane);
}

// The record's totals from its plies: sums of volume and side area, the largest areas.
void fillFromPlies(QzQntRoofSlabData& r, double overall) {
    r.thickness = overall;
    for (INT_PTR p = 0; p < r.plies.GetSize(); ++p) {
        const QzQntRoofSlabPlyData& w = r.plies[p];
        r.volume += w.volume;
        r.sideArea += w.sideArea;
        r.area = std::max(r.area, w.surface);
        r.exteriorSurface = std::max(r.exteriorSurface, w.exteriorSurface);
        r.interiorSurface = std::max(r.interiorSurface, w.interiorSurface);
        r.circumference = std::max(r.circumference, w.circumference);
    }
}

QzQntRoofSlabPlyData freshPly(const SlabFrame& f, int k) {
    QzQntRoofSlabPlyData w;
    w.thickness = f.thickness[static_cast<size_t>(k)];
    return w;
}

// An object of the layout-grid class, from which the roof module's dormers derive.
bool isLayoutGrid(const KvDbObject* object) { return object != nullptr && object->isKindOf(QelDbLayoutGrid2d::desc()); }

// The record of one outline hole: the slab's components without holes less the components
// of an in-memory copy that keeps only this hole. `measured` is false when the copy gave no
// bodies to measure the hole by: the record then holds zeros.
QzQntRoofSlabData* holeRecord(const QelDbRoofSlab* slab, int ring, const SlabFrame& f,
                              const QzArray<Volumod::Body*>& whole, bool& measured) {
    measured = false;
    std::unique_ptr<QzQntRoofSlabData> record(new (std::nothrow) QzQntRoofSlabData);
    if (!record) return nullptr;
    // The copy outside the drawing keeps only this hole (the drawing's switch is on, so rings
    // can be removed); it is deleted on every way out.
    std::unique_ptr<QelDbRoofSlab> copy(slab->copyNotInDrawing());
    if (copy == nullptr) return record.release();
    for (int j = slab->outline().numRings() - 1; j >= 1; --j)
        if (j != ring) (void)copy->removeRing(j);
    OwnedList holedBodies;
    KvArray<Volumod::Body*>& holed = holedBodies.list;
    try {
        measured = copy->updateGeometry() == Korv::eOk &&
                   copy->getComponentBodies(holed, true, true, true, true) == Korv::eOk && holed.length() == f.count();
    } catch (...) {
        measured = false; // a copy whose body query throws gives no bodies
    }
    if (!measured) return record.release(); // all zero
    // The hole's prism through the whole slab (world), to clean the difference with.
    Volumod::Body holePrism;
    if (const QelGeRing* hole = slab->outline().ringAt(ring);
        hole == nullptr || qelprofile::extrudeRing(*hole, KvGeVector3d(0, 0, f.overall + 2.0), 0.0,
                                                   qelprofile::kStandardMaxSegments, false, holePrism) != Korv::eOk)
        holePrism.init(true);
    holePrism.transform(Volumod::Transf3d::translation(Volumod::Vector3d(0, 0, -1.0)));
    holePrism.transform(f.placement);
    HoleArcs on;
    on.ecs = slab->getEcs();
    if (const QelGeRing* hole = slab->outline().ringAt(ring); hole != nullptr) {
        QelGeProfile only;
        if (only.appendRing(*hole) == Korv::eOk) on.arcs = qzslab::profileArcs(only, KvGeMatrix3d::kIdentity);
    }
    for (int k = 0; k < f.count(); ++k) {
        QzQntRoofSlabPlyData w = freshPly(f, k);
        std::unique_ptr<Volumod::Body> cut(takeAt(holed, k));
        const Volumod::Body* solid = k < whole.GetSize() ? whole[k] : nullptr;
        if (qzadapters::present(solid) && cut != nullptr) {
            // What the hole takes from the component: the component less the copy's body.
            // The modeler keeps the two bodies' coincident top and bottom faces as a sheet of
            // no thickness in that difference, so the hole's material is taken as the part
            // of the component inside the hole ring's prism, which is the same solid.
            try {
                Volumod::Body d(*solid);
                if (!holePrism.isNull()) {
                    d = d.boolOper(holePrism, Volumod::kBoolOperIntersect, true, nullptr,
                                   Volumod::keepInputBodiesWhenBooleanOperationsFail());
                } else {
                    cut->transform(f.placement);
                    d = d.boolOper(*cut, Volumod::kBoolOperSubtract, true, nullptr,
                                   Volumod::keepInputBodiesWhenBooleanOperationsFail());
                }
                if (!d.isNull()) {
                    if (on.arcs.empty()) measurePly(d, f, k, KvGeContext::gTol, nullptr, false, w);
                    else measureOnArcs(d, f, k, on, w);
                }
            } catch (...) {
                w = freshPly(f, k);
            }
        }
        record->plies.Add(w);
    }
    fillFromPlies(*record, f.overall);
    return record.release();
}

// What one opening body takes from each component.
// The frame moved by `by` (a move near the origin), for bodies measured there.
SlabFrame movedFrame(const SlabFrame& f, const Volumod::Vector3d& by) {
    SlabFrame g = f;
    if (by.x == 0.0 && by.y == 0.0 && by.z == 0.0) return g;
    g.location = f.location + by;
    g.plane = KvGePlane(KvGePoint3d(g.location), KvGeVector3d(g.normal));
    g.placement = Volumod::Transf3d::translation(by) * f.placement;
    return g;
}

// False when the modeler refused both tries on some component: that ply stays at 0 and the
// slab keeps what the opening would have taken.
bool openingPlies(const Volumod::Body& opening, const KvArray<Volumod::Body*>& components, const SlabFrame& f,
                  bool massElement, QzQntRoofSlabData& record) {
    const KvGeTol tol(KvGeContext::gTol.equalPoint(), 1e-4);
    bool allMeasured = true;
    for (int k = 0; k < f.count(); ++k) {
        QzQntRoofSlabPlyData w = freshPly(f, k);
        const Volumod::Body* component = k < components.length() ? components[k] : nullptr;
        if (qzadapters::present(component)) {
            Volumod::Body d;
            bool done = false;
            // Intersected beside the origin: in site coordinates the modeler found nothing
            // in common and the opening took nothing off the slab.
            const Volumod::Vector3d home = QzDbBodyUtils::homeShift(*component);
            try {
                Volumod::Body a(*component), b(opening);
                a.translate(home);
                b.translate(home);
                d = a.boolOper(b, Volumod::kBoolOperIntersect, true, nullptr,
                               Volumod::keepInputBodiesWhenBooleanOperationsFail());
                done = true;
            } catch (...) {
                // Tried once more below, a hair lower.
            }
            if (!done) try {
                    // An opening that only touches the surface: once more a hair lower.
                    Volumod::Body a(*component), b(opening);
                    a.translate(home);
                    b.translate(home);
                    b.transform(Volumod::Transf3d::translation(Volumod::Vector3d(0, 0, -1e-6)));
                    d = a.boolOper(b, Volumod::kBoolOperIntersect, true, nullptr,
                                   Volumod::keepInputBodiesWhenBooleanOperationsFail());
                    done = true;
                } catch (...) {
                    allMeasured = false; // the opening is not measured into this ply
                }
            if (done && !d.isNull()) {
                // Measured where it was made, against the slab's frame moved along.
                const SlabFrame at = movedFrame(f, home);
                const ComponentPlanes planes = planesOf(at, k);
                measurePly(d, at, k, tol, massElement ? &planes : nullptr, true, w);
            }
        }
        record.plies.Add(w);
    }
    fillFromPlies(record, f.overall);
    return allMeasured;
}

// Style name and detailed material text of the object that cut the opening.
void styleTexts(const QzDbObjectId& id, ZevaIfDormex* service, QzQntRoofSlabData& record) {
    KvDbObjectPointer<QelDbGeo> object(id.getId(), KvDb::kForRead);
    if (object.openStatus() != Korv::eOk) return;
    KvDbObjectId styleId;
    if (QelDbMassElem::cast(object.object()) != nullptr) styleId = object->styleId();
    else if (service != nullptr && !isLayoutGrid(object.object()))
        styleId = service->getRoofWindowStyleId(object.object());
    KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return;
    QelRmCString name;
    if (qzadapters::entryName(styleId, name) == Korv::eOk) record.styleName = name;
    CString material;
    if (QzDbMaterialManager::instance().getMaterialText(object.object(), style.object(), material, true) == Korv::eOk)
        record.material = material;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getHoleQuantities(QzArray<QzQuantitiesData*>& records, QzArray<QzDbObjectId>& ids,
                                                const QzDbObjectId& ownerId) {
    QelDbRoofSlab* slab = mObject != nullptr ? QelDbRoofSlab::cast(mObject) : nullptr;
    if (slab == nullptr) return Korv::eDataMissing;
    const QzTolerance tolerance(zq::drawingOf(slab), 1e-5, 1e-6, 1e-5);
    const SlabFrame frame = slabFrame(slab);
    // A hole the copy could not measure keeps a record of zeros; the status says so.
    Korv::ErrorStatus holesStatus = Korv::eOk;

    // A. The holes of the outline, in ring order.
    {
        OwnedArray wholeBodies;
        QzArray<Volumod::Body*>& whole = wholeBodies.list;
        KvArray<int> numbers;
        (void)componentsWithoutHoles(whole, numbers, true, true);
        const int rings = slab->outline().numRings();
        if (rings >= 2) {
            const qzadapters::DrawingSwitchOn suspended(zq::drawingOf(slab));
            for (int i = 1; i < rings; ++i) {
                if (slab->outline().ringAt(i) == nullptr) {
                    records.Add(nullptr);
                    continue;
                }
                bool measured = false;
                records.Add(holeRecord(slab, i, frame, whole, measured));
                if (!measured) zeva::keepFirstFailure(holesStatus, Korv::eModelerFailed);
            }
        }
    }

    // B. The openings of other objects, in the roof slab's drawing coordinates.
    OwnedList openingBodies;
    KvArray<Volumod::Body*>& openings = openingBodies.list;
    QzArray<QzDbObjectId> openingIds;
    const KvGeMatrix3d ownerInverse = ZevaDbApp::getMatFor(ownerId).inverse();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        KvDbObjectPointer<QelDbMassElem> element(ids[i].getId(), KvDb::kForRead);
        if (element.openStatus() != Korv::eOk) continue;
        auto body = std::make_unique<Volumod::Body>();
        if (element->bodyLocal(*body) != Korv::eOk) body->init(true);
        if (!body->isNull()) {
            body->transform(Volumod::Transf3d(element->getEcs()));
            body->transform(Volumod::Transf3d(ZevaDbApp::getMatFor(ids[i])));
            body->transform(Volumod::Transf3d(ownerInverse));
        }
        openings.append(body.release());
        openingIds.Add(ids[i]);
    }
    const INT_PTR massCount = openingIds.GetSize();
    ZevaIfDormex* service = queryIfDormex();
    if (service != nullptr) {
        KvDbObjectIdArray dormers, windows;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            KvDbObjectPointer<KvDbObject> object(ids[i].getId(), KvDb::kForRead);
            if (object.openStatus() != Korv::eOk || QelDbMassElem::cast(object.object()) != nullptr) continue;
            if (isLayoutGrid(object.object())) dormers.append(ids[i].getId());
            else windows.append(ids[i].getId());
        }
        // Bodies and ids stay parallel: a body without its object, or an object without its
        // body, is left out.
        const auto takeBodies = [&](KvArray<Volumod::Body*>& bodies, const KvDbObjectIdArray& objects) {
            for (int j = 0; j < bodies.length(); ++j) {
                if (j >= objects.length()) {
                    delete bodies[j];
                    continue;
                }
                QzDbObjectId id(ownerId);
                id.setId(objects[j]);
                openings.append(bodies[j]);
                openingIds.Add(id);
            }
            bodies.removeAll();
        };
        if (dormers.length() > 0) {
            OwnedList bodies;
            QzArray<Volumod::Body> found;
            QzArray<bool> flags;
            (void)service->getDormerBodiesForObject(slab, dormers, found, flags, true, true,
                                                    false); // none: nothing to cut
            qzadapters::appendCopies(found, bodies.list);
            takeBodies(bodies.list, dormers);
        }
        if (windows.length() > 0) {
            OwnedList bodies;
            QzArray<Volumod::Body> found;
            (void)service->getRoofWindowCutBodies(windows, frame.overall, found); // none: nothing to cut
            qzadapters::appendCopies(found, bodies.list);
            takeBodies(bodies.list, windows);
        }
    }

    ids.RemoveAll();
    OwnedList componentBodies;
    KvArray<Volumod::Body*>& components = componentBodies.list;
    Korv::ErrorStatus status = getIfComponentBodies(slab, false, true, true, true, components);
    for (int k = 0; k < components.length(); ++k)
        if (qzadapters::present(components[k])) components[k]->transform(frame.placement);
    for (int m = 0; m < openings.length(); ++m) {
        if (!qzadapters::present(openings[m])) continue; // an empty opening body gets neither record nor id
        std::unique_ptr<QzQntRoofSlabData> record(new (std::nothrow) QzQntRoofSlabData);
        if (!record) continue;
        if (!openingPlies(*openings[m], components, frame, m < massCount, *record) && status == Korv::eOk)
            status = Korv::eModelerFailed;
        styleTexts(openingIds[m], service, *record);
        ids.Add(openingIds[m]);
        records.Add(record.release());
    }
    zeva::keepFirstFailure(holesStatus, status);
    return holesStatus;
}
