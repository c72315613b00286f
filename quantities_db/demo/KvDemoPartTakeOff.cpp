// The main job's sample command PARTTAKEOFF (module KvDemoPartRecords): the building-part
// take-off of the working drawing by the standard selection, every record printed with
// its sub-areas (kind, sub-entity, subtraction, piece count with the quantity numbers,
// VOB flags) and the net area and volume, then the totals. PARTCALCSTORE stores the
// take-off as the calculation "Haus" with the user's edits of the take-off house (the east
// wall named "Giebelwand Ost", a free 1.20 m2 / 0.36 m3 taken off the north wall), and
// PARTCALCRUN runs the stored calculation again (the main job does so in a second process,
// after the drawing was saved and reopened). ROOMRANGESAVE stores the room range
// "Wohnräume" (room groups 0, 2 and 5 retained) and ROOMRANGELIST prints every room range
// of the drawing as it reads back (the main job does so in the second process as well).
#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

void printFlags(const wchar_t* field, const QzArray<bool>& flags) {
    kvutPrintf(L" %s [", field);
    for (INT_PTR i = 0; i < flags.GetSize(); ++i) kvutPrintf(i == 0 ? L"%d" : L" %d", flags[i] ? 1 : 0);
    kvutPrintf(L"]");
}

// Net area and volume of the part kinds whose record carries them.
bool netValues(const QzQuantitiesData* record, double& area, double& volume) {
    if (auto* wall = dynamic_cast<const QzQntWallData*>(record)) {
        area = wall->area, volume = wall->volume;
        return true;
    }
    if (auto* part = dynamic_cast<const QzQntStructureData*>(record)) {
        area = part->area, volume = part->volume;
        return true;
    }
    if (auto* roof = dynamic_cast<const QzQntRoofData*>(record)) {
        area = roof->exteriorSurface, volume = roof->volume;
        return true;
    }
    return false;
}

void printSubArea(INT_PTR index, const QzQntSubAreaData& sub) {
    const QzQuantitiesData* q = sub.quantities();
    const INT_PTR numbers = q != nullptr ? q->mainIds.GetSize() : 0;
    const INT_PTR pieces = sub.type() == 3 ? 1 : (numbers == 0 && sub.type() == 2 ? 1 : numbers);
    kvutPrintf(L"  sub %d \"%s\" kind %d entity %d %s, %d piece(s) [", static_cast<int>(index),
               static_cast<const wchar_t*>(sub.name()), sub.type(), sub.subEntity(),
               sub.subtract() ? L"subtracted" : L"added", static_cast<int>(pieces));
    for (INT_PTR i = 0; i < numbers; ++i) kvutPrintf(i == 0 ? L"%u" : L" %u", q->mainIds[i]);
    kvutPrintf(L"];");
    printFlags(L"VOB area", sub.vobAreaArray());
    printFlags(L"VOB volume", sub.vobVolumeArray());
    kvutPrintf(L"\n");
    // What a slab's sub-area stands for: a wall's contact with the slab per wall ply, or the
    // record of the slab, its hole or the column through it.
    if (auto* slab = dynamic_cast<const QzQntSlabData*>(q)) {
        if (slab->wallPlys.plies.GetSize() > 0) {
            for (INT_PTR k = 0; k < slab->wallPlys.plies.GetSize(); ++k) {
                const QzQntSlabPlyWallPlyData& p = slab->wallPlys.plies[k];
                kvutPrintf(
                    L"    wall ply %d: side A %.4f, area %.4f, side B %.4f, volume %.6f, length %.4f, width %.4f\n",
                    static_cast<int>(k), p.areaSideA, p.area, p.areaSideB, p.volume, p.length, p.width);
            }
        } else {
            kvutPrintf(L"    area %.4f, volume %.6f, side area %.4f, circumference %.4f, thickness %.4f\n", slab->area,
                       slab->volume, slab->sideArea, slab->circumference, slab->thickness);
        }
    }
}

// Every record with its sub-areas and net values, then the totals under `command`.
void printRecords(const wchar_t* command, const QzArray<QzQntEntityData>& records) {
    double totalArea = 0, totalVolume = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQntEntityData& e = records[r];
        const QzQuantitiesData* q = e.quantities();
        kvutPrintf(L"record %d: type %d \"%s\" h:%s story \"%s\"\n", static_cast<int>(r), e.type(),
                   static_cast<const wchar_t*>(e.description()), e.entityId().getId().handle().ascii().c_str(),
                   q != nullptr ? static_cast<const wchar_t*>(q->story) : L"");
        for (INT_PTR s = 0; s < e.subAreaArray().GetSize(); ++s) printSubArea(s, e.subAreaArray()[s]);
        double area = 0, volume = 0;
        if (netValues(q, area, volume)) {
            kvutPrintf(L"  net area %.4f, volume %.6f\n", area, volume);
            totalArea += area;
            totalVolume += volume;
        }
    }
    kvutPrintf(L"%s: %d record(s), net area %.4f, volume %.6f\n", command, static_cast<int>(records.GetSize()),
               totalArea, totalVolume);
}

void partTakeOff() {
    QzArray<QzQntEntityData> records;
    const Korv::ErrorStatus es = JnDbQntCalculationManager::instance().collectEntitiesByStandardSelection(records);
    if (es != Korv::eOk) {
        kvutPrintf(L"PARTTAKEOFF: the take-off failed (%d)\n", static_cast<int>(es));
        return;
    }
    printRecords(L"PARTTAKEOFF", records);
}

constexpr const wchar_t* kCalculationName = L"Haus";

JnDbQntCalculationManagerImp* calculationManager() {
    return dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
}

// A calculation over every building part (a stored standard selection) with every value
// of every part type except the thickness rule, entered by hand.
Korv::ErrorStatus storeCalculation(JnDbQntCalculationManagerImp& manager, KvDbDatabase* db, KvDbObjectId& id) {
    JnDbQntBpCalculationData data;
    data.setName(kCalculationName);
    auto* range = new ZevaDbBuildPartsRange;
    QzArray<unsigned int> words;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t)
        words.Add(t == 0 ? ~JnDbQntCalculationManagerImp::kThicknessRuleBit : ~0u);
    range->setRangeArray(words);
    range->setSecondRangeArray(words);
    KvDbObjectId rangeId;
    Korv::ErrorStatus es = ZevaDictBuildPartsRange(db).addNewRecord(L"Alle Werte", range, rangeId);
    if (es != Korv::eOk) {
        delete range; // a refused record stays the caller's
        return es;
    }
    auto* selection = new ZevaDbSelection;
    selection->setToStandard(db);
    KvDbObjectId selectionId;
    es = ZevaDictSelection(db).addNewRecord(L"Alles", selection, selectionId);
    if (es != Korv::eOk) {
        delete selection;
        return es;
    }
    data.setRangeId(rangeId);
    data.setSelectionId(selectionId);
    data.setManual(true);
    if ((es = manager.saveBpCalculation(data)) != Korv::eOk) return es;
    id = ZevaDictQntBpCalculation(db).getAt(kCalculationName);
    return id.isNull() ? Korv::eKeyAbsent : Korv::eOk;
}

void storeEditedCalculation() {
    JnDbQntCalculationManagerImp* manager = calculationManager();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId calculation;
    Korv::ErrorStatus es =
        manager == nullptr || db == nullptr ? Korv::eNotApplicable : storeCalculation(*manager, db, calculation);
    QzArray<QzQntEntityData> records;
    if (es == Korv::eOk) es = manager->collectEntitiesOfCalculation(calculation, records);
    if (es == Korv::eOk && records.GetSize() < 3) es = Korv::eDataMissing;
    if (es != Korv::eOk) {
        kvutPrintf(L"PARTCALCSTORE: the calculation could not be stored (%d)\n", static_cast<int>(es));
        return;
    }
    // The take-off lists the walls south, east, north, west.
    records[1].setDescription(L"Giebelwand Ost");
    QzQntWallData taken;
    taken.area = 1.2;
    taken.volume = 0.36;
    QzQntSubAreaData free;
    free.setType(3);
    free.setSubtract(true);
    free.setVobArea(true, 0);
    free.setVobVolume(true, 0);
    free.setName(L"Abzug");
    free.setQuantities(&taken);
    records[2].addSubArea(free);
    (void)manager->calculateEntityQuantities(records[2]); // a wall has sub-area rules
    if ((es = manager->updateBpCalculationEntities(calculation, records)) != Korv::eOk) {
        kvutPrintf(L"PARTCALCSTORE: the edits could not be stored (%d)\n", static_cast<int>(es));
        return;
    }
    printRecords(L"PARTCALCSTORE", records);
}

void runStoredCalculation() {
    JnDbQntCalculationManagerImp* manager = calculationManager();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId calculation =
        db != nullptr ? ZevaDictQntBpCalculation(db).getAt(kCalculationName) : KvDbObjectId();
    QzArray<QzQntEntityData> records;
    const Korv::ErrorStatus es = manager == nullptr     ? Korv::eNotApplicable
                                 : calculation.isNull() ? Korv::eKeyAbsent
                                                        : manager->collectEntitiesOfCalculation(calculation, records);
    if (es != Korv::eOk) {
        kvutPrintf(L"PARTCALCRUN: the stored calculation \"%s\" did not run (%d)\n", kCalculationName,
                   static_cast<int>(es));
        return;
    }
    printRecords(L"PARTCALCRUN", records);
}

const wchar_t* const kRoomRangeName = L"Wohnräume";

void listRoomRanges() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDictRoomRange dict(db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (db == nullptr || !dict.isPresent() || dict.getNameList(names, ids) != Korv::eOk) {
        kvutPrintf(L"ROOMRANGELIST: the drawing has no room ranges\n");
        return;
    }
    kvutPrintf(L"ROOMRANGELIST: %d room range(s)\n", ids.length());
    for (int i = 0; i < ids.length() && i < static_cast<int>(names.size()); ++i) {
        ZevaDbRoomRange* record = nullptr;
        if (kvdbOpenObject(record, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        JnDbRangeData data;
        const Korv::ErrorStatus es = JnDbRangeManager::instance().getRoomRangeData(record, data);
        const unsigned value = record->range();
        record->close();
        std::wstring switches;
        for (INT_PTR k = 0; es == Korv::eOk && k < data.roomRange().GetSize(); ++k)
            switches += data.roomRange()[k] ? L" on" : L" off";
        kvutPrintf(L"  room range \"%s\": value 0x%02X, description \"%s\", groups%s\n", names[i].c_str(), value,
                   data.description().GetString(), switches.c_str());
    }
}

void saveRoomRange() {
    JnDbRangeData data;
    data.setStrRange(kRoomRangeName);
    data.setDescription(L"Wohnen");
    QzArray<bool> switches;
    for (bool on : {true, false, true, false, false, true}) switches.Add(on);
    data.setRoomRange(switches);
    data.setState(JnDbRangeData::kRoomRange | JnDbRangeData::kDescription);
    if (!JnDbRangeManager::instance().saveRoomRange(data)) {
        kvutPrintf(L"ROOMRANGESAVE: the room range could not be stored\n");
        return;
    }
    kvutPrintf(L"ROOMRANGESAVE: room range \"%s\" stored\n", kRoomRangeName);
    listRoomRanges();
}

} // namespace

namespace kvdemoparts {
bool registerPartTakeOff() {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    return commands.addCommand(L"KVDEMOPARTS", L"PARTTAKEOFF", L"PARTTAKEOFF", KvEd::kModal, &partTakeOff) ==
               Korv::eOk &&
           commands.addCommand(L"KVDEMOPARTS", L"PARTCALCSTORE", L"PARTCALCSTORE", KvEd::kModal,
                               &storeEditedCalculation) == Korv::eOk &&
           commands.addCommand(L"KVDEMOPARTS", L"PARTCALCRUN", L"PARTCALCRUN", KvEd::kModal, &runStoredCalculation) ==
               Korv::eOk &&
           commands.addCommand(L"KVDEMOPARTS", L"ROOMRANGESAVE", L"ROOMRANGESAVE", KvEd::kModal, &saveRoomRange) ==
               Korv::eOk &&
           commands.addCommand(L"KVDEMOPARTS", L"ROOMRANGELIST", L"ROOMRANGELIST", KvEd::kModal, &listRoomRanges) ==
               Korv::eOk &&
           registerPartPriorities();
}
} // namespace kvdemoparts
