/// \file The roof-window grips: where they sit, what a drag, a typed dimension or a
/// click does to the window, and the factory that hands them out.
#include "ZevaRoofUi/ZevaUiRwGrips.h"

#include <cmath>

#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeMatrix3d.h"

KV_DEFINE_MEMBERS_CREATABLE(ZevaUiRwGripLocation, QelGrip, 80, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(ZevaUiRwGripTrigger, QelGrip, 80, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(ZevaUiRwGripStrechWidth, QelGrip, 80, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(ZevaUiRwGripStrechHeight, QelGrip, 80, 0, 0, nullptr, nullptr)

namespace {

// The window's frame of reference as the grips are built on it.
struct RwGripFrame {
    KvGePoint3d o, p;
    KvGeVector3d x, y, z;
    double w = 0.0, h = 0.0, f = 0.0;
};

RwGripFrame rwGripFrame(const ZevaDbRoofWindow* window) {
    RwGripFrame fr;
    KvGeMatrix3d ecs;
    window->getUpdatedEcs(ecs);
    ecs.getCoordSystem(fr.o, fr.x, fr.y, fr.z);
    fr.x = fr.x.normal();
    fr.y = fr.y.normal();
    fr.z = fr.z.normal();
    fr.w = window->width();
    fr.h = window->height();
    fr.f = window->frameWidth();
    fr.p = fr.o + fr.x * (fr.w / 2.0);
    return fr;
}

// The tooltip of a grip class, copied into the grip so that it outlives the call.
const wchar_t* rwGripTip(std::wstring& keep, unsigned id) {
    keep = zeva::roofui::text(id).GetString();
    return keep.c_str();
}

void addRwDragMode(QelGrip* grip, int kind) {
    auto mode = std::make_shared<QelGripDragMode>(grip, kind);
    mode->setUp(0, 0);
    grip->addDragMode(mode);
}

// The entity's own axes and location, which a change of size moves.
void rwGripAxes(const ZevaDbRoofWindow* window, KvGePoint3d& l, KvGeVector3d& x, KvGeVector3d& z) {
    KvGeVector3d y;
    window->getAxes(x, y, z);
    l = window->location();
}

} // namespace

// ---- location --------------------------------------------------------------------------------

ZevaUiRwGripLocation::ZevaUiRwGripLocation(QelGripFactory* factory, KvDbEntity* entity) : QelGrip(factory, entity) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity);
    if (window == nullptr) return;
    setBasePoint(rwGripFrame(window).p);
}

Korv::ErrorStatus ZevaUiRwGripLocation::applyDrag(KvDbEntity* entity, const KvGeVector3d& v) {
    ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity);
    if (window == nullptr) return Korv::eNotInDatabase;
    const Korv::ErrorStatus es = window->setLocation(window->location() + v);
    window->setDoUpdate(true);
    return es;
}

const wchar_t* ZevaUiRwGripLocation::gripTip() { return rwGripTip(mTip, 6001); }

const QelGripData* ZevaUiRwGripLocation::gripData() {
    static const QelGripData data(5, 0, 1, 80);
    return &data;
}

// ---- flip ------------------------------------------------------------------------------------

ZevaUiRwGripTrigger::ZevaUiRwGripTrigger(QelGripFactory* factory, KvDbEntity* entity, unsigned char side)
    : QelGrip(factory, entity), mSide(side) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity);
    if (window == nullptr) return;
    const RwGripFrame fr = rwGripFrame(window);
    const bool flipX = window->flipX();
    setDragDirection(flipX ? fr.z : -fr.z, false);
    if (side == 1) {
        setBasePoint(fr.p);
        setOutwardDirection(flipX ? -fr.z : fr.z);
        setSecondDirection(fr.x);
    } else if (window->flipY()) {
        setBasePoint(fr.o + fr.x * fr.w);
        setOutwardDirection(-fr.x);
        setSecondDirection(fr.z);
    } else {
        setBasePoint(fr.o);
        setOutwardDirection(fr.x);
        setSecondDirection(-fr.z);
    }
}

int ZevaUiRwGripTrigger::trigger(int) {
    ZevaDbRoofWindow* window = nullptr;
    if (kvdbOpenObject(window, entityId(), KvDb::kForWrite) != Korv::eOk) return 3;
    if (mSide == 1) window->setFlipX(!window->flipX());
    else window->setFlipY(!window->flipY());
    window->setDoUpdate(true);
    window->close();
    return 4;
}

const wchar_t* ZevaUiRwGripTrigger::gripTip() { return rwGripTip(mTip, 6002); }

const QelGripData* ZevaUiRwGripTrigger::gripData() {
    static const QelGripData data(0, 2, 3, 96);
    return &data;
}

// ---- width and height ------------------------------------------------------------------------

void ZevaUiRwGripStretch::build(ZevaDbRoofWindow* window) {
    const RwGripFrame fr = rwGripFrame(window);
    const bool width = stretchesWidth();
    // The edge this grip moves and the one that stays, along the axis the size runs on.
    const KvGeVector3d axis = width ? fr.x : fr.z;
    const KvGePoint3d start = width ? fr.o : fr.p;
    const double size = width ? fr.w : fr.h;
    const KvGeVector3d across = width ? fr.z : fr.x;
    const KvGeVector3d out = mSide == 1 ? -axis : axis;
    const KvGePoint3d near = start, far = start + axis * size;
    setBasePoint(mSide == 1 ? far : near);
    setGripPoint(mSide == 1 ? near : far);
    setOutwardDirection(out);
    // The second direction turns with the side: Z / -Z for width grips, -X / X for height grips.
    setSecondDirection(width ? (mSide == 1 ? across : -across) : (mSide == 1 ? -across : across));
    setDragDirection(out, false);
    // The moving edge stays at least four frame widths from the opposite one.
    const double reach = mSide == 1 ? size - 4.0 * fr.f : 4.0 * fr.f;
    addLimit(std::make_shared<QelGripLimit>(this, start + axis * reach, out));
    if (!width) setWorkingPlane(std::make_shared<QelWorkingPlaneUCS>(fr.o, fr.y));

    std::shared_ptr<QelGripDimSetValue> value, delta;
    KvGeVector3d d1, d2, d3;
    if (width) {
        value = std::make_shared<JnUiRwGripDimSetValueVertex>(this);
        delta = std::make_shared<JnUiRwGripDimSetValueDeltaVertex>(this);
        d1 = -fr.z;
        d2 = fr.y;
        d3 = KvGeVector3d::kZAxis;
    } else {
        value = std::make_shared<JnUiRwGripHeightDimSetValueVertex>(this);
        delta = std::make_shared<JnUiRwGripHeightDimSetValueDeltaVertex>(this);
        d1 = mSide == 1 ? -fr.x : fr.x;
        d2 = -fr.y;
        d3 = -fr.y;
    }
    addDimension(std::make_shared<QelGripDim>(this, delta, value, referenceValue(), d1, d2, d3, 0.0, true));
}

double ZevaUiRwGripStretch::sizeOf(const ZevaDbRoofWindow* window) const {
    return stretchesWidth() ? window->width() : window->height();
}

Korv::ErrorStatus ZevaUiRwGripStretch::resize(ZevaDbRoofWindow* window, double n, double g) const {
    if (n < 4.0 * window->frameWidth()) return ZevaRoofUi::eBelowFourFrames;
    KvGePoint3d l;
    KvGeVector3d x, z;
    rwGripAxes(window, l, x, z);
    Korv::ErrorStatus es = stretchesWidth() ? window->setWidth(n) : window->setHeight(n);
    if (es != Korv::eOk) return es;
    // The edge opposite the moved one stays where it was.
    if (stretchesWidth()) {
        const short justify = window->justify();
        if (mSide == 1 && justify == 0) l = l - x * g;
        else if (mSide == 1 && justify == 1) l = l - x * (g / 2.0);
        else if (mSide == 0 && justify == 1) l = l + x * (g / 2.0);
        else if (mSide == 0 && justify == 2) l = l + x * g;
    } else if (mSide == 1 && window->fromParapet()) {
        l = l - z * g;
    } else if (mSide == 0 && !window->fromParapet()) {
        l = l + z * g;
    }
    es = window->setLocation(l);
    window->setDoUpdate(true);
    return es;
}

Korv::ErrorStatus ZevaUiRwGripStretch::applyDrag(KvDbEntity* entity, const KvGeVector3d& v) {
    ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity);
    if (window == nullptr) return Korv::eNotInDatabase;
    const double n = v.length();
    return resize(window, n, n - sizeOf(window));
}

ZevaUiRwGripStrechWidth::ZevaUiRwGripStrechWidth(QelGripFactory* factory, KvDbEntity* entity, unsigned char side)
    : ZevaUiRwGripStretch(factory, entity, side) {
    if (ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity)) build(window);
}

const wchar_t* ZevaUiRwGripStrechWidth::gripTip() { return rwGripTip(mTip, 6003); }

const QelGripData* ZevaUiRwGripStrechWidth::gripData() {
    static const QelGripData data(4, 3, 2, 80);
    return &data;
}

ZevaUiRwGripStrechHeight::ZevaUiRwGripStrechHeight(QelGripFactory* factory, KvDbEntity* entity, unsigned char side)
    : ZevaUiRwGripStretch(factory, entity, side) {
    if (ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity)) build(window);
}

const wchar_t* ZevaUiRwGripStrechHeight::gripTip() { return rwGripTip(mTip, 6004); }

const QelGripData* ZevaUiRwGripStrechHeight::gripData() {
    static const QelGripData data(4, 3, 4, 80);
    return &data;
}

// ---- typed dimensions ------------------------------------------------------------------------

Korv::ErrorStatus JnUiRwGripDimSetValueBase::setValue(KvDbEntity* entity, double value) {
    ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(entity);
    if (window == nullptr) return Korv::eNotInDatabase;
    // The owner is checked before anything changes: a handler of the wrong grip must not
    // leave a new size behind under a failure status.
    KvRxClass* ownerClass = mWidth ? ZevaUiRwGripStrechWidth::desc() : ZevaUiRwGripStrechHeight::desc();
    if (owner() == nullptr || !owner()->isKindOf(ownerClass)) return Korv::eNotInDatabase;
    const auto* grip = static_cast<const ZevaUiRwGripStretch*>(owner());
    const double old = grip->sizeOf(window);
    // A typed value is taken as a size whatever its sign; a typed change is taken off.
    const double n = mDelta ? old - value : std::fabs(value);
    return grip->resize(window, n, mDelta ? -value : n - old);
}

// ---- factory ---------------------------------------------------------------------------------

JnUiRwGripFactory::JnUiRwGripFactory() : QelGripFactory(L"ZevaRoofUi", ZevaDbRoofWindow::desc(), 0) {}

Korv::ErrorStatus JnUiRwGripFactory::createGrips(KvDbEntity* entity, int, QelGripSet& out) {
    struct Entry {
        KvRxClass* cls;
        int kind;
        std::shared_ptr<QelGrip> (*make)(JnUiRwGripFactory*, KvDbEntity*);
    };
    const Entry entries[] = {
        {ZevaUiRwGripLocation::desc(), 8,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripLocation>(f, e);
         }},
        {ZevaUiRwGripStrechWidth::desc(), 12,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripStrechWidth>(f, e, 1);
         }},
        {ZevaUiRwGripStrechWidth::desc(), 12,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripStrechWidth>(f, e, 0);
         }},
        {ZevaUiRwGripStrechHeight::desc(), 12,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripStrechHeight>(f, e, 1);
         }},
        {ZevaUiRwGripStrechHeight::desc(), 12,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripStrechHeight>(f, e, 0);
         }},
        {ZevaUiRwGripTrigger::desc(), 1,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripTrigger>(f, e, 1);
         }},
        {ZevaUiRwGripTrigger::desc(), 1,
         [](JnUiRwGripFactory* f, KvDbEntity* e) -> std::shared_ptr<QelGrip> {
             return std::make_shared<ZevaUiRwGripTrigger>(f, e, 0);
         }},
    };
    for (const Entry& entry : entries) {
        if (!isGripClassOn(entry.cls)) continue;
        std::shared_ptr<QelGrip> grip = entry.make(this, entity);
        addRwDragMode(grip.get(), entry.kind);
        if (grip->isGripUsable()) out.grips.push_back(grip);
    }
    return Korv::eOk;
}

void JnUiRwGripFactory::gripClasses(std::vector<KvRxClass*>& classes) const {
    classes.push_back(ZevaUiRwGripLocation::desc());
    classes.push_back(ZevaUiRwGripTrigger::desc());
    classes.push_back(ZevaUiRwGripStrechWidth::desc());
    classes.push_back(ZevaUiRwGripStrechHeight::desc());
}
