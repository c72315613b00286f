// The room export's driver: the manager instance, the counts of the dialog, the
// order of one export and the overlapping-rooms question.
#include "JnDbExportManagerImp.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelResMgr.h"
#include "qelprofile/QelGeProfile.h"

namespace {
std::unique_ptr<JnDbExportManager> gExportManager;

constexpr unsigned kYes = 6;
} // namespace

namespace jnexport {
std::wstring hex(const KvDbHandle& handle) {
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"%llx", static_cast<unsigned long long>(handle.value()));
    return buffer;
}

std::wstring text(unsigned id) {
    std::wstring t;
    QelResMgr::loadString(L"ZevaQuantitiesDb", id, t);
    return t;
}

void setExportStatus(unsigned short status) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite)) {
        vars->setExportStatus(status);
        vars->close();
    }
}

double rotationOf(const KvDbObject* object) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    return geo != nullptr ? qelarch::rotationOf(geo->getEcs()) : 0.0;
}
} // namespace jnexport

JnDbExportManager::~JnDbExportManager() = default;

JnDbExportManager* JnDbExportManager::instance() {
    if (!gExportManager) gExportManager.reset(new JnDbExportManagerImp);
    return gExportManager.get();
}

JnDbExportManagerImp::JnDbExportManagerImp() {
    std::wstring* const names[] = {
        &spaceSetName,   &spaceNumberProperty,   &spaceAutoProperty, &spaceAreasNumberProperty,
        &zoneSetName,    &zoneNumberProperty,    &zoneAutoProperty,  &zoneAreasNumberProperty,
        &spaceStampName, &spaceStampDescription, &zoneStampName,     &zoneStampDescription};
    const unsigned ids[] = {5379, 5381, 5382, 5383, 5380, 5384, 5385, 5386, 5387, 5388, 5389, 5390};
    for (size_t i = 0; i < 12; ++i) *names[i] = jnexport::text(ids[i]);
    (void)readSpaceExConfig();
}


void JnDbExportManagerImp::prepareExport(JnDbExportState* state) {
    if (state == nullptr) return;
    *state = JnDbExportState();
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        state->exportStatus = vars->exportStatus();
        vars->close();
    }
    state->areaRooms = jnexport::objectsOf(ZevaDbAreaRoom::desc()).length();
    state->roomGroups = jnexport::objectsOf(ZevaDbRoomGroup::desc()).length();
    state->virtualBoundaries = jnexport::objectsOf(ZevaDbVB::desc()).length();
    for (KvRxClass* cls : jnexport::markedClasses()) {
        if (cls != QelDbSpace::desc() && cls != QelDbZone::desc() && !jnexport::isLinework(cls)) continue;
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectId source;
            if (!readExportSource(ids[i], source)) continue;
            if (cls == QelDbSpace::desc()) ++state->spaces;
            else if (cls == QelDbZone::desc()) ++state->zones;
            else if (cls == KvDbLine::desc()) {
                KvDbObject* src = nullptr;
                const bool fromBoundary =
                    kvdbOpenObject(src, source, KvDb::kForRead, true) == Korv::eOk && src->isA() == ZevaDbVB::desc();
                if (src != nullptr) src->close();
                ++(fromBoundary ? state->lines : state->other2d);
            } else ++state->other2d;
        }
    }
    for (KvRxClass* cls : {ZevaDbAreaRoom::desc(), ZevaDbRoomGroup::desc(), ZevaDbVB::desc()}) {
        QzArray<QzDbObjectId> seen;
        QzDbCacheManager::instance().getObjectsOfType(cls, false, false, false, true, false, seen);
        if (seen.GetSize() > 0) state->xrefAreaObjects = 1;
    }
    const KvArray<KvDbObjectId> zones = jnexport::objectsOf(QelDbZone::desc());
    for (int i = 0; i < zones.length() && !state->xrefZoneSources; ++i) {
        KvDbObject* zone = nullptr;
        if (kvdbOpenObject(zone, zones[i], KvDb::kForRead) != Korv::eOk) continue;
        std::vector<XrefKey> keys;
        if (readExportXrefSources(zone, keys) && !keys.empty()) state->xrefZoneSources = 1;
        zone->close();
    }
}

void JnDbExportManagerImp::collectOverlappingRooms(const KvArray<KvDbObjectId>& rooms) {
    mOverlapping.setLogicalLength(0);
    struct Item {
        KvDbObjectId id;
        QelGeProfile outline;
        double z;
        KvGePoint2d lo, hi;
    };
    std::vector<Item> items;
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        if (room->getIsAutomatic()) {
            Item item{rooms[i], QelGeProfile(), room->location().z, {}, {}};
            room->getProfile(item.outline, true);
            item.outline.getExtents(item.lo, item.hi);
            items.push_back(std::move(item));
        }
        room->close();
    }
    const double tol = KvGeContext::gTol.equalPoint();
    // Pairs are taken in order of their plan extents along x: a room is compared only with
    // the rooms whose extents can meet its own (the outcome is that of comparing all pairs).
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].lo.x < items[b].lo.x; });
    std::vector<bool> listed(items.size(), false);
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const Item& a = items[order[oi]];
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            const Item& b = items[order[oj]];
            if (b.lo.x > a.hi.x + tol) break;
            if (std::fabs(a.z - b.z) <= 1e-6) continue; // rooms of one elevation are never compared
            if (listed[order[oi]] && listed[order[oj]]) continue;
            if (a.hi.y < b.lo.y - tol || b.hi.y < a.lo.y - tol) continue;
            std::unique_ptr<QelGeProfile> common(a.outline.intersect(b.outline));
            if (!common) continue;
            listed[order[oi]] = listed[order[oj]] = true;
        }
    }
    // Listed in collection order.
    for (size_t i = 0; i < items.size(); ++i)
        if (listed[i]) mOverlapping.append(items[i].id);
}

void JnDbExportManagerImp::clearRunState() {
    mAttached.clear();
    mSourceRepIds.setLogicalLength(0);
    mTargetRepIds.setLogicalLength(0);
    mExportedBySource.clear();
    mExportedByXrefSource.clear();
    mSpaceLayerId = KvDbObjectId();
    mZoneLayerId = KvDbObjectId();
    mBoundingObjects.clear();
    mOverlapping.setLogicalLength(0);
    mStampFrames.clear();
}

int32_t JnDbExportManagerImp::exportAreas(JnDbExportOptions* options) {
    if (options == nullptr) return Korv::eBadInput;
    mOptions = *options;
    mOptions.areaMismatch = 0;
    const KvArray<KvDbObjectId> rooms = jnexport::objectsOf(ZevaDbAreaRoom::desc());
    const KvArray<KvDbObjectId> groups = jnexport::objectsOf(ZevaDbRoomGroup::desc());
    const KvArray<KvDbObjectId> boundaries = jnexport::objectsOf(ZevaDbVB::desc());

    if (mOptions.nonAssociative == 0) {
        collectOverlappingRooms(rooms);
        if (!mOverlapping.isEmpty()) {
            // Without a drawing manager (a batch run) the export goes on as if answered Yes.
            unsigned answer = kYes;
            if (JnDbDwgManager* manager = ZevaDbApp::getDwgManager())
                answer =
                    manager->taskDialog(reinterpret_cast<CWnd*>(mOptions.parentWindow), jnexport::text(5395).c_str(),
                                        jnexport::text(5396).c_str(), jnexport::text(5397).c_str(), L"OverlappingRooms",
                                        jnexport::text(5068).c_str(), 11560, 36, false);
            if (answer != kYes) {
                mOverlapping.setLogicalLength(0);
                return kDeclined;
            }
        }
    }
    if (mMeter != nullptr)
        mMeter->start(jnexport::text(5378).c_str(), 0, rooms.length() + groups.length() + (mOptions.erase ? 1 : 0));
    collectExportedObjects();
    if (mOptions.display == 0) mapDisplayRepresentations();
    JnDbExportState before;
    prepareExport(&before);
    collectStampFrames(rooms, groups);
    options->startLog(true);
    mOptions.logFile = options->logFile;
    mOptions.logFailed = options->logFailed;
    exportLogLine((L"Start of export: Area Room: " + std::to_wstring(before.areaRooms) + L"; Virtual Boundary: " +
                   std::to_wstring(before.virtualBoundaries) + L"; Room Group: " + std::to_wstring(before.roomGroups) +
                   L"\n")
                      .c_str());
    exportLogFlush();
    if (mOptions.erase == 0) collectBoundingObjects(rooms);
    if (!rooms.isEmpty()) mapLayer(ZevaDbAreaRoom::desc(), QelDbSpace::desc(), mSpaceLayerId);
    for (int i = 0; i < rooms.length(); ++i) {
        if (mMeter != nullptr) mMeter->step(1);
        (void)exportAreaRoom(rooms[i]);
    }
    if (!groups.isEmpty()) mapLayer(ZevaDbRoomGroup::desc(), QelDbZone::desc(), mZoneLayerId);
    for (int i = 0; i < groups.length(); ++i) {
        if (mMeter != nullptr) mMeter->step(1);
        (void)exportRoomGroup(groups[i]);
    }
    if (mMeter != nullptr) mMeter->step(1);
    if (!boundaries.isEmpty()) registerBoundSpaceApp();
    for (int i = 0; i < boundaries.length(); ++i) (void)exportVirtualBoundary(boundaries[i]);
    if (mOptions.erase != 0) {
        if (mMeter != nullptr) mMeter->step(1);
        deleteSourceObjects();
    }
    if (mOptions.stampRoom == 2) removeStamps(ZevaDbAreaRoom::desc());
    if (mOptions.stampGroup == 2) removeStamps(ZevaDbRoomGroup::desc());
    if (mOptions.display == 2) removeDisplayOverrides();
    clearRunState();
    if (mMeter != nullptr) mMeter->stop();
    jnexport::setExportStatus(1);
    JnDbExportState after;
    prepareExport(&after);
    exportLogLine(jnexport::logDateTimeLine().c_str());
    exportLogLine((L"End of export: Space: " + std::to_wstring(after.spaces) + L"; Line: " +
                   std::to_wstring(after.lines) + L"; Zone: " + std::to_wstring(after.zones) + L"; 2D: " +
                   std::to_wstring(after.other2d) + L"\n")
                      .c_str());
    exportLogFlush();
    options->areaMismatch = mOptions.areaMismatch;
    options->updateAssociative = mOptions.updateAssociative;
    return 0;
}
