// The door's Plan 50 representation and its display properties.
#include "qelarch/QelDoorDisplay.h"

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWindow.h"
#include "QelArchInternal.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsDoorPlan50, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorPlan50, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataDoor, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kDoorPropsVersion = 2;  // 2: the opening percentage and its override flag
}

QelDbDispPropsDoorPlan50::QelDbDispPropsDoorPlan50() = default;
QelDbDispPropsDoorPlan50::~QelDbDispPropsDoorPlan50() = default;

Korv::ErrorStatus QelDbDispPropsDoorPlan50::setFrameSetting(int value) {
    if (value < 0 || value > 2) return Korv::eBadInput;
    assertWriteEnabled();
    mFrame = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsDoorPlan50::setOpeningPercent(int percent) {
    if (percent < 0 || percent > 100) return Korv::eBadInput;
    assertWriteEnabled();
    mOpeningPercent = percent;
    return Korv::eOk;
}

void QelDbDispPropsDoorPlan50::setOpeningPercentOverridden(bool overridden) {
    assertWriteEnabled();
    mOverrideOpening = overridden;
}

Korv::ErrorStatus QelDbDispPropsDoorPlan50::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsDoorPlan50* o = QelDbDispPropsDoorPlan50::cast(other)) {
        mFrame = o->mFrame;
        mOpeningPercent = o->mOpeningPercent;
        mOverrideOpening = o->mOverrideOpening;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsDoorPlan50::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kDoorPropsVersion);
    f->writeInt16(static_cast<Korv::Int16>(mFrame));
    f->writeInt16(static_cast<Korv::Int16>(mOpeningPercent));
    f->writeBool(mOverrideOpening);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsDoorPlan50::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kDoorPropsVersion, version); es != Korv::eOk) return es;
    Korv::Int16 frame = 0;
    f->readInt16(&frame);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (frame < 0 || frame > 2) return Korv::eFileCorrupt;
    Korv::Int16 percent = 90;
    bool overridden = false;
    if (version >= 2) {  // version 1 kept no opening: the defaults stand
        f->readInt16(&percent);
        f->readBool(&overridden);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (percent < 0 || percent > 100) return Korv::eFileCorrupt;
    }
    mFrame = frame;
    mOpeningPercent = percent;
    mOverrideOpening = overridden;
    return Korv::eOk;
}

QelDbDispRepDoorPlan50::QelDbDispRepDoorPlan50() = default;
QelDbDispRepDoorPlan50::~QelDbDispRepDoorPlan50() = default;

KvRxClass* QelDbDispRepDoorPlan50::displayPropsClass() const { return QelDbDispPropsDoorPlan50::desc(); }

QelDbDispProps* QelDbDispRepDoorPlan50::createNewDispProps() const { return new QelDbDispPropsDoorPlan50(); }

void QelDbDispRepDoorPlan50::draw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const {}

QelDispRepTDataDoor::QelDispRepTDataDoor() = default;
QelDispRepTDataDoor::~QelDispRepTDataDoor() = default;

QelDbDispRepDoorPlan::QelDbDispRepDoorPlan() = default;
QelDbDispRepDoorPlan::~QelDbDispRepDoorPlan() = default;

KvRxClass* QelDbDispRepDoorPlan::transientDataType() const { return QelDispRepTDataDoor::desc(); }

Korv::ErrorStatus QelDbDispRepDoorPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;
    auto* door = QelDispRepTDataDoor::cast(data);
    if (door == nullptr) return Korv::eOk;
    const QelDbDispProps* props = door->dispProps();
    int next = 0;
    for (int i = 0; props != nullptr && i < props->numComponents() && next < QelDispRepTDataDoor::kComponentCount; ++i)
        if (auto* line = QelDispCompEnt::cast(props->componentAt(i))) door->setComponent(next++, line);
    for (; next < QelDispRepTDataDoor::kComponentCount; ++next) door->setComponent(next, nullptr);
    return Korv::eOk;
}

void QelDbDispRepDoorPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const auto* door = QelDispRepTDataDoor::cast(data);
    const QelDbGeo* geo = door != nullptr ? QelDbGeo::cast(door->entity()) : nullptr;
    const QelDispCompEnt* frame = door != nullptr ? door->component(0) : nullptr;
    if (stream == nullptr || geo == nullptr || frame == nullptr || !frame->isVisible()) return;
    QelGeProfile cut;
    double z = 0.0;
    if (!qelarch::planCut(*geo, cut, z)) return;
    stream->pushColor(frame->colorIndex());
    stream->pushLineweight(frame->lineWeight());
    stream->pushLinetype(frame->linetypeId());
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        for (int k = 0; ring != nullptr && k < ring->numSegments(); ++k) {
            const QelGeSegment2d* edge = ring->segmentAt(k);
            if (edge == nullptr) continue;
            stream->stream(KvGePoint3d(edge->startPoint().x, edge->startPoint().y, z),
                           KvGePoint3d(edge->endPoint().x, edge->endPoint().y, z));
        }
    }
    stream->popLinetype();
    stream->popLineweight();
    stream->popColor();
}

namespace qelarch {
void initDoorDisplayClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRepDoorPlan50::className(), QelDbDispRepDoorPlan::className()});
    }
    QelDbDispPropsDoorPlan50::rxInit();
    QelDbDispRepDoorPlan50::rxInit();
    QelDispRepTDataDoor::rxInit();
    QelDbDispRepDoorPlan::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(QelDbDispRepDoorPlan50::desc(), QelDbDoor::desc(), qeldisplay::kPlanView);
}
} // namespace qelarch
