/// \file How an area room reacts to what happens around it: a bounding object
/// that changed (it queues itself for recalculation), being moved, rotated,
/// mirrored or otherwise transformed, being erased and being copied; and its
/// number and name with the story in front.
#include <cmath>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeRing.h"

namespace {
bool isCommand(const std::wstring& name, const wchar_t* command) {
    const CString text(name.c_str());
    const CString underscored = CString(L"_") + command;
    return text.CompareNoCase(command) == 0 || text.CompareNoCase(underscored.GetString()) == 0;
}

// Whether the running command carries the room's bounding objects along: each
// object of the room's drawing is in the transformed list, each object seen
// through a reference is seen through an insert that is (the outermost insert
// of a nested reference, which is the first handle of its path).
bool wallsTransformedAlong(const KvArray<KvDbObjectId>& walls, const KvDbDatabase* roomDb) {
    const std::vector<KvDbObjectId>& transformed = kvcore::transformedObjects();
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    bool along = walls.length() > 0;
    for (int i = 0; i < walls.length() && along; ++i) {
        const KvDbObjectId& wall = walls[i];
        if (!wall.isValid() || wall.isErased()) continue;
        if (wall.database() == roomDb) {
            along = std::find(transformed.begin(), transformed.end(), wall) != transformed.end();
            continue;
        }
        along = false;
        const auto entry = seen != nullptr ? seen->find(wall) : QzXRefObjMap::const_iterator();
        if (seen == nullptr || entry == seen->end()) continue;
        for (INT_PTR k = 0; k < entry->second.GetSize() && !along; ++k) {
            const xref* x = entry->second.GetAt(k);
            if (x == nullptr) continue;
            const KvDbHandle insert = x->path.GetSize() > 0 ? x->path[0] : x->refHandle;
            for (auto it = transformed.rbegin(); it != transformed.rend() && !along; ++it)
                along = it->handle() == insert;
        }
    }
    return along;
}

KvGePoint2d transformed2d(const KvGePoint2d& p, const KvGeMatrix3d& m) {
    KvGePoint3d q(p.x, p.y, 0);
    q.transformBy(m);
    return KvGePoint2d(q.x, q.y);
}

// The plan part of a matrix: its XY block and translation.
KvGeMatrix2d planTransform(const KvGeMatrix3d& m) {
    KvGeMatrix2d r;
    r(0, 0) = m(0, 0);
    r(0, 1) = m(0, 1);
    r(0, 2) = m(0, 3);
    r(1, 0) = m(1, 0);
    r(1, 1) = m(1, 1);
    r(1, 2) = m(1, 3);
    return r;
}

// A mirroring transformation turns every ring: each ring gets back the
// orientation it had (outline counter-clockwise, holes clockwise).
void transformProfile(QelGeProfile& profile, const KvGeMatrix3d& m) {
    std::vector<bool> clockwise;
    for (int r = 0; r < profile.numRings(); ++r) clockwise.push_back(profile.ringAt(r)->isClockwise());
    profile.transformBy(m);
    for (int r = 0; r < profile.numRings(); ++r) profile.ringAt(r)->setOrientation(r == 0 || !clockwise[r]);
}
} // namespace

void ZevaDbAreaRoom::relationMessage(const KvDbObjectId& roomId, const KvDbObject* changed, int flags) {
    ZevaDbAreaRoom* room = nullptr;
    if (open(room, roomId, KvDb::kForRead) != Korv::eOk) return;
    int unused = 0;
    room->message(changed, flags, 0, unused);
    room->close();
}

void ZevaDbAreaRoom::message(const KvDbObject* notifier, int, int, int&) {
    bool autoUpdate = false;
    if (JnDbAreaRoomManager::instance().getRoomAutoUpdate(autoUpdate) != Korv::eOk) autoUpdate = false;
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    const CString command = app != nullptr ? app->pickCommand() : CString();
    if (!autoUpdate || isErased()) return;
    if (notifier != nullptr && QelDbRoof::cast(notifier) != nullptr && !notifier->isErased() && !command.IsEmpty()) {
        ZevaDbApp::updateXRefsData();
        updateCuttingLinesProfile(notifier);
    }
    // Queued only while a module command other than the modify commands runs.
    if (app != nullptr) (void)app->roomChanged(objectId());
}

Korv::ErrorStatus ZevaDbAreaRoom::transformBy(const KvGeMatrix3d& xform) { return subTransformBy(xform); }

Korv::ErrorStatus ZevaDbAreaRoom::subTransformBy(const KvGeMatrix3d& xform) {
    std::wstring command;
    if (Korv::ErrorStatus es = kvcore::runningCommandName(command); es != Korv::eOk) return es;
    assertWriteEnabled();
    const bool move = isCommand(command, L"MOVE");
    const bool rotate = isCommand(command, L"ROTATE");
    const bool mirror = isCommand(command, L"MIRROR");
    bool full = !move && !rotate;
    bool autoUpdate = false;
    if (JnDbAreaRoomManager::instance().getRoomAutoUpdate(autoUpdate) != Korv::eOk) autoUpdate = false;
    autoUpdate = autoUpdate && mF.isAutomatic;
    const bool wallsAlong = wallsTransformedAlong(mF.walls, database());
    full = full || wallsAlong;

    if (wallsAlong || mF.isAutomatic) mF.insertPoint = transformed2d(mF.insertPoint, xform);
    if (move && !full && !autoUpdate) mF.positionOffset += KvGeVector2d(xform(0, 3), xform(1, 3));
    if (full) {
        mF.startPoint = transformed2d(mF.startPoint, xform);
        KvGeVector3d offset(mF.positionOffset.x, mF.positionOffset.y, 0);
        offset.transformBy(xform);
        mF.positionOffset = KvGeVector2d(offset.x, offset.y);
        QelGeProfile outline = mF.profile;
        transformProfile(outline, xform);
        setProfile(outline);
        const KvGeMatrix2d plan = planTransform(xform);
        for (INT_PTR g = 0; g < mF.disStart.GetSize(); ++g)
            for (int k = 0; k < mF.disStart[g].length(); ++k) mF.disStart[g][k].transformBy(plan);
        for (INT_PTR g = 0; g < mF.disEnd.GetSize(); ++g)
            for (int k = 0; k < mF.disEnd[g].length(); ++k) mF.disEnd[g][k].transformBy(plan);
        for (INT_PTR g = 0; g < mF.disLabelMat.GetSize(); ++g)
            for (INT_PTR k = 0; k < mF.disLabelMat[g].GetSize(); ++k) mF.disLabelMat[g][k] = KvGeMatrix3d();
        if (mirror) {
            // Label positions are mirrored with the outline; the linear part of
            // the matrix carries the label offsets.
            KvGeMatrix3d linear = xform;
            linear(0, 3) = linear(1, 3) = linear(2, 3) = 0;
            for (INT_PTR g = 0; g < mF.disPos.GetSize(); ++g)
                for (int k = 0; k < mF.disPos[g].length(); ++k) mF.disPos[g][k].transformBy(xform);
            for (INT_PTR g = 0; g < mF.disRPos.GetSize(); ++g)
                for (int k = 0; k < mF.disRPos[g].length(); ++k) mF.disRPos[g][k].transformBy(linear);
        }
    }
    QzArray<SubAreaData> subs = mF.subAreas;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        SubAreaData& sub = subs[i];
        if (!sub.insPoint.isEqualTo(KvGePoint2d())) sub.insPoint = transformed2d(sub.insPoint, xform);
        if (full) transformProfile(sub.profile, xform);
    }
    setSubAreas(subs);
    if (rotate && !full) {
        KvGeVector3d x(1, 0, 0);
        x.transformBy(xform);
        mF.defRotation += std::atan2(x.y, x.x);
    }
    recordGraphicsModified(true);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAreaRoom::subErase(bool erasing) {
    const Korv::ErrorStatus es = QelDbGeo::subErase(erasing);
    if (es != Korv::eOk || !erasing) return es;
    KvDbDatabase* db = database();
    if (db == nullptr) return es;
    const KvAxDocLock lock(db);
    // The grouping manager of the global areas dictionary; a drawing without it
    // keeps its groupings as they are.
    KvDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, KvDb::kForRead) != Korv::eOk) return es;
    KvDbObjectId areasId;
    const bool hasAreas = named->getAt(ZevaDbGlobalAreasRecord::dictionaryKey(), areasId) == Korv::eOk;
    named->close();
    KvDbDictionary* areas = nullptr;
    if (!hasAreas || kvdbOpenObject(areas, areasId, KvDb::kForRead) != Korv::eOk) return es;
    KvDbObjectId groupingId;
    const bool hasGrouping = areas->getAt(ZevaDbAreasGroupingManager::recordKey(), groupingId) == Korv::eOk;
    areas->close();
    ZevaDbAreasGroupingManager* grouping = nullptr;
    if (!hasGrouping || kvdbOpenObject(grouping, groupingId, KvDb::kForWrite) != Korv::eOk) return es;
    grouping->removeGrouping(objectId(), KvDbObjectId(), QzArray<KvDbHandle>());
    grouping->close();
    return es;
}

void ZevaDbAreaRoom::subDeepCloned(KvDbObject* clone, const KvDbIdMapping& mapping, bool) const {
    if (mapping.deepCloneContext() != KvDb::kDcCopy || clone == nullptr) return;
    ZevaDbAreaRoom* copy = nullptr;
    if (open(copy, clone->objectId(), KvDb::kForWrite) != Korv::eOk) return;
    copy->makeMeManual();
    copy->close();
}

QelRmCString ZevaDbAreaRoom::roomNumberWithStory() const {
    bool toName = false, toNumber = false;
    if (JnDbAreaRoomManager::instance().getStoryNaming(this, toName, toNumber) != Korv::eOk) toNumber = false;
    if (!toNumber) return mF.roomNumber;
    return QelRmCString((mF.level + L"-").c_str()) + mF.roomNumber;
}

QelRmCString ZevaDbAreaRoom::descriptionWithStory() const {
    bool toName = false, toNumber = false;
    if (JnDbAreaRoomManager::instance().getStoryNaming(this, toName, toNumber) != Korv::eOk) toName = false;
    if (!toName) return mF.description;
    return QelRmCString((mF.level + L"-").c_str()) + mF.description;
}
