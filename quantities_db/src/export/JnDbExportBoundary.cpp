// The space boundary of an exported room: its outline with the bounding object of
// every edge (for associative spaces), the subtractive sub-areas cut out, the plain
// curves made for edges whose own object cannot bound, and the lines of virtual boundaries.
#include <cmath>
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix2d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelBoundSpace.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbSpace.h"
#include "qelprofile/QelGeRing.h"

namespace {
// A new drawing curve (not in a drawing) of a 2D segment at elevation z.
KvDbCurve* curveOf(const QelGeSegment2d& seg, double z) {
    if (const KvGeCircArc2d* arc = seg.arc()) {
        const KvGePoint2d c = arc->center(), s = seg.startPoint(), e = seg.endPoint();
        double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
        if (seg.bulge() < 0) std::swap(a0, a1); // drawing arcs run counter-clockwise
        return new KvDbArc(KvGePoint3d(c.x, c.y, z), arc->radius(), a0, a1);
    }
    if (seg.isEmpty()) return nullptr;
    return new KvDbLine(KvGePoint3d(seg.startPoint().x, seg.startPoint().y, z),
                        KvGePoint3d(seg.endPoint().x, seg.endPoint().y, z));
}

bool boundsSpaces(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool bounds = qelCanBoundSpaces(obj);
    obj->close();
    return bounds;
}

KvRxClass* boundaryClassOf(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    return cls;
}

void setBounding(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)qelSetSpaceBoundingSetting(obj, 0);
    obj->close();
}

void setSource(QelGeSegment2d& seg, const JnDbExportManagerImp::XrefKey& key) {
    QelGeSegmentSource src;
    src.objectId = key.id;
    src.path = KvArray<KvDbObjectId>();
    for (const KvDbObjectId& p : key.path) src.path.append(p);
    src.database = key.id.database();
    seg.setSourceReference(&src);
}

// After the boolean, each piece of an edge takes the source of the edge it lies on.
void carrySources(const QelGeProfile& from, QelGeProfile& to) {
    const KvGeTol& tol = KvGeContext::gTol;
    for (int r = 0; r < to.numRings(); ++r)
        for (int s = 0; s < to.ringAt(r)->numSegments(); ++s) {
            QelGeSegment2d* piece = to.ringAt(r)->segmentAt(s);
            for (int fr = 0; fr < from.numRings() && piece->sourceReference() == nullptr; ++fr)
                for (int fs = 0; fs < from.ringAt(fr)->numSegments(); ++fs) {
                    const QelGeSegment2d* edge = from.ringAt(fr)->segmentAt(fs);
                    if (edge->sourceReference() != nullptr && edge->isOn(piece->startPoint(), tol) &&
                        edge->isOn(piece->endPoint(), tol) && edge->isOn(piece->midPoint(), tol)) {
                        piece->setSourceReference(edge->sourceReference());
                        break;
                    }
                }
        }
}

bool isRoofLike(KvDbObjectId id) {
    KvRxClass* cls = boundaryClassOf(id);
    return cls == QelDbRoof::desc() || cls == QelDbRoofSlab::desc() || cls == QelDbMassElem::desc();
}
} // namespace

void JnDbExportManagerImp::registerBoundSpaceApp() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    KvDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, KvDb::kForRead) != Korv::eOk) return;
    if (!table->has(qelBoundSpaceAppName()) && table->upgradeOpen() == Korv::eOk) {
        auto* rec = new KvDbRegAppTableRecord();
        if (rec->setName(qelBoundSpaceAppName()) == Korv::eOk && table->add(rec) == Korv::eOk) rec->close();
        else delete rec;
    }
    table->close();
}

void JnDbExportManagerImp::collectBoundingObjects(const KvArray<KvDbObjectId>& rooms) {
    mBoundingObjects.clear();
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        if (room->getIsAutomatic()) {
            const QelGeProfile& outline = room->profile();
            for (int r = 0; r < outline.numRings(); ++r)
                for (int s = 0; s < outline.ringAt(r)->numSegments(); ++s) {
                    const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(outline.ringAt(r)->segmentAt(s));
                    if (seg == nullptr || seg->crtId().isNull() || seg->crtId().database() != room->database())
                        continue;
                    if (boundsSpaces(seg->crtId())) continue;
                    KvArray<KvDbObjectId>& users = mBoundingObjects[seg->crtId()];
                    if (room->considerBoundSpaces() && !users.contains(rooms[i])) users.append(rooms[i]);
                }
        }
        room->close();
    }
}

void JnDbExportManagerImp::boundingObjectOf(KvDbObjectId roomId, KvDbDatabase* roomDb, XrefKey& key,
                                            const ZevaGeSegment2d* segment, bool useBoundingList) {
    const bool isBoundary = boundaryClassOf(key.id) == ZevaDbVB::desc();
    if (!isBoundary && !(key.id.isNull() ? false : boundsSpaces(key.id))) {
        auto users = mBoundingObjects.find(key.id);
        const bool ownDrawing = !key.id.isNull() && key.id.database() == roomDb && key.path.empty();
        if (useBoundingList && mOptions.erase == 0 && users != mBoundingObjects.end() && !users->second.isEmpty()) {
            KvDbObjectId curve;
            if (segment != nullptr) (void)exportSegment(roomId, *segment, curve);
            if (!curve.isNull()) key = XrefKey{curve, {}};
        } else if (ownDrawing) {
            setBounding(key.id);
        } else {
            KvDbObjectId curve;
            if (segment != nullptr) (void)exportSegment(roomId, *segment, curve);
            if (!curve.isNull()) key = XrefKey{curve, {}};
        }
    }
    if (isBoundary && key.id.database() == roomDb) {
        if (mExportedBySource.count(key.id) == 0) (void)exportVirtualBoundary(key.id);
        auto made = mExportedBySource.find(key.id);
        if (made != mExportedBySource.end() && !made->second.isEmpty()) key = XrefKey{made->second[0], {}};
    }
}

Korv::ErrorStatus JnDbExportManagerImp::exportSpaceBoundary(const ZevaDbAreaRoom* room, QelDbSpace* space) {
    if (room == nullptr || space == nullptr) return Korv::eNothingThere;
    const bool associative = space->isAssociative();
    if (associative) registerBoundSpaceApp();
    const KvDbObjectId roomId = room->objectId();
    KvDbDatabase* roomDb = room->database();
    const KvGeMatrix3d roomEcs = room->getEcs();
    QelGeProfile profile = room->profile();
    if (associative)
        for (int r = 0; r < profile.numRings(); ++r)
            for (int s = 0; s < profile.ringAt(r)->numSegments(); ++s) {
                QelGeSegment2d* seg = profile.ringAt(r)->segmentAt(s);
                const auto* contour = dynamic_cast<const ZevaGeSegment2d*>(seg);
                if (contour == nullptr || seg->sourceReference() != nullptr) continue;
                XrefKey key = makeXrefKey(contour->crtId(), contour->xRefHandle(), contour->refPath());
                if (key.id.isNull()) {
                    // A drawn edge: a plain curve of its own bounds the space.
                    KvDbObjectId curve;
                    (void)exportSegment(roomId, *contour, curve);
                    if (curve.isNull()) continue;
                    key = XrefKey{curve, {}};
                } else boundingObjectOf(roomId, roomDb, key, contour, true);
                setSource(*seg, key);
            }
    if (mOptions.subareas == 0) {
        QelGeProfile cut;
        const QzArray<ZevaDbAreaRoom::SubAreaData>& subs = room->subAreas();
        for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
            const ZevaDbAreaRoom::SubAreaData& sub = subs[i];
            if (sub.sign == '+' || sub.index >= 0) continue;
            if (sub.ids.length() > 0 && isRoofLike(sub.ids[0])) continue;
            QelGeProfile part = sub.profile;
            if (associative) {
                bool drawn = sub.ids.length() == 0;
                if (drawn) {
                    drawn = false;
                    for (int r = 0; r < part.numRings() && !drawn; ++r)
                        for (int s = 0; s < part.ringAt(r)->numSegments() && !drawn; ++s) {
                            const auto* c = dynamic_cast<const ZevaGeSegment2d*>(part.ringAt(r)->segmentAt(s));
                            drawn = c == nullptr || c->crtId().isNull();
                        }
                }
                for (int r = 0; r < part.numRings(); ++r) {
                    QelGeRing* ring = part.ringAt(r);
                    if (drawn) {
                        std::unique_ptr<KvDbPolyline> pl(qelarch::ringToPolyline(*ring));
                        if (!pl) continue;
                        // A setter of a new polyline of this call, which always takes it.
                        (void)qelSetSpaceBoundingSetting(pl.get(), 0);
                        KvDbBlockTableRecord* block = nullptr;
                        KvDbObjectId plId;
                        if (kvdbOpenObject(block, room->blockId(), KvDb::kForWrite) != Korv::eOk) continue;
                        const bool appended = block->appendKvDbEntity(plId, pl.get()) == Korv::eOk;
                        block->close();
                        if (!appended) continue;
                        KvDbPolyline* entity = pl.release();
                        (void)qelSetSpaceBoundingSetting(entity, 0);
                        writeExportMarker(roomId, entity, {});
                        const double z = room->location().z;
                        if (std::fabs(z) > 1e-6) {
                            // A boundary left below the room would bound nothing of it.
                            KvGeMatrix3d up;
                            up(2, 3) = z;
                            if (Korv::ErrorStatus es = entity->transformBy(up); es != Korv::eOk) {
                                entity->close();
                                return es;
                            }
                        }
                        entity->close();
                        for (int s = 0; s < ring->numSegments(); ++s) setSource(*ring->segmentAt(s), XrefKey{plId, {}});
                    } else
                        for (int s = 0; s < ring->numSegments(); ++s) {
                            QelGeSegment2d* seg = ring->segmentAt(s);
                            const auto* c = dynamic_cast<const ZevaGeSegment2d*>(seg);
                            XrefKey key;
                            if (c != nullptr && !c->crtId().isNull() && seg->sourceReference() == nullptr)
                                key = makeXrefKey(c->crtId(), c->xRefHandle(), c->refPath());
                            else if (c == nullptr && sub.ids.length() > 0)
                                key = makeXrefKey(
                                    sub.ids[0], sub.xRefHandles.GetSize() > 0 ? sub.xRefHandles[0] : KvDbHandle(),
                                    sub.refPathArray.GetSize() > 0 ? sub.refPathArray[0] : QzArray<KvDbHandle>());
                            else continue;
                            boundingObjectOf(roomId, roomDb, key, nullptr, false);
                            setSource(*seg, key);
                        }
                }
            }
            cut.appendRings(part);
        }
        if (cut.numRings() > 0) {
            std::unique_ptr<QelGeProfile> rest(profile.subtract(cut));
            if (rest) {
                QelGeProfile sources = profile;
                sources.appendRings(cut);
                carrySources(sources, *rest);
                profile = *rest;
            }
        }
    }
    // Plain host segments of the same geometry, their source references kept.
    QelGeProfile plain;
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        auto* copy = new QelGeRing();
        for (int s = 0; s < ring->numSegments(); ++s) {
            const QelGeSegment2d* seg = ring->segmentAt(s);
            auto* p = new QelGeSegment2d(seg->startPoint(), seg->endPoint(), seg->bulge());
            p->setSourceReference(seg->sourceReference());
            (void)copy->appendSegment(p);
        }
        plain.takeRing(copy);
    }
    // Into the space's coordinates: the room's world outline seen from the space's placement.
    plain.transformBy(roomEcs);
    plain.transformBy(space->getEcs().inverse());
    return space->setBaseBoundary(plain);
}

int JnDbExportManagerImp::exportSegment(KvDbObjectId roomId, const ZevaGeSegment2d& segment, KvDbObjectId& curve) {
    exportLogLine(L"\nStart converting segment");
    curve = KvDbObjectId();
    int status = 0;
    ZevaDbAreaRoom* room = nullptr;
    try {
        status = ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead);
        if (status == 0) {
            const double z = room->location().z;
            QelGeSegment2d world(segment);
            KvGeMatrix3d ecs = room->getEcs();
            ecs(2, 3) = 0.0;
            KvGeMatrix2d flat;
            flat(0, 0) = ecs(0, 0);
            flat(0, 1) = ecs(0, 1);
            flat(1, 0) = ecs(1, 0);
            flat(1, 1) = ecs(1, 1);
            flat(0, 2) = ecs(0, 3);
            flat(1, 2) = ecs(1, 3);
            world.transformBy(flat);
            auto made = mExportedBySource.find(roomId);
            if (made != mExportedBySource.end()) {
                std::unique_ptr<KvDbCurve> probe(curveOf(world, z));
                for (int i = 0; probe && i < made->second.length() && curve.isNull(); ++i) {
                    KvDbCurve* other = nullptr;
                    if (kvdbOpenObject(other, made->second[i], KvDb::kForRead) != Korv::eOk) continue;
                    if (QelDbGeo::cast(other) == nullptr && QzDbGeometryUtils::equalCurves(*probe, *other))
                        curve = made->second[i];
                    other->close();
                }
            }
            if (curve.isNull()) {
                std::unique_ptr<KvDbCurve> fresh(curveOf(world, z));
                KvDbBlockTableRecord* block = nullptr;
                if (!fresh || kvdbOpenObject(block, room->blockId(), KvDb::kForWrite) != Korv::eOk) status = kNotMade;
                else {
                    fresh->setDatabaseDefaults(room->database());
                    if (block->appendKvDbEntity(curve, fresh.get()) == Korv::eOk) fresh.release()->close();
                    else status = kNotMade;
                    block->close();
                }
            }
            KvDbCurve* entity = nullptr;
            if (status == 0 && (status = kvdbOpenObject(entity, curve, KvDb::kForWrite)) == 0) {
                (void)qelSetSpaceBoundingSetting(entity, 0);
                writeExportMarker(roomId, entity, {});
                entity->close();
            }
        }
    } catch (...) {
        if (status == 0) status = Korv::eInternalFailure;
    }
    if (room != nullptr) room->close();
    if (status == kNotMade) {
        curve = KvDbObjectId();
        exportLogLine(L"The segment was not exported!");
    } else if (status != 0)
        exportLogLine((std::wstring(L"The segment was not exported correctly! The export status is \"") +
                       korvErrorStatusText(static_cast<Korv::ErrorStatus>(status)) + L"\".")
                          .c_str());
    else exportLogLine((L"Created Curve with handle: " + jnexport::hex(curve.handle())).c_str());
    exportLogLine(L"End export segment");
    return 0;
}

int JnDbExportManagerImp::exportVirtualBoundary(KvDbObjectId boundaryId) {
    exportLogLine((L"\nStart converting virtual boundary: " + jnexport::hex(boundaryId.handle())).c_str());
    int status = 0;
    KvDbObjectId lineId;
    ZevaDbVB* boundary = nullptr;
    try {
        status = ZevaDbVB::open(boundary, boundaryId, KvDb::kForRead);
        if (status == 0 && !findExported(boundaryId, lineId, KvDbLine::desc())) {
            auto* line = new KvDbLine();
            line->setDatabaseDefaults(boundary->database());
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, boundary->blockId(), KvDb::kForWrite) != Korv::eOk) {
                delete line;
                status = kNotMade;
            } else {
                if (block->appendKvDbEntity(lineId, line) == Korv::eOk) line->close();
                else {
                    delete line;
                    status = kNotMade;
                }
                block->close();
            }
        }
        KvDbLine* line = nullptr;
        if (status == 0 && (status = kvdbOpenObject(line, lineId, KvDb::kForWrite)) == 0) {
            copyEntityProperties(boundary, line);
            (void)line->setStartPoint(boundary->location());
            (void)line->setEndPoint(boundary->endPoint());
            (void)qelSetSpaceBoundingSetting(line, 0);
            writeExportMarker(boundaryId, line, {});
            line->close();
        }
    } catch (...) {
        if (status == 0) status = Korv::eInternalFailure;
    }
    if (boundary != nullptr) boundary->close();
    const std::wstring h = jnexport::hex(boundaryId.handle());
    if (status == kNotMade)
        exportLogLine((L"The Virtual Room Boundary with handle " + h + L" was not exported!").c_str());
    else if (status != 0)
        exportLogLine((L"The Virtual Room Boundary with handle " + h +
                       L" was not exported correctly! The export status is \"" +
                       korvErrorStatusText(static_cast<Korv::ErrorStatus>(status)) + L"\".")
                          .c_str());
    else exportLogLine((L"Created Line with handle: " + jnexport::hex(lineId.handle())).c_str());
    exportLogLine(L"End export virtual boundary");
    return 0;
}
