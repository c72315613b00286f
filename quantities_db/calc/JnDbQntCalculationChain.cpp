/// \file The building-part manager as the service object until the deeper classes
/// of the chain install theirs: the output operations answer 1 (not built).
#include "JnDbQntCalculationChain.h"

Korv::ErrorStatus JnDbQntBpCalculationManager::outputPropertySets(const QzQuantitiesData*, QzAttrNode*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntBpCalculationManager::outputRoomObject(const JnDbQntRoomCalculationData&, int, QzAttrNode*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntBpCalculationManager::outputEntityQuantities(const QzArray<QzQntEntityData>&, const int*,
                                                                      QzAttrNode*, bool*) {
    return Korv::eNotImplemented;
}

namespace {
[[maybe_unused]] const bool gInstalled = [] {
    JnDbQntCalculationManager::installChainFactory(
        1, [] { return std::unique_ptr<JnDbQntCalculationManager>(new JnDbQntBpCalculationManager); });
    return true;
}();
} // namespace
