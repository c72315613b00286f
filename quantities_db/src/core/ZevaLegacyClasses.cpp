/// \file The legacy class table and its registration.
#include "ZevaQuantitiesDb/ZevaLegacyClasses.h"

#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

struct LegacyRow {
    const wchar_t* suffix;  // X: the legacy name is "KEMU_Qz" + X, the current class "Zeva" + X
    const wchar_t* parent;  // as registered
    bool database;          // database kind (else plain)
    KvRxPseudoConstructor ctor;
};

#define D(X, PARENT) {L## #X, PARENT, true, &Zeva##X::pseudoConstructor}
#define P(X, PARENT) {L## #X, PARENT, false, &Zeva##X::pseudoConstructor}

const LegacyRow kRows[zq::kLegacyClassCount] = {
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

KvRxClass* gCache[zq::kLegacyClassCount] = {};

bool validRow(int row) { return row >= 0 && row < zq::kLegacyClassCount; }

} // namespace

namespace zq {

std::wstring legacyName(int row) { return validRow(row) ? std::wstring(L"KEMU_Qz") + kRows[row].suffix : L""; }

KvRxClass* legacyClass(int row) {
    if (!validRow(row)) return nullptr;
    // The cache is kept only while the class dictionary still holds it.
    KvRxClass* current = validDesc(legacyName(row).c_str(), gCache[row]);
    if (gCache[row] == nullptr) gCache[row] = current;
    return current;
}

void registerLegacyClass(int row) {
    if (!validRow(row)) return;
    const std::wstring name = legacyName(row);
    if (alreadyRegistered(name.c_str(), gCache[row])) return;
    const LegacyRow& r = kRows[row];
    if (r.database) {
        // DXF name "KEMU_" + "Qz" + X in upper case; proxy flags 0.
        gCache[row] = newKvRxClass(name.c_str(), r.parent, 33, 0, 0, r.ctor, upperDxfName(name.c_str()).c_str(),
                                   registrationDescription(L"KEMU_QZ").c_str());
    } else {
        gCache[row] = newKvRxClass(name.c_str(), r.parent, 82, r.ctor, nullptr, nullptr);
    }
}

void registerLegacyClasses() {
    for (int row = 0; row < kLegacyClassCount; ++row) registerLegacyClass(row);
}

void unRegisterLegacyClasses() {
    for (int row = kLegacyClassCount - 1; row >= 0; --row) {
        KvRxClass* cls = legacyClass(row);
        if (cls != nullptr && std::wcscmp(cls->name(), legacyName(row).c_str()) == 0) deleteKvRxClass(cls);
        gCache[row] = nullptr;
    }
}

void scheduleFilterNames(QzArray<CString>& names) {
    // Rows 33, 32, 31, 22, 21, 19 and 2 of the table (1-based).
    for (int row : {33, 32, 31, 22, 21, 19, 2}) names.Add(legacyName(row - 1).c_str());
}

} // namespace zq
