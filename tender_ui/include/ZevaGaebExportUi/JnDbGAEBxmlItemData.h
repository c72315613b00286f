#pragma once
/// \file One position of a bill of quantities as both GAEB writers receive it.
#include "kvbase/export.h"
#include "mfcx/CString.h"

/// Short text, quantity in drawing units, unit text ("m2"/"m3" for square and cubic
/// metres), long text (lines separated by "\n", may be empty), unit and total price
/// (0 when none).
class KV_EXPORT JnDbGAEBxmlItemData {
public:
    JnDbGAEBxmlItemData(CString shortText, double quantity, CString unit, CString longText, double unitPrice,
                        double totalPrice);
    virtual ~JnDbGAEBxmlItemData();

    /// Whether the position carries prices: a unit price or a total above a millionth.
    bool priced() const { return unitPrice > 1e-6 || totalPrice > 1e-6; }

    CString shortText;
    double quantity = 0.0;
    CString unit;
    CString longText;
    double unitPrice = 0.0;
    double totalPrice = 0.0;
};
