/// \file The numbering of new floor-plan rows and sub-areas: each kind of picked
/// object counts on from the highest number the existing names already carry.
#include <cwchar>
#include <cwctype>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"

namespace {

// The number a trimmed name part stands for when it ends in a digit; 0 otherwise.
long numberOf(CString part) {
    part.Trim();
    if (part.IsEmpty() || !std::iswdigit(part[part.GetLength() - 1])) return 0;
    return std::wcstol(part.GetString(), nullptr, 10);
}

} // namespace

void JnUiAreasDialogManager::initNameCounters(const QzArray<JnDbFloorPlanAreaDwgData>& records) {
    // Polylines and contours are numbered right after "prefix_"; the others carry
    // "prefixN_style". The curtain-wall unit comes before the curtain wall, whose
    // prefix may begin the unit's.
    struct Kind {
        unsigned prefixId;
        bool numberAfterUnderscore;
        int* counter;
        long highest;
    };
    Kind kinds[] = {{5011, true, &polylineCounter, 0},
                    {5053, true, &contourCounter, 0},
                    {5052, false, &wallCounter, 0},
                    {5012, false, &columnCounter, 0},
                    {5066, false, &curtainWallUnitCounter, 0},
                    {5065, false, &curtainWallCounter, 0},
                    {5067, false, &windowAssemblyCounter, 0},
                    {5060, false, &memberCounter, 0}};
    CString prefixes[sizeof(kinds) / sizeof(kinds[0])];
    for (size_t k = 0; k < sizeof(kinds) / sizeof(kinds[0]); ++k) prefixes[k] = zeva::areas::text(kinds[k].prefixId);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CString& name = records[i].name;
        for (size_t k = 0; k < sizeof(kinds) / sizeof(kinds[0]); ++k) {
            // A missing prefix text would claim every name.
            if (prefixes[k].IsEmpty() || name.Find(prefixes[k]) != 0) continue;
            const CString rest = name.Mid(prefixes[k].GetLength());
            long number = 0;
            if (kinds[k].numberAfterUnderscore) {
                if (!rest.IsEmpty() && rest[0] == L'_') number = numberOf(rest.Mid(1));
            } else {
                const int underscore = rest.Find(L'_');
                if (underscore >= 0) number = numberOf(rest.Left(underscore));
            }
            if (number != 0 && number > kinds[k].highest) kinds[k].highest = number;
            break;
        }
    }
    for (Kind& kind : kinds) *kind.counter = static_cast<int>(kind.highest + 1);
}

void JnUiAreasDialogManager::initSubAreaCounters(const QzArray<JnDbAreaRoomData::SubAreaData>& subAreas) {
    // Sub-areas are named "prefix number" (slab holes "prefix number" too); the
    // first prefix a name begins with decides its kind.
    struct Kind {
        unsigned prefixId;
        int* counter;
        long highest;
    };
    Kind kinds[] = {{5011, &polylineCounter, 0},     {5083, &circleCounter, 0},         {5084, &ellipseCounter, 0},
                    {5012, &columnCounter, 0},       {5060, &memberCounter, 0},         {5068, &memberType0Counter, 0},
                    {5014, &drawnOutlineCounter, 0}, {5013, &subAreaContourCounter, 0}, {5061, &slabHoleCounter, 0},
                    {5054, &roofRegionCounter, 0}};
    CString prefixes[sizeof(kinds) / sizeof(kinds[0])];
    for (size_t k = 0; k < sizeof(kinds) / sizeof(kinds[0]); ++k) prefixes[k] = zeva::areas::text(kinds[k].prefixId);
    for (INT_PTR i = 0; i < subAreas.GetSize(); ++i) {
        const CString& name = subAreas[i].name;
        for (size_t k = 0; k < sizeof(kinds) / sizeof(kinds[0]); ++k) {
            if (prefixes[k].IsEmpty() || name.Find(prefixes[k]) != 0) continue;
            const long number = numberOf(name.Mid(prefixes[k].GetLength()));
            if (number != 0 && number > kinds[k].highest) kinds[k].highest = number;
            break;
        }
    }
    for (Kind& kind : kinds) *kind.counter = static_cast<int>(kind.highest + 1);
}
