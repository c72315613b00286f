#pragma once
/// \file The property-set part of a building-part range: the property sets it
/// knows and, per building-part type, which of their properties it selects. An
/// aggregate the quantities module files and the tender module reads.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "mfcx/CString.h"

/// One property set as texts; propValues runs parallel to propNames.
struct ZEVA_BASEDB_API QzPropSetData {
    bool workPosition = false;
    CString name;
    QzArray<CString> propNames, propValues;
};

struct ZEVA_BASEDB_API QzDbPropSetsRange {
    QzArray<QzPropSetData> propSets;
    /// Per building-part type: for each set of propSets, -1 and then the
    /// positions of the selected properties in that set's propNames.
    QzArray<QzArray<int>> typeSelections;
};
