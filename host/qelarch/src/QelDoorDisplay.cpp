// The door's Plan 50 representation and its display properties.
#include "qelarch/QelDoorDisplay.h"

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWindow.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsDoorPlan50, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorPlan50, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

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

namespace qelarch {
void initDoorDisplayClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRepDoorPlan50::className()});
    }
    QelDbDispPropsDoorPlan50::rxInit();
    QelDbDispRepDoorPlan50::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(QelDbDispRepDoorPlan50::desc(), QelDbDoor::desc(), qeldisplay::kPlanView);
}
} // namespace qelarch
