/// \file Run-time members and constructors of the neighbouring classes.
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"

#include <stdexcept>

#define ZQ_SIMPLE_MEMBERS(CLASS_NAME, CPP_PARENT)                                                                      \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;

// ---- class list entities ----

ZQ_DEFINE_DB(ZevaDbAreaRoom, L"QelDbGeo")
// The room's members: ZevaDbAreaRoom*.cpp.

// The room group: ZevaDbRoomGroup.cpp.

// The floor area: ZevaDbFloorArea.cpp.

// The labels and their text: qntids/ZevaDbQuantityId.cpp, qntids/ZevaDbSurfaceIdRecord.cpp.

ZQ_DEFINE_PLAIN(ZevaDbAreaRoomQuery, L"QelQuery")
// The room query's members: ZevaDbAreaRoomQuery.cpp.
ZQ_DEFINE_PLAIN(ZevaDbRoomGroupQuery, L"QelQuery")
// The room-group query's members: ZevaDbRoomGroupQuery.cpp.

// ---- anchors ----
ZQ_DEFINE_DB(ZevaDbAnchorQuantityIdToGeo, L"QelDbAnchorEntToCurve")
ZQ_DEFINE_DB(ZevaDbAnchorQuantityIdToBlock, L"QelDbAnchorToRef")
ZQ_DEFINE_DB(ZevaDbAnchorSurfaceIdToRoom, L"QelDbAnchorEntToCurve")
ZQ_DEFINE_DB(ZevaDbAnchorEnt, L"QelDbAnchorToRef")

// ---- temporary drawing data ----

// ---- representations and properties ----
// The label representations: qntids/ZevaDbDispRepQuantityId.cpp.
// The room-group representations: groupdisplay/ZevaDbDispRepAreaRoomGroup.cpp.
// The floor-area representations: display/ZevaDbDispRepAreaFloor.cpp.
// ZevaDbDispRepVB: contours/ZevaDbDispRepVB.cpp.
// The volume-room representations: volume/ZevaDbDispRepVolumeRoom.cpp.
// The display properties: ZevaDbDispPropsAreaRoom.cpp, ZevaDbDispPropsGroupFloor.cpp.

// ---- records ----
ZQ_DEFINE_DB(ZevaDbAreaRoomStyle, L"QelDbDictRecord")
// The style's members: ZevaDbAreaRoomStyleFiling.cpp.
ZQ_DEFINE_DB(ZevaDbAreaRoomGroupStyle, L"QelDbDictRecord")
// Its members: JnDbAreaRoomGroupManager.cpp.
ZQ_DEFINE_DB(ZevaDbAreaFloorStyle, L"QelDbDictRecord")
// Its members: JnDbAreaFloorManager.cpp.
ZQ_DEFINE_DB(ZevaDbSelection, L"QelDbDictRecord")
ZQ_DEFINE_DB(ZevaDbBuildPartsRange, L"QelDbDictRecord")
ZQ_DEFINE_DB(ZevaDbRoomRange, L"QelDbDictRecord")
ZQ_SIMPLE_MEMBERS(ZevaDbRoomRange, QelDbDictRecord)
ZQ_DEFINE_DB(ZevaDbQntCalculation, L"QelDbDictRecord")
ZQ_DEFINE_DB(ZevaDbQntBpCalculation, L"ZevaDbQntCalculation")
ZQ_DEFINE_DB(ZevaDbQntRoomCalculation, L"ZevaDbQntCalculation")
#undef ZQ_SIMPLE_MEMBERS

// ---- quantity sub-records ----
ZQ_DEFINE_PLAIN(ZevaQntObject, L"KvRxObject")
ZQ_DEFINE_PLAIN(ZevaQntEntity, L"ZevaQntObject")
ZQ_DEFINE_PLAIN(ZevaQntSubArea, L"ZevaQntObject")
ZQ_DEFINE_PLAIN(ZevaQntSubEntity, L"ZevaQntEntity")
ZQ_DEFINE_PLAIN(ZevaQntRoom, L"ZevaQntObject")
ZQ_DEFINE_PLAIN(ZevaQntRoomSelection, L"KvRxObject")

// ---- stamp fields and segments ----
// ZevaDbDispField(.h/.cpp), ZevaGeSegment2d(.h/.cpp) and ZevaDbVB(.h/.cpp) have files of their own.
