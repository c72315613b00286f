/// \file The clip boundaries of a wall under the roofs: the parts drawn normally, below or above
/// the cut of the roof over them, and below the cut but under no roof hatch.
#include <algorithm>
#include <cmath>
#include <memory>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbWall.h"

using namespace jnroof;

namespace {

constexpr double kEdgeOffset = 0.15;
constexpr double kSameEnd = 1e-6;

// One roof as the walls see it: everything gathered for it, found by its identifier.
struct RoofEntry {
    KvDbObjectId id;
    const QelGeProfile* outline = nullptr;
    const QelGeProfile* hatch = nullptr; // null when the roof has none
    double cutElevation = 0.0;
    const ZevaDbDispPropsGermanRoofPlan* settings = nullptr;
};

bool sameEnds(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    const auto near = [](const KvGePoint2d& p, const KvGePoint2d& q) { return p.distanceTo(q) <= kSameEnd; };
    return (near(a.startPoint(), b.startPoint()) && near(a.endPoint(), b.endPoint())) ||
           (near(a.startPoint(), b.endPoint()) && near(a.endPoint(), b.startPoint()));
}

} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeWallClipBoundaries(
    const QelDbWall* wall, JnClipBoundaries& normal, JnClipBoundaries& below, JnClipBoundaries& above,
    JnClipBoundaries& uncovered, JnRoofPlanPropsList& belowProps, JnRoofPlanPropsList& aboveProps,
    QzArray<JnClipLines>& componentLines, QzArray<QelDispCompEnt*>& components) {
    if (wall == nullptr) return Korv::eInvalidDrawing;
    normal.RemoveAll();
    below.RemoveAll();
    above.RemoveAll();
    uncovered.RemoveAll();
    belowProps.RemoveAll();
    aboveProps.RemoveAll();
    componentLines.RemoveAll();
    components.RemoveAll();

    KvDbObjectIdArray hatchIds, outlineIds;
    QzArray<QelGeProfile*> hatches, outlines;
    QzArray<double> cuts;
    JnRoofPlanPropsList hatchSettings, settings;
    (void)collectRoofHatchProfiles(hatchIds, hatches, hatchSettings);
    deleteObjectList(hatchSettings);
    collectRoofOutlines(outlineIds, outlines, cuts, settings);
    const auto freeAll = [&] {
        for (INT_PTR i = 0; i < hatches.GetSize(); ++i) delete hatches[i];
        for (INT_PTR i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
        deleteObjectList(settings);
    };
    if (settings.GetSize() == 0) {
        freeAll();
        return Korv::eDataMissing;
    }
    // The hatch list drops roofs without a hatch: each roof finds its own by identifier.
    std::vector<RoofEntry> roofs;
    for (int i = 0; i < outlineIds.length(); ++i) {
        RoofEntry e;
        e.id = outlineIds[i];
        e.outline = outlines[i];
        e.cutElevation = cuts[i];
        e.settings = settings[i];
        for (int k = 0; k < hatchIds.length(); ++k)
            if (hatchIds[k] == e.id) e.hatch = hatches[k];
        roofs.push_back(e);
    }
    // The wall geometry without the German representation (suspended, nothing written).
    GermanRepSuspension suspended(*this);

    Volumod::Body body;
    {
        KvDbObjectIdArray associated;
        wall->associatedObjects(associated, true);
        ZevaDbApp::pushSuppressNotification(true);
        std::vector<KvDbObject*> held;
        for (int i = 0; i < associated.length(); ++i) {
            KvDbObject* o = nullptr;
            if (kvdbOpenObject(o, associated[i], KvDb::kForWrite) == Korv::eOk) held.push_back(o);
        }
        (void)QzDbBodyUtils::getBody(const_cast<QelDbWall*>(wall), body, true);
        for (KvDbObject* o : held) (void)o->cancel();
        ZevaDbApp::popSuppressNotification();
    }

    QelGeProfile w;
    std::vector<QelGeProfile> pieces;
    if (wall->planGeometryPieces(pieces) == Korv::eOk)
        for (const QelGeProfile& p : pieces) {
            if (w.isEmpty()) w = p;
            else (void)takeResult(w, w.unite(p));
        }
    if (!w.isEmpty()) {
        w.transformBy(wall->getEcs());
    } else {
        KvDbExtents extents;
        if (kvdbGetGeomExtents(wall, extents) == Korv::eOk) {
            KvArray<KvGePoint2d> corners;
            corners.append(KvGePoint2d(extents.minPoint().x, extents.minPoint().y));
            corners.append(KvGePoint2d(extents.maxPoint().x, extents.minPoint().y));
            corners.append(KvGePoint2d(extents.maxPoint().x, extents.maxPoint().y));
            corners.append(KvGePoint2d(extents.minPoint().x, extents.maxPoint().y));
            if (QelGeRing* r = ringThrough(corners)) {
                r->setOrientation(true);
                (void)w.appendRing(r);
            }
        }
    }
    double d = kEdgeOffset;
    for (int i = 0; i < w.numRings(); ++i)
        for (int s = 0; s < w.ringAt(i)->numSegments(); ++s) d = std::min(d, w.ringAt(i)->segmentAt(s)->length() / 2);

    std::stable_sort(roofs.begin(), roofs.end(),
                     [](const RoofEntry& a, const RoofEntry& b) { return a.cutElevation > b.cutElevation; });

    const KvGeVector3d along = wall->direction();
    QelGeProfile covered;
    const auto addBoundaries = [&](const QelGeProfile& p, JnClipBoundaries& to, JnRoofPlanPropsList* props,
                                   const ZevaDbDispPropsGermanRoofPlan* from) {
        const JnClipBoundaries made = clipBoundariesFromProfile(&p);
        for (INT_PTR i = 0; i < made.GetSize(); ++i) {
            to.Add(made[i]);
            if (props != nullptr) props->Add(new ZevaDbDispPropsGermanRoofPlan(*from));
        }
    };
    for (const RoofEntry& roof : roofs) {
        ProfilePtr overlap(roof.outline->intersect(w));
        if (!overlap || overlap->isEmpty()) continue;
        const double h = roof.cutElevation;
        QelGeProfile section;
        (void)QelSectionTool::section(body, h, section);
        QelGeProfile g;
        if (!section.isEmpty()) {
            if (ProfilePtr rest{w.subtract(section)}) g.appendRings(*rest);
            g.appendRings(section);
        } else {
            g = w;
        }
        QzArray<QelGeProfile> underRoof;
        for (int i = 0; i < g.numRings(); ++i) {
            const QelGeRing& ring = *g.ringAt(i);
            KvArray<double> distances;
            for (int s = 0; s < ring.numSegments(); ++s) {
                bool shared = false;
                for (int k = 0; k < g.numRings() && !shared; ++k)
                    for (int t = 0; k != i && t < g.ringAt(k)->numSegments() && !shared; ++t)
                        shared = sameEnds(*ring.segmentAt(s), *g.ringAt(k)->segmentAt(t));
                distances.append(shared ? 0.0 : -d); // outwards
            }
            KvArray<QelGeRing*> grown;
            if (!ring.offset(distances, grown)) continue;
            QelGeProfile piece;
            for (int r = 0; r < grown.length(); ++r) (void)piece.appendRing(grown[r]);
            ProfilePtr inside(piece.intersect(*roof.outline));
            if (!inside) continue;
            if (!covered.isEmpty()) {
                ProfilePtr rest(inside->subtract(covered));
                if (!rest) continue;
                inside = std::move(rest);
            }
            if (!inside->isEmpty()) underRoof.Add(*inside);
        }
        for (INT_PTR p = 0; p < underRoof.GetSize(); ++p) {
            QelGeProfile& piece = underRoof[p];
            KvGePoint2d c;
            int kind = 0; // 0 unclassified, 1 below, 2 above, 3 mixed
            if (piece.centerPoint(c)) {
                const Volumod::Plane cut(Volumod::Point3d(c.x, c.y, 0), Volumod::Vector3d(along.x, along.y, along.z));
                bool anyBelow = false, anyAbove = false;
                for (const Volumod::Point3d& q : body.slice(cut)) (q.z > h + 1e-6 ? anyAbove : anyBelow) = true;
                kind = anyBelow && anyAbove ? 3 : anyBelow ? 1 : anyAbove ? 2 : 0;
            }
            if (kind == 1) {
                QelGeProfile open = piece;
                bool left = true;
                for (const RoofEntry& other : roofs) {
                    if (other.hatch == nullptr || other.hatch->isEmpty()) continue;
                    QelGeProfile* rest = open.subtract(*other.hatch);
                    if (rest == nullptr) {
                        left = false;
                        break;
                    }
                    (void)takeResult(open, rest);
                }
                if (left && !open.isEmpty()) {
                    addBoundaries(open, uncovered, nullptr, nullptr);
                    QelGeProfile* rest = piece.subtract(open);
                    if (rest == nullptr) continue; // wholly uncovered
                    (void)takeResult(piece, rest);
                }
            }
            if (kind == 1) addBoundaries(piece, below, &belowProps, roof.settings);
            else if (kind == 2) addBoundaries(piece, above, &aboveProps, roof.settings);
            else addBoundaries(piece, normal, nullptr, nullptr);
        }
        if (roof.hatch != nullptr && !roof.hatch->isEmpty()) {
            if (covered.isEmpty()) {
                covered = *roof.hatch;
            } else if (QelGeProfile* u = covered.unite(*roof.hatch)) {
                (void)takeResult(covered, u);
            } else {
                covered.removeAllRings();
            }
        }
    }

    ProfilePtr outside(w.offset(-d));
    if (outside) {
        bool left = true;
        for (const RoofEntry& roof : roofs) {
            QelGeProfile* rest = outside->subtract(*roof.outline);
            if (rest == nullptr) {
                left = false;
                break;
            }
            outside.reset(rest);
        }
        if (left) addBoundaries(*outside, normal, nullptr, nullptr);
    }
    freeAll();
    return Korv::eOk;
}
