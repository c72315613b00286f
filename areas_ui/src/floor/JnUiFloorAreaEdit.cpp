/// \file The dialog manager's run of the floor-areas sheet, the gross floor
/// plans picked for it and the new floor area of the floor-area command.
#include <algorithm>
#include <cwchar>

#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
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

// The corners of a closed polyline; fewer than three for an open or degenerate one.
KvArray<KvGePoint2d> closedCorners(const KvDbObjectId& id) {
    KvArray<KvGePoint2d> corners;
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, id, KvDb::kForRead) != Korv::eOk) return corners;
    if (polyline->isClosed())
        for (unsigned v = 0; v < polyline->numVerts(); ++v) {
            KvGePoint2d p;
            if (polyline->getPointAt(v, p) == Korv::eOk) corners.append(p);
        }
    polyline->close();
    return corners;
}

// A floor plan whose outline is the polyline's own ring: the construction-area
// rebuild from the object knows only walls, assemblies and members and would empty it.
JnDbFloorPlanAreaDwgData polylinePlan(const KvDbObjectId& id, const KvArray<KvGePoint2d>& corners,
                                      const CString& name) {
    JnDbFloorPlanAreaDwgData plan;
    plan.name = name;
    plan.objectId = id;
    plan.objectHandle = id.handle();
    (void)plan.profile->appendRing(QelGeRing(corners));
    plan.initData(kGFA);
    return plan;
}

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
        const KvArray<KvGePoint2d> corners = closedCorners(picked[i]);
        if (corners.length() < 3) {
            zeva::areas::printMessage(8041);
            continue;
        }
        CString name;
        name.Format(L"%s%ld", prefix.GetString(), ++next);
        list.Add(polylinePlan(picked[i], corners, name));
        added = true;
    }
    return added;
}

// Whether a selected object can give a construction floor plan: an assembly
// anchored in another object (4033), an open polyline and a member that is
// neither a column nor a beam cannot.
bool qualifiesAsFloorPlan(const KvDbObjectId& id) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    bool ok = true;
    if (const auto* assembly = QelDbWindowAssembly::cast(entity)) {
        ok = !QzDbUtils::checkId(assembly->anchorId());
        if (!ok) zeva::areas::printMessage(4033);
    } else if (const auto* member = QelsDbMember::cast(entity)) {
        ok = member->memberType() == 1 || member->memberType() == 2;
    }
    const bool polyline = entity->isKindOf(KvDbPolyline::desc());
    entity->close();
    return ok && (!polyline || closedCorners(id).length() >= 3);
}

// Prefix, number and style name: "W3_Beton".
CString styledName(unsigned prefixText, int& counter, const CString& style) {
    CString name;
    name.Format(L"%s%d_%s", zeva::areas::text(prefixText).GetString(), counter++, style.GetString());
    return name;
}

// A construction floor plan of a selected object, named by its kind and
// numbered by that kind's counter of `names`. False when the object does not open.
bool makeFloorPlan(JnUiAreasDialogManager& names, const KvDbObjectId& id, JnDbFloorPlanAreaDwgData& plan) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    QelRmCString style, description;
    CString name;
    if (entity->isKindOf(KvDbPolyline::desc())) {
        entity->close();
        name.Format(L"%s_%d", zeva::areas::text(5011).GetString(), names.polylineCounter++);
        plan = polylinePlan(id, closedCorners(id), name);
        return true;
    }
    if (QelDbWall::cast(entity) != nullptr) {
        if (ZevaIfWall* walls = ZevaIfWall::instance()) (void)walls->getStyleName(entity, style);
        name = styledName(5052, names.wallCounter, style);
    } else if (QelDbWindowAssembly::cast(entity) != nullptr) {
        if (ZevaIfAssembly* assemblies = ZevaIfAssembly::instance()) {
            assemblies->setObject(entity);
            (void)assemblies->getStyle(entity, style, description);
        }
        name = styledName(5067, names.windowAssemblyCounter, style);
    } else {
        const auto* member = QelsDbMember::cast(entity);
        const bool column = member != nullptr && member->memberType() == 1;
        if (ZevaIfStructure* structures = ZevaIfStructure::instance()) (void)structures->getStyleName(style, id);
        name = column ? styledName(5012, names.columnCounter, style) : styledName(5060, names.memberCounter, style);
    }
    entity->close();
    plan = JnDbFloorPlanAreaDwgData();
    plan.name = name;
    plan.objectId = id;
    plan.objectHandle = id.handle();
    plan.initData(kCFA);
    return true;
}

} // namespace

bool JnUiAreasDialogManager::pickGrossFloorPlans(QzArray<JnDbFloorPlanAreaDwgData>& list) {
    return pickClosedOutlines(list, 5011);
}

bool JnUiAreasDialogManager::pickFloorPlans(QzArray<JnDbFloorPlanAreaDwgData>& list, bool contours) {
    if (!contours) return pickClosedOutlines(list, 5011);
    // Contours from selected objects: walls, window assemblies and members give
    // their plan outline, closed polylines their ring. New names number on from
    // the listed ones, kind by kind.
    initNameCounters(list);
    for (;;) {
        bool cancelled = false;
        const KvArray<KvDbObjectId> selected = zeva::areas::selectObjects(
            1027, L"QelDbWall,LWPOLYLINE,POLYLINE,QelsDbMember,QelDbWindowAssembly", &cancelled);
        if (cancelled || selected.isEmpty()) return false;
        KvArray<KvDbObjectId> usable;
        for (int i = 0; i < selected.length(); ++i)
            if (qualifiesAsFloorPlan(selected[i])) usable.append(selected[i]);
        if (usable.isEmpty()) {
            zeva::areas::printMessage(4009);
            continue;
        }
        bool added = false;
        for (int i = 0; i < usable.length(); ++i) {
            JnDbFloorPlanAreaDwgData plan;
            if (!makeFloorPlan(*this, usable[i], plan)) break;
            list.Add(plan);
            added = true;
        }
        return added;
    }
}
