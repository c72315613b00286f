/// \file The German roof plan drawing of roof slabs, complex roofs and roofs: the roof hatch
/// contour (the lines that bound the roof surface below the cut) and the roof hatch, each drawn
/// between the begin and end of its display component.
#include <cmath>

#include "JnRoofPlanGeometry.h"
#include "disp_reps/ZpStreamSupport.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"

using namespace jnroof;

namespace {

// A ring as one closed outline.
void drawRing(QelStreamKorv* stream, const QelGeRing& ring) { stream->streamProfile(single(ring)); }

void hatch(QelStreamKorv* stream, const QelDispCompHatch* comp, const QelGeProfile& profile, double angle) {
    if (profile.isEmpty()) return;
    stream->setHatchOrientedToObject(comp->isOrientedToObject());
    stream->streamHatch(profile, comp->patternName().c_str(), comp->patternScale(), angle);
    stream->setHatchOrientedToObject(false);
}

double directionAngle(const KvGePoint2d& a, const KvGePoint2d& b) { return std::atan2(b.y - a.y, b.x - a.x); }

// The plan rings of the downward faces of a body, one per loop piece (bridges split them).
QelGeProfile undersideRings(const Volumod::Body& body) {
    QelGeProfile u;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal().angle(Volumod::Vector3d(0, 0, 1)) <= kHalfPi + kFaceAngleTol) continue;
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* e = f->edgeLoop();
        for (int k = 0; k < f->edgeCount(); ++k, e = e->next()) {
            points.append(KvGePoint2d(e->point().x, e->point().y));
            if (e->isBridge() || k + 1 == f->edgeCount()) {
                if (points.length() >= 3)
                    if (QelGeRing* r = ringThrough(points)) u.takeRing(r);
                points.setLogicalLength(0);
            }
        }
    }
    return u;
}
} // namespace

// Clears the switches for the call and sets them again on every way out.
struct JnDbRoofReprDataMgrImp::DrawingSwitches {
    JnDbRoofReprDataMgrImp& service;
    bool roofWindows;
    DrawingSwitches(JnDbRoofReprDataMgrImp& s, bool alsoRoofWindows) : service(s), roofWindows(alsoRoofWindows) {
        service.mIgnoreDormers = false;
        if (roofWindows) service.mIgnoreRoofWindows = false;
    }
    ~DrawingSwitches() {
        service.mIgnoreDormers = true;
        if (roofWindows) service.mIgnoreRoofWindows = true;
    }
};

bool JnDbRoofReprDataMgrImp::loadDrawingProps(const KvDbObject* object, ZevaDbDispPropsGermanRoofPlan& props) {
    (void)props.setToStandard(kvdbHostApplicationServices()->workingDatabase());
    return loadRoofRepData(object, &props) == Korv::eOk;
}

void JnDbRoofReprDataMgrImp::drawRoofSlabPlan(const QelDbRoofSlab* roofSlab, const QelDbDispRep* rep,
                                              QelStreamKorv* stream) {
    if (roofSlab == nullptr || rep == nullptr || stream == nullptr) return;
    DrawingSwitches switches(*this, false);
    ZevaDbDispPropsGermanRoofPlan props;
    if (!loadDrawingProps(roofSlab, props)) return;
    QelGeProfile region;
    KvGeLineSeg3d eave{KvGePoint3d(), KvGePoint3d()};
    if (computeRoofSlabPlanLines(roofSlab, region, eave, false) != Korv::eOk) return;

    const QelDispCompEnt* contour = props.roofHatchContourProps();
    if (contour != nullptr && contour->isVisible()) {
        Volumod::Body body;
        QelGeProfile under;
        // The region is in drawing coordinates: the underside is taken from the body there too.
        if (qelarch::bodyWithoutOpenings(*roofSlab, body, true) == Korv::eOk) under = undersideRings(body);
        (void)rep->beginComponent(stream, contour, KvDbObjectId(), 0);
        for (int i = 0; i < region.numRings(); ++i) {
            const QelGeRing& ring = *region.ringAt(i);
            if (ring.isClockwise()) {
                drawRing(stream, ring);
                continue;
            }
            for (int s = 0; s < ring.numSegments(); ++s) {
                const QelGeSegment2d& seg = *ring.segmentAt(s);
                const KvGePoint2d mid = chordOf(seg).midPoint();
                // Without an underside every segment is drawn (an empty profile answers outside).
                if (!under.isEmpty() && under.pointLocation(mid) == QelGeProfile::kOutside) continue;
                drawSegment(stream, seg);
            }
        }
        rep->endComponent(stream, contour, KvDbObjectId(), 0);
    }
    const QelDispCompHatch* hatchProps = props.roofHatchProps();
    if (hatchProps != nullptr && hatchProps->isVisible()) {
        const double angle = directionAngle(KvGePoint2d(eave.startPoint().x, eave.startPoint().y),
                                            KvGePoint2d(eave.endPoint().x, eave.endPoint().y)) +
                             hatchProps->patternAngle();
        (void)rep->beginComponent(stream, hatchProps, KvDbObjectId(), 0);
        hatch(stream, hatchProps, region, angle);
        rep->endComponent(stream, hatchProps, KvDbObjectId(), 0);
    }
}

void JnDbRoofReprDataMgrImp::drawComplexRoofPlan(const QelDbMassElem* massElement, const QelDbDispRep* rep,
                                                 QelStreamKorv* stream) {
    if (massElement == nullptr || rep == nullptr || stream == nullptr) return;
    if (!QzDbDefinesManager::isComplexRoof(massElement, true, true, true)) return;
    DrawingSwitches switches(*this, true);
    ZevaDbDispPropsGermanRoofPlan props;
    if (!loadDrawingProps(massElement, props)) return;
    QelGeProfile outline;
    if (computeRoofOutline(massElement, outline, false, true) != Korv::eOk || outline.isEmpty()) return;
    outline.cleanUp();

    QelGeProfile above, below;
    for (int i = 0; i < outline.numRings(); ++i) {
        const QelGeRing& ring = *outline.ringAt(i);
        if (!ring.isClockwise()) {
            below.takeRing(ring);
            continue;
        }
        QelGeRing* turned = ring.clone();
        turned->setOrientation(true);
        QelGeProfile one;
        one.takeRing(turned);
        if (above.isEmpty()) above = one;
        else (void)takeResult(above, above.unite(one));
    }

    const QelDispCompEnt* contour = props.roofHatchContourProps();
    if (contour != nullptr && contour->isVisible()) {
        (void)rep->beginComponent(stream, contour, KvDbObjectId(), 0);
        for (int i = 0; i < above.numRings(); ++i) {
            const QelGeRing& ring = *above.ringAt(i);
            for (int s = 0; s < ring.numSegments(); ++s) {
                KvGePoint2d a = ring.segmentAt(s)->startPoint();
                const KvGePoint2d b = ring.segmentAt(s)->endPoint();
                const QelGeSegment2d chord(a, b);
                KvArray<KvGePoint2d> points;
                for (int h = 0; h < below.numRings(); ++h) {
                    KvArray<KvGePoint2d> hits;
                    if (below.ringAt(h)->crossings(chord, hits) > 0) points.append(hits);
                }
                points.append(b);
                // Pieces from a to each crossing in turn, drawn where they run inside the outline.
                while (!points.isEmpty()) {
                    int nearest = 0;
                    for (int k = 1; k < points.length(); ++k)
                        if (a.distanceTo(points[k]) < a.distanceTo(points[nearest])) nearest = k;
                    const KvGePoint2d p = points[nearest];
                    const KvGePoint2d mid((a.x + p.x) / 2, (a.y + p.y) / 2);
                    if (!p.isEqualTo(a) && below.pointLocation(mid) == QelGeProfile::kInside)
                        stream->stream(KvGePoint3d(a.x, a.y, 0), KvGePoint3d(p.x, p.y, 0));
                    a = p;
                    points.removeAt(nearest);
                }
            }
        }
        rep->endComponent(stream, contour, KvDbObjectId(), 0);
    }

    const QelDispCompHatch* hatchProps = props.roofHatchProps();
    if (hatchProps == nullptr || !hatchProps->isVisible()) return;
    (void)rep->beginComponent(stream, hatchProps, KvDbObjectId(), 0);
    if (hatchProps->isOrientedToObject()) {
        // Each face ring hatched along the horizontal line of the exterior face over it.
        Volumod::Body body;
        KvArray<void*> exterior;
        if (massElement->bodyLocal(body) == Korv::eOk && !body.isNull()) {
            body.transform(Volumod::Transf3d(massElement->getEcs()));
            // A body that is not valid gives no faces: no face ring is hatched.
            (void)QzDbBodyUtils::getExteriorFaces(body, exterior, false);
        }
        std::vector<QelGeRing> facePlans;
        for (int i = 0; i < exterior.length(); ++i) {
            const auto* f = static_cast<const Volumod::Face*>(exterior[i]);
            KvArray<KvGePoint2d> points;
            const Volumod::Edge* e = f->edgeLoop();
            for (int k = 0; k < f->edgeCount(); ++k, e = e->next())
                points.append(KvGePoint2d(e->point().x, e->point().y));
            QelGeRing* r = ringThrough(points);
            facePlans.push_back(r != nullptr ? *r : QelGeRing());
            delete r;
        }
        for (int i = 0; i < below.numRings(); ++i) {
            const QelGeRing& h = *below.ringAt(i);
            const QelGeProfile piece = single(h);
            KvGePoint2d g = QzDbProfileUtils::centroid(h);
            if (h.pointLocation(g) != QelGeRing::kInside && h.numSegments() > 0) {
                // An L-shaped ring: a point just beside the middle of its first edge.
                const QelGeSegment2d& first = *h.segmentAt(0);
                const KvGePoint2d m = chordOf(first).midPoint();
                KvGeVector2d d = first.endPoint() - first.startPoint();
                if (d.length() > 0.0) d = d * (1.0 / d.length());
                const KvGeVector2d left(-d.y, d.x);
                g = m + left * 1e-6;
                if (h.pointLocation(g) != QelGeRing::kInside) g = g - left * 2e-6;
            }
            double lineAngle = 0.0;
            for (size_t f = 0; f < facePlans.size(); ++f) {
                if (facePlans[f].isEmpty() || facePlans[f].pointLocation(g) != QelGeRing::kInside) continue;
                const auto* face = static_cast<const Volumod::Face*>(exterior[static_cast<int>(f)]);
                double mean = 0.0;
                const Volumod::Edge* e = face->edgeLoop();
                for (int k = 0; k < face->edgeCount(); ++k, e = e->next()) mean += e->point().z;
                mean /= face->edgeCount();
                std::vector<KvGePoint2d> hits;
                e = face->edgeLoop();
                for (int k = 0; k < face->edgeCount(); ++k, e = e->next()) {
                    const Volumod::Point3d p = e->prev()->point(), q = e->point();
                    if ((p.z - mean) * (q.z - mean) > 0.0 || p.z == q.z) continue;
                    const double t = (mean - p.z) / (q.z - p.z);
                    hits.emplace_back(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
                }
                if (hits.size() >= 2) lineAngle = directionAngle(hits[0], hits[1]);
                break;
            }
            const double angle = lineAngle + hatchProps->patternAngle();
            if (above.isEmpty()) {
                hatch(stream, hatchProps, piece, angle);
                continue;
            }
            ProfilePtr inter(piece.intersect(above));
            if (!inter) {
                hatch(stream, hatchProps, piece, angle);
                continue;
            }
            ProfilePtr rest(piece.subtract(*inter));
            if (!rest) continue; // wholly above the cut
            const double restArea = std::fabs(rest->area());
            const double pieceArea = std::fabs(piece.area()), interArea = std::fabs(inter->area());
            // A ring the above-cut region barely touches keeps its hatch (the remainder is
            // practically the whole ring); one that region halves is left without.
            if (std::fabs(restArea - pieceArea) <= 1e-6 || std::fabs(restArea - interArea) > 1e-6)
                hatch(stream, hatchProps, *rest, angle);
        }
    } else {
        for (int i = outline.numRings() - 1; i >= 0; --i)
            if (outline.ringAt(i)->isClockwise()) (void)outline.removeRingAt(i);
        outline.appendRings(above);
        hatch(stream, hatchProps, outline, hatchProps->patternAngle());
    }
    rep->endComponent(stream, hatchProps, KvDbObjectId(), 0);
}

void JnDbRoofReprDataMgrImp::drawRoofPlan(const QelDbRoof* roof, const QelDbDispRep* rep, QelStreamKorv* stream) {
    if (roof == nullptr || rep == nullptr || stream == nullptr) return;
    DrawingSwitches switches(*this, false);
    const bool hidden = zp::drawingHidesPlanHatching();
    ZevaDbDispPropsGermanRoofPlan props;
    if (!loadDrawingProps(roof, props)) return;
    if (hidden) {
        if (QelDispCompEnt* c = props.roofHatchContourProps()) (void)c->setIsVisible(false);
        if (QelDispCompHatch* h = props.roofHatchProps()) (void)h->setIsVisible(false);
        if (QelDispCompHatch* w = props.wallHatchProps()) (void)w->setIsVisible(false);
    }
    QelGeProfile lines;
    if (computeRoofPlanLines(roof, lines, false) != Korv::eOk || lines.isEmpty()) return;
    const KvGeMatrix3d m = roof->placementMatrix();

    const QelDispCompEnt* contour = props.roofHatchContourProps();
    if (contour != nullptr && contour->isVisible()) {
        QelRoofOutline edges;
        QelGeProfile edgeProfile;
        if (roof->getOutline(edges) == Korv::eOk) edgeProfile = edges.profile();
        QelGeProfile a = lines;
        a.transformBy(m);
        a.cleanUp();
        (void)rep->beginComponent(stream, contour, KvDbObjectId(), 0);
        for (int i = 0; i < a.numRings(); ++i) {
            const QelGeRing& ring = *a.ringAt(i);
            if (ring.isClockwise()) {
                drawRing(stream, ring);
                continue;
            }
            for (int s = 0; s < ring.numSegments(); ++s) {
                const QelGeSegment2d& seg = *ring.segmentAt(s);
                const KvGePoint2d mid = chordOf(seg).midPoint();
                // A hip or valley lies on the neighbouring ring, far out too: drawn by neither.
                if (edgeProfile.pointLocation(mid, kCoincidence) != QelGeProfile::kInside) continue;
                bool outsideOthers = true;
                for (int k = 0; k < a.numRings() && outsideOthers; ++k)
                    if (k != i && !a.ringAt(k)->isClockwise())
                        outsideOthers = a.ringAt(k)->pointLocation(mid, kCoincidence) == QelGeRing::kOutside;
                if (outsideOthers) drawSegment(stream, seg);
            }
        }
        rep->endComponent(stream, contour, KvDbObjectId(), 0);
    }

    const QelDispCompHatch* hatchProps = props.roofHatchProps();
    if (hatchProps == nullptr || !hatchProps->isVisible()) return;
    (void)rep->beginComponent(stream, hatchProps, KvDbObjectId(), 0);
    if (hatchProps->isOrientedToObject()) {
        QelGeProfile cutOut;
        for (int i = lines.numRings() - 1; i >= 0; --i) {
            if (!lines.ringAt(i)->isClockwise()) continue;
            QelGeRing* turned = lines.detachRingAt(i);
            turned->setOrientation(true);
            (void)cutOut.insertRingAt(0, turned);
        }
        if (!cutOut.isEmpty()) cutOut.transformBy(m);
        for (int i = 0; i < lines.numRings(); ++i) {
            QelGeProfile piece = single(*lines.ringAt(i));
            piece.transformBy(m);
            const QelGeSegment2d& first = *piece.ringAt(0)->segmentAt(0);
            const double angle = directionAngle(first.startPoint(), first.endPoint()) + hatchProps->patternAngle();
            if (cutOut.isEmpty()) {
                hatch(stream, hatchProps, piece, angle);
                continue;
            }
            ProfilePtr inter(piece.intersect(cutOut));
            if (!inter) {
                hatch(stream, hatchProps, piece, angle);
            } else if (ProfilePtr rest{piece.subtract(*inter)}) {
                hatch(stream, hatchProps, *rest, angle);
            }
        }
    } else {
        lines.transformBy(m);
        hatch(stream, hatchProps, lines, hatchProps->patternAngle());
    }
    rep->endComponent(stream, hatchProps, KvDbObjectId(), 0);
}
