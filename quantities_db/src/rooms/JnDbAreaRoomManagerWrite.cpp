/// \file Writing the marked fields of a room data record into an area room,
/// with the style's free attributes and the dissection layout kept in step,
/// and splitting an outline edge at a point.
#include <cmath>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvcore/KvEdUcs.h"
#include "kvge/KvGeTol.h"
#include "qelprofile/QelGeRing.h"

namespace {
using FreeAttrs = QzArray<JnDbAreaRoomData::FreeAttr>;

bool sameVertices(const QelGeProfile& a, const QelGeProfile& b) {
    KvArray<KvGePoint2d> pa, pb;
    KvArray<double> ba, bb;
    for (int r = 0; r < a.numRings(); ++r) a.ringAt(r)->getVertices(pa, ba);
    for (int r = 0; r < b.numRings(); ++r) b.ringAt(r)->getVertices(pb, bb);
    if (pa.length() != pb.length()) return false;
    for (int i = 0; i < pa.length(); ++i)
        if (!pa[i].isEqualTo(pb[i], KvGeContext::gTol)) return false;
    return true;
}

// Every other room of the style takes the style's attributes into its own list.
Korv::ErrorStatus spreadStyleAttributes(JnDbAreaRoomManager& manager, const KvDbObjectId& styleId,
                                        const ZevaDbAreaRoom* writing) {
    Korv::ErrorStatus result = Korv::eOk;
    KvArray<KvDbObjectId> rooms;
    QzArray<KvRxClass*> classes;
    classes.Add(ZevaDbAreaRoom::desc());
    QzDbCacheManager::instance().getObjectsOfType(classes, true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        if (writing != nullptr && rooms[i] == writing->objectId()) continue;
        ZevaDbAreaRoom* room = nullptr;
        result = kvdbOpenObject(room, rooms[i], KvDb::kForRead);
        if (result != Korv::eOk) continue;
        if (room->styleId() == styleId && room->upgradeOpen() == Korv::eOk) {
            FreeAttrs merged;
            result = manager.getRoomFreeAttributes(room, merged);
            if (result == Korv::eOk) room->setFreeAttributes(merged);
        }
        room->close();
    }
    return result;
}

Korv::ErrorStatus writeFreeAttributes(JnDbAreaRoomManager& manager, ZevaDbAreaRoom* room,
                                      const JnDbAreaRoomData& data) {
    FreeAttrs roomList, styleList;
    const FreeAttrs& attrs = data.freeAttributes();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        roomList.Add(attrs[i]);
        if (attrs[i].kind == JnDbAreaRoomData::FreeAttr::kStyleValue ||
            attrs[i].kind == JnDbAreaRoomData::FreeAttr::kStyleAttribute) {
            JnDbAreaRoomData::FreeAttr styled = attrs[i];
            if (styled.kind == JnDbAreaRoomData::FreeAttr::kStyleAttribute) styled.value.Empty();
            styleList.Add(styled);
        }
    }
    room->setFreeAttributes(roomList);
    ZevaDbAreaRoomStyle* style = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(style, data.styleId(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    JnDbAreaRoomStyleData styleData;
    bool changed = false;
    if (manager.getStyleData(style, styleData) == Korv::eOk) {
        const FreeAttrs& current = styleData.freeAttributes;
        changed = current.GetSize() != styleList.GetSize();
        for (INT_PTR i = 0; !changed && i < current.GetSize(); ++i) changed = !(current[i] == styleList[i]);
        if (changed) {
            styleData.freeAttributes = styleList;
            if (style->upgradeOpen() == Korv::eOk) (void)manager.setStyleData(style, styleData);
        }
    }
    style->close();
    if (changed) es = spreadStyleAttributes(manager, data.styleId(), room);
    return es;
}

// Sub-areas that stay keep the label layout of their dissection.
void writeSubAreas(ZevaDbAreaRoom* room, const JnDbAreaRoomData& data) {
    const QzArray<JnDbAreaRoomData::SubAreaData> oldList = room->subAreas();
    const QzArray<JnDbAreaRoomData::SubAreaData>& newList = data.subAreas();
    auto pos = room->disPosArray();
    auto labelMat = room->disLabelMatArray();
    auto labelRot = room->disLabelRotArray();
    auto starts = room->disStartArray();
    auto ends = room->disEndArray();
    auto rPos = room->disRPosArray();
    const INT_PTR groups = pos.GetSize();
    auto cutTo = [&](INT_PTR n) {
        if (pos.GetSize() > n) pos.SetSize(n);
        if (labelMat.GetSize() > n) labelMat.SetSize(n);
        if (labelRot.GetSize() > n) labelRot.SetSize(n);
        if (starts.GetSize() > n) starts.SetSize(n);
        if (ends.GetSize() > n) ends.SetSize(n);
        if (rPos.GetSize() > n) rPos.SetSize(n);
    };
    auto removeGroup = [&](INT_PTR k) {
        if (k < pos.GetSize()) pos.RemoveAt(k);
        if (k < labelMat.GetSize()) labelMat.RemoveAt(k);
        if (k < labelRot.GetSize()) labelRot.RemoveAt(k);
        if (k < starts.GetSize()) starts.RemoveAt(k);
        if (k < ends.GetSize()) ends.RemoveAt(k);
        if (k < rPos.GetSize()) rPos.RemoveAt(k);
    };
    INT_PTR k = 1;
    for (INT_PTR i = 0; i < oldList.GetSize(); ++i, ++k) {
        if (k - 1 >= newList.GetSize()) {
            cutTo(k);
            break;
        }
        if (!sameVertices(newList[k - 1].profile, oldList[i].profile)) {
            removeGroup(k);
            --k;
        }
    }
    if (pos.GetSize() < groups) {
        room->setDisPosArray(pos);
        room->setDisLabelMatArray(labelMat);
        room->setDisLabelRotArray(labelRot);
        room->setDisStartArray(starts);
        room->setDisEndArray(ends);
        room->setDisRPosArray(rPos);
    }
    room->setSubAreas(newList);
    room->recordGraphicsModified(true);
}

} // namespace

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::writeRoomData(ZevaDbAreaRoom* room, JnDbAreaRoomData& data) {
    if (room == nullptr) return Korv::eBadInput;
    uint64_t mask = data.state();
    data.resetModifiedFlag();
    room->setSkipColumns(data.skipColumns());
    Korv::ErrorStatus result = Korv::eOk;
    using D = JnDbAreaRoomData;
    // Each step writes its field when its bit is set; the walk ends once no bit is left.
    auto take = [&mask](uint64_t bit) {
        if ((mask & bit) == 0) return false;
        mask &= ~bit;
        return true;
    };
    if (take(D::kStyleId)) (void)room->setStyleId(data.styleId());
    if (take(D::kRoomNo)) room->setRoomNumber(data.roomNo());
    if (take(D::kDescription)) room->setDescription(data.description());
    if (take(D::kRoomType)) room->setRoomType(data.roomType());
    if (take(D::kAccountability)) room->setAccountability(data.accountability());
    if (take(D::kSector)) room->setSector(data.sector());
    if (take(D::kUsageType)) room->setUsageType(data.usageType());
    if (take(D::kDetailedUsage)) room->setDetailedUsage(data.detailedUsage());
    if (take(D::kNFADivision)) room->setNFADivision(data.NFADivision());
    if (take(D::kFloorFinish)) room->setFloorFinish(data.floorFinish());
    if (take(D::kIsFixedReduction)) room->setIsFixedReduction(data.isFixedReduction());
    if (take(D::kPropReduction)) room->setPropReduction(data.propReduction());
    if (take(D::kFixedReduction)) room->setFixedReduction(data.fixedReduction());
    if (take(D::kIsGlobalFixedReduction)) room->setIsGlobalFixedReduction(data.isGlobalFixedReduction());
    if (take(D::kFixedReductionByEdges)) room->setFixedReductionByEdgesArray(data.fixedReductionByEdgesArray());
    if (take(D::kTLUF)) room->setTLUF(data.tluf());
    if (take(D::kTLFF)) room->setTLFF(data.tlff());
    if (take(D::kHeight)) room->setHeight(data.height());
    if (take(D::kMainAreaName)) room->setMainAreaName(data.mainAreaName());
    if (mask == 0) return result;
    if (take(D::kFreeAttributes)) result = writeFreeAttributes(*this, room, data);
    if (take(D::kSubAreas)) writeSubAreas(room, data);
    if ((mask & QzDbData::kLayerMod) != 0 && !data.layer().IsEmpty() &&
        room->setLayer(data.layer().GetString()) == Korv::eOk)
        mask &= ~QzDbData::kLayerMod;
    if (take(QzDbData::kConnectedMod) && !room->isNewObject()) (void)data.applyStoryConectionData(room);
    if (take(D::kRotation)) room->setDefRotation(data.rotation() + zq::ucsAngle());
    if (take(D::kLevel)) (void)room->setLevel(data.level().GetString());
    if (take(D::kSurfMaterialStyle)) room->setSurfMaterialStyle(data.surfMaterialStyle());
    if (take(D::kIsAutomatic)) room->setIsAutomatic(data.isAutomatic());
    if (take(D::kConsiderBoundSpaces)) room->setConsiderBoundSpaces(data.considerBoundSpaces());
    if (take(D::kCollectionType))
        room->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(data.collectionType()));
    return result;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::updateFixedReduction(ZevaDbAreaRoom* room, const KvGePoint3d& point) {
    if (room == nullptr || room->profile().numRings() == 0) return Korv::eBadInput;
    const QelGeRing& first = *room->profile().ringAt(0);
    // The point is given in the drawing; the outline is kept in the room's own coordinates.
    const KvGePoint3d local = room->getEcs().inverse() * point;
    const KvGePoint2d at(local.x, local.y);
    // The edge the point lies on.
    int edge = -1;
    for (int i = 0; i < first.numSegments() && edge < 0; ++i) {
        const QelGeSegment2d* seg = first.segmentAt(i);
        KvGePoint2d closest;
        if (seg->isArc()) {
            QelGeRing probe;
            (void)probe.appendSegment(*seg);
            if (probe.distanceTo(at) <= KvGeContext::gTol.equalPoint()) edge = i;
            continue;
        }
        const KvGePoint2d s = seg->startPoint(), e = seg->endPoint();
        const KvGeVector2d d = e - s;
        const double len2 = d.dotProduct(d);
        if (len2 <= 0) continue;
        double t = (at - s).dotProduct(d) / len2;
        if (t < 0 || t > 1) continue;
        if ((s + d * t - at).length() <= KvGeContext::gTol.equalPoint()) edge = i;
    }
    if (edge < 0) return Korv::eBadInput;
    const QelGeSegment2d* hit = first.segmentAt(edge);
    if (std::fabs(hit->bulge()) > KvGeContext::gTol.equalPoint()) return Korv::eNotApplicable;
    auto ring = std::make_unique<QelGeRing>(first);
    QelGeSegment2d* second = ring->segmentAt(edge)->clone();
    ring->segmentAt(edge)->setEndPoint(at);
    second->setStartPoint(at);
    const Korv::ErrorStatus es = ring->insertSegmentAt(edge + 1, second);
    if (es != Korv::eOk || !isPolygonRing(*ring)) return Korv::eBadInput;
    // The split ring replaces the first one; holes and further rings stay.
    QelGeProfile outline;
    outline.takeRing(ring.release());
    for (int r = 1; r < room->profile().numRings(); ++r) outline.takeRing(*room->profile().ringAt(r));
    const QelGeProfile before = room->profile();
    room->setProfile(outline);
    room->followOutline(before);
    QzArray<double> reductions = room->fixedReductionByEdgesArray();
    double rounded = room->fixedReduction();
    (void)QzDbUtils::round(3, room->fixedReduction(), rounded);
    if (edge <= reductions.GetSize()) reductions.InsertAt(edge, rounded);
    room->setFixedReductionByEdgesArray(reductions);
    return es;
}
