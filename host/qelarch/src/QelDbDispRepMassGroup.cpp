// Mass-group display properties and the framework's mass-group representation.
#include "qelarch/QelDbDispRepMassGroup.h"

#include <algorithm>
#include <new>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Epsilon.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsMassGroup, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsMassGroupPlan, QelDbDispPropsMassGroup, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataMassGroup, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepMassGroup, QelDbDispRepGeoModel, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr short kMassGroupPropsVersion = 1;

Korv::ErrorStatus readMassGroupPropsVersion(KvDbDwgFiler* f) {
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    return version > kMassGroupPropsVersion ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace

QelDbDispPropsMassGroup::QelDbDispPropsMassGroup() {
    auto* body = new QelDispCompEnt(L"Body", 256);
    (void)body->setIsByMaterialAllowed(true);
    (void)body->setIsByMaterial(true);
    auto* marker = new QelDispCompEnt(L"Marker", 256);
    (void)marker->setIsVisible(false);
    // Appending new components to an empty list cannot fail.
    (void)appendComponent(body);
    (void)appendComponent(marker);
}

QelDbDispPropsMassGroup::~QelDbDispPropsMassGroup() = default;

QelDispCompEnt* QelDbDispPropsMassGroup::bodyComponent() const {
    return dynamic_cast<QelDispCompEnt*>(componentAt(kBody));
}

QelDispCompEnt* QelDbDispPropsMassGroup::markerComponent() const {
    return dynamic_cast<QelDispCompEnt*>(componentAt(kMarker));
}

Korv::ErrorStatus QelDbDispPropsMassGroup::setMarkerSize(double size) {
    if (!(size >= 0)) return Korv::eBadInput;
    mMarkerSize = size;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMassGroup::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelDbDispPropsMassGroup::cast(other)) mMarkerSize = o->mMarkerSize;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMassGroup::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMassGroupPropsVersion);
    f->writeDouble(mMarkerSize);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsMassGroup::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readMassGroupPropsVersion(f); es != Korv::eOk) return es;
    double size = 0;
    f->readDouble(&size);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!(size >= 0)) return Korv::eFileCorrupt;
    mMarkerSize = size;
    return Korv::eOk;
}

QelDbDispPropsMassGroupPlan::QelDbDispPropsMassGroupPlan() = default;
QelDbDispPropsMassGroupPlan::~QelDbDispPropsMassGroupPlan() = default;

Korv::ErrorStatus QelDbDispPropsMassGroupPlan::setUseConfigCutPlane(bool on) {
    mUseConfig = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMassGroupPlan::setCutPlaneElevation(double elevation) {
    if (!(elevation == elevation)) return Korv::eBadInput; // NaN
    mElevation = elevation;
    return Korv::eOk;
}

double QelDbDispPropsMassGroupPlan::effectiveCutPlaneElevation(KvDbDatabase* db) const {
    return mUseConfig ? QelDispRepManager::cutPlaneHeight(db) : mElevation;
}

Korv::ErrorStatus QelDbDispPropsMassGroupPlan::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispPropsMassGroup::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelDbDispPropsMassGroupPlan::cast(other)) {
        mUseConfig = o->mUseConfig;
        mElevation = o->mElevation;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMassGroupPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispPropsMassGroup::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMassGroupPropsVersion);
    f->writeBool(mUseConfig);
    f->writeDouble(mElevation);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsMassGroupPlan::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispPropsMassGroup::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readMassGroupPropsVersion(f); es != Korv::eOk) return es;
    bool use = true;
    double elevation = 0;
    f->readBool(&use);
    f->readDouble(&elevation);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!(elevation == elevation)) return Korv::eFileCorrupt;
    mUseConfig = use;
    mElevation = elevation;
    return Korv::eOk;
}

QelDispRepTDataMassGroup::QelDispRepTDataMassGroup() = default;
QelDispRepTDataMassGroup::~QelDispRepTDataMassGroup() = default;

QelDbDispRepMassGroup::QelDbDispRepMassGroup() = default;
QelDbDispRepMassGroup::~QelDbDispRepMassGroup() = default;

KvRxClass* QelDbDispRepMassGroup::worksWith() const { return QelDbMassGroup::desc(); }
KvRxClass* QelDbDispRepMassGroup::displayPropsClass() const { return QelDbDispPropsMassGroup::desc(); }
KvRxClass* QelDbDispRepMassGroup::transientDataType() const { return QelDispRepTDataMassGroup::desc(); }

QelDbDispProps* QelDbDispRepMassGroup::createNewDispProps() const {
    KvRxClass* cls = displayPropsClass();
    KvRxObject* made = cls != nullptr ? cls->create() : nullptr;
    if (auto* props = dynamic_cast<QelDbDispPropsMassGroup*>(made)) return props;
    delete made;
    return new (std::nothrow) QelDbDispPropsMassGroup();
}

Korv::ErrorStatus QelDbDispRepMassGroup::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (QelDbDispPropsMassGroup::cast(props) != nullptr) return Korv::eOk;
    return QelDbDispRepGeoModel::setOverriddenDispPropsDefaults(props);
}

Korv::ErrorStatus QelDbDispRepMassGroup::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepGeoModel::preDraw(stream, data); es != Korv::eOk) return es;
    auto* tdata = dynamic_cast<QelDispRepTDataMassGroup*>(data);
    const QelDbMassGroup* group = data != nullptr ? QelDbMassGroup::cast(data->entity()) : nullptr;
    if (tdata == nullptr || group == nullptr) return Korv::eOk;
    tdata->setMassGroup(group);
    const auto* props = QelDbDispPropsMassGroup::cast(data->dispProps());
    tdata->setBodyComponent(props != nullptr ? props->bodyComponent() : nullptr);
    const KvDbObjectIdArray members = group->memberIds();
    tdata->setFirstObjectId(members.length() > 0 ? members[0] : KvDbObjectId());
    return Korv::eOk;
}

void QelDbDispRepMassGroup::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    QelDbDispRepGeoModel::postDraw(stream, data);
}

bool QelDbDispRepMassGroup::setupComponent(QelStreamKorv* stream, const QelDbDispProps* props, int index) {
    const QelDispComp* c = props != nullptr ? props->componentAt(index) : nullptr;
    if (stream == nullptr || c == nullptr || !c->isVisible()) return false;
    stream->pushDisplayComponent(index);
    stream->pushDispComp(c);
    stream->pushColor(c->colorIndex());
    stream->pushLinetype(c->linetypeId());
    stream->pushLinetypeScale(c->linetypeScale());
    stream->pushLineweight(c->lineWeight());
    return true;
}

void QelDbDispRepMassGroup::restoreComponent(QelStreamKorv* stream) {
    if (stream == nullptr) return;
    stream->popLineweight();
    stream->popLinetypeScale();
    stream->popLinetype();
    stream->popColor();
    stream->popDispComp();
    stream->popDisplayComponent();
}

bool QelDbDispRepMassGroup::drawPlanStep(QelDispRepTData* data) const {
    const QelDbMassGroup* group = data != nullptr ? QelDbMassGroup::cast(data->entity()) : nullptr;
    Volumod::Body body;
    if (group == nullptr || group->bodyWorld(body) != Korv::eOk) return false;
    return drawPlanStep(data, body);
}

bool QelDbDispRepMassGroup::drawPlanStep(QelDispRepTData* data, const Volumod::Body& body) const {
    const QelDbMassGroup* group = data != nullptr ? QelDbMassGroup::cast(data->entity()) : nullptr;
    QelStreamKorv* stream = data != nullptr ? data->stream() : nullptr;
    if (group == nullptr || stream == nullptr || body.isNull()) return false;
    const auto* plan = QelDbDispPropsMassGroupPlan::cast(data->dispProps());
    const double elevation = plan != nullptr ? plan->effectiveCutPlaneElevation(group->database())
                                             : QelDispRepManager::cutPlaneHeight(group->database());
    const double z = group->location().z + elevation;
    const Volumod::Interval3d box = body.interval();
    // A plane within the modeler's tolerance of a face cuts nothing: a plane
    // that misses the body draws nothing.
    const double inset = std::max(1e-6, 10.0 * Volumod::gEpsAbs);
    if (z > box.upper().z - inset || z < box.lower().z + inset) return false;
    QelGeProfile cut;
    if (QelSectionTool::section(body, z, cut) != Korv::eOk || cut.isEmpty()) return false;
    if (!setupComponent(stream, data->dispProps(), QelDbDispPropsMassGroup::kBody)) return false;
    stream->streamProfile(cut, z);
    restoreComponent(stream);
    return true;
}
