/// \file The calculators of windows (with the roof module's roof windows), doors and
/// openings, measured by the filling adapter, and of curtain walls, curtain-wall units
/// and window assemblies, measured by the assembly adapter. Each takes the objects of
/// exactly its host class, appends one record per object measured and removes it from
/// the run's lists; an object the adapter cannot measure stays for a later calculator.
#include <algorithm>
#include <functional>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "AdapterAsk.h"
#include "PartTake.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"

using zq::calc::askAdapter;
using zq::calc::PartRule;
using zq::calc::takeObjects;

namespace {

constexpr unsigned kWindowText = 8055, kDoorText = 8056, kOpeningText = 8057, kRoofWindowText = 8300;
constexpr unsigned kUnitText = 8140, kCurtainWallText = 8142, kWindowAssemblyText = 8143;
constexpr const wchar_t* kRoofWindowClass = L"ZevaDbRoofWindow";

// Switches an adapter's calculation from the owner off for the scope and on again
// however the scope is left.
template <class Adapter>
class OwnerCalculationOff {
public:
    explicit OwnerCalculationOff(Adapter* adapter) : mAdapter(adapter) {
        if (mAdapter != nullptr) mAdapter->setBCalcFromOwner(false);
    }
    ~OwnerCalculationOff() {
        if (mAdapter != nullptr) mAdapter->setBCalcFromOwner(true);
    }
    OwnerCalculationOff(const OwnerCalculationOff&) = delete;
    OwnerCalculationOff& operator=(const OwnerCalculationOff&) = delete;

private:
    Adapter* mAdapter;
};

// The description of a door or window: the text, with "_[style]" when the object's
// anchor leads to a window assembly or curtain wall (a failing look-up drops it).
CString fillingDescription(JnDbQntCalculationManagerImp& manager, KvDbEntity* entity, unsigned textId) {
    CString description = qnt::moduleCString(textId);
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    CString style;
    if (geo != nullptr && manager.getAssemblyStyleNameOfAnchor(geo->anchorId(), style) == Korv::eOk)
        description += CString(L"_[") + style + CString(L"]");
    return description;
}

} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::getAssemblyStyleNameOfAnchor(const KvDbObjectId& anchorId,
                                                                             CString& name) {
    name = CString();
    if (anchorId.isNull()) return Korv::eBadInput;
    QelDictWindowAssemblyStyle assemblyStyles;
    QelDictCurtainWallLayoutStyle curtainWallStyles;
    if (!assemblyStyles.isUsable()) return Korv::eDataMissing;

    QelDbAnchor* anchor = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(anchor, anchorId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectId elementId = anchor->referencedElementId();
    anchor->close();
    if (elementId.isNull()) return Korv::eOk;

    std::wstring styleName;
    Korv::ErrorStatus es = Korv::eOk;
    QelDbWindowAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, elementId, KvDb::kForRead) == Korv::eOk) {
        es = assemblyStyles.nameOf(assembly->styleId(), styleName);
        assembly->close();
    } else {
        QelDbCurtainWallLayout* curtainWall = nullptr;
        if (es = kvdbOpenObject(curtainWall, elementId, KvDb::kForRead); es != Korv::eOk) return es;
        if (!curtainWallStyles.isUsable()) {
            curtainWall->close();
            return Korv::eDataMissing;
        }
        es = curtainWallStyles.nameOf(curtainWall->styleId(), styleName);
        curtainWall->close();
    }
    if (es == Korv::eOk) name = CString(styleName.c_str());
    return es;
}

// ---- fillings ------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateWindowQuantities(EntityList& entities,
                                                                          QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                          uint64_t& word2,
                                                                          QzArray<QzQntEntityData>& records) {
    KvRxClass* windowClass = QelDbWindow::desc();
    if (fillingAdapter == nullptr || windowClass == nullptr) return Korv::eNotApplicable;
    // Looked up at every call: the roof module may have been loaded or unloaded since.
    KvRxClass* roofWindowClass = kvrxFindKvRxClass(kRoofWindowClass);
    OwnerCalculationOff<ZevaIfFilling> ownerOff(fillingAdapter);

    PartRule window;
    window.typeCode = QzQntEntityType::kWindow;
    window.describe = [this](KvDbEntity* e) { return fillingDescription(*this, e, kWindowText); };
    window.measure = [this, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        fillingAdapter->setObject(e);
        return askAdapter([&] { return fillingAdapter->getQuantities(word1, word2, record, KvDbObjectId()); }, record);
    };

    // A roof window is measured through the host window it wraps; the opening volume is
    // the volume the roof window cuts out of its roof.
    PartRule roofWindow;
    roofWindow.typeCode = QzQntEntityType::kWindow;
    roofWindow.describe = [](KvDbEntity*) { return qnt::moduleCString(kRoofWindowText); };
    roofWindow.measure = [this, &word1, &word2](KvDbEntity* e, const QzDbObjectId& id, QzQuantitiesData*& record) {
        record = nullptr;
        std::unique_ptr<QelDbWindow> hostWindow(roofService->getHostWindow(e));
        if (hostWindow == nullptr) return Korv::eNotApplicable;
        const KvDbObjectId hostId = ZevaDbApp::getXRefIdFor(e->objectId(), id.getXRefHandle(), id.getRefPath());
        fillingAdapter->setObject(hostWindow.get());
        Korv::ErrorStatus es =
            askAdapter([&] { return fillingAdapter->getQuantities(word1, word2, record, hostId); }, record);
        fillingAdapter->setObject(nullptr);
        hostWindow.reset();
        if (es != Korv::eOk) return es;
        if (auto* windowRecord = dynamic_cast<QzQntWindowData*>(record)) {
            (void)roofService->isDormer(e);
            es = roofService->getRoofWindowCutVolume(windowRecord->volume);
        }
        return es;
    };
    const bool withRoofWindows = roofWindowClass != nullptr && roofService != nullptr;

    return takeObjects(*this, entities, ids, word1, word2, records, [&](KvDbEntity* e) -> const PartRule* {
        if (e->isA() == windowClass) return &window;
        if (withRoofWindows && e->isA() == roofWindowClass) return &roofWindow;
        return nullptr;
    });
}

namespace {
// The rule of doors and openings: the filling adapter with a null host id.
PartRule fillingRule(ZevaIfFilling* adapter, QzQntEntityType typeCode, std::function<CString(KvDbEntity*)> describe,
                     const uint64_t& word1, const uint64_t& word2) {
    PartRule rule;
    rule.typeCode = typeCode;
    rule.describe = std::move(describe);
    rule.measure = [adapter, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        adapter->setObject(e);
        return askAdapter([&] { return adapter->getQuantities(word1, word2, record, KvDbObjectId()); }, record);
    };
    return rule;
}
} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateDoorQuantities(EntityList& entities,
                                                                        QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                        uint64_t& word2,
                                                                        QzArray<QzQntEntityData>& records) {
    KvRxClass* doorClass = QelDbDoor::desc();
    if (fillingAdapter == nullptr || doorClass == nullptr) return Korv::eNotApplicable;
    OwnerCalculationOff<ZevaIfFilling> ownerOff(fillingAdapter);
    const PartRule door = fillingRule(
        fillingAdapter, QzQntEntityType::kDoor,
        [this](KvDbEntity* e) { return fillingDescription(*this, e, kDoorText); }, word1, word2);
    return takeObjects(*this, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == doorClass ? &door : nullptr; });
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateOpeningQuantities(EntityList& entities,
                                                                           QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                           uint64_t& word2,
                                                                           QzArray<QzQntEntityData>& records) {
    KvRxClass* openingClass = QelDbOpening::desc();
    if (fillingAdapter == nullptr || openingClass == nullptr) return Korv::eNotApplicable;
    OwnerCalculationOff<ZevaIfFilling> ownerOff(fillingAdapter);
    // Openings keep their text, also in an assembly.
    const CString description = qnt::moduleCString(kOpeningText);
    const PartRule opening = fillingRule(
        fillingAdapter, QzQntEntityType::kOpening, [&description](KvDbEntity*) { return description; }, word1, word2);
    return takeObjects(*this, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == openingClass ? &opening : nullptr; });
}

// ---- assemblies ----------------------------------------------------------------------

namespace {
// The assembly calculators: the objects of exactly `cls`, each with the same text.
Korv::ErrorStatus takeAssemblies(JnDbQntCalculationManagerImp& manager, ZevaIfAssembly* adapter, KvRxClass* cls,
                                 QzQntEntityType typeCode, unsigned textId,
                                 JnDbQntCalculationManagerImp::EntityList& entities, QzArray<QzDbObjectId>& ids,
                                 const uint64_t& word1, const uint64_t& word2, QzArray<QzQntEntityData>& records) {
    if (adapter == nullptr || cls == nullptr) return Korv::eNotApplicable;
    const CString description = qnt::moduleCString(textId);
    PartRule rule;
    rule.typeCode = typeCode;
    rule.describe = [&description](KvDbEntity*) { return description; };
    rule.measure = [adapter, &word1, &word2](KvDbEntity* e, const QzDbObjectId&, QzQuantitiesData*& record) {
        adapter->setObject(e);
        return askAdapter([&] { return adapter->getQuantities(word1, word2, record); }, record);
    };
    return takeObjects(manager, entities, ids, word1, word2, records,
                       [&](KvDbEntity* e) { return e->isA() == cls ? &rule : nullptr; });
}
} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateCurtainWallQuantities(EntityList& entities,
                                                                               QzArray<QzDbObjectId>& ids,
                                                                               uint64_t& word1, uint64_t& word2,
                                                                               QzArray<QzQntEntityData>& records) {
    return takeAssemblies(*this, assemblyAdapter, QelDbCurtainWallLayout::desc(), QzQntEntityType::kCurtainWall,
                          kCurtainWallText, entities, ids, word1, word2, records);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateCurtainWallUnitQuantities(EntityList& entities,
                                                                                   QzArray<QzDbObjectId>& ids,
                                                                                   uint64_t& word1, uint64_t& word2,
                                                                                   QzArray<QzQntEntityData>& records) {
    return takeAssemblies(*this, assemblyAdapter, QelDbCurtainWallUnit::desc(), QzQntEntityType::kCurtainWallUnit,
                          kUnitText, entities, ids, word1, word2, records);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateWindowAssemblyQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2, uint64_t& /*further1*/,
    uint64_t& /*further2*/, QzArray<QzQntEntityData>& records) {
    if (assemblyAdapter == nullptr || QelDbWindowAssembly::desc() == nullptr) return Korv::eNotApplicable;
    // The take-off measures assemblies alone: without the wall that holds them, their
    // volume and intersection lists stay empty. Both switches are back on afterwards.
    OwnerCalculationOff<ZevaIfAssembly> assemblyOff(assemblyAdapter);
    OwnerCalculationOff<ZevaIfFilling> fillingOff(fillingAdapter);
    return takeAssemblies(*this, assemblyAdapter, QelDbWindowAssembly::desc(), QzQntEntityType::kWindowAssembly,
                          kWindowAssemblyText, entities, ids, word1, word2, records);
}
