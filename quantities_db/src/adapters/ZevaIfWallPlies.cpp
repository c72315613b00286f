// The wall adapter's measures that rest on the components: ply widths and offsets,
// materials, the wall's width, height and volume.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Epsilon.h"

using wallsupport::StyleRead;

namespace {

// The x extent of a profile over the start, middle and end points of its segments.
void profileExtent(const QelGeProfile& profile, double& lower, double& upper) {
    lower = upper = profile.startPoint().x;
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        for (int s = 0; ring != nullptr && s < ring->numSegments(); ++s) {
            const QelGeSegment2d* seg = ring->segmentAt(s);
            if (seg == nullptr) continue;
            for (const KvGePoint2d& p : {seg->startPoint(), seg->midPoint(), seg->endPoint()}) {
                lower = std::min(lower, p.x);
                upper = std::max(upper, p.x);
            }
        }
    }
}

} // namespace

ZevaIfWall::MeasuredObject::MeasuredObject(ZevaIfWall& adapter, const KvDbObject* object)
    : mAdapter(adapter), mOld(adapter.mObject) {
    mAdapter.mObject = const_cast<KvDbObject*>(object);
}

ZevaIfWall::MeasuredObject::~MeasuredObject() { mAdapter.mObject = mOld; }

bool ZevaIfWall::bodiesOf(const KvDbObject* object, BodyVariant variant, bool flagR, bool flagS,
                          QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) {
    MeasuredObject measured(*this, object);
    switch (variant) {
    case BodyVariant::kWithoutOpenings: return componentsWithoutOpenings(bodies, numbers, flagR, true, true);
    case BodyVariant::kWithoutOpenings2: return componentsWithoutOpenings2(bodies, numbers, flagR, flagS, true, true);
    case BodyVariant::kComponents: return components(bodies, numbers, flagR, flagS);
    }
    return false;
}

Korv::ErrorStatus ZevaIfWall::getPlyWidth(QelDbWall* wall, QelDbWallStyle* style, const int& component, double& width,
                                          bool useModifiers) {
    width = 0.0;
    if (wall == nullptr) return Korv::eBadInput;
    (void)style; // the wall carries its style's components
    if (useModifiers) {
        double lower = 1.0, upper = -1.0;
        for (int m = 0; m < wall->numBodyModifiers(); ++m) {
            const QelBodyModifier* mod = wall->bodyModifier(m);
            if (mod == nullptr || wall->componentIndexOfId(mod->componentId) != component) continue;
            if (mod->isSweep()) {
                QelDbProfileDef* def = nullptr;
                if (kvdbOpenObject(def, mod->profileDef, KvDb::kForRead) != Korv::eOk) continue;
                profileExtent(def->profile(), lower, upper);
                (void)def->close();
            } else if (mod->opCode == QelBodyModifier::kReplace) {
                const Volumod::Interval3d box = mod->body.interval(10.0 * Volumod::gEpsAbs);
                lower = box.lower().y;
                upper = box.upper().y;
            }
        }
        if (upper > lower) {
            width = upper - lower;
            return Korv::eOk;
        }
    }
    KvGePoint2d ls, le, rs, re;
    if (Korv::ErrorStatus es = getComponentPoints(wall, component, true, ls, le); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getComponentPoints(wall, component, false, rs, re); es != Korv::eOk) return es;
    width = ls.distanceTo(rs);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getPlyOffsets(QzArray<double>& left, QzArray<double>& right) {
    left.RemoveAll();
    right.RemoveAll();
    if (mObject == nullptr) return Korv::eBadInput;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eNotApplicable;
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    int rightmost = -1, leftmost = -1;
    (void)wall->outermostComponents(0.0, rightmost, leftmost);
    KvGePoint2d outerLeft, outerRight, end;
    if (Korv::ErrorStatus es = getComponentPoints(wall, leftmost, true, outerLeft, end); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getComponentPoints(wall, rightmost, false, outerRight, end); es != Korv::eOk) return es;
    for (int i = 0; i < wallsupport::componentCount(wall); ++i) {
        KvGePoint2d l, r;
        if (Korv::ErrorStatus es = getComponentPoints(wall, i, true, l, end); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = getComponentPoints(wall, i, false, r, end); es != Korv::eOk) return es;
        left.Add(outerLeft.distanceTo(l));
        right.Add(outerRight.distanceTo(r));
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getMaterial(KvDbObject* object, QzArray<QelRmCString>& materials) {
    materials.RemoveAll();
    if (object == nullptr) return Korv::eBadInput;
    auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    QelRmCStringArray names, materialNames;
    int n = 0;
    {
        StyleRead style(wall);
        if (style.style() == nullptr) return Korv::eBadInput;
        n = wallsupport::componentCount(wall);
        const Korv::ErrorStatus es =
            QzDbMaterialManager::instance().getComponentMaterials(wall, style.style(), names, materialNames);
        if (es != Korv::eOk) return es;
    }
    for (INT_PTR i = 0; i < materialNames.GetSize() && i < n; ++i) materials.Add(QelRmCString(materialNames[i]));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getMaterial(KvDbObject* object, QelRmCString& text) {
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbWall::cast(object) == nullptr) return Korv::eWrongClass;
    QzArray<QelRmCString> materials;
    if (Korv::ErrorStatus es = getMaterial(object, materials); es != Korv::eOk) return es;
    for (INT_PTR i = 0; i < materials.GetSize(); ++i) {
        text += materials[i];
        if (i + 1 < materials.GetSize()) text += L"; ";
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getWidth(KvDbObject* object, double& width) {
    width = 0.0;
    auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    int rightmost = -1, leftmost = -1;
    (void)wall->outermostComponents(wall->baseHeight() / 2.0, rightmost, leftmost);
    KvGePoint2d l, r, end;
    if (Korv::ErrorStatus es = getComponentPoints(wall, leftmost, true, l, end); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getComponentPoints(wall, rightmost, false, r, end); es != Korv::eOk) return es;
    width = l.distanceTo(r);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getHeight(const KvDbObject* object, bool option, double& height) {
    height = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eNothingThere;
    wallsupport::OwnedBodies owned;
    QzArray<Volumod::Body*>& bodies = owned.list;
    if (!bodiesOf(object, BodyVariant::kWithoutOpenings2, option, true, bodies, owned.numbers))
        return Korv::eDataMissing;
    try {
        Volumod::Body all;
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
            if (bodies[i]->isNull()) continue;
            if (all.isNull()) all = *bodies[i];
            else (void)QzDbBodyUtils::safeBodyBoolOperation(all, *bodies[i], Volumod::kBoolOperUnite);
        }
        // Cut beside the origin, moved by whole metres: far from it (site coordinates) the cut at
        // a curved wall's start left a side empty and its height came out 0.
        Volumod::Vector3d home;
        if (!all.isNull()) {
            const Volumod::Point3d corner = all.interval().lower();
            const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, corner.z));
            home = Volumod::Vector3d(shift.x, shift.y, shift.z);
            all.translate(home);
        }
        const Volumod::Vector3d y(wall->yAxis());
        // The heights on either side of a vertical cut; false when a side stays empty.
        auto cutAt = [&](const Volumod::Point3d& at, double& lower) {
            Volumod::Body one(all), two(all);
            if (!sectionBody(one, Volumod::Plane(at, y)) || !sectionBody(two, Volumod::Plane(at, -y))) return false;
            if (one.isNull() || two.isNull()) return false;
            lower = std::min(QzDbBodyUtils::height(one), QzDbBodyUtils::height(two));
            return true;
        };
        double h = 0.0;
        bool done = cutAt(Volumod::Point3d(wall->startPoint()) + home, h);
        if (!done) {
            double area = 0.0;
            Volumod::Point3d centroid;
            all.massProperties(area, centroid);
            done = cutAt(centroid, h);
        }
        if (!done) return Korv::eModelerFailed;
        height = h;
        return Korv::eOk;
    } catch (...) {
        return Korv::eModelerFailed;
    }
}

namespace {
// The curve of a wall's baseline in world coordinates: its arc, or the segment between its ends.
std::unique_ptr<KvGeCurve3d> baselineCurve(const QelDbWall* wall) {
    if (wall->baselineKind() == 2) return std::unique_ptr<KvGeCurve3d>(wall->getArc(false));
    return std::make_unique<KvGeLineSeg3d>(wall->startPoint(), wall->endPoint());
}

// The walls of a block: those with a curved baseline, and all, both in the block's order.
struct BlockWalls {
    std::vector<KvDbObjectId> curved, all;
};

// The walls of the wall's block, read from its entities; `wall` itself is taken as it is, not
// opened once more.
BlockWalls scanBlockWalls(const QelDbWall* wall) {
    BlockWalls walls;
    KvDbObjectPointer<KvDbBlockTableRecord> block(wall->ownerId(), KvDb::kForRead);
    if (block.openStatus() != Korv::eOk) return walls;
    const KvDbObjectIdArray ids = block->entityIds();
    block.close();
    for (int i = 0; i < ids.length(); ++i) {
        bool curved = false;
        if (ids[i] == wall->objectId()) curved = wall->baselineKind() == 2;
        else {
            KvDbObjectPointer<QelDbWall> other(ids[i], KvDb::kForRead);
            if (other.openStatus() != Korv::eOk) continue;
            curved = other->baselineKind() == 2;
        }
        walls.all.push_back(ids[i]);
        if (curved) walls.curved.push_back(ids[i]);
    }
    return walls;
}

// The walls of the wall's block, kept per thread while the drawing stands still: a take-off asks
// for them once per wall, and reading the whole block each time made it quadratic in the walls.
// While any object of the drawing is open for write the change count may lag a change, so the
// block is read afresh then and nothing is kept. A copy of the list asked for is handed out.
std::vector<KvDbObjectId> blockWalls(const QelDbWall* wall, bool curvedOnly) {
    struct Kept {
        uint64_t serial = 0, changes = 0;
        std::map<KvDbObjectId, BlockWalls> blocks;
    };
    thread_local Kept kept;
    const KvDbDatabase* db = wall->database();
    if (db == nullptr || kvdbObjectsOpenForWrite(db) != 0) {
        BlockWalls fresh = scanBlockWalls(wall);
        return curvedOnly ? fresh.curved : fresh.all;
    }
    const uint64_t serial = db->serialNumber(), changes = kvdbChangeCount(db);
    if (serial != kept.serial || changes != kept.changes) {
        kept.blocks.clear();
        kept.serial = serial;
        kept.changes = changes;
    }
    const KvDbObjectId blockId = wall->ownerId();
    auto it = kept.blocks.find(blockId);
    if (it == kept.blocks.end()) it = kept.blocks.emplace(blockId, scanBlockWalls(wall)).first;
    return curvedOnly ? it->second.curved : it->second.all;
}

// The walls of the wall's block it runs into where one of the two is curved: an end of this wall
// lying on the other's baseline between its ends, not along it. The connections name such a
// joint only between straight walls.
std::vector<KvDbObjectId> curvedWallsRunInto(const QelDbWall* wall) {
    std::vector<KvDbObjectId> found;
    const KvGeTol tol(1e-6, 1e-6);
    const bool curved = wall->baselineKind() == 2;
    std::unique_ptr<KvGeCurve3d> own = baselineCurve(wall);
    if (own == nullptr) return found;
    // A straight wall runs into curved walls only; a curved one into any.
    for (const KvDbObjectId& id : blockWalls(wall, !curved)) {
        if (id == wall->objectId()) continue;
        KvDbObjectPointer<QelDbWall> other(id, KvDb::kForRead);
        if (other.openStatus() != Korv::eOk) continue;
        if (!qelWallHeightsMeet(wall, other.object())) continue;
        std::unique_ptr<KvGeCurve3d> line = baselineCurve(other.object());
        if (line == nullptr) continue;
        for (const KvGePoint3d& end : {wall->startPoint(), wall->endPoint()}) {
            const KvGePoint3d flat(end.x, end.y, other->startPoint().z);
            if (flat.isEqualTo(other->startPoint(), tol) || flat.isEqualTo(other->endPoint(), tol)) continue;
            const KvGePoint3d on = line->closestPointTo(flat, tol);
            if (on.distanceTo(flat) > tol.equalPoint()) continue;
            // A wall meeting the other at a tangent runs along it and into neither face.
            const KvGePoint3d near = own->closestPointTo(end, tol);
            const double t = own->paramOf(near, tol);
            const KvGeVector3d mine = own->tangentAt(t), theirs = line->tangentAt(line->paramOf(on, tol));
            if (mine.isParallelTo(theirs, KvGeTol(1e-6, 1e-6))) continue;
            found.push_back(id);
            break;
        }
    }
    return found;
}

// A curved wall's body over its whole width near the point where another wall's end runs into
// it, from the host's cutters (their radii and heights) but on chords of some 4 mm: the host's
// faceting left the end of the wall cut by it on chords millimetres inside the arc. An odd
// number of chords centred on the joint keeps a corner off the middle of a wall square to it.
bool fineSectorNear(const QelDbWall* curved, const KvGePoint3d& joint, double reach, const KvArray<void*>& cutters,
                    Volumod::Body& sector) {
    std::unique_ptr<KvGeCircArc3d> arc(curved->getArc(false));
    if (arc == nullptr) return false;
    const KvGePoint3d c = arc->center();
    double rIn = 1e300, rOut = 0.0, z0 = 1e300, z1 = -1e300;
    for (int x = 0; x < cutters.length(); ++x) {
        const auto* cutter = static_cast<const Volumod::Body*>(cutters[x]);
        if (cutter == nullptr) continue;
        for (const Volumod::Vertex* v = cutter->vertexList(); v != nullptr; v = v->next()) {
            const Volumod::Point3d p = v->point();
            const double r = std::hypot(p.x - c.x, p.y - c.y);
            rIn = std::min(rIn, r);
            rOut = std::max(rOut, r);
            z0 = std::min(z0, p.z);
            z1 = std::max(z1, p.z);
        }
    }
    if (!(rOut > rIn) || !(z1 > z0)) return false;
    const KvGeTol tol(1e-6, 1e-6);
    const double at = arc->paramOf(arc->closestPointTo(KvGePoint3d(joint.x, joint.y, c.z), tol), tol);
    const double half = std::min(reach / std::max(rIn, 1e-3), 1.5);
    const double from = std::max(arc->startAng(), at - half), to = std::min(arc->endAng(), at + half);
    if (!(to > from)) return false;
    const int n = std::min(1001, 2 * static_cast<int>(std::ceil((to - from) * rOut / 0.008)) + 1);
    std::vector<Volumod::Point3d> ring;
    auto onCircle = [&](double t, double r) {
        const KvGeVector3d u = (arc->evalPoint(t) - c).normal();
        return Volumod::Point3d(c.x + u.x * r, c.y + u.y * r, z0);
    };
    for (int i = 0; i <= n; ++i) ring.push_back(onCircle(from + (to - from) * i / n, rOut));
    for (int i = n; i >= 0; --i) ring.push_back(onCircle(from + (to - from) * i / n, rIn));
    sector =
        Volumod::Body::extrusion(ring.data(), nullptr, static_cast<int>(ring.size()), Volumod::Vector3d(0, 0, z1 - z0));
    return !sector.isNull();
}
} // namespace

bool ZevaIfWall::runsIntoCurvedJoint(const QelDbWall* wall) const {
    return wall != nullptr && !wall->isCleanupOff() && !curvedWallsRunInto(wall).empty();
}

Korv::ErrorStatus ZevaIfWall::cutByWallsRunInto(QelDbWall* wall, QzArray<Volumod::Body*>& bodies, bool connections,
                                                std::vector<Volumod::Body>* tools) {
    const KvGeTol tol(1e-6, 1e-6);
    Korv::ErrorStatus first = Korv::eOk;
    std::vector<KvDbObjectId> into;
    for (const QelWallConnection& c : connections ? wall->connections() : std::vector<QelWallConnection>()) {
        if (c.position == QelWallConnection::kMiddle || c.otherPosition != QelWallConnection::kMiddle) continue;
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, c.other, KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d mine = c.position == QelWallConnection::kStart ? wall->startPoint() : wall->endPoint();
        const bool endToEnd = mine.isEqualTo(other->startPoint(), tol) || mine.isEqualTo(other->endPoint(), tol);
        (void)other->close();
        if (!endToEnd) into.push_back(c.other);
    }
    // A wall without clean-up is never trimmed, as the connections are not taken then either.
    if (!wall->isCleanupOff())
        for (const KvDbObjectId& id : curvedWallsRunInto(wall))
            if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
    if (into.empty()) return first;
    // The measures of one wall's record cut the same bodies again and again (a wall without
    // openings gives every variant alike): while the caches are on, a cut is made once and
    // read back while the walls involved stand still.
    std::unique_ptr<JnJointCut> keep; // filed once the cut is made
    std::vector<Volumod::Body> madeTools;
    if (mCurveCacheActive) {
        std::vector<std::pair<KvDbObjectId, uint64_t>> walls{
            {wall->objectId(), kvdbModificationStamp(wall->objectId())}};
        for (const KvDbObjectId& id : into) walls.emplace_back(id, kvdbModificationStamp(id));
        std::vector<uint64_t> input = bodySignature(bodies);
        const auto found = mJointCuts.find({wall->objectId(), connections});
        if (found != mJointCuts.end() && found->second.walls == walls && found->second.input == input &&
            found->second.bodies.size() == static_cast<size_t>(bodies.GetSize())) {
            const JnJointCut& cut = found->second;
            for (INT_PTR k = 0; k < bodies.GetSize(); ++k) *bodies[k] = cut.bodies[static_cast<size_t>(k)];
            if (tools != nullptr) tools->insert(tools->end(), cut.tools.begin(), cut.tools.end());
            return cut.status;
        }
        keep = std::make_unique<JnJointCut>();
        keep->walls = std::move(walls);
        keep->input = std::move(input);
        if (tools == nullptr) tools = &madeTools;
    }
    const size_t toolsBefore = tools != nullptr ? tools->size() : 0;
    for (const KvDbObjectId& id : into) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) continue;
        const Volumod::Transf3d toWorld(other->getEcs());
        KvArray<void*> cutters;
        const Korv::ErrorStatus es = getIfComponentBodies(other, cutters, true, true, true, false, false, true, true);
        if (es != Korv::eOk) {
            (void)other->close();
            continue;
        }
        for (int x = 0; x < cutters.length(); ++x)
            if (cutters[x] != nullptr) static_cast<Volumod::Body*>(cutters[x])->transform(toWorld);
        if (other->baselineKind() == 2) {
            // The end of this wall that runs into the curved one, and how far along its face
            // this wall's width reaches there.
            std::unique_ptr<KvGeCircArc3d> arc(other->getArc(false));
            const KvGePoint3d s = wall->startPoint(), e = wall->endPoint();
            const KvGePoint3d joint = arc != nullptr && std::fabs(arc->center().distanceTo(e) - arc->radius()) <
                                                            std::fabs(arc->center().distanceTo(s) - arc->radius())
                                          ? e
                                          : s;
            Volumod::Body sector;
            if (fineSectorNear(other, joint, 2.0 * wall->width() + 1.0, cutters, sector)) {
                wallsupport::freeList(cutters);
                cutters.append(new Volumod::Body(sector));
            }
        }
        (void)other->close();
        for (int x = 0; x < cutters.length(); ++x) {
            auto* cutter = static_cast<Volumod::Body*>(cutters[x]);
            if (cutter == nullptr || cutter->isNull()) continue;
            if (tools != nullptr) tools->push_back(*cutter);
            for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
                if (bodies[k]->isNull()) continue;
                // Cut beside the origin, moved by whole metres: far from it (site coordinates) the
                // boolean with a curved wall's faceted body lost the whole ply. A cut that would
                // leave nothing keeps the ply as it was.
                const Volumod::Point3d corner = bodies[k]->interval().lower();
                const KvGeVector3d shift = QzDbBodyUtils::homeShift(KvGePoint3d(corner.x, corner.y, corner.z));
                const Volumod::Vector3d home(shift.x, shift.y, shift.z);
                Volumod::Body kept(*bodies[k]), tool(*cutter);
                bodies[k]->translate(home);
                tool.translate(home);
                bool cut = false;
                try {
                    cut = QzDbBodyUtils::safeBodyBoolOperation(*bodies[k], tool, Volumod::kBoolOperSubtract);
                } catch (...) {
                    // Cut stays false: the ply is put back below.
                }
                if (cut && (bodies[k]->isNull() || bodies[k]->volume() <= 1e-12)) cut = false;
                if (cut) bodies[k]->translate(-home);
                else *bodies[k] = kept;
                if (!cut) zeva::keepFirstFailure(first, Korv::eModelerFailed);
            }
        }
        wallsupport::freeList(cutters);
    }
    if (keep != nullptr) {
        for (INT_PTR k = 0; k < bodies.GetSize(); ++k) keep->bodies.push_back(*bodies[k]);
        keep->tools.assign(tools->begin() + static_cast<std::ptrdiff_t>(toolsBefore), tools->end());
        keep->status = first;
        mJointCuts[{wall->objectId(), connections}] = std::move(*keep);
    }
    return first;
}

std::vector<uint64_t> ZevaIfWall::bodySignature(const QzArray<Volumod::Body*>& bodies) {
    std::vector<uint64_t> out;
    // Bit for bit: two bodies alike only within a tolerance are not the same input.
    auto add = [&out](double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    };
    auto addPoint = [&add](const Volumod::Point3d& p) {
        add(p.x);
        add(p.y);
        add(p.z);
    };
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        const Volumod::Body* body = bodies[k];
        out.insert(out.end(), {static_cast<uint64_t>(body->vertexCount()), static_cast<uint64_t>(body->faceCount()),
                               static_cast<uint64_t>(body->edgeCount())});
        for (const Volumod::Vertex* v = body->vertexList(); v != nullptr; v = v->next()) addPoint(v->point());
        for (const Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
            const Volumod::Plane& plane = f->plane();
            add(plane.normal().x);
            add(plane.normal().y);
            add(plane.normal().z);
            add(plane.d());
            out.push_back(static_cast<uint64_t>(f->edgeCount()));
            const Volumod::Edge* e = f->edgeLoop();
            for (int i = 0; e != nullptr && i < f->edgeCount(); ++i, e = e->next()) {
                addPoint(e->point());
                out.push_back((e->isBridge() ? 1u : 0u) | (e->isApprox() ? 2u : 0u));
            }
        }
    }
    return out;
}

Korv::ErrorStatus ZevaIfWall::trimmedBodiesOf(KvDbObject* object, BodyVariant variant, bool flagR,
                                              QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) {
    if (object == nullptr) return Korv::eBadInput;
    auto* wall = QelDbWall::cast(object);
    if (wall == nullptr) return Korv::eWrongClass;
    if (!bodiesOf(object, variant, flagR, true, bodies, numbers)) return Korv::eBadInput;
    return cutByWallsRunInto(wall, bodies);
}

Korv::ErrorStatus ZevaIfWall::getVolume(KvDbObject* object, double* volumes, bool option) {
    wallsupport::OwnedBodies owned;
    const QzArray<Volumod::Body*>& bodies = owned.list;
    const KvArray<int>& numbers = owned.numbers;
    if (Korv::ErrorStatus es =
            trimmedBodiesOf(object, BodyVariant::kWithoutOpenings2, option, owned.list, owned.numbers);
        es != Korv::eOk)
        return es;
    // A curved wall's faceted body misses the segments between its convex chords and the arc
    // and holds those inside its concave arc: each side face puts its segment back or takes it off.
    const auto* wall = QelDbWall::cast(object);
    std::unique_ptr<KvGeCircArc3d> arc(wall != nullptr && wall->baselineKind() == 2 ? wall->getArc(false) : nullptr);
    // Each volume goes to its component's entry; components beyond the table are not measured.
    for (INT_PTR k = 0; k < bodies.GetSize() && k < numbers.length(); ++k) {
        const int c = numbers[static_cast<int>(k)];
        if (volumes == nullptr || c < 0 || c >= kMaxComponents) continue;
        volumes[c] = bodies[k]->volume();
        if (arc != nullptr) volumes[c] += wallsupport::segmentVolume(*bodies[k], *bodies[k], arc->center());
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfWall::getVolume(double& volume) {
    volume = 0.0;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;
    int n = 0;
    {
        StyleRead style(wall);
        if (style.status() != Korv::eOk) return style.status();
        n = std::min(wallsupport::componentCount(wall), static_cast<int>(kMaxComponents));
    }
    double table[kMaxComponents] = {};
    if (Korv::ErrorStatus es = getVolume(wall, table, false); es != Korv::eOk) return es;
    for (int i = 0; i < n; ++i) volume += table[i];
    return Korv::eOk;
}
