// Usage tests, clean-up and debug output.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc3d.h"
#include "mfcx/CFile.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace QzDbUtils {

namespace {
const wchar_t* const kOverrides = L"QEL_OVERRIDES";

QelObjRelGraph* graphFor(QelObjRelGraph* given, const KvDbObjectId& id) {
    if (given) return given;
    return QelObjRelGraph::graphOf(id.database());
}

bool ignoredHas(const KvArray<KvDbObjectId>& ignored, const KvDbObjectId& id) { return ignored.contains(id); }

KvDbObjectIdArray directReferencesTo(const KvDbObjectId& block) {
    KvDbObjectIdArray refs;
    KvDbDatabase* db = block.database();
    if (!db) return refs;
    for (const KvDbObjectId& id : db->allObjectIds()) {
        if (id.isErased()) continue;
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        if (ref->blockTableRecord() == block) refs.append(id);
        (void)ref->close();
    }
    return refs;
}

// Walks the referring objects (those in `ignored` skipped) until one is a user;
// `free` is true when none is. An object that does not open ends the walk with
// its status, `free` false.
template <class IsUser>
Korv::ErrorStatus findUser(const KvDbObjectIdArray& referrers, const KvArray<KvDbObjectId>& ignored, IsUser isUser,
                           bool& free) {
    free = false;
    for (int i = 0; i < referrers.length(); ++i) {
        if (ignoredHas(ignored, referrers[i])) continue;
        KvDbObject* user = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(user, referrers[i], KvDb::kForRead); es != Korv::eOk) return es;
        const bool found = isUser(user);
        (void)user->close();
        if (found) return Korv::eOk;
    }
    free = true;
    return Korv::eOk;
}

// Appends a new entity to the working drawing's model space with the drawing's
// defaults and the colour; deletes it when the drawing refuses it.
void appendDebugEntity(KvDbEntity* entity, int colourIndex, bool defaults = true) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (!db || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete entity;
        return;
    }
    if (defaults) entity->setDatabaseDefaults(db);
    (void)entity->setColorIndex(colourIndex); // an index outside the palette keeps the default
    KvDbObjectId id;
    if (ms->appendKvDbEntity(id, entity) != Korv::eOk) delete entity;
    else (void)entity->close();
    (void)ms->close();
}

// The vertices of a face's edge loop, in loop order.
std::vector<KvGePoint3d> loopPoints(const Volumod::Face* face) {
    std::vector<KvGePoint3d> pts;
    Volumod::Edge* first = face ? face->edgeLoop() : nullptr;
    Volumod::Edge* e = first;
    for (int i = 0; e && i < face->edgeCount(); ++i, e = e->next()) {
        const Volumod::Point3d p = e->point();
        pts.emplace_back(p.x, p.y, p.z);
    }
    return pts;
}
} // namespace

bool isDepotviewData(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (id.isNull() || kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    resbuf* xdata = obj->xData();
    (void)obj->close();
    const bool marker = xdata && xdata->restype == 1001 && xdata->rbnext && xdata->rbnext->restype == 1000 &&
                        xdata->rbnext->resval.rstring &&
                        std::wcscmp(xdata->rbnext->resval.rstring, L"Depotview Data") == 0;
    kvutRelRb(xdata);
    return marker;
}

bool isDispPropsCustomBlock(const KvDbObjectId& block) {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    QelObjRelGraph* graph = working ? QelObjRelGraph::graphOf(working) : nullptr;
    KvDbObject* obj = nullptr;
    if (block.isNull() || !graph || kvdbOpenObject(obj, block, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectIdArray referrers;
    const bool isBlock = obj->isA() == KvDbBlockTableRecord::desc();
    if (isBlock) (void)graph->getReferrers(block, referrers); // a failing question finds no user
    (void)obj->close();
    for (int i = 0; i < referrers.length(); ++i) {
        KvDbObject* user = nullptr;
        if (kvdbOpenObject(user, referrers[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool props = QelDbDispProps::cast(user) != nullptr;
        (void)user->close();
        if (props) return true;
    }
    return false;
}

Korv::ErrorStatus isFreeBlock(const KvDbObjectId& blockId, const KvArray<KvDbObjectId>& ignored, QelObjRelGraph* graph,
                              bool& free) {
    free = false;
    if (blockId.isNull()) return Korv::eBadInput;
    graph = graphFor(graph, blockId);
    if (!graph) return Korv::eDataMissing;
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForRead); es != Korv::eOk) return es;
    const std::wstring name = block->name();
    KvDbObjectIdArray refs = directReferencesTo(blockId);
    for (int i = refs.length() - 1; i >= 0; --i)
        if (ignoredHas(ignored, refs[i])) refs.removeAt(i);
    const bool candidate = !block->isLayout() && !block->isFromExternalReference() && !block->isAnonymous() &&
                           !block->isDependent() && (name.empty() || name[0] != L'*') && refs.length() == 0;
    KvDbObjectIdArray referrers;
    if (candidate) (void)graph->getReferrers(blockId, referrers); // none found: no user
    (void)block->close();
    if (!candidate) return Korv::eOk;
    return findUser(
        referrers, ignored,
        [](const KvDbObject* user) {
            return QelDbDispProps::cast(user) || QelDbStyle::cast(user) || QelDbMvBlockDef::cast(user);
        },
        free);
}

Korv::ErrorStatus isFree(const KvDbObjectId& objectId, const KvArray<KvDbObjectId>& ignored, const KvRxClass* userClass,
                         QelObjRelGraph* graph, bool& free) {
    free = false;
    if (objectId.isNull()) return Korv::eBadInput;
    graph = graphFor(graph, objectId);
    if (!graph) return Korv::eDataMissing;
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(obj, objectId, KvDb::kForRead); es != Korv::eOk) return es;
    const bool material = QelDbMaterialDef::cast(obj) != nullptr;
    // Profile definitions are used by the architecture objects that take their shapes.
    const bool entityUsed = !material && QelDbProfileDef::cast(obj) != nullptr;
    KvDbObjectIdArray referrers;
    (void)graph->getReferrers(objectId, referrers); // none found: no user
    (void)obj->close();

    KvDbObjectId roofWindowBlock;
    if (userClass && userClass == kvrxFindKvRxClass(L"QelDbWindow"))
        if (ZevaIfDormex* roof = queryIfDormex()) roofWindowBlock = roof->getRoofWindowBlockId(objectId.database());
    return findUser(
        referrers, ignored,
        [&](const KvDbObject* user) -> bool {
            if (userClass) {
                // The window a roof window wraps lives in the roof module's block and uses no style of its own.
                return user->isA() == userClass && (roofWindowBlock.isNull() || user->ownerId() != roofWindowBlock);
            }
            if (material) return QelDbEntity::cast(user) || QelDbStyle::cast(user) || QelDbDispProps::cast(user);
            if (entityUsed) return QelDbEntity::cast(user) != nullptr;
            return QelDbStyle::cast(user) != nullptr;
        },
        free);
}

Korv::ErrorStatus deleteOverrideDictionary(KvDbObject* object) {
    if (!object) return Korv::eBadInput;
    if (object->extensionDictionary().isNull()) return Korv::eNullId;
    KvDbDictionary* ext = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId overridesId;
    if ((es = ext->getAt(kOverrides, overridesId)) != Korv::eOk) {
        (void)ext->close();
        return es;
    }
    es = ext->upgradeOpen();
    KvDbDictionary* overrides = nullptr;
    uint32_t entries = 0;
    if (kvdbOpenObject(overrides, overridesId, KvDb::kForRead) == Korv::eOk) {
        entries = overrides->numEntries();
        (void)overrides->close();
    }
    if (es == Korv::eOk && entries == 0) {
        es = ext->remove(kOverrides);
        if (es == Korv::eOk && (es = kvdbOpenObject(overrides, overridesId, KvDb::kForWrite)) == Korv::eOk) {
            es = overrides->erase();
            (void)overrides->close();
        }
    }
    const Korv::ErrorStatus closed = ext->close();
    return es != Korv::eOk ? es : closed;
}

Korv::ErrorStatus releaseAnchor(KvArray<KvDbObjectId> entities) {
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < entities.length(); ++i) {
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, entities[i], KvDb::kForWrite) != Korv::eOk) continue;
        const KvDbObjectId anchorId = geo->anchorId();
        if (anchorId.isNull() || !anchorId.isValid()) {
            (void)geo->close();
            continue;
        }
        (void)geo->releaseAnchor(true); // the anchor id is valid: it releases
        (void)geo->close();
        QelDbAnchor* anchor = nullptr;
        last = kvdbOpenObject(anchor, anchorId, KvDb::kForWrite);
        if (last != Korv::eOk) continue;
        const KvDbObjectIdArray tied = anchor->tiedObjects();
        if (tied.length() <= 1) (void)anchor->erase(); // an erase refused leaves a harmless anchor
        (void)anchor->close();
        // The objects still tied are asked again, which lets them follow the change.
        for (int t = 0; t < tied.length(); ++t) {
            KvDbObject* other = nullptr;
            last = kvdbOpenObject(other, tied[t], KvDb::kForRead);
            if (last == Korv::eOk) (void)other->close();
        }
    }
    return last;
}

Korv::ErrorStatus getBlockTableRecordObjectsAndBody(KvDbBlockTableRecord* block, Volumod::Body& body,
                                                    KvArray<KvDbObjectId>& others, bool) {
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(block, ids, true); // null block: no entities
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbGeo* geo = QelDbGeo::cast(entity)) {
            Volumod::Body solid;
            if (QzDbBodyUtils::getBody(geo, solid, false) && !solid.isNull()) {
                if (body.isNull()) body = solid;
                else
                    (void)QzDbBodyUtils::safeBodyBoolOperation(body, solid,
                                                               Volumod::kBoolOperUnite); // a failed union keeps body
            }
        } else {
            others.append(ids[i]);
        }
        (void)entity->close();
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus getBlockTableRecordObjectsAndBody(KvDbObjectId blockId, Volumod::Body& body,
                                                    KvArray<KvDbObjectId>& others, bool unused) {
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = getBlockTableRecordObjectsAndBody(block, body, others, unused);
    (void)block->close();
    return es;
}

// ---- debug output ------------------------------------------------------------------------------

void addArcToDatabase(KvGePoint3d start, KvGePoint3d middle, KvGePoint3d end, int colourIndex) {
    const KvGeCircArc3d arc(start, middle, end);
    if (!(arc.radius() > 0.0)) return;
    const KvGeMatrix3d toPlane = KvGeMatrix3d::planeToWorld(arc.normal()).inverse();
    auto angleOf = [&](const KvGePoint3d& p) {
        KvGeVector3d v = p - arc.center();
        v.transformBy(toPlane);
        return std::atan2(v.y, v.x);
    };
    appendDebugEntity(new KvDbArc(arc.center(), arc.normal(), arc.radius(), angleOf(start), angleOf(end)), colourIndex);
}

void addLineToDatabase(KvGePoint3d start, KvGePoint3d end, int colourIndex) {
    appendDebugEntity(new KvDbLine(start, end), colourIndex);
}

void addPointToDatabase(KvGePoint3d point, int colourIndex) { appendDebugEntity(new KvDbPoint(point), colourIndex); }

void addStringToDatabase(KvGePoint3d point, const CString& text, int colourIndex) {
    appendDebugEntity(new KvDbText(point, text, KvDbObjectId(), 0.0, 0.0), colourIndex);
}

namespace {
void appendBody(Volumod::Body& body, int colourIndex, bool locate) {
    auto* mass = new QelDbMassElem();
    (void)mass->setDisplacement(500.0); // a finite value
    if (mass->setBody(body) != Korv::eOk) {
        delete mass;
        return;
    }
    if (locate) {
        // The middle of the body's box; the body keeps its place in the world.
        const Volumod::Interval3d box = body.interval();
        const KvGePoint3d mid((box.lower().x + box.upper().x) / 2, (box.lower().y + box.upper().y) / 2,
                              (box.lower().z + box.upper().z) / 2);
        (void)mass->setLocation(mid);
        Volumod::Body local = body;
        KvGeMatrix3d back;
        back.setToTranslation(KvGePoint3d::kOrigin - mid);
        local.transform(Volumod::Transf3d(back));
        (void)mass->setBody(local);
    }
    appendDebugEntity(mass, colourIndex);
}
} // namespace

void addBodyToDatabase(Volumod::Body& body, int colourIndex) { appendBody(body, colourIndex, true); }
void dbgDisplayBody(Volumod::Body& body, unsigned char colourIndex) { appendBody(body, colourIndex, false); }

void dbgDisplayFace(Volumod::Face* face, unsigned char colourIndex) {
    std::vector<KvGePoint3d> pts = loopPoints(face);
    if (pts.empty()) return;
    pts.push_back(pts.front());
    KvArray<KvGePoint3d> vertices;
    for (const KvGePoint3d& p : pts) vertices.append(p);
    appendDebugEntity(new KvDb3dPolyline(KvDb::k3dSimplePoly, vertices, false), colourIndex, false);
}

void dbgDisplayBody2(Volumod::Body& body, unsigned char colourIndex) {
    for (Volumod::Face* f = body.faceList(); f; f = f->next()) dbgDisplayFace(f, colourIndex);
}

void dbgDisplayProfile(const QelGeProfile* profile, unsigned char colourIndex, unsigned char clockwiseColourIndex) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!profile || !db) return;
    for (int r = 0; r < profile->numRings(); ++r) {
        const QelGeRing* ring = profile->ringAt(r);
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        ring->getVertices(points, bulges);
        KvArray<KvGePoint3d> vertices;
        KvArray<double> segmentBulges;
        for (int i = 0; i < ring->numSegments(); ++i) {
            vertices.append(KvGePoint3d(points[i].x, points[i].y, 0.0));
            segmentBulges.append(bulges[i]);
        }
        KvDbEntity* pl = new KvDb2dPolyline(KvDb::k2dSimplePoly, vertices, 0.0, true, 0.0, 0.0, &segmentBulges);
        (void)pl->setColorIndex(ring->area() < 0.0 ? clockwiseColourIndex : colourIndex);
        KvDbBlockTableRecord* ms = nullptr;
        KvDbObjectId id;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
            delete pl;
            return;
        }
        const Korv::ErrorStatus appended = ms->appendKvDbEntity(id, pl);
        (void)ms->close();
        auto* light = new KvDbPolyline();
        KvDbEntity* converted = pl;
        if (appended != Korv::eOk || light->convertFrom(converted, true) != Korv::eOk) {
            // Not appended: ours to delete; appended but not converted: it stays as the 2D polyline.
            delete light;
            if (appended != Korv::eOk) {
                delete pl;
                return;
            }
            (void)pl->close();
            return;
        }
        (void)light->close();
    }
}

void saveFace(const CString& path, Volumod::Face* face) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeText)) return;
    try {
        const std::vector<KvGePoint3d> pts = loopPoints(face);
        for (size_t i = 0; i < pts.size(); ++i) {
            CString line;
            line.Format(L"%f %f %f", pts[i].x, pts[i].y, pts[i].z);
            if (i + 1 < pts.size()) line += L"\n";
            file.WriteString(line);
        }
    } catch (CFileException* e) {
        e->Delete(); // a debug file that could not be written is left as far as it got
    }
    file.Close();
}

} // namespace QzDbUtils
