/// \file The options command's run of the calculation-options sheet and the
/// refresh of the area objects after a new collection type.
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbEntity.h"

namespace {

// Every object of the class in the drawing, opened for write, handed to `touch`.
template <class Touch>
void forEachOf(KvRxClass* cls, Touch touch) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, true, true, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        touch(e);
        e->close();
    }
}

// The areas follow the new rules: rooms and groups are drawn again, floor areas
// computed again, and block references drawn again for the areas they show.
void refreshAreaObjects() {
    const auto redraw = [](KvDbEntity* e) { e->recordGraphicsModified(true); };
    forEachOf(ZevaDbAreaRoom::desc(), redraw);
    forEachOf(ZevaDbRoomGroup::desc(), redraw);
    forEachOf(ZevaDbFloorArea::desc(), [](KvDbEntity* e) {
        if (auto* floor = ZevaDbFloorArea::cast(e)) floor->updateData();
        e->recordGraphicsModified(true);
    });
    forEachOf(KvDbBlockReference::desc(), redraw);
}

} // namespace

bool JnUiCalcOptPropSheet::editOptions() {
    const ZevaDbVarsAreasQuantities::CollectionType before = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType();
    JnUiCalcOptPropSheet sheet(nullptr, L"ZevaAreasUi", 0, 0);
    (void)sheet.readOptions();
    sheet.enableMruAndPreview(false);
    if (sheet.DoModal() != IDOK) return false;
    // A write the drawing refuses is said and counted as refused by writeOptions itself; a new
    // collection type answered No is the user's choice, and the rest is stored all the same.
    (void)sheet.writeOptions();
    if (ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() != before) refreshAreaObjects();
    return true;
}
