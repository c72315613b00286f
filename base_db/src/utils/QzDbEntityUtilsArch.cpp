// Functions on architecture objects: anchors, styles, visibility, roof shapes,
// railing splits, plan projections and a few tests.
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbArchUtils.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGePlane.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelStreamGi.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelprofile/QelGeProfile.h"

namespace QzDbEntityUtils {

const wchar_t* const kVisibilityXRecord = L"ZINTARELX2003_VISIBILITY";

namespace {
constexpr double kTol = 0.000001;
bool gIgnoreVisibility = false;

KvRxClass* classNamed(const wchar_t* name) { return kvrxFindKvRxClass(name); }

bool isExactly(const KvRxObject* object, const wchar_t* className) {
    KvRxClass* cls = classNamed(className);
    return object && cls && object->isA() == cls;
}

bool isOfKind(const KvRxObject* object, const wchar_t* className) {
    KvRxClass* cls = classNamed(className);
    return object && cls && object->isKindOf(cls);
}

// A new reference anchor to `reference` with the reference's coordinate system,
// set as the object's anchor; the anchor is closed. 6 when it cannot be made.
Korv::ErrorStatus attachRefAnchor(QelDbGeo* object, const KvDbObjectId& reference, const KvGeMatrix3d& refEcs) {
    auto* anchor = new (std::nothrow) QelDbAnchorToRef;
    if (!anchor) return Korv::eNotCreated;
    Korv::ErrorStatus es = anchor->setReferenceId(reference);
    if (es == Korv::eOk) es = anchor->setRefEcs(refEcs);
    if (es == Korv::eOk) es = object->setAnchor(anchor);
    if (es != Korv::eOk) {
        delete anchor; // refused: the object did not take it over
        return es;
    }
    return anchor->close();
}
} // namespace

// ---- anchors and coordinate systems ---------------------------------------------------

Korv::ErrorStatus anchorEntToEnt(KvDbObjectId objectId, KvDbObjectId referenceId) {
    QelDbGeo* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForWrite); es != Korv::eOk) return es;
    QelDbGeo* reference = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(reference, referenceId, KvDb::kForRead); es != Korv::eOk) {
        (void)object->close();
        return es;
    }
    const KvGeMatrix3d refEcs = reference->getEcs();
    if (Korv::ErrorStatus es = reference->close(); es != Korv::eOk) {
        (void)object->close();
        return es;
    }
    if (Korv::ErrorStatus es = attachRefAnchor(object, referenceId, refEcs); es != Korv::eOk) {
        (void)object->close();
        return es;
    }
    return object->close();
}

Korv::ErrorStatus copyFromWithAnchor(QelDbGeo*& target, QelDbGeo* source) {
    if (!target || !source || !target->isWriteEnabled() || !source->isReadEnabled()) return Korv::eBadInput;
    QelDbAnchor* anchor = nullptr;
    if (source->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return target->copyFrom(source);
    auto* toRef = QelDbAnchorToRef::cast(anchor);
    const KvDbObjectId referenceId = toRef ? toRef->referenceId() : KvDbObjectId();
    source->closeAnchor(anchor);
    // The copy takes the source's anchor identifier; the target gets its own below.
    if (Korv::ErrorStatus es = target->copyFrom(source); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = target->setAnchorId(KvDbObjectId()); es != Korv::eOk) return es;
    QelDbGeo* reference = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(reference, referenceId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvGeMatrix3d refEcs = reference->getEcs();
    (void)reference->close(); // read open: closing cannot fail in a way that matters here
    if (Korv::ErrorStatus es = attachRefAnchor(target, referenceId, refEcs); es != Korv::eOk) return es;
    const KvDbObjectId targetId = target->objectId();
    (void)target->close();
    target = nullptr; // never hand back a pointer to an object that is no longer open
    QelDbGeo* reopened = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(reopened, targetId, KvDb::kForWrite);
    if (es == Korv::eOk) target = reopened;
    return es;
}

Korv::ErrorStatus setEcs(QelDbGeo* object, const KvGeMatrix3d& ecs) {
    if (!object) return Korv::eNullPointer;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    QelDbAnchor* anchor = nullptr;
    if (object->anchorId().isNull() || object->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) {
        return object->setEcs(ecs);
    }
    auto* toRef = QelDbAnchorToRef::cast(anchor);
    const KvDbObjectId referenceId = toRef ? toRef->referenceId() : KvDbObjectId();
    object->closeAnchor(anchor);
    if (isExactly(object, L"QelDbMassElem")) {
        QelDbGeo* reference = nullptr;
        if (kvdbOpenObject(reference, referenceId, KvDb::kForRead) != Korv::eOk) {
            return object->setEcs(ecs);
        }
        const bool onRailingOrStair = isExactly(reference, L"QelDbRailing") || isExactly(reference, L"QelDbStair");
        (void)reference->close();
        if (onRailingOrStair) {
            if (object->openAnchor(anchor, KvDb::kForWrite) != Korv::eOk) {
                return object->setEcs(ecs);
            }
            if (auto* writable = QelDbAnchorToRef::cast(anchor)) {
                KvGeMatrix3d refEcs; // identity when the reference cannot be read
                if (kvdbOpenObject(reference, writable->referenceId(), KvDb::kForRead) == Korv::eOk) {
                    refEcs = reference->getEcs();
                    (void)reference->close();
                }
                (void)writable->setRefEcs(refEcs);
            }
            object->closeAnchor(anchor);
        }
    }
    KvGeTol tol;
    tol.setEqualPoint(kTol);
    tol.setEqualVector(kTol);
    // The transformation that takes the object's present system onto the given one.
    const KvGeMatrix3d present = object->getEcs();
    if (present.isSingular(tol)) return Korv::eNotApplicable;
    const KvGeMatrix3d m = ecs * present.inverse();
    if (m.isSingular(tol)) return Korv::eBadInput;
    // An object (or its anchor) refusing the move stays where it was: the caller hears of it.
    return object->transformBy(m);
}

// ---- styles ---------------------------------------------------------------------------------

KvRxClass* getStyleClass(KvRxClass* cls) {
    if (!cls) return nullptr;
    static const struct {
        const wchar_t* object;
        const wchar_t* style;
    } table[] = {
        {L"QelDbWall", L"QelDbWallStyle"},
        {L"QelsDbMember", L"QelsDbMemberStyle"},
        {L"QelDbMassElem", L"QelDbMassElemStyle"},
        {L"QelDbSlab", L"QelDbSlabStyle"},
        {L"QelDbStair", L"QelDbStairStyle"},
        {L"QelDbRailing", L"QelDbRailingStyle"},
        {L"QelDbRoofSlab", L"QelDbRoofSlabStyle"},
        {L"QelDbDoor", L"QelDbDoorStyle"},
        {L"QelDbWindow", L"QelDbWindowStyle"},
        {L"QelDbCurtainWallLayout", L"QelDbCurtainWallLayoutStyle"},
        {L"QelDbCurtainWallUnit", L"QelDbCurtainWallUnitStyle"},
        {L"QelDbWindowAssembly", L"QelDbWindowAssemblyStyle"},
        {L"QelDbMvBlockRef", L"QelDbMvBlockDef"},
        {L"QelDb2dSection", L"QelDb2dSectionStyle"},
        {L"ZevaDbRoofWindow", L"QelDbWindowStyle"},
    };
    for (const auto& row : table)
        if (cls == classNamed(row.object)) return classNamed(row.style);
    return nullptr;
}

KvDbObjectId getStyleId(QelDbGeo* object) { return object ? object->styleId() : KvDbObjectId(); }

KvDbObjectId getStyleId(KvDbObjectId id) {
    QelDbGeo* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId style = object->styleId();
    (void)object->close();
    return style;
}

Korv::ErrorStatus setStyleId(QelDbGeo* object, const KvDbObjectId& style) {
    if (!object) return Korv::eNothingThere;
    if (!object->isWriteEnabled()) return Korv::eBadInput;
    // The door and window base also carries plain openings; slabs and roof slabs
    // stand for the slab base the stand-in does not have.
    static const wchar_t* const kinds[] = {
        L"QelDb2dSection",      L"QelDbSpace",        L"QelDbZone",          L"QelDbCurtainWallLayout",
        L"QelDbDimensionGroup", L"QelDbGridAssembly", L"QelDbMassElem",      L"QelDbOpeningBase",
        L"QelDbPolygon",        L"QelDbRailing",      L"QelDbScheduleTable", L"QelDbSlab",
        L"QelDbRoofSlab",       L"QelDbStair",        L"QelDbWall",          L"QelsDbMember"};
    for (const wchar_t* kind : kinds)
        if (isOfKind(object, kind)) return object->setStyleId(style);
    return Korv::eBadInput;
}

// ---- visibility -----------------------------------------------------------------------------

bool isVisible(const QelDbGeo* object) {
    if (!object) return false;
    if (gIgnoreVisibility) return true;
    KvDbObject* obj = const_cast<QelDbGeo*>(object); // read only: the manager takes a mutable pointer
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(obj, 0, chain, kVisibilityXRecord) != Korv::eOk || !chain)
        return true;
    const bool visible = chain->resval.rint != 0;
    kvutRelRb(chain);
    return visible;
}

Korv::ErrorStatus setVisibility(QelDbGeo* object, bool visible) {
    if (!object) return Korv::eBadInput;
    resbuf* item = kvutNewRb(290);
    item->resval.rint = visible ? 1 : 0;
    KvDbObject* obj = object;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().setXRecordAt(obj, 0, item, kVisibilityXRecord);
    kvutRelRb(item);
    return es;
}

Korv::ErrorStatus setIgnoreVisibility(bool ignore) {
    gIgnoreVisibility = ignore;
    return Korv::eOk;
}

// ---- roofs, railings, projections ---------------------------------------------------------

Korv::ErrorStatus getRoofShape(const QelDbRoof* roof, short& shape) {
    shape = kRoofShapeUnknown;
    if (!roof) return Korv::eBadInput;
    if (roof->numFaces() == 1) {
        QelRoofFace face;
        if (roof->getFace(0, face) != Korv::eOk || face.edges.size() < 2) return Korv::eDataMissing;
        const double a = face.edges[0].slopeAngle, b = face.edges[1].slopeAngle;
        if (std::fabs(a - b) <= kTol) shape = std::fabs(a - kTol) <= kTol ? kRoofShapeFlat : kRoofShapeShed;
        return Korv::eOk;
    }
    std::vector<QelRoofEdge> edges;
    if (roof->getRoofEdges(edges) != Korv::eOk) return Korv::eDataMissing;
    bool kind1 = false, kind2 = false;
    for (const QelRoofEdge& e : edges) {
        if (e.isGable(kTol)) {
            shape = kRoofShapeGable;
            return Korv::eOk;
        }
        kind1 = kind1 || e.kind == 1;
        kind2 = kind2 || e.kind == 2;
    }
    if (!kind1) shape = kRoofShapeHip;
    else if (!kind2) shape = kRoofShapeMansard;
    return Korv::eOk;
}

Korv::ErrorStatus copyPolyline(const QelGePolyline2d* source, QelGePolyline2d*& copy) {
    if (!source) return Korv::eNothingThere;
    delete copy;
    copy = new (std::nothrow) QelGePolyline2d;
    if (!copy) return Korv::eNothingThere;
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < source->numSegments(); ++i)
        if (const QelGeSegment2d* seg = source->segmentAt(i)) es = copy->appendSegment(*seg);
    return es;
}

Korv::ErrorStatus splitRailing(QelDbRailing* first, QelDbRailing* second, QelDbRailing* third,
                               const KvDbObjectId& railingId, const KvGePoint3d& pointA, const KvGePoint3d& pointB) {
    const bool same = pointA.isEqualTo(pointB, KvGeContext::gTol);
    std::vector<QelDbRailing*> pieces;
    Korv::ErrorStatus es = Korv::eOk;
    QelDbRailing* railing = nullptr;
    if ((es = kvdbOpenObject(railing, railingId, KvDb::kForRead)) == Korv::eOk) {
        double ta = 0.0, tb = 0.0;
        (void)railing->getParameterAtPoint(pointA, ta); // an empty path gives no pieces below
        (void)railing->getParameterAtPoint(pointB, tb);
        std::vector<KvGePoint3d> at{pointA};
        if (!same) at.insert(ta - tb > kTol ? at.begin() : at.end(), pointB);
        es = railing->split(at, pieces);
        if (same && pieces.size() > 1) pieces.insert(pieces.begin() + 1, nullptr);
        (void)railing->close();
    }
    QelDbRailing* targets[3] = {first, second, third};
    for (size_t k = 0; k < pieces.size(); ++k) {
        std::unique_ptr<QelDbRailing> piece(pieces[k]);
        if (k >= 3 || !targets[k] || !piece) continue;
        QelGePolyline2d* path = nullptr;
        es = copyPolyline(&piece->pathPolyline(), path);
        std::unique_ptr<QelGePolyline2d> owned(path);
        if (!owned) continue;
        if (!targets[k]->isWriteEnabled()) (void)targets[k]->upgradeOpen();
        if (!targets[k]->isWriteEnabled()) {
            for (size_t rest = k + 1; rest < pieces.size(); ++rest) delete pieces[rest];
            return Korv::eNeedsWriteOpen;
        }
        es = targets[k]->setPath(*owned) == Korv::eOk ? Korv::eOk : Korv::eDataMissing;
    }
    return es;
}

void getObjectProjectionProfile(const QelDbGeo* object, QelGeProfile& profile, int mode) {
    profile.removeAllRings();
    if (!object) return;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> indices;
    const bool roof = isExactly(object, L"QelDbRoof"), roofSlab = isExactly(object, L"QelDbRoofSlab"),
               mass = isExactly(object, L"QelDbMassElem");
    if (roof || roofSlab || mass) {
        // The stand-in's objects make one body each; a roof's faces share it.
        auto* body = new Volumod::Body;
        if (object->bodyWorld(*body) == Korv::eOk && !body->isNull()) {
            bodies.Add(body);
            indices.append(0);
        } else {
            delete body;
        }
        if (roof || mass) QzDbBodyUtils::updateDisplayedGeometry(object, bodies, indices, nullptr);
    }
    const KvGePlane xy(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis);
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        QelGeProfile projected;
        const bool ok = mode == 1 ? QzDbBodyUtils::getBodyProjection(*bodies[i], projected, xy)
                                  : QzDbBodyUtils::getBodyProjection2(*bodies[i], projected, xy);
        if (!ok) continue;
        for (int r = projected.numRings() - 1; r >= 0; --r) {
            QelGeProfile ring;
            if (ring.appendRing(*projected.ringAt(r)) != Korv::eOk) continue;
            try {
                std::unique_ptr<QelGeProfile> united(profile.unite(ring));
                if (united) profile = *united;
            } catch (...) {
                // a failing union leaves the output as it was
            }
        }
    }
    QzDbBodyUtils::killBodyArray(bodies);
}

// ---- tests and settings ---------------------------------------------------------------------

bool isQelDimensionManual(KvDbEntity* entity) {
    if (!isOfKind(entity, L"QelDbDimensionGroup")) return false;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(entity->database());
    if (!graph) return true;
    KvDbObjectIdArray referenced;
    if (graph->getReferenced(entity->objectId(), referenced) != Korv::eOk) return true;
    const KvDbObjectId style = QelDbGeo::cast(entity)->styleId();
    for (int i = 0; i < referenced.length(); ++i) {
        if (referenced[i] == style) continue; // the style is a setting, not a measured object
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, referenced[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool point = obj->isA() == KvDbPoint::desc();
        (void)obj->close();
        if (!point) return false;
    }
    return true;
}

bool isOSnapStream(QelStreamKorv* stream) {
    if (!stream) return false;
    static const std::vector<KvRxClass*> classes = {classNamed(L"QelStreamOSnapCache"), classNamed(L"QelStreamCurves"),
                                                    classNamed(L"QelStreamOSnap"), classNamed(L"QelStreamIntersect")};
    for (KvRxClass* cls : classes)
        if (cls && stream->isA() == cls) return true;
    return false;
}

bool shouldSkipPushPopClipboundary(QelStreamKorv* stream) {
    if (!stream) return false;
    if (stream->isPassThrough()) return true;
    // Extents are those of the whole object, never of its clipped part.
    if (stream->isA() == QelStreamExtent::desc()) return true;
    if (stream->streamMode() == QelStreamKorv::kModeSelect) return true;
    const QelStreamGi* gi = QelStreamGi::cast(stream);
    if (!gi) return false;
    return gi->drawingMode() == QelStreamGi::kGiHiddenLine || gi->drawingMode() == QelStreamGi::kGiThumbnail;
}

bool getWallInterferences(QelDbWall*, QzArray<QelWallInterference*>& interferences) {
    interferences.RemoveAll();
    return false;
}

Korv::ErrorStatus wallNeverCleanup(bool& never) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return Korv::eNoDrawing;
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk || !setup) return Korv::eNothingThere;
    never = setup->neverCleanupWalls();
    (void)setup->close();
    return Korv::eOk;
}

QelDbDispRepConfig* openDispRepConfigByName(QelRmCString name, KvDb::OpenMode mode) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return nullptr;
    QelDict dict(L"QEL_DISP_REP_CONFIGURATIONS", QelDbDispRepConfig::desc(), db);
    const KvDbObjectId id = dict.getAt(static_cast<const wchar_t*>(name));
    QelDbDispRepConfig* config = nullptr;
    if (id.isNull() || kvdbOpenObject(config, id, mode) != Korv::eOk) return nullptr;
    return config;
}

} // namespace QzDbEntityUtils
