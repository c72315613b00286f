// PARTRECORDS for mass elements and mass groups: the freeform adapter's solid record.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"

namespace {

void printMass(KvDbEntity* entity) {
    // A composite roof answers with a roof record.
    const QelDbMassElem* element = QelDbMassElem::cast(entity);
    if (element != nullptr && QzDbDefinesManager::isComplexRoof(element, false, true, true)) {
        const QzQntRoofData* roof = nullptr;
        const auto owned =
            kvdemoparts::askRecordWith(ZevaIfFreeform::instance(), entity, roof, false, false, QzArray<uint16_t>());
        if (roof == nullptr) return;
        kvutPrintf(L"  composite roof, shape %d\n", static_cast<int>(roof->shape));
        kvdemoparts::printReal(L"thickness", roof->thickness);
        kvdemoparts::printReal(L"interiorArea", roof->interiorSurface);
        kvdemoparts::printReal(L"exteriorArea", roof->exteriorSurface);
        kvdemoparts::printReal(L"volume", roof->volume);
        return;
    }
    const QzQnt3dSolidData* record = nullptr;
    const auto owned =
        kvdemoparts::askRecordWith(ZevaIfFreeform::instance(), entity, record, false, false, QzArray<uint16_t>());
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
