/// \file The dialog manager's run of the floor-areas sheet, the gross floor
/// plans picked for it and the new floor area of the floor-area command.
#include <algorithm>
#include <cwchar>

#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

bool JnUiAreasDialogManager::editFloorArea(int mode, JnDbAreaFloorData& data) {
    editMode = mode;
    if (mode == 0) {
        data.getGFA().byDifference = 0;
        data.getCFA().byDifference = 0;
        data.getNFA().byDifference = 0;
    }
    // Null: the host main frame owns the sheet.
    JnUiFloorAreasPropertySheet sheet(nullptr, 0, 10008);
    (void)sheet.setData(data);
    sheet.enableMruAndPreview(false);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.getData(data);
    return true;
}

namespace {

// Closed polylines picked by the user become floor plans appended to `list`,
// named `prefix` "_" and a number above the largest one already used.
bool pickClosedOutlines(QzArray<JnDbFloorPlanAreaDwgData>& list, unsigned prefixText) {
    const CString prefix = zeva::areas::text(prefixText) + L"_";
    long next = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].name.Find(prefix) == 0)
            next = std::max(next, std::wcstol(list[i].name.Mid(prefix.GetLength()).GetString(), nullptr, 10));
    bool cancelled = false;
    const KvArray<KvDbObjectId> picked = zeva::areas::selectObjects(2006, L"LWPOLYLINE,POLYLINE", &cancelled);
    bool added = false;
    for (int i = 0; i < picked.length(); ++i) {
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, picked[i], KvDb::kForRead) != Korv::eOk) continue;
        KvArray<KvGePoint2d> corners;
        if (polyline->isClosed())
            for (unsigned v = 0; v < polyline->numVerts(); ++v) {
                KvGePoint2d p;
                if (polyline->getPointAt(v, p) == Korv::eOk) corners.append(p);
            }
        polyline->close();
        // An open or degenerate outline is no floor plan.
        if (corners.length() < 3) {
            zeva::areas::printMessage(8041);
            continue;
        }
        JnDbFloorPlanAreaDwgData plan;
        plan.name.Format(L"%s%ld", prefix.GetString(), ++next);
        plan.objectId = picked[i];
        plan.objectHandle = picked[i].handle();
        (void)plan.profile->appendRing(QelGeRing(corners));
        // A polyline's own ring is its outline: the construction-area rebuild
        // from the object knows only walls, assemblies and members and would empty it.
        plan.initData(kGFA);
        list.Add(plan);
        added = true;
    }
    return added;
}

} // namespace

bool JnUiAreasDialogManager::pickGrossFloorPlans(QzArray<JnDbFloorPlanAreaDwgData>& list) {
    return pickClosedOutlines(list, 5011);
}

bool JnUiAreasDialogManager::pickFloorPlans(QzArray<JnDbFloorPlanAreaDwgData>& list, bool contours) {
    // Contours found from selected objects need the room-contour search, which
    // this pick does not offer yet: nothing is picked.
    if (contours) return false;
    // Plans are named by the kind of object they come from, as gross plans are.
    return pickClosedOutlines(list, 5011);
}
