// The structural-member adapter: the measures that come from the member's style (its
// first component's shape, the system's member-style data) and the section repair.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"

#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
/// The status the style-data reader gives for a style without extension dictionary.
constexpr Korv::ErrorStatus kStrStyleWithoutData = Korv::eCannotAdd;

/// The style id of the member (opened for read and closed again).
Korv::ErrorStatus structureStyleIdOf(const KvDbObjectId& member, KvDbObjectId& style) {
    KvDbObjectPointer<QelsDbMember> opened(member, KvDb::kForRead);
    if (opened.openStatus() != Korv::eOk) return opened.openStatus();
    style = opened->styleId();
    return Korv::eOk;
}

/// The member style's data record: the reader's status (the record keeps its defaults
/// when nothing is stored), or the open status of the member or its style.
Korv::ErrorStatus structureStyleDataOf(const KvDbObjectId& member, QzDbStrStyleData& data, Korv::ErrorStatus& read) {
    KvDbObjectId styleId;
    if (Korv::ErrorStatus es = structureStyleIdOf(member, styleId); es != Korv::eOk) return es;
    KvDbObjectPointer<KvDbObject> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    read = data.getNewData(style.object());
    return Korv::eOk;
}

/// The shape or the type of the style data: 5 for a style without extension dictionary.
Korv::ErrorStatus structureStyleKind(short& answer, const KvDbObjectId& member, bool shape) {
    QzDbStrStyleData data;
    Korv::ErrorStatus read = Korv::eOk;
    if (Korv::ErrorStatus es = structureStyleDataOf(member, data, read); es != Korv::eOk) return es;
    if (read == kStrStyleWithoutData) {
        answer = 5;
        return Korv::eOk;
    }
    if (read != Korv::eOk) return read;
    answer = static_cast<short>(shape ? data.shapeKind : data.memberType);
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfStructure::getShape(short& shape, const KvDbObjectId& member) {
    return structureStyleKind(shape, member, true);
}

Korv::ErrorStatus ZevaIfStructure::getType(short& type, const KvDbObjectId& member) {
    return structureStyleKind(type, member, false);
}

Korv::ErrorStatus ZevaIfStructure::getThickness(double& thickness, const KvDbObjectId& member) {
    thickness = 0.0;
    KvDbObjectPointer<KvDbObject> opened(member, KvDb::kForRead);
    if (opened.openStatus() != Korv::eOk) return opened.openStatus();
    auto* geo = QelDbGeo::cast(opened.object());
    if (geo == nullptr) return Korv::eWrongClass;
    return getThickness(thickness, geo);
}

Korv::ErrorStatus ZevaIfStructure::getThickness(double& thickness, QelDbGeo* member) {
    thickness = 0.0;
    if (member == nullptr || !member->isReadEnabled()) return Korv::eNeedsReadOpen;
    if (QelsDbMember::cast(member) == nullptr) return Korv::eWrongClass;
    KvDbObjectPointer<KvDbObject> style(member->styleId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    QzDbStrStyleData data;
    const Korv::ErrorStatus read = data.getNewData(style.object());
    (void)style.close();
    if (read == kStrStyleWithoutData) return Korv::eOk;
    if (read != Korv::eOk) return read;
    if (data.memberType == QzDbStructureStyleData::kRegular && data.shapeKind == QzDbStructureStyleData::kIBeam)
        thickness = data.regular.thickness;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getProfile(QelRmCString& name, const KvDbObjectId& member) {
    name = L"";
    if (member.isNull()) return Korv::eBadInput;
    QzDbStrStyleData data;
    Korv::ErrorStatus read = Korv::eOk;
    if (Korv::ErrorStatus es = structureStyleDataOf(member, data, read); es != Korv::eOk) return es;
    if (data.customProfileId.isNull()) return Korv::eOk;
    KvDbObjectPointer<QelDbProfileDef> definition(data.customProfileId, KvDb::kForRead);
    // The definition's name as its dictionary files it; 335 when it cannot be had.
    if (definition.openStatus() != Korv::eOk) return Korv::eDataMissing;
    KvDbObjectPointer<KvDbDictionary> dictionary(definition->ownerId(), KvDb::kForRead);
    (void)definition.close();
    if (dictionary.openStatus() != Korv::eOk) return Korv::eDataMissing;
    std::wstring found;
    if (dictionary->nameAt(data.customProfileId, found) == Korv::eOk) name = found.c_str();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getProfile(const QelsMemberComponent* component, QelGeProfile& profile, bool first) {
    profile.removeAllRings();
    if (component == nullptr) return Korv::eBadInput;
    const KvDbObjectId entry = component->shapeEntry(first ? 0 : 1);
    if (entry.isNull()) return Korv::eDataMissing;
    KvDbObjectPointer<QelDbProfileDef> shape(entry, KvDb::kForRead);
    if (shape.openStatus() != Korv::eOk) return shape.openStatus();
    return shape->getProfile(QelDbProfileDef::kPlanDetail, profile);
}

Korv::ErrorStatus ZevaIfStructure::measureStyleProfile(double& extent, const KvDbObjectId& member, bool width) {
    extent = 0.0;
    if (member.isNull()) return Korv::eBadInput;
    KvDbObjectId styleId;
    if (Korv::ErrorStatus es = structureStyleIdOf(member, styleId); es != Korv::eOk) return es;
    KvDbObjectPointer<QelsDbMemberStyle> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    auto profile = std::make_unique<QelGeProfile>();
    if (style->numMemberComponents() > 0) {
        const Korv::ErrorStatus es = getProfile(style->memberComponent(0), *profile, true);
        (void)style.close();
        if (es != Korv::eOk) return es;
    }
    KvGePoint2d low, high;
    profile->getExtents(low, high);
    extent = width ? high.x - low.x : high.y - low.y;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getWidth(double& width, const KvDbObjectId& member) {
    return measureStyleProfile(width, member, true);
}

Korv::ErrorStatus ZevaIfStructure::getDepth(double& depth, const KvDbObjectId& member) {
    return measureStyleProfile(depth, member, false);
}

void ZevaIfStructure::repairSection(const QelsDbMember& member, QelGeProfile& section, bool crossSection) {
    KvDbObjectPointer<KvDbObject> style(member.styleId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return;
    QzDbStrStyleData data;
    // A style without stored values (no extension dictionary answers 137) has the defaults' shape,
    // which needs no repair; one whose values cannot be read leaves the section as the body gave it.
    const Korv::ErrorStatus read = data.getNewData(style.object());
    (void)style.close();
    if (read != Korv::eCannotAdd && zeva::unlessMissing(read) != Korv::eOk) return;
    if (data.shapeKind == QzDbStructureStyleData::kCircular && crossSection) {
        QelGeRing* ring = section.ringAt(0);
        if (ring == nullptr) return;
        // The faceted circle of the body's section becomes two exact half arcs.
        const KvGePoint2d centre = QzDbProfileUtils::centroid(*ring);
        const double radius = data.regular.width;
        KvArray<KvGePoint2d> points;
        points.append(KvGePoint2d(centre.x + radius, centre.y));
        points.append(KvGePoint2d(centre.x - radius, centre.y));
        KvArray<double> bulges;
        bulges.append(1.0);
        bulges.append(1.0);
        *ring = QelGeRing(points, bulges);
    } else if (data.shapeKind == QzDbStructureStyleData::kElliptical) {
        for (int i = 0; i < section.numRings(); ++i)
            (void)QzDbGeometryUtils::joinCocircularSegments(*section.ringAt(i));
    }
}
