#pragma once
// The area entries of a room as the template outputs write them: the main area
// and the sub-areas, with the rules they share for dropping an entry (refurbishment
// state, negligible size), its share, its name and the sign of a shape.
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeProfile.h"

class KvDbDatabase;
class ZevaDbAreaRoom;

namespace JnOutputRooms {

/// The tag of a contour that a reduction left without area.
constexpr const wchar_t* kNoAreaTag = L"0AREA";

struct Entry {
    CString name;
    char sign = '+';
    unsigned short factor = 100;
    QelGeProfile contour;
    QelGeProfile dissection;
    QzArray<double> edges;
    int refurbishClass = 0;
    bool noArea() const { return contour.name() == kNoAreaTag; }
};

/// The room's main area (from its own contour and accountability), then its sub-areas.
QzArray<Entry> entriesOf(const ZevaDbAreaRoom& room);
/// The entries of the room, from a copy with its fixed reduction applied when `reduced`.
QzArray<Entry> entriesOf(const ZevaDbAreaRoom& room, bool reduced);

/// How a run filters entries (from the drawing's settings).
struct Filter {
    bool considerRefurbish = false;
    bool ignoreDemolished = false;
    bool neglectBelow = false;
    double negligibleArea = 0.0;
};

/// The share an entry counts with: its percentage, a full one for a subtracted entry at 0 %.
double shareOf(const Entry& entry, INT_PTR index);
/// Whether entry `index` is left out: by its refurbishment state (with the service
/// present) or, for a sub-area, by an area (times its share unless adding) below
/// the negligible area. Areas of the room's own contours, times `areaFactor`.
bool isDropped(const Entry& entry, INT_PTR index, const ZevaDbAreaRoom& room, double areaFactor, const Filter& filter);
/// The entry's name without trailing blanks, with the fixed-reduction remark when
/// the room's fixed reduction is shown and not zero for this entry.
CString entryName(const Entry& entry, const ZevaDbAreaRoom& room, bool fixedShown);
/// The sign shown for a shape of an entry and the shape's value with the entry's
/// sign applied (a negative shape shows the opposite sign).
CString signText(char sign, double& value);
/// The area of the first ring of a profile; 0 without rings.
double firstRingArea(const QelGeProfile& profile);

} // namespace JnOutputRooms
