// PARTRECORDS for openings, windows and doors: the filling adapter's record with its ply
// lists, the opening's shape and wall depth, a door's hand and frame type.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

void printFilling(KvDbEntity* entity) {
    const QzQntFilingData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfFilling::instance(), entity, record, KvDbObjectId());
    if (record != nullptr) kvdemoparts::printFillingRecord(*record);
}

KvRxClass* openingClass() { return QelDbOpening::desc(); }
KvRxClass* windowClass() { return QelDbWindow::desc(); }
KvRxClass* doorClass() { return QelDbDoor::desc(); }

} // namespace

namespace kvdemoparts {

void printFillingRecord(const QzQntFilingData& filling) {
    const QzQntFilingData* record = &filling;
    kvdemoparts::printReal(L"width", record->width);
    kvdemoparts::printReal(L"height", record->height);
    kvdemoparts::printReal(L"area", record->area, 4);
    kvdemoparts::printReal(L"circumference", record->circumference);
    kvdemoparts::printReal(L"depth", record->depth);
    kvdemoparts::printReal(L"rise", record->rise);
    kvdemoparts::printReal(L"volume", record->volume, 5);
    kvdemoparts::printList(L"plyVolumes", record->plyVolumes);
    kvdemoparts::printList(L"plyFaceAreasA", record->plyFaceAreasA);
    kvdemoparts::printList(L"plyFaceAreasB", record->plyFaceAreasB);
    if (const auto* opening = dynamic_cast<const QzQntOpeningData*>(record)) {
        kvutPrintf(L"  shape %d\n", static_cast<int>(opening->shape));
        kvdemoparts::printReal(L"wallDepth", opening->wallDepth);
    }
    if (const auto* door = dynamic_cast<const QzQntDoorData*>(record)) {
        kvdemoparts::printText(L"hand", door->stop ? L"right" : L"left");
        kvutPrintf(L"  frameType %d\n", static_cast<int>(door->frameType));
    }
}

const PartKind kOpeningKind = {L"Opening", &openingClass, &printFilling, nullptr};
const PartKind kWindowKind = {L"Window", &windowClass, &printFilling, nullptr};
const PartKind kDoorKind = {L"Door", &doorClass, &printFilling, nullptr};
} // namespace kvdemoparts
