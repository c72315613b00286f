// Sample command of the main job: QNTFILLINGS prints the quantity records of the sample
// house's openings, windows and doors, curtain walls and window assemblies, and mass
// elements, as the filling, assembly and freeform adapters fill them with every column on.
#include <memory>

#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"

namespace {
constexpr unsigned long long kAllColumns = ~0ull;

void printList(const wchar_t* name, const QzArray<double>& list) {
    kvutPrintf(L" %s [", name);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) kvutPrintf(i == 0 ? L"%.4f" : L", %.4f", list[i]);
    kvutPrintf(L"]");
}

void printFilling(const wchar_t* kind, const QzQntFilingData& r) {
    kvutPrintf(L"%s: width %.3f height %.3f area %.4f circumference %.3f depth %.3f rise %.3f volume %.5f", kind,
               r.width, r.height, r.area, r.circumference, r.depth, r.rise, r.volume);
    printList(L"plyVolumes", r.plyVolumes);
    printList(L"plyFaceAreasA", r.plyFaceAreasA);
    printList(L"plyFaceAreasB", r.plyFaceAreasB);
    if (const auto* o = dynamic_cast<const QzQntOpeningData*>(&r))
        kvutPrintf(L" shape %d wallDepth %.3f", static_cast<int>(o->shape), o->wallDepth);
    if (const auto* d = dynamic_cast<const QzQntDoorData*>(&r))
        kvutPrintf(L" hand %s frameType %d", d->stop ? L"right" : L"left", static_cast<int>(d->frameType));
    kvutPrintf(L"\n");
}

void printRecord(KvDbObject* object) {
    std::unique_ptr<QzQuantitiesData> rec;
    QzQuantitiesData* raw = nullptr;
    if (QelDbOpeningBase::cast(object) != nullptr) {
        ZevaIfFilling* a = ZevaIfFilling::instance();
        a->setObject(object);
        (void)a->getQuantities(kAllColumns, kAllColumns, raw, KvDbObjectId());
        a->setObject(nullptr);
        rec.reset(raw);
        const wchar_t* kind = QelDbDoor::cast(object) != nullptr     ? L"door"
                              : QelDbWindow::cast(object) != nullptr ? L"window"
                                                                     : L"opening";
        if (const auto* r = dynamic_cast<const QzQntFilingData*>(rec.get())) printFilling(kind, *r);
    } else if (QelDbGridAssembly::cast(object) != nullptr) {
        ZevaIfAssembly* a = ZevaIfAssembly::instance();
        a->setObject(object);
        (void)a->getQuantities(kAllColumns, kAllColumns, raw);
        a->setObject(nullptr);
        rec.reset(raw);
        if (const auto* r = dynamic_cast<const QzQntAssemblyData*>(rec.get()))
            kvutPrintf(L"%s: length %.3f height %.3f area %.4f circumference %.3f\n",
                       dynamic_cast<const QzQntCurtainWallData*>(r) != nullptr ? L"curtain wall" : L"assembly",
                       r->length, r->height, r->area, r->circumference);
    } else if (QelDbMassElem::cast(object) != nullptr || QelDbMassGroup::cast(object) != nullptr) {
        ZevaIfFreeform* a = ZevaIfFreeform::instance();
        a->setObject(object);
        (void)a->getQuantities(kAllColumns, kAllColumns, raw, false, false, QzArray<uint16_t>());
        a->setObject(nullptr);
        rec.reset(raw);
        if (const auto* r = dynamic_cast<const QzQnt3dSolidData*>(rec.get()))
            kvutPrintf(L"mass element: shape %d surface %.3f volume %.3f length %.3f width %.3f height %.3f\n",
                       static_cast<int>(r->shape), r->surface, r->volume, r->length, r->width, r->height);
    }
}
} // namespace

void kvDemoFillings() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"No drawing.\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        printRecord(object);
        object->close();
    }
}
