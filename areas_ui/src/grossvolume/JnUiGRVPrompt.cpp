/// \file The gross-volume prompt: picks, the new mass group tagged as a gross
/// volume, the volume-room manager's construction, the erase question, the
/// sheet and what follows its OK. A new gross volume that is not finished is
/// erased with all its members on every path, an exception included.
#include "ZevaAreasUi/JnUiGRVPrompt.h"

#include <vector>

#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiPromptItem.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelResMgr.h"

namespace {

using Result = int;
constexpr Result kDone = QzUiPromptResult::kDone, kCancel = QzUiPromptResult::kCancel,
                 kAgain = QzUiPromptResult::kAskAgain, kBack = QzUiPromptResult::kBackToParent;

// An answer the prompt cannot make a gross volume of: said, and the prompt asks again; a
// script's answer ends the run at its line.
void refuse(unsigned id) { zeva::areas::refuseAnswer(id); }

// Objects that bound rooms: the host's building-object classes the room
// contour engine takes (walls and the grid assemblies).
bool isRoomBounding(const KvDbObject* object) {
    return object != nullptr &&
           (object->isKindOf(QelDbWall::desc()) || object->isKindOf(QelDbCurtainWallLayout::desc()) ||
            object->isKindOf(QelDbCurtainWallUnit::desc()) || object->isKindOf(QelDbWindowAssembly::desc()));
}

using Pick = JnUiGRVPick;

// The host's nested pick with the keywords set before; the status of the prompt.
int nestedPick(const CString& prompt, Pick& pick) {
    ads_name entity = {0, 0};
    ads_point at = {0, 0, 0};
    ads_matrix xform;
    resbuf* containers = nullptr;
    const int rc = kvedNEntSelP(prompt.GetString(), entity, at, 0, xform, &containers);
    if (rc != RTNORM) return rc;
    (void)kvdbGetObjectId(pick.id, entity);
    pick.point = KvGePoint3d(at[0], at[1], at[2]);
    pick.nesting = 0;
    pick.matrix = KvGeMatrix3d();
    if (containers != nullptr) {
        // The outermost container tells whether the pick lies in an external reference.
        pick.nesting = 1;
        for (const resbuf* c = containers; c != nullptr; c = c->rbnext) {
            KvDbObjectId ref;
            if (c->restype != RTENAME || kvdbGetObjectId(ref, c->resval.rlname) != Korv::eOk) continue;
            KvDbBlockReference* block = nullptr;
            if (kvdbOpenObject(block, ref, KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* record = nullptr;
            if (kvdbOpenObject(record, block->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                if (record->isFromExternalReference()) pick.nesting = 2;
                record->close();
            }
            block->close();
        }
        kvutRelRb(containers);
        if (pick.nesting == 2) {
            KvGeMatrix3d m;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) m(r, c) = xform[r][c];
            pick.matrix = m;
        }
    }
    return RTNORM;
}

// The story list of an object (a mass element brings its own story).
CString storyOf(const KvDbObject* object) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    // Always true: the names and the index are the answer (-1 when the object's story is not listed).
    (void)JnDbAreaStoryManager::instance().getStoryList(object, names, ids, index);
    if (index >= 0 && index < static_cast<long long>(names.size())) return CString(names[index].c_str());
    return CString();
}

} // namespace

JnUiGRVPrompt::JnUiGRVPrompt() : QzUiSelectPrompt(CString(), zeva::areas::text(1036) + L" ", nullptr) {
    mPickedPoint = KvGePoint3d(0, 0, 0);
    addItem(new QzUiPromptItem(zeva::areas::text(2014), static_cast<QzUiPromptHandler>(&JnUiGRVPrompt::selectSolid)));
}

JnUiGRVPrompt::~JnUiGRVPrompt() {
    if (mVolumeRoom != nullptr) mVolumeRoom->close();
    mVolumeRoom = nullptr;
}

void JnUiGRVPrompt::newRecord() {
    mRecord = std::make_unique<JnDbVolumeRoomData>();
    mRecord->setSector(mCollectionType == 2 ? L'R' : L'a');
    mRecord->setIs3dSolid(false);
}

bool JnUiGRVPrompt::appendVolumeRoom() {
    auto* group = new QelDbMassGroup;
    resbuf* chain = group->xData(QzDbUtils::qzAppName());
    if (chain == nullptr) chain = QzDbXdata::createQzChain();
    (void)QzDbXdata::writeInt16(chain, L"GRV", 1);
    (void)group->setXData(chain);
    QzDbXdata::killChain(chain);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    bool appended = false;
    if (db != nullptr && kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) == Korv::eOk) {
        appended = space->appendKvDbEntity(id, group) == Korv::eOk;
        space->close();
    }
    if (!appended) {
        delete group;
        mVolumeRoom = nullptr;
        mRecord.reset();
        return false;
    }
    mVolumeRoom = group;
    return true;
}

void JnUiGRVPrompt::eraseVolumeRoom() {
    if (mVolumeRoom == nullptr) return;
    (void)mVolumeRoom->upgradeOpen();
    const KvDbObjectIdArray members = mVolumeRoom->memberIds();
    for (int i = 0; i < members.length(); ++i) {
        KvDbEntity* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)member->erase();
        member->close();
    }
    (void)mVolumeRoom->erase();
    mVolumeRoom->close();
    mVolumeRoom = nullptr;
}

bool JnUiGRVPrompt::askEraseSource(const KvDbObjectId& source) {
    KvDbEntity* object = nullptr;
    if (kvdbOpenObject(object, source, KvDb::kForRead) != Korv::eOk) return false;
    const KvRxClass* kind = object->isA();
    object->close();
    if (kind != KvDbPolyline::desc() && kind != QelDbMassElem::desc() && kind != KvDb3dSolid::desc()) return true;
    const std::vector<zeva::areas::PromptKeyword> words = {{L"ZEVA_AREA_YES_KW", zeva::areas::text(1203)},
                                                           {L"ZEVA_AREA_NO_KW", zeva::areas::text(1204)}};
    for (;;) {
        const CString answer = zeva::areas::askKeyword(zeva::areas::text(1112), words, 1);
        if (answer.IsEmpty()) {
            eraseVolumeRoom();
            return false;
        }
        if (answer == L"ZEVA_AREA_NO_KW") return true;
        if (answer != L"ZEVA_AREA_YES_KW") continue;
        KvDbEntity* erased = nullptr;
        if (kvdbOpenObject(erased, source, KvDb::kForWrite) != Korv::eOk) continue;
        (void)erased->erase();
        erased->close();
        return true;
    }
}

void JnUiGRVPrompt::applyDataChanges() {
    if (mVolumeRoom == nullptr || mRecord == nullptr) return;
    Korv::ErrorStatus es = mVolumeRoom->upgradeOpen();
    mRecord->markAllModified();
    JnDbVolumeRoomData copy = *mRecord;
    if (es == Korv::eOk) es = JnDbVolumeRoomManager::instance()->setVolumeRoomData(mVolumeRoom, copy);
    if (mUnsaved == Korv::eOk) mUnsaved = es;
    (void)mVolumeRoom->downgradeOpen();
}

void JnUiGRVPrompt::connectStory() {
    if (!ZevaDbApp::isLoadedPlanesUi() || mVolumeRoom == nullptr || mRecord == nullptr) return;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long own = -1;
    // Always true: the names and the index are the answer (-1 when the object's story is not listed).
    (void)JnDbAreaStoryManager::instance().getStoryList(mVolumeRoom, names, ids, own);
    const std::wstring story = mRecord->story().GetString();
    for (size_t i = 0; i < names.size() && static_cast<int>(i) < ids.length(); ++i) {
        if (names[i] != story) continue;
        (void)mVolumeRoom->upgradeOpen();
        JnDbAreasData connection;
        connection.setConnected(true);
        (void)connection.applyStoryConnectionData(mVolumeRoom, ids[static_cast<int>(i)]);
        mRecord->setStoryConnectionInfo(mVolumeRoom);
        (void)mVolumeRoom->downgradeOpen();
        break;
    }
}

int JnUiGRVPrompt::finishVolumeRoom(const KvDbObjectId& picked, Source source, bool solid, const CString& solidStory) {
    (void)mVolumeRoom->downgradeOpen();
    if (!askEraseSource(picked)) {
        if (mVolumeRoom != nullptr) mVolumeRoom->close();
        mVolumeRoom = nullptr;
        return kCancel;
    }
    JnDbVolumeRoomManager* manager = JnDbVolumeRoomManager::instance();
    (void)JnDbVolumeRoomDisplayManager::instance().loadDispPropsTree(mVolumeRoom);
    // The group was built by this prompt a moment ago; a record it cannot read leaves the sheet's
    // defaults, and what the sheet then holds is what OK writes.
    (void)manager->getVolumeRoomData(mVolumeRoom, *mRecord);
    const double drawnHeight = mRecord->height();
    if (source == Source::kOutline) mRecord->setIs3dSolid(false);
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    (void)dialogs.loadGRVSettings(*mRecord);
    if (!solid) {
        // An outline picked on an upper storey belongs to that storey's rooms; in a building of
        // several storeys the sheet offers the storey's height, floor to floor (the remembered
        // height stays the default of a drawing of one storey; a typed height is taken).
        const JnDbAreaStoryManager& stories = JnDbAreaStoryManager::instance();
        const double base = JnDbAreaStoryManager::baseElevationOf(picked);
        const std::wstring own = stories.storyOfRoomsAt(base);
        if (!own.empty()) mRecord->setStory(own.c_str());
        const double storeyHeight = JnDbAreaStoryManager::storeyHeight(base, picked);
        if (storeyHeight > 0.0) mRecord->setHeight(storeyHeight);
    }
    if (solid) {
        mRecord->setStory(solidStory.GetString());
        if (solidStory.IsEmpty()) mRecord->setStory(storyOf(nullptr).GetString());
        mRecord->setHeight(drawnHeight);
        mRecord->setIs3dSolid(true);
    }
    dialogs.setCurrentVolumeRoom(mVolumeRoom);
    const bool ok = dialogs.editVolumeRoom(0, *mRecord, solid);
    dialogs.setCurrentVolumeRoom(nullptr);
    if (!ok) {
        eraseVolumeRoom();
        return solid ? kCancel : kAgain;
    }
    applyDataChanges();
    (void)mVolumeRoom->upgradeOpen();
    mVolumeRoom->recordGraphicsModified(true);
    const Korv::ErrorStatus display = JnDbVolumeRoomDisplayManager::instance().setDispPropsData(mVolumeRoom);
    if (mUnsaved == Korv::eOk) mUnsaved = display;
    (void)mVolumeRoom->downgradeOpen();
    if (ZevaDbApp::isLoadedPlanesUi()) {
        connectStory();
        if (!solid) {
            QzArray<JnDbVolumeRoomData::SubVolumeData> subs = mRecord->subVolumes();
            for (INT_PTR i = 0; i < subs.GetSize(); ++i) subs[i].state = JnDbVolumeRoomData::SubVolumeData::kUnchanged;
            mRecord->setSubVolumes(subs);
            applyDataChanges();
        }
    }
    (void)dialogs.saveGRVSettings(*mRecord);
    // The volume room stays; values of the sheet it did not take are said with the first status,
    // and the command counts as refused (a script run ends with status 1).
    if (mUnsaved != Korv::eOk) {
        CString message;
        message.Format(zeva::areas::text(4057).GetString(), static_cast<int>(mUnsaved),
                       QelResMgr::statusText(mUnsaved));
        kv::reportCommandRefused(message.GetString());
        mUnsaved = Korv::eOk;
    }
    mCreated = mVolumeRoom->objectId();
    mVolumeRoom->close();
    mVolumeRoom = nullptr;
    return kDone;
}

int JnUiGRVPrompt::doPrompt() {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    for (;;) {
        CString display, keywords;
        getPromptStrings(display, keywords);
        kvedInitGet(RSG_OTHER, keywords.GetString());
        Pick pick;
        const int rc = nestedPick(L"\n" + display + L" ", pick);
        if (rc == RTCAN) return kCancel;
        if (rc == RTNONE || rc == RTKWORD) {
            int result = kAgain;
            if (rc == RTNONE) {
                result = callDefault();
            } else {
                wchar_t word[512] = {0};
                if (kvedGetInput(word, 512) != RTNORM) return 30;
                result = callSelectedItem(CString(word));
            }
            if (result == kDone || result == kCancel) return result;
            if (result == kBack) return 30;
            continue;
        }
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            refuse(4049);
            continue;
        }
        // The point moves onto the picked object's outline, so that it names the
        // face (inner or outer) whose contour the gross volume follows.
        const ads_point at = {pick.point.x, pick.point.y, pick.point.z};
        ads_point snapped = {0, 0, 0};
        if (kvedOsnap(at, L"_NEAR", snapped) == RTNORM) pick.point = KvGePoint3d(snapped[0], snapped[1], snapped[2]);
        mPickedObject = pick.id;
        mPickedPoint = pick.point;
        newRecord();
        if (!appendVolumeRoom()) return kCancel;
        const int result = createFromPick(pick);
        if (result == kDone || result == kCancel) return result;
    }
}

int JnUiGRVPrompt::createFromPick(const Pick& pick) {
    // Whatever leaves this step early takes the new volume room with it.
    struct Guard {
        JnUiGRVPrompt* prompt;
        bool armed = true;
        ~Guard() {
            if (armed) prompt->eraseVolumeRoom();
        }
    } guard{this};
    KvDbEntity* object = nullptr;
    if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) return kAgain;
    JnDbVolumeRoomManager* manager = JnDbVolumeRoomManager::instance();
    Source source = Source::kBody;
    if (auto* polyline = KvDbPolyline::cast(object)) {
        const bool closed = polyline->isClosed();
        object->close();
        if (!closed) {
            refuse(8041);
            return kAgain;
        }
        const Korv::ErrorStatus es = manager->createVolumeRoomFromObject(*mRecord, mVolumeRoom, pick.id, pick.matrix);
        if (es != Korv::eOk) {
            refuse(es == 3 ? 8041 : 5047);
            return kAgain;
        }
    } else if (isRoomBounding(object)) {
        object->close();
        const Korv::ErrorStatus es = manager->createVolumeRoom(*mRecord, mVolumeRoom, pick.point, pick.id, pick.matrix);
        if (es != Korv::eOk) {
            refuse(es == 3 || es == 4 ? 4007 : 5047);
            return kAgain;
        }
        source = Source::kOutline;
    } else {
        object->close();
        refuse(4007);
        return kAgain;
    }
    guard.armed = false;
    try {
        return finishVolumeRoom(pick.id, source, false, CString());
    } catch (...) {
        eraseVolumeRoom();
        throw;
    }
}

int JnUiGRVPrompt::selectSolid(QzUiPromptItem*) {
    Pick pick;
    for (;;) {
        const int rc = nestedPick(L"\n" + zeva::areas::text(1040) + L": ", pick);
        if (rc == RTCAN) return kCancel;
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            refuse(4049);
            continue;
        }
        KvDbEntity* object = nullptr;
        CString story;
        bool body = false;
        if (kvdbOpenObject(object, pick.id, KvDb::kForRead) == Korv::eOk) {
            body = object->isA() == QelDbMassElem::desc() || object->isA() == KvDb3dSolid::desc();
            story = storyOf(object->isA() == QelDbMassElem::desc() ? object : nullptr);
            object->close();
        }
        if (!body) continue;
        newRecord();
        if (!appendVolumeRoom()) return kCancel;
        const Korv::ErrorStatus es =
            JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(*mRecord, mVolumeRoom, pick.id, pick.matrix);
        if (es != Korv::eOk) {
            eraseVolumeRoom();
            refuse(es == 3 ? 8041 : 5047);
            continue;
        }
        try {
            return finishVolumeRoom(pick.id, Source::kBody, true, story);
        } catch (...) {
            eraseVolumeRoom();
            throw;
        }
    }
}
