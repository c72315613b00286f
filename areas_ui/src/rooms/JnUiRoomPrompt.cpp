/// \file The room prompt: points inside boundaries become area rooms.
#include "ZevaAreasUi/JnUiRoomPrompt.h"

#include <cmath>
#include <cwchar>

#include "../core/JnUiAreasInput.h"
#include "JnUiSubAreaWork.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelUiSelection.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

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

using zeva::areas::subareas::Context;
using zeva::areas::subareas::Reference;
using zeva::areas::subareas::TemporaryCopies;

// The classes a boundary set lets bound rooms: building parts (0), 2D objects (1), both (2).
CString boundaryClasses(int boundarySet) {
    CString classes;
    if (boundarySet == 0 || boundarySet == 2)
        classes = L"QelDbWall,QelDbCurtainWallLayout,QelDbCurtainWallUnit,QelDbWindowAssembly,QelsDbMember,ZevaDbVB";
    if (boundarySet == 1 || boundarySet == 2)
        classes += CString(classes.IsEmpty() ? L"" : L",") + L"KvDbPolyline,KvDbLine,KvDbCircle,KvDbArc,KvDbEllipse";
    return classes;
}

// The pick seen through a reference the drawing's reference list knows; a pick
// through an erased or unloaded reference has no place in this drawing and is
// treated like one inside a plain block.
bool throughKnownReference(const kvcore::NestedPick& pick) {
    return pick.nesting == 2 && !pick.containers.empty() &&
           zeva::areas::subareas::referenceEntry(zeva::areas::subareas::referenceOf(pick.containers)) != nullptr;
}

// The refurbishment filter of the room prompts: 4043 for a demolished object
// while demolished ones are left out, 4044 for a new one while they are taken;
// 0 when the object passes.
unsigned refurbishmentRefusal(const Context& context, const KvDbObjectId& id) {
    if (!zeva::areas::subareas::droppedByRefurbishment(context, id)) return 0;
    return context.ignoreDemolished ? 4043u : 4044u;
}

} // namespace

JnUiRoomPrompt::JnUiRoomPrompt() : QzUiSelectPrompt(L"", zeva::areas::text(1007), nullptr) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    QzGeContourEng::setDirty(true);
    setEscape(false);
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.setMode(0);
    (void)manager.loadRoomSettings(mRoomData);
    mRoomData.setLayer(QelRmCString(getLayerName(L"ROOM").GetString()));
    // The record's free attributes follow those of its room style.
    QzArray<JnDbAreaRoomData::FreeAttr> styleAttributes;
    (void)JnDbAreaRoomManager::instance().applyStyleFreeAttributes(mRoomData, styleAttributes);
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
    addKeywords();
}

JnUiRoomModeless* JnUiRoomPrompt::palette() const { return dynamic_cast<JnUiRoomModeless*>(selectDialog()); }

void JnUiRoomPrompt::refreshPalette() {
    if (JnUiRoomModeless* p = palette()) p->updateControls();
}

void JnUiRoomPrompt::showPalette(bool shown) {
    JnUiRoomModeless* p = palette();
    if (p != nullptr && p->GetSafeHwnd()) p->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

int JnUiRoomPrompt::onSettings(QzUiPromptItem*) {
    showPalette(false);
    // The sector takes a letter of the drawing's edition.
    const wchar_t sector = mRoomData.sector();
    if (mCollectionType == 2 && (sector == L'a' || sector == L'b' || sector == L'c')) mRoomData.setSector(L'R');
    else if (mCollectionType != 2 && (sector == L'R' || sector == L'S')) mRoomData.setSector(L'a');
    // The sheet shows the display properties of the next room, so there is one.
    if (mRoom == nullptr) {
        mRoom = new ZevaDbAreaRoom;
        if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase()) mRoom->setDatabaseDefaults(db);
        mRoom->setSector(mCollectionType == 2 ? L'R' : L'a');
        mRoomData.markAllModified();
        applyDataChanges();
    }
    (void)JnDbAreaRoomDisplayManager::instance().loadDispProps(mRoom);
    bool displayChanged = false;
    if (JnUiAreasDialogManager::instance().editAreaRoom(mRoomData, 0, &displayChanged)) {
        applyDataChanges();
        if (displayChanged) (void)JnDbAreaRoomDisplayManager::instance().saveDispProps(mRoom);
        matchParameterRow();
        refreshPalette();
    }
    showPalette(true);
    return kAgain;
}

void JnUiRoomPrompt::matchParameterRow() {
    JnUiRoomModeless* p = palette();
    if (p == nullptr) return;
    JnUiRoomParameters table;
    for (int i = 0; i < table.rowCount(); ++i) {
        if (table.descriptions[i] == mRoomData.description() &&
            std::wcstol(table.percentages[i].GetString(), nullptr, 10) == mRoomData.accountability() &&
            table.roomTypes[i] == mRoomData.roomType() && table.materialStyles[i] == mRoomData.surfMaterialStyle() &&
            table.usageTypes[i] == mRoomData.usageType() && table.detailedUsages[i] == mRoomData.detailedUsage() &&
            table.nfaDivisions[i] == mRoomData.NFADivision()) {
            p->currentParameterRow = i;
            return;
        }
    }
    // No row of the table: the sheet's name and percentage join the palette's lists.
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
}

void JnUiRoomPrompt::addKeywords() {
    const struct {
        unsigned id;
        bool baseUi;
        QzUiPromptHandler handler;
    } items[] = {
        {2001, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onPickObject)},
        {2002, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onDrawOutline)},
        {2003, false, static_cast<QzUiPromptHandler>(&JnUiRoomPrompt::onSelectObjects)},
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
    (void)mBottomMoves.flush();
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
            (void)mBottomMoves.flush();
            setEscape(true);
            return kCancelled;
        }
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) != RTNORM) continue;
            (void)mBottomMoves.flush();
            const int code = callSelectedItem(CString(text));
            if (code == kDone || code == kCancelled) return code;
            continue;
        }
        if (rc == RTNORM) (void)pickRoom(toWorld(p));
    }
}

bool JnUiRoomPrompt::pickRoom(const KvGePoint3d& worldPoint) {
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    const Korv::ErrorStatus es = manager.createAreaRoom(mRoomData, mRoom, worldPoint, KvDbObjectId(), mFirstPick);
    QzGeContourEng::setDirty(false);
    mFirstPick = false;
    if (es != Korv::eOk) {
        // The prompt asks again: an answer a script gave ends the run at its line.
        zeva::areas::refuseAnswer(4001);
        ++mMisses;
        return false;
    }
    // A cancelled stamp point adds no room; the room is kept for the next pick.
    if (!placeStamp()) return false;
    KvArray<KvDbObjectId> group;
    if (!addRoom(group, true)) return false;
    mUndoGroups.push_back(group);
    return true;
}

bool JnUiRoomPrompt::placeStamp() {
    bool automaticStamp = true;
    // Switches that cannot be read keep the default: the stamp is placed at once.
    (void)JnDbAreaRoomManager::instance().getAutomaticStamp(automaticStamp);
    if (automaticStamp) return true;
    ads_point s = {0, 0, 0};
    int rc = RTERROR;
    const CString prompt = promptText(1021);
    // Enter is no answer: the room waits for its stamp point or a cancel.
    while ((rc = kvedGetPoint(nullptr, prompt.GetString(), s)) != RTNORM)
        if (rc == RTCAN) return false;
    // The stamp is drawn at the room's start point plus the offset.
    const KvGePoint2d reference = mRoom->startPoint();
    mRoom->setPositionOffset(KvGeVector2d(s[0] - reference.x, s[1] - reference.y));
    return true;
}

bool JnUiRoomPrompt::addRoom(KvArray<KvDbObjectId>& group, bool holdBottomMove) {
    if (!appendRoom(holdBottomMove)) return false;
    group.append(mLastRoomId);
    ++mRoomsMade;
    CString number = mRoomData.roomNo();
    mRoomData.setRoomNo(stepRoomNumber(number, false));
    refreshPalette();
    return true;
}

namespace {
// A room stands on the storey it was searched on (the working elevation, or the picked point's
// where the user gave one): tied to the planes, it keeps that storey's height above the bottom
// plane as its offset; otherwise it is placed there.
void keepOnStorey(ZevaDbAreaRoom* room) {
    const double z = room->creationElevation();
    KvGePoint3d at = room->location();
    if (std::fabs(at.z - z) <= 1e-9) return;
    if (auto* planes = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes")) {
        bool connected = false;
        double bottom = 0, top = 0, bottomOffset = 0, topOffset = 0;
        Korv::UInt32 topId = 0, bottomId = 0;
        int type = 0;
        if (planes->getConnection(room, connected, bottom, top, bottomOffset, topOffset, topId, bottomId, type,
                                  false) == Korv::eOk &&
            connected) {
            bottomOffset += z - at.z;
            if (planes->setConnection(room, bottom, top, bottomOffset, topOffset, topId, bottomId, type) &&
                std::fabs(room->location().z - z) <= 1e-9)
                return;
        }
    }
    at.z = z;
    (void)room->setLocation(at);
}
} // namespace

bool JnUiRoomPrompt::appendRoom(bool holdBottomMove) {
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
    if (holdBottomMove) {
        (void)mBottomMoves.add(mRoom);
    } else {
        (void)mBottomMoves.flush();
        (void)manager.moveToBottom(mRoom);
    }

    if (ZevaDbApp::isLoadedPlanesUi()) {
        // The connection takes the story from the room's data, by no object, as a
        // recalculation does (the story list gives no objects either; reading it here
        // read the stories file once for every room picked).
        mRoomData.setConnected(true);
        (void)mRoomData.applyStoryConnectionData(mRoom, KvDbObjectId());
        mRoomData.setStoryConnectionInfo(mRoom);
    } else {
        (void)mRoomData.connectToDummyStory(mRoom, mRoomData.level());
        const KvGePoint3d location = mRoom->location();
        (void)mRoom->setLocation(location + KvGeVector3d(0, 0, QzUiUtils::defaultElevation()));
    }
    keepOnStorey(mRoom);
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
    showPalette(false);
    JnUiAreasDialogManager::instance().collectBoundaryObjects();
    showPalette(true);
    return kAgain;
}

int JnUiRoomPrompt::onUndo(QzUiPromptItem*) {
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
    refreshPalette();
    return kAgain;
}

int JnUiRoomPrompt::onPickObject(QzUiPromptItem*) {
    showPalette(false);
    QzGeContourEng::setDirty(true);
    const Context context = zeva::areas::subareas::makeContext(false);
    KvArray<KvDbObjectId> group;
    auto finish = [&](int code) {
        if (!group.isEmpty()) mUndoGroups.push_back(group);
        if (!mFirstPick) QzGeContourEng::setDirty(false);
        showPalette(true);
        return code;
    };
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    for (;;) {
        zeva::areas::printMessage(1018);
        kvcore::NestedPick pick;
        int rc = RTERROR;
        // Only a cancel leaves: Enter asks again.
        while ((rc = kvcore::getNestedEntity(promptText(1016).GetString(), pick)) != RTNORM)
            if (rc == RTCAN) return finish(kAgain);
        // Inside a plain block there is nothing the room could follow.
        if (pick.nesting == 1 || (pick.nesting == 2 && !throughKnownReference(pick))) {
            zeva::areas::refuseAnswer(4002);
            continue;
        }
        KvDbCurve* curve = nullptr;
        if (kvdbOpenObject(curve, pick.id, KvDb::kForRead) != Korv::eOk) return finish(kCancelled);
        const bool closed = curve->isClosed();
        const bool usable = KvDbPolyline::cast(curve) != nullptr || KvDbCircle::cast(curve) != nullptr ||
                            KvDbEllipse::cast(curve) != nullptr;
        curve->close();
        if (!closed || !usable) {
            zeva::areas::refuseAnswer(4002);
            continue;
        }
        if (const unsigned refusal = refurbishmentRefusal(context, pick.id)) {
            zeva::areas::refuseAnswer(refusal);
            continue;
        }
        // An object of a reference is used through a transformed copy in this drawing,
        // erased again whatever becomes of the pick.
        TemporaryCopies copies;
        KvDbObjectId boundary = pick.id;
        if (pick.nesting == 2) {
            boundary = copies.copy(pick.id, zeva::areas::subareas::referenceOf(pick.containers));
            if (boundary.isNull()) continue;
        }
        if (manager.createAreaRoom(mRoomData, mRoom, KvGePoint3d(), boundary, true) != Korv::eOk) {
            zeva::areas::refuseAnswer(4001);
            ++mMisses;
            continue;
        }
        if (!placeStamp()) return finish(kAgain);
        (void)addRoom(group);
    }
}

int JnUiRoomPrompt::onSelectObjects(QzUiPromptItem*) {
    const Context context = zeva::areas::subareas::makeContext(false);
    QzGeContourEng::setDirty(true);
    showPalette(false);
    auto dirtyRule = [this] {
        if (!mFirstPick) QzGeContourEng::setDirty(false);
    };
    const int boundarySet = static_cast<int>(mRoomData.boundarySet());
    const CString classes = boundaryClasses(boundarySet);
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    for (;;) {
        std::vector<kvcore::NestedPick> picks;
        if (classes.IsEmpty() ||
            zeva::areas::selectNested(zeva::areas::text(1009), classes.GetString(), picks) != RTNORM) {
            dirtyRule();
            showPalette(true);
            return kAgain;
        }
        TemporaryCopies copies;
        KvArray<KvDbObjectId> objects;
        for (const kvcore::NestedPick& pick : picks) {
            if (pick.nesting == 1 || (pick.nesting == 2 && !throughKnownReference(pick))) continue;
            KvArray<KvDbObjectId> containers;
            for (const KvDbObjectId& c : pick.containers) containers.append(c);
            if (mRoomData.considerBoundSpaces() &&
                !QzGeContourEng::canBoundSpaces(pick.id, containers.isEmpty() ? nullptr : &containers))
                continue;
            if (zeva::areas::subareas::droppedByRefurbishment(context, pick.id)) continue;
            if (pick.nesting == 2) {
                const KvDbObjectId copy = copies.copy(pick.id, zeva::areas::subareas::referenceOf(pick.containers));
                if (!copy.isNull()) objects.append(copy);
            } else {
                objects.append(pick.id);
            }
        }
        if (objects.isEmpty()) {
            zeva::areas::refuseAnswer(4005);
            continue;
        }
        // Of the structural members only columns bound rooms.
        for (int i = objects.length() - 1; i >= 0; --i) {
            KvDbEntity* object = nullptr;
            if (kvdbOpenObject(object, objects[i], KvDb::kForRead) != Korv::eOk) {
                copies.eraseAll();
                dirtyRule();
                return kCancelled;
            }
            const bool refused = object->isA() == QelsDbMember::desc() &&
                                 QelsDbMember::cast(object)->memberType() != QelsDbMember::kColumn;
            object->close();
            if (refused) {
                zeva::areas::printMessage(4047);
                objects.removeAt(i);
            }
        }
        if (objects.isEmpty()) {
            zeva::areas::refuseAnswer(4005);
            continue;
        }
        QelGeProfile found2d, foundParts;
        if (boundarySet == 1 || boundarySet == 2) {
            const QzGeContour2dEng engine(objects, true);
            objects.setLogicalLength(0);
            if (QelGeProfile* result = QzGeContour2dEng::contoursProfile()) {
                // Rings made of building parts alone are left to the building-part engine.
                for (int r = result->numRings() - 1; r >= 0; --r)
                    if (!QzGeContour2dEng::has2dElements(result->ringAt(r), &objects)) (void)result->removeRingAt(r);
                found2d = *result;
            }
        }
        if ((boundarySet == 0 || boundarySet == 2) && !objects.isEmpty()) {
            const QzGeContourEng engine(objects, false, false, false, false, false, false, false);
            if (const QelGeProfile* result = QzGeContourEng::contoursProfile()) foundParts = *result;
        }
        QelGeProfile contours = foundParts;
        contours.appendRings(found2d);
        // The segments name the objects of the references, not their copies.
        copies.backMap(contours);
        copies.eraseAll();
        zeva::areas::subareas::eraseEngineObjects();
        // The clockwise rings are the spaces the objects enclose.
        for (int r = contours.numRings() - 1; r >= 0; --r)
            if (contours.ringAt(r)->area() >= 0.0) (void)contours.removeRingAt(r);
        if (contours.numRings() == 0) {
            zeva::areas::refuseAnswer(4004);
            continue;
        }
        KvArray<KvDbObjectId> group;
        bool roomMissing = false;
        for (int r = 0; r < contours.numRings(); ++r) {
            const QelGeRing ring(*contours.ringAt(r));
            const Korv::ErrorStatus es = manager.createAreaRoomFromObject(mRoomData, mRoom, ring);
            dirtyRule();
            if (es != Korv::eOk || !addRoom(group)) roomMissing = true;
        }
        if (!group.isEmpty()) mUndoGroups.push_back(group);
        // The rooms the other spaces gave stay; a script that asked for the missing one ends
        // at the selection's line instead of going on one room short.
        if (roomMissing) QzUiUtils::printFailure(L"\n" + zeva::areas::text(4001));
        return kDone;
    }
}

namespace {

// The outline being drawn, shown in the drawing as an open polyline from its
// second point on, so that the user sees what has been drawn so far.
class DrawnOutline {
public:
    ~DrawnOutline() {
        if (!mId.isNull() && !mKept) (void)eraseObject(mId);
    }
    /// The polyline follows `points` (world coordinates); it is taken out of the
    /// drawing while fewer than two are left. False when it cannot be written.
    bool show(const std::vector<KvGePoint3d>& points, bool closed = false) {
        if (points.size() < 2) {
            if (!mId.isNull()) (void)eraseObject(mId);
            mId = KvDbObjectId();
            return true;
        }
        KvDbPolyline* outline = nullptr;
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (mId.isNull()) {
            outline = new KvDbPolyline;
            if (db != nullptr) outline->setDatabaseDefaults(db);
        } else if (kvdbOpenObject(outline, mId, KvDb::kForWrite) != Korv::eOk) {
            return false;
        }
        while (outline->numVerts() > 0) (void)outline->removeVertexAt(outline->numVerts() - 1);
        for (size_t i = 0; i < points.size(); ++i)
            (void)outline->addVertexAt(static_cast<unsigned>(i), KvGePoint2d(points[i].x, points[i].y));
        outline->setClosed(closed);
        if (mId.isNull()) {
            KvDbBlockTableRecord* space = nullptr;
            if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
                space->appendKvDbEntity(mId, outline) != Korv::eOk) {
                if (space != nullptr) space->close();
                delete outline;
                mId = KvDbObjectId();
                return false;
            }
            space->close();
        }
        outline->close();
        return true;
    }
    const KvDbObjectId& id() const { return mId; }
    /// The outline stays in the drawing when this goes.
    void keep() { mKept = true; }

private:
    KvDbObjectId mId;
    bool mKept = false;
};

} // namespace

int JnUiRoomPrompt::onDrawOutline(QzUiPromptItem*) {
    QzGeContourEng::setDirty(true);
    showPalette(false);
    auto done = [this](int code) {
        if (!mFirstPick) QzGeContourEng::setDirty(false);
        showPalette(true);
        return code;
    };
    // The outline in world coordinates; a cancel takes it out of the drawing again.
    std::vector<KvGePoint3d> points;
    DrawnOutline outline;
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
        // Undo from the second point on, close (and Enter) from the third.
        const bool canUndo = points.size() >= 2;
        const bool canClose = points.size() >= 3;
        const CString message =
            zeva::areas::text(1012) +
            (canUndo ? L" [" + (canClose ? closeWord + L"/" : CString()) + undoWord + L"]" : CString()) + L": ";
        const CString keywords = (canClose ? closeWord + L" " : CString()) + undoWord + L" _ " +
                                 (canClose ? L"ZEVA_ROOM_CLOSE_KW " : L"") + L"ZEVA_UNDO_KW";
        kvedInitGet(0, canUndo ? keywords.GetString() : nullptr);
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
                if (!outline.show(points)) return done(kCancelled);
                continue;
            }
            if (CString(word) != L"ZEVA_ROOM_CLOSE_KW") continue;
        } else if (rc == RTNORM) {
            const KvGePoint3d w = toWorld(p);
            if (w.isEqualTo(points.back())) continue;
            points.push_back(w);
            if (!outline.show(points)) return done(kCancelled);
            continue;
        } else if (rc != RTNONE || !canClose) {
            continue;
        }
        break;
    }
    // The closed outline, a polyline of the drawing, is the room's source.
    if (!outline.show(points, true)) return done(kCancelled);
    const KvDbObjectId outlineId = outline.id();
    const Korv::ErrorStatus es =
        JnDbAreaRoomManager::instance().createAreaRoom(mRoomData, mRoom, KvGePoint3d(), outlineId, true);
    (void)done(kAgain);
    if (es != Korv::eOk) {
        // The outline stays for the user to correct.
        outline.keep();
        zeva::areas::refuseAnswer(4001);
        ++mMisses;
        return kAgain;
    }
    KvArray<KvDbObjectId> group;
    if (placeStamp() && addRoom(group)) mUndoGroups.push_back(group);
    return kAgain;
}

bool pickAreaRoomData(JnDbAreaRoomData& data, const CString& prompt) {
    // The framework's single-object prompt takes area rooms only and asks again for anything else.
    KvDbObjectId roomId;
    const QzUiSelectionText::InForce selectionTexts;
    if (qel::selectEntity(prompt.GetString(), {ZevaDbAreaRoom::desc()}, roomId) != qel::kSelectDone) return false;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return false;
    JnDbAreaRoomData read;
    const bool ok = JnDbAreaRoomManager::instance().readRoomData(room, read) == Korv::eOk;
    room->close();
    if (ok) data = read;
    return ok;
}
