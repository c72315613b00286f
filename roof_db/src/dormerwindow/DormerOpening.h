#pragma once
// What the dormer-window manager's parts share about a window or window assembly in its wall:
// the opening anchor, its wall and the removal of an opening that could not be finished.
#include <algorithm>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvge/KvGeVector3d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace zr {
/// The window-style shape code of an outline given by a profile definition.
constexpr int kProfileShape = 13;

/// The opening's anchor when it is an opening-to-wall anchor (closed by the caller with
/// `object->closeAnchor`), else null (any other anchor closed again).
inline QelDbAnchorOpeningToWall* openOpeningAnchor(const QelDbGeo* object, KvDb::OpenMode mode,
                                                   Korv::ErrorStatus* status = nullptr) {
    QelDbAnchor* anchor = nullptr;
    const Korv::ErrorStatus es = object->openAnchor(anchor, mode);
    if (status != nullptr) *status = es;
    if (es != Korv::eOk) return nullptr;
    QelDbAnchorOpeningToWall* opening = QelDbAnchorOpeningToWall::cast(anchor);
    if (opening == nullptr) object->closeAnchor(anchor);
    return opening;
}

/// Anchors a resident opening of either class in the wall at `offset` along it and `sill` over
/// its base.
inline Korv::ErrorStatus anchorInWall(QelDbGeo* object, QelDbWall* wall, double offset, double sill) {
    if (QelDbOpeningBase* opening = QelDbOpeningBase::cast(object)) return opening->anchorTo(wall, offset, sill);
    if (QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object))
        return assembly->anchorTo(wall, offset, sill);
    return Korv::eWrongClass;
}

/// Puts an opening (open for write) anchored in a wall centred along that wall and `sill` over
/// its base, at its present width, keeping every value of its anchor. The host keeps an opening
/// where it was anchored, whatever its anchor's settings record; a dormer's window sized to the
/// front wall after it was made would else stay at the sill and offset it was made with.
inline Korv::ErrorStatus centreInWall(QelDbGeo* object, double sill) {
    const QelDbOpeningBase* opening = QelDbOpeningBase::cast(object);
    const QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object);
    if (opening == nullptr && assembly == nullptr) return Korv::eWrongClass;
    const double width = opening != nullptr ? opening->width() : assembly->width();
    // Anchoring ties the opening to a new anchor: its values go over to it.
    QelDbAnchorOpeningToWall kept;
    KvDbObjectId wallId;
    if (QelDbAnchorOpeningToWall* anchor = openOpeningAnchor(object, KvDb::kForRead)) {
        wallId = anchor->wallId();
        kept.copyValuesFrom(anchor);
        object->closeAnchor(anchor);
    }
    if (wallId.isNull()) return Korv::eOk;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForWrite); es != Korv::eOk) return es;
    Korv::ErrorStatus es = anchorInWall(object, wall, std::max(0.0, (wall->length() - width) / 2.0), sill);
    wall->close();
    if (es != Korv::eOk) return es;
    QelDbAnchorOpeningToWall* anchor = openOpeningAnchor(object, KvDb::kForWrite, &es);
    if (anchor == nullptr) return es == Korv::eOk ? Korv::eNotApplicable : es;
    anchor->copyValuesFrom(&kept);
    object->closeAnchor(anchor);
    return Korv::eOk;
}

/// The wall the opening's anchor refers to (null when it has no opening anchor).
inline KvDbObjectId anchoredWall(const QelDbGeo* object) {
    QelDbAnchorOpeningToWall* anchor = openOpeningAnchor(object, KvDb::kForRead);
    if (anchor == nullptr) return KvDbObjectId();
    const KvDbObjectId wall = anchor->wallId();
    object->closeAnchor(anchor);
    return wall;
}

/// The reveals that the end-cap style's referenced object carries (the defaults without).
inline JnDbRevealsData revealsOfEndcap(const KvDbObjectId& endcap) {
    JnDbRevealsData reveals;
    (void)reveals.init();
    if (endcap.isNull() || !endcap.isValid()) return reveals;
    QelDbOpeningEndcapStyle* style = nullptr;
    if (kvdbOpenObject(style, endcap, KvDb::kForRead) != Korv::eOk) return reveals;
    const KvDbObjectId referenced = style->referencedObjectId();
    style->close();
    KvDbObject* carrier = nullptr;
    if (referenced.isNull() || !referenced.isValid() ||
        kvdbOpenObject(carrier, referenced, KvDb::kForRead) != Korv::eOk)
        return reveals;
    (void)JnDbWindowManager::instance().readRevealsData(carrier, reveals);
    carrier->close();
    return reveals;
}

/// Reads the opening anchor's sill (less the correction), in-wall distance, end cap and
/// reveals into the window record; nothing without an opening anchor.
inline void readOpeningAnchor(const QelDbGeo* object, double correction, JnDbDormerWindowAssemblyData& w) {
    QelDbAnchorOpeningToWall* anchor = openOpeningAnchor(object, KvDb::kForRead);
    if (anchor == nullptr) return;
    if (anchor->hasPositionSetting(QelDbAnchorOpeningToWall::kVertical))
        w.setParapetHeight(anchor->positionSetting(QelDbAnchorOpeningToWall::kVertical).distance - correction);
    if (anchor->hasPositionSetting(QelDbAnchorOpeningToWall::kInWall))
        w.setFrameDistance(anchor->positionSetting(QelDbAnchorOpeningToWall::kInWall).distance);
    const KvDbObjectId endcap = anchor->isEndcapOverrideValid() ? anchor->endcapOverride() : KvDbObjectId();
    object->closeAnchor(anchor);
    w.setEndcapStyleId(endcap);
    w.setRevealsData(revealsOfEndcap(endcap));
}

/// The plan normal of a wall (open for read) that the front wall's face is asked for: the
/// perpendicular to the right of its direction, as the dormer asks for it before an update.
inline KvGeVector3d wallPlanNormal(const QelDbWall* wall) {
    const KvGeVector3d along = wall->direction();
    KvGeVector3d normal(along.y, -along.x, 0.0);
    if (!normal.isZeroLength()) normal.normalize();
    return normal;
}

/// The wall id and plan normal of a wall that opens; false when it does not.
inline bool wallAndNormal(const KvDbObjectId& wallId, KvGeVector3d& normal) {
    QelDbWall* wall = nullptr;
    if (wallId.isNull() || kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return false;
    normal = wallPlanNormal(wall);
    wall->close();
    return true;
}

/// The wall that the opening's anchor refers to and its plan normal; false without such a wall.
inline bool wallOfOpening(const QelDbGeo* object, KvDbObjectId& wallId, KvGeVector3d& normal) {
    wallId = anchoredWall(object);
    return wallAndNormal(wallId, normal);
}

/// Frees an opening that was filed but could not be finished from its anchor, erases it and
/// closes it.
inline void eraseOpening(QelDbGeo* object) {
    if (object == nullptr) return;
    if (!object->isWriteEnabled() && object->upgradeOpen() != Korv::eOk) {
        object->close();
        return;
    }
    if (!object->anchorId().isNull()) (void)object->releaseAnchor();
    zeva::eraseOpened(object);
    object->close();
}
} // namespace zr
