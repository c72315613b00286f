// Entity and block functions: reactors, erasing, cloning, blocks and their
// entities, filters, block comparison, explode, drawn curves, hatches, curve tests.
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "WorkingDrawing.h"

#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"

namespace {

using zevadb::workingDb;

constexpr double kEps = 0.000001;

// What a block record is, for the block modes.
struct BlockKind {
    bool modelSpace, layout, xref, dependent, resolved;
};

bool modeTakes(int mode, const BlockKind& k) {
    switch (mode) {
    case QzDbEntityUtils::kOwnAndModelSpace: return !k.xref && (k.modelSpace || !k.layout);
    case QzDbEntityUtils::kAllButXrefs: return !k.xref;
    case QzDbEntityUtils::kXrefsOnly: return k.xref;
    case QzDbEntityUtils::kAll: return true;
    case QzDbEntityUtils::kLayoutsOnly: return k.layout;
    case QzDbEntityUtils::kAllButPaperLayouts: return k.modelSpace || !k.layout;
    case QzDbEntityUtils::kOwnBlocks: return !k.layout && !k.xref && !k.dependent && !k.resolved;
    default: return false;
    }
}

void deleteEntity(void* p) { delete static_cast<KvDbEntity*>(p); }

// A drawn curve takes the properties of the entity that drew it.
void takeProperties(KvDbEntity* curve, const KvDbEntity* from) {
    zeva::putOnLayer(curve, from->layerId(), true);
    (void)curve->setColor(from->color(), true);
    (void)curve->setLinetype(from->linetypeId(), true);
    (void)curve->setLinetypeScale(from->linetypeScale(), true);
}

bool sameLine(const KvDbLine* a, const KvDbLine* b) {
    return (a->startPoint().isEqualTo(b->startPoint()) && a->endPoint().isEqualTo(b->endPoint())) ||
           (a->startPoint().isEqualTo(b->endPoint()) && a->endPoint().isEqualTo(b->startPoint()));
}

} // namespace

bool QzDbEntityUtils::blockData::operator==(const blockData& o) const {
    return className.Compare(o.className) == 0 && layerName.Compare(o.layerName) == 0 &&
           prompt.Compare(o.prompt) == 0 && text.Compare(o.text) == 0;
}

// ---- reactors ---------------------------------------------------------------------

Korv::ErrorStatus QzDbEntityUtils::addPersistentReactor(const KvDbObjectId& object, const KvDbObjectId& reactor) {
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(obj, object, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (!obj->hasPersistentReactor(reactor)) obj->addPersistentReactor(reactor);
    obj->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbEntityUtils::addReactor(const KvDbObjectId& object, KvDbObjectReactor* reactor) {
    if (!reactor) return Korv::eNothingThere;
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(obj, object, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = addReactor(obj, reactor);
    obj->close();
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::addReactor(KvDbObject* object, KvDbObjectReactor* reactor) {
    if (!object || !reactor) return Korv::eNothingThere;
    // The host keeps a transient reactor once however often it is added.
    object->addReactor(reactor);
    return Korv::eOk;
}

// ---- erasing --------------------------------------------------------------------

Korv::ErrorStatus QzDbEntityUtils::eraseObject(const KvDbObjectId& id, bool erase) {
    if (!QzDbUtils::checkId(id)) return Korv::eBadInput;
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForWrite, !erase);
    if (es != Korv::eOk) return es;
    es = obj->erase(erase);
    obj->close();
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::eraseObjects(const KvArray<KvDbObjectId>& ids, bool erase) {
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) es = eraseObject(ids[i], erase);
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::eraseObjects(const QzArray<KvDbObjectId>& ids, bool erase) {
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) es = eraseObject(ids[i], erase);
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::eraseObjects(const KvArray<KvDbObjectId>& ids, QzArray<KvRxClass*>& classes,
                                                bool erase) {
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        es = kvdbOpenObject(obj, ids[i], KvDb::kForRead, !erase);
        if (es != Korv::eOk) continue;
        if (classes.contains(obj->isA())) {
            es = obj->upgradeOpen();
            if (es == Korv::eOk) es = obj->erase(erase);
        }
        obj->close();
    }
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::eraseObjects(const KvArray<KvDbObjectId>& ids, KvRxClass* cls, bool erase) {
    QzArray<KvRxClass*> one;
    one.Add(cls);
    return eraseObjects(ids, one, erase);
}

// ---- cloning and classes ------------------------------------------------------------

KvDbObjectId QzDbEntityUtils::cloneObject(KvDbObject* object, KvDbObjectId* owner) {
    if (!object || !object->database()) return KvDbObjectId();
    bool downgraded = false;
    if (object->isWriteEnabled()) downgraded = object->downgradeOpen() == Korv::eOk;
    KvDbObjectId ownerId = owner ? *owner : object->ownerId();
    KvDbObjectIdArray ids;
    ids.append(object->objectId());
    KvDbIdMapping map;
    KvDbObjectId result;
    if (object->database()->deepCloneObjects(ids, ownerId, map, false) == Korv::eOk) {
        KvDbIdPair pair(object->objectId(), KvDbObjectId(), false);
        if (map.compute(pair)) result = pair.value();
    }
    // A write open the caller had is given back.
    if (downgraded && !object->isWriteEnabled()) (void)object->upgradeOpen();
    return result;
}

KvRxClass* QzDbEntityUtils::getClassType(const KvDbObjectId& id) { return QzDbUtils::getClass(id, true); }

QelRmCString& QzDbEntityUtils::getBlockNameFromId(const KvDbObjectId& id, QelRmCString& name) {
    name.Empty();
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return name;
    KvDbObjectId blockId = id;
    if (KvDbBlockReference* ref = KvDbBlockReference::cast(obj)) blockId = ref->blockTableRecord();
    obj->close();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return name;
    name = block->name().c_str();
    block->close();
    return name;
}

Korv::ErrorStatus QzDbEntityUtils::getObjectsOfType(KvRxClass* cls, KvArray<KvDbObjectId>& ids) {
    if (!cls) return Korv::eNothingThere;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, ids);
    return Korv::eOk;
}

// ---- blocks and their entities ----------------------------------------------------------

int QzDbEntityUtils::getDbBlocks(KvArray<KvDbObjectId>& ids, QelRmCStringArray& names, KvDbDatabase* db, int mode) {
    ids.removeAll();
    names.RemoveAll();
    if (!db) db = workingDb();
    KvDbBlockTable* table = nullptr;
    if (!db || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return 0;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) == Korv::eOk && it) {
        for (; !it->done(); it->step(true, true)) {
            KvDbObjectId recId;
            KvDbBlockTableRecord* rec = nullptr;
            if (it->getRecordId(recId) != Korv::eOk || kvdbOpenObject(rec, recId, KvDb::kForRead) != Korv::eOk)
                continue;
            BlockKind kind{recId == db->modelSpaceId(), rec->isLayout(), rec->isFromExternalReference(),
                           rec->isDependent(), rec->xrefStatus() == 1};
            if (!rec->isAnonymous() && QzDbUtils::checkId(recId) && modeTakes(mode, kind)) {
                ids.append(recId);
                names.append(rec->name().c_str());
            }
            rec->close();
        }
        delete it;
    }
    table->close();
    return ids.length();
}

void QzDbEntityUtils::getReferenceOfClass(const KvDbObject* object, KvRxClass* cls, KvArray<KvDbObjectId>& ids,
                                          bool clear, bool /*flag*/) {
    if (!object || !cls) return;
    if (clear) ids.setLogicalLength(0);
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(object->database());
    if (!graph) return;
    KvDbObjectIdArray referrers;
    if (graph->getReferrers(object->objectId(), referrers) != Korv::eOk) return;
    // An anchor is part of the object it ties: the objects it ties refer to
    // what it refers to (a window to its wall).
    KvDbObjectIdArray all;
    for (int i = 0; i < referrers.length(); ++i) {
        all.append(referrers[i]);
        QelDbAnchor* anchor = nullptr;
        if (kvdbOpenObject(anchor, referrers[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectIdArray tied = anchor->tiedObjects();
        anchor->close();
        for (int k = 0; k < tied.length(); ++k)
            if (!all.contains(tied[k]) && tied[k] != object->objectId()) all.append(tied[k]);
    }
    for (int i = 0; i < all.length(); ++i)
        if (QzDbUtils::getClass(all[i], true) == cls) ids.append(all[i]);
}

bool QzDbEntityUtils::getEntitiesFromBlock(KvDbBlockTableRecord* block, KvArray<KvDbObjectId>& ids, bool skipErased) {
    ids.removeAll();
    if (!block) return false;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it, true, skipErased) != Korv::eOk || !it) return false;
    for (; !it->done(); it->step(true, skipErased)) {
        KvDbObjectId id;
        if (it->getEntityId(id) == Korv::eOk) ids.append(id);
    }
    delete it;
    return true;
}

Korv::ErrorStatus QzDbEntityUtils::getDbEntities(KvArray<KvDbObjectId>& ids, const std::list<KvRxClass*>* classes,
                                                 KvDbDatabase* db, int mode, bool withErased) {
    if (!db) db = workingDb();
    if (!db) return Korv::eNothingThere;
    KvArray<KvDbObjectId> blocks;
    QelRmCStringArray names;
    getDbBlocks(blocks, names, db, mode);
    Korv::ErrorStatus es = Korv::eOk;
    for (int b = 0; b < blocks.length(); ++b) {
        KvDbBlockTableRecord* block = nullptr;
        es = kvdbOpenObject(block, blocks[b], KvDb::kForRead);
        if (es != Korv::eOk) continue;
        KvArray<KvDbObjectId> entities;
        getEntitiesFromBlock(block, entities, !withErased);
        block->close();
        for (int i = 0; i < entities.length(); ++i) {
            KvRxClass* cls = QzDbUtils::getClass(entities[i], withErased);
            if (!cls) continue;
            if (classes && std::find(classes->begin(), classes->end(), cls) == classes->end()) continue;
            if (!ids.contains(entities[i])) ids.append(entities[i]);
        }
    }
    return es;
}

bool QzDbEntityUtils::isCustomBlock(KvDbObjectId block) {
    KvDbBlockTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, block, KvDb::kForRead) != Korv::eOk) return false;
    rec->close();
    KvDbDatabase* db = workingDb();
    if (!db) return false;
    // The display properties that refer to the block are those whose custom blocks draw it.
    for (const KvDbObjectId& id : db->allObjectIds()) {
        if (id.isErased()) continue;
        QelDbDispProps* props = nullptr;
        if (kvdbOpenObject(props, id, KvDb::kForRead) != Korv::eOk) continue;
        bool draws = false;
        for (int i = 0; i < props->numCustomBlocks() && !draws; ++i) {
            const QelDispComp* c = props->customBlockAt(i);
            if (auto* o = QelCustomOpeningBlock::cast(c)) draws = o->blockId() == block;
            else if (auto* m = QelCustomMemberBlock::cast(c)) draws = m->blockId() == block;
        }
        props->close();
        if (draws) return true;
    }
    return false;
}

bool QzDbEntityUtils::isRefEdit(KvDbBlockReference* reference) {
    if (!reference) return true;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) != Korv::eOk) return true;
    bool xref = block->xrefStatus() != 0;
    block->close();
    if (!xref) return false;
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, reference->layerId(), KvDb::kForRead) != Korv::eOk) return true;
    bool refEdit = layer->name().find(L"RefEdit") != std::wstring::npos;
    layer->close();
    return refEdit;
}

bool QzDbEntityUtils::filterBlockName(const wchar_t* name) {
    if (!name) return false;
    std::wstring n(name);
    for (const wchar_t* part : {L"_dummy", L"_ArchTick", L"_Origin"})
        if (n.find(part) != std::wstring::npos) return true;
    return false;
}

bool QzDbEntityUtils::filterBlockName(const KvDbObjectId& id) {
    KvDbSymbolTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, id, KvDb::kForRead) != Korv::eOk) return false;
    bool result = filterBlockName(rec->name().c_str());
    rec->close();
    return result;
}

namespace {

QzArray<QzDbEntityUtils::blockData> describe(KvDbBlockTableRecord* block) {
    QzArray<QzDbEntityUtils::blockData> records;
    KvArray<KvDbObjectId> ids;
    QzDbEntityUtils::getEntitiesFromBlock(block, ids, true);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        QzDbEntityUtils::blockData d;
        d.className = e->isA()->name();
        d.layerName = e->layer().c_str();
        // The host has no attribute definitions: prompt and default text stay empty.
        records.Add(d);
        e->close();
    }
    return records;
}

// Block references that refer to the block directly.
int directReferences(const KvDbBlockTableRecord* block) {
    KvDbDatabase* db = block->database();
    if (!db) return 0;
    int count = 0;
    for (const KvDbObjectId& id : db->allObjectIds()) {
        if (id.isErased()) continue;
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        if (ref->blockTableRecord() == block->objectId()) ++count;
        ref->close();
    }
    return count;
}

} // namespace

bool QzDbEntityUtils::compareDbBlocks(KvDbBlockTableRecord* first, KvDbBlockTableRecord* second) {
    if (!first || !second) return false;
    if (directReferences(first) != directReferences(second)) return false;
    QzArray<blockData> a = describe(first), b = describe(second);
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!b.contains(a[i])) return false;
    return true;
}

// ---- entities and geometry ------------------------------------------------------------------

Korv::ErrorStatus QzDbEntityUtils::filterEntities(KvArray<void*>& entities) {
    KvArray<void*> kept;
    for (int i = 0; i < entities.length(); ++i) {
        auto* e = static_cast<KvDbEntity*>(entities[i]);
        KvDbLine* line = e && e->isA() == KvDbLine::desc() ? static_cast<KvDbLine*>(e) : nullptr;
        bool drop = false;
        if (line) {
            drop = line->startPoint().isEqualTo(line->endPoint());
            for (int j = i + 1; !drop && j < entities.length(); ++j) {
                KvDbLine* later = KvDbLine::cast(static_cast<KvDbEntity*>(entities[j]));
                drop = later && sameLine(line, later);
            }
        }
        // The array owned the dropped entity: nobody else could delete it.
        if (drop) deleteEntity(e);
        else kept.append(e);
    }
    entities = kept;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbEntityUtils::explodeComplexEntity(KvDbEntity* entity, KvArray<void*>& parts,
                                                        bool explodeArchObjects,
                                                        std::map<KvDbObject*, double>* dimScales) {
    if (!entity) return Korv::eBadInput;
    if (!entity->isWriteEnabled() && entity->upgradeOpen() != Korv::eOk) return Korv::eBadInput;
    KvArray<void*> work;
    work.append(entity);
    bool first = true;
    while (work.length() > 0) {
        KvArray<void*> next;
        for (int w = 0; w < work.length(); ++w) {
            auto* element = static_cast<KvDbEntity*>(work[w]);
            KvArray<void*> pieces;
            // A piece that does not explode yields nothing; its status is not reported.
            (void)element->explode(pieces);
            for (int p = 0; p < pieces.length(); ++p) {
                auto* part = static_cast<KvDbEntity*>(pieces[p]);
                if (!part) continue;
                if (part->isA() == KvDbBlockReference::desc() ||
                    (explodeArchObjects && part->isA()->isDerivedFrom(QelDbGeo::desc()))) {
                    next.append(part);
                    continue;
                }
                if (KvDbDimension* dim = KvDbDimension::cast(part)) {
                    resbuf* app = kvutBuildList(1001, L"KORV", 0);
                    (void)dim->setXData(app);
                    kvutRelRb(app);
                }
                parts.append(part);
            }
            // Intermediate parts were made by the explode and are not returned.
            if (!first) deleteEntity(element);
        }
        first = false;
        work = next;
    }
    (void)dimScales;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbEntityUtils::getEntityCurves(KvDbEntity* entity, KvArray<void*>& curves) {
    if (!entity) return Korv::eInvalidDrawing;
    if (!entity->isWriteEnabled()) (void)entity->upgradeOpen();
    curves.removeAll();
    KvDbObjectId setId;
    Korv::ErrorStatus es = QzDbUtils::getCurrentViewSet(setId, entity->database());
    QelDbDispRepSet* set = nullptr;
    QelStreamCurves stream;
    if (!setId.isNull() && kvdbOpenObject(set, setId, KvDb::kForRead) == Korv::eOk) {
        stream.pushDisplaySet(setId);
        stream.stream(entity);
        stream.popDisplaySet();
        set->close();
    }
    for (const QelStreamCurve& c : stream.curves()) {
        if (c.kind != QelStreamCurve::kLine) continue;
        auto* line = new KvDbLine(c.start, c.end);
        takeProperties(line, entity);
        curves.append(line);
    }
    for (const QelStreamCurve& c : stream.curves()) {
        if (c.kind != QelStreamCurve::kArc) continue;
        KvGeVector3d ref = c.start - c.centre;
        QzDbGeometryUtils::checkEps(ref, kEps);
        ref = ref.normal();
        KvGeVector3d yAxis = c.normal.crossProduct(ref).normal();
        KvGeMatrix3d m = KvGeMatrix3d::alignCoordSys(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0),
                                                     KvGeVector3d(0, 0, 1), c.centre, ref, yAxis, c.normal);
        KvDbCurve* curve = nullptr;
        if (c.start.isEqualTo(c.end)) {
            curve = new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), c.radius);
        } else {
            KvGeVector3d toEnd = c.end - c.centre;
            double endAngle = std::atan2(toEnd.dotProduct(yAxis), toEnd.dotProduct(ref));
            if (endAngle <= 0) endAngle += 2 * M_PI;
            curve = new KvDbArc(KvGePoint3d(0, 0, 0), c.radius, 0.0, endAngle);
        }
        (void)curve->transformBy(m);
        takeProperties(curve, entity);
        curves.append(curve);
    }
    return es;
}

Korv::ErrorStatus QzDbEntityUtils::createHatch(KvDbHatch*& hatch, KvDbHatch*& second, int loopType,
                                               const KvArray<KvGePoint2d>& vertices, const KvArray<double>& bulges,
                                               KvGeVector3d normal, double elevation, int patternType,
                                               const wchar_t* patternName, int style, const KvCmColor& color,
                                               KvDbObjectId layer) {
    hatch = nullptr;
    if (vertices.length() != bulges.length()) return Korv::eBadInput;
    if (vertices.length() == 5) {
        KvGePoint3d a(vertices[0].x, vertices[0].y, 0), b(vertices[1].x, vertices[1].y, 0),
            c(vertices[2].x, vertices[2].y, 0), d(vertices[3].x, vertices[3].y, 0);
        KvGePoint3d x, y;
        bool abCd = KvGeLineSeg3d(a, b).intersectWith(KvGeLineSeg3d(c, d), x);
        bool adBc = !abCd && KvGeLineSeg3d(a, d).intersectWith(KvGeLineSeg3d(b, c), y);
        if (abCd || adBc) {
            // A bow-tie: two triangles meeting at the crossing.
            auto tri = [](const KvGePoint3d& p, const KvGePoint3d& q, const KvGePoint3d& r) {
                KvArray<KvGePoint2d> t;
                t.append(KvGePoint2d(p.x, p.y));
                t.append(KvGePoint2d(q.x, q.y));
                t.append(KvGePoint2d(r.x, r.y));
                return t;
            };
            KvArray<double> flat;
            for (int i = 0; i < 3; ++i) flat.append(0.0);
            KvArray<KvGePoint2d> t1 = abCd ? tri(a, d, x) : tri(a, b, y);
            KvArray<KvGePoint2d> t2 = abCd ? tri(b, c, x) : tri(c, d, y);
            KvDbHatch* unused = nullptr;
            Korv::ErrorStatus es = createHatch(hatch, unused, loopType, t1, flat, normal, elevation, patternType,
                                               patternName, style, color, layer);
            if (es != Korv::eOk) return es;
            es = createHatch(second, unused, loopType, t2, flat, normal, elevation, patternType, patternName, style,
                             color, layer);
            if (es != Korv::eOk) {
                delete hatch;
                hatch = nullptr;
            }
            return es;
        }
    }
    std::unique_ptr<KvDbHatch> h(new KvDbHatch());
    Korv::ErrorStatus es = h->appendLoop(loopType, vertices, bulges);
    if (es == Korv::eOk) es = h->setNormal(normal);
    if (es == Korv::eOk) es = h->setElevation(elevation);
    if (es == Korv::eOk) es = h->setHatchStyle(style);
    if (es == Korv::eOk) h->setColor(color, true);
    if (es == Korv::eOk) es = h->setLayer(layer, true);
    if (es == Korv::eOk) es = h->setPattern(patternType, patternName);
    // A hatch that could not be completed is not handed out half-made.
    if (es == Korv::eOk) hatch = h.release();
    return es;
}

void QzDbEntityUtils::getEcsFromArray(KvGeMatrix3d& ecs, KvArray<KvDbObjectId> path) {
    ecs = KvGeMatrix3d();
    for (int i = path.length() - 2; i >= 0; --i) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, path[i], KvDb::kForRead) != Korv::eOk) continue;
        ecs = ecs * ref->blockTransform();
        ref->close();
    }
}

Korv::ErrorStatus QzDbEntityUtils::setAnnotationScales(KvDbObject* source, KvDbObject* target) {
    // Without the host's annotative-object protocol there are no scales to copy.
    if (!source || !target) return Korv::eNothingThere;
    return Korv::eNothingThere;
}

bool QzDbEntityUtils::isLinked(KvDbCurve* first, KvDbCurve* second) {
    if (!first || !second) return false;
    KvGePoint3d s1, e1, s2, e2;
    if (first->getStartPoint(s1) != Korv::eOk || first->getEndPoint(e1) != Korv::eOk ||
        second->getStartPoint(s2) != Korv::eOk || second->getEndPoint(e2) != Korv::eOk)
        return false;
    return s1.isEqualTo(s2) || s1.isEqualTo(e2) || e1.isEqualTo(s2) || e1.isEqualTo(e2);
}

Korv::ErrorStatus QzDbEntityUtils::getBaseLineFromPolyline(const KvDbObjectId& polyline, KvGePoint3d& start,
                                                           KvGePoint3d& end, KvGeVector3d& inward) {
    KvDbPolyline* pl = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(pl, polyline, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    unsigned int n = pl->numVerts();
    std::vector<KvGePoint3d> pts(n);
    // Each i is a vertex of the polyline.
    for (unsigned int i = 0; i < n; ++i) (void)pl->getPointAt(i, pts[i]);
    bool closed = pl->isClosed();
    pl->close();
    // Fewer than two vertices have no edge to choose.
    if (n < 2) return Korv::eBadInput;
    unsigned int segments = closed ? n : n - 1;
    unsigned int best = 0;
    double bestZ = 0;
    for (unsigned int i = 0; i < segments; ++i) {
        double z = (pts[i].z + pts[(i + 1) % n].z) / 2;
        if (i == 0 || z < bestZ - kEps) {
            best = i;
            bestZ = z;
        }
    }
    start = pts[best];
    end = pts[(best + 1) % n];
    KvGePoint3d centroid(0, 0, 0);
    for (const KvGePoint3d& p : pts) centroid += (p - KvGePoint3d(0, 0, 0)) / n;
    KvGeVector3d dir = end - start;
    KvGePoint3d foot = start;
    if (dir.length() > kEps) foot = start + dir * ((centroid - start).dotProduct(dir) / dir.dotProduct(dir));
    KvGeVector3d v = centroid - foot;
    inward = v.length() < kEps ? KvGeVector3d(0, 0, 1) : v.normal();
    return Korv::eOk;
}
