/// \file The legacy class table and its registration.
#include "ZevaQuantitiesDb/ZevaLegacyClasses.h"

#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

#define D(X, PARENT)                                                                                                   \
    { L## #X, PARENT, true, &Zeva##X::pseudoConstructor }
#define P(X, PARENT)                                                                                                   \
    { L## #X, PARENT, false, &Zeva##X::pseudoConstructor }

const zeva::LegacyClassRow kRows[zq::kLegacyClassCount] = {
    D(DbAreaFloorStyle, L"QelDbDictRecord"),
    D(DbAreaRoom, L"QelDbGeo"),
    D(DbAreaRoomGroupStyle, L"QelDbDictRecord"),
    D(DbAreaRoomStyle, L"QelDbDictRecord"),
    D(DbAreasGroupingManager, L"QelDbObject"),
    D(DbDispPropsAreaFloor, L"QelDbDispProps"),
    D(DbDispPropsAreaRoom, L"QelDbDispProps"),
    D(DbDispPropsRoomGroup, L"QelDbDispProps"),
    D(DbDispRepAreaFloor, L"QelDbDispRep"),
    D(DbDispRepAreaFloorMin, L"QelDbDispRep"),
    D(DbDispRepAreaFloorSketch, L"QelDbDispRep"),
    D(DbDispRepAreaRoom, L"QelDbDispRep"),
    D(DbDispRepAreaRoomMin, L"QelDbDispRep"),
    D(DbDispRepAreaRoomSketch, L"QelDbDispRep"),
    D(DbDispRepAreaRoomGroup, L"QelDbDispRep"),
    D(DbDispRepAreaRoomGroupMin, L"QelDbDispRep"),
    D(DbDispRepAreaRoomGroupSketch, L"QelDbDispRep"),
    D(DbDispRepVB, L"QelDbDispRep"),
    D(DbFloorArea, L"QelDbGeo"),
    D(DbGlobalAreasRecord, L"QelDbObject"),
    D(DbRoomGroup, L"QelDbGeo"),
    D(DbVB, L"QelDbGeo"),
    D(DbAnchorQuantityIdToBlock, L"QelDbAnchorToRef"),
    D(DbAnchorQuantityIdToGeo, L"QelDbAnchorEntToCurve"),
    D(DbAnchorSurfaceIdToRoom, L"QelDbAnchorEntToCurve"),
    D(DbDispRepQuantityId, L"QelDbObject"),
    D(DbDispRepSurfaceId, L"KEMU_QzDbDispRepQuantityId"),
    D(DbQntCalculation, L"QelDbDictRecord"),
    D(DbQntBpCalculation, L"KEMU_QzDbQntCalculation"),
    D(DbQntRoomCalculation, L"KEMU_QzDbQntCalculation"),
    D(DbQuantityId, L"QelDbGeo"),
    D(DbSurfaceId, L"KEMU_QzDbQuantityId"),
    D(DbQntMText, L"KvDbMText"),
    D(DbBuildPartsRange, L"QelDbDictRecord"),
    D(DbRoomRange, L"QelDbDictRecord"),
    D(DbSelection, L"QelDbDictRecord"),
    D(DbSurfaceIdRecord, L"QelDbDictRecord"),
    D(DbDispRepVolumeRoomModel, L"QelDbDispRepMassGroup"),
    D(DbDispRepVolumeRoomPlan, L"QelDbDispRepMassGroup"),
    D(DbDispRepVolumeRoomPlanMin, L"KEMU_QzDbDispRepVolumeRoomPlan"),
    P(QntObject, L"KvRxObject"),
    P(QntEntity, L"KEMU_QzQntObject"),
    P(QntRoom, L"KEMU_QzQntObject"),
    P(QntRoomSelection, L"KvRxObject"),
    P(QntSubArea, L"KEMU_QzQntObject"),
    P(QntSubEntity, L"KEMU_QzQntEntity"),
    P(DbDispField, L"QelDispComp"),
    P(DbDispFieldText, L"KEMU_QzDbDispField"),
    D(DbAnchorEnt, L"QelDbAnchorToRef"),
    P(GeSegment2d, L"QelGeSegment2d"),
};
#undef D
#undef P

// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kRows)] = {};

zeva::LegacyClassTable& table() {
    static zeva::LegacyClassTable t(L"KEMU_Qz", kRows, gLegacyClassCache);
    return t;
}

} // namespace

namespace zq {

std::wstring legacyName(int row) { return table().name(row); }
KvRxClass* legacyClass(int row) { return table().cls(row); }
void registerLegacyClass(int row) { table().registerRow(row); }
void registerLegacyClasses() { table().registerAll(); }
void unRegisterLegacyClasses() { table().unRegisterAll(); }

void scheduleFilterNames(QzArray<CString>& names) {
    // Rows 33, 32, 31, 22, 21, 19 and 2 of the table (1-based).
    for (int row : {33, 32, 31, 22, 21, 19, 2}) names.Add(legacyName(row - 1).c_str());
}

} // namespace zq
