#pragma once
/// \file The phases of one shadow computation as the engine calls the library: the first
/// polygon starts the explosion, scaleAndCalcAngles the tree, getFaces the posting, delVals
/// ends it. A table of the library's functions that notes these boundaries and calls the real
/// ones, and the report of each phase's time with its growth exponent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "BenchSetup.h"
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "volumod/Body.h"

namespace shadowbench {

using Clock = std::chrono::steady_clock;

struct Marks {
    Clock::time_point start, tree, post, end;
    bool started = false;
};
inline Marks marks;
/// The library's own functions, which the timing table calls.
inline zs::ShadowMathApi real;

/// `real` with the four boundary functions noting the time first.
inline zs::ShadowMathApi timingApi() {
    zs::ShadowMathApi api = real;
    api.createPoints = [] {
        if (!marks.started) {
            marks.started = true;
            marks.start = Clock::now();
        }
        return real.createPoints();
    };
    api.scaleAndCalcAngles = [] {
        marks.tree = Clock::now();
        real.scaleAndCalcAngles();
    };
    api.getFaces = []() -> struct Polygon* {
        marks.post = Clock::now();
        return real.getFaces();
    };
    api.delVals = [] {
        marks.end = Clock::now();
        real.delVals();
    };
    return api;
}

/// `n` solid boxes 1.5 × 2.5 × 3 on a square grid 4 apart in the drawing's model space.
inline KvArray<KvDbObjectId> addBoxGrid(KvDbDatabase& db, int n) {
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    KvArray<KvDbObjectId> ids;
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < n; ++i) {
        auto* solid = new KvDb3dSolid;
        const Volumod::Point3d corner(4.0 * (i % side), 4.0 * (i / side), 0);
        need(solid->setBody(Volumod::Body::box(corner, Volumod::Vector3d(1.5, 2.5, 3))));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, solid));
        solid->close();
        ids.append(id);
    }
    ms->close();
    return ids;
}

inline double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

/// Per phase: the time of one run in milliseconds and the growth exponent from the next smaller
/// size (`seen` keeps the sizes run so far, one map per phase).
template <size_t N>
void reportPhases(benchmark::State& state, std::map<double, double> (&seen)[N], int size, const double (&sums)[N],
                  int runs, const char* const (&names)[N]) {
    for (size_t p = 0; p < N; ++p) {
        const double each = sums[p] / std::max(runs, 1);
        countStepExponent(state, seen[p], size, std::max(each, 1e-9));
        state.counters[std::string(names[p]) + "_ms"] = each * 1e3;
        state.counters[std::string(names[p]) + "_exp"] = state.counters["exponent"];
    }
    state.counters.erase("exponent");
}

} // namespace shadowbench
