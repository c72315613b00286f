/// \file The display representations, display properties, transient data and streams of the
/// module: run-time classes, default names, the version head of their filing.
#include <cwchar>

#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

#define ZP_DEFINE_HEAD_FILING(CLASS_NAME, CPP_PARENT)                                              \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                        \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgOutFields(filer); es != Korv::eOk) return es;    \
        if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es; \
        return filer->filerStatus();                                                               \
    }                                                                                              \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                               \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgInFields(filer); es != Korv::eOk) return es;     \
        short framework = 0, version = 0;                                                          \
        return zp::readVersions(filer, this, framework, version, kVersion);                        \
    }

#define ZP_DEFINE_FILED_CLASS(CLASS_NAME, CPP_PARENT, PARENT_NAME) \
    ZP_DEFINE_DB(CLASS_NAME, PARENT_NAME)                          \
    CLASS_NAME::CLASS_NAME() = default;                            \
    CLASS_NAME::~CLASS_NAME() = default;                           \
    ZP_DEFINE_HEAD_FILING(CLASS_NAME, CPP_PARENT)

ZP_DEFINE_FILED_CLASS(ZevaDbDispRepWallModel, QelDbDispRepWallModel, L"QelDbDispRepWallModel")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepMassElemModel, QelDbDispRepMassElemModel, L"QelDbDispRepMassElemModel")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepRoofModel, QelDbDispRepRoofModel, L"QelDbDispRepRoofModel")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepRoofSlabModel, QelDbDispRepRoofSlabModel, L"QelDbDispRepRoofSlabModel")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepSlabModel, QelDbDispRepSlabModel, L"QelDbDispRepSlabModel")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepSlabPlan, QelDbDispRepSlabPlan, L"QelDbDispRepSlabPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepMassElemPlan, QelDbDispRepGeoPlan, L"QelDbDispRepMassElemSchem")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepMassElemPlanX, ZevaDbDispRepMassElemPlan, L"ZevaDbDispRepMassElemPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepMemberPlan, QelDbDispRepGeoPlan, L"QelsDbDispRepMemberPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepWallPlan, QelDbDispRepWallPlan, L"QelDbDispRepWallPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepRoofPlan, QelDbDispRepRoof, L"QelDbDispRepRoof")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepWindowPlan, QelDbDispRep, L"QelDbDispRepWindowPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepDoorPlan, QelDbDispRep, L"QelDbDispRepDoorPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepOpening, QelDbDispRep, L"QelDbDispRepOpening")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepWindowAssemblyPlan, QelDbDispRep, L"QelDbDispRepWindowAssemblyPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispRepRoofSlabPlan, QelDbDispRepRoofSlabPlan, L"QelDbDispRepRoofSlabPlan")
ZP_DEFINE_FILED_CLASS(ZevaDbDispPropsGermanRoofPlan, QelDbDispProps, L"QelDbDispProps")
ZP_DEFINE_FILED_CLASS(ZevaDbDispPropsRoof, QelDbDispPropsRoof, L"QelDbDispPropsRoof")
ZP_DEFINE_FILED_CLASS(ZevaDbDispPropsMassElemPlanX, QelDbDispPropsMassElem, L"QelDbDispPropsMassElem")
ZP_DEFINE_FILED_CLASS(ZevaDbDispPropsRoofSlabPlan, QelDbDispPropsRoofSlabPlan, L"QelDbDispPropsRoofSlabPlan")

// The member model representation files its display setting after the version head.
ZP_DEFINE_DB(ZevaDbDispRepMemberModel, L"QelsDbDispRepMemberModel")
ZevaDbDispRepMemberModel::ZevaDbDispRepMemberModel() = default;
ZevaDbDispRepMemberModel::~ZevaDbDispRepMemberModel() = default;

Korv::ErrorStatus ZevaDbDispRepMemberModel::setDisplaySetting(int setting) {
    assertWriteEnabled();
    mSetting = setting;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepMemberModel::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispRepGeoModel::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    filer->writeInt32(mSetting);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepMemberModel::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispRepGeoModel::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zp::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk)
        return es;
    Korv::Int32 setting = 0;
    filer->readInt32(&setting);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mSetting = setting;
    return Korv::eOk;
}

namespace {
constexpr unsigned kPlanNameText = 8223, kModelNameText = 8224;

// The module's default display name (kept for the life of the process: the host holds on to
// the pointer) in place of the class name the host falls back on.
const wchar_t* defaultName(const QelDbDispRep* rep, const wchar_t* hostName, unsigned id) {
    static std::wstring texts[2];
    std::wstring& text = texts[id == kPlanNameText ? 0 : 1];
    if (text.empty()) text = zp::moduleText(id);
    if (text.empty() || hostName == nullptr || rep->isA() == nullptr ||
        std::wcscmp(hostName, rep->isA()->name()) != 0)
        return hostName;
    return text.c_str();
}
} // namespace

#define ZP_DEFAULT_NAME(CLASS_NAME, CPP_PARENT, ID) \
    const wchar_t* CLASS_NAME::displayName() const { return defaultName(this, CPP_PARENT::displayName(), ID); }
ZP_DEFAULT_NAME(ZevaDbDispRepWallModel, QelDbDispRepWallModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepMassElemModel, QelDbDispRepMassElemModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepRoofModel, QelDbDispRepRoofModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepRoofSlabModel, QelDbDispRepRoofSlabModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepSlabModel, QelDbDispRepSlabModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepMemberModel, QelDbDispRepGeoModel, kModelNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepSlabPlan, QelDbDispRepSlabPlan, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepMassElemPlan, QelDbDispRepGeoPlan, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepMemberPlan, QelDbDispRepGeoPlan, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepWallPlan, QelDbDispRepWallPlan, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepRoofPlan, QelDbDispRepRoof, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepWindowPlan, QelDbDispRep, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepDoorPlan, QelDbDispRep, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepOpening, QelDbDispRep, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepWindowAssemblyPlan, QelDbDispRep, kPlanNameText)
ZP_DEFAULT_NAME(ZevaDbDispRepRoofSlabPlan, QelDbDispRepRoofSlabPlan, kPlanNameText)
#undef ZP_DEFAULT_NAME

KvRxClass* ZevaDbDispRepWallPlan::displayPropsClass() const { return QelDbDispPropsWallPlan::desc(); }

QelDbDispProps* ZevaDbDispRepWallPlan::createNewDispProps() const {
    auto* props = new QelDbDispPropsWallPlan;
    (void)setOverriddenDispPropsDefaults(props);
    return props;
}

Korv::ErrorStatus ZevaDbDispRepWallPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (Korv::ErrorStatus es = QelDbDispRepWallPlan::setOverriddenDispPropsDefaults(props); es != Korv::eOk)
        return es;
    if (auto* wall = QelDbDispPropsWallPlan::cast(props)) {
        if (Korv::ErrorStatus es = wall->setHatchAtCleanups(false); es != Korv::eOk) return es;
        return wall->setOutlineOverCuts(true);
    }
    return Korv::eOk;
}

Korv::ErrorStatus zp::heightLineStandard(QelDbDispProps* props, KvDbDatabase* db, int components, double& first,
                                         double& second, double& cut) {
    if (Korv::ErrorStatus es = props->QelDbDispProps::setToStandard(db); es != Korv::eOk) return es;
    QzRegistry_ registry(L"Priorities\\DispProps", KvDb::kForRead, L"", false);
    double values[3] = {1000.0, 2000.0, 1400.0};
    const wchar_t* names[3] = {L"FirstHeightLine", L"SecondHeightLine", L"CutPlaneHeight"};
    for (int i = 0; i < 3; ++i) {
        const CString fallback = std::to_wstring(static_cast<int>(values[i])).c_str();
        (void)registry.getDouble(names[i], values[i], fallback);
        // Millimetres in a metric drawing's units (metres give 1.0, 2.0, 1.4), inches otherwise.
        if (db != nullptr && db->measurement() == KvDb::kEnglish) values[i] /= 25.4;
        else if (const double perMetre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db)); perMetre > 0)
            values[i] *= perMetre / 1000.0;
    }
    first = values[0];
    second = values[1];
    cut = values[2];
    if (props->numComponents() == 0) {
        const wchar_t* parts[] = {L"First height line", L"Second height line", L"Cut plane", L"Above cut plane",
                                  L"Below cut plane"};
        for (int i = 0; i < components && i < 5; ++i) {
            auto* comp = new QelDispCompEnt;
            (void)comp->setName(parts[i]);
            if (Korv::ErrorStatus es = props->appendComponent(comp); es != Korv::eOk) {
                delete comp;
                return es;
            }
        }
    }
    return Korv::eOk;
}

// ---- transient data and streams ----
#define ZP_DEFINE_TRANSIENT_CLASS(CLASS_NAME, PARENT_NAME) \
    ZP_DEFINE_TRANSIENT(CLASS_NAME, PARENT_NAME)           \
    CLASS_NAME::CLASS_NAME() = default;                    \
    CLASS_NAME::~CLASS_NAME() = default;
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataMassElem, L"QelDispRepTData")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataMassElemX, L"ZevaDispRepTDataMassElem")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataWallPlan, L"QelDispRepTData")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataRoofPlan, L"QelDispRepTData")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataRoofSlabPlan, L"QelDispRepTData")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDbStreamForward, L"QelStreamKorv")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDbStreamPriorityModel, L"QelStreamKorv")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDbStreamPriorityModelKvGi, L"QelStreamKorv")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDbStreamPriorityPlan, L"QelStreamKorv")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDbStreamExtent, L"QelStreamExtent")
#undef ZP_DEFINE_TRANSIENT_CLASS

void ZevaDbStreamExtent::setDisplayConfiguration(const QelDbDispRepConfig* config) {
    if (!mSet.isNull()) popDisplaySet();
    mSet = KvDbObjectId();
    if (config == nullptr) return;
    // The bodies are what a side view shows; a configuration without one gives its default set.
    KvDbObjectId set;
    if (config->getDisplayRepSet(KvGeVector3d(0, -1, 0), KvGeVector3d(0, -1, 0), set) != Korv::eOk || set.isNull())
        return;
    mSet = set;
    pushDisplaySet(mSet);
}

void ZevaDbStreamExtent::drawObject(const KvDbEntity* object) {
    if (object != nullptr) (void)QelDispRepManager::drawThroughDispRep(object, this);
}

void ZevaDbStreamExtent::end() {
    if (!mSet.isNull()) popDisplaySet();
    mSet = KvDbObjectId();
}
