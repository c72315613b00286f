/// \file The member style service's singleton and the writing of member records into host
/// members.
#include "ZevaWindowDb/QzDbStrManager.h"

#include <cmath>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMembers.h"

QzAutoPtr<QzDbStrManager> QzDbStrManager::mInstance;

QzDbStrManager& QzDbStrManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbStrStyleManagerImp);
    return *mInstance;
}

QzDbStrManager::~QzDbStrManager() = default;
QzDbStrDataManagerImp::~QzDbStrDataManagerImp() = default;

namespace {

// The fields of one applyData call: the bits still to write, and the first failure of a
// host placement, which is the call's result.
struct StrApplyWork {
    uint64_t bits;
    Korv::ErrorStatus result = Korv::eOk;
    /// Clears the bits; true when nothing is left to write.
    bool done(uint64_t handled) {
        bits &= ~handled;
        return bits == 0;
    }
    bool has(uint64_t bit) const { return (bits & bit) != 0; }
    void failed(Korv::ErrorStatus es) {
        if (es != Korv::eOk && result == Korv::eOk) result = es;
    }
};

// Places the member along the record's base curve: an arc through its start, middle and end
// point, or a polyline; a curve of another kind is not used.
Korv::ErrorStatus strPlaceAlongCurve(QelsDbMember& member, const QzDbStrData& data) {
    const KvDbCurve* curve = data.baseCurve();
    if (data.geomType() == QzDbStrData::kArc) {
        const KvDbArc* arc = KvDbArc::cast(curve);
        if (arc == nullptr) return Korv::eOk;
        const double middle = (arc->startAngle() + arc->endAngle() +
                               (arc->endAngle() < arc->startAngle() ? 2.0 * 3.14159265358979323846 : 0.0)) /
                              2.0;
        KvGePoint3d start, end;
        if (Korv::ErrorStatus es = arc->getStartPoint(start); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = arc->getEndPoint(end); es != Korv::eOk) return es;
        const KvGePoint3d mid = arc->center() + KvGeVector3d(std::cos(middle), std::sin(middle), 0.0) * arc->radius();
        return member.setArc(start, KvGePoint3d(mid.x, mid.y, start.z), end, arc->normal(), member.memberType());
    }
    if (data.geomType() == QzDbStrData::kPolyline) {
        const KvDbPolyline* path = KvDbPolyline::cast(curve);
        return path != nullptr ? member.setAlongPolyline(*path, path->normal(), member.memberType()) : Korv::eOk;
    }
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus QzDbStrDataManagerImp::applyData(KvDbObject*& object, QzDbData* record) {
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (object == nullptr) return Korv::eBadInput;
    auto* member = QelsDbMember::cast(object);
    if (member == nullptr) return Korv::eWrongClass;
    if (!member->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    auto* data = dynamic_cast<QzDbStrData*>(record);
    if (data == nullptr) return Korv::eBadInput;
    StrApplyWork work{data->state()};
    data->setState(0);
    if (work.bits == 0) return Korv::eOk;
    const KvGeVector3d up(0, 0, 1);

    if (work.has(QzDbStrData::kTypeMod)) {
        work.failed(member->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 1), data->type(), member->shapeType()));
        work.failed(member->update());
        if (work.done(QzDbStrData::kTypeMod)) return work.result;
    }
    if (work.has(QzDbStrData::kJustCrossSectionMod)) {
        work.failed(member->setJustCrossSection(data->justCrossSection()));
        if (work.done(QzDbStrData::kJustCrossSectionMod)) return work.result;
    }
    if (work.has(QzDbStrData::kJustComponentsMod)) {
        work.failed(member->setJustComponents(data->justComponents()));
        if (work.done(QzDbStrData::kJustComponentsMod)) return work.result;
    }
    if (work.has(QzDbStrData::kJustificationMod)) {
        work.failed(member->setJustification(data->justification()));
        if (work.done(QzDbStrData::kJustificationMod)) return work.result;
    }
    if (work.has(QzDbStrData::kStyleIdMod)) {
        work.failed(member->setStyleId(data->styleId()));
        if (work.done(QzDbStrData::kStyleIdMod)) return work.result;
    }
    if (work.has(QzDbStrData::kHeightMod)) {
        if (member->memberType() == QelsDbMember::kColumn)
            work.failed(member->set(data->startPnt(), data->startPnt() + up * data->height(), QelsDbMember::kColumn,
                                    member->shapeType()));
        if (work.done(QzDbStrData::kHeightMod)) return work.result;
    }
    const int type = member->memberType();
    if (data->geomType() != QzDbStrData::kStraight) {
        if (work.has(QzDbStrData::kStartPntMod))
            work.failed(member->set(data->startPnt(), member->endPoint(), type, member->shapeType()));
        work.bits &= ~(QzDbStrData::kStartPntMod | QzDbStrData::kEndPntMod);
        work.failed(strPlaceAlongCurve(*member, *data));
        if (work.bits == 0) return work.result;
    } else {
        if (work.has(QzDbStrData::kStartPntMod)) {
            if (type == QelsDbMember::kColumn)
                work.failed(member->set(data->startPnt(), data->startPnt() + up * member->height(), type,
                                        KvGeVector3d(0, 1, 0)));
            else work.failed(member->set(data->startPnt(), member->endPoint(), type, member->shapeType()));
            if (work.done(QzDbStrData::kStartPntMod)) return work.result;
        }
        if (work.has(QzDbStrData::kEndPntMod)) {
            if (type != QelsDbMember::kColumn)
                work.failed(member->set(member->startPoint(), data->endPnt(), type, member->shapeType()));
            if (work.done(QzDbStrData::kEndPntMod)) return work.result;
        }
    }
    if (work.has(QzDbStrData::kStartOffsetMod)) {
        work.failed(member->setStartOffset(data->startOffset()));
        if (work.done(QzDbStrData::kStartOffsetMod)) return work.result;
    }
    if (work.has(QzDbStrData::kEndOffsetMod)) {
        work.failed(member->setEndOffset(data->endOffset()));
        if (work.done(QzDbStrData::kEndOffsetMod)) return work.result;
    }
    if (work.has(QzDbStrData::kRollMod)) {
        if (member->controllingObjectId().isNull()) work.failed(member->setRoll(data->roll()));
        if (work.done(QzDbStrData::kRollMod)) return work.result;
    }
    if (work.has(QzDbData::kLayerMod)) {
        QzDbLayerManager_& layers = QzDbLayerManager_::instance();
        const QelRmCString name = data->layer();
        KvDbObjectId layer;
        if (layers.getLayerKeyStyleId(layer, name) != Korv::eOk || layer.isNull()) {
            (void)layers.createStandardLayer(name, member); // a layer that cannot be made stays marked
            (void)layers.getLayerKeyStyleId(layer, name);
        }
        if (!layer.isNull()) {
            work.failed(member->setLayer(layer));
            if (work.done(QzDbData::kLayerMod)) return work.result;
        }
    }
    if (work.has(QzDbData::kNotesMod)) {
        work.failed(member->setNotes(data->notes()));
        if (work.done(QzDbData::kNotesMod)) return work.result;
    }
    return work.result;
}
