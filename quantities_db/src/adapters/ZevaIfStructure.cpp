// The structural-member adapter: the plan outline of a column for the contour engines.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"

#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "qelprofile/QelGeRing.h"

#include "kvge/KvGeCurve3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfile.h"

QzAutoPtr<ZevaIfStructure> ZevaIfStructure::mInstance;

ZevaIfStructure::ZevaIfStructure() = default;
ZevaIfStructure::~ZevaIfStructure() = default;

ZevaIfStructure* ZevaIfStructure::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfStructure());
    return mInstance.get();
}

void ZevaIfStructure::setObject(KvRxObject* object) { mObject = object; }

Korv::ErrorStatus ZevaIfStructure::getProfile(const QelsDbMember* member, QelGeProfile*& profile) {
    profile = nullptr;
    if (member == nullptr) return Korv::eBadInput;
    auto outline = std::make_unique<QelGeProfile>();
    if (Korv::ErrorStatus es = member->planOutline(*outline); es != Korv::eOk) return es;
    if (outline->numRings() == 0) return Korv::eNotApplicable;
    profile = outline.release();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStructure::getProfile(KvDbObject* object, QelGeProfile*& profile) {
    profile = nullptr;
    if (object == nullptr) return Korv::eDataMissing;
    auto* member = QelsDbMember::cast(object);
    if (member == nullptr) return Korv::eWrongClass;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    // A column's cross-section at its foot, across its path's direction there; any other
    // member's horizontal section through its start point.
    const bool column = member->memberType() == QelsDbMember::kColumn;
    KvGePoint3d point = member->startPoint();
    KvGeVector3d normal(0, 0, 1);
    if (column) {
        KvGeCurve3d *first = nullptr, *last = nullptr;
        if (Korv::ErrorStatus es = getFrontCurves(member, first, last); es != Korv::eOk) return es;
        const std::unique_ptr<KvGeCurve3d> ownedFirst(first), ownedLast(last);
        if (first == nullptr || last == nullptr) return Korv::eDataMissing;
        KvGeVector3d out;
        if (!pathEnd(first, true, point, out)) return Korv::eNotImplemented; // neither line nor arc
        normal = -out;
    }
    QelGeProfile* section = nullptr;
    if (member->section(point, normal, section) != Korv::eOk || section == nullptr) return Korv::eModelerFailed;
    std::unique_ptr<QelGeProfile> owned(section);
    // A section that came out with its outline twice keeps one.
    if (section->numRings() == 2) {
        QelGeProfile first, second;
        if (first.appendRing(*section->ringAt(0)) == Korv::eOk && second.appendRing(*section->ringAt(1)) == Korv::eOk &&
            QzDbGeometryUtils::equalProfiles(first, second))
            (void)section->removeRingAt(0); // a ring that is there
    }
    const KvGeMatrix3d ecs = member->getEcs();
    const bool valid = section->ringAt(0) != nullptr && section->ringAt(0)->isValid();
    // An invalid section is still handed out (moved) with its status. Only a cross-section
    // is a circle for a circular style: a beam's horizontal section is a band.
    if (valid) repairSection(*member, *section, column);
    section->translateBy(KvGeVector2d(ecs(0, 3), ecs(1, 3)));
    profile = owned.release();
    return valid ? Korv::eOk : Korv::eModelerFailed;
}
