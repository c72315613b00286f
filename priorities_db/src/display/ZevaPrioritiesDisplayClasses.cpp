/// \file The display representations, display properties, transient data and streams of the
/// module: run-time classes, default names, the version head of their filing.
#include <cwchar>
#include <new>

#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
// The two material switches of a component: line work and hatch by the object's material.
void setMaterialSwitches(QelDispCompEnt* comp, bool first, bool second) {
    if (comp == nullptr) return;
    (void)comp->setIsByMaterial(first);
    (void)comp->setIsHatchByMaterial(second);
}

// Cut plane invisible with colour 0 and both switches; above and below colour 0 with the second.
void setUpCutPlaneComponents(QelDbDispProps* props, KvDbDatabase* db) {
    for (int i = 2; i < 5; ++i) {
        auto* comp = dynamic_cast<QelDispCompEnt*>(props->componentAt(i));
        if (comp == nullptr) continue;
        if (db != nullptr) (void)comp->setToStandard(db);
        kv::setConstantColorIndex<0>(comp);
        if (i == 2) (void)comp->setIsVisible(false);
        setMaterialSwitches(comp, i == 2, true);
    }
}

// The host's slab-plan components after the roof-slab reset: of the parts only component 0 is
// kept (hidden, hatch by material), the cut sides take their hatch from the material, and the
// first hatch and edge are shown. Mass elements have none of these.
void adjustHostSlabPlan(QelDbDispPropsMassElem*, KvDbDatabase*) {}
void adjustHostSlabPlan(QelDbDispPropsSlabPlan* props, KvDbDatabase* db) {
    props->resetSlabPlanComponents(db);
    for (int i = 1; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i)
        if (QelDispCompEnt* part = props->familyComponent(QelDbDispPropsSlabPlan::kParts, i))
            (void)part->setIsVisible(false);
    for (QelDispCompEnt* side : {props->belowCutPlaneComponent(), props->aboveCutPlaneComponent()})
        if (side != nullptr) (void)side->setIsHatchByMaterial(true);
    if (QelDispCompEnt* first = props->familyComponent(QelDbDispPropsSlabPlan::kParts, 0)) {
        (void)first->setIsVisible(false);
        (void)first->setIsHatchByMaterial(true);
    }
    for (auto family : {QelDbDispPropsSlabPlan::kHatches, QelDbDispPropsSlabPlan::kEdges})
        if (QelDispCompEnt* comp = props->familyComponent(family, 0)) (void)comp->setIsVisible(true);
}
} // namespace

// Height lines, own cut plane and elevation-from-slab switch of mass elements and roof slabs:
// framework version 80, data level 3, then the values (the components are the base's list).
#define ZP_DEFINE_HEIGHT_LINE_CLASS(CLASS_NAME, CPP_PARENT, PARENT_NAME, ADD_CUT_COMPONENTS)                           \
    ZP_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                              \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;                                                                               \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        assertReadEnabled();                                                                                           \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgOutFields(filer); es != Korv::eOk) return es;                        \
        if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;                   \
        filer->writeDouble(mFirst);                                                                                    \
        filer->writeDouble(mSecond);                                                                                   \
        filer->writeDouble(mCut);                                                                                      \
        filer->writeBool(mOverride);                                                                                   \
        filer->writeBool(mFromSlab);                                                                                   \
        return filer->filerStatus();                                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        assertWriteEnabled();                                                                                          \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgInFields(filer); es != Korv::eOk) return es;                         \
        short framework = 0, level = 0;                                                                                \
        if (Korv::ErrorStatus es = zp::readVersions(filer, this, framework, level, kVersion); es != Korv::eOk)         \
            return es;                                                                                                 \
        setQelVersion(framework);                                                                                      \
        /* Into locals first: a damaged record leaves the constructor values. */                                       \
        double first = mFirst, second = mSecond, cut = mCut;                                                           \
        bool overrideCut = mOverride, fromSlab = mFromSlab;                                                            \
        filer->readDouble(&first);                                                                                     \
        filer->readDouble(&second);                                                                                    \
        if (level >= 2) {                                                                                              \
            filer->readDouble(&cut);                                                                                   \
            filer->readBool(&overrideCut);                                                                             \
        }                                                                                                              \
        if (level >= 3) filer->readBool(&fromSlab);                                                                    \
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;                                   \
        mFirst = first;                                                                                                \
        mSecond = second;                                                                                              \
        mCut = cut;                                                                                                    \
        mOverride = overrideCut;                                                                                       \
        mFromSlab = fromSlab;                                                                                          \
        if (ADD_CUT_COMPONENTS && level < 2) {                                                                         \
            /* Records of these levels had the height-line components only. */                                         \
            for (int i = 0; i < 3; ++i)                                                                                \
                if (Korv::ErrorStatus es = appendComponent(new QelDispCompEnt); es != Korv::eOk) return es;            \
            setUpCutPlaneComponents(this, database());                                                                 \
        }                                                                                                              \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::setToStandard(KvDbDatabase* db) {                                                    \
        if (Korv::ErrorStatus es = zp::heightLineStandard(this, db, kComponentCount, mFirst, mSecond, mCut);           \
            es != Korv::eOk)                                                                                           \
            return es;                                                                                                 \
        if (ADD_CUT_COMPONENTS) {                                                                                      \
            auto* cutPlane = dynamic_cast<QelDispCompEnt*>(componentAt(2));                                            \
            if (cutPlane != nullptr) {                                                                                 \
                (void)cutPlane->setIsVisible(false);                                                                   \
                setMaterialSwitches(cutPlane, true, true);                                                             \
            }                                                                                                          \
        }                                                                                                              \
        adjustHostSlabPlan(this, db);                                                                                  \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::scaleBy(const QelScaleInfo& scale) {                                                 \
        if (!isWriteEnabled()) return Korv::eOk;                                                                       \
        (void)CPP_PARENT::scaleBy(scale);                                                                              \
        const double factor = scale.lengthFactor();                                                                    \
        mFirst *= factor;                                                                                              \
        mSecond *= factor;                                                                                             \
        mCut *= factor;                                                                                                \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::copyFrom(const KvRxObject* other) {                                                  \
        assertWriteEnabled();                                                                                          \
        if (other == nullptr) return Korv::eBadInput;                                                                  \
        const CLASS_NAME* source = CLASS_NAME::cast(other);                                                            \
        if (source == nullptr) return Korv::eWrongClass;                                                               \
        if (Korv::ErrorStatus es = CPP_PARENT::copyFrom(other); es != Korv::eOk) return es;                            \
        mFirst = source->mFirst;                                                                                       \
        mSecond = source->mSecond;                                                                                     \
        mFromSlab = source->mFromSlab;                                                                                 \
        mCut = source->mCut;                                                                                           \
        mOverride = source->mOverride;                                                                                 \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::subSetDatabaseDefaults(KvDbDatabase* db) {                                           \
        if (!isWriteEnabled()) return Korv::eOk;                                                                       \
        if (Korv::ErrorStatus es = CPP_PARENT::subSetDatabaseDefaults(db); es != Korv::eOk) return es;                 \
        for (int i = numComponents() == 0 ? 0 : kComponentCount; i < kComponentCount; ++i) {                           \
            auto* comp = new (std::nothrow) QelDispCompEnt;                                                            \
            if (comp == nullptr) return Korv::eOutOfMemory;                                                            \
            if (Korv::ErrorStatus es = appendComponent(comp); es != Korv::eOk) {                                       \
                delete comp;                                                                                           \
                return es;                                                                                             \
            }                                                                                                          \
        }                                                                                                              \
        for (int i = 0; i < numComponents(); ++i)                                                                      \
            if (QelDispComp* comp = componentAt(i); comp != nullptr && db != nullptr) (void)comp->setToStandard(db);   \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::audit(KvDbAuditInfo* info) {                                                         \
        if (Korv::ErrorStatus es = kvdbAuditObject(this, info); es != Korv::eOk) return es;                            \
        return auditComponents(info);                                                                                  \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::readExtendedData() {                                                                 \
        QelVoDRecordFiller filler(L"QEL_TrelvoEXTENSION_EXTENDED_DATA1", false, 1);                                    \
        if (Korv::ErrorStatus es = filler.readDataFromObj(this); es != Korv::eOk) return es;                           \
        bool fromSlab = false;                                                                                         \
        filler.readBool(fromSlab);                                                                                     \
        mFromSlab = fromSlab;                                                                                          \
        return filler.filerStatus();                                                                                   \
    }                                                                                                                  \
    void CLASS_NAME::getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const {  \
        assertReadEnabled();                                                                                           \
        std::vector<std::wstring> baseNames;                                                                           \
        std::vector<QelDispComp*> baseComps;                                                                           \
        CPP_PARENT::getDisplayComponents(baseNames, baseComps);                                                        \
        zp::listHeightLineComponents(this, kComponentCount, ADD_CUT_COMPONENTS, baseNames, baseComps, names, comps);   \
    }

ZP_DEFINE_HEIGHT_LINE_CLASS(ZevaDbDispPropsMassElemPlanX, QelDbDispPropsMassElem, L"QelDbDispPropsMassElem", true)
ZP_DEFINE_HEIGHT_LINE_CLASS(ZevaDbDispPropsRoofSlabPlan, QelDbDispPropsRoofSlabPlan, L"QelDbDispPropsRoofSlabPlan",
                            false)

void zp::listHeightLineComponents(const QelDbDispProps* props, int count, bool heightLinesNeedRoofModule,
                                  const std::vector<std::wstring>& baseNames,
                                  const std::vector<QelDispComp*>& baseComps, std::vector<std::wstring>& names,
                                  std::vector<QelDispComp*>& comps) {
    const int own = props->numComponents();
    for (size_t i = 0; i < baseComps.size(); ++i) {
        bool isOwn = false;
        for (int k = 0; k < own && !isOwn; ++k) isOwn = baseComps[i] == props->componentAt(k);
        if (isOwn) continue;
        names.push_back(baseNames[i]);
        comps.push_back(baseComps[i]);
    }
    if (own != count) return;
    static const unsigned kNames[] = {8109, 8110, 8205, 8206, 8207};
    // Looked up at every listing: the roof module may be loaded later.
    const bool heightLines = !heightLinesNeedRoofModule || queryIfDormex() != nullptr;
    for (int i = 0; i < count && i < 5; ++i) {
        auto* comp = dynamic_cast<QelDispCompEnt*>(props->componentAt(i));
        if (comp == nullptr || (i < 2 && !heightLines)) continue;
        names.push_back(moduleText(kNames[i]));
        comps.push_back(comp);
    }
}

// Millimetres in a metric drawing's units (metres give a thousandth), inches otherwise.
double zp::millimetresInDrawingUnits(KvDbDatabase* db, double millimetres) {
    if (db != nullptr && db->measurement() == KvDb::kEnglish) return millimetres / 25.4;
    if (const double perMetre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db)); perMetre > 0)
        return millimetres * perMetre / 1000.0;
    return millimetres;
}

Korv::ErrorStatus zp::heightLineStandard(QelDbDispProps* props, KvDbDatabase* db, int components, double& first,
                                         double& second, double& cut) {
    if (Korv::ErrorStatus es = props->QelDbDispProps::setToStandard(db); es != Korv::eOk) return es;
    QzRegistry_ registry(L"Priorities\\DispProps", KvDb::kForRead, L"", false);
    double values[3] = {1000.0, 2000.0, 1400.0};
    const wchar_t* names[3] = {L"FirstHeightLine", L"SecondHeightLine", L"CutPlaneHeight"};
    for (int i = 0; i < 3; ++i) {
        const CString fallback = std::to_wstring(static_cast<int>(values[i])).c_str();
        registry.getDouble(names[i], values[i], fallback);
        // Millimetres in a metric drawing's units (metres give 1.0, 2.0, 1.4), inches otherwise.
        values[i] = zp::millimetresInDrawingUnits(db, values[i]);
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
#define ZP_DEFINE_TRANSIENT_CLASS(CLASS_NAME, PARENT_NAME)                                                             \
    ZP_DEFINE_TRANSIENT(CLASS_NAME, PARENT_NAME)                                                                       \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataMassElem, L"QelDispRepTDataMassElem")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataMassElemX, L"ZevaDispRepTDataMassElem")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataRoofPlan, L"QelDispRepTDataRoof")
ZP_DEFINE_TRANSIENT_CLASS(ZevaDispRepTDataRoofSlabPlan, L"QelDispRepTDataRoofSlabPlan")
#undef ZP_DEFINE_TRANSIENT_CLASS
