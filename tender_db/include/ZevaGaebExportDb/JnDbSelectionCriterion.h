#pragma once
/// \file One building-part property criterion: property, operator and value.
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include <cstdint>
#include "mfcx/CString.h"

class ZEVA_GAEBDB_API JnDbSelectionCriterion {
public:
    /// The property number 0..31 of the object-kind catalogue.
    using BPProperty = int;
    enum BPOperator { kEqual = 0, kNotEqual = 1, kLess = 2, kGreater = 3 };
    enum ValueKind { kKindNone = 0, kKindBool = 1, kKindInt16 = 2, kKindInt32 = 3, kKindDouble = 4, kKindText = 5 };

    JnDbSelectionCriterion() { value.d = 0.0; }

    /// Property, operator, text value and kind, and the value as its kind reads it.
    bool operator==(const JnDbSelectionCriterion& o) const;
    bool operator!=(const JnDbSelectionCriterion& o) const { return !(*this == o); }

    bool boolValue() const { return value.b; }
    std::int32_t intValue() const { return value.i; }
    double doubleValue() const { return value.d; }
    void setBoolValue(bool v) {
        value.d = 0.0;
        value.b = v;
    }
    void setIntValue(std::int32_t v) {
        value.d = 0.0;
        value.i = v;
    }
    void setDoubleValue(double v) { value.d = v; }

    BPProperty property = 0;
    int propOperator = kEqual;
    /// Eight bytes read by `valueKind`: 1 the first byte, 2 and 3 the first 32 bits, 4 a double.
    union {
        bool b;
        std::int32_t i;
        double d;
    } value;
    CString textValue;
    int valueKind = kKindNone;
};
