// PARTRECORDS for structural members, stairs, railings and multi-view blocks: the member
// adapter's column or beam record, the stair and railing records, and a multi-view block's
// texts.
#include <memory>

#include "KvDemoPartRecords.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStair.h"
#include "qelbase/QelRmCString.h"

namespace {

void printMember(KvDbEntity* entity) {
    const QzQntColumnData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfStructure::instance(), entity, record, QzDbObjectId(), true,
                                                  false, QzArray<uint16_t>());
    if (record == nullptr) return;
    const auto* beam = dynamic_cast<const QzQntBeamData*>(record);
    kvutPrintf(L"  kind %s\n", beam != nullptr ? L"beam" : L"column");
    kvdemoparts::printBase(*record);
    kvdemoparts::printReal(L"area", record->area);
    kvdemoparts::printReal(L"volume", record->volume);
    kvdemoparts::printReal(L"circumference", record->circumference);
    kvdemoparts::printReal(L"height", record->height);
    if (beam == nullptr) {
        kvdemoparts::printReal(L"footingArea", record->footingArea, 4);
        return;
    }
    kvdemoparts::printReal(L"frontFaceArea", beam->frontFaces);
    kvdemoparts::printReal(L"upperFaceArea", beam->upperFace);
    kvdemoparts::printReal(L"freeSurfaceArea", beam->freeSurface);
}

void printStair(KvDbEntity* entity) {
    const QzQntStairData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfStair::instance(), entity, record);
    if (record == nullptr) return;
    kvdemoparts::printBase(*record);
    kvdemoparts::printReal(L"length", record->length);
    kvdemoparts::printReal(L"width", record->width);
    kvdemoparts::printReal(L"height", record->height);
    kvdemoparts::printReal(L"floorArea", record->floorArea);
    kvutPrintf(L"  steps %d\n", record->steps);
    kvdemoparts::printReal(L"riserHeight", record->riserHeight);
    kvdemoparts::printReal(L"treadDepth", record->treadDepth);
}

void printRailing(KvDbEntity* entity) {
    const QzQntRailingData* record = nullptr;
    const auto owned = kvdemoparts::askRecordWith(ZevaIfRailing::instance(), entity, record);
    if (record == nullptr) return;
    kvdemoparts::printBase(*record);
    kvdemoparts::printReal(L"length", record->length);
    kvdemoparts::printReal(L"width", record->width);
    kvdemoparts::printReal(L"height", record->height);
    kvdemoparts::printReal(L"area", record->area);
}

void printMvBlock(KvDbEntity* entity) {
    ZevaIfMvBlock* adapter = ZevaIfMvBlock::instance();
    QelRmCString text;
    const Korv::ErrorStatus name = adapter->getStyleName(entity, text);
    kvutPrintf(L"  styleName %s (%d)\n", static_cast<const wchar_t*>(text), static_cast<int>(name));
    const Korv::ErrorStatus description = adapter->getStyleDescription(entity, text);
    kvutPrintf(L"  description %s (%d)\n", static_cast<const wchar_t*>(text), static_cast<int>(description));
    const Korv::ErrorStatus notes = adapter->getNotes(entity, text);
    kvutPrintf(L"  notes %s (%d)\n", static_cast<const wchar_t*>(text), static_cast<int>(notes));
}

KvRxClass* memberClass() { return QelsDbMember::desc(); }
KvRxClass* stairClass() { return QelDbStair::desc(); }
KvRxClass* railingClass() { return QelDbRailing::desc(); }
KvRxClass* mvBlockClass() { return QelDbMvBlockRef::desc(); }

void structureCache(bool active, bool clear) { ZevaIfStructure::instance()->setBodyCacheActive(active, clear); }

} // namespace

namespace kvdemoparts {
const PartKind kMemberKind = {L"Member", &memberClass, &printMember, &structureCache};
const PartKind kStairKind = {L"Stair", &stairClass, &printStair, nullptr};
const PartKind kRailingKind = {L"Railing", &railingClass, &printRailing, nullptr};
const PartKind kMvBlockKind = {L"Multi-view block", &mvBlockClass, &printMvBlock, nullptr};
} // namespace kvdemoparts
