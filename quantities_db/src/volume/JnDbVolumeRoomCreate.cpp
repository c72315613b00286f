/// \file Creating volume rooms from picked contours and objects, duplicating
/// them for a new room, and the previews of the gross-volume sheet.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "JnDbVolumeRoomManagerImp.h"
#include "VolumeRoomSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
using Data = JnDbVolumeRoomData;

// A new group with the drawing's defaults in the model space, open for write.
Korv::ErrorStatus appendNewGroup(KvDbDatabase* db, QelDbMassGroup*& group) {
    auto* made = new QelDbMassGroup;
    made->setDatabaseDefaults(db);
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        KvDbObjectId id;
        es = space->appendKvDbEntity(id, made);
        space->close();
    }
    if (es != Korv::eOk) {
        delete made;
        return es;
    }
    group = made;
    return Korv::eOk;
}

// The z of the location of an object of one of the kinds that lift a new room.
bool liftOf(const KvDbObjectId& id, bool slabOnly, double& z) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const KvRxClass* kind = object->isA();
    const bool lifts =
        slabOnly ? kind == QelDbSlab::desc()
                 : kind == QelDbWall::desc() || kind == QelDbRoofSlab::desc() || kind == QelDbMassElem::desc();
    if (lifts) z = QelDbGeo::cast(object)->location().z;
    object->close();
    return lifts;
}

// Whether the point lies on the ring (within the rounding of a snapped point).
bool liesOn(const QelGeRing& ring, const KvGePoint3d& p) {
    const double tol = 1e-6 * (1.0 + std::fabs(p.x) + std::fabs(p.y));
    return ring.distanceTo(KvGePoint2d(p.x, p.y)) <= tol;
}

// Every field marked but the body (and, on request, but the levels).
Data markedCopy(const Data& data, uint64_t keepOut) {
    Data copy(data);
    copy.markAllModified();
    copy.modifyState(Data::kBody | keepOut, false);
    return copy;
}
} // namespace

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::createVolumeRoom(const Data& data, QelDbMassGroup*& group,
                                                                 const KvGePoint3d& pick, const KvDbObjectId& picked,
                                                                 const KvGeMatrix3d& xrefMatrix) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    const bool made = group == nullptr;
    if (made) {
        if (Korv::ErrorStatus es = appendNewGroup(db, group); es != Korv::eOk) return es;
    }
    const Korv::ErrorStatus es = buildFromContour(data, group, pick, picked, xrefMatrix);
    if (es != Korv::eOk && made && group != nullptr) {
        // A room that found no contour leaves no empty group behind.
        (void)group->erase();
        group->close();
        group = nullptr;
    }
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::buildFromContour(const Data& data, QelDbMassGroup*& group,
                                                                 const KvGePoint3d& pick, const KvDbObjectId& picked,
                                                                 const KvGeMatrix3d& xrefMatrix) {
    Data copy = markedCopy(data, 0);
    (void)setVolumeRoomData(group, copy);

    // An object seen through a reference is searched as a transformed copy.
    KvDbObjectId searched = picked;
    JnDbTempIdMap copies;
    const QzXRefObjMap* referenced = ZevaDbApp::getObjFromXRefsMap();
    if (referenced != nullptr && referenced->find(picked) != referenced->end()) {
        JnDbAreaRoomManager::instance().createTemporaryXRefCopy(picked, xrefMatrix, searched);
        if (!searched.isNull()) copies[picked] = searched;
    }
    QelGeProfile contour;
    Korv::ErrorStatus es = Korv::eOk;
    {
        // The picked object with the objects connected to it bound the room.
        KvDbObjectIdArray ids;
        ids.append(searched);
        QzGeContourEng::setDirty(true);
        QzGeContourEng engine(ids, true, true, true, false, false, false, true);
        const QelGeProfile* all = QzGeContourEng::contoursProfile();
        if (all != nullptr && all->numRings() == 1) {
            es = Korv::eAmbiguousInput;
        } else {
            // A point snapped onto a face names the outline it lies on: the outer one
            // for a pick on an outer face, the room's for one on an inner face.
            // Any other point takes the room around it.
            QzGeContourEng outlines(ids, true, true, true, false, false, false, false);
            if (outlines.getNearestContour(contour, pick, ZevaGeSegment2d::desc()) != QzGeContourEng::kContourOk ||
                contour.numRings() == 0 || !liesOn(*contour.ringAt(0), pick)) {
                contour.removeAllRings();
                if (engine.getInsideRoomContour(contour, pick, ZevaGeSegment2d::desc()) != QzGeContourEng::kContourOk ||
                    contour.numRings() == 0)
                    es = Korv::eBadInput;
            }
        }
    }
    double lift = 0.0;
    const bool lifted = liftOf(searched, true, lift) || liftOf(picked, false, lift);
    JnDbAreaRoomManager::instance().eraseObjects(copies);
    if (es != Korv::eOk) return es;

    QzArray<KvDbPolyline*> polylines;
    QzDbGeometryUtils::convertProfileToPoly(&contour, polylines);
    if (polylines.GetSize() > 0) {
        KvDbPolyline* first = polylines[0];
        polylines[0] = nullptr;
        // The main volume closes the polyline it is made from; it was never in a drawing.
        es = addMainVolumeFromPolyline(group, first, KvGeMatrix3d());
        delete first;
    }
    for (INT_PTR i = 0; i < polylines.GetSize(); ++i) delete polylines[i];
    if (es != Korv::eOk) return es;
    if (lifted) {
        KvGePoint3d at = group->location();
        at.z += lift;
        (void)group->setLocation(at);
        mLastBaseElevation = at.z;
    }
    zqvol::putOnLayerOfKey(group, L"GROSSROOM", false);
    // The first write stopped at the main volume's name (there was no main
    // volume yet), so neither the height nor the property record reached the
    // room: the record is written again now that the room has its main volume.
    Data again = markedCopy(data, 0);
    again.setLayer(group->layer().c_str());
    (void)setVolumeRoomData(group, again);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::createVolumeRoomFromObject(const Data& data, QelDbMassGroup*& group,
                                                                           const KvDbObjectId& objectId,
                                                                           const KvGeMatrix3d& matrix) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    KvDbEntity* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForWrite); es != Korv::eOk) return es;
    const KvRxClass* kind = object->isA();
    if (kind != KvDbPolyline::desc() && kind != QelDbMassElem::desc() && kind != KvDb3dSolid::desc()) {
        object->close();
        return Korv::eWrongClass;
    }
    if (group == nullptr) {
        if (Korv::ErrorStatus es = appendNewGroup(db, group); es != Korv::eOk) {
            object->close();
            return es;
        }
    }
    // The main volume closes the object on every path.
    const Korv::ErrorStatus result = addMainVolume(group, object, matrix);
    if (result != Korv::eOk || group == nullptr) return result;
    zqvol::putOnLayerOfKey(group, L"GROSSROOM", false);
    Data back;
    if (Korv::ErrorStatus es = zeva::unlessMissing(getVolumeRoomData(group, back)); es != Korv::eOk) return es;
    Data copy(data);
    copy.setProjectionFlag(3);
    copy.setLayer(group->layer().c_str());
    copy.setBody(back.body());
    copy.markAllModified();
    (void)setVolumeRoomData(group, copy);
    return result;
}

QelDbMassGroup* JnDbVolumeRoomDataManagerImp::newVolumeRoom(const Data& data, const QzDbPropsData* props) {
    KvDbDatabase* db = zq::workingDrawing();
    if (props == nullptr || db == nullptr) return nullptr;
    QelDbMassGroup* group = nullptr;
    if (!data.currentSelectedId().isNull()) {
        QelDbMassGroup* source = nullptr;
        if (kvdbOpenObject(source, data.currentSelectedId(), KvDb::kForRead) != Korv::eOk) return nullptr;
        if (appendNewGroup(db, group) != Korv::eOk) {
            source->close();
            return nullptr;
        }
        group->setDescription(source->description());
        // Setters of a new group open for write, which take any system and layer.
        (void)group->setEcs(source->getEcs());
        (void)group->setLayer(source->layerId());
        KvDbObject* from = source;
        resbuf* record = nullptr;
        if (QzVoDRecordManager::instance().getXRecord(from, 0, record, zqvol::kPropsKey) == Korv::eOk && record) {
            KvDbObject* to = group;
            (void)QzVoDRecordManager::instance().setXRecord(to, record, zqvol::kPropsKey);
        }
        kvutRelRb(record);
        const KvDbObjectIdArray members = zqvol::membersOf(source);
        for (int i = 0; i < members.length(); ++i) {
            QelDbMassElem* element = nullptr;
            if (kvdbOpenObject(element, members[i], KvDb::kForRead) != Korv::eOk) continue;
            Volumod::Body body;
            short tag = 0;
            const bool tagged = zqvol::readTag(element, tag);
            Korv::ErrorStatus es = element->bodyWorld(body);
            const KvGePoint3d at = element->location();
            const QelRmCString text = element->description().c_str();
            const int operation = source->memberOperation(members[i]);
            const KvGeMatrix3d frame = element->getEcs();
            element->close();
            KvDbObjectId id;
            if (es == Korv::eOk)
                es = addMember(group, body, at, frame, tagged ? tag : short(zqvol::kFirstSubVolume), operation, text,
                               id);
            if (es != Korv::eOk) break; // the group as far as it was built
        }
        source->close();
    } else if (appendNewGroup(db, group) != Korv::eOk) {
        return nullptr;
    }
    Data copy = markedCopy(data, 0x380);
    (void)setVolumeRoomData(group, copy);
    std::unique_ptr<QzDbAbstractNodeData> clone(props->clone());
    if (auto* objectLevel = dynamic_cast<QzDbPropsData*>(clone.get())) {
        objectLevel->setSource(QzDispPropSourceData::kEntity);
        (void)JnDbVolumeRoomDisplayManager::instance().applyDispProps(group, objectLevel);
    }
    return group;
}

// ---- previews --------------------------------------------------------------------------------

namespace {
// The existing room open for read, or a temporary one erased when this goes.
struct PreviewRoom {
    QelDbMassGroup* group = nullptr;
    bool temporary = false;
    PreviewRoom(JnDbVolumeRoomDataManagerImp& manager, const Data& data, const QzDbPropsData* props) {
        if (!data.currentSelectedId().isNull()) {
            if (kvdbOpenObject(group, data.currentSelectedId(), KvDb::kForRead) != Korv::eOk) group = nullptr;
            return;
        }
        group = manager.newVolumeRoom(data, props);
        temporary = group != nullptr;
    }
    PreviewRoom(const PreviewRoom&) = delete;
    PreviewRoom& operator=(const PreviewRoom&) = delete;
    ~PreviewRoom() {
        if (group == nullptr) return;
        if (temporary) {
            const KvDbObjectIdArray members = zqvol::membersOf(group);
            (void)group->upgradeOpen();
            (void)group->erase();
            for (int i = 0; i < members.length(); ++i) {
                KvDbObject* member = nullptr;
                if (kvdbOpenObject(member, members[i], KvDb::kForWrite) != Korv::eOk) continue;
                (void)member->erase();
                member->close();
            }
        }
        group->close();
    }
};
} // namespace

bool JnDbVolumeRoomDataManagerImp::getPreviewBody(const Data& data, const QzDbPropsData* props, Volumod::Body& body) {
    try {
        PreviewRoom room(*this, data, props);
        if (room.group == nullptr) return false;
        if (room.group->bodyWorldFromMembers(body) != Korv::eOk) return false;
        int colour = 256; // by layer
        QzDispCompEntData first;
        first.colorIndex = 256;
        if (props != nullptr && props->getEntDataAt(0, first)) colour = first.colorIndex;
        for (Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) face->setColor(colour);
        return true;
    } catch (...) {
        return false;
    }
}

bool JnDbVolumeRoomDataManagerImp::drawPreview(const Data& data, const QzDbPropsData* props, CDC* dc, const CRect& rect,
                                               const QelRmCString& name, unsigned long background) {
    try {
        PreviewRoom room(*this, data, props);
        if (room.group == nullptr) return false;
        const Volumod::Body body = data.body();
        if (room.temporary && room.group->elementCount() == 0 && !body.isNull()) {
            // A room still to be made shows the record's body as its main volume.
            KvDbObjectId member;
            (void)addMember(room.group, body, zqvol::bottomCentre(body), KvGeMatrix3d(), zqvol::kMainVolume,
                            QelDbMassGroup::kAdd, QelRmCString(), member);
        }
        KvArray<KvDbObject*> objects;
        objects.append(room.group);
        return QzDbUtils::drawPreview(name, background, dc, rect, objects);
    } catch (...) {
        return false;
    }
}
