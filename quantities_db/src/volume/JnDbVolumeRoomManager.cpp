/// \file Reading and writing volume rooms, listing them and the manager's
/// single instance.
#include <cmath>
#include <memory>

#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "JnDbVolumeRoomManagerImp.h"
#include "VolumeRoomSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"

namespace {
using Data = JnDbVolumeRoomData;
using Sub = Data::SubVolumeData;

// Bits whose fields live in the group's property record (finishing, sector,
// story, fixed finishing, sub-volumes).
constexpr uint64_t kRecordBits =
    Data::kFinishing | Data::kSector | Data::kStory | Data::kFixedFinishing | Data::kSubVolumes;
// The level group: bit 7 travels with the top and bottom level.
constexpr uint64_t kLevelBits = 0x80 | Data::kTopLevel | Data::kBottomLevel;

// Closes an object when it goes out of scope.
template <class T>
struct ScopedOpen {
    T* object = nullptr;
    ScopedOpen() = default;
    ScopedOpen(const ScopedOpen&) = delete;
    ScopedOpen& operator=(const ScopedOpen&) = delete;
    ~ScopedOpen() {
        if (object != nullptr) object->close();
    }
    Korv::ErrorStatus open(const KvDbObjectId& id, KvDb::OpenMode mode) { return kvdbOpenObject(object, id, mode); }
};

Korv::ErrorStatus writeRecord(QelDbMassGroup* group, const Data& data) {
    resbuf* chain = nullptr;
    data.buildNewDataList(chain);
    KvDbObject* object = group;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().setXRecord(object, chain, zqvol::kPropsKey);
    kvutRelRb(chain);
    return es;
}

// The first member as a mass element open in `mode` (46 when it is none or missing).
Korv::ErrorStatus openMainVolume(const QelDbMassGroup* group, KvDb::OpenMode mode, ScopedOpen<KvDbObject>& member) {
    const KvDbObjectIdArray members = zqvol::membersOf(group);
    if (members.isEmpty()) return Korv::eWrongClass;
    if (Korv::ErrorStatus es = member.open(members[0], mode); es != Korv::eOk) return es;
    return QelDbMassElem::cast(member.object) != nullptr ? Korv::eOk : Korv::eWrongClass;
}

// Renumbers the sub-volume members tagged above `removed` one down.
void renumberAbove(const QelDbMassGroup* group, short removed) {
    const KvDbObjectIdArray members = zqvol::membersOf(group);
    for (int i = 0; i < members.length(); ++i) {
        ScopedOpen<KvDbObject> member;
        short tag = -1;
        if (member.open(members[i], KvDb::kForWrite) != Korv::eOk || !zqvol::readTag(member.object, tag)) continue;
        if (tag > removed) (void)zqvol::writeTag(member.object, static_cast<short>(tag - 1));
    }
}

// Applies deletions and changes of the sub-volume entries to their members;
// drops the entries marked for deletion.
void syncSubVolumes(QelDbMassGroup* group, QzArray<Sub>& entries) {
    const KvDbObjectIdArray members = zqvol::membersOf(group);
    for (int i = 0; i < members.length(); ++i) {
        short tag = -1;
        {
            ScopedOpen<KvDbObject> member;
            if (member.open(members[i], KvDb::kForRead) != Korv::eOk || !zqvol::readTag(member.object, tag)) continue;
        }
        const INT_PTR at = tag - zqvol::kFirstSubVolume;
        if (at < 0 || at >= entries.GetSize()) continue;
        const Sub& entry = entries[at];
        if (entry.state == Sub::kDelete) {
            (void)group->removeMember(members[i]);
            ScopedOpen<KvDbObject> member;
            if (member.open(members[i], KvDb::kForWrite) == Korv::eOk) (void)member.object->erase();
            entries.RemoveAt(at);
            renumberAbove(group, tag);
        } else if (entry.state == Sub::kChanged) {
            ScopedOpen<KvDbObject> member;
            if (member.open(members[i], KvDb::kForWrite) != Korv::eOk) break;
            auto* element = QelDbMassElem::cast(member.object);
            if (element == nullptr) break;
            element->setDescription(static_cast<const wchar_t*>(entry.name));
            if (entry.height > 0.0) (void)element->setHeight(entry.height);
            (void)group->setMemberOperation(members[i],
                                            entry.operation == '-' ? QelDbMassGroup::kSubtract : QelDbMassGroup::kAdd);
        }
    }
    for (INT_PTR k = entries.GetSize() - 1; k >= 0; --k)
        if (entries[k].state == Sub::kDelete) entries.RemoveAt(k);
}

bool sameZ(double a, double b) { return std::fabs(a - b) <= KvGeContext::gTol.equalPoint(); }
} // namespace

// ---- the instance ----------------------------------------------------------------------------

JnDbVolumeRoomManager::~JnDbVolumeRoomManager() = default;

JnDbVolumeRoomManager* JnDbVolumeRoomManager::instance() {
    static std::unique_ptr<JnDbVolumeRoomManager> holder(new JnDbVolumeRoomDataManagerImp);
    return holder.get();
}

// ---- reading ---------------------------------------------------------------------------------

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::getVolumeRoomData(QelDbMassGroup* group, Data& data) {
    if (group == nullptr) return Korv::eBadInput;
    data.setStoryConnectionInfo(group);
    Volumod::Body body;
    (void)group->bodyLocal(body); // a group without members has no body
    data.setBody(body);
    {
        ScopedOpen<KvDbObject> main;
        if (Korv::ErrorStatus es = openMainVolume(group, KvDb::kForRead, main); es != Korv::eOk) return es;
        const auto* element = QelDbMassElem::cast(main.object);
        data.setHeight(element->height());
        data.setLocation(element->location());
        data.setMainVolName(element->description().c_str());
    }
    data.setDescription(group->description().c_str());
    data.setLayer(group->layer().c_str());

    JnDbVolumeRoomExtData ext;
    int layout = 2;
    (void)ext.initFrom(group, layout); // a group without record keeps the defaults
    data.setFinishing(ext.finishing());
    data.setFixedFinishing(ext.fixedFinishing());
    data.setSector(ext.sector());
    data.setStory(ext.story());
    data.setSubVolumes(ext.subVolumes());
    data.setTopLevel(ext.topLevel());
    data.setBottomLevel(ext.bottomLevel());
    data.setFixedFinishingVal(ext.fixedFinishingVal());
    data.setIs3dSolid(ext.is3dSolid());
    if (layout == 1) {
        data.setIsDummyStory(true);
        data.setTakeFromStory(ext.connected());
        data.setConnected(true);
    } else {
        data.setConnected(ext.connected());
        data.setIsDummyStory(ext.isDummyStory());
        data.setTakeFromStory(ext.takeFromStory());
    }

    data.setRoofProj(Volumod::Body());
    data.setFloorProj(Volumod::Body());
    data.setRoofCut(Volumod::Body());
    data.setFloorCut(Volumod::Body());
    const KvDbObjectIdArray members = zqvol::membersOf(group);
    for (int i = 0; i < members.length(); ++i) {
        ScopedOpen<KvDbObject> member;
        if (member.open(members[i], KvDb::kForRead) != Korv::eOk) continue;
        const auto* element = QelDbMassElem::cast(member.object);
        short tag = -1;
        if (element == nullptr || !zqvol::readTag(member.object, tag)) continue;
        if (tag != zqvol::kRoofProjection && tag != zqvol::kFloorProjection) continue;
        Volumod::Body projection;
        if (element->bodyLocal(projection) != Korv::eOk || projection.isNull()) continue;
        zqvol::moveBody(projection, element->location() - zqvol::bottomCentre(projection));
        // A subtracting member of the projection's tag is the part of the room it takes away.
        const bool cut = group->memberOperation(members[i]) == QelDbMassGroup::kSubtract;
        if (tag == zqvol::kRoofProjection) cut ? data.setRoofCut(projection) : data.setRoofProj(projection);
        else cut ? data.setFloorCut(projection) : data.setFloorProj(projection);
    }
    data.setProjectionFlag(3);
    data.resetModifiedFlag();
    return Korv::eOk;
}

// ---- writing ---------------------------------------------------------------------------------

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::setVolumeRoomData(QelDbMassGroup* group, Data& data) {
    if (group == nullptr) return Korv::eBadInput;
    uint64_t mask = data.state();
    data.resetModifiedFlag();
    if (mask == QzDbData::kNothingMod) return Korv::eOk;
    group->setUpdate(true);
    mask &= ~uint64_t(Data::kBody);
    if (mask == QzDbData::kNothingMod) return Korv::eOk;

    // The room as it was, for the level change.
    Data old;
    const bool levels = (mask & kLevelBits) != 0;
    // A level change measured against a room that could not be read would move it by the wrong step.
    if (levels) {
        if (Korv::ErrorStatus es = zeva::unlessMissing(getVolumeRoomData(group, old)); es != Korv::eOk) return es;
    }

    Korv::ErrorStatus result = Korv::eOk;
    if (mask & Data::kDescription) group->setDescription(static_cast<const wchar_t*>(data.description()));
    if (mask & Data::kMainVolName) {
        ScopedOpen<KvDbObject> main;
        if (Korv::ErrorStatus es = openMainVolume(group, KvDb::kForWrite, main); es != Korv::eOk) return es;
        QelDbMassElem::cast(main.object)->setDescription(static_cast<const wchar_t*>(data.mainVolName()));
    }
    if (mask & kRecordBits) {
        result = writeRecord(group, data);
        QzArray<Sub> entries = data.subVolumes();
        syncSubVolumes(group, entries);
        addNewSubVolumes(group, entries);
        data.setSubVolumes(entries);
        data.modifyState(Data::kSubVolumes, false);
    }
    if (levels) {
        // The levels live in the record: a change of the top level alone is
        // written too, not only one that comes with the bottom level.
        result = writeRecord(group, data);
        if (result != Korv::eOk) return result;
    }
    if (mask & Data::kBottomLevel) {
        const double delta = old.bottomLevel() - data.bottomLevel();
        KvGePoint3d groupAt = group->location();
        const bool planes = ZevaDbApp::isLoadedPlanesUi();
        if (!data.fromModify() && ((!planes && data.isDummyStory()) || (planes && !data.takeFromStory())))
            groupAt.z = mLastBaseElevation;
        else if (planes && data.takeFromStory()) groupAt.z = data.bottomLevelElevation() + data.bottomLevel();
        const double base = groupAt.z;
        (void)group->setLocation(groupAt);
        const double shift = base - data.location().z;
        double h0 = 0.0;
        const KvDbObjectIdArray members = zqvol::membersOf(group);
        for (int i = 0; i < members.length(); ++i) {
            ScopedOpen<KvDbObject> member;
            short tag = -1;
            if (member.open(members[i], KvDb::kForWrite) != Korv::eOk || !zqvol::readTag(member.object, tag)) continue;
            auto* element = QelDbMassElem::cast(member.object);
            if (element == nullptr) continue;
            if (i == 0) h0 = element->height();
            KvGePoint3d at = element->location();
            if (tag == zqvol::kFloorProjection) {
                at.z -= delta;
            } else if (tag == zqvol::kRoofProjection) {
                if (sameZ(data.topLevel(), old.topLevel()) &&
                    (!sameZ(base, data.location().z) || !sameZ(data.height(), h0)))
                    at.z += shift + data.height() - h0;
                else if (!data.isDummyStory()) at.z += data.topLevel() - old.topLevel();
            } else {
                at.z = base;
                if (tag >= zqvol::kFirstSubVolume && sameZ(element->height(), h0) && data.takeFromStory())
                    (void)element->setHeight(data.topLevelElevation() + data.topLevel() - at.z);
            }
            // Only the main volume hangs on the group by an anchor; projections
            // and sub-volumes have none to follow, so every member is placed.
            if (!element->location().isEqualTo(at)) (void)element->setLocation(at);
        }
        if (mask & Data::kProjection) {
            if (data.projectionFlag() & Data::kBuildRoofProjection) {
                Volumod::Body roof = data.roofProj(), cut = data.roofCut();
                zqvol::moveBody(roof, KvGeVector3d(0, 0, shift));
                zqvol::moveBody(cut, KvGeVector3d(0, 0, shift));
                data.setRoofProj(roof);
                data.setRoofCut(cut);
            }
            if (data.projectionFlag() & Data::kBuildFloorProjection) {
                Volumod::Body floor = data.floorProj(), cut = data.floorCut();
                zqvol::moveBody(floor, KvGeVector3d(0, 0, delta));
                zqvol::moveBody(cut, KvGeVector3d(0, 0, delta));
                data.setFloorProj(floor);
                data.setFloorCut(cut);
            }
        }
    }
    if (mask & Data::kHeight) {
        ScopedOpen<KvDbObject> main;
        if (Korv::ErrorStatus es = openMainVolume(group, KvDb::kForWrite, main); es != Korv::eOk) return es;
        auto* element = QelDbMassElem::cast(main.object);
        if (data.height() > 0.0) {
            (void)element->setHeight(data.height());
            (void)element->setHeight(data.height());
        }
    }
    if (mask & Data::kProjection) {
        const short flag = data.projectionFlag();
        const KvDbObjectIdArray members = zqvol::membersOf(group);
        for (short tag : {short(zqvol::kRoofProjection), short(zqvol::kFloorProjection)}) {
            const bool roof = tag == zqvol::kRoofProjection;
            const bool replace = roof ? (flag & (4 | 16)) != 0 : (flag & (8 | 32)) != 0;
            if (!replace) continue;
            // The projection's members: what it adds and what it takes from the room.
            for (KvDbObjectId previous = zqvol::memberWithTag(group, tag, 1); !previous.isNull();
                 previous = zqvol::memberWithTag(group, tag, 1)) {
                if (group->removeMember(previous) != Korv::eOk) break;
                ScopedOpen<KvDbObject> gone;
                if (gone.open(previous, KvDb::kForWrite) == Korv::eOk) (void)gone.object->erase();
            }
            if (!(flag & (roof ? 4 : 8)) || members.isEmpty()) continue;
            const QelRmCString text = roof ? L"Roof projection" : L"Floor projection";
            const struct {
                Volumod::Body body;
                int operation;
            } parts[] = {{roof ? data.roofCut() : data.floorCut(), QelDbMassGroup::kSubtract},
                         {roof ? data.roofProj() : data.floorProj(), QelDbMassGroup::kAdd}};
            // Each goes right after the main volume: the room is united with what is added before
            // the cut is taken (the added piece then stands on a face of the room, not on a face
            // the cut has just made).
            for (const auto& part : parts) {
                if (part.body.isNull()) continue;
                KvDbObjectId id;
                if (addMember(group, part.body, zqvol::bottomCentre(part.body), group->getEcs(), tag, part.operation,
                              text, id) == Korv::eOk)
                    (void)group->moveMemberAfter(id, members[0]);
            }
        }
    }
    if ((mask & QzDbData::kConnectedMod) && !group->isNewObject()) (void)data.applyStoryConectionData(group);
    if (mask & QzDbData::kLayerMod) {
        const CString name = data.layer();
        if (!name.IsEmpty()) {
            QzDbLayerManager_& layers = QzDbLayerManager_::instance();
            KvDbObjectId layer;
            if (layers.getLayerId(layer, name) != Korv::eOk || layer.isNull()) {
                // A layer that cannot be made or found leaves the id null, and the group keeps its layer (below).
                (void)layers.createStandardLayer(name, group);
                (void)layers.getLayerId(layer, name);
            }
            if (!layer.isNull()) (void)group->setLayer(layer);
        }
    }
    return result;
}

// ---- listing ---------------------------------------------------------------------------------

bool JnDbVolumeRoomDataManagerImp::isVolumeRoomGroup(QelDbMassGroup* group) {
    if (group == nullptr) return false;
    const KvDbObjectIdArray members = zqvol::membersOf(group);
    for (int i = 0; i < members.length(); ++i) {
        ScopedOpen<KvDbObject> member;
        const Korv::ErrorStatus es = member.open(members[i], KvDb::kForRead);
        if (es == Korv::eWasErased) continue;
        if (es != Korv::eOk) return false;
        const auto* element = QelDbMassElem::cast(member.object);
        if (element == nullptr || !zq::isVolumeRoom(element, false)) return false;
    }
    return true;
}

void JnDbVolumeRoomDataManagerImp::getVolumeRooms(KvDbDatabase* database, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    if (database == nullptr) return;
    ScopedOpen<KvDbBlockTableRecord> space;
    if (space.open(database->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (space.object->newIterator(it) != Korv::eOk) return;
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getEntityId(id) != Korv::eOk) continue;
        ScopedOpen<KvDbObject> object;
        if (object.open(id, KvDb::kForRead) != Korv::eOk || object.object->isA() != QelDbMassGroup::desc()) continue;
        const auto* group = QelDbMassGroup::cast(object.object);
        if (zq::isVolumeRoom(group, false) && group->isValidGroup()) ids.append(id);
    }
    delete it;
}
