/// \file The building-part manager as the service object until a deeper class of
/// the chain installs its own.
#include "JnDbQntCalculationChain.h"

namespace {
[[maybe_unused]] const bool gBpChainInstalled = [] {
    JnDbQntCalculationManager::installChainFactory(
        1, [] { return std::unique_ptr<JnDbQntCalculationManager>(new JnDbQntBpCalculationManager); });
    return true;
}();
} // namespace
