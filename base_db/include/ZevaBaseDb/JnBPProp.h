#pragma once
/// \file What a building-part selection can test: the quantity properties with
/// their value types and comparison operators, the properties of each object
/// kind with the text lists that offer their values, and the resource texts
/// those lists stand for. The numbers are shared with the take-off selection
/// of the quantities module, whose criterion record is `JnBPProp`; the codes
/// therefore have a name of their own.
#include "ZevaBaseDb/ZevaBaseDbApi.h"

namespace JnBPPropCodes {
/// Properties a selection can test, 0 (none) to 31.
enum BPProperty : int {
    kNoProperty = 0,
    kStyleName = 1,
    kStyleDescription = 2,
    kNotes = 3,
    kMaterial = 4,
    kWidth = 5,
    kDepth = 6,
    kThickness = 7,
    kLength = 8,
    kHeight = 9,
    kShape = 10,
    kProfile = 11,
    kType = 12,
    kRise = 13,
    kOpeningSwitch = 14,
    kOpeningSwitch2 = 15,
    kDoorFrameType = 16,
    kDoorHardwareType = 17,
    kDoorText = 18,
    kRoofElevation = 19,
    kRoofAngle = 20,
    kRoofOverhang = 21,
    kMassRadius = 22,
    kBlockName = 23,
    kElementCount = 24,
    kRoomDescription = 25,
    kStairSteps = 26,
    kStairRiserHeight = 27,
    kStairTreadDepth = 28,
    kDoorDepth = 29,
    kBreakThroughArea = 30,
    kBreakThroughVolume = 31,
};
/// The object's value compared with the criterion's.
enum BPOperator : int { kEqual = 0, kNotEqual = 1, kLess = 2, kGreater = 3 };
/// Value types of properties.
enum ValueType : int { kNoValue = 0, kYesNo = 1, kInteger = 2, kReal = 4, kText = 5 };
} // namespace JnBPPropCodes

/// A resource text and the value it stands for.
struct ZEVA_BASEDB_API JnDbResourceData {
    int resourceId;
    int value;
};
struct ZEVA_BASEDB_API JnDbResourceData_Array {
    const JnDbResourceData* data;
    int count;
};

/// One property's record: its number, operator set (-1 none), value type and
/// the string list of its operators' texts (-1 none).
struct ZEVA_BASEDB_API JnDbBPPropData {
    JnBPPropCodes::BPProperty property;
    int operatorSet;
    int valueType;
    int operatorList;
};

/// A property of an object kind and the string list that offers its values (-1: free input).
struct ZEVA_BASEDB_API JnDbObjectBPPropData {
    JnBPPropCodes::BPProperty property;
    int valueList;
};
struct ZEVA_BASEDB_API JnDbObjectBPPropData_Array {
    const JnDbObjectBPPropData* data;
    int count;
};
