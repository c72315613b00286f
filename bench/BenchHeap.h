#pragma once
/// \file The heap a benchmark process runs on.
#include <malloc.h>

#include <benchmark/benchmark.h>

/// Keeps the heap grown between iterations, as it stays in a long-running host. In a small
/// process glibc gives the top of the heap back after every operation whose blocks pass its
/// trim threshold and faults it in again in the next one, so the kernel's work grows with the
/// blocks' size and lands on whichever run follows a trim. Call first thing in main.
inline void keepHeapGrown() {
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Setting the trim threshold also stops glibc raising the mmap threshold as large blocks
    // come and go: blocks up to 32 MB come from the heap as well.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

/// A benchmark program's main on a heap kept grown.
inline int runOnGrownHeap(int argc, char** argv) {
    keepHeapGrown();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
