/// \file Clip boundaries of the roofs: conversions between profiles and clip boundaries, the
/// roofs of the drawing, the boundaries of one roof object and of all roofs, the part of an
/// entity outside the roofs; and the two roof collections (hatch profiles and outlines with
/// their cut elevations) that the wall boundaries use.
#include <cmath>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

using namespace jnroof;

namespace {

constexpr double kWidening = 0.15;
constexpr double kShortestSegment = 1e-4;
constexpr int kArcSteps = 40;


} // namespace

void JnDbRoofReprDataMgrImp::initClipBoundary(KvGiClipBoundary& boundary) {
    boundary.xToClipSpace.setToIdentity();
    boundary.inverseBlockRefXForm.setToIdentity();
    boundary.clippingFront = boundary.clippingBack = boundary.drawBoundary = false;
    boundary.normal = KvGeVector3d(0, 0, 1);
    boundary.point = KvGePoint3d();
}

JnClipBoundaries JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(const QelGeProfile* profile) {
    JnClipBoundaries out;
    if (profile == nullptr) return out;
    for (int i = 0; i < profile->numRings(); ++i) {
        const QelGeRing& ring = *profile->ringAt(i);
        KvGiClipBoundary boundary;
        initClipBoundary(boundary);
        std::vector<KvGePoint2d> points;
        for (int s = 0; s < ring.numSegments(); ++s) {
            const QelGeSegment2d& seg = *ring.segmentAt(s);
            if (seg.length() < kShortestSegment) continue;
            const KvGeCircArc2d* arc = seg.arc();
            if (arc == nullptr) {
                points.push_back(seg.endPoint());
                continue;
            }
            // Point k at start + k * step: summing the step drifts past the end for about half
            // of all parameter ranges, so the last point is the segment's end itself.
            const double t0 = arc->paramOf(seg.startPoint()), t1 = arc->paramOf(seg.endPoint());
            const double step = (t1 - t0) / kArcSteps;
            for (int k = 1; k < kArcSteps; ++k) points.push_back(arc->evalPoint(t0 + k * step));
            points.push_back(seg.endPoint());
        }
        if (points.size() <= 2) continue;
        boundary.points = points;
        out.Add(boundary);
    }
    return out;
}

QelGeProfile* JnDbRoofReprDataMgrImp::profileFromClipBoundaries(const JnClipBoundaries& boundaries) {
    auto* profile = new QelGeProfile;
    for (INT_PTR i = 0; i < boundaries.GetSize(); ++i) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : boundaries[i].points) points.append(p);
        if (QelGeRing* ring = ringThrough(points)) {
            ring->setOrientation(true);
            profile->takeRing(ring);
        }
    }
    return profile;
}

void JnDbRoofReprDataMgrImp::offsetFreeEdges(QelGeProfile& profile, const std::vector<const QelGeProfile*>& others) {
    QelGeProfile collected;
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing& ring = *profile.ringAt(i);
        KvArray<double> distances;
        double shortest = kStartDistance;
        for (int s = 0; s < ring.numSegments(); ++s) {
            const QelGeSegment2d& seg = *ring.segmentAt(s);
            shortest = std::min(shortest, seg.length());
            bool bound = false;
            for (const QelGeProfile* other : others)
                for (int r = 0; other != nullptr && r < other->numRings() && !bound; ++r)
                    for (int k = 0; k < other->ringAt(r)->numSegments() && !bound; ++k)
                        bound =
                            other->ringAt(r)->segmentAt(k)->contains(seg.startPoint(), seg.endPoint(), kCoincidence);
            // Far out an edge on another taken for free was widened into the neighbouring region.
            // The host offset moves a counter-clockwise ring inwards for positive distances:
            // the free edges widen outwards.
            distances.append(bound ? 0.0 : -kWidening);
        }
        KvArray<QelGeRing*> rings;
        if (!ring.offset(distances, rings)) {
            const double limit = std::min(kWidening, shortest / 2);
            for (int s = 0; s < distances.length(); ++s)
                if (std::fabs(distances[s]) > 0.1) distances[s] = -limit;
            (void)ring.offset(distances, rings);
        }
        for (int r = 0; r < rings.length(); ++r) collected.takeRing(rings[r]);
    }
    profile = collected;
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::collectRoofIds(KvDbObjectIdArray& roofs, KvDbObjectIdArray& complexRoofs,
                                                         KvDbObjectIdArray& roofSlabs) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    KvDbObjectIdArray entities;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId recordId;
            KvDbBlockTableRecord* record = nullptr;
            if (it->getRecordId(recordId) != Korv::eOk || !openAs(recordId, record)) continue;
            if (!record->isAnonymous() || record->isLayout()) entities.append(record->entityIds());
            record->close();
        }
        delete it;
    }
    table->close();
    for (int i = 0; i < entities.length(); ++i) {
        KvDbObject* object = nullptr;
        if (!openAs(entities[i], object)) continue;
        if (QelDbRoof::cast(object) != nullptr) {
            roofs.append(entities[i]);
        } else if (const QelDbMassElem* mass = QelDbMassElem::cast(object)) {
            if (QzDbDefinesManager::isComplexRoof(mass, true, true, true)) complexRoofs.append(entities[i]);
        } else if (QelDbRoofSlab::cast(object) != nullptr) {
            roofSlabs.append(entities[i]);
        }
        object->close();
    }
    return Korv::eOk;
}

bool JnDbRoofReprDataMgrImp::planOutline(const KvDbEntity* object, QelGeProfile& outline) {
    outline.removeAllRings();
    if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
        QelRoofOutline edges;
        if (roof->getOutline(edges) != Korv::eOk) return false;
        outline = edges.profile();
        outline.transformBy(roof->getEcs());
        return !outline.isEmpty();
    }
    const auto* geo = QelDbGeo::cast(object);
    if (geo == nullptr) return false;
    Volumod::Body body;
    if (geo->bodyWorld(body) != Korv::eOk || body.isNull()) return false;
    if (!QzDbBodyUtils::getBodyProjection(body, outline, KvGePlane::kXYPlane)) return false;
    for (int i = 0; i < outline.numRings(); ++i) outline.ringAt(i)->setOrientation(true);
    if (outline.numRings() > 1) {
        QelGeProfile united = single(*outline.ringAt(0));
        for (int i = 1; i < outline.numRings(); ++i) (void)takeResult(united, united.unite(single(*outline.ringAt(i))));
        outline = united;
    }
    return !outline.isEmpty();
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::collectClipBoundaries(const KvDbObject* object, JnClipBoundaries& below,
                                                                JnClipBoundaries& above, JnRoofPlanPropsList& props) {
    const QelDbRoof* roof = object != nullptr && object->isA() == QelDbRoof::desc() ? QelDbRoof::cast(object) : nullptr;
    const QelDbRoofSlab* slab =
        object != nullptr && object->isA() == QelDbRoofSlab::desc() ? QelDbRoofSlab::cast(object) : nullptr;
    const QelDbMassElem* mass =
        object != nullptr && object->isA() == QelDbMassElem::desc() ? QelDbMassElem::cast(object) : nullptr;
    if (roof == nullptr && slab == nullptr && mass == nullptr) return Korv::eNotInDatabase;

    QelGeProfile outline;
    const bool haveOutline = planOutline(static_cast<const KvDbEntity*>(object), outline);
    ZevaDbDispPropsGermanRoofPlan settings;
    (void)loadRoofRepData(object, &settings);
    QelGeProfile lines;
    if (roof != nullptr) {
        (void)computeRoofPlanLines(roof, lines, false);
    } else if (mass != nullptr) {
        QelGeProfile* holes = nullptr;
        (void)computeMassElementHoleProfile(mass, holes);
        if (holes != nullptr) lines = *holes;
        delete holes;
    } else {
        KvGeLineSeg3d eave{KvGePoint3d(), KvGePoint3d()};
        (void)computeRoofSlabPlanLines(slab, lines, eave, false);
    }
    QelGeProfile rest;
    if (haveOutline) {
        if (roof != nullptr) outline.normalize(false);
        rest = outline;
        if (!lines.isEmpty()) {
            QelGeProfile* diff = outline.subtract(lines);
            if (diff == nullptr) rest.removeAllRings(); // the plan lines cover it
            else (void)takeResult(rest, diff);
        }
    }
    const auto addAll = [&](const QelGeProfile& p, JnClipBoundaries& to) {
        const JnClipBoundaries made = clipBoundariesFromProfile(&p);
        for (INT_PTR i = 0; i < made.GetSize(); ++i) {
            to.Add(made[i]);
            props.Add(new ZevaDbDispPropsGermanRoofPlan(settings));
        }
    };
    for (int i = 0; i < lines.numRings(); ++i) {
        QelGeProfile p = single(*lines.ringAt(i));
        // An edge shared with the neighbouring strip (a hip, a valley) stays where it is: widened
        // there, the two regions would overlap and draw what lies in both twice.
        QelGeProfile neighbours;
        for (int k = 0; k < lines.numRings(); ++k)
            if (k != i) neighbours.takeRing(*lines.ringAt(k));
        offsetFreeEdges(p, {&rest, &neighbours});
        if (!rest.isEmpty()) (void)takeResult(p, p.subtract(rest));
        addAll(p, below);
    }
    if (!rest.isEmpty()) {
        offsetFreeEdges(rest, {&lines});
        addAll(rest, above);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::getAllRoofClipBoundaries(JnClipBoundaries& boundaries,
                                                                   JnRoofPlanPropsList& props) {
    KvDbObjectIdArray ids;
    QzArray<QelGeProfile*> profiles;
    JnRoofPlanPropsList settings;
    (void)collectRoofHatchProfiles(ids, profiles, settings);
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) {
        const JnClipBoundaries made = clipBoundariesFromProfile(profiles[i]);
        for (INT_PTR k = 0; k < made.GetSize(); ++k) {
            boundaries.Add(made[k]);
            props.Add(new ZevaDbDispPropsGermanRoofPlan(*settings[i]));
        }
        delete profiles[i];
    }
    deleteObjectList(settings);
    return Korv::eOk;
}

void JnDbRoofReprDataMgrImp::computeClipBoundariesOutsideRoofs(const KvDbEntity* entity, const JnClipBoundaries& roofs,
                                                               JnClipBoundaries& outside) {
    if (entity == nullptr) return;
    KvGePoint3d lo;
    QelGeProfile box;
    {
        // The extents without the German representation: suspended for the query, not written
        // into the drawing's settings.
        GermanRepSuspension suspended(*this);
        KvDbExtents extents;
        if (kvdbGetGeomExtents(entity, extents) != Korv::eOk) return;
        lo = extents.minPoint();
        box = extentsProfile(entity);
    }
    if (box.isEmpty()) return;
    std::unique_ptr<QelGeProfile> roofRegion(profileFromClipBoundaries(roofs));
    ProfilePtr grown(box.offset(-kWidening));
    if (!grown) return;
    QelGeProfile g;
    for (int i = 0; i < grown->numRings(); ++i) {
        const QelGeProfile one = single(*grown->ringAt(i));
        if (g.isEmpty()) g = one;
        else (void)takeResult(g, g.unite(one));
    }
    for (int i = 0; i < roofRegion->numRings(); ++i) {
        QelGeProfile* diff = g.subtract(single(*roofRegion->ringAt(i)));
        if (diff == nullptr) return; // wholly inside the roofs
        (void)takeResult(g, diff);
    }
    // Cut regions with holes open along lines through the roofs, into pieces a boundary can hold.
    for (int i = 0; i < roofRegion->numRings(); ++i) {
        const KvGePoint2d c = QzDbProfileUtils::centroid(*roofRegion->ringAt(i));
        QelGeProfile* right = nullptr;
        QelGeProfile* left = nullptr;
        if (!g.splitByLine(c, KvGePoint2d(lo.x, lo.y), right, left)) continue;
        ProfilePtr s(right), other(left);
        if (s) {
            if (ProfilePtr rest{g.subtract(*s)}) {
                QelGeProfile next = *rest;
                for (int k = 0; k < s->numRings(); ++k) {
                    bool coinciding = false;
                    for (int j = 0; j < next.numRings() && !coinciding; ++j) {
                        const QelGeRing::Relation rel = s->ringAt(k)->relationTo(*next.ringAt(j));
                        coinciding = rel == QelGeRing::kRelCoincident || rel == QelGeRing::kRelCoincidentReversed;
                    }
                    if (!coinciding) next.takeRing(*s->ringAt(k));
                }
                g = next;
            }
        }
    }
    g.mergeCollinear();
    QelGeProfile united;
    for (int i = 0; i < g.numRings(); ++i) {
        const QelGeProfile one = single(*g.ringAt(i));
        if (united.isEmpty()) united = one;
        else if (QelGeProfile* u = united.unite(one)) (void)takeResult(united, u);
    }
    if (!united.isEmpty()) g = united;
    g.mergeCollinear();
    const JnClipBoundaries made = clipBoundariesFromProfile(&g);
    for (INT_PTR i = 0; i < made.GetSize(); ++i) outside.Add(made[i]);
}

// ---- roof collections ----

Korv::ErrorStatus JnDbRoofReprDataMgrImp::collectRoofHatchProfiles(KvDbObjectIdArray& ids,
                                                                   QzArray<QelGeProfile*>& profiles,
                                                                   JnRoofPlanPropsList& settings) {
    profiles.RemoveAll();
    ids.setLogicalLength(0);
    KvDbObjectIdArray roofs, complexRoofs, slabs;
    (void)collectRoofIds(roofs, complexRoofs, slabs);
    ZevaIfDormex* roofService = queryIfDormex();
    Korv::ErrorStatus status = Korv::eOk;
    for (int kind = 0; kind < 3; ++kind) {
        const KvDbObjectIdArray& of = kind == 0 ? roofs : kind == 1 ? complexRoofs : slabs;
        if (of.isEmpty()) continue;
        KvDbObjectIdArray kindIds;
        QzArray<QelGeProfile*> kindProfiles;
        JnRoofPlanPropsList kindSettings;
        status = Korv::eOk;
        for (int i = 0; i < of.length(); ++i) {
            if (!hasRoofRepData(of[i])) continue;
            KvDbEntity* object = nullptr;
            if (!openAs(of[i], object)) {
                // One object that does not open drops its whole kind.
                for (INT_PTR k = 0; k < kindProfiles.GetSize(); ++k) delete kindProfiles[k];
                kindProfiles.RemoveAll();
                deleteObjectList(kindSettings);
                kindIds.setLogicalLength(0);
                status = Korv::eBadInput;
                break;
            }
            if (kind == 1 && roofService != nullptr && roofService->isDormerRoof(object)) {
                object->close();
                continue;
            }
            auto* copy = new ZevaDbDispPropsGermanRoofPlan;
            (void)loadRoofRepData(object, copy);
            auto* hatch = new QelGeProfile;
            Korv::ErrorStatus es = Korv::eOk;
            if (kind == 0) {
                es = computeRoofPlanLines(QelDbRoof::cast(object), *hatch, false);
            } else if (kind == 1) {
                es = computeRoofOutline(QelDbMassElem::cast(object), *hatch, false, false);
            } else {
                KvGeLineSeg3d eave{KvGePoint3d(), KvGePoint3d()};
                es = computeRoofSlabPlanLines(QelDbRoofSlab::cast(object), *hatch, eave, false);
            }
            object->close();
            if (es != Korv::eOk) {
                delete hatch;
                delete copy;
                continue;
            }
            kindIds.append(of[i]);
            kindProfiles.Add(hatch);
            kindSettings.Add(copy);
        }
        ids.append(kindIds);
        for (INT_PTR k = 0; k < kindProfiles.GetSize(); ++k) {
            profiles.Add(kindProfiles[k]);
            settings.Add(kindSettings[k]);
        }
    }
    return status;
}

void JnDbRoofReprDataMgrImp::collectRoofOutlines(KvDbObjectIdArray& ids, QzArray<QelGeProfile*>& outlines,
                                                 QzArray<double>& cutElevations, JnRoofPlanPropsList& settings) {
    ids.setLogicalLength(0);
    outlines.RemoveAll();
    cutElevations.RemoveAll();
    settings.RemoveAll();
    KvDbObjectIdArray roofs, complexRoofs, slabs;
    (void)collectRoofIds(roofs, complexRoofs, slabs);
    ZevaIfDormex* roofService = queryIfDormex();
    for (int kind = 0; kind < 3; ++kind) {
        const KvDbObjectIdArray& of = kind == 0 ? roofs : kind == 1 ? complexRoofs : slabs;
        for (int i = 0; i < of.length(); ++i) {
            if (!hasRoofRepData(of[i])) continue;
            KvDbEntity* object = nullptr;
            if (!openAs(of[i], object)) continue;
            if (kind == 1 && roofService != nullptr && roofService->isDormerRoof(object)) {
                object->close();
                continue;
            }
            auto* copy = new ZevaDbDispPropsGermanRoofPlan;
            (void)loadRoofRepData(object, copy);
            const auto* geo = QelDbGeo::cast(object);
            double reference = 0.0;
            if (!(mElevationFromSlab && geo != nullptr && getClosestSlabTopElevation(geo, reference))) {
                if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
                    reference = 1e100;
                    QelRoofOutline edges;
                    if (roof->getOutline(edges) == Korv::eOk)
                        for (int e = 0; e < edges.numEdges(); ++e)
                            if (!edges.edge(e)->gable && edges.edge(e)->slope < kHalfPi) {
                                KvGePoint3d start = edges.edge(e)->start;
                                start.transformBy(roof->getEcs());
                                reference = std::min(reference, start.z);
                            }
                } else {
                    reference = geo != nullptr ? geo->location().z : 0.0;
                    if (kind == 2) reference += roofSlabOverhang(object);
                }
            }
            auto* outline = new QelGeProfile;
            (void)planOutline(object, *outline);
            if (kind == 0) outline->normalize(false);
            object->close();
            ids.append(of[i]);
            settings.Add(copy);
            cutElevations.Add(reference + mCutHeight);
            outlines.Add(outline);
        }
    }
}
