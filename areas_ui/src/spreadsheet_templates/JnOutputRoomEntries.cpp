/// \file Area entries of a room for the template outputs.
#include "JnOutputRoomEntries.h"

#include <cmath>
#include <memory>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

namespace JnOutputRooms {

namespace {
constexpr unsigned kTextFixedReduction = 8064;

} // namespace

QzArray<Entry> entriesOf(const ZevaDbAreaRoom& room) {
    QzArray<Entry> entries;
    Entry main;
    main.name = room.mainAreaName().GetString();
    main.factor = room.accountability();
    main.contour = room.profile();
    main.dissection = room.dissectProfile();
    main.edges = room.fixedReductionByEdgesArray();
    entries.Add(std::move(main));
    const QzArray<ZevaDbAreaRoom::SubAreaData>& subs = room.subAreas();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        Entry e;
        e.name = subs[i].name;
        e.sign = subs[i].sign;
        e.factor = subs[i].accountability;
        e.contour = subs[i].profile;
        e.dissection = subs[i].dissectProfile;
        e.edges = subs[i].fixedReductionByEdgesArray;
        e.refurbishClass = subs[i].refurbishClassification;
        entries.Add(std::move(e));
    }
    return entries;
}

QzArray<Entry> entriesOf(const ZevaDbAreaRoom& room, bool reduced) {
    if (!reduced) return entriesOf(room);
    // The reduced contours come from a copy; the room itself keeps its own.
    std::unique_ptr<ZevaDbAreaRoom> copy(ZevaDbAreaRoom::cast(room.clone()));
    if (!copy) return entriesOf(room);
    // Fails only for a room without fixed reduction, which keeps its own contours.
    (void)updateFixedReductionProfiles(copy.get());
    return entriesOf(*copy);
}

double shareOf(const Entry& entry, INT_PTR index) {
    if (index > 0 && entry.sign == '-' && entry.factor == 0) return 1.0;
    return entry.factor / 100.0;
}

bool isDropped(const Entry& entry, INT_PTR index, const ZevaDbAreaRoom& room, double areaFactor, const Filter& filter) {
    if (filter.considerRefurbish && queryIfRefurbish() != nullptr &&
        ((entry.refurbishClass == 1 && filter.ignoreDemolished) ||
         (entry.refurbishClass == 2 && !filter.ignoreDemolished)))
        return true;
    if (index == 0 || !filter.neglectBelow) return false;
    double test = room.subAreas()[index - 1].area(false, false, 0.0, 0.0) * areaFactor;
    if (entry.sign != '+') test *= shareOf(entry, index);
    return filter.negligibleArea > test;
}

CString entryName(const Entry& entry, const ZevaDbAreaRoom& room, bool fixedShown) {
    CString name = entry.name;
    name.TrimRight();
    bool reduced = false;
    if (fixedShown) {
        if (room.isGlobalFixedReduction()) {
            reduced = std::fabs(room.fixedReduction()) > 1e-5;
        } else {
            for (INT_PTR i = 0; i < entry.edges.GetSize() && !reduced; ++i) reduced = std::fabs(entry.edges[i]) > 1e-6;
        }
    }
    if (reduced) name += L" " + zeva::areas::text(kTextFixedReduction);
    return name;
}

CString signText(char sign, double& value) {
    CString s;
    if (value < 0.0) s = sign == '+' ? L"-" : L"+";
    else s = CString(static_cast<wchar_t>(sign));
    if (sign == '-') value = -value;
    return s;
}

double firstRingArea(const QelGeProfile& profile) {
    const QelGeRing* ring = profile.ringAt(0);
    return ring != nullptr ? ring->area() : 0.0;
}

} // namespace JnOutputRooms
