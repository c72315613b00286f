#pragma once
/// \file Asking a building-part adapter for a quantity record with the exception
/// guard the calculators share.
#include <cstdint>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/ErrorStatus.h"

namespace zq::calc {

/// A request word that asks an adapter for every quantity it has.
constexpr uint64_t kAllBits = ~uint64_t(0);

/// Runs `ask`, which lets an adapter allocate `record`: its status, or 335 when an
/// exception escapes the adapter; then whatever record it had handed out is freed
/// and `record` is null.
template <class Ask>
Korv::ErrorStatus askAdapter(Ask ask, QzQuantitiesData*& record) {
    record = nullptr;
    try {
        return ask();
    } catch (...) {
        delete record;
        record = nullptr;
        return Korv::eDataMissing;
    }
}

} // namespace zq::calc
