/// \file The room prompt: points inside boundaries become area rooms.
#include "ZevaAreasUi/JnUiRoomPrompt.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

// The keywords of the point prompt: resource text and the global name a handler answers to.
struct RoomKeyword {
    unsigned id;
    bool baseUi;
    const wchar_t* global;
};
const RoomKeyword kRoomKeywords[] = {
    {2001, false, L"Object"},        {2002, false, L"Draw"}, {2003, false, L"Select"},
    {2016, false, L"BoundarySet"},   {2024, false, L"BoundaryObjects"},
    {10206, true, L"Undo"},          {10205, true, L"Settings"},
};

CString keywordText(const RoomKeyword& k) {
    return QzUiUtils::formatStr4QelUiPr(k.baseUi ? zeva::areas::baseUiText(k.id) : zeva::areas::text(k.id));
}

// The seven low bits of SORTENTS set, so that the draw order is kept for every kind of object.
void ensureSortents() {
    resbuf rb = {};
    if (kvedGetVar(L"SORTENTS", &rb) != RTNORM || rb.restype != RTSHORT) return;
    const int value = rb.resval.rint;
    if ((value & 127) == 127) return;
    resbuf set = {};
    set.restype = RTSHORT;
    set.resval.rint = static_cast<short>(value | 127);
    (void)kvedSetVar(L"SORTENTS", &set);
}

KvGePoint3d toWorld(const ads_point p) {
    resbuf from = {}, to = {};
    from.restype = RTSHORT;
    from.resval.rint = 1;
    to.restype = RTSHORT;
    to.resval.rint = 0;
    ads_point w = {p[0], p[1], p[2]};
    if (kvedTrans(p, &from, &to, 0, w) != RTNORM) return KvGePoint3d(p[0], p[1], p[2]);
    return KvGePoint3d(w[0], w[1], w[2]);
}

} // namespace

JnUiRoomPrompt::JnUiRoomPrompt() {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    QzGeContourEng::setDirty(true);
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.setMode(0);
    (void)manager.loadRoomSettings(mRoomData);
    mRoomData.setLayer(QelRmCString(QzDbLayerName(L"ROOM", true, true).layerName().c_str()));
}

JnUiRoomPrompt::~JnUiRoomPrompt() {
    QzGeContourEng::setDirty(true);
    if (mRoom != nullptr) {
        if (mRoom->objectId().isNull()) {
            delete mRoom;
        } else {
            (void)mRoom->erase();
            mRoom->close();
        }
        mRoom = nullptr;
    }
    (void)JnUiAreasDialogManager::instance().saveRoomSettings(mRoomData);
}

void JnUiRoomPrompt::applyDataChanges() {
    if (mRoom == nullptr) return;
    // The record keeps its modified mask for the next room.
    JnDbAreaRoomData copy = mRoomData;
    (void)JnDbAreaRoomManager::instance().writeRoomData(mRoom, copy);
}

CString JnUiRoomPrompt::keywordList() const {
    CString local, global;
    for (const RoomKeyword& k : kRoomKeywords) {
        local += keywordText(k) + L" ";
        global += CString(L" ") + k.global;
    }
    return local + L"_" + global;
}

int JnUiRoomPrompt::doPrompt() {
    QzGeContourEng::setDirty(true);
    CString message = zeva::areas::text(1007) + L" [";
    for (const RoomKeyword& k : kRoomKeywords) message += keywordText(k) + L"/";
    message.SetAt(message.GetLength() - 1, L']');
    message = L"\n" + message + L": ";
    const CString keywords = keywordList();
    for (;;) {
        kvedInitGet(RSG_OTHER, keywords.GetString());
        ads_point p = {0, 0, 0};
        const int rc = kvedGetPoint(nullptr, message.GetString(), p);
        if (rc == RTCAN || rc == RTNONE) {
            mEscape = true;
            return kCancelled;
        }
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) != RTNORM) continue;
            const int code = callKeyword(CString(text));
            if (code == kDone || code == kCancelled) return code;
            continue;
        }
        if (rc == RTNORM) (void)pickRoom(toWorld(p));
    }
}

int JnUiRoomPrompt::callKeyword(const CString& keyword) {
    if (keyword.CompareNoCase(L"BoundarySet") == 0) return onBoundarySet();
    if (keyword.CompareNoCase(L"Undo") == 0) return onUndo();
    return kAgain;
}

bool JnUiRoomPrompt::pickRoom(const KvGePoint3d& worldPoint) {
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    const Korv::ErrorStatus es = manager.createAreaRoom(mRoomData, mRoom, worldPoint, KvDbObjectId(), mFirstPick);
    QzGeContourEng::setDirty(false);
    mFirstPick = false;
    if (es != Korv::eOk) {
        zeva::areas::printMessage(4001);
        return false;
    }
    bool automaticStamp = true;
    (void)manager.getAutomaticStamp(automaticStamp);
    if (!automaticStamp) {
        ads_point s = {0, 0, 0};
        int rc = RTERROR;
        const CString prompt = L"\n" + zeva::areas::text(1021) + L": ";
        while ((rc = kvedGetPoint(nullptr, prompt.GetString(), s)) != RTNORM) {
            // A cancelled stamp point adds no room; the room is kept for the next pick.
            if (rc == RTCAN || rc == RTNONE) return false;
        }
        const KvGePoint2d reference = mRoom->profile().centroid();
        mRoom->setPositionOffset(KvGeVector2d(s[0] - reference.x, s[1] - reference.y));
    }
    if (!appendRoom()) return false;
    KvArray<KvDbObjectId> group;
    group.append(mLastRoomId);
    mUndoGroups.push_back(group);
    CString number = mRoomData.roomNo();
    mRoomData.setRoomNo(stepRoomNumber(number, false));
    return true;
}

bool JnUiRoomPrompt::appendRoom() {
    applyDataChanges();
    mRoomData.setConnected(true);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(id, mRoom) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete mRoom;
        mRoom = nullptr;
        return false;
    }
    space->close();
    ensureSortents();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    (void)manager.moveToBottom(mRoom);

    std::vector<std::wstring> names;
    KvDbObjectIdArray storyIds;
    long long index = 0;
    (void)JnDbAreaStoryManager::instance().getStoryList(nullptr, names, storyIds, index);
    if (ZevaDbApp::isLoadedPlanesUi()) {
        const int story = mRoomData.storyIndex();
        const KvDbObjectId storyId = story >= 0 && story < storyIds.length() ? storyIds[story] : KvDbObjectId();
        mRoomData.setConnected(true);
        (void)mRoomData.applyStoryConnectionData(mRoom, storyId);
        mRoomData.setStoryConnectionInfo(mRoom);
    } else {
        (void)mRoomData.connectToDummyStory(mRoom, mRoomData.level());
        const KvGePoint3d location = mRoom->location();
        (void)mRoom->setLocation(location + KvGeVector3d(0, 0, QzUiUtils::defaultElevation()));
    }
    manager.updateAreaRoom(mRoom);
    mLastRoomId = mRoom->objectId();
    mRoom->close();
    mRoom = nullptr;
    return true;
}

int JnUiRoomPrompt::onBoundarySet() {
    const wchar_t* globals[] = {L"ZEVA_BOUNDARY_BP_KW", L"ZEVA_BOUNDARY_2D_KW", L"ZEVA_BOUNDARY_ALL_KW"};
    const unsigned ids[] = {5085, 5086, 5087};
    CString local, global, shown;
    for (int i = 0; i < 3; ++i) {
        const CString text = QzUiUtils::formatStr4QelUiPr(zeva::areas::text(ids[i]));
        local += text + L" ";
        global += CString(L" ") + globals[i];
        shown += (i ? L"/" : L"") + text;
    }
    const int current = mRoomData.boundarySet() <= 1 ? static_cast<int>(mRoomData.boundarySet()) : 2;
    const CString prompt = L"\n" + zeva::areas::text(2016) + L" [" + shown + L"] <" +
                           QzUiUtils::formatStr4QelUiPr(zeva::areas::text(ids[current])) + L">: ";
    const CString list = local + L"_" + global;
    for (;;) {
        kvedInitGet(0, list.GetString());
        wchar_t answer[512] = {0};
        const int rc = kvedGetKword(prompt.GetString(), answer, 512);
        if (rc == RTCAN) return kCancelled;
        int chosen = -1;
        if (rc == RTNONE) chosen = current;
        for (int i = 0; rc == RTNORM && i < 3; ++i)
            if (CString(answer).CompareNoCase(globals[i]) == 0) chosen = i;
        if (chosen < 0) continue;
        mRoomData.setBoundarySet(static_cast<JnDbAreaRoomData::BoundarySet>(chosen));
        return kAgain;
    }
}

int JnUiRoomPrompt::onUndo() {
    if (mUndoGroups.empty()) return kAgain;
    const KvArray<KvDbObjectId> group = mUndoGroups.back();
    for (int i = 0; i < group.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, group[i], KvDb::kForWrite) != Korv::eOk) continue;
        JnDbAreaRoomData data;
        if (JnDbAreaRoomManager::instance().readRoomData(room, data) == Korv::eOk) mRoomData.setRoomNo(data.roomNo());
        (void)room->erase();
        room->close();
    }
    mUndoGroups.pop_back();
    return kAgain;
}
