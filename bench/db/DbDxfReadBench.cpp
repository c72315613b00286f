// Reading DXF files written elsewhere of 5,000, 20,000 and 100,000 lines: the
// time per entity at each size (reading is linear when the figures agree) and
// the ratio to a plain scan of the same file's group-code pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "BenchSetup.h"
#include "kvbase/WinPath.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

testkit::TempDir& folder() {
    static testkit::TempDir f("kvdbdxfreadbench");
    return f;
}

// A file from elsewhere: lines, circles, lightweight polylines and texts on a
// few layers, about `lines` lines long. Answers the number of entities.
int writeFile(const std::string& path, int lines) {
    std::string t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n";
    for (int l = 0; l < 5; ++l) t += "  0\nLAYER\n  2\nEBENE" + std::to_string(l) + "\n 70\n0\n 62\n" + std::to_string(l + 1) + "\n  6\nCONTINUOUS\n";
    t += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    int n = 0;
    auto count = [&] { return static_cast<int>(std::count(t.begin(), t.end(), '\n')); };
    char b[512];
    while (count() < lines - 4) {
        std::string layer = "EBENE" + std::to_string(n % 5);
        switch (n % 4) {
        case 0:
            std::snprintf(b, sizeof b, "  0\nLINE\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n100\nAcDbLine\n 10\n%d.5\n 20\n1.25\n 30\n0.0\n 11\n%d.5\n 21\n3.75\n 31\n0.0\n",
                          n + 100, layer.c_str(), n, n + 1);
            break;
        case 1:
            std::snprintf(b, sizeof b, "  0\nCIRCLE\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n100\nAcDbCircle\n 10\n%d.0\n 20\n2.0\n 30\n0.0\n 40\n0.75\n",
                          n + 100, layer.c_str(), n);
            break;
        case 2:
            std::snprintf(b, sizeof b, "  0\nLWPOLYLINE\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n100\nAcDbPolyline\n 90\n3\n 70\n1\n 10\n%d.0\n 20\n0.0\n 10\n%d.0\n 20\n1.0\n 42\n0.5\n 10\n%d.0\n 20\n2.0\n",
                          n + 100, layer.c_str(), n, n + 1, n);
            break;
        default:
            std::snprintf(b, sizeof b, "  0\nTEXT\n  5\n%X\n100\nAcDbEntity\n  8\n%s\n100\nAcDbText\n 10\n%d.0\n 20\n5.0\n 30\n0.0\n 40\n2.5\n  1\nRaum %d\n100\nAcDbText\n",
                          n + 100, layer.c_str(), n, n);
            break;
        }
        t += b;
        ++n;
    }
    t += "  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(path, std::ios::binary) << t;
    return n;
}

// The plain scan: every group-code pair of the file parsed, nothing built.
long long plainScan(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const char* p = text.data();
    const char* end = p + text.size();
    long long sum = 0;
    while (p < end) {
        const char* e = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!e) break;
        const char* q = p;
        while (q < e && *q == ' ') ++q;
        int code = 0;
        std::from_chars(q, e, code);
        const char* v = e + 1;
        const char* ve = static_cast<const char*>(std::memchr(v, '\n', static_cast<size_t>(end - v)));
        if (!ve) ve = end;
        sum += code + (ve - v);
        p = ve + 1;
    }
    return sum;
}

// Processor time of this thread: the figures stay comparable on a busy machine.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Fixture {
    std::string path;
    int entities = 0;
};
const Fixture& fixture(int lines) {
    static std::map<int, Fixture> files;
    Fixture& f = files[lines];
    if (f.path.empty()) {
        f.path = folder().path + "/in" + std::to_string(lines) + ".dxf";
        f.entities = writeFile(f.path, lines);
    }
    return f;
}

void BM_DxfReadForeign(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    std::wstring win = kv::WinPath::toWindows(f.path);
    double readSeconds = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        KvDbDatabase db(false, true);
        need(db.dxfIn(win.c_str()));
        readSeconds += cpuSeconds() - t0;
    }
    // The scan of the same file, timed the same way.
    const int scans = 20;
    double t0 = cpuSeconds();
    for (int i = 0; i < scans; ++i) benchmark::DoNotOptimize(plainScan(f.path));
    double scanSeconds = (cpuSeconds() - t0) / scans;
    double perRead = readSeconds / static_cast<double>(state.iterations());
    state.counters["entities"] = f.entities;
    state.counters["us_per_entity"] = perRead * 1e6 / f.entities;
    state.counters["ratio_to_scan"] = perRead / scanSeconds;
}
BENCHMARK(BM_DxfReadForeign)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DxfPlainScan(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        benchmark::DoNotOptimize(plainScan(f.path));
        seconds += cpuSeconds() - t0;
    }
    state.counters["us_per_entity"] = seconds * 1e6 / static_cast<double>(state.iterations()) / f.entities;
}
BENCHMARK(BM_DxfPlainScan)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
