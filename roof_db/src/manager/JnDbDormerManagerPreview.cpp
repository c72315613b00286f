/// \file The preview of the dormer dialog: a temporary dormer with its elements, drawn and removed.
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "core/ElementDrawing.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"

namespace {
// Every window and window-assembly style of the working drawing.
KvDbObjectIdArray windowStyles() {
    KvDbObjectIdArray all;
    for (KvRxClass* c : {QelDbWindowStyle::desc(), QelDbWindowAssemblyStyle::desc()}) {
        QelDict dict(qelarch::styleDictionaryName(c), c, kvdbHostApplicationServices()->workingDatabase());
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) == Korv::eOk) all.append(ids);
    }
    return all;
}

// Opens the valid ids for read and lists them.
void openAll(const KvDbObjectIdArray& ids, KvArray<KvDbObject*>& objects) {
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* object = nullptr;
        if (ids[i].isValid() && kvdbOpenObject(object, ids[i], KvDb::kForRead) == Korv::eOk) objects.append(object);
    }
}

// A temporary object open for read or write: freed from its anchor, its grid cells dropped from
// the last to the first (a window assembly's), erased and closed.
void removeTemporary(KvDbObject* object) {
    if (!object->isWriteEnabled() && object->upgradeOpen() != Korv::eOk) {
        object->close();
        return;
    }
    if (QelDbGeo* geo = QelDbGeo::cast(object); geo != nullptr && !geo->anchorId().isNull()) (void)geo->releaseAnchor();
    if (QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object)) {
        std::vector<QelGridCell> cells = assembly->cells();
        while (!cells.empty()) {
            cells.pop_back();
            (void)assembly->setCells(cells);
        }
    }
    zeva::eraseOpened(object);
    object->close();
}

// The objects standing in a window assembly's cells.
void collectMembers(const KvDbObject* object, KvDbObjectIdArray& members) {
    const QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object);
    if (assembly == nullptr) return;
    for (const QelGridCell& cell : assembly->cells())
        if (!cell.infillId.isNull() && !members.contains(cell.infillId)) members.append(cell.infillId);
}
} // namespace

Korv::ErrorStatus JnDbDormerManagerImp::generateEntities(const JnDbDormerData& data, ZevaDbDormer*& dormer,
                                                         KvArray<KvDbObject*>& objects, double& ridgeHeight,
                                                         double& roofEdgeDistance, double& calculatedWidth) {
    JnDbDormerData copy(data);
    copy.roofData().setRoofId(KvDbObjectId());
    copy.setWallsId(KvDbObjectIdArray());
    copy.setWindowsId(KvDbObjectIdArray());
    if (QzDbGeometryUtils::compareDouble(copy.length(), 0.001, 0) < 0) copy.setLength(3.0 * copy.height());
    if (Korv::ErrorStatus es = createEntity(copy, dormer); es != Korv::eOk) return es;
    ridgeHeight = copy.roofData().ridgeHeight();
    roofEdgeDistance = copy.roofEdgeDistance();
    calculatedWidth = copy.roofData().calculatedWidth();
    KvDbObjectId id;
    if (Korv::ErrorStatus es = zr::appendToModelSpace(dormer, id); es != Korv::eOk) {
        discard(dormer);
        return es;
    }
    const KvDbObjectIdArray stylesBefore = windowStyles();
    copy.modifyState(JnDbDormerData::kRoofDataMod, true);
    if (Korv::ErrorStatus es = finalizeEntity(copy, dormer); es != Korv::eOk) {
        (void)QzDbEntityUtils::eraseObjects(copy.windowsId(), true);
        (void)QzDbEntityUtils::eraseObject(copy.roofData().roofId(), true);
        (void)QzDbEntityUtils::eraseObjects(copy.wallsId(), true);
        return es;
    }
    mPreviewStyles.setLogicalLength(0);
    const KvDbObjectIdArray stylesAfter = windowStyles();
    for (int i = 0; i < stylesAfter.length(); ++i)
        if (!stylesBefore.contains(stylesAfter[i])) mPreviewStyles.append(stylesAfter[i]);
    KvDbObjectIdArray roof;
    roof.append(copy.roofData().roofId());
    openAll(roof, objects);
    openAll(copy.wallsId(), objects);
    openAll(copy.windowsId(), objects);
    return Korv::eOk;
}

bool JnDbDormerManagerImp::drawPlanPreview(const JnDbDormerData&, ZevaDbDormer* dormer, KvArray<KvDbObject*> objects,
                                           CPaintDC& dc, CRect& rect, unsigned long background, QelRmCString& text) {
    bool result = false;
    // The dormer itself is drawn with what was built for it: its plan is the outline the user
    // places, which its walls and roof alone do not show.
    KvArray<KvDbObject*> drawn = objects;
    if (dormer != nullptr) drawn.append(dormer);
    if (!drawn.isEmpty()) {
        try {
            result = QzDbUtils::drawPreview(text, background, &dc, rect, drawn);
        } catch (...) {
            result = false;
        }
    }
    KvDbObjectIdArray groups, members;
    for (int i = 0; i < objects.length(); ++i) {
        KvDbObject* object = objects[i];
        if (object == nullptr) continue;
        QelDbGeo* geo = QelDbGeo::cast(object);
        // A style taken from the drawing stays, whatever the record says; only a copy the
        // preview made goes.
        if (geo != nullptr && (QelDbWindow::cast(object) != nullptr || QelDbWindowAssembly::cast(object) != nullptr) &&
            mPreviewStyles.contains(geo->styleId()))
            (void)QzDbEntityUtils::eraseObject(geo->styleId(), true);
        collectMembers(object, members);
        if (const QelDbWall* wall = QelDbWall::cast(object))
            if (!wall->cleanupGroupId().isNull() && !groups.contains(wall->cleanupGroupId()))
                groups.append(wall->cleanupGroupId());
        removeTemporary(object);
    }
    (void)QzDbEntityUtils::eraseObjects(members, true);
    mPreviewStyles.setLogicalLength(0);
    if (dormer != nullptr) {
        // The preview dormer leaves the master roof as it was.
        const ZevaDbDormer::DormerContext found = ZevaDbDormer::dormerContext();
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextEditing);
        removeTemporary(dormer);
        ZevaDbDormer::setDormerContext(found);
    }
    (void)QzDbEntityUtils::eraseObjects(groups, true);
    return result;
}
