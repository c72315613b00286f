// Save and reopen of a drawing of 100,000 small objects (lines in model
// space), in objects per second and as a ratio to the disk path: writing,
// syncing and reading the same bytes with plain file I/O. Each repetition
// saves and reopens five times, so no figure rests on a single run; run it with
// --benchmark_repetitions=5 and read the medians.
//
// ratio_to_plain_io compares with the plain path of a durable replacement
// (write a temporary file, sync it, rename it over the target, sync the
// folder, read the file back), the system calls an atomic save cannot do
// without; ratio_to_write_sync_read compares with writing in place, syncing
// and reading back, which gives up the atomic switch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

const int kObjects = 100000;
const int kSavesPerRepetition = 5;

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

// Processor time of this process in seconds (less disturbed by other load
// than the wall clock; waits for the disk do not count).
double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool writeSynced(const std::string& path, const std::vector<char>& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

bool readBack(const std::string& path, std::vector<char>& into) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::read(fd, into.data(), into.size()) == static_cast<ssize_t>(into.size());
    ::close(fd);
    return ok;
}

// The plain path of a durable replacement of `path` by `data`, then reading it.
double plainReplace(const std::string& path, const std::vector<char>& data, std::vector<char>& back) {
    auto t0 = std::chrono::steady_clock::now();
    std::string tmp = path + ".tmp";
    bool ok = writeSynced(tmp, data) && ::rename(tmp.c_str(), path.c_str()) == 0;
    int dir = ::open(tempFolder().c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    ok = ok && readBack(path, back);
    if (!ok) throw std::runtime_error("plain file I/O failed");
    return seconds(t0, std::chrono::steady_clock::now());
}

// Writing in place, syncing and reading back.
double plainInPlace(const std::string& path, const std::vector<char>& data, std::vector<char>& back) {
    auto t0 = std::chrono::steady_clock::now();
    if (!writeSynced(path, data) || !readBack(path, back)) throw std::runtime_error("plain file I/O failed");
    return seconds(t0, std::chrono::steady_clock::now());
}

void BM_SaveAndReopen100k(benchmark::State& state) {
    std::unique_ptr<KvDbDatabase> db = buildDrawing();
    std::string native = tempFolder() + "/bench.dwg";
    std::wstring win = L"Z:" + kv::fromUtf8(native);
    need(db->saveAs(win.c_str()));
    struct stat sb;
    stat(native.c_str(), &sb);
    std::vector<char> bytes(static_cast<size_t>(sb.st_size)), back(bytes.size());
    if (!readBack(native, bytes)) throw std::runtime_error("cannot read the saved drawing");
    {
        // One untimed reopen: the figures are of the steady state, in which the
        // memory a drawing's objects need was used before (as the plain path's
        // buffers were).
        KvDbDatabase warm(false, true);
        need(warm.readDwgFile(win.c_str(), _SH_DENYNO));
    }
    double dbTotal = 0, plainTotal = 0, inPlaceTotal = 0, saveCpu = 0, reopenCpu = 0, plainCpu = 0;
    for (auto _ : state) {
        double dbTime = 0;
        for (int k = 0; k < kSavesPerRepetition; ++k) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = cpuSeconds();
            if (db->saveAs(win.c_str()) != Korv::eOk) state.SkipWithError("save failed");
            double c1 = cpuSeconds();
            {
                KvDbDatabase reopened(false, true);
                if (reopened.readDwgFile(win.c_str(), _SH_DENYNO) != Korv::eOk) state.SkipWithError("reopen failed");
                dbTime += seconds(t0, std::chrono::steady_clock::now());
                reopenCpu += cpuSeconds() - c1;
                saveCpu += c1 - c0;
            }  // closing the drawing is not part of the figure
            double c2 = cpuSeconds();
            plainTotal += plainReplace(tempFolder() + "/plain.bin", bytes, back);
            plainCpu += cpuSeconds() - c2;
            inPlaceTotal += plainInPlace(tempFolder() + "/inplace.bin", bytes, back);
        }
        state.SetIterationTime(dbTime);
        dbTotal += dbTime;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["objects_per_s"] = benchmark::Counter(
        static_cast<double>(kObjects) * kSavesPerRepetition * state.iterations(), benchmark::Counter::kIsRate);
    if (plainTotal > 0) state.counters["ratio_to_plain_io"] = dbTotal / plainTotal;
    if (inPlaceTotal > 0) state.counters["ratio_to_write_sync_read"] = dbTotal / inPlaceTotal;
    double runs = static_cast<double>(kSavesPerRepetition * state.iterations());
    if (runs > 0) {
        state.counters["save_cpu_ms"] = saveCpu * 1e3 / runs;
        state.counters["reopen_cpu_ms"] = reopenCpu * 1e3 / runs;
        state.counters["plain_io_cpu_ms"] = plainCpu * 1e3 / runs;
        state.counters["plain_io_ms"] = plainTotal * 1e3 / runs;
    }
}
BENCHMARK(BM_SaveAndReopen100k)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
