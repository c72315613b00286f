#pragma once
/// \file The benchmarks' check of their set-up steps.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "kvbase/ErrorStatus.h"

/// A set-up step that fails leaves nothing worth measuring: stop loudly.
inline void need(Korv::ErrorStatus es) {
    if (es != Korv::eOk) throw std::runtime_error("set-up failed with status " + std::to_string(es));
}

/// Whether this is the test run (KORVEX_TEST set): a smoke test of the small sizes only.
inline bool smokeRun() { return std::getenv("KORVEX_TEST") != nullptr; }

/// Gives the benchmark one run per size; the test run takes the sizes up to `smokeLargest` only.
inline void addSizes(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes, int smokeLargest) {
    const bool smoke = smokeRun();
    for (int n : sizes)
        if (!smoke || n <= smokeLargest) b->Arg(n);
}

/// Registers each benchmark over the building-part counts 100, 316, 1,000, 3,162 and 10,000
/// with a linear growth fit, in milliseconds; the test run (KORVEX_TEST set) is a smoke test
/// and takes the counts up to 316 only.
inline void registerPartCountSeries(std::initializer_list<benchmark::internal::Benchmark*> benchmarks) {
    for (auto* b : benchmarks) {
        addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
        b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
}

/// Sets the counter "exponent" to the growth from the next smaller size this run measured of
/// the same series (log of the time ratio over log of the size ratio; 0 for the first size) and
/// remembers this size's time. `seen` maps size to seconds, one map per series.
inline void countStepExponent(benchmark::State& state, std::map<double, double>& seen, double size, double seconds) {
    state.counters["exponent"] = 0;
    auto prev = seen.lower_bound(size);
    if (prev != seen.begin()) {
        --prev;
        state.counters["exponent"] = std::log(seconds / prev->second) / std::log(size / prev->first);
    }
    seen[size] = seconds;
}
