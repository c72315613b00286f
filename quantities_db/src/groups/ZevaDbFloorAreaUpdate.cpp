/// \file Keeping a floor area current: the full recalculation, the refresh of
/// room entries from their rooms (also inside external references and other
/// drawing files), the repair of reference ids and the reaction to changed
/// and erased related objects.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

using DwgData = JnDbFloorPlanAreaDwgData;
using NfaData = JnDbFloorPlanAreaDwgDataNFA;
using ExtData = JnDbFloorPlanAreaExtData;
using FloorArea = JnDbAreaFloorData::FloorArea;
using FloorAreaNFA = JnDbAreaFloorData::FloorAreaNFA;

namespace {
int collectionType() { return static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType()); }

bool isEarlierClass(wchar_t c) { return c == L'a' || c == L'b' || c == L'c'; }
bool isLaterClass(wchar_t c) { return c == L'R' || c == L'S'; }

// The floor area of an external entry's drawing: by handle, else the first
// floor area of the model space; the handle is repaired then.
ZevaDbFloorArea* externalFloorArea(const zq::SideDrawing& side, ExtData& e) {
    ZevaDbFloorArea* floor = nullptr;
    if (ZevaDbFloorArea::open(floor, side.idOf(e.floorAreaHandle), KvDb::kForRead) == Korv::eOk) return floor;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, side.db()->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (ms->newIterator(it) == Korv::eOk) {
        for (; !it->done() && floor == nullptr; it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) != Korv::eOk) continue;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) continue;
            if (obj->isA() == ZevaDbFloorArea::desc()) floor = ZevaDbFloorArea::cast(obj);
            else obj->close();
        }
        delete it;
    }
    ms->close();
    return floor;
}

// Recomputes one external entry with `compute` (a, b, c, r, s out) on the other floor area.
template <class Compute>
void refreshExternal(ExtData& e, int type, Compute compute) {
    zq::FollowedFile followed(e.path.GetString());
    if (!followed.entered()) return;
    zq::SideDrawing side(e.path.GetString());
    if (side.status() != Korv::eOk) return;
    double v[5] = {0, 0, 0, 0, 0};
    if (ZevaDbFloorArea* floor = externalFloorArea(side, e)) {
        e.floorAreaHandle = floor->handle();
        compute(floor, v);
        floor->close();
    }
    if (type == 2) {
        e.areaR = v[3], e.areaS = v[4];
    } else {
        e.areaA = v[0], e.areaB = v[1], e.areaC = v[2];
    }
}

template <class A>
void removeIfPresentAt(A& a, int i) {
    if (i < static_cast<int>(a.GetSize())) a.RemoveAt(i);
}
void removePart(DwgData& e, int p) {
    if (p < e.partIds.length()) e.partIds.removeAt(p);
    if (p < e.partXrefIds.length()) e.partXrefIds.removeAt(p);
    removeIfPresentAt(e.partHandles, p);
    removeIfPresentAt(e.partXrefHandles, p);
    removeIfPresentAt(e.partXrefPaths, p);
}

// The state of the object behind a reference id: resolved, gone from a
// resolved reference, or not knowable while the reference is not resolved.
enum class Resolution { kFound, kGone, kUnresolved };

Resolution resolve(KvDbObjectId& xrefId, const KvDbHandle& xrefHandle, const KvDbHandle& handle, KvDbObjectId& out) {
    if (zq::currentXrefBlock(xrefId, xrefHandle).isNull()) return Resolution::kGone;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, xrefId, KvDb::kForRead) != Korv::eOk) return Resolution::kGone;
    const bool resolved = block->xrefStatus() == KvDb::kXrfResolved;
    block->close();
    if (!resolved) return Resolution::kUnresolved;
    KvDbXrefObjectId xid;
    KvDbObjectId id;
    if (xid.setXrefId(xrefId, handle) != Korv::eOk || xid.resolveObjectId(id) != Korv::eOk || !id.isValid() ||
        id.isErased())
        return Resolution::kGone;
    out = id;
    return Resolution::kFound;
}

void repairList(FloorArea& list) {
    for (int i = static_cast<int>(list.dwgData.GetSize()) - 1; i >= 0; --i) {
        DwgData& e = list.dwgData[i];
        if (!e.xrefId.isNull()) {
            const Resolution r = resolve(e.xrefId, e.xrefHandle, e.objectHandle, e.objectId);
            if (r == Resolution::kGone) {
                list.dwgData.RemoveAt(i);
                continue;
            }
        }
        for (int p = e.partXrefIds.length() - 1; p >= 0; --p) {
            if (e.partXrefIds[p].isNull() || p >= e.partIds.length()) continue;
            const KvDbHandle refHandle = p < e.partXrefHandles.GetSize() ? e.partXrefHandles[p] : KvDbHandle();
            const KvDbHandle own = p < e.partHandles.GetSize() ? e.partHandles[p] : KvDbHandle();
            if (resolve(e.partXrefIds[p], refHandle, own, e.partIds[p]) == Resolution::kGone) removePart(e, p);
        }
    }
}

// Removes entries and parts matching `entryMatches` / `partMatches`.
template <class EntryMatch, class PartMatch>
void removeMatching(FloorArea& list, EntryMatch entryMatches, PartMatch partMatches) {
    for (int i = static_cast<int>(list.dwgData.GetSize()) - 1; i >= 0; --i) {
        DwgData& e = list.dwgData[i];
        if (entryMatches(e)) {
            list.dwgData.RemoveAt(i);
            continue;
        }
        for (int p = e.partIds.length() - 1; p >= 0; --p)
            if (partMatches(e, p)) removePart(e, p);
    }
}

// The heights a building part's solid spans; false for an object that is gone or is no
// building part (a picked polyline keeps its own area).
bool heightsOf(const DwgData& e, double& lo, double& hi) {
    QelDbGeo* part = nullptr;
    if (kvdbOpenObject(part, e.objectId, KvDb::kForRead) != Korv::eOk) return false;
    Volumod::Body body;
    bool ok = part->bodyWorld(body) == Korv::eOk && !body.isNull();
    part->close();
    if (ok) {
        const Volumod::Interval3d box = body.interval();
        ok = !box.isEmpty();
        lo = box.lower().z;
        hi = box.upper().z;
    }
    return ok;
}

// Two parts stand on one floor: their heights share a stretch.
bool shareHeights(double lo1, double hi1, double lo2, double hi2) {
    const double eps = 1e-6;
    return lo1 < hi2 - eps && lo2 < hi1 - eps;
}

// The area two outlines share: nothing where they only touch.
double sharedArea(const QelGeProfile& part, const QelGeProfile& others) {
    const std::unique_ptr<QelGeProfile> shared(part.intersect(others));
    return shared == nullptr ? 0.0 : std::fabs(shared->area());
}

// Joined walls overlap where they meet: what a building part's entry shares with the entries
// of other parts before it on its floor (same story, heights shared) is taken off its area, so
// that the construction area counts the plan once and it and the net area add up to the gross
// area. The outlines stay as they are; entries of other drawings and picked outlines keep
// their areas.
void countOverlapsOnce(FloorArea& list) {
    if (list.byDifference != 0) return;
    struct Seen {
        INT_PTR entry;
        double lo, hi;
        KvGePoint2d min, max; // the outline's extents
    };
    std::vector<Seen> earlier;
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i) {
        DwgData& e = list.dwgData[i];
        double lo = 0.0, hi = 0.0;
        if (!e.xrefId.isNull() || e.profile->numRings() == 0 || !heightsOf(e, lo, hi)) continue;
        KvGePoint2d min, max;
        e.profile->getExtents(min, max);
        std::unique_ptr<QelGeProfile> before;
        for (const Seen& s : earlier) {
            const DwgData& other = list.dwgData[s.entry];
            // Only the parts it touches: on a storey of many walls each unites a few outlines.
            if (s.min.x > max.x || s.max.x < min.x || s.min.y > max.y || s.max.y < min.y) continue;
            if (other.objectId == e.objectId || other.story != e.story || !shareHeights(lo, hi, s.lo, s.hi)) continue;
            if (before == nullptr) {
                before = std::make_unique<QelGeProfile>(*other.profile);
            } else if (std::unique_ptr<QelGeProfile> both(before->unite(*other.profile)); both != nullptr) {
                before = std::move(both);
            }
        }
        earlier.push_back({i, lo, hi, min, max});
        if (before == nullptr) continue;
        e.area = std::max(0.0, e.area - sharedArea(*e.profile, *before));
    }
}
} // namespace

void ZevaDbFloorArea::fillRoomEntry(const ZevaDbAreaRoom* room, NfaData& e, bool clearUnfixed) {
    e.area = room->livingAreaWithoutAccountability();
    e.roomNumber = room->roomNumber().GetString();
    e.description = room->description().GetString();
    e.sector = room->sector();
    e.detailedUsage = room->detailedUsage().GetString();
    if (room->isFixedReduction()) {
        e.fixedReduction = room->fixedReduction();
        e.isGlobalFixedReduction = room->isGlobalFixedReduction();
        e.fixedReductionByEdges = room->fixedReductionByEdgesArray();
        e.subAreas.RemoveAll();
        const QzArray<JnDbAreaRoomData::SubAreaData>& subs = room->subAreas();
        for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
            NfaData::subArea s;
            s.name = subs[i].name;
            s.edgeValues = subs[i].fixedReductionByEdgesArray;
            e.subAreas.Add(s);
        }
        e.propReduction = 0.0;
    } else {
        e.fixedReduction = 0.0;
        e.isGlobalFixedReduction = true;
        e.propReduction = room->propReduction();
        if (clearUnfixed) {
            e.fixedReductionByEdges.RemoveAll();
            e.subAreas.RemoveAll();
        }
    }
    e.usageType = room->usageType().GetString();
    e.level = room->level().c_str();
    e.NFADivision = room->NFADivision().GetString();
}

Korv::ErrorStatus ZevaDbFloorArea::updateDirtyFloorArea() {
    assertWriteEnabled();
    ++recalculations;
    bool automatic = false;
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForRead) == Korv::eOk) {
        automatic = record->floorAutoUpdate();
        record->close();
    }
    if (automatic) updateData();
    recordGraphicsModified(true);
    return Korv::eOk;
}

void ZevaDbFloorArea::updateData() {
    assertWriteEnabled();
    setProfileGFA();
    (void)updateDwgData(mGFA);
    bool construction = false;
    (void)updateExtData(construction, mGFA);
    setProfileCFA();
    (void)updateDwgData(mCFA);
    countOverlapsOnce(mCFA);
    construction = true;
    (void)updateExtData(construction, mCFA);
    (void)updateDwgDataNFA();
    (void)updateExtDataNFA();
    if (mCFA.byDifference != 0 && mCFA.dwgData.GetSize() > 0) {
        double total = 0.0;
        if (collectionType() == 2) {
            double r = 0, s = 0;
            areaCFA_2016(r, s);
            total = r + s;
        } else {
            double a = 0, b = 0, c = 0;
            areaCFA(a, b, c);
            total = a + b + c;
        }
        mCFA.dwgData[0].area = total;
    }
    // A computed net area keeps the figure of the lists it is computed from.
    if (mNFA.byDifference != 0 && mGFA.byDifference == 0 && mCFA.byDifference == 0 && mNFA.dwgData.GetSize() > 0) {
        double total = 0.0;
        if (collectionType() == 2) {
            double r = 0, s = 0;
            areaNFA_2016(r, s);
            total = r + s;
        } else {
            double a = 0, b = 0, c = 0;
            areaNFA(a, b, c);
            total = a + b + c;
        }
        mNFA.dwgData[0].area = total;
    }
    if (mGFA.byDifference != 0 && mGFA.dwgData.GetSize() > 0) {
        double total = 0.0;
        for (INT_PTR i = 0; i < mCFA.dwgData.GetSize(); ++i) total += mCFA.dwgData[i].area;
        for (INT_PTR i = 0; i < mNFA.dwgData.GetSize(); ++i) total += mNFA.dwgData[i].area;
        mGFA.dwgData[0].area = total;
    }
}

bool ZevaDbFloorArea::updateDwgData(FloorArea& list) {
    const bool rules2016 = collectionType() == 2;
    for (int i = 0; i < static_cast<int>(list.dwgData.GetSize());) {
        DwgData& e = list.dwgData[i];
        if ((rules2016 && isEarlierClass(e.areaClass)) || (!rules2016 && isLaterClass(e.areaClass))) {
            list.dwgData.RemoveAt(i);
            continue;
        }
        if (list.byDifference == 0) e.area = std::fabs(e.profile->area());
        ++i;
    }
    return true;
}

bool ZevaDbFloorArea::updateExtData(bool& construction, FloorArea& list) {
    const int type = collectionType();
    const bool cfa = construction;
    zq::FollowedFile own(database() != nullptr ? database()->filename() : std::wstring());
    for (INT_PTR i = 0; i < list.extData.GetSize(); ++i)
        refreshExternal(list.extData[i], type, [&](ZevaDbFloorArea* other, double* v) {
            const FloorArea& from = cfa ? other->getCFA() : other->getGFA();
            if (type == 2) other->computeArea_2016(cfa, from, v[3], v[4], !cfa);
            else other->computeArea(cfa, from, v[0], v[1], v[2], !cfa);
        });
    return true;
}

bool ZevaDbFloorArea::updateExtDataNFA() {
    assertWriteEnabled();
    const int type = collectionType();
    zq::FollowedFile own(database() != nullptr ? database()->filename() : std::wstring());
    for (INT_PTR i = 0; i < mNFA.extData.GetSize(); ++i)
        refreshExternal(mNFA.extData[i], type, [&](ZevaDbFloorArea* other, double* v) {
            if (type == 2) other->computeAreaNFA_2016(v[3], v[4]);
            else other->computeAreaNFA(v[0], v[1], v[2]);
        });
    return true;
}

bool ZevaDbFloorArea::updateDwgDataNFA() {
    assertWriteEnabled();
    const int type = collectionType();
    for (int i = 0; i < static_cast<int>(mNFA.dwgData.GetSize());) {
        NfaData& e = mNFA.dwgData[i];
        bool remove = false;
        if (e.xrefHandle.isNull()) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, e.roomId, KvDb::kForRead) == Korv::eOk) {
                if (static_cast<int>(room->collectionType()) != type) remove = true;
                else fillRoomEntry(room, e, false);
                room->close();
            }
        } else {
            updateDwgDataNFAFromXRef(e, remove);
        }
        if (remove) mNFA.dwgData.RemoveAt(i);
        else ++i;
    }
    // The entries now carry their rooms' classes.
    mFiledRules = -1;
    return true;
}

void ZevaDbFloorArea::updateDwgDataNFAFromXRef(NfaData& e, bool& remove) const {
    remove = false;
    const std::wstring path = zq::xrefDrawingPath(e.xrefId);
    if (path.empty()) return;
    zq::SideDrawing side(path.c_str());
    if (side.status() != Korv::eOk) return;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, side.idOf(e.roomHandle), KvDb::kForRead) != Korv::eOk) return;
    if (static_cast<int>(room->collectionType()) == collectionType()) fillRoomEntry(room, e, false);
    else remove = true;
    room->close();
}

void ZevaDbFloorArea::updateXRefIds() {
    assertWriteEnabled();
    FloorArea gfa = mGFA, cfa = mCFA;
    repairList(gfa);
    repairList(cfa);
    FloorAreaNFA nfa = mNFA;
    for (int i = static_cast<int>(nfa.dwgData.GetSize()) - 1; i >= 0; --i) {
        NfaData& e = nfa.dwgData[i];
        if (e.xrefId.isNull()) continue;
        if (resolve(e.xrefId, e.xrefHandle, e.roomHandle, e.roomId) == Resolution::kGone) nfa.dwgData.RemoveAt(i);
    }
    setGFA(gfa);
    setCFA(cfa);
    const int rules = mFiledRules;
    setNFA(nfa);
    mFiledRules = rules; // the entries' classes are not refreshed here
}

void ZevaDbFloorArea::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erased) {
    assertWriteEnabled();
    auto listed = [&erased](const KvDbObjectId& id) { return !id.isNull() && erased.contains(id); };
    FloorArea gfa = mGFA, cfa = mCFA;
    for (FloorArea* list : {&gfa, &cfa})
        removeMatching(
            *list, [&](const DwgData& e) { return listed(e.xrefId); },
            [&](const DwgData& e, int p) { return p < e.partXrefIds.length() && listed(e.partXrefIds[p]); });
    FloorAreaNFA nfa = mNFA;
    for (int i = static_cast<int>(nfa.dwgData.GetSize()) - 1; i >= 0; --i)
        if (listed(nfa.dwgData[i].xrefId)) nfa.dwgData.RemoveAt(i);
    setGFA(gfa);
    setCFA(cfa);
    const int rules = mFiledRules;
    setNFA(nfa);
    mFiledRules = rules;
}

void ZevaDbFloorArea::deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    FloorArea gfa = mGFA, cfa = mCFA;
    for (FloorArea* list : {&gfa, &cfa})
        removeMatching(
            *list, [&](const DwgData& e) { return e.xrefHandle == xrefHandle && zq::samePath(e.xrefPath, path); },
            [&](const DwgData& e, int p) {
                return p < e.partXrefHandles.GetSize() && p < e.partXrefPaths.GetSize() &&
                       e.partXrefHandles[p] == xrefHandle && zq::samePath(e.partXrefPaths[p], path);
            });
    FloorAreaNFA nfa = mNFA;
    for (int i = static_cast<int>(nfa.dwgData.GetSize()) - 1; i >= 0; --i)
        if (nfa.dwgData[i].xrefHandle == xrefHandle && zq::samePath(nfa.dwgData[i].xrefPath, path))
            nfa.dwgData.RemoveAt(i);
    setGFA(gfa);
    setCFA(cfa);
    const int rules = mFiledRules;
    setNFA(nfa);
    mFiledRules = rules;
}

namespace {
// Moves a room between category keys. A key counts as the room's own when the
// map has it or it is a standard key (as the categories were first built);
// otherwise the custom key stands in.
void moveCategory(std::map<std::wstring, KvArray<KvDbObjectId>>& map, const KvDbObjectId& id, const CString& from,
                  const CString& to, const wchar_t* suffix, const wchar_t* custom, const QzArray<CString>& standard) {
    const std::wstring oldKey = std::wstring(from.GetString()) + suffix, newKey = std::wstring(to.GetString()) + suffix;
    auto old = map.find(oldKey);
    if (old == map.end()) old = map.find(custom);
    if (old != map.end()) {
        const int at = old->second.find(id);
        if (at >= 0) old->second.removeAt(at);
    }
    bool known = map.find(newKey) != map.end();
    for (INT_PTR i = 0; !known && i < standard.GetSize(); ++i) known = newKey == standard[i].GetString();
    map[known ? newKey : std::wstring(custom)].append(id);
}
} // namespace

void ZevaDbFloorArea::message(const KvDbObject* related, int kind) {
    if (related == nullptr || (kind != 1 && kind != 2) || isErased()) return;
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app != nullptr && ZevaDbApp::isLoadedAreasUi() && app->command()) (void)app->recordToUpdateFloorId(objectId());
    const bool upgraded = !isWriteEnabled();
    if (upgraded && upgradeOpen() != Korv::eOk) return;
    const KvDbObjectId id = related->objectId();
    const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(related);
    if (room != nullptr) {
        QzArray<CString> usage, division;
        getStandardUsageType(usage);
        getStandardNFADivision(division);
        if (room->lastUsageType() != room->usageType())
            moveCategory(mRoomsOnCategory, id, room->lastUsageType().GetString(), room->usageType().GetString(), L"_UT",
                         L"CUSTOM_UT", usage);
        if (room->lastNFADivision() != room->NFADivision())
            moveCategory(mRoomsOnCategory, id, room->lastNFADivision().GetString(), room->NFADivision().GetString(),
                         L"_DV", L"CUSTOM_DV", division);
    }
    if (kind == 2) {
        if (room != nullptr)
            for (auto& [key, ids] : mRoomsOnCategory)
                for (int at = ids.find(id); at >= 0; at = ids.find(id)) ids.removeAt(at);
        const KvDbBlockReference* ref =
            related->isA() == KvDbBlockReference::desc() ? static_cast<const KvDbBlockReference*>(related) : nullptr;
        const KvDbObjectId block = ref != nullptr ? ref->blockTableRecord() : KvDbObjectId();
        const KvDbHandle refHandle = ref != nullptr ? related->handle() : KvDbHandle();
        for (FloorArea* list : {&mGFA, &mCFA}) {
            for (int i = static_cast<int>(list->dwgData.GetSize()) - 1; i >= 0; --i) {
                DwgData& e = list->dwgData[i];
                const bool hit = ref != nullptr ? (e.xrefHandle == refHandle && e.xrefId == block) : e.objectId == id;
                if (hit) {
                    list->dwgData.RemoveAt(i);
                    if (ref == nullptr) break;
                    continue;
                }
                for (int p = e.partIds.length() - 1; p >= 0; --p) {
                    const bool partHit = ref != nullptr
                                             ? (p < e.partXrefHandles.GetSize() && p < e.partXrefIds.length() &&
                                                e.partXrefHandles[p] == refHandle && e.partXrefIds[p] == block)
                                             : e.partIds[p] == id;
                    if (!partHit) continue;
                    removePart(e, p);
                    if (ref == nullptr) break;
                }
            }
        }
        for (int i = static_cast<int>(mNFA.dwgData.GetSize()) - 1; i >= 0; --i) {
            if (app != nullptr && app->pickCommand() == L"REFCLOSE") break;
            const NfaData& e = mNFA.dwgData[i];
            const bool hit = ref != nullptr ? (e.xrefHandle == refHandle && e.xrefId == block) : e.roomId == id;
            if (hit) mNFA.dwgData.RemoveAt(i);
        }
    }
    if (upgraded) (void)downgradeOpen();
}
