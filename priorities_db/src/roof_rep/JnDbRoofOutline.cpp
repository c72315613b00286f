/// \file The plan region of a roof-like mass element below the cut plane, with the regions of its
/// dormers and the openings of its roof windows taken out; and the dormer and roof-window steps
/// that the host roofs' face rings share with it.
#include <cmath>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDbGeo.h"

using namespace jnroof;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEmptyVolume = 1e-6;

bool isEmptyVolume(double v) { return std::fabs(v - kEmptyVolume) <= kEmptyVolume; }

const Volumod::Vector3d kUp(0, 0, 1);

bool isDownward(const Volumod::Face* f) { return f->plane().normal().angle(kUp) > kHalfPi + kFaceAngleTol; }
bool isUpward(const Volumod::Face* f) { return f->plane().normal().angle(kUp) < kHalfPi - kFaceAngleTol; }

// The plan point where segment PQ meets the horizontal plane at z (false when it does not, or
// runs in the plane).
bool crossesAt(const Volumod::Point3d& p, const Volumod::Point3d& q, double z, KvGePoint2d& x) {
    const double tol = KvGeContext::gTol.equalPoint();
    const double lo = std::min(p.z, q.z), hi = std::max(p.z, q.z);
    if (hi - lo <= tol || lo > z + tol || hi < z - tol) return false;
    const double t = (z - p.z) / (q.z - p.z);
    x = KvGePoint2d(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
    return true;
}

// The plan rings of the exterior faces' loops, with the orientation the loops give.
void outlineRings(const KvArray<void*>& exterior, QelGeProfile& out) {
    for (int i = 0; i < exterior.length(); ++i) {
        const auto* face = static_cast<const Volumod::Face*>(exterior[i]);
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* e = face->edgeLoop();
        for (int k = 0; k < face->edgeCount(); ++k, e = e->next()) {
            points.append(KvGePoint2d(e->point().x, e->point().y));
            if (e->isBridge() || k + 1 == face->edgeCount()) {
                if (QelGeRing* r = points.length() >= 3 ? ringThrough(points) : nullptr) out.takeRing(r);
                points.setLogicalLength(0);
            }
        }
    }
}


} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeRoofOutline(const QelDbMassElem* massElement, QelGeProfile& outline,
                                                             bool keepObjectCoordinates, bool rawRings) {
    if (massElement == nullptr) return Korv::eBadInput;
    outline.removeAllRings();
    Volumod::Body body;
    if (massElement->bodyLocal(body) != Korv::eOk || body.isNull()) return Korv::eModelerFailed;
    // Looked up at every call: the services come and go with their modules (and test doubles).
    ZevaIfDormex* roofService = queryIfDormex();
    const bool dormerRoof = roofService != nullptr && roofService->isDormerRoof(massElement);

    bool found = false;
    double elev = 0.0;
    if (!dormerRoof && mElevationFromSlab) {
        found = getClosestSlabTopElevation(massElement, elev);
    } else if (dormerRoof && mElevationFromSlab) {
        KvDbObjectId masterId;
        KvDbObject* master = nullptr;
        if (roofService->getMasterRoofOfElement(massElement, masterId) && openAs(masterId, master)) {
            double h = 0.0;
            bool fromSlab = false;
            ZevaDbDispPropsGermanRoofPlan scratch;
            const Korv::ErrorStatus read = readRoofRepData(master, h, fromSlab, &scratch);
            master->close();
            if (read == Korv::eOk && fromSlab) {
                found = getClosestSlabTopElevation(masterId, elev);
                if (found) elev = elev + h - mCutHeight;
            }
        }
    }
    if (isEmptyVolume(body.volume())) return Korv::eOk;

    const KvGeMatrix3d ecs = massElement->getEcs();
    const KvGeMatrix3d placement = massElement->placementMatrix();
    KvGePoint3d base = massElement->location();
    if (found) base.z = elev;
    base.z += mCutHeight;
    base.transformBy(placement);
    double z = base.z;

    KvArray<void*> exterior, interior, sides;
    if (QzDbBodyUtils::getExteriorFaces(body, exterior, false) == Korv::eOk && !exterior.isEmpty()) {
        if (QzDbBodyUtils::getInteriorFaces(body, exterior, interior) == Korv::eOk && !interior.isEmpty()) {
            for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
                if (!exterior.contains(f) && !interior.contains(f)) sides.append(f);
        }
    }

    // Regions of the faces that lie above the cut: downward faces (upward ones for a dormer roof,
    // each cut at the roof's thickness under it).
    QelGeProfile above;
    KvArray<void*> opposites = interior;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (dormerRoof ? !isUpward(f) : !isDownward(f)) continue;
        if (dormerRoof) {
            z = base.z;
            const Volumod::Vector3d n = f->plane().normal();
            for (int i = 0; i < opposites.length(); ++i) {
                const auto* o = static_cast<const Volumod::Face*>(opposites[i]);
                if (std::fabs(o->plane().normal().angle(n) - kPi) >= 1e-10) continue;
                const Volumod::Point3d v = f->edgeLoop()->point();
                const Volumod::Vector3d on = o->plane().normal();
                if (std::fabs(on.z) > 0.0) {
                    const Volumod::Plane plane(o->edgeLoop()->point(), on);
                    const double t = -plane.dist(v) / on.z;
                    z = base.z + std::fabs(t);
                }
                opposites.removeAt(i);
                break;
            }
        }
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* e = f->edgeLoop();
        const int count = f->edgeCount();
        for (int k = 0; k <= count; ++k) {
            if (k < count) {
                const Volumod::Point3d p = e->prev()->point(), q = e->point();
                if (p.z >= z) points.append(KvGePoint2d(p.x, p.y));
                KvGePoint2d x;
                if (crossesAt(p, q, z, x)) points.append(x);
            }
            if (k == count || e->isBridge()) {
                if (points.length() > 2) {
                    if (QelGeRing* r = ringThrough(points)) {
                        r->setOrientation(true);
                        QelGeProfile t;
                        t.takeRing(r);
                        if (above.isEmpty()) above = t;
                        else (void)takeResult(above, above.unite(t));
                    }
                }
                points.setLogicalLength(0);
                if (k < count) {
                    e = e->next();
                    ++k;
                }
            }
            e = e->next();
        }
    }

    // The above-cut rings that really touch the cut become the (clockwise) voids of the result.
    const double delta = [] {
        double d = 0.005;
        QzDbUtils::transfFromMetersInDWGUnit(d);
        return d;
    }();
    auto touchesCut = [&](const QelGeRing& ring) {
        for (int s = 0; s < ring.numSegments(); ++s) {
            const QelGeSegment2d* seg = ring.segmentAt(s);
            const KvGePoint2d mid((seg->startPoint().x + seg->endPoint().x) / 2,
                                  (seg->startPoint().y + seg->endPoint().y) / 2);
            const Volumod::Point3d m(mid.x, mid.y, z);
            bool onSide = false;
            // The face test presumes a point in the face's plane.
            for (int i = 0; i < sides.length() && !onSide; ++i) {
                const auto* side = static_cast<const Volumod::Face*>(sides[i]);
                onSide = side->plane().absDist(m) <= Volumod::gEpsAbs && side->isPointInside(m);
            }
            if (onSide) continue;
            const Volumod::PointInBodyLocation code = body.contains(m);
            const Volumod::Point3d below(m.x, m.y, z - delta), over(m.x, m.y, z + delta);
            // On an edge the point below decides first, then the one above; elsewhere the one above.
            const bool passes = (code == Volumod::kPointOnEdge && body.contains(below) != Volumod::kPointOutside) ||
                                body.contains(over) != Volumod::kPointOutside;
            if (passes) return true;
        }
        return false;
    };
    QelGeProfile result;
    for (int i = 0; i < above.numRings(); ++i) {
        const QelGeRing& ring = *above.ringAt(i);
        if (!dormerRoof && !touchesCut(ring)) continue;
        QelGeRing* copy = ring.clone();
        copy->setOrientation(false);
        result.takeRing(copy);
    }

    QelGeProfile outlineRingsOf;
    const bool haveResult = !result.isEmpty();
    if (haveResult) {
        outlineRings(exterior, outlineRingsOf);
        if (!keepObjectCoordinates) {
            result.transformBy(ecs);
            outlineRingsOf.transformBy(ecs);
        }
        result.appendRings(outlineRingsOf);
        if (!rawRings) {
            result.cleanUp();
            QelGeProfile voids, areas;
            for (int i = 0; i < result.numRings(); ++i) {
                QelGeRing* r = result.ringAt(i)->clone();
                if (r->isClockwise()) {
                    r->setOrientation(true);
                    voids.takeRing(r);
                } else {
                    areas.takeRing(r);
                }
            }
            if (!voids.isEmpty()) {
                result.removeAllRings();
                for (int i = 0; i < areas.numRings(); ++i) {
                    const QelGeProfile t = single(*areas.ringAt(i));
                    ProfilePtr m(t.intersect(voids));
                    if (!m) {
                        result.appendRings(t);
                    } else if (ProfilePtr rest{t.subtract(*m)}) {
                        result.appendRings(*rest);
                    }
                }
            }
        }
    } else {
        if (z < 0.0) return Korv::eOk;
        outlineRings(exterior, result);
        if (!keepObjectCoordinates) result.transformBy(ecs);
    }

    if (!mIgnoreDormers && !dormerRoof && roofService != nullptr) {
        // The snapping edges: the segments of the result's voids (its cut lines).
        QzArray<KvGeLineSeg2d> cutEdges;
        for (int i = 0; i < result.numRings(); ++i) {
            const QelGeRing* r = result.ringAt(i);
            if (!r->isClockwise()) continue;
            for (int s = 0; s < r->numSegments(); ++s) cutEdges.Add(chordOf(*r->segmentAt(s)));
        }
        const double reference = mElevationFromSlab ? elev : massElement->location().z;
        QzArray<QelGeProfile> regions, roofs;
        if (dormerRegions(roofService, massElement, result, reference, true, cutEdges, regions, roofs)) {
            // Piece by piece: a ring is taken with its holes, so that they stay holes.
            QelGeProfile rebuilt;
            for (QelGeProfile& m : islands(result)) {
                for (INT_PTR d = 0; d < regions.GetSize(); ++d) {
                    (void)takeResult(m, m.subtract(regions[d]));
                    (void)takeResult(m, m.subtract(roofs[d]));
                }
                rebuilt.appendRings(m);
            }
            if (!rebuilt.isEmpty()) result = rebuilt;
        }
    }
    if (!mIgnoreRoofWindows && roofService != nullptr) {
        const KvGeMatrix3d* openingTransform = keepObjectCoordinates ? &placement : nullptr;
        cutOutRoofWindows(roofService, massElement, result, openingTransform, nullptr);
    }
    outline = result;
    return Korv::eOk;
}

bool JnDbRoofReprDataMgrImp::dormerRegions(ZevaIfDormex* roofService, const QelDbGeo* object,
                                           const QelGeProfile& result, double reference, bool setRoofWindowSwitch,
                                           const QzArray<KvGeLineSeg2d>& cutEdges, QzArray<QelGeProfile>& regions,
                                           QzArray<QelGeProfile>& roofs) {
    KvDbObjectIdArray dormers;
    if (!roofService->getDormersOfRoof(object, dormers, false, false, false, false, QzArray<unsigned short>()) ||
        dormers.isEmpty())
        return false;
    const int count = dormers.length();
    regions.RemoveAll();
    roofs.RemoveAll();
    regions.SetSize(count);
    roofs.SetSize(count);
    QzArray<QelGeProfile> eaves;
    roofService->getDormerEaveInterruption(dormers, eaves);
    eaves.SetSize(count);

    // Each dormer roof cut at the same drawing height as the object.
    for (int i = 0; i < count; ++i) {
        QelDbMassElem* roof = nullptr;
        if (!openAs(roofService->getDormerRoofId(dormers[i]), roof)) continue;
        const double savedCut = mCutHeight;
        const bool savedFromSlab = mElevationFromSlab, savedWindows = mIgnoreRoofWindows;
        mCutHeight -= roof->location().z - reference;
        mElevationFromSlab = false;
        if (setRoofWindowSwitch) mIgnoreRoofWindows = true;
        QelGeProfile x;
        (void)computeRoofOutline(roof, x, false, false);
        roof->close();
        mCutHeight = savedCut;
        mElevationFromSlab = savedFromSlab;
        mIgnoreRoofWindows = savedWindows;
        if (x.numRings() > 0) roofs[i] = x;
    }

    for (int i = 0; i < count; ++i) {
        QelGeProfile walls, rect;
        // A dormer without walls gives an empty outline; the rectangle below still serves.
        (void)roofService->getDormerWallsOutline(dormers[i], walls, true);
        KvGePoint2d b[4];
        bool haveRect = false;
        QelDbLayoutGrid2d* dormer = nullptr;
        if (openAs(dormers[i], dormer)) {
            const double l = dormer->extent(QelDbLayoutGrid2d::kXAxis), w = dormer->extent(QelDbLayoutGrid2d::kYAxis);
            const KvGePoint3d p0 = dormer->location();
            KvGeVector3d a = KvGeVector3d::kXAxis;
            a.transformBy(dormer->getEcs());
            a.z = 0.0;
            KvGeVector3d p = a.perpVector();
            p.z = 0.0;
            if (a.length() > 0.0) a.normalize();
            if (p.length() > 0.0) p.normalize();
            dormer->close();
            b[0] = KvGePoint2d(p0.x, p0.y);
            b[1] = b[0] + KvGeVector2d(p.x, p.y) * w;
            b[2] = b[1] + KvGeVector2d(a.x, a.y) * l;
            b[3] = b[0] + KvGeVector2d(a.x, a.y) * l;
            KvArray<KvGePoint2d> corners;
            for (const KvGePoint2d& c : b) corners.append(c);
            if (QelGeRing* r = ringThrough(corners)) {
                r->setOrientation(true);
                rect.takeRing(r);
                haveRect = true;
            }
        }
        ProfilePtr n(walls.unite(rect));
        if (!n) continue;
        (void)takeResult(*n, n->intersect(eaves[i]));

        const int shape = roofService->getDormerShape(dormers[i]);
        QelGeProfile& roofOutline = roofs[i];
        if ((shape == 6 || shape == 7) && roofOutline.numRings() > 2) {
            (void)takeResult(roofOutline, QelGeProfile().unite(roofOutline));
            if (roofOutline.numRings() > 2) {
                for (int k = 0; k < roofOutline.numRings(); ++k)
                    for (int j = 0; j < roofOutline.numRings(); ++j) {
                        if (j == k) continue;
                        if (roofOutline.ringAt(j)->relationTo(*roofOutline.ringAt(k)) != QelGeRing::kRelIntersecting)
                            continue;
                        (void)roofOutline.removeRingAt(j);
                        if (k > j) --k;
                        --j;
                    }
            }
        }

        ProfilePtr v;
        bool eaveInterrupting = false;
        if (ProfilePtr diff{n->subtract(roofOutline)}) {
            v.reset(diff->intersect(result));
        } else if ((shape == 1 || shape == 4 || shape == 5) && roofOutline.numRings() > 0) {
            if (ProfilePtr eave{eaves[i].subtract(roofOutline)}) {
                v.reset(eave->intersect(result));
                eaveInterrupting = true;
            }
        }
        if (v) snapToCutEdge(*v, cutEdges, roofOutline, eaveInterrupting, regions[i]);

        const double distance = roofService->getDormerRoofEdgeDistance(dormers[i]);
        if (distance > kSnap && haveRect) {
            KvGeVector2d t = b[0] - b[1];
            if (t.length() > 0.0) t = t * (distance / t.length());
            const KvGePoint2d s0 = b[0] + t, s1 = b[0], s2 = b[3], s3 = b[3] + t;
            KvArray<KvGePoint2d> strip;
            strip.append(s0);
            strip.append(s1);
            strip.append(s2);
            strip.append(s3);
            QelGeProfile s;
            if (QelGeRing* r = ringThrough(strip)) {
                r->setOrientation(true);
                s.takeRing(r);
            }
            if (walls.numRings() == 2) {
                walls.translateBy(t);
                QelGeProfile* right = nullptr;
                QelGeProfile* left = nullptr;
                if (walls.splitByLine(s0, s3, right, left)) {
                    // The part on the strip's side of the line (right of s0 -> s3 when the
                    // strip lies to the right).
                    const KvGeVector2d dir = s3 - s0, toStrip = s1 - s0;
                    QelGeProfile* side = dir.x * toStrip.y - dir.y * toStrip.x < 0.0 ? right : left;
                    if (side != nullptr) (void)takeResult(s, side->unite(s));
                }
                delete right;
                delete left;
            }
            if (regions[i].isEmpty()) regions[i] = s;
            else (void)takeResult(regions[i], regions[i].unite(s));
        }
    }
    return true;
}

void JnDbRoofReprDataMgrImp::snapToCutEdge(QelGeProfile& v, const QzArray<KvGeLineSeg2d>& cutEdges,
                                           const QelGeProfile& roofOutline, bool eaveInterrupting,
                                           QelGeProfile& region) {
    keepLargestRing(v);
    KvGePoint2d c;
    if (!QzDbProfileUtils::centerPoint(v, c)) return;
    const KvGeLineSeg2d* s = nullptr;
    double best = kStartDistance;
    for (INT_PTR i = 0; i < cutEdges.GetSize(); ++i) {
        const double d = distanceToSegment(cutEdges[i], c);
        if (s == nullptr ? d < kStartDistance : d < best) {
            s = &cutEdges[i];
            best = d;
        }
    }
    if (s == nullptr || v.numRings() != 1 || v.ringAt(0)->numSegments() <= 2) return;
    v.mergeCollinear();
    v.cleanUp();
    if (v.numRings() != 1) return;
    QelGeRing& r = *v.ringAt(0);
    int u = -1;
    double uDist = 0.0;
    for (int k = 0; k < r.numSegments(); ++k) {
        const KvGeLineSeg2d chord = chordOf(*r.segmentAt(k));
        if (!chord.isParallelTo(*s)) continue;
        const double d = distanceToSegment(*s, chord.startPoint());
        if (u < 0 || d < uDist) {
            u = k;
            uDist = d;
        }
    }
    if (u < 0) return;
    if (uDist > kSnap || eaveInterrupting) {
        startRingAt(r, u);
        auto mid = [&](int k) { return r.segmentAt(k)->midPoint(); };
        if (roofOutline.numRings() > 0) {
            while (r.numSegments() > 4) {
                bool removed = false;
                if (roofOutline.pointLocation(mid(1)) != QelGeProfile::kOnBoundary) {
                    (void)r.removeSegmentAt(1);
                    removed = true;
                }
                if (r.numSegments() <= 4) break;
                const int last = r.numSegments() - 1;
                if (roofOutline.pointLocation(mid(last)) != QelGeProfile::kOnBoundary) {
                    (void)r.removeSegmentAt(last);
                    removed = true;
                }
                if (!removed) break;
            }
        }
        const int n = r.numSegments();
        if (n > 1) {
            QelGeSegment2d* first = r.segmentAt(0);
            QelGeSegment2d* second = r.segmentAt(1);
            QelGeSegment2d* last = r.segmentAt(n - 1);
            KvGePoint2d p;
            // Parallel neighbours keep their ends.
            if (lineMeet(*s, chordOf(*last), p)) {
                first->setStartPoint(p);
                last->setEndPoint(p);
            }
            if (lineMeet(*s, chordOf(*second), p)) {
                first->setEndPoint(p);
                second->setStartPoint(p);
            }
        }
    }
    region = v;
}

void JnDbRoofReprDataMgrImp::cutOutRoofWindows(ZevaIfDormex* roofService, const KvDbObject* object,
                                               QelGeProfile& result, const KvGeMatrix3d* openingTransform,
                                               const JnRingPieces& afterRing) {
    KvDbObjectIdArray windows;
    if (roofService->getRoofWindowsOfRoof(object, windows, false, false, false, false, QzArray<unsigned short>()) !=
            Korv::eOk ||
        windows.isEmpty())
        return;
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    // Per ring of the result, the ring of the result as passed in that it came from: a window
    // that splits a ring shifts the later rings, so each window's pieces are told by origin.
    std::vector<int> origins(static_cast<size_t>(result.numRings()));
    for (size_t i = 0; i < origins.size(); ++i) origins[i] = static_cast<int>(i);
    for (int w = 0; w < windows.length(); ++w) {
        KvDbObject* window = nullptr;
        if (!openAs(windows[w], window)) continue;
        if (refurbish != nullptr && refurbish->getClassification(window, 0) == 0) {
            window->close(); // demolished: its opening is no longer there
            continue;
        }
        QelGeProfile opening;
        const Korv::ErrorStatus es = roofService->getRoofWindowPlanOutline(window, opening);
        window->close();
        if (es != Korv::eOk) continue;
        if (openingTransform != nullptr) opening.transformBy(*openingTransform);
        QelGeProfile rebuilt;
        std::vector<int> heads, rebuiltOrigins;
        std::vector<QelGeProfile> pieces = islands(result, &heads);
        for (size_t i = 0; i < pieces.size(); ++i) {
            QelGeProfile& m = pieces[i];
            if (ProfilePtr cut{m.intersect(opening)}) (void)takeResult(m, m.subtract(*cut));
            const int from = origins[static_cast<size_t>(heads[i])];
            if (afterRing) afterRing(from, m);
            rebuilt.appendRings(m);
            rebuiltOrigins.insert(rebuiltOrigins.end(), static_cast<size_t>(m.numRings()), from);
        }
        if (!rebuilt.isEmpty()) {
            result = rebuilt;
            origins = rebuiltOrigins;
        }
    }
}
