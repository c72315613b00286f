/// \file The command stack, the room update queue, the label prefixes and the
/// free-attribute indexes of the application object.
#include <algorithm>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelbase/QelResMgr.h"

namespace {
bool gNeedUpdateBeforeDraw = false;
const CString kNoCommand;

// An object opened for write and closed on every way out.
struct OpenedObject {
    explicit OpenedObject(const KvDbObjectId& id) { status = kvdbOpenObject(object, id, KvDb::kForWrite); }
    ~OpenedObject() {
        if (object != nullptr) object->close();
    }
    OpenedObject(const OpenedObject&) = delete;
    OpenedObject& operator=(const OpenedObject&) = delete;
    KvDbObject* object = nullptr;
    Korv::ErrorStatus status = Korv::eOk;
};

// Ends the transaction of updateAreas on every way out: with the result when
// the walk completed, aborted when an exception left it.
class TransactionScope {
public:
    explicit TransactionScope(Korv::ErrorStatus& result) : mResult(result) {
        mResult = QzDbUtils::startTransaction();
        mActive = mResult == Korv::eOk;
    }
    ~TransactionScope() {
        if (mActive) (void)QzDbUtils::endTransaction(mCompleted ? Korv::eOk : Korv::eNotApplicable);
    }
    void complete() { mCompleted = true; }
    bool active() const { return mActive; }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    Korv::ErrorStatus& mResult;
    bool mActive = false;
    bool mCompleted = false;
};
} // namespace

void ZevaDbAppQuantities::popCommand() {
    if (mCommands.GetSize() > 0) mCommands.RemoveAt(mCommands.GetSize() - 1);
}

const CString& ZevaDbAppQuantities::pickCommand() const { return mCommands.GetSize() > 0 ? mCommands[0] : kNoCommand; }

Korv::ErrorStatus ZevaDbAppQuantities::recordToUpdateAreaId(const KvDbObjectId& room) {
    if (!ZevaDbApp::isLoadedAreasUi()) return Korv::eNotApplicable;
    if (std::find(mRoomQueue.begin(), mRoomQueue.end(), room) != mRoomQueue.end()) return Korv::eDuplicateKey;
    mRoomQueue.push_back(room);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::recordToUpdateFloorId(const KvDbObjectId& floorArea) {
    if (!ZevaDbApp::isLoadedAreasUi()) return Korv::eNotApplicable;
    mFloorQueue = floorArea;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::roomChanged(const KvDbObjectId& room) {
    const CString& outer = pickCommand();
    if (!mCommand || outer.CompareNoCase(L"MOD") == 0 || outer.CompareNoCase(L"ZEVA_MODIFY") == 0)
        return Korv::eNotApplicable;
    return recordToUpdateAreaId(room);
}

Korv::ErrorStatus ZevaDbAppQuantities::updateAreas() {
    if (!ZevaDbApp::isLoadedAreasUi() || mCommands.GetSize() > 1) return Korv::eNotApplicable;
    if (mRoomQueue.empty() && mFloorQueue.isNull()) return Korv::eNotApplicable;
    QzDbCacheManager::instance().setActive(true, true);
    ZevaDbApp::updateXRefsData();
    Korv::ErrorStatus result = Korv::eOk;
    try {
        {
            TransactionScope transaction(result);
            const ZevaDbAreaRoom::RecalculationPass pass;
            const size_t count = mRoomQueue.size();
            auto it = mRoomQueue.begin();
            for (size_t i = 0; transaction.active() && i < count && it != mRoomQueue.end(); ++i, ++it) {
                if (!it->isValid()) continue;
                OpenedObject opened(*it);
                if (auto* room = ZevaDbAreaRoom::cast(opened.object))
                    (void)room->updateDirtyAreaRoom(false, true, false);
            }
            transaction.complete();
        }
        if (mFloorQueue.isValid()) {
            OpenedObject opened(mFloorQueue);
            result = opened.status;
            if (auto* floor = ZevaDbFloorArea::cast(opened.object)) (void)floor->updateDirtyFloorArea();
        }
    } catch (...) {
        // The pass ends; the queue is emptied below all the same.
    }
    mRoomQueue.clear();
    mFloorQueue = KvDbObjectId();
    QzDbCacheManager::instance().setActive(false, true);
    return result;
}

void ZevaDbAppQuantities::setNeedUpdateBeforeDraw(bool on) {
    gNeedUpdateBeforeDraw = on;
    // The area representations refresh the reference data before their next drawing.
    ZevaDbDispRepAreaFloor::mbNeedUpdateBeforeDraw = on;
    ZevaDbDispRepQuantityId::mbNeedUpdateBeforeDraw = on;
    ZevaDbDispRepAreaRoomGroup::mbNeedUpdateBeforeDraw = on;
}
bool ZevaDbAppQuantities::needUpdateBeforeDraw() { return gNeedUpdateBeforeDraw; }

void ZevaDbAppQuantities::readPrefixFromReg() {
    ZevaDbAppQuantities* app = getApp();
    if (app == nullptr) return;
    QzRegistry_ reg(L"Areas_Room", KvDb::kForRead, L"AREAS_ROOM", false);
    struct Row {
        const wchar_t* value;
        unsigned text;
    };
    const Row rows[10] = {{L"PrefixLIVINGAREA", 8032},     {L"PrefixREALAREA", 8033},  {L"PrefixREALROOMAREA", 8078},
                          {L"PrefixUNFINISHEDAREA", 8136}, {L"PrefixCIRCUMFER", 8034}, {L"PrefixSECTOR", 8035},
                          {L"PrefixENCLOSURE", 8075},      {L"PrefixTLFF", 8037},      {L"PrefixTLUF", 8036},
                          {L"PrefixFLOORFIN", 8038}};
    for (int i = 0; i < 10; ++i) {
        std::wstring fallback;
        if (!QelResMgr::loadString(moduleNameText(), rows[i].text, fallback)) fallback = L"@";
        CString value;
        if (!reg.getString(rows[i].value, value, fallback.c_str())) value = fallback.c_str();
        app->mPrefixes[i] = value;
    }
}

int zq::takeFreeIndex(QzArray<int>& list) {
    const int n = static_cast<int>(list.GetSize());
    for (int i = 0; i < n; ++i) {
        if (!list.contains(i)) {
            list.InsertAt(i, i);
            return i;
        }
    }
    list.Add(n);
    return n;
}

Korv::ErrorStatus ZevaDbAppQuantities::generateFreeAttrIndex(int& index, bool rooms) {
    index = zq::takeFreeIndex(freeAttrIndexes(rooms));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::removeFreeAttrIndex(const int& index, bool rooms) {
    QzArray<int>& list = freeAttrIndexes(rooms);
    const INT_PTR at = list.find(index);
    if (at < 0) return Korv::eInvalidKey;
    list.RemoveAt(at);
    return Korv::eOk;
}

namespace {
// Adds the free-attribute indexes of the list that are not in `indexes` yet.
void addIndexes(const QzArray<JnDbAreaRoomData::FreeAttr>& attrs, QzArray<int>& indexes) {
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i)
        if (!indexes.contains(attrs[i].index)) indexes.Add(attrs[i].index);
}

// The list without attributes equal to an earlier one; true when any was dropped.
bool withoutDuplicates(const QzArray<JnDbAreaRoomData::FreeAttr>& attrs, QzArray<JnDbAreaRoomData::FreeAttr>& out) {
    out.RemoveAll();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        bool seen = false;
        for (INT_PTR k = 0; k < out.GetSize() && !seen; ++k) seen = out[k] == attrs[i];
        if (!seen) out.Add(attrs[i]);
    }
    return out.GetSize() != attrs.GetSize();
}
} // namespace

Korv::ErrorStatus ZevaDbAppQuantities::updateFreeAttrIndexesLists(bool removeDuplicates) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    Korv::ErrorStatus last = Korv::eOk;
    mGroupIndexes.RemoveAll();
    KvArray<KvDbObjectId> groups;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, groups);
    for (int i = 0; i < groups.length(); ++i) {
        KvDbObject* obj = nullptr;
        if ((last = kvdbOpenObject(obj, groups[i], KvDb::kForRead)) != Korv::eOk) continue;
        if (auto* group = ZevaDbRoomGroup::cast(obj)) addIndexes(group->freeAttributes(), mGroupIndexes);
        obj->close();
    }
    mRoomIndexes.RemoveAll();
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        KvDbObject* obj = nullptr;
        if ((last = kvdbOpenObject(obj, rooms[i], KvDb::kForRead)) != Korv::eOk) continue;
        auto* room = ZevaDbAreaRoom::cast(obj);
        if (room != nullptr) {
            addIndexes(room->freeAttributes(), mRoomIndexes);
            QzArray<JnDbAreaRoomData::FreeAttr> shortened;
            if (removeDuplicates && withoutDuplicates(room->freeAttributes(), shortened) &&
                obj->upgradeOpen() == Korv::eOk)
                room->setFreeAttributes(shortened);
        }
        obj->close();
    }
    return last;
}
