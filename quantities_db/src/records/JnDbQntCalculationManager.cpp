/// \file The calculation service's single object and its factory hook.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaQuantitiesDb/QzQntWorkPositions.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"

namespace {

// Stands in until the output module installs the real service: the operations
// that only touch stored records work, the others answer 1.
class StandInCalculationManager : public JnDbQntCalculationManager {
public:
    void calculateWorkPositionValues(int, QzQuantitiesData* record) override {
        if (record == nullptr) return;
        zq::fillWorkPositionValues(*record, zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"));
    }
    Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId& id, bool wall, bool slab) override {
        ZevaDbQntRoomCalculation* calc = nullptr;
        if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForWrite); es != Korv::eOk)
            return es;
        calc->markAreaChangingFlag(wall, slab);
        calc->close();
        return Korv::eOk;
    }
    Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& id, bool& all) override {
        ZevaDbQntRoomCalculation* calc = nullptr;
        if (Korv::ErrorStatus es = ZevaDbQntRoomCalculation::open(calc, id, KvDb::kForRead); es != Korv::eOk)
            return es;
        all = calc->allRoomsSelected();
        calc->close();
        return Korv::eOk;
    }
    Korv::ErrorStatus reservedOperation1() override { return Korv::eNotImplemented; }
    Korv::ErrorStatus reservedOperation2() override { return Korv::eNotImplemented; }
    Korv::ErrorStatus reservedOperation3() override { return Korv::eNotImplemented; }
};

JnDbQntCalculationManager::Factory& factory() {
    static JnDbQntCalculationManager::Factory f;
    return f;
}

std::unique_ptr<JnDbQntCalculationManager>& holder() {
    static std::unique_ptr<JnDbQntCalculationManager> h;
    return h;
}

} // namespace

JnDbQntCalculationManager::~JnDbQntCalculationManager() = default;

JnDbQntCalculationManager& JnDbQntCalculationManager::instance() {
    std::unique_ptr<JnDbQntCalculationManager>& h = holder();
    if (!h && factory()) h = factory()();
    if (!h) h = std::make_unique<StandInCalculationManager>();
    return *h;
}

void JnDbQntCalculationManager::setFactory(Factory f) {
    factory() = std::move(f);
    holder().reset();
}
