// Save and reopen of a drawing of 100,000 small objects (lines in model
// space), in objects per second and as a ratio to writing and reading the
// same number of bytes with plain file I/O.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

const int kObjects = 100000;

std::string tempFolder() {
    static testkit::TempDir folder("kvdbbench");
    return folder.path;
}

std::unique_ptr<KvDbDatabase> buildDrawing() {
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase());
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < kObjects; ++i) {
        KvDbLine* line = new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1, 0));
        need(ms->appendKvDbEntity(line));
        line->close();
    }
    ms->close();
    return db;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Writes and reads `bytes` bytes with stdio, flushed to disk like the save.
double plainIo(const std::string& path, size_t bytes) {
    std::vector<char> data(bytes, 'x');
    auto t0 = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
    return seconds(t0, std::chrono::steady_clock::now());
}

void BM_SaveAndReopen100k(benchmark::State& state) {
    std::unique_ptr<KvDbDatabase> db = buildDrawing();
    std::string native = tempFolder() + "/bench.dwg";
    std::wstring win = L"Z:" + kv::fromUtf8(native);
    double dbTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (db->saveAs(win.c_str()) != Korv::eOk) state.SkipWithError("save failed");
        KvDbDatabase back(false, true);
        if (back.readDwgFile(win.c_str(), _SH_DENYNO) != Korv::eOk) state.SkipWithError("reopen failed");
        auto t1 = std::chrono::steady_clock::now();
        double dbTime = seconds(t0, t1);
        state.SetIterationTime(dbTime);
        struct stat sb;
        stat(native.c_str(), &sb);
        state.PauseTiming();
        dbTotal += dbTime;
        plainTotal += plainIo(tempFolder() + "/plain.bin", static_cast<size_t>(sb.st_size));
        state.counters["file_bytes"] = static_cast<double>(sb.st_size);
        state.ResumeTiming();
    }
    state.counters["objects_per_s"] =
        benchmark::Counter(static_cast<double>(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
    if (plainTotal > 0) state.counters["ratio_to_plain_io"] = dbTotal / plainTotal;
}
BENCHMARK(BM_SaveAndReopen100k)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
