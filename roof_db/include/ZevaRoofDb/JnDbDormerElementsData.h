#pragma once
/// \file The common base of the records of a dormer's elements (roof, walls, window): the layer
/// of the element's object.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "qelbase/QelRmCString.h"

/// Lengths and angles of the dormer records compare equal within this.
inline constexpr double kDormerTolerance = 1e-5;

class ZEVA_ROOFDB_API JnDbDormerElementsData {
public:
    JnDbDormerElementsData() = default;
    JnDbDormerElementsData(const JnDbDormerElementsData& other) = default;
    JnDbDormerElementsData& operator=(const JnDbDormerElementsData& other) = default;
    virtual ~JnDbDormerElementsData();

    const QelRmCString& layer() const { return mLayer; }
    void setLayer(const QelRmCString& layer) { mLayer = layer; }

private:
    QelRmCString mLayer;
};
