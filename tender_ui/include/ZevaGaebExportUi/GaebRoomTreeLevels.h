#pragma once
/// \file The room-material model as its trees show it: one level a kind of item, from the
/// room descriptions down to the materials on each sub-area, the items on the way to a row
/// and the kinds of a style's objects. The apply page's room tree and the applied-materials
/// page's room tree name their rows by these levels.
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbDataRMMObject.h"
#include "ZevaGaebExportDb/JnDbDataRMMObjectType.h"
#include "ZevaGaebExportDb/JnDbDataRMMQuantityType.h"
#include "ZevaGaebExportDb/JnDbDataRMMRoom.h"
#include "ZevaGaebExportDb/JnDbDataRMMStyle.h"

#include <tuple>

struct GaebRoomTreeLevels {
    enum Level {
        kDescriptionLevel = 0,
        kRoomLevel,
        kQuantityTypeLevel,
        kObjectTypeLevel,
        kStyleLevel,
        kObjectLevel,
        kSubAreaLevel,
        kMaterialLevel
    };
    /// The kinds of a style's objects: its style entry (first, if any) and drawing objects.
    static constexpr int kStyleEntry = 0;
    static constexpr int kDrawingObject = 1;
};

/// The items on the way to a row of a room tree, one a level (null from the first missing
/// one down).
struct GaebRoomTreeItems {
    JnDbDataRMMRoomDescription* description = nullptr;
    JnDbDataRMMRoom* room = nullptr;
    JnDbDataRMMQuantityType* quantityType = nullptr;
    JnDbDataRMMObjectType* objectType = nullptr;
    JnDbDataRMMStyle* style = nullptr;
    JnDbDataRMMObject* object = nullptr;
    JnDbDataRMMSubArea* subArea = nullptr;
    JnDbExtCatalogData* material = nullptr;
    /// The items from the top level down.
    auto chain() const {
        return std::make_tuple(description, room, quantityType, objectType, style, object, subArea, material);
    }
};
