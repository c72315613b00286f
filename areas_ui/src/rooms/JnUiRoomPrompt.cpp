/// \file The room prompt: points inside boundaries become area rooms.
#include "ZevaAreasUi/JnUiRoomPrompt.h"

#include "../core/JnUiAreasInput.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelUiSelection.h"

namespace {

KvGePoint3d toWorld(const ads_point p) { return zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2])); }

CString promptText(unsigned id) { return L"\n" + zeva::areas::text(id) + L": "; }

// Erases an object of the drawing; false when it does not open.
bool eraseObject(const KvDbObjectId& id) {
    KvDbEntity* e = nullptr;
    if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) return false;
    (void)e->erase();
    e->close();
    return true;
}

// A temporary copy of an object seen through a reference, erased when it goes out of scope.
struct TemporaryCopy {
    KvDbObjectId id;
    TemporaryCopy() = default;
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    ~TemporaryCopy() {
        if (id.isNull()) return;
        KvArray<KvDbObjectId> ids;
        ids.append(id);
        JnDbAreaRoomManager::instance().eraseObject(ids);
    }
};

} // namespace

JnUiRoomPrompt::JnUiRoomPrompt() : QzUiSelectPrompt(L"", zeva::areas::text(1007), nullptr) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    QzGeContourEng::setDirty(true);
    setEscape(false);
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.setMode(0);
    (void)manager.loadRoomSettings(mRoomData);
    mRoomData.setLayer(QelRmCString(getLayerName(L"ROOM").GetString()));
    addKeywords();
    // The palette beside the prompt shows and edits the next room's record.
    const bool din2016 = mCollectionType == 2;
    const UINT templateId = din2016 ? 11069 : 1005;
    auto* palette = new JnUiRoomModeless(templateId, din2016 ? 1561 : 1541, this, &mRoomData);
    if (palette->Create(templateId, kvedGetKorvFrame())) {
        setSelectDialog(palette);
        focusCommandLine();
    } else {
        delete palette;
    }
}

JnUiRoomModeless* JnUiRoomPrompt::palette() const { return dynamic_cast<JnUiRoomModeless*>(selectDialog()); }

void JnUiRoomPrompt::refreshPalette() {
    if (JnUiRoomModeless* p = palette()) p->updateControls();
}

int JnUiRoomPrompt::onSettings(QzUiPromptItem*) {
    JnUiRoomModeless* p = palette();
    if (p != nullptr && p->GetSafeHwnd()) p->ShowWindow(SW_HIDE);
    (void)JnUiAreasDialogManager::instance().editAreaRoom(mRoomData, 0);
    if (p != nullptr) {
        // The sheet may have brought a name or percentage the lists lack.
        JnUiRoomParameters table;
        p->currentParameterRow = table.rowCount();
        for (int i = 0; i < table.rowCount(); ++i)
            if (table.descriptions[i] == mRoomData.description()) {
                p->currentParameterRow = i;
                break;
            }
        if (CComboBox* names = dynamic_cast<CComboBox*>(p->getProperty(1179)); names && names->GetSafeHwnd()) {
            int found = names->FindStringExact(-1, mRoomData.description().GetString());
            if (found < 0) found = names->AddString(mRoomData.description().GetString());
            p->currentParameterRow = found;
        }
        CString percent;
        percent.Format(L"%d", static_cast<int>(mRoomData.accountability()));
        if (CComboBox* list = dynamic_cast<CComboBox*>(p->getProperty(1180));
            list && list->GetSafeHwnd() && list->FindStringExact(-1, percent.GetString()) < 0)
            list->AddString(percent.GetString());
        p->updateControls();
        if (p->GetSafeHwnd()) p->ShowWindow(SW_SHOW);
    }
    return kAgain;
}

void JnUiRoomPrompt::addKeywords() {
    // The keywords of the room palette's settings and of selected boundaries
    // come with the room sheet and the boundary selection.
    const struct {
        unsigned id;
        bool baseUi;
        QzUiPromptHandler handler;
    } items[] = {
        {2001, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onPickObject)},
        {2002, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onDrawOutline)},
        {2016, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onBoundarySet)},
        {2024, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onBoundaryObjects)},
        {10206, true, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onUndo)},
        {10205, true, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onSettings)},
    };
    for (const auto& item : items) {
        const CString text = item.baseUi ? zeva::areas::baseUiText(item.id) : zeva::areas::text(item.id);
        addItem(new QzUiPromptItem(text, item.handler));
    }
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

int JnUiRoomPrompt::doPrompt() {
    QzGeContourEng::setDirty(true);
    CString display, keywords;
    getPromptStrings(display, keywords);
    display = L"\n" + display + L" ";
    for (;;) {
        kvedInitGet(RSG_OTHER, keywords.GetString());
        ads_point p = {0, 0, 0};
        const int rc = kvedGetPoint(nullptr, display.GetString(), p);
        if (rc == RTCAN || rc == RTNONE) {
            setEscape(true);
            return kCancelled;
        }
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) != RTNORM) continue;
            const int code = callSelectedItem(CString(text));
            if (code == kDone || code == kCancelled) return code;
            continue;
        }
        if (rc == RTNORM) (void)pickRoom(toWorld(p));
    }
}

bool JnUiRoomPrompt::pickRoom(const KvGePoint3d& worldPoint) {
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    const Korv::ErrorStatus es =
        manager.createAreaRoom(mRoomData, mRoom, worldPoint, KvDbObjectId(), mFirstPick);
    QzGeContourEng::setDirty(false);
    mFirstPick = false;
    if (es != Korv::eOk) {
        zeva::areas::printMessage(4001);
        ++mMisses;
        return false;
    }
    KvArray<KvDbObjectId> group;
    if (!finishRoom(group)) return false;
    mUndoGroups.push_back(group);
    return true;
}

bool JnUiRoomPrompt::finishRoom(KvArray<KvDbObjectId>& group) {
    bool automaticStamp = true;
    (void)JnDbAreaRoomManager::instance().getAutomaticStamp(automaticStamp);
    if (!automaticStamp) {
        ads_point s = {0, 0, 0};
        int rc = RTERROR;
        const CString prompt = promptText(1021);
        while ((rc = kvedGetPoint(nullptr, prompt.GetString(), s)) != RTNORM) {
            // A cancelled stamp point adds no room; the room is kept for the next pick.
            if (rc == RTCAN || rc == RTNONE) return false;
        }
        const KvGePoint2d reference = mRoom->profile().centroid();
        mRoom->setPositionOffset(KvGeVector2d(s[0] - reference.x, s[1] - reference.y));
    }
    if (!appendRoom()) return false;
    group.append(mLastRoomId);
    ++mRoomsMade;
    CString number = mRoomData.roomNo();
    mRoomData.setRoomNo(stepRoomNumber(number, false));
    refreshPalette();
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
    zeva::areas::ensureSortents();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    (void)manager.moveToBottom(mRoom);

    std::vector<std::wstring> names;
    KvDbObjectIdArray storyIds;
    long long index = 0;
    (void)JnDbAreaStoryManager::instance().getStoryList(nullptr, names, storyIds, index);
    if (ZevaDbApp::isLoadedPlanesUi()) {
        const int story = mRoomData.storyIndex();
        const KvDbObjectId storyId =
            story >= 0 && story < storyIds.length() ? storyIds[story] : KvDbObjectId();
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

int JnUiRoomPrompt::onBoundarySet(QzUiPromptItem*) {
    const std::vector<zeva::areas::PromptKeyword> words = {
        {L"ZEVA_BOUNDARY_BP_KW", zeva::areas::text(5085)},
        {L"ZEVA_BOUNDARY_2D_KW", zeva::areas::text(5086)},
        {L"ZEVA_BOUNDARY_ALL_KW", zeva::areas::text(5087)},
    };
    const int current = mRoomData.boundarySet() <= 1 ? static_cast<int>(mRoomData.boundarySet()) : 2;
    const CString chosen = zeva::areas::askKeyword(zeva::areas::text(2016), words, current);
    if (chosen.IsEmpty()) return kCancelled;
    int set = 2;
    for (int i = 0; i < 2; ++i)
        if (chosen == words[static_cast<size_t>(i)].global) set = i;
    mRoomData.setBoundarySet(static_cast<JnDbAreaRoomData::BoundarySet>(set));
    refreshPalette();
    return kAgain;
}

int JnUiRoomPrompt::onBoundaryObjects(QzUiPromptItem*) {
    JnUiAreasDialogManager::instance().collectBoundaryObjects();
    return kAgain;
}

int JnUiRoomPrompt::onUndo(QzUiPromptItem*) {
    if (mUndoGroups.empty()) return kAgain;
    const KvArray<KvDbObjectId> group = mUndoGroups.back();
    for (int i = 0; i < group.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, group[i], KvDb::kForWrite) != Korv::eOk) continue;
        JnDbAreaRoomData data;
        if (JnDbAreaRoomManager::instance().readRoomData(room, data) == Korv::eOk)
            mRoomData.setRoomNo(data.roomNo());
        (void)room->erase();
        room->close();
    }
    mUndoGroups.pop_back();
    refreshPalette();
    return kAgain;
}

int JnUiRoomPrompt::onPickObject(QzUiPromptItem*) {
    QzGeContourEng::setDirty(true);
    KvArray<KvDbObjectId> group;
    auto finish = [&](int code) {
        if (!group.isEmpty()) mUndoGroups.push_back(group);
        if (!mFirstPick) QzGeContourEng::setDirty(false);
        return code;
    };
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(promptText(1016).GetString(), pick);
        if (rc == RTCAN || rc == RTNONE) return finish(kAgain);
        if (rc != RTNORM) continue;
        // Inside a plain block there is nothing the room could follow.
        if (pick.nesting == 1 || (pick.nesting == 2 && pick.containers.empty())) {
            zeva::areas::printMessage(4002);
            continue;
        }
        KvDbCurve* curve = nullptr;
        if (kvdbOpenObject(curve, pick.id, KvDb::kForRead) != Korv::eOk) return finish(kCancelled);
        const bool closed = curve->isClosed();
        const bool usable = KvDbPolyline::cast(curve) != nullptr || KvDbCircle::cast(curve) != nullptr ||
                            KvDbEllipse::cast(curve) != nullptr;
        curve->close();
        if (!closed || !usable) {
            zeva::areas::printMessage(4002);
            continue;
        }
        // An object of a reference is used through a transformed copy in this drawing,
        // erased again whatever becomes of the pick.
        TemporaryCopy copy;
        KvDbObjectId boundary = pick.id;
        if (pick.nesting == 2) {
            QzArray<KvDbHandle> path;
            for (size_t i = 0; i + 1 < pick.containers.size(); ++i) path.Add(pick.containers[i].handle());
            const KvGeMatrix3d& toWorld =
                ZevaDbApp::getMatFor(pick.id, pick.containers.back().handle(), path);
            manager.createTemporaryXRefCopy(pick.id, toWorld, copy.id);
            if (copy.id.isNull()) continue;
            boundary = copy.id;
        }
        if (manager.createAreaRoom(mRoomData, mRoom, KvGePoint3d(), boundary, true) != Korv::eOk) {
            zeva::areas::printMessage(4001);
        ++mMisses;
            continue;
        }
        (void)finishRoom(group);
    }
}

int JnUiRoomPrompt::onDrawOutline(QzUiPromptItem*) {
    QzGeContourEng::setDirty(true);
    auto done = [this](int code) {
        if (!mFirstPick) QzGeContourEng::setDirty(false);
        return code;
    };
    // The outline in world coordinates; drawn into the drawing only as the room's source.
    std::vector<KvGePoint3d> points;
    ads_point p = {0, 0, 0};
    for (;;) {
        const int rc = kvedGetPoint(nullptr, promptText(1010).GetString(), p);
        if (rc == RTCAN) return done(kAgain);
        if (rc == RTNORM) break;
    }
    points.push_back(toWorld(p));
    const CString closeWord = QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2004));
    const CString undoWord = QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2005));
    for (;;) {
        const bool canClose = points.size() >= 3;
        CString message =
            zeva::areas::text(1012) + L" [" + (canClose ? closeWord + L"/" : CString()) + undoWord + L"]: ";
        const CString keywords = (canClose ? closeWord + L" " : CString()) + undoWord + L" _ " +
                                 (canClose ? L"ZEVA_ROOM_CLOSE_KW " : L"") + L"ZEVA_UNDO_KW";
        kvedInitGet(0, keywords.GetString());
        ads_point base = {0, 0, 0};
        const KvGePoint3d last = points.back();
        const KvGePoint3d lastUser = zeva::areas::convertPoint(last, 0, 1);
        base[0] = lastUser.x;
        base[1] = lastUser.y;
        base[2] = lastUser.z;
        const int rc = kvedGetPoint(base, (L"\n" + message).GetString(), p);
        if (rc == RTCAN) return done(kAgain);
        if (rc == RTKWORD) {
            wchar_t word[512] = {0};
            if (kvedGetInput(word, 512) != RTNORM) continue;
            if (CString(word) == L"ZEVA_UNDO_KW") {
                if (points.size() > 1) points.pop_back();
                continue;
            }
            if (CString(word) != L"ZEVA_ROOM_CLOSE_KW") continue;
        } else if (rc == RTNORM) {
            const KvGePoint3d w = toWorld(p);
            if (!w.isEqualTo(points.back())) points.push_back(w);
            continue;
        } else if (rc != RTNONE || !canClose) {
            continue;
        }
        break;
    }
    // The closed outline as a polyline of the drawing, the room's source.
    auto* outline = new KvDbPolyline;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db != nullptr) outline->setDatabaseDefaults(db);
    for (size_t i = 0; i < points.size(); ++i)
        (void)outline->addVertexAt(static_cast<unsigned>(i), KvGePoint2d(points[i].x, points[i].y));
    outline->setClosed(true);
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId outlineId;
    if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(outlineId, outline) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete outline;
        return done(kCancelled);
    }
    space->close();
    outline->close();
    const Korv::ErrorStatus es =
        JnDbAreaRoomManager::instance().createAreaRoom(mRoomData, mRoom, KvGePoint3d(), outlineId, true);
    (void)done(kAgain);
    if (es != Korv::eOk) {
        // The outline stays for the user to correct.
        zeva::areas::printMessage(4001);
        ++mMisses;
        return kAgain;
    }
    KvArray<KvDbObjectId> group;
    const bool added = finishRoom(group);
    if (added) mUndoGroups.push_back(group);
    (void)eraseObject(outlineId);
    return kAgain;
}

bool pickAreaRoomData(JnDbAreaRoomData& data, const CString& prompt) {
    // The framework's single-object prompt takes area rooms only and asks again for anything else.
    KvDbObjectId roomId;
    if (qel::selectEntity(prompt.GetString(), {ZevaDbAreaRoom::desc()}, roomId) != qel::kSelectDone) return false;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return false;
    JnDbAreaRoomData read;
    const bool ok = JnDbAreaRoomManager::instance().readRoomData(room, read) == Korv::eOk;
    room->close();
    if (ok) data = read;
    return ok;
}
