// Curtain walls and window assemblies as room boundaries: the part of their elevation that
// faces the room, from the ends of their stretch of the room's boundary and the room's
// bottom and top.
#include <cmath>
#include <memory>

#include "JnDbQntRoomBoundary.h"

#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
constexpr unsigned kAssemblyCurtainWallText = 8142, kAssemblyText = 8143;

KvGePoint3d placed(const KvGePoint2d& p, const KvGeMatrix3d& matrix) {
    KvGePoint3d q(p.x, p.y, 0.0);
    q.transformBy(matrix);
    return q;
}

// The record's finish, shared by both forms: style name, number, whole-wall sub-area, sums.
void finishAssemblyRecord(JnDbQntRoomCalculationManager& manager, QzQntSubEntityData& record, QzQntWallData& wallRecord,
                          QelDbGridAssembly* assembly) {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    QelRmCString style, description;
    if (adapter->getStyle(assembly, style, description) == Korv::eOk) wallRecord.styleName = style.GetString();
    (void)manager.setQuantityNumber(assembly, record.entityId(), &wallRecord);
    assembly->close();
    record.setNumber(1);
    record.setQuantities(&wallRecord);
    if (record.subAreaArray().GetSize() > 1) (void)manager.mergeEqualSubAreas(record);
    (void)manager.insertWholeWallSubArea(record);
    (void)manager.sumSubAreaVobAreas(record);
}
} // namespace

Korv::ErrorStatus JnDbQntRoomCalculationManager::getBoundarySegmentEnds(const QelGeProfile& profile,
                                                                        const QzDbObjectId& object,
                                                                        const KvGeMatrix3d& matrix, KvGePoint3d& start,
                                                                        KvGePoint3d& end) {
    // The object's segments cut out and the gap closed by one segment of the object, so
    // that one segment spans its whole stretch.
    QelGeProfile copy(profile);
    const QzGeContourEng engine(KvArray<KvDbObjectId>(), false, false, false, false, false, false, false);
    engine.extractEntitySegments(copy, object.getId(), object.getXRefHandle(), object.getRefPath(), object.getId(),
                                 object.getXRefHandle(), object.getRefPath(), true);
    const QelGeRing* ring = copy.ringAt(0);
    for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
        const QelGeSegment2d* segment = ring->segmentAt(i);
        if (!qntroom::isSegmentOf(segment, object.getId(), object.getXRefHandle(), object.getRefPath())) continue;
        start = placed(segment->startPoint(), matrix);
        end = placed(segment->endPoint(), matrix);
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateAssemblyAtRoom(QzQntSubEntityData& record, bool initialise) {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter == nullptr) return Korv::eNothingThere;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const QelGeProfile boundary(mContext.roomOutline);
    QelDbGridAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    // No stretch of the boundary: both points stay at the origin, which asks for the whole length.
    KvGePoint3d start, end;
    (void)getBoundarySegmentEnds(boundary, record.entityId(), mContext.roomMatrix, start,
                                 end); // see above: the origin asks for the whole length
    QzQntWallData wallRecord;
    const KvGeMatrix3d xref = ZevaDbApp::getMatFor(record.entityId());
    adapter->setObject(assembly);
    // Bottom before top, as the adapter takes them: the other order would keep the part
    // of the assembly above the room instead of the part in front of it.
    (void)adapter->getRoomParameters(mContext.bottomElevation, mContext.topElevation, start, end, wallRecord.area,
                                     wallRecord.height, wallRecord.width, xref);
    adapter->setObject(nullptr);
    if (initialise)
        record.setDescription(qnt::moduleCString(
            QelDbCurtainWallLayout::cast(assembly) != nullptr ? kAssemblyCurtainWallText : kAssemblyText));
    finishAssemblyRecord(*this, record, wallRecord, assembly);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateCurtainWallContourAtRoom(QzQntSubEntityData& record,
                                                                                   bool initialise) {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter == nullptr) return Korv::eNothingThere;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    QelDbCurtainWallLayout* wall = nullptr;
    if (kvdbOpenObject(wall, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    adapter->setObject(wall);
    const KvGeTol tol(1e-5, 1e-6);
    const KvGeMatrix3d xref = ZevaDbApp::getMatFor(record.entityId());
    QelGeProfile accumulated;
    const QelGeRing* ring = mContext.roomOutline.ringAt(0);
    for (int i = 0; ring != nullptr && i < ring->numSegments(); ++i) {
        const auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (segment == nullptr || segment->crtId() != record.entityId().getId()) continue;
        const KvGePoint3d start = placed(segment->startPoint(), mContext.roomMatrix),
                          end = placed(segment->endPoint(), mContext.roomMatrix);
        QelGeProfile contour;
        if (adapter->getAssemblyContour(mContext.bottomElevation, mContext.topElevation, start, end, contour, xref) !=
                Korv::eOk ||
            contour.isEmpty())
            continue;
        if (accumulated.isEmpty()) {
            accumulated = contour;
            continue;
        }
        std::unique_ptr<QelGeProfile> united(accumulated.unite(contour, tol));
        if (united != nullptr) accumulated = *united;
    }
    adapter->setObject(nullptr);
    QzQntWallData wallRecord;
    wallRecord.area = std::fabs(accumulated.area());
    KvGePoint2d lo, hi;
    accumulated.getExtents(lo, hi);
    wallRecord.height = std::fabs(hi.y - lo.y);
    wallRecord.width = std::fabs(hi.x - lo.x);
    if (initialise) record.setDescription(qnt::moduleCString(kAssemblyCurtainWallText));
    finishAssemblyRecord(*this, record, wallRecord, wall);
    return Korv::eOk;
}
