/// \file The detail detach's collection: the candidates of the current space, the objects that
/// never enter a detail, and the run that turns the candidates into plain 2D entities, projects
/// them and cuts them at the outline.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/QzUi2DUtils.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeTol.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelGeometryCollector.h"

namespace {

// Whether two curves of a detail draw the same line, arc or circle (a line either way round).
bool detachSameCurve(const KvDbEntity* a, const KvDbEntity* b) {
    const double tol = KvGeContext::gTol.equalPoint();
    auto same = [&](const KvGePoint3d& p, const KvGePoint3d& q) { return p.distanceTo(q) <= tol; };
    if (a->isA() != b->isA()) return false;
    if (const KvDbLine* la = KvDbLine::cast(a); la != nullptr && a->isA() == KvDbLine::desc()) {
        const KvDbLine* lb = KvDbLine::cast(b);
        return (same(la->startPoint(), lb->startPoint()) && same(la->endPoint(), lb->endPoint())) ||
               (same(la->startPoint(), lb->endPoint()) && same(la->endPoint(), lb->startPoint()));
    }
    if (const KvDbArc* aa = KvDbArc::cast(a); aa != nullptr && a->isA() == KvDbArc::desc()) {
        const KvDbArc* ab = KvDbArc::cast(b);
        KvGePoint3d sa, ea, sb, eb;
        if (aa->getStartPoint(sa) != Korv::eOk || aa->getEndPoint(ea) != Korv::eOk ||
            ab->getStartPoint(sb) != Korv::eOk || ab->getEndPoint(eb) != Korv::eOk)
            return false;
        return same(aa->center(), ab->center()) && std::fabs(aa->radius() - ab->radius()) <= tol &&
               ((same(sa, sb) && same(ea, eb) && aa->normal().isEqualTo(ab->normal())) ||
                (same(sa, eb) && same(ea, sb) && aa->normal().isEqualTo(-ab->normal())));
    }
    if (const KvDbCircle* ca = KvDbCircle::cast(a); ca != nullptr && a->isA() == KvDbCircle::desc()) {
        const KvDbCircle* cb = KvDbCircle::cast(b);
        return same(ca->center(), cb->center()) && std::fabs(ca->radius() - cb->radius()) <= tol;
    }
    return false;
}

// The point two curves that detachSameCurve takes for one lie within the tolerance of each
// other: a line's middle (either way round), an arc's or circle's centre. False for others.
bool detachCurveKeyPoint(const KvDbEntity* e, KvGePoint3d& at) {
    if (e->isA() == KvDbLine::desc()) {
        const KvDbLine* l = KvDbLine::cast(e);
        at = l->startPoint() + (l->endPoint() - l->startPoint()) * 0.5;
        return true;
    }
    if (e->isA() == KvDbArc::desc()) {
        at = KvDbArc::cast(e)->center();
        return true;
    }
    if (e->isA() == KvDbCircle::desc()) {
        at = KvDbCircle::cast(e)->center();
        return true;
    }
    return false;
}

// The kept curves of a detail by the cell of their key point: a new curve is compared only with
// those in its cell and the cells around it, which hold every curve within the tolerance.
class DetachKeptCurves {
public:
    explicit DetachKeptCurves(double tol) : mCell(std::max(4.0 * tol, 1e-9)) {}
    // Whether a kept curve draws the same as `e`.
    bool seen(const KvDbEntity* e) const {
        KvGePoint3d at;
        if (!detachCurveKeyPoint(e, at)) return false;
        const Key c = cellOf(at);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto found = mCells.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (found == mCells.end()) continue;
                    for (const KvDbEntity* k : found->second)
                        if (detachSameCurve(k, e)) return true;
                }
        return false;
    }
    void keep(const KvDbEntity* e) {
        KvGePoint3d at;
        if (detachCurveKeyPoint(e, at)) mCells[cellOf(at)].push_back(e);
    }

private:
    using Key = std::array<long long, 3>;
    Key cellOf(const KvGePoint3d& p) const {
        auto index = [&](double v) {
            const double q = std::floor(v / mCell);
            return static_cast<long long>(std::clamp(q, -4.0e18, 4.0e18));
        };
        return {index(p.x), index(p.y), index(p.z)};
    }
    double mCell;
    std::map<Key, std::vector<const KvDbEntity*>> mCells;
};

using DetachWorkMap = std::multimap<KvDbObjectId, KvDbEntity*>;

KvDbObjectId collectionCurrentSpace(KvDbDatabase* db) {
    return QzUi2DUtils::instance()->isPaperSpace() ? db->paperSpaceId() : db->modelSpaceId();
}

// The plain pieces of an explode go under the key; anything that is no entity is deleted.
void collectionTakeExploded(KvArray<void*>& parts, const KvDbObjectId& key, DetachWorkMap& into) {
    for (void* part : parts) {
        auto* object = static_cast<KvRxObject*>(part);
        if (KvDbEntity* entity = KvDbEntity::cast(object)) into.emplace(key, entity);
        else delete object;
    }
}

// Puts back the block entities a run took out of the way, on every way out of the run.
class DetachHiddenEntities {
public:
    ~DetachHiddenEntities() { restore(); }
    void hide(const KvDbObjectId& id) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) return;
        if (entity->erase() == Korv::eOk) ids.push_back(id);
        entity->close();
    }
    void restore() {
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, id, KvDb::kForWrite, true) != Korv::eOk) continue;
            (void)entity->erase(false);
            entity->close();
        }
        ids.clear();
    }

private:
    std::vector<KvDbObjectId> ids;
};

} // namespace

bool QzUiDetachManager::isDetachable(const KvDbEntity* entity) {
    if (entity == nullptr) return false;
    if (entity->isA() == QelDbSpace::desc() || entity->isA() == QelDbZone::desc()) return false;
    for (const wchar_t* name : {L"ZevaDbVB", L"ZevaDbQuantityId", L"ZevaDbSurfaceId", L"ZevaDbAreaRoom",
                                L"ZevaDbRoomGroup", L"ZevaDbFloorArea"}) {
        const KvRxObject* cls = kvrxClassDictionary()->at(name);
        if (cls != nullptr && entity->isA() == cls) return false;
    }
    if (const QelDbGeo* geo = QelDbGeo::cast(entity); geo != nullptr && QzDbDefinesManager::isVolumeRoom(geo, true))
        return false;
    return true;
}

bool QzUiDetachManager::intersects(const KvDbEntity* a, const KvDbEntity* b) {
    const KvDbCurve* ca = KvDbCurve::cast(a);
    const KvDbCurve* cb = KvDbCurve::cast(b);
    if (ca == nullptr || cb == nullptr) return false;
    KvArray<KvGePoint3d> points;
    return kvdbIntersectCurve(ca, cb, false, points) == Korv::eOk && points.length() > 0;
}

Korv::ErrorStatus QzUiDetachManager::collectAll(KvArray<KvDbObjectId>& ids) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvArray<KvDbObjectId> listed;
    if (const Korv::ErrorStatus es =
            JnDbSymLineStyleManager::getEntityIds(collectionCurrentSpace(db), KvDbEntity::desc(), listed);
        es != Korv::eOk)
        return es;
    for (const KvDbObjectId& id : listed) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        if (isDetachable(entity)) ids.append(id);
        entity->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::collectByExtents(const KvDbPolyline* outline, KvArray<KvDbObjectId>& ids) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || outline == nullptr) return Korv::eBadInput;
    KvDbExtents window;
    if (kvdbGetGeomExtents(outline, window) != Korv::eOk) return Korv::eOk;
    const KvGePoint3d qmin = window.minPoint(), qmax = window.maxPoint();
    KvArray<KvDbObjectId> listed;
    // The status is that of the last entity's open: an entity that does not open is passed over
    // by the loop's own open, and a space that does not open lists nothing.
    (void)JnDbSymLineStyleManager::getEntityIds(collectionCurrentSpace(db), KvDbEntity::desc(), listed);
    for (const KvDbObjectId& id : listed) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        // A dimension's own extents say little about what it measures: the clipping decides.
        if (QelDbDimensionGroup::cast(entity) != nullptr) {
            entity->close();
            ids.append(id);
            continue;
        }
        KvDbExtents box;
        const bool hasBox = kvdbGetGeomExtents(entity, box) == Korv::eOk;
        const bool detachable = isDetachable(entity);
        entity->close();
        if (!detachable || !hasBox) continue;
        const KvGePoint3d smin = box.minPoint(), smax = box.maxPoint();
        if (qmin.x < smin.x && smin.x < qmax.x && qmin.y < smin.y && smin.y < qmax.y) {
            ids.append(id);
            continue;
        }
        if (smin.x < qmin.x && qmin.x < smax.x && smin.y < qmin.y && qmin.y < smax.y) {
            ids.append(id);
            continue;
        }
        KvDbPolyline rectangle;
        const double xy[4][2] = {{smin.x, smin.y}, {smin.x, smax.y}, {smax.x, smax.y}, {smax.x, smin.y}};
        for (const auto& v : xy) (void)rectangle.addVertexAt(rectangle.numVerts(), KvGePoint2d(v[0], v[1]));
        rectangle.setClosed(true);
        if (intersects(outline, &rectangle)) ids.append(id);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::explodeBlockReferences(std::multimap<KvDbObjectId, KvDbEntity*>& work) {
    Korv::ErrorStatus last = Korv::eOk;
    bool metOne = false;
    DetachWorkMap next;
    for (auto& entry : work) {
        KvDbEntity* entity = entry.second;
        if (entity->isA() != KvDbBlockReference::desc()) {
            next.emplace(entry.first, entity);
            continue;
        }
        metOne = true;
        const auto* reference = static_cast<const KvDbBlockReference*>(entity);
        KvDbBlockTableRecord* block = nullptr;
        bool external = false;
        if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            external = block->isFromExternalReference();
            block->close();
        }
        if (!external) {
            KvArray<void*> parts;
            last = entity->explode(parts);
            collectionTakeExploded(parts, entry.first, next);
        }
        delete entity;
    }
    work.swap(next);
    // Nested references come out level by level.
    if (metOne) {
        const Korv::ErrorStatus deeper = explodeBlockReferences(work);
        if (deeper != Korv::eOk) last = deeper;
    }
    return last;
}

Korv::ErrorStatus QzUiDetachManager::convert3dPolylines(std::multimap<KvDbObjectId, KvDbEntity*>& work) {
    Korv::ErrorStatus last = Korv::eOk;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    DetachWorkMap next;
    for (auto& entry : work) {
        KvDbEntity* entity = entry.second;
        if (entity->isA() != KvDb3dPolyline::desc() || db == nullptr) {
            next.emplace(entry.first, entity);
            continue;
        }
        // Its vertices open only in a drawing: it goes there, gives its lines and stays erased.
        KvDbBlockTableRecord* space = nullptr;
        KvDbObjectId polyId;
        if ((last = kvdbOpenObject(space, collectionCurrentSpace(db), KvDb::kForWrite)) != Korv::eOk) {
            delete entity;
            continue;
        }
        last = space->appendKvDbEntity(polyId, entity);
        space->close();
        if (last != Korv::eOk) {
            delete entity;
            continue;
        }
        entity->close();
        KvDb3dPolyline* poly = nullptr;
        if ((last = kvdbOpenObject(poly, polyId, KvDb::kForWrite)) != Korv::eOk) continue;
        std::vector<KvGePoint3d> corners;
        std::unique_ptr<KvDbObjectIterator> it(poly->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            KvDb3dPolylineVertex* vertex = nullptr;
            if (kvdbOpenObject(vertex, it->objectId(), KvDb::kForRead) != Korv::eOk) break;
            corners.push_back(vertex->position());
            vertex->close();
        }
        const size_t pairs = corners.size() < 2 ? 0 : corners.size() - 1;
        for (size_t i = 0; i < pairs; ++i) {
            auto* line = new KvDbLine(corners[i], corners[i + 1]);
            QzUiDetachManager::copyEntityProps(poly, line);
            next.emplace(entry.first, line);
        }
        if (poly->isClosed() && corners.size() > 1) {
            auto* line = new KvDbLine(corners.back(), corners.front());
            QzUiDetachManager::copyEntityProps(poly, line);
            next.emplace(entry.first, line);
        }
        (void)poly->erase();
        poly->close();
    }
    work.swap(next);
    return last;
}

Korv::ErrorStatus QzUiDetachManager::explodeMTexts(std::multimap<KvDbObjectId, KvDbEntity*>& work) {
    Korv::ErrorStatus last = Korv::eOk;
    DetachWorkMap next;
    for (auto& entry : work) {
        KvDbEntity* entity = entry.second;
        if (KvDbMText::cast(entity) == nullptr) {
            next.emplace(entry.first, entity);
            continue;
        }
        KvArray<void*> parts;
        last = entity->explode(parts);
        collectionTakeExploded(parts, entry.first, next);
        delete entity;
    }
    work.swap(next);
    return last;
}

Korv::ErrorStatus QzUiDetachManager::simplifyEntities(std::multimap<KvDbObjectId, KvDbEntity*>& work) {
    Korv::ErrorStatus last = Korv::eOk;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    DetachWorkMap next;
    for (auto& entry : work) {
        KvDbEntity* entity = entry.second;
        if (entity->isA() == KvDb2dPolyline::desc() && db != nullptr) {
            // The conversion to a lightweight polyline needs the old one in a drawing.
            KvDbBlockTableRecord* space = nullptr;
            KvDbObjectId oldId;
            if ((last = kvdbOpenObject(space, collectionCurrentSpace(db), KvDb::kForWrite)) != Korv::eOk) {
                delete entity;
                continue;
            }
            last = space->appendKvDbEntity(oldId, entity);
            if (last != Korv::eOk) {
                space->close();
                delete entity;
                continue;
            }
            auto* converted = new KvDbPolyline;
            KvDbEntity* source = entity;
            last = converted->convertFrom(source, false);
            (void)entity->erase();
            entity->close();
            space->close();
            if (last != Korv::eOk) {
                delete converted;
                continue;
            }
            (void)streamToCurves(converted, entry.first, next);
            delete converted;
            continue;
        }
        const KvRxClass* cls = entity->isA();
        // A text stays a text: the view draws none as lines.
        if (cls == KvDbFace::desc() || cls == KvDbHatch::desc() || cls == KvDbLine::desc() || cls == KvDbArc::desc() ||
            cls == KvDbCircle::desc() || cls == KvDbText::desc()) {
            next.emplace(entry.first, entity);
            continue;
        }
        (void)streamToCurves(entity, entry.first, next);
        delete entity;
    }
    work.swap(next);
    return last;
}

Korv::ErrorStatus QzUiDetachManager::runDetach(const KvArray<KvDbObjectId>& ids) {
    ZevaUiConversionJob job(3);
    job.settings = JnUi2DConversionData();
    job.settings.mode = 5;
    DetachWorkMap work;
    const std::wstring message = QelResMgr::getString(L"ZevaUtilUi", 5006);
    (void)kvedSetStatusBarProgressMeter(message.c_str(), 0, ids.length());
    DetachHiddenEntities hidden;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* candidate = nullptr;
        if (kvdbOpenObject(candidate, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = candidate->isA();
        if (cls == KvDbXline::desc() || cls == KvDbRay::desc()) {
            work.emplace(ids[i], static_cast<KvDbEntity*>(candidate->clone()));
        } else if (cls == KvDbBlockReference::desc()) {
            // Room and area objects inside the block stay out of the explode, and come back.
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, static_cast<KvDbBlockReference*>(candidate)->blockTableRecord(),
                               KvDb::kForRead) == Korv::eOk) {
                std::vector<KvDbObjectId> inside;
                KvDbBlockTableRecordIterator* raw = nullptr;
                if (block->newIterator(raw) == Korv::eOk) {
                    std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
                    for (; !it->done(); it->step()) {
                        KvDbEntity* member = nullptr;
                        if (it->getEntity(member, KvDb::kForRead) != Korv::eOk) continue;
                        if (!isDetachable(member)) inside.push_back(member->objectId());
                        member->close();
                    }
                }
                block->close();
                for (const KvDbObjectId& id : inside) hidden.hide(id);
            }
        }
        candidate->close();
        (void)kvedSetStatusBarProgressMeterPos(i);
    }
    std::vector<KvDbObjectId> candidates;
    for (const KvDbObjectId& id : ids) candidates.push_back(id);
    if (const Korv::ErrorStatus es = job.explodeSelection(candidates, work); es != Korv::eOk) {
        hidden.restore();
        for (auto& entry : work) delete entry.second;
        kvedRestoreStatusBar();
        return es;
    }
    (void)explodeBlockReferences(work);
    (void)convert3dPolylines(work);
    (void)explodeMTexts(work);
    (void)simplifyEntities(work);
    hidden.restore();

    (void)kvedSetStatusBarProgressMeter(message.c_str(), 0, 100);
    const int total = 2 * static_cast<int>(work.size());
    int step = 0, shown = 0;
    auto advance = [&]() {
        ++step;
        if (total > 0 && step * 100 / total > shown + 1 && shown < 99) (void)kvedSetStatusBarProgressMeterPos(shown++);
    };
    for (auto it = work.begin(); it != work.end();) {
        if (projectToViewPlane(it->second) != Korv::eOk) {
            delete it->second;
            it = work.erase(it);
        } else {
            ++it;
        }
        advance();
    }
    std::vector<const KvDbEntity*> before;
    for (const auto& entry : entities) before.push_back(entry.second);
    for (auto& entry : work) {
        // A piece whose clip fails is left out of the detail, as one outside the outline is:
        // the others are the detail.
        (void)clipToBoundary(entry.second, entry.first);
        delete entry.second;
        advance();
    }
    work.clear();
    // An edge two objects share (the plies of a wall meet along one) is drawn by both: the detail
    // keeps the first and shows each line once.
    DetachKeptCurves kept(KvGeContext::gTol.equalPoint());
    const std::unordered_set<const KvDbEntity*> earlier(before.begin(), before.end());
    for (const KvDbEntity* e : before) kept.keep(e);
    for (auto it = entities.begin(); it != entities.end();) {
        const KvDbEntity* e = it->second;
        if (earlier.count(e) != 0) {
            ++it;
            continue;
        }
        if (kept.seen(e)) {
            delete it->second;
            it = entities.erase(it);
        } else {
            kept.keep(e);
            ++it;
        }
    }
    (void)kvedSetStatusBarProgressMeterPos(100);
    kvedRestoreStatusBar();
    return Korv::eOk;
}
