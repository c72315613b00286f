// The composite-roof body check on bodies of 100 to 10,000 faces: without the edge-through-face
// test it looks at each face's own edges (linear growth), with it every edge against every face
// (quadratic). Counter "exponent": the growth over the next smaller size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <stdexcept>

#include "BenchSetup.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "volumod/Body.h"

namespace {

// A body of `faces` faces (rounded up to whole boxes): unit boxes in a row, apart, their faces
// added as they stand (the check needs no paired edges).
Volumod::Body boxes(int faces) {
    Volumod::Body body;
    const int count = (faces + 5) / 6;
    for (int k = 0; k < count; ++k) {
        const double x = 2.0 * k;
        const auto p = [x](double a, double b, double c) { return Volumod::Point3d(x + a, b, c); };
        const Volumod::Point3d loops[6][4] = {
            {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)},
            {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, {p(1, 1, 0), p(0, 1, 0), p(0, 1, 1), p(1, 1, 1)},
            {p(0, 1, 0), p(0, 0, 0), p(0, 0, 1), p(0, 1, 1)}, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}};
        for (const auto& loop : loops) new Volumod::Face(loop, 4, 0, false, &body);
    }
    return body;
}

std::map<double, double> gQuick, gFull;

void run(benchmark::State& state, bool full, std::map<double, double>& seen) {
    const int faces = static_cast<int>(state.range(0));
    const Volumod::Body body = boxes(faces);
    JnDbCompRoofManager& roofs = JnDbCompRoofManager::instance();
    if (roofs.isValid(body, full) != 1) throw std::runtime_error("the bodies are not valid");
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(roofs.isValid(body, full));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    state.SetComplexityN(faces);
    countStepExponent(state, seen, faces, seconds / static_cast<double>(runs));
}

void BM_IsValidWithoutEdgeCheck(benchmark::State& state) { run(state, false, gQuick); }
void BM_IsValidWithEdgeCheck(benchmark::State& state) { run(state, true, gFull); }

} // namespace

int main(int argc, char** argv) {
    registerPartCountSeries({benchmark::RegisterBenchmark("BM_IsValidWithoutEdgeCheck", BM_IsValidWithoutEdgeCheck),
                             benchmark::RegisterBenchmark("BM_IsValidWithEdgeCheck", BM_IsValidWithEdgeCheck)});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
