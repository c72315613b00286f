// PARTRECORDS for mass elements and mass groups: the freeform adapter's solid record.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"

namespace {

void printMass(KvDbEntity* entity) {
    const QzQnt3dSolidData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfFreeform::instance(), entity, record, false, false,
                                                  QzArray<uint16_t>());
    if (record == nullptr) return;
    kvutPrintf(L"  shape %d\n", static_cast<int>(record->shape));
    kvdemoparts::printReal(L"surface", record->surface);
    kvdemoparts::printReal(L"volume", record->volume);
    kvdemoparts::printReal(L"length", record->length);
    kvdemoparts::printReal(L"width", record->width);
    kvdemoparts::printReal(L"height", record->height);
}

KvRxClass* massElementClass() { return QelDbMassElem::desc(); }
KvRxClass* massGroupClass() { return QelDbMassGroup::desc(); }

void freeformCache(bool active, bool clear) { ZevaIfFreeform::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kMassElementKind = {L"Mass element", &massElementClass, &printMass, &freeformCache};
const PartKind kMassGroupKind = {L"Mass group", &massGroupClass, &printMass, &freeformCache};
} // namespace kvdemoparts
