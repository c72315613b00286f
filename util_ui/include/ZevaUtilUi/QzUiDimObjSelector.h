#pragma once
/// \file The selection of dimensioned objects: the user picks architecture dimensions and the
/// objects they measure become the pick-first selection, ready for the next command.
#include "kvbase/export.h"

class KV_EXPORT QzUiDimObjSelector {
public:
    /// The one selector, made on first use and deleted when the plug-in unloads.
    static QzUiDimObjSelector& instance();
    /// "ZEVA_SELDIMOBJ"; a cancelled prompt or a failing selection-set call changes nothing.
    void selectDimensionedObjects();
};
