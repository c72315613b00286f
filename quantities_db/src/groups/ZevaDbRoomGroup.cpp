/// \file The room group's class, style, members, notifications, erase and
/// transform, and the member record's refresh from its object.
#include <cwctype>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaAreaMemberTexts.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelResMgr.h"

using SubRoom = JnDbAreaRoomGroupData::SubRoom;

ZQ_DEFINE_DB(ZevaDbRoomGroup, L"QelDbGeo")

ZevaDbRoomGroup::ZevaDbRoomGroup() : mAcceptDragFrom(0x21) {}
ZevaDbRoomGroup::~ZevaDbRoomGroup() = default;

std::wstring ZevaDbRoomGroup::displayName() {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), 8070, text)) text.clear();
    return text;
}

Korv::ErrorStatus ZevaDbRoomGroup::open(ZevaDbRoomGroup*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                        bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbRoomGroup::openTrans(ZevaDbRoomGroup*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zq::openTransAs(out, id, mode, openErased);
}

// ---- style ------------------------------------------------------------------------------

namespace {
bool isGroupStyle(const KvDbObjectId& id, bool allowErased) {
    if (id.isNull() || !id.isValid() || (!allowErased && id.isErased())) return false;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead, allowErased) != Korv::eOk) return false;
    const bool ok = ZevaDbAreaRoomGroupStyle::cast(obj) != nullptr;
    obj->close();
    return ok;
}
} // namespace

KvDbObjectId ZevaDbRoomGroup::styleId() const {
    assertReadEnabled();
    if (!mStyleId.isNull() && mStyleId.isValid() && !mStyleId.isErased()) return mStyleId;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr ? ZevaDictAreaRoomGroupStyle::getStandardStyle(db) : KvDbObjectId();
}

Korv::ErrorStatus ZevaDbRoomGroup::setStyleId(const KvDbObjectId& id) {
    if (id.isNull()) return Korv::eNullId;
    if (id == mStyleId) return Korv::eOk;
    if (!isGroupStyle(id, true)) return Korv::eNotInDatabase;
    assertWriteEnabled();
    mStyleId = id;
    return Korv::eOk;
}

KvRxClass* ZevaDbRoomGroup::styleClass() const {
    assertReadEnabled();
    return isGroupStyle(mStyleId, true) ? ZevaDbAreaRoomGroupStyle::desc() : nullptr;
}

// ---- members ----------------------------------------------------------------------------

Korv::ErrorStatus ZevaDbRoomGroup::incrementChildsParent() {
    assertWriteEnabled();
    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        ZevaDbRoomGroup* child = nullptr;
        if (open(child, mSubRooms[i].roomId, KvDb::kForWrite) != Korv::eOk) continue;
        child->incrementParents();
        child->close();
    }
    return Korv::eOk;
}

void ZevaDbRoomGroup::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erased) {
    assertWriteEnabled();
    for (int i = static_cast<int>(mSubRooms.GetSize()) - 1; i >= 0; --i)
        if (!mSubRooms[i].xrefId.isNull() && erased.contains(mSubRooms[i].xrefId)) mSubRooms.RemoveAt(i);
}

void ZevaDbRoomGroup::deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    auto samePath = [&path](const QzArray<KvDbHandle>& p) {
        if (p.GetSize() != path.GetSize()) return false;
        for (INT_PTR k = 0; k < path.GetSize(); ++k) {
            bool found = false;
            for (INT_PTR j = 0; j < p.GetSize() && !found; ++j) found = p[j] == path[k];
            if (!found) return false;
        }
        return true;
    };
    for (int i = static_cast<int>(mSubRooms.GetSize()) - 1; i >= 0; --i)
        if (mSubRooms[i].xrefHandle == xrefHandle && samePath(mSubRooms[i].refPath)) mSubRooms.RemoveAt(i);
}

void ZevaDbRoomGroup::updateXRefIds() {
    assertWriteEnabled();
    for (int i = static_cast<int>(mSubRooms.GetSize()) - 1; i >= 0; --i) {
        SubRoom& m = mSubRooms[i];
        if (m.xrefId.isNull()) continue;
        if (zq::currentXrefBlock(m.xrefId, m.xrefHandle).isNull()) {
            mSubRooms.RemoveAt(i);
            continue;
        }
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, m.xrefId, KvDb::kForRead) != Korv::eOk) continue;
        const bool resolved = block->xrefStatus() == KvDb::kXrfResolved;
        block->close();
        // A reference that is not resolved keeps its members until it resolves again.
        if (!resolved) continue;
        KvDbXrefObjectId xid;
        KvDbObjectId id;
        if (xid.setXrefId(m.xrefId, m.handle) != Korv::eOk || xid.resolveObjectId(id) != Korv::eOk || !id.isValid() ||
            id.isErased()) {
            mSubRooms.RemoveAt(i);
            continue;
        }
        m.roomId = id;
    }
}

void ZevaDbRoomGroup::getReferencedObjects(KvArray<KvDbObjectId>& ids) const {
    assertReadEnabled();
    ids.append(styleId());
    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        if (mSubRooms[i].xrefName.IsEmpty()) ids.append(mSubRooms[i].roomId);
        ids.append(mSubRooms[i].xrefId);
    }
}

namespace {
// Whether the refurbishment module keeps references to the erased object:
// its states 0 and 1 while refurbishment states are in use.
bool refurbishKeeps(const KvDbObject* object) {
    ZevaIfRefurbish* service = queryIfRefurbish();
    if (service == nullptr || service->getRefurbishMode(nullptr, 0) == 0) return false;
    const int state = service->getRefurbishMode(object, 0);
    return state == 0 || state == 1;
}

bool groupAutoUpdate() {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForRead) != Korv::eOk) return false;
    const bool on = record->groupAutoUpdate();
    record->close();
    return on;
}

bool groupHatching() {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForRead) != Korv::eOk) return false;
    const bool on = record->groupHatching();
    record->close();
    return on;
}
} // namespace

void ZevaDbRoomGroup::message(const KvDbObject* related, int kind) {
    if (related == nullptr || (kind != 1 && kind != 2)) return;
    const bool upgraded = !isWriteEnabled();
    if (upgraded && upgradeOpen() != Korv::eOk) return;
    if (kind == 2 && !refurbishKeeps(related)) {
        const KvDbBlockReference* ref =
            related->isA() == KvDbBlockReference::desc() ? static_cast<const KvDbBlockReference*>(related) : nullptr;
        for (int i = static_cast<int>(mSubRooms.GetSize()) - 1; i >= 0; --i) {
            const SubRoom& m = mSubRooms[i];
            const bool hit = ref != nullptr ? (m.xrefHandle == related->handle() && m.xrefId == ref->blockTableRecord())
                                            : m.roomId == related->objectId();
            if (hit) mSubRooms.RemoveAt(i);
        }
    }
    recordGraphicsModified(true);
    if (groupAutoUpdate()) updateData();
    if (upgraded) (void)downgradeOpen();
}

void ZevaDbRoomGroup::summaryInfo(std::vector<std::pair<std::wstring, std::wstring>>& entries) const {
    assertReadEnabled();
    entries.emplace_back(L"Room Group No.", mNumber.GetString());
    entries.emplace_back(L"Description", mDescription.GetString());
}

// ---- erase and transform --------------------------------------------------------------------

Korv::ErrorStatus ZevaDbRoomGroup::subErase(bool erasing) {
    if (Korv::ErrorStatus es = QelDbGeo::subErase(erasing); es != Korv::eOk) return es;
    bool heldRooms = false;
    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        ZevaDbRoomGroup* child = nullptr;
        if (open(child, mSubRooms[i].roomId, KvDb::kForWrite) == Korv::eOk) {
            // Unerasing gives the member its parent back.
            if (erasing) child->decrementParents();
            else child->incrementParents();
            child->close();
            continue;
        }
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, mSubRooms[i].roomId, KvDb::kForRead) == Korv::eOk) {
            heldRooms = true;
            room->close();
        }
    }
    if (erasing && database() != nullptr) {
        KvDbDictionary* named = nullptr;
        if (database()->getNamedObjectsDictionary(named, KvDb::kForRead) == Korv::eOk) {
            KvDbObjectId areasId, managerId;
            KvDbDictionary* areas = nullptr;
            const bool found = named->getAt(ZevaDbGlobalAreasRecord::dictionaryKey(), areasId) == Korv::eOk;
            named->close();
            if (found && kvdbOpenObject(areas, areasId, KvDb::kForRead) == Korv::eOk) {
                const bool has = areas->getAt(ZevaDbAreasGroupingManager::recordKey(), managerId) == Korv::eOk;
                areas->close();
                ZevaDbAreasGroupingManager* manager = nullptr;
                if (has && kvdbOpenObject(manager, managerId, KvDb::kForWrite) == Korv::eOk) {
                    manager->removeGrouping(objectId(), KvDbObjectId(), QzArray<KvDbHandle>());
                    manager->close();
                }
            }
        }
    }
    if (heldRooms && groupHatching()) JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
    return Korv::eOk;
}

namespace {
bool commandIs(const std::wstring& active, const wchar_t* name) {
    std::wstring upper;
    for (wchar_t c : active) upper += static_cast<wchar_t>(std::towupper(c));
    return upper == name || upper == std::wstring(L"_") + name;
}
} // namespace

Korv::ErrorStatus ZevaDbRoomGroup::transformBy(const KvGeMatrix3d& xform) {
    const std::vector<std::wstring>& active = KvEdCommandStack::instance().activeCommands();
    if (active.empty()) return Korv::eDataMissing;
    const std::wstring& command = active.back();
    if (!commandIs(command, L"ROTATE")) {
        assertWriteEnabled();
        KvGePoint3d p(mStartPoint.x, mStartPoint.y, 0.0);
        p.transformBy(xform);
        mStartPoint = KvGePoint2d(p.x, p.y);
    }
    if (commandIs(command, L"MIRROR")) return QelDbGeo::transformBy(KvGeMatrix3d());
    return QelDbGeo::transformBy(xform);
}

// ---- the member record -------------------------------------------------------------------------

void JnDbAreaRoomGroupData::SubRoom::initData(const double& reduction) {
    xrefMissing = false;
    KvDbObjectId id = roomId;
    std::unique_ptr<zq::SideDrawing> side;
    if (!xrefName.IsEmpty()) {
        side = std::make_unique<zq::SideDrawing>(xrefName.GetString(), _SH_DENYWR);
        if (side->status() != Korv::eOk) {
            xrefMissing = true;
            return;
        }
        id = side->idOf(handle);
    }
    (void)zq::memberTexts(id, reduction, true, number, description, level, area);
    isAreaRoom = zq::isAreaRoom(id);
}
