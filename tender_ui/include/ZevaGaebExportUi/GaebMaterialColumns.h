#pragma once
/// \file The column layout the two materials grids of the applied-materials page share
/// and the images of their override and description cells.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

namespace zeva::gaebui {

/// Column indexes of a materials grid (-1: absent) and their titles.
struct KV_EXPORT MaterialColumns {
    int count = 0, tree = 1, override_ = 2, name = 3, price = 4, currency = 5, quantity = -1, unit = 6, total = -1,
        formula = 7, description = 8, din = 9, state = 10, source = 11, code = 12;
    QzArray<CString> titles;
    /// The normal layout of 13 columns or the quantity layout of 15.
    void layout(bool quantityMode);
};

enum Image : int {
    kDescriptionImage = 23,
    kOverriddenImage = 24,
    kAutomaticImage = 25,
    kOtherDrawingImage = 27,
    kInheritedImage = 28
};

} // namespace zeva::gaebui
