/// \file The display properties of the roof plan after German drawing rules: nine owned
/// components, filed by level (1: walls, wall hatch, openings, roof hatch; 2: the hatch
/// contour; 3: the four kinds of line work above the cut plane).
#include <new>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
// Which members hold a hatch (the others hold line work), and their name texts.
constexpr bool kIsHatch[ZevaDbDispPropsGermanRoofPlan::kComponentCount] = {false, true, false, true, false,
                                                                           false, true, false, false};
constexpr unsigned kNameText[ZevaDbDispPropsGermanRoofPlan::kComponentCount] = {8235, 8236, 8193, 8198, 8302,
                                                                                8383, 8384, 8385, 8386};
// The first member of each filing level beyond the previous one: level 1 files 0-3, 2 adds 4,
// 3 adds 5-8.
int componentsOfLevel(int level) { return level <= 0 ? 0 : level == 1 ? 4 : level == 2 ? 5 : 9; }

QelDispComp* newComponent(int index) {
    return kIsHatch[index] ? static_cast<QelDispComp*>(new QelDispCompHatch) : new QelDispCompEnt;
}

bool isOfMembersKind(int index, const QelDispComp* comp) {
    if (kIsHatch[index]) return dynamic_cast<const QelDispCompHatch*>(comp) != nullptr;
    return dynamic_cast<const QelDispCompEnt*>(comp) != nullptr &&
           dynamic_cast<const QelDispCompHatch*>(comp) == nullptr;
}
} // namespace

ZP_DEFINE_DB(ZevaDbDispPropsGermanRoofPlan, L"QelDbDispProps")

ZevaDbDispPropsGermanRoofPlan::ZevaDbDispPropsGermanRoofPlan() {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    for (int i = 0; i < kComponentCount; ++i) {
        mComps[i].reset(newComponent(i));
        (void)mComps[i]->setToStandard(db);
    }
}

ZevaDbDispPropsGermanRoofPlan::ZevaDbDispPropsGermanRoofPlan(const ZevaDbDispPropsGermanRoofPlan& other)
    : QelDbDispProps() {
    for (int i = 0; i < kComponentCount; ++i) {
        mComps[i].reset(newComponent(i));
        // Components of the same kind: the copy refuses only an object that is none.
        if (other.mComps[i]) (void)mComps[i]->copyFrom(other.mComps[i].get());
    }
}

ZevaDbDispPropsGermanRoofPlan& ZevaDbDispPropsGermanRoofPlan::operator=(const ZevaDbDispPropsGermanRoofPlan& other) {
    if (this != &other) (void)copyFrom(&other);
    return *this;
}

ZevaDbDispPropsGermanRoofPlan::~ZevaDbDispPropsGermanRoofPlan() = default;

std::wstring ZevaDbDispPropsGermanRoofPlan::getCompNameAt(int index) const {
    if (index < 0 || index >= kComponentCount) return std::wstring();
    return zp::moduleText(kNameText[index]);
}

bool ZevaDbDispPropsGermanRoofPlan::getDataAt(int index, QelDispComp*& out) const {
    if (index < 0 || index >= kComponentCount) return false;
    out = mComps[index].get();
    return out != nullptr;
}

bool ZevaDbDispPropsGermanRoofPlan::setDataAt(int index, QelDispComp* component) {
    if (index < 0 || index >= kComponentCount || component == nullptr || !isOfMembersKind(index, component))
        return false;
    // A caller handing back the component it got from getDataAt keeps a valid one.
    if (mComps[index].get() != component) mComps[index].reset(component);
    return true;
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::copyFrom(const KvRxObject* other) {
    const ZevaDbDispPropsGermanRoofPlan* source = ZevaDbDispPropsGermanRoofPlan::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    for (int i = 0; i < kComponentCount; ++i) {
        if (!source->mComps[i]) continue;
        if (!mComps[i]) mComps[i].reset(newComponent(i));
        // Components of the same kind: the copy refuses only an object that is none.
        (void)mComps[i]->copyFrom(source->mComps[i].get());
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispProps::setToStandard(db); es != Korv::eOk) return es;
    for (auto& comp : mComps)
        if (comp) (void)comp->setToStandard(db);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    if (Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    for (int i = 0; i < kComponentCount; ++i)
        if (mComps[i]) (void)mComps[i]->setToStandard(db);
    const KvDbObjectId dotted = QzDbUtils::getLineTypeId(db, 1);
    // Above the cut plane: dotted line work at block colour and weight, the wall hatch hidden.
    const struct {
        int index;
        double scale;
    } lines[] = {{5, 0.5}, {7, 1.5}, {8, 1.5}};
    for (const auto& line : lines) {
        QelDispComp* comp = mComps[line.index].get();
        if (comp == nullptr) continue;
        (void)comp->setIsVisible(true);
        kv::setConstantColorIndex<0>(comp);
        (void)comp->setLinetypeId(dotted);
        (void)comp->setLinetypeScale(line.scale);
        (void)comp->setLineWeight(-2);
    }
    if (mComps[6]) (void)mComps[6]->setIsVisible(false);
    return Korv::eOk;
}

void ZevaDbDispPropsGermanRoofPlan::getDisplayComponents(std::vector<std::wstring>& names,
                                                         std::vector<QelDispComp*>& comps) const {
    for (int i = 0; i < kComponentCount; ++i) {
        names.push_back(getCompNameAt(i));
        comps.push_back(mComps[i].get());
    }
}

void ZevaDbDispPropsGermanRoofPlan::displayName(QelRmCString& name) const {
    name = L"Jn German Roof Display Props Plan";
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    for (const auto& comp : mComps) {
        if (comp) comp->dwgOut(filer);
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::audit(KvDbAuditInfo* info) {
    if (Korv::ErrorStatus es = kvdbAuditObject(this, info); es != Korv::eOk) return es;
    for (const auto& comp : mComps)
        if (comp)
            if (Korv::ErrorStatus es = comp->audit(info, this); es != Korv::eOk) return es;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsGermanRoofPlan::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, level = 0;
    if (Korv::ErrorStatus es = zp::readVersions(filer, this, framework, level, kVersion); es != Korv::eOk) return es;
    setQelVersion(framework);
    // Members of higher levels than the record keep their constructor state.
    for (int i = 0; i < componentsOfLevel(level); ++i) {
        if (!mComps[i]) mComps[i].reset(newComponent(i));
        mComps[i]->dwgIn(filer);
    }
    return filer->filerStatus();
}
