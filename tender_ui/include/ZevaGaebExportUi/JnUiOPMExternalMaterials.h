#pragma once
/// \file The property-palette entry for outside materials: a fixed text and a button that
/// opens the tender sheet for the objects selected in the palette.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KV_EXPORT JnUiOPMExternalMaterials {
public:
    /// The palette selection last asked for (the objects of the system's kinds).
    static KvDbObjectIdArray paletteSelection;
    /// Creates the entry and adds it to the palette for the eight classes.
    static void registerEntry();
    /// Removes the entry from the eight classes again (dispatch identifier 71).
    static void removeEntry();
};
