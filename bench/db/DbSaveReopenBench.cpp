// Save and reopen of a drawing of 100,000 small objects (lines in model
// space), in objects per second and as a ratio to the disk path: writing,
// syncing and reading the same bytes with plain file I/O.
//
// BM_SaveAndReopen100k is the steady state: each repetition saves and reopens
// five times in this process, so no figure rests on a single run; run it with
// --benchmark_repetitions=5 and read the medians.
//
// BM_FirstSaveAndReopen100kFreshProcess is the first save and reopen of a
// process: every run is a child process (this program started again with
// --fresh-save-child), which builds the drawing, then times the plain path of
// the same bytes and the drawing's save and reopen once each, nothing before
// them having used the memory or the file code. The test run (KORVEX_TEST set)
// starts one child, the full run five per repetition, and the figures are the
// median child's. BM_FirstSaveAndReopenFreshProcess/objects:N is the same for
// smaller drawings, so that the ratio is seen over sizes and not at one alone.
//
// BM_DrawingPathToNative is the lookup of the native file behind the
// Windows-form name every save and read is given: a file that exists as
// given, a file not made yet in a folder that exists, and a folder and file
// spelled in another case than on the disk (looked up name by name).
//
// ratio_to_plain_io compares with the plain path of a durable replacement
// (write a temporary file, sync it, rename it over the target, sync the
// folder, read the file back), the system calls an atomic save cannot do
// without; ratio_to_write_sync_read compares with writing in place, syncing
// and reading back, which gives up the atomic switch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "BenchSetup.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

const int kObjects = 100000;
const int kSavesPerRepetition = 5;

// The folder of this process's files; a child works in its parent's.
std::string& childFolder() {
    static std::string folder;
    return folder;
}

std::string tempFolder() {
    if (!childFolder().empty()) return childFolder();
    static testkit::TempDir folder("kvdbbench");
    return folder.path;
}

std::unique_ptr<KvDbDatabase> buildDrawing(int objects = kObjects) {
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase());
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < objects; ++i) {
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

// Memory of the plain paths' bytes, on large-page boundaries and advised as
// large pages, as the drawing's own file buffers are: the plain path touches
// its 18 MB as fast as plain file I/O gets, not through 4 KB pages.
template <class T>
struct LargePages {
    using value_type = T;
    LargePages() = default;
    template <class U>
    LargePages(const LargePages<U>&) {}
    static constexpr size_t kLarge = size_t(2) << 20;
    // The mapping has a large page to spare in front: the block starts on the
    // first boundary past a word that keeps where the mapping begins.
    static size_t mapped(size_t n) { return (n * sizeof(T) + kLarge - 1) / kLarge * kLarge + kLarge; }
    T* allocate(size_t n) {
        void* raw = ::mmap(nullptr, mapped(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
        char* at = reinterpret_cast<char*>((start + kLarge - 1) & ~(uintptr_t(kLarge) - 1));
        std::memcpy(at - sizeof(void*), &raw, sizeof raw);
        (void)::madvise(at, mapped(n) - kLarge, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(at);
    }
    void deallocate(T* p, size_t n) {
        void* raw = nullptr;
        std::memcpy(&raw, reinterpret_cast<char*>(p) - sizeof(void*), sizeof raw);
        ::munmap(raw, mapped(n));
    }
    template <class U>
    bool operator==(const LargePages<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const LargePages<U>&) const {
        return false;
    }
};
using Bytes = std::vector<char, LargePages<char>>;

bool writeSynced(const std::string& path, const Bytes& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

bool readBack(const std::string& path, Bytes& into) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::read(fd, into.data(), into.size()) == static_cast<ssize_t>(into.size());
    ::close(fd);
    return ok;
}

// A durable replacement of `path` by `data` (temporary file, sync, rename, folder sync).
bool replaceSynced(const std::string& path, const Bytes& data) {
    std::string tmp = path + ".tmp";
    bool ok = writeSynced(tmp, data) && ::rename(tmp.c_str(), path.c_str()) == 0;
    int dir = ::open(tempFolder().c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    return ok;
}

// The plain path of a durable replacement of `path` by `data`, then reading it.
double plainReplace(const std::string& path, const Bytes& data, Bytes& back) {
    auto t0 = std::chrono::steady_clock::now();
    if (!replaceSynced(path, data) || !readBack(path, back)) throw std::runtime_error("plain file I/O failed");
    return seconds(t0, std::chrono::steady_clock::now());
}

// Writing in place, syncing and reading back.
double plainInPlace(const std::string& path, const Bytes& data, Bytes& back) {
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
    Bytes bytes(static_cast<size_t>(sb.st_size)), back(bytes.size());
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
            } // closing the drawing is not part of the figure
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

void BM_DrawingPathToNative(benchmark::State& state) {
    const std::string folder = tempFolder() + "/Plans";
    (void)::mkdir(folder.c_str(), 0755);
    if (std::FILE* f = std::fopen((folder + "/House.dwg").c_str(), "w")) std::fclose(f);
    static const char* const kNames[] = {"/Plans/House.dwg", "/Plans/New.dwg", "/PLANS/house.DWG"};
    static const char* const kLabels[] = {"as given", "not made yet", "in another case"};
    const size_t which = static_cast<size_t>(state.range(0));
    const std::wstring win = L"Z:" + kv::fromUtf8(tempFolder() + kNames[which]);
    for (auto _ : state) benchmark::DoNotOptimize(kv::WinPath::toNative(win));
    state.SetLabel(kLabels[which]);
}
BENCHMARK(BM_DrawingPathToNative)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// ---- the first save and reopen of a fresh process ----------------------------------------

const char kChildFlag[] = "--fresh-save-child";

// Reading a file of known size into memory mapped for it. A fresh process has
// no memory lying about: the first touch of every page counts, as for the
// drawing, whose reader asks for large pages; so is this memory, advised as
// large pages on a large-page boundary, as fast as plain reading gets.
bool readFresh(const std::string& path, size_t size) {
    LargePages<char> pages;
    char* into = pages.allocate(size);
    int fd = ::open(path.c_str(), O_RDONLY);
    size_t got = 0;
    while (fd >= 0 && got < size) {
        ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(into);
    pages.deallocate(into, size);
    return got == size;
}

// What a child measured, in seconds: the drawing's save and reopen, the plain
// paths, and the processor time of the save, the reopen and the atomic plain path.
struct ChildTimes {
    double save = 0, reopen = 0, plain = 0, inPlace = 0, saveCpu = 0, reopenCpu = 0, plainCpu = 0;
};

// The child: builds the drawing of `objects` lines, then times the plain paths
// of the bytes the parent saved and the drawing's first save and reopen. Prints
// the ChildTimes; exit status 1 when something failed.
int freshChild(int objects) {
    std::unique_ptr<KvDbDatabase> db = buildDrawing(objects);
    Bytes bytes;
    {
        const std::string reference = tempFolder() + "/reference.dwg";
        struct stat sb;
        if (stat(reference.c_str(), &sb) != 0) return 1;
        bytes.resize(static_cast<size_t>(sb.st_size));
        if (!readBack(reference, bytes)) return 1;
    }
    ChildTimes t;
    auto t0 = std::chrono::steady_clock::now();
    double c0 = cpuSeconds();
    const std::string plain = tempFolder() + "/plain.bin";
    if (!replaceSynced(plain, bytes) || !readFresh(plain, bytes.size())) return 1;
    auto t1 = std::chrono::steady_clock::now();
    t.plainCpu = cpuSeconds() - c0;
    const std::string inPlace = tempFolder() + "/inplace.bin";
    if (!writeSynced(inPlace, bytes) || !readFresh(inPlace, bytes.size())) return 1;
    auto t2 = std::chrono::steady_clock::now();
    double c2 = cpuSeconds();
    const std::wstring win = L"Z:" + kv::fromUtf8(tempFolder() + "/bench.dwg");
    if (db->saveAs(win.c_str()) != Korv::eOk) return 1;
    auto t3 = std::chrono::steady_clock::now();
    double c3 = cpuSeconds();
    {
        KvDbDatabase reopened(false, true);
        if (reopened.readDwgFile(win.c_str(), _SH_DENYNO) != Korv::eOk) return 1;
        auto t4 = std::chrono::steady_clock::now();
        t.reopenCpu = cpuSeconds() - c3;
        t.saveCpu = c3 - c2;
        t.plain = seconds(t0, t1);
        t.inPlace = seconds(t1, t2);
        t.save = seconds(t2, t3);
        t.reopen = seconds(t3, t4);
        std::printf("%.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", t.save, t.reopen, t.plain, t.inPlace, t.saveCpu,
                    t.reopenCpu, t.plainCpu);
    }
    return 0;
}

// Runs one child in `folder` on a drawing of `objects` lines; false when it
// could not be run or failed.
bool runChild(const std::string& folder, int objects, ChildTimes& t) {
    std::string text;
    if (!runSelfAsChild({kChildFlag, folder, std::to_string(objects)}, text)) return false;
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &t.save, &t.reopen, &t.plain, &t.inPlace,
                       &t.saveCpu, &t.reopenCpu, &t.plainCpu) == 7;
}

void firstSaveAndReopenFreshProcess(benchmark::State& state, int objects) {
    {
        // The bytes of the plain paths: the drawing each child saves.
        std::unique_ptr<KvDbDatabase> db = buildDrawing(objects);
        const std::wstring win = L"Z:" + kv::fromUtf8(tempFolder() + "/reference.dwg");
        need(db->saveAs(win.c_str()));
    }
    // The figures are the median child's (by its ratio to the plain path): on
    // this kind of machine a child now and then finds its fresh memory slow to
    // come by, on either side, and one such child would move a mean of three.
    std::vector<ChildTimes> runs;
    for (auto _ : state) {
        ChildTimes t;
        if (!runChild(tempFolder(), objects, t)) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(t.save + t.reopen);
        runs.push_back(t);
    }
    if (runs.empty()) return;
    const auto ratio = [](const ChildTimes& t) { return t.plain > 0 ? (t.save + t.reopen) / t.plain : 0.0; };
    std::sort(runs.begin(), runs.end(), [&](const ChildTimes& a, const ChildTimes& b) { return ratio(a) < ratio(b); });
    const ChildTimes& m = runs[runs.size() / 2];
    if (m.plain > 0) state.counters["ratio_to_plain_io"] = ratio(m);
    if (m.inPlace > 0) state.counters["ratio_to_write_sync_read"] = (m.save + m.reopen) / m.inPlace;
    state.counters["save_ms"] = m.save * 1e3;
    state.counters["reopen_ms"] = m.reopen * 1e3;
    state.counters["plain_io_ms"] = m.plain * 1e3;
    state.counters["save_cpu_ms"] = m.saveCpu * 1e3;
    state.counters["reopen_cpu_ms"] = m.reopenCpu * 1e3;
    state.counters["plain_io_cpu_ms"] = m.plainCpu * 1e3;
}

void registerFreshProcessRuns() {
    const int children = std::getenv("KORVEX_TEST") != nullptr ? 1 : 5;
    for (int objects : {10000, 30000}) {
        const std::string name = "BM_FirstSaveAndReopenFreshProcess/objects:" + std::to_string(objects);
        benchmark::RegisterBenchmark(name.c_str(), firstSaveAndReopenFreshProcess, objects)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(children);
    }
    benchmark::RegisterBenchmark("BM_FirstSaveAndReopen100kFreshProcess", firstSaveAndReopenFreshProcess, kObjects)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(children);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) {
        childFolder() = argv[2];
        const int objects = std::atoi(argv[3]);
        return objects > 0 ? freshChild(objects) : 1;
    }
    registerFreshProcessRuns();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
