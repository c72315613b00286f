// The door's Plan 50 representation and its display properties.
#include "qelarch/QelDoorDisplay.h"

#include <cmath>
#include <new>
#include <string>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpeningPlan.h"
#include "QelArchInternal.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsDoorPlan50, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorPlan50, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataDoor, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOpening, QelDbDispPropsOpeningBase, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepOpening, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataWindow, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepWindowPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWindowAssembly, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTDataWindowAssembly, QelDispRepTData, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepWindowAssemblyPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepCurtainWallLayoutPlan50, QelDbDispRepGeoPlan, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kDoorPropsVersion = 2; // 2: the opening percentage and its override flag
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
    if (version >= 2) { // version 1 kept no opening: the defaults stand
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

namespace {
// Draws `body` with the line properties of `line` (with the stream's own traits while it is
// missing; nothing while it is invisible).
template <class Body>
void withLineComponent(QelStreamKorv& stream, const QelDispCompEnt* line, Body body) {
    if (line != nullptr && !line->isVisible()) return;
    if (line != nullptr) {
        stream.pushColor(line->colorIndex());
        stream.pushLineweight(line->lineWeight());
        stream.pushLinetype(line->linetypeId());
        stream.pushLinetypeScale(line->linetypeScale());
    }
    body();
    if (line != nullptr) {
        stream.popLinetypeScale();
        stream.popLinetype();
        stream.popLineweight();
        stream.popColor();
    }
}

// The first line component of the properties (null when they have none).
const QelDispCompEnt* firstLineComponent(const QelDbDispProps* props) {
    for (int i = 0; props != nullptr && i < props->numComponents(); ++i)
        if (const auto* line = QelDispCompEnt::cast(props->componentAt(i))) return line;
    return nullptr;
}
} // namespace

void QelDbDispRepDoorPlan50::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbDoor* door = QelDbDoor::cast(object);
    if (door == nullptr || stream == nullptr) return;
    // The leaf stands open at a right angle unless the properties' opening percentage replaces
    // it (100 percent: a right angle).
    double swing = M_PI / 2.0;
    if (const auto* own = QelDbDispPropsDoorPlan50::cast(props); own != nullptr && own->isOpeningPercentOverridden())
        swing = M_PI / 2.0 * own->openingPercent() / 100.0;
    withLineComponent(*stream, firstLineComponent(props), [&] { qelarch::streamDoorPlan(*door, *stream, swing); });
}

namespace {
// The edges of the opening's plan cut with the line properties of `line` (nothing while it is
// missing or invisible); the cut is handed back for a hatch.
bool streamOpeningEdges(const KvDbEntity* object, QelStreamKorv* stream, const QelDispCompEnt* line, QelGeProfile& cut,
                        double& z) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (stream == nullptr || geo == nullptr || !qelarch::planCut(*geo, cut, z)) return false;
    if (line == nullptr || !line->isVisible()) return true;
    stream->pushColor(line->colorIndex());
    stream->pushLineweight(line->lineWeight());
    stream->pushLinetype(line->linetypeId());
    stream->pushLinetypeScale(line->linetypeScale());
    for (int r = 0; r < cut.numRings(); ++r) {
        const QelGeRing* ring = cut.ringAt(r);
        for (int k = 0; ring != nullptr && k < ring->numSegments(); ++k)
            if (const QelGeSegment2d* edge = ring->segmentAt(k))
                stream->stream(KvGePoint3d(edge->startPoint().x, edge->startPoint().y, z),
                               KvGePoint3d(edge->endPoint().x, edge->endPoint().y, z));
    }
    stream->popLinetypeScale();
    stream->popLinetype();
    stream->popLineweight();
    stream->popColor();
    return true;
}

// The first `count` line components of the list into `set(i, component)` (null beyond it).
template <class Set>
void fillLineComponents(const QelDbDispProps* props, int count, Set set) {
    int next = 0;
    for (int i = 0; props != nullptr && i < props->numComponents() && next < count; ++i)
        if (auto* line = QelDispCompEnt::cast(props->componentAt(i))) set(next++, line);
    for (; next < count; ++next) set(next, nullptr);
}
} // namespace

QelDispRepTDataDoor::QelDispRepTDataDoor() = default;
QelDispRepTDataDoor::~QelDispRepTDataDoor() = default;

QelDbDispRepDoorPlan::QelDbDispRepDoorPlan() = default;
QelDbDispRepDoorPlan::~QelDbDispRepDoorPlan() = default;

KvRxClass* QelDbDispRepDoorPlan::transientDataType() const { return QelDispRepTDataDoor::desc(); }

Korv::ErrorStatus QelDbDispRepDoorPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;
    if (auto* door = QelDispRepTDataDoor::cast(data))
        fillLineComponents(door->dispProps(), QelDispRepTDataDoor::kComponentCount,
                           [&](int i, QelDispCompEnt* c) { door->setComponent(i, c); });
    return Korv::eOk;
}


// The door's plan as a plan shows it: frames, each leaf standing open at a right angle and its
// swing arc, with component 0 (nothing while it is missing or invisible).
void QelDbDispRepDoorPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const auto* door = QelDispRepTDataDoor::cast(data);
    const QelDbDoor* object = door != nullptr ? QelDbDoor::cast(door->entity()) : nullptr;
    const QelDispCompEnt* line = door != nullptr ? door->component(0) : nullptr;
    if (object == nullptr || stream == nullptr || line == nullptr) return;
    withLineComponent(*stream, line, [&] { qelarch::streamDoorPlan(*object, *stream, M_PI / 2.0); });
}

QelDispRepTDataWindow::QelDispRepTDataWindow() = default;
QelDispRepTDataWindow::~QelDispRepTDataWindow() = default;

QelDbDispRepWindowPlan::QelDbDispRepWindowPlan() = default;
QelDbDispRepWindowPlan::~QelDbDispRepWindowPlan() = default;

KvRxClass* QelDbDispRepWindowPlan::transientDataType() const { return QelDispRepTDataWindow::desc(); }

Korv::ErrorStatus QelDbDispRepWindowPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRep::preDraw(stream, data); es != Korv::eOk) return es;
    if (auto* window = QelDispRepTDataWindow::cast(data))
        fillLineComponents(window->dispProps(), QelDispRepTDataWindow::kComponentCount,
                           [&](int i, QelDispCompEnt* c) { window->setComponent(i, c); });
    return Korv::eOk;
}

void QelDbDispRepWindowPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    const auto* window = QelDispRepTDataWindow::cast(data);
    if (window == nullptr) return;
    const QelDispCompEnt* line = window->component(0);
    if (window->drawingMode() == 2 || window->drawingMode() == 3) {
        const auto* props = QelDbDispPropsWindow::cast(window->dispProps());
        line = props != nullptr ? props->alternativeComponent(window->drawingMode() - 1, 0) : nullptr;
    }
    const QelDbWindow* object = QelDbWindow::cast(window->entity());
    if (object == nullptr || stream == nullptr || line == nullptr) return;
    withLineComponent(*stream, line, [&] { qelarch::streamWindowPlan(*object, *stream); });
}

QelDbDispPropsOpening::QelDbDispPropsOpening() {
    for (const wchar_t* name : {L"Outline", L"Jamb 1", L"Jamb 2", L"Sill"})
        (void)appendComponent(new QelDispCompEnt(name, 256)); // a new component: cannot fail
    (void)appendComponent(new QelDispCompHatch(L"Hatch", 256));
}
QelDbDispPropsOpening::~QelDbDispPropsOpening() = default;

QelDispCompEnt* QelDbDispPropsOpening::lineComponent(int i) const {
    return i >= 0 && i < 4 ? QelDispCompEnt::cast(componentAt(i)) : nullptr;
}

QelDispCompHatch* QelDbDispPropsOpening::hatchComponent() const { return QelDispCompHatch::cast(componentAt(4)); }

QelDbDispRepOpening::QelDbDispRepOpening() = default;
QelDbDispRepOpening::~QelDbDispRepOpening() = default;

KvRxClass* QelDbDispRepOpening::displayPropsClass() const { return QelDbDispPropsOpening::desc(); }

QelDbDispProps* QelDbDispRepOpening::createNewDispProps() const { return new (std::nothrow) QelDbDispPropsOpening; }

void QelDbDispRepOpening::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const auto* own = QelDbDispPropsOpening::cast(props);
    if (own == nullptr) return;
    QelGeProfile cut;
    double z = 0.0;
    if (!streamOpeningEdges(object, stream, own->lineComponent(0), cut, z)) return;
    if (const QelDispCompHatch* hatch = own->hatchComponent(); hatch != nullptr && hatch->isVisible()) {
        stream->pushColor(hatch->colorIndex());
        stream->streamHatch(cut, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(), z);
        stream->popColor();
    }
}

QelDbDispPropsWindowAssembly::QelDbDispPropsWindowAssembly() {
    // New components cannot fail to be appended.
    for (int i = 0; i < 3; ++i)
        (void)appendComponent(new QelDispCompHatch((L"Hatch " + std::to_wstring(i)).c_str(), 256));
    for (int i = 0; i < 3; ++i)
        (void)appendComponent(new QelDispCompEnt((L"Frame " + std::to_wstring(i)).c_str(), 256));
    for (const wchar_t* name : {L"Mullion", L"Sill"}) (void)appendComponent(new QelDispCompEnt(name, 256));
}
QelDbDispPropsWindowAssembly::~QelDbDispPropsWindowAssembly() = default;

QelDispCompHatch* QelDbDispPropsWindowAssembly::hatchComponent(int i) const {
    return i >= 0 && i < 3 ? QelDispCompHatch::cast(componentAt(i)) : nullptr;
}
QelDispCompEnt* QelDbDispPropsWindowAssembly::materialComponent(int i) const {
    return i >= 0 && i < 3 ? QelDispCompEnt::cast(componentAt(3 + i)) : nullptr;
}
QelDispCompEnt* QelDbDispPropsWindowAssembly::furtherComponent(int i) const {
    return i >= 0 && i < 2 ? QelDispCompEnt::cast(componentAt(6 + i)) : nullptr;
}

QelDispRepTDataWindowAssembly::QelDispRepTDataWindowAssembly() = default;
QelDispRepTDataWindowAssembly::~QelDispRepTDataWindowAssembly() = default;

QelDbDispRepWindowAssemblyPlan::QelDbDispRepWindowAssemblyPlan() = default;
QelDbDispRepWindowAssemblyPlan::~QelDbDispRepWindowAssemblyPlan() = default;

KvRxClass* QelDbDispRepWindowAssemblyPlan::transientDataType() const { return QelDispRepTDataWindowAssembly::desc(); }
KvRxClass* QelDbDispRepWindowAssemblyPlan::displayPropsClass() const { return QelDbDispPropsWindowAssembly::desc(); }
QelDbDispProps* QelDbDispRepWindowAssemblyPlan::createNewDispProps() const {
    return new (std::nothrow) QelDbDispPropsWindowAssembly;
}

void QelDbDispRepWindowAssemblyPlan::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* assembly = QelDispRepTDataWindowAssembly::cast(data);
    const auto* props = assembly != nullptr ? QelDbDispPropsWindowAssembly::cast(assembly->dispProps()) : nullptr;
    if (props == nullptr) return;
    assembly->drawnInfills.push_back(static_cast<int>(assembly->drawnInfills.size()));
    assembly->drawnFrames.push_back(static_cast<int>(assembly->drawnFrames.size()));
    QelGeProfile cut;
    double z = 0.0;
    if (!streamOpeningEdges(assembly->entity(), stream, props->materialComponent(0), cut, z)) return;
    if (const QelDispCompHatch* hatch = props->hatchComponent(0); hatch != nullptr && hatch->isVisible()) {
        stream->pushColor(hatch->colorIndex());
        stream->streamHatch(cut, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(), z);
        stream->popColor();
    }
}

QelDbDispRepCurtainWallLayoutPlan50::QelDbDispRepCurtainWallLayoutPlan50() = default;
QelDbDispRepCurtainWallLayoutPlan50::~QelDbDispRepCurtainWallLayoutPlan50() = default;

void QelDbDispRepCurtainWallLayoutPlan50::draw(const KvDbEntity* object, QelStreamKorv* stream,
                                               const QelDbDispProps* props) const {
    const QelDbGridAssembly* wall = QelDbGridAssembly::cast(object);
    if (wall == nullptr || stream == nullptr) return;
    bool drawn = true;
    withLineComponent(*stream, firstLineComponent(props),
                      [&] { drawn = qelarch::streamCurtainWallPlan(*wall, *stream); });
    if (!drawn) QelDbDispRepGeoPlan::draw(object, stream, props);
}

namespace qelarch {
void initDoorDisplayClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRepDoorPlan50::className(), QelDbDispRepDoorPlan::className(),
                                        QelDbDispRepOpening::className(), QelDbDispRepWindowPlan::className(),
                                        QelDbDispRepWindowAssemblyPlan::className(),
                                        QelDbDispRepCurtainWallLayoutPlan50::className()});
    }
    QelDbDispPropsDoorPlan50::rxInit();
    QelDbDispRepDoorPlan50::rxInit();
    QelDispRepTDataDoor::rxInit();
    QelDbDispRepDoorPlan::rxInit();
    QelDbDispPropsOpening::rxInit();
    QelDbDispRepOpening::rxInit();
    QelDispRepTDataWindow::rxInit();
    QelDbDispRepWindowPlan::rxInit();
    QelDbDispPropsWindowAssembly::rxInit();
    QelDispRepTDataWindowAssembly::rxInit();
    QelDbDispRepWindowAssemblyPlan::rxInit();
    QelDbDispRepCurtainWallLayoutPlan50::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(QelDbDispRepDoorPlan50::desc(), QelDbDoor::desc(), qeldisplay::kPlanView);
    qeldisplay::registerDispRepClass(QelDbDispRepWindowPlan::desc(), QelDbWindow::desc(), qeldisplay::kPlanView);
    qeldisplay::registerDispRepClass(QelDbDispRepCurtainWallLayoutPlan50::desc(), QelDbCurtainWallLayout::desc(),
                                     qeldisplay::kPlanView);
}
} // namespace qelarch
