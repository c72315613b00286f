/// \file The clip boundaries of a wall under the roofs: the parts drawn normally, below or above
/// the cut of the roof over them, and below the cut but under no roof hatch.
#include <algorithm>
#include <cmath>
#include <memory>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispComp.h"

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

// Two edges with the same ends and the same shape: an arc and the chord between its ends are not
// one edge (a curved face and the facet of the wall's body under it).
bool sameEnds(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    const auto near = [](const KvGePoint2d& p, const KvGePoint2d& q) { return p.distanceTo(q) <= kSameEnd; };
    if (near(a.startPoint(), b.startPoint()) && near(a.endPoint(), b.endPoint()))
        return std::fabs(a.bulge() - b.bulge()) <= kSameEnd;
    if (near(a.startPoint(), b.endPoint()) && near(a.endPoint(), b.startPoint()))
        return std::fabs(a.bulge() + b.bulge()) <= kSameEnd;
    return false;
}

// Two lines on one carrier that overlap over a stretch: a mitre the wall's body ends on and the
// longer mitre of its plan, which only partly lies on it.
bool sameCarrier(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    if (!a.isLine() || !b.isLine()) return false;
    const KvGePoint2d p = a.startPoint(), q = a.endPoint();
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    if (len <= kSameEnd) return false;
    const auto off = [&](const KvGePoint2d& r) { return std::fabs((r.x - p.x) * dy - (r.y - p.y) * dx) / len; };
    if (off(b.startPoint()) > kSameEnd || off(b.endPoint()) > kSameEnd) return false;
    const auto along = [&](const KvGePoint2d& r) { return ((r.x - p.x) * dx + (r.y - p.y) * dy) / len; };
    const double s0 = along(b.startPoint()), s1 = along(b.endPoint());
    return std::min(len, std::max(s0, s1)) - std::max(0.0, std::min(s0, s1)) > kSameEnd;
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
    if (ZevaIfDormex* roofService = queryIfDormex()) {
        KvDbObjectId dormerId;
        if (roofService->getDormerOfWall(wall, dormerId))
            return computeDormerWallClipBoundaries(wall, dormerId, normal, below, above, uncovered, belowProps,
                                                   aboveProps, componentLines, components);
    }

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
        // An empty or invalid body gives the wall no clip boundary.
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
        w = extentsProfile(wall);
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
                        shared = sameEnds(*ring.segmentAt(s), *g.ringAt(k)->segmentAt(t)) ||
                                 sameCarrier(*ring.segmentAt(s), *g.ringAt(k)->segmentAt(t));
                distances.append(shared ? 0.0 : -d); // outwards
            }
            KvArray<QelGeRing*> grown;
            if (!ring.offset(distances, grown)) continue;
            QelGeProfile piece;
            for (int r = 0; r < grown.length(); ++r) piece.takeRing(grown[r]);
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
            if (QzDbProfileUtils::centerPoint(piece, c)) {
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

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeDormerWallClipBoundaries(
    const QelDbWall* wall, const KvDbObjectId& dormerId, JnClipBoundaries& normal, JnClipBoundaries& below,
    JnClipBoundaries& above, JnClipBoundaries&, JnRoofPlanPropsList& belowProps, JnRoofPlanPropsList& aboveProps,
    QzArray<JnClipLines>& componentLines, QzArray<QelDispCompEnt*>& components) {
    if (wall == nullptr) return Korv::eInvalidDrawing;
    KvDbObjectIdArray hatchIds, outlineIds;
    QzArray<QelGeProfile*> hatches, outlines;
    QzArray<double> cuts;
    JnRoofPlanPropsList hatchSettings, settings;
    {
        const bool saved = mIgnoreDormers;
        mIgnoreDormers = true;
        (void)collectRoofHatchProfiles(hatchIds, hatches, hatchSettings);
        deleteObjectList(hatchSettings);
        collectRoofOutlines(outlineIds, outlines, cuts, settings);
        mIgnoreDormers = saved;
    }
    std::vector<std::unique_ptr<QelGeProfile>> ownHatches, ownOutlines;
    for (INT_PTR i = 0; i < hatches.GetSize(); ++i) ownHatches.emplace_back(hatches[i]);
    for (INT_PTR i = 0; i < outlines.GetSize(); ++i) ownOutlines.emplace_back(outlines[i]);
    struct SettingsGuard {
        JnDbRoofReprDataMgrImp& s;
        JnRoofPlanPropsList& list;
        ~SettingsGuard() { s.deleteObjectList(list); }
    } settingsGuard{*this, settings};
    if (settings.GetSize() == 0) return Korv::eDataMissing;

    Volumod::Body body;
    if (wall->bodyLocal(body) == Korv::eOk && !body.isNull()) body.transform(Volumod::Transf3d(wall->getEcs()));
    QelGeProfile w;
    std::vector<QelGeProfile> pieces;
    if (wall->planGeometryPieces(pieces) == Korv::eOk)
        for (const QelGeProfile& p : pieces) w.appendRings(p);
    w.transformBy(wall->getEcs());
    ProfilePtr grown(w.isEmpty() ? nullptr : w.offset(-kEdgeOffset));
    if (!grown) {
        const QelGeProfile box = extentsProfile(wall);
        if (!box.isEmpty()) grown.reset(box.offset(-kEdgeOffset));
    }
    if (!grown) return Korv::eModelerFailed;
    const QelGeProfile& g = *grown;

    ZevaIfDormex* roofService = queryIfDormex();
    KvDbObjectId masterId;
    if (roofService == nullptr || !roofService->getMasterRoofOfElement(wall, masterId)) return Korv::eBadInput;
    QelDbMassElem* dormerRoof = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(dormerRoof, roofService->getDormerRoofId(dormerId), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbEntity* master = nullptr;
    es = kvdbOpenObject(master, masterId, KvDb::kForRead);
    if (es != Korv::eOk) {
        dormerRoof->close();
        return es;
    }

    ProfilePtr m;
    if (const QelDbRoof* roof = QelDbRoof::cast(master)) {
        m.reset(new QelGeProfile);
        (void)computeRoofPlanLines(roof, *m, false);
    } else if (const QelDbMassElem* mass = QelDbMassElem::cast(master)) {
        QelGeProfile outline, dormerPlan;
        (void)computeRoofOutline(mass, outline, false, false);
        (void)planOutline(dormerRoof, dormerPlan);
        m.reset(outline.subtract(dormerPlan)); // null when nothing is left
    } else if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(master)) {
        m.reset(new QelGeProfile);
        KvGeLineSeg3d eave{KvGePoint3d(), KvGePoint3d()};
        (void)computeRoofSlabPlanLines(slab, *m, eave, false);
    }

    const auto addBoundaries = [&](const QelGeProfile* p, JnClipBoundaries& to, JnRoofPlanPropsList* props,
                                   const ZevaDbDispPropsGermanRoofPlan* from) {
        const JnClipBoundaries made = clipBoundariesFromProfile(p);
        for (INT_PTR k = 0; k < made.GetSize(); ++k) {
            to.Add(made[k]);
            if (props != nullptr) props->Add(new ZevaDbDispPropsGermanRoofPlan(*from));
        }
    };
    const auto tooSmall = [](const QelGeProfile* v) {
        return v == nullptr || v->isEmpty() || std::fabs(v->area()) < 1e-6;
    };

    for (int i = 0; i < outlineIds.length(); ++i) {
        const QelGeProfile& outline = *outlines[i];
        ProfilePtr over(outline.intersect(w));
        if (!over || over->isEmpty()) continue;
        const ZevaDbDispPropsGermanRoofPlan* roofSettings = settings[i];
        QelGeProfile d;
        {
            const double savedCut = mCutHeight;
            const bool savedFromSlab = mElevationFromSlab;
            mCutHeight = cuts[i] - dormerRoof->location().z;
            mElevationFromSlab = false;
            (void)computeRoofOutline(dormerRoof, d, false, false);
            mCutHeight = savedCut;
            mElevationFromSlab = savedFromSlab;
        }
        // A dormer wall wholly above the cut shows, where it stands over this roof, in the style
        // the roof's record gives walls above the cut.
        if (!body.isNull() && body.interval().low().z > cuts[i] + kSameEnd) {
            ProfilePtr onRoof(g.intersect(outline));
            addBoundaries(onRoof.get(), above, &aboveProps, roofSettings);
            continue;
        }
        if (!m) continue;
        // A dormer roof wholly above the cut leaves the master roof's part below it.
        ProfilePtr u(d.isEmpty() ? new QelGeProfile(*m) : m->unite(d));
        if (!u) continue;
        QelGeProfile section;
        (void)QelSectionTool::section(body, cuts[i], section);
        QelGeProfile x = section;
        for (const auto& h : ownHatches) {
            if (x.isEmpty()) break;
            QelGeProfile* rest = x.subtract(*h);
            if (rest == nullptr) {
                x.removeAllRings();
                break;
            }
            (void)takeResult(x, rest);
        }
        if (!x.isEmpty()) {
            ProfilePtr e(g.subtract(*u)), in(g.intersect(*u));
            if (e) {
                ProfilePtr v(w.subtract(*e));
                if (tooSmall(v.get())) {
                    addBoundaries(&g, normal, nullptr, nullptr);
                    continue;
                }
            }
            addBoundaries(in.get(), below, &belowProps, roofSettings);
            addBoundaries(e.get(), normal, nullptr, nullptr);
            continue;
        }
        ProfilePtr p1(new QelGeProfile(g));
        QelGeProfile p2;
        for (const auto& h : ownHatches) {
            if (p1) p1.reset(p1->subtract(*h));
            if (ProfilePtr on{g.intersect(*h)}) p2.appendRings(*on);
        }
        ProfilePtr p3(p2.subtract(*u));
        if (p3) {
            ProfilePtr v(w.subtract(*p3));
            if (tooSmall(v.get())) {
                addBoundaries(&g, normal, nullptr, nullptr);
                continue;
            }
        }
        ProfilePtr p2u(p2.intersect(*u));
        bool anyBelow = false;
        if (p2u) {
            ProfilePtr onWall(p2u->intersect(w));
            if (onWall && !onWall->isEmpty() && std::fabs(onWall->area()) > 1e-6) {
                const INT_PTR before = below.GetSize();
                addBoundaries(p2u.get(), below, &belowProps, roofSettings);
                anyBelow = below.GetSize() > before;
            }
        }
        addBoundaries(p1.get(), above, &aboveProps, roofSettings);
        if (!anyBelow && p3 && p1) offsetFreeEdges(*p3, {p1.get()});
        addBoundaries(p3.get(), normal, nullptr, nullptr);
        const QelGeProfile* ownHatch = nullptr;
        for (int k = 0; k < hatchIds.length(); ++k)
            if (hatchIds[k] == outlineIds[i]) ownHatch = hatches[k];
        if (ownHatch != nullptr) {
            if (p1) p1.reset(p1->intersect(w));
            if (p1) {
                JnClipLines lines;
                for (int a = 0; a < ownHatch->numRings(); ++a)
                    for (int sa = 0; sa < ownHatch->ringAt(a)->numSegments(); ++sa) {
                        const QelGeSegment2d& s = *ownHatch->ringAt(a)->segmentAt(sa);
                        for (int b = 0; b < p1->numRings(); ++b)
                            for (int tb = 0; tb < p1->ringAt(b)->numSegments(); ++tb) {
                                const QelGeSegment2d& t = *p1->ringAt(b)->segmentAt(tb);
                                if (s.isLine() && t.isLine() && chordOf(s).isColinearTo(chordOf(t)))
                                    lines.Add(chordOf(t));
                            }
                    }
                componentLines.Add(lines);
            }
        }
    }
    components.Add(makeRoofContourComponent(master));
    master->close();
    dormerRoof->close();
    return Korv::eOk;
}

QelDispCompEnt* JnDbRoofReprDataMgrImp::makeRoofContourComponent(const KvDbEntity* object) {
    if (object == nullptr) return nullptr;
    ZevaDbDispPropsGermanRoofPlan props;
    (void)loadRoofRepData(object, &props);
    auto* c = new QelDispCompEnt(*props.roofHatchContourProps());
    KvDbDatabase* db = object->database();
    const KvDbObjectId byLayer = db != nullptr ? db->byLayerLinetype() : KvDbObjectId();
    const KvDbObjectId byBlock = db != nullptr ? db->byBlockLinetype() : KvDbObjectId();
    // A null linetype is by layer too.
    const auto isByLayerType = [&](const KvDbObjectId& id) { return id.isNull() || id == byLayer; };
    const bool colorOpen = c->color().isByBlock() || c->color().isByLayer();
    const bool weightOpen = c->lineWeight() == -2 || c->lineWeight() == -1;
    const bool typeOpen = isByLayerType(c->linetypeId()) || c->linetypeId() == byBlock;
    if (!colorOpen && !weightOpen && !typeOpen) return c;
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, object->layerId(), KvDb::kForRead) != Korv::eOk) return c;
    const KvCmColor objectColor = object->color().isByLayer() ? layer->color() : object->color();
    const int objectWeight = object->lineWeight() == -1 ? layer->lineWeight() : object->lineWeight();
    const KvDbObjectId objectType =
        isByLayerType(object->linetypeId()) ? layer->linetypeObjectId() : object->linetypeId();
    if (c->color().isByBlock()) (void)c->setColor(objectColor);
    else if (c->color().isByLayer()) (void)c->setColor(layer->color());
    if (c->lineWeight() == -2) (void)c->setLineWeight(objectWeight);
    else if (c->lineWeight() == -1) (void)c->setLineWeight(layer->lineWeight());
    if (c->linetypeId() == byBlock && !byBlock.isNull()) (void)c->setLinetypeId(objectType);
    else if (isByLayerType(c->linetypeId())) (void)c->setLinetypeId(layer->linetypeObjectId());
    layer->close();
    return c;
}
