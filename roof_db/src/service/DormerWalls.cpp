/// \file Dormer walls for rooms and walls: the dormers over a room contour (also on roofs of
/// attached external references, through temporary copies in the working drawing), their walls
/// inside the contour and at a height, the planes that cut a dormer wall, and the plan outline
/// of a dormer's walls taken out of a room contour.
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace zr {
bool nearZero(double v);
}

namespace zr {
// The plan outline of the faces (x and y of their loops), counter-clockwise rings united.
void facesToPlanProfile(const QzArray<Volumod::Face*>& faces, QelGeProfile& profile) {
    profile.removeAllRings();
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        double area = 0.0;
        Volumod::Point3d centroid;
        faces[i]->massProperties(area, centroid);
        if (zr::nearZero(area)) continue;
        KvArray<KvGePoint2d> points;
        const Volumod::Edge* first = faces[i]->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            points.append(KvGePoint2d(e->point().x, e->point().y));
            e = e->next();
            if (e == first) break;
        }
        if (points.length() <= 2) continue;
        points.append(points[0]);
        QelGeRing ring(points);
        if (!ring.isValid() || zr::nearZero(std::fabs(ring.area()))) continue;
        if (ring.area() < 0.0) ring.reverse();
        if (profile.numRings() == 0) {
            profile.takeRing(ring);
            continue;
        }
        QelGeProfile single;
        if (single.appendRing(ring) != Korv::eOk) continue;
        if (std::unique_ptr<QelGeProfile> united(profile.unite(single, KvGeTol(0.000001, 0.000001))); united != nullptr)
            profile = *united;
    }
}
} // namespace zr

namespace {
const KvGeTol kProfileTol(0.000001, 0.000001);
using zr::facesToPlanProfile;

// Whether the outline meets the profile with an area that is not zero.
bool meets(const QelGeProfile& outline, const QelGeProfile& profile) {
    if (outline.numRings() == 0) return false;
    std::unique_ptr<QelGeProfile> common(outline.intersect(profile, kProfileTol));
    return common != nullptr && !zr::nearZero(common->area());
}

void eraseObject(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(object);
    object->close();
}

// Suppresses the system's notifications for a scope.
struct QuietScope {
    QuietScope() { ZevaDbApp::pushSuppressNotification(true); }
    ~QuietScope() { ZevaDbApp::popSuppressNotification(); }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
};

// The node points of the dormer's layout grid moved by the transform, in plan; false when a
// node cannot be read.
bool nodePoints(const ZevaDbDormer* dormer, const KvGeMatrix3d& transform, std::vector<KvGePoint2d>& points) {
    for (int i = 0; i < dormer->numNodes(); ++i) {
        KvGeMatrix3d m;
        if (dormer->nodeMatrix(i, m) != Korv::eOk) return false;
        KvGePoint3d p(m(0, 3), m(1, 3), m(2, 3));
        p.transformBy(transform);
        points.emplace_back(p.x, p.y);
    }
    return true;
}
} // namespace

void ZevaIfDormexImp::copyIntoWorkingDrawing(const KvDbObjectId& sourceId, const KvGeMatrix3d& transform,
                                             KvDbObjectId& copyId) {
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return;
    KvRxClass* cls = source->isA();
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working != nullptr && (cls == QelDbWall::desc() || cls == QelDbRoof::desc() || cls == QelDbMassElem::desc() ||
                               cls == QelDbRoofSlab::desc())) {
        std::unique_ptr<KvDbEntity> copy(KvDbEntity::cast(cls->create()));
        if (copy != nullptr) {
            copy->setDatabaseDefaults(source->database());
            KvDbBlockTableRecord* ms = nullptr;
            if (copy->copyFrom(source) == Korv::eOk && copy->transformBy(transform) == Korv::eOk &&
                kvdbOpenObject(ms, working->modelSpaceId(), KvDb::kForWrite) == Korv::eOk) {
                KvDbObjectId id;
                if (ms->appendKvDbEntity(id, copy.get()) == Korv::eOk) {
                    copy.release()->close();
                    copyId = id;
                }
                ms->close();
            }
        }
    }
    source->close();
}

void ZevaIfDormexImp::getDormersOverProfile(const QelGeProfile& profile, KvDbObjectIdArray& dormerIds) {
    dormerIds.setLogicalLength(0);
    if (profile.numRings() == 0) return;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return;
    KvDbObjectIdArray candidates;
    {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, working->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
        candidates = ms->entityIds();
        ms->close();
    }
    std::map<KvDbObjectId, KvDbObjectId> clones; // copy -> source
    {
        const QuietScope quiet;
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
            for (INT_PTR k = 0; k < entry.second.GetSize(); ++k) {
                if (entry.second[k] == nullptr) continue;
                KvDbObjectId copy;
                copyIntoWorkingDrawing(entry.first, entry.second[k]->mat, copy);
                if (copy.isNull()) continue;
                clones[copy] = entry.first;
                candidates.append(copy);
            }
        // A composite roof is known by what it files with itself, which its copy does not carry: a
        // copy asks its source in the attached drawing.
        const auto isCompositeRoof = [&clones](const KvDbObjectId& id, KvDbEntity* object) {
            const auto source = clones.find(id);
            if (source == clones.end())
                return QzDbDefinesManager::isComplexRoof(static_cast<QelDbMassElem*>(object), false, false, true);
            QelDbMassElem* element = nullptr;
            if (kvdbOpenObject(element, source->second, KvDb::kForRead) != Korv::eOk) return false;
            const bool composite = QzDbDefinesManager::isComplexRoof(element, false, false, true);
            element->close();
            return composite;
        };
        // Kept in search order: roofs, composite roofs, roof slabs.
        KvDbObjectIdArray kinds[3];
        for (int i = 0; i < candidates.length(); ++i) {
            KvDbEntity* object = nullptr;
            if (kvdbOpenObject(object, candidates[i], KvDb::kForRead) != Korv::eOk) continue;
            KvRxClass* cls = object->isA();
            int kind = -1;
            QelGeProfile outline;
            if (cls == QelDbRoof::desc()) {
                // The roof's own plan outline: its body's top faces have the dormer openings cut
                // out, and a room under an opening would lose that dormer.
                kind = 0;
                const auto* roof = static_cast<QelDbRoof*>(object);
                QelRoofOutline plan;
                if (roof->getOutline(plan) == Korv::eOk) {
                    outline = plan.profile();
                    outline.transformBy(roof->getEcs());
                }
            } else if (cls == QelDbMassElem::desc() && isCompositeRoof(candidates[i], object)) {
                kind = 1;
                Volumod::Body body;
                if (static_cast<QelDbGeo*>(object)->bodyWorld(body) == Korv::eOk && !body.isNull()) {
                    QzArray<Volumod::Face*> top;
                    (void)getBodyTopFaces(body, top); // none: no outline, kept below
                    facesToPlanProfile(top, outline);
                }
                // A composite roof whose plan cannot be made is kept.
                if (outline.numRings() == 0) {
                    kinds[kind].append(candidates[i]);
                    object->close();
                    continue;
                }
            } else if (cls == QelDbRoofSlab::desc()) {
                kind = 2;
                const auto* slab = static_cast<QelDbRoofSlab*>(object);
                std::vector<QelGePolyline2d> rings;
                slab->getOutlinePolylineRings(rings);
                if (!rings.empty()) {
                    KvArray<KvGePoint2d> points;
                    KvArray<double> bulges;
                    rings.front().getVertices(points, bulges);
                    QelGeRing moved(points, bulges);
                    moved.transformBy(slab->getEcs());
                    outline.takeRing(moved);
                }
            }
            object->close();
            if (kind >= 0 && meets(outline, profile)) kinds[kind].append(candidates[i]);
        }
        for (const auto& clone : clones) eraseObject(clone.first);
        for (KvDbObjectIdArray& list : kinds)
            for (int i = 0; i < list.length(); ++i) {
                const auto source = clones.find(list[i]);
                if (source != clones.end()) list[i] = source->second;
            }
        // A roof seen through several insertions is one source roof: its dormers are listed once,
        // and each caller walks the insertions itself.
        candidates.setLogicalLength(0);
        for (const KvDbObjectIdArray& list : kinds)
            for (int i = 0; i < list.length(); ++i)
                if (!candidates.contains(list[i])) candidates.append(list[i]);
    }
    for (int i = 0; i < candidates.length(); ++i) {
        KvDbObject* roof = nullptr;
        if (kvdbOpenObject(roof, candidates[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray found;
        const bool listed = getDormersOfRoof(roof, found, true, false, false, false, QzArray<unsigned short>());
        roof->close();
        if (!listed) {
            dormerIds.setLogicalLength(0);
            return;
        }
        dormerIds.append(found);
    }
}

bool ZevaIfDormexImp::getWallOutline(const QelDbWall* wall, QelGeProfile& outline) const {
    outline.removeAllRings();
    if (wall == nullptr) return false;
    const KvGeTol tol(1e-5, 1e-6), fine(1e-10, 1e-10);
    std::vector<QelGeProfile> components;
    if (wall->getPlanOutlineComponents(components) != Korv::eOk) return false;
    const KvGeMatrix3d ecs = wall->getEcs();
    // The components' rings united one by one; a union that fails at the drawing's tolerance
    // gets a second chance at a finer one.
    QelGeProfile united;
    for (const QelGeProfile& component : components)
        for (int r = 0; r < component.numRings(); ++r) {
            const QelGeRing* ring = component.ringAt(r);
            if (ring == nullptr) continue;
            if (united.numRings() == 0) {
                united.takeRing(*ring);
                continue;
            }
            QelGeProfile single;
            if (single.appendRing(*ring) != Korv::eOk) continue;
            std::unique_ptr<QelGeProfile> both(united.unite(single, tol));
            if (both == nullptr) both.reset(united.unite(single, fine));
            if (both == nullptr) return false;
            united = *both;
        }
    united.cleanUp(tol);
    if (united.numRings() > 1) united.mergeCollinear(tol);
    // In world coordinates, every ring counter-clockwise.
    for (int r = 0; r < united.numRings(); ++r) {
        QelGeRing world(*united.ringAt(r));
        world.transformBy(ecs);
        if (world.area() < 0.0) world.reverse();
        outline.takeRing(world);
    }
    return true;
}

void ZevaIfDormexImp::subtractDormerWalls(QelGeProfile& roomContour, const KvGeMatrix3d& transform) {
    if (roomContour.numRings() == 0) return;
    KvDbObjectIdArray dormers;
    getDormersOverProfile(roomContour, dormers);
    for (int i = 0; i < dormers.length(); ++i) {
        QelGeProfile walls;
        if (!getDormerWallsOutline(dormers[i], walls, false) || walls.numRings() == 0) continue;
        walls.transformBy(transform);
        if (std::unique_ptr<QelGeProfile> rest(roomContour.subtract(walls, kProfileTol)); rest != nullptr)
            roomContour = *rest;
    }
}

bool ZevaIfDormexImp::getDormerWallsOutline(const KvDbObjectId& dormerId, QelGeProfile& outline,
                                            bool ignoreWallsOnTop) {
    outline.removeAllRings();
    ZevaDbDormer* dormer = nullptr;
    if (dormerId.isNull() || ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    const bool onTop = !ignoreWallsOnTop && dormer->wallsOnTop();
    const bool interrupts = dormer->interruptEave();
    const KvDbObjectIdArray walls = dormer->wallIds();
    dormer->close();
    if (onTop || walls.length() == 0) return false;
    for (int i = interrupts ? 1 : 0; i < walls.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, walls[i], KvDb::kForRead) != Korv::eOk) continue;
        QelGeProfile one;
        const bool made = getWallOutline(wall, one);
        wall->close();
        if (!made) continue;
        if (outline.numRings() == 0) {
            outline = one;
        } else if (std::unique_ptr<QelGeProfile> united(outline.unite(one)); united != nullptr) {
            outline = *united;
        }
    }
    return true;
}

void ZevaIfDormexImp::collectDormerWalls(const QelGeProfile& roomContour, KvDbObjectIdArray& wallIds,
                                         QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop) {
    wallIds.setLogicalLength(0);
    if (roomContour.numRings() == 0) return;
    KvDbObjectIdArray dormers;
    getDormersOverProfile(roomContour, dormers);
    if (ZevaIfAreas* service = areas()) (void)service->filterHostIdsByRefurbishSettings(true, dormers);
    const QzXRefObjMap& xrefs = *ZevaDbApp::getObjFromXRefsMap();
    const QuietScope quiet;
    for (int d = 0; d < dormers.length(); ++d) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[d], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectIdArray own = dormer->wallIds();
        const bool onTop = dormer->wallsOnTop(), interrupts = dormer->interruptEave();
        // One pass per insertion the dormer is seen through (the working drawing's own: one).
        std::vector<std::pair<KvDbObjectIdArray, KvGeMatrix3d>> passes;
        std::map<KvDbObjectId, KvDbObjectId> copies; // temporary wall -> source wall
        const auto seen = xrefs.find(dormers[d]);
        if (seen != xrefs.end()) {
            for (INT_PTR k = 0; k < seen->second.GetSize(); ++k) {
                if (seen->second[k] == nullptr) continue;
                KvDbObjectIdArray walls;
                for (int w = 0; w < own.length(); ++w) {
                    KvDbObjectId copy;
                    copyIntoWorkingDrawing(own[w], seen->second[k]->mat, copy);
                    if (!copy.isNull()) copies[copy] = own[w];
                    walls.append(copy);
                }
                passes.emplace_back(walls, seen->second[k]->mat);
            }
        } else {
            passes.emplace_back(own, KvGeMatrix3d::kIdentity);
        }
        std::vector<std::vector<KvGePoint2d>> nodes(passes.size());
        bool nodesRead = true;
        for (std::size_t p = 0; p < passes.size(); ++p)
            nodesRead = nodesRead && nodePoints(dormer, passes[p].second, nodes[p]);
        dormer->close();
        for (std::size_t p = 0; p < passes.size(); ++p) {
            int inside = 0;
            for (const KvGePoint2d& node : nodes[p])
                if (roomContour.pointLocation(node, kProfileTol) != QelGeProfile::kOutside) ++inside;
            KvDbObjectIdArray& walls = passes[p].first;
            if (!nodesRead || (skipWallsOnTop && onTop) || inside < 2) continue;
            // The front wall of a dormer through the eave stands outside the room.
            if (interrupts && walls.length() > 0) walls.removeAt(0);
            for (int w = walls.length() - 1; w >= 0; --w) {
                QelDbWall* wall = nullptr;
                bool keep = false;
                if (!walls[w].isNull() && kvdbOpenObject(wall, walls[w], KvDb::kForRead) == Korv::eOk) {
                    QelGeProfile outline;
                    const bool made = getWallOutline(wall, outline);
                    wall->close();
                    keep = made && meets(outline, roomContour);
                }
                if (!keep) walls.removeAt(w);
            }
            for (int w = 0; w < walls.length(); ++w) {
                const auto source = copies.find(walls[w]);
                wallIds.append(source != copies.end() ? source->second : walls[w]);
                transforms.Add(passes[p].second);
            }
        }
        for (const auto& copy : copies) eraseObject(copy.first);
    }
}

void ZevaIfDormexImp::getDormerWallsAtHeight(const QelGeProfile& roomContour, double& height,
                                             KvDbObjectIdArray& wallIds, QzArray<KvGeMatrix3d>& transforms,
                                             bool skipWallsOnTop) {
    wallIds.setLogicalLength(0);
    if (roomContour.numRings() == 0) return;
    KvDbObjectIdArray found;
    QzArray<KvGeMatrix3d> seenThrough;
    collectDormerWalls(roomContour, found, seenThrough, skipWallsOnTop);
    if (found.length() == 0) {
        transforms.RemoveAll();
        return;
    }
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    const QuietScope quiet;
    std::map<KvDbObjectId, KvDbObjectId> copies; // temporary wall -> source wall
    QzArray<KvGeMatrix3d> kept;
    for (int i = 0; i < found.length(); ++i) {
        KvDbObjectId id = found[i];
        if (id.database() != working) {
            KvDbObjectId copy;
            copyIntoWorkingDrawing(id, seenThrough[i], copy);
            if (copy.isNull()) continue;
            copies[copy] = id;
            id = copy;
        }
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
        // The wall's bottom and top above its base point.
        double bottom = 0.0, top = 0.0;
        const bool measured = wall->getBottomAndTopElevation(bottom, top) == Korv::eOk;
        const double base = wall->location().z;
        wall->close();
        if (!measured) continue;
        bottom += base;
        top += base;
        const bool within =
            (height > bottom && height < top) || std::fabs(height - bottom) <= 1e-6 || std::fabs(height - top) <= 1e-6;
        if (!within) continue;
        wallIds.append(found[i]);
        kept.Add(seenThrough[i]);
    }
    for (const auto& copy : copies) eraseObject(copy.first);
    transforms.Copy(kept);
}

namespace {
// The planes of the master roof's upper faces (the faces the dormer stands on) whose plan meets
// the wall's, facing down, each plane once.
void standingPlanes(const QzArray<Volumod::Face*>& faces, const QelGeProfile& wallOutline, QzArray<KvGePlane>& planes) {
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        const Volumod::Face* face = faces[i];
        if (face == nullptr || face->edgeLoop() == nullptr) continue;
        QzArray<Volumod::Face*> one;
        one.Add(const_cast<Volumod::Face*>(face));
        QelGeProfile plan;
        facesToPlanProfile(one, plan);
        if (!meets(plan, wallOutline)) continue;
        const KvGePlane plane(KvGePoint3d(face->edgeLoop()->point()), -KvGeVector3d(face->plane().normal()));
        bool known = false;
        for (INT_PTR k = 0; k < planes.GetSize() && !known; ++k)
            known = planes[k].isCoplanarTo(plane) && planes[k].normal().isCodirectionalTo(plane.normal());
        if (!known) planes.Add(plane);
    }
}
} // namespace

bool ZevaIfDormexImp::getDormerWallCuttingPlanes(KvDbObject* object, QzArray<KvGePlane>& planes) {
    return wallPlanes(object, false, planes);
}

bool ZevaIfDormexImp::getDormerWallStandingPlanes(KvDbObject* object, QzArray<KvGePlane>& planes) {
    return wallPlanes(object, true, planes);
}

bool ZevaIfDormexImp::wallPlanes(KvDbObject* object, bool standing, QzArray<KvGePlane>& planes) {
    planes.RemoveAll();
    const QelDbGeo* wall = QelDbGeo::cast(object);
    if (wall == nullptr || object->objectId().isNull() || wall->anchorId().isNull()) return false;
    // Looked up on every call, as the areas service is.
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (priorities == nullptr && !standing) return false;
    KvDbObjectId dormerId;
    if (!getDormerOfWall(object, dormerId)) return false;
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId roofId = dormer->roofId();
    const int position = dormer->wallIds().find(object->objectId());
    dormer->close();
    bool umbrella = false;
    if (!standing) {
        KvDbObject* roof = nullptr;
        if (kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) return false;
        umbrella = priorities->hasUmbrella(roof);
        roof->close();
    }
    if (position < 0) return false;
    // Shown, the front wall is always cut and a side wall only under a roof with the umbrella
    // flag; measured, every wall is cut as it stands: a side wall always stands on the master
    // roof, between its upper side and the dormer roof.
    const int kind = position == 0 ? 1 : position == 1 ? 0 : position == 2 ? 2 : 0;
    const bool side = position == 1 || position == 2;
    if (side && !umbrella && !standing) return false;
    QelGeProfile outline;
    KvGeVector3d shift;
    if (const QelDbWall* measured = QelDbWall::cast(object); standing && measured != nullptr) {
        if (side && !getWallOutline(measured, outline)) return false;
        // A dormer's wall stands to one side of its base line (the dormer's outline), and the
        // plies it is measured by stay centred on it: the planes go the other way, so that
        // each ply is cut as the wall stands.
        const int justification = measured->justification();
        const double across = measured->baselineKind() != 1 || justification == 1 ? 0.0
                              : justification == 0                                ? measured->width() / 2.0
                                                                                  : -measured->width() / 2.0;
        shift = measured->yAxis().normal() * -across;
    }
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    JnDbDormerData data;
    JnDbDormerWindowAssemblyManager::instance().setOwnerObject(dormer);
    const ZevaDbDormer* reading = dormer;
    const Korv::ErrorStatus es = JnDbDormerManager::instance().getEntityData(reading, data, nullptr);
    JnDbDormerWindowAssemblyManager::instance().setOwnerObject(nullptr);
    bool cut = false;
    if (es == Korv::eOk) {
        QzArray<KvGePlane> found;
        cut = JnDbDormerRoofManager::instance().getDormerWallCuttingPlanes(data, kind, found) == Korv::eOk;
        if (cut && side && standing) standingPlanes(data.selectedFaces(), outline, found);
        if (cut && standing)
            for (INT_PTR i = 0; i < found.GetSize(); ++i)
                found[i] = KvGePlane(found[i].pointOnPlane() + shift, found[i].normal());
        if (cut) planes.Copy(found);
    }
    dormer->close();
    return cut;
}
