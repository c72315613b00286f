/// \file The volume-room representations: model body and location marker,
/// plan outline and the framework's section.
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"

#include <string>

#include "VolumeRoomSupport.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntObjectKinds.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelSymbolUtils.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbDispRepVolumeRoomModel, L"QelDbDispRepMassGroup")
ZQ_DEFINE_DB(ZevaDbDispRepVolumeRoomPlan, L"QelDbDispRepMassGroup")
ZQ_DEFINE_DB(ZevaDbDispRepVolumeRoomPlanMin, L"QelDbDispRepMassGroup")

namespace {

const wchar_t* volumeRoomViewName(unsigned id) {
    thread_local std::wstring text;
    text = qnt::moduleText(id);
    return text.c_str();
}

// New properties of a volume-room representation: the body does not take its
// look from the material; the model shows the marker.
QelDbDispProps* volumeRoomNewProps(QelDbDispProps* props, bool showMarker) {
    if (auto* mg = QelDbDispPropsMassGroup::cast(props)) {
        if (QelDispCompEnt* body = mg->bodyComponent()) (void)body->setIsByMaterial(false);
        if (QelDispCompEnt* marker = mg->markerComponent(); marker != nullptr && showMarker)
            (void)marker->setIsVisible(true);
    }
    return props;
}

Korv::ErrorStatus volumeRoomOverrideDefaults(const QelDbDispRep& rep, QelDbDispProps* props, bool hideMarker) {
    auto* mg = QelDbDispPropsMassGroup::cast(props);
    KvDbDatabase* db = rep.database() != nullptr ? rep.database() : zq::workingDrawing();
    if (mg == nullptr || db == nullptr) return Korv::eOk;
    if (QelDispCompEnt* body = mg->bodyComponent()) {
        (void)body->setLinetypeId(QelSymbolUtils::linetypeId(db));
        kv::setConstantColorIndex<245>(body);
    }
    if (QelDispCompEnt* marker = mg->markerComponent(); marker != nullptr && hideMarker)
        (void)marker->setIsVisible(false);
    return Korv::eOk;
}

Korv::ErrorStatus volumeRoomGrips(const QelDbEntity* entity, KvArray<KvGePoint3d>& points) {
    const QelDbMassGroup* group = QelDbMassGroup::cast(entity);
    if (group == nullptr) return Korv::eNothingThere;
    points.append(group->location());
    return Korv::eOk;
}

Korv::ErrorStatus volumeRoomMoveGrip(QelDbEntity* entity, const KvArray<int>& indices, const KvGeVector3d& offset) {
    QelDbMassGroup* group = QelDbMassGroup::cast(entity);
    if (offset.length() > 0 && group != nullptr && indices.length() == 1 && indices[0] == 0)
        (void)group->transformBy(KvGeMatrix3d::translation(offset)); // a translation of an open group
    return Korv::eOk;
}

Korv::ErrorStatus volumeRoomReadVersion(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = zq::readFrameworkVersion(filer, version); es != Korv::eOk) return es;
    return filer->filerStatus();
}

// The location marker of a volume room: an angle with ticks below left of the
// location and a square above right, sized by the body's width along X.
void streamVolumeRoomMarker(QelStreamKorv* stream, const KvGePoint3d& l, double s) {
    const double d = s / 56.0, leg = s / 35.0, tick = s / 140.0;
    const KvGePoint3d p1(l.x - d, l.y - d, l.z), p2(l.x + d, l.y + d, l.z);
    auto at = [&](const KvGePoint3d& p, double dx, double dy) { return KvGePoint3d(p.x + dx, p.y + dy, l.z); };
    stream->stream(p1, at(p1, leg, 0));
    stream->stream(at(p1, leg, 0), at(p1, leg, tick));
    stream->stream(p1, at(p1, 0, leg));
    stream->stream(at(p1, 0, leg), at(p1, tick, leg));
    stream->stream(p2, at(p2, 0, -leg));
    stream->stream(at(p2, 0, -leg), at(p2, -leg, -leg));
    stream->stream(at(p2, -leg, -leg), at(p2, -leg, 0));
    stream->stream(at(p2, -leg, 0), p2);
}

// The body a volume room shows, as its forms count it: the main volume up to the outer
// surface of the roofs over it, then the projections and sub-volumes as the group combines
// them. A mass group of other members shows its members as they are.
void shownBody(const QelDbMassGroup* group, Volumod::Body& body) {
    QzDbBodyUtils::getBodyFromMassGroup(group, body, [group](const QelDbMassElem* member, Volumod::Body& solid) {
        short tag = -1;
        if (zqvol::readTag(member, tag) && tag == zqvol::kMainVolume)
            solid = JnDbAreaStoryManager::keptUnderTheRoofs(group->objectId(), member, solid);
    });
}

} // namespace

ZevaDbDispRepVolumeRoomModel::ZevaDbDispRepVolumeRoomModel() = default;
ZevaDbDispRepVolumeRoomModel::~ZevaDbDispRepVolumeRoomModel() = default;

const wchar_t* ZevaDbDispRepVolumeRoomModel::viewTypeDisplayName() const { return volumeRoomViewName(8224); }

QelDbDispProps* ZevaDbDispRepVolumeRoomModel::createNewDispProps() const {
    return volumeRoomNewProps(QelDbDispRepMassGroup::createNewDispProps(), true);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    return volumeRoomOverrideDefaults(*this, props, false);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                              KvArray<int>&, KvArray<int>&) const {
    return volumeRoomGrips(entity, points);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                                 const KvGeVector3d& offset) const {
    return volumeRoomMoveGrip(entity, indices, offset);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::getStretchPoints(const QelDbEntity*, KvArray<KvGePoint3d>&) const {
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    (void)QelDbDispRepMassGroup::preDraw(stream, data); // its answer does not decide
    if (data == nullptr || QelDbMassGroup::cast(data->entity()) == nullptr) return Korv::eBadInput;
    // The framework's preDraw has put the group, its properties' body
    // component and its first member into the mass-group data.
    data->setStream(stream);
    return Korv::eOk;
}

void ZevaDbDispRepVolumeRoomModel::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const QelDbMassGroup* group = data != nullptr ? QelDbMassGroup::cast(data->entity()) : nullptr;
    if (group == nullptr || stream == nullptr || !group->isValidGroup()) return;
    stream->streamContextText(volumeRoomViewName(8401));
    Volumod::Body body;
    shownBody(group, body);
    if (!body.isNull() && setupComponent(stream, data->dispProps(), QelDbDispPropsMassGroup::kBody)) {
        stream->stream(body, nullptr);
        restoreComponent(stream);
    }
    if (body.isNull() || !zq::isVolumeRoom(group, false)) return;
    const Volumod::Interval3d box = body.interval();
    const double s = box.upper().x - box.lower().x;
    if (!(s > 10.0 * Volumod::gEpsAbs)) return;
    if (!setupComponent(stream, data->dispProps(), QelDbDispPropsMassGroup::kMarker)) return;
    streamVolumeRoomMarker(stream, group->location(), s);
    restoreComponent(stream);
}

void ZevaDbDispRepVolumeRoomModel::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    QelDbDispRepMassGroup::postDraw(stream, data);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRepMassGroup::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRepMassGroup::dwgInFields(filer); es != Korv::eOk) return es;
    return volumeRoomReadVersion(filer);
}

ZevaDbDispRepVolumeRoomPlan::ZevaDbDispRepVolumeRoomPlan() = default;
ZevaDbDispRepVolumeRoomPlan::~ZevaDbDispRepVolumeRoomPlan() = default;

const wchar_t* ZevaDbDispRepVolumeRoomPlan::viewTypeDisplayName() const { return volumeRoomViewName(8020); }
KvRxClass* ZevaDbDispRepVolumeRoomPlan::displayPropsClass() const { return QelDbDispPropsMassGroupPlan::desc(); }

QelDbDispProps* ZevaDbDispRepVolumeRoomPlan::createNewDispProps() const {
    return volumeRoomNewProps(QelDbDispRepMassGroup::createNewDispProps(), false);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    return volumeRoomOverrideDefaults(*this, props, true);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                             KvArray<int>&, KvArray<int>&) const {
    return volumeRoomGrips(entity, points);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                                const KvGeVector3d& offset) const {
    return volumeRoomMoveGrip(entity, indices, offset);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::getStretchPoints(const QelDbEntity*, KvArray<KvGePoint3d>&) const {
    return Korv::eOk;
}

void ZevaDbDispRepVolumeRoomPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const QelDbMassGroup* group = data != nullptr ? QelDbMassGroup::cast(data->entity()) : nullptr;
    if (group == nullptr || stream == nullptr || !group->isValidGroup() || database() == nullptr) return;
    Volumod::Body body;
    shownBody(group, body);
    QelGeProfile outline;
    if (!body.isNull() && QzDbBodyUtils::getBodyProjection(body, outline, KvGePlane::kXYPlane) &&
        setupComponent(stream, data->dispProps(), QelDbDispPropsMassGroup::kBody)) {
        stream->streamProfile(outline, 0.0);
        restoreComponent(stream);
    }
    if (zq::isVolumeRoom(group, false)) (void)drawPlanStep(data, body);
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRepMassGroup::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRepMassGroup::dwgInFields(filer); es != Korv::eOk) return es;
    return volumeRoomReadVersion(filer);
}

ZevaDbDispRepVolumeRoomPlanMin::ZevaDbDispRepVolumeRoomPlanMin() = default;
ZevaDbDispRepVolumeRoomPlanMin::~ZevaDbDispRepVolumeRoomPlanMin() = default;

const wchar_t* ZevaDbDispRepVolumeRoomPlanMin::viewTypeDisplayName() const { return volumeRoomViewName(8019); }

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRepMassGroup::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomModel::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRepMassGroup::dxfOutFields(filer); });
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDispRepMassGroup::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispRepVolumeRoomPlan::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDispRepMassGroup::dxfOutFields(filer); });
}
