// Display of spaces and zones.
#include "qelarch/QelSpaceDisplay.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepRegistration.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsPlotted, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsSpacePlan, QelDbDispPropsPlotted, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsSpaceDecomposed, QelDbDispPropsPlotted, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsZone, QelDbDispPropsPlotted, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kPlottedVersion = 1;
constexpr Korv::Int32 kMaxPlotted = 10000;

QelDispComp* entComp(const wchar_t* name) { return new QelDispCompEnt(name, 256); }
QelDispComp* hatchComp(const wchar_t* name) {
    auto* h = new QelDispCompHatch(name, 256);
    (void)h->setPatternName(L"SOLID");
    (void)h->setPatternType(3);
    return h;
}

void fill(QelDbDispProps* props, std::initializer_list<QelDispComp*> comps) {
    while (props->numComponents() > 0) (void)props->removeComponentAt(0);
    for (QelDispComp* c : comps) (void)props->appendComponent(c);
}

void fillSpacePlan(QelDbDispProps* p) { fill(p, {entComp(L"Boundary"), hatchComp(L"Hatch")}); }
void fillDecomposed(QelDbDispProps* p) {
    fill(p,
         {entComp(L"Decomposition lines 1"), entComp(L"Decomposition lines 2"), entComp(L"Decomposition companion 1"),
          entComp(L"Decomposition companion 2"), entComp(L"Decomposition label 1"), entComp(L"Decomposition label 2"),
          entComp(L"Label text 1"), entComp(L"Label text 2"), entComp(L"Warning 1"), entComp(L"Warning 2")});
}
void fillZone(QelDbDispProps* p) {
    fill(p, {entComp(L"Text"), entComp(L"Frame"), hatchComp(L"Hatch 1"), hatchComp(L"Hatch 2"),
             entComp(L"Connection line 1"), entComp(L"Connection line 2")});
}

// The space's boundary and hatch in plan.
void drawSpace(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) {
    const QelDbSpace* space = QelDbSpace::cast(object);
    if (space == nullptr || stream == nullptr) return;
    QelGeProfile world;
    if (space->getProfile(QelDbSpace::kBaseBoundaryWorld, world) != Korv::eOk || world.isEmpty()) return;
    const double z = space->location().z;
    const QelDispComp* boundary = props ? props->componentAt(QelDbDispPropsSpacePlan::kBoundary) : nullptr;
    if (boundary == nullptr || boundary->isVisible()) {
        stream->pushDisplayComponent(QelDbDispPropsSpacePlan::kBoundary);
        stream->pushColor(boundary ? boundary->colorIndex() : 256);
        stream->streamProfile(world, z);
        stream->popColor();
        stream->popDisplayComponent();
    }
    const auto* hatch =
        props ? dynamic_cast<const QelDispCompHatch*>(props->componentAt(QelDbDispPropsSpacePlan::kHatch)) : nullptr;
    if (hatch != nullptr && hatch->isVisible()) {
        stream->pushDisplayComponent(QelDbDispPropsSpacePlan::kHatch);
        stream->pushColor(hatch->colorIndex());
        stream->streamHatch(world, hatch->patternName().c_str(), hatch->patternScale(), hatch->patternAngle(), z);
        stream->popColor();
        stream->popDisplayComponent();
    }
}
} // namespace

QelDbDispPropsPlotted::QelDbDispPropsPlotted() = default;
QelDbDispPropsPlotted::~QelDbDispPropsPlotted() = default;

QelDbDispPropsPlotted::PlotStyle QelDbDispPropsPlotted::plotStyle(int component) const {
    assertReadEnabled();
    return component >= 0 && component < static_cast<int>(mPlot.size()) ? mPlot[static_cast<size_t>(component)]
                                                                        : PlotStyle();
}

Korv::ErrorStatus QelDbDispPropsPlotted::setPlotStyle(int component, const PlotStyle& style) {
    if (component < 0 || component >= numComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    if (mPlot.size() <= static_cast<size_t>(component)) mPlot.resize(static_cast<size_t>(component) + 1);
    mPlot[static_cast<size_t>(component)] = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsPlotted::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPlottedVersion);
    f->writeInt32(static_cast<Korv::Int32>(mPlot.size()));
    for (const PlotStyle& p : mPlot) {
        f->writeBool(p.byBlock);
        f->writeSoftPointerId(KvDbSoftPointerId(p.id));
        f->writeBool(p.byLayer);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsPlotted::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if ((es = qelarch::readVersion(f, kPlottedVersion)) != Korv::eOk) return es;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxPlotted) return Korv::eFileCorrupt;
    std::vector<PlotStyle> plot(static_cast<size_t>(n));
    for (PlotStyle& p : plot) {
        KvDbSoftPointerId id;
        f->readBool(&p.byBlock);
        f->readSoftPointerId(&id);
        f->readBool(&p.byLayer);
        p.id = id;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mPlot = std::move(plot);
    return Korv::eOk;
}

QelDbDispPropsSpacePlan::QelDbDispPropsSpacePlan() = default;
QelDbDispPropsSpacePlan::~QelDbDispPropsSpacePlan() = default;
QelDbDispPropsSpaceDecomposed::QelDbDispPropsSpaceDecomposed() = default;
QelDbDispPropsSpaceDecomposed::~QelDbDispPropsSpaceDecomposed() = default;
QelDbDispPropsZone::QelDbDispPropsZone() = default;
QelDbDispPropsZone::~QelDbDispPropsZone() = default;

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::setLabelTextStyle(int i, KvDbObjectId style) {
    assertWriteEnabled();
    mTextStyle[i & 1] = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::setLabelTextHeight(int i, double height) {
    if (!(height > 0.0) || !std::isfinite(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mTextHeight[i & 1] = height;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::setLabelPrefix(const wchar_t* prefix) {
    assertWriteEnabled();
    mPrefix = prefix ? prefix : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::setDecompositor(const wchar_t* name) {
    assertWriteEnabled();
    mDecompositor = name ? name : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbDispPropsPlotted::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPlottedVersion);
    for (int i = 0; i < 2; ++i) {
        f->writeSoftPointerId(KvDbSoftPointerId(mTextStyle[i]));
        f->writeDouble(mTextHeight[i]);
    }
    f->writeString(mPrefix);
    f->writeString(mDecompositor);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsSpaceDecomposed::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbDispPropsPlotted::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if ((es = qelarch::readVersion(f, kPlottedVersion)) != Korv::eOk) return es;
    for (int i = 0; i < 2; ++i) {
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        f->readDouble(&mTextHeight[i]);
        mTextStyle[i] = id;
    }
    f->readString(mPrefix);
    f->readString(mDecompositor);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsZone::setTextOffset(double offset) {
    if (!std::isfinite(offset)) return Korv::eBadInput;
    assertWriteEnabled();
    mTextOffset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsZone::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbDispPropsPlotted::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPlottedVersion);
    f->writeDouble(mTextOffset);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsZone::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbDispPropsPlotted::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if ((es = qelarch::readVersion(f, kPlottedVersion)) != Korv::eOk) return es;
    f->readDouble(&mTextOffset);
    return f->filerStatus();
}

#define QEL_SPACE_DISP_REP_DEFINE(NAME, PROPS, FILL, DRAW)                                                             \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, QelDbDispRep, 0, 0, 0, nullptr, nullptr)                                         \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;                                                                                           \
    KvRxClass* NAME::displayPropsClass() const { return PROPS::desc(); }                                               \
    QelDbDispProps* NAME::createNewDispProps() const {                                                                 \
        auto* p = new PROPS();                                                                                         \
        FILL(p);                                                                                                       \
        return p;                                                                                                      \
    }                                                                                                                  \
    Korv::ErrorStatus NAME::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {                              \
        if (props == nullptr) return Korv::eBadInput;                                                                  \
        FILL(props);                                                                                                   \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    void NAME::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {              \
        DRAW(object, stream, props);                                                                                   \
    }

namespace {
void drawNothing(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) {}
} // namespace

QEL_SPACE_DISP_REP_DEFINE(QelDbDispRepSpacePlan, QelDbDispPropsSpacePlan, fillSpacePlan, drawSpace)
QEL_SPACE_DISP_REP_DEFINE(QelDbDispRepSpacePlan100, QelDbDispPropsSpacePlan, fillSpacePlan, drawSpace)
QEL_SPACE_DISP_REP_DEFINE(QelDbDispRepSpaceDecomposed, QelDbDispPropsSpaceDecomposed, fillDecomposed, drawNothing)
QEL_SPACE_DISP_REP_DEFINE(QelDbDispRepZone, QelDbDispPropsZone, fillZone, drawNothing)
QEL_SPACE_DISP_REP_DEFINE(QelDbDispRepZonePlan100, QelDbDispPropsZone, fillZone, drawNothing)
#undef QEL_SPACE_DISP_REP_DEFINE

void qelarch::initSpaceDisplayClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRepSpacePlan::className(), QelDbDispRepSpacePlan100::className(),
                                        QelDbDispRepSpaceDecomposed::className(), QelDbDispRepZone::className(),
                                        QelDbDispRepZonePlan100::className()});
    }
    QelDbDispPropsPlotted::rxInit();
    QelDbDispPropsSpacePlan::rxInit();
    QelDbDispPropsSpaceDecomposed::rxInit();
    QelDbDispPropsZone::rxInit();
    QelDbDispRepSpacePlan::rxInit();
    QelDbDispRepSpacePlan100::rxInit();
    QelDbDispRepSpaceDecomposed::rxInit();
    QelDbDispRepZone::rxInit();
    QelDbDispRepZonePlan100::rxInit();
    kvrxBuildClassHierarchy();
}

void qelarch::registerSpaceDisplayReps() {
    // Drawings hold them from now on; display sets show them where a configuration
    // (or the room export) puts them.
    using qeldisplay::registerDispRepClassOutsideSets;
    if (qeldisplay::isOutsideDefaultSets(QelDbDispRepSpacePlan::desc())) return;
    registerDispRepClassOutsideSets(QelDbDispRepSpacePlan::desc(), QelDbSpace::desc(), qeldisplay::kPlanView);
    registerDispRepClassOutsideSets(QelDbDispRepSpacePlan100::desc(), QelDbSpace::desc(), qeldisplay::kPlanView);
    registerDispRepClassOutsideSets(QelDbDispRepSpaceDecomposed::desc(), QelDbSpace::desc(), qeldisplay::kPlanView);
    registerDispRepClassOutsideSets(QelDbDispRepZone::desc(), QelDbZone::desc(), qeldisplay::kPlanView);
    registerDispRepClassOutsideSets(QelDbDispRepZonePlan100::desc(), QelDbZone::desc(), qeldisplay::kPlanView);
}
